// Poses (motion_room.h) for members that move, scale or turn their whole
// line as one piece: the draw and the room the layout keeps read the same
// poses, so a line scaled about its middle, dropped below the centre or
// swollen on the beat keeps room for exactly that.
#pragma once

#include <span>
#include <vector>

#include "component/templates/kit/motion_room.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// Glyph `glyph` of `block` scaled by (sx, sy) about the frame point
// `centre` the whole line shares, then moved by (dx, dy), at `opacity`.
GlyphPose pose_about(const LineBlock& block, const text::PlacedGlyph& glyph, scene::Point centre, double sx,
                     double sy, double dx, double dy, double opacity);

// Every glyph so, into `out`.
void poses_about(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs, scene::Point centre, double sx,
                 double sy, double dx, double dy, double opacity, std::vector<GlyphPose>& out);

// Every glyph moved by (dx, dy) at `opacity`, into `out`.
void moved_poses(std::span<const text::PlacedGlyph> glyphs, double dx, double dy, double opacity,
                 std::vector<GlyphPose>& out);

// The middle of `block`: the point a line scales about.
scene::Point block_centre(const LineBlock& block);

// `look` keeping, besides its own reach, the room `motion` takes on the line
// `open` lays out (motion_reach: found once per line).
LineLook moving_look(const LineCtx& ctx, LineLook look, Motion motion, OpenLine open);

// The same for a motion that moves the whole line as one piece (every row
// alike, or scaled about one point): its rows never swing into each other,
// so wrapped rows are set no further apart for it.
LineLook moving_block_look(const LineCtx& ctx, LineLook look, Motion motion, OpenLine open);

// The line `sized_line` sets (its size factor 1) with the room `motion` takes.
SizedLine sized_moving_line(const LineCtx& ctx, LineLook look, Motion motion);
// The same for a motion of the whole line as one piece (moving_block_look).
SizedLine sized_moving_block(const LineCtx& ctx, LineLook look, Motion motion);

}  // namespace component::templates::kit
