// A letter that grows in its pose (a stretch, a swell) on a line that fills
// the frame can grow past the safe area where the layout could not keep the
// room for it (a line already at the smallest readable size). Its growth is
// held to what the safe area leaves, as a beat scale of the whole line is.
#pragma once

#include <span>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// `poses` (a pose for each glyph of `glyphs`, laid out as `block`) with each
// scale above 1 lowered, where it would carry the glyph's ink past `area`,
// to the largest that keeps it inside (never below 1). Only the glyphs at a
// row's ends and on the first and last rows are read: growth elsewhere meets
// a neighbour, not an edge.
void keep_scales_inside(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::span<GlyphPose> poses, const scene::Rect& area);

}  // namespace component::templates::kit
