/*
 * Builds the poses of a line that moves as one piece, and lays lines out with room for their
 * motion. The room is found first: motion_reach() measures the motion on a line opened through
 * sized_block, the result is added to the look's reach, and sized_line() then sets the line with
 * that wider look.
 */
#include "component/templates/kit/line_poses.h"

namespace component::templates::kit {

namespace {

LineBlock sized_block(const LineCtx& ctx, LineLook look) { return sized_line(ctx, look).block; }

}  // namespace

// A glyph's own pivot is the middle of its advance on the baseline: block.x 100, glyph.x 20 and
// advance 10 put it at 125, so a centre at 200 gives pivot_dx 75.
GlyphPose pose_about(const LineBlock& block, const text::PlacedGlyph& glyph, scene::Point centre, double sx,
                     double sy, double dx, double dy, double opacity) {
    // The pivot shifted onto `centre`, as draw_glyph_about shifts it.
    return {.dx = dx,
            .dy = dy,
            .sx = sx,
            .sy = sy,
            .pivot_dx = centre.x - (block.x + glyph.x + glyph.advance / 2),
            .pivot_dy = centre.y - (block.y + glyph.y),
            .opacity = opacity};
}

// `out` is emptied first, so pose i belongs to glyph i.
void poses_about(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs, scene::Point centre, double sx,
                 double sy, double dx, double dy, double opacity, std::vector<GlyphPose>& out) {
    out.clear();
    out.reserve(glyphs.size());
    for (const auto& g : glyphs) out.push_back(pose_about(block, g, centre, sx, sy, dx, dy, opacity));
}

void moved_poses(std::span<const text::PlacedGlyph> glyphs, double dx, double dy, double opacity,
                 std::vector<GlyphPose>& out) {
    out.assign(glyphs.size(), {.dx = dx, .dy = dy, .opacity = opacity});
}

scene::Point block_centre(const LineBlock& block) {
    return {block.x + block.width / 2, block.y + block.height / 2};
}

LineLook moving_look(const LineCtx& ctx, LineLook look, Motion motion, OpenLine open) {
    look.reach = plus(look.reach, motion_reach(ctx, motion, open, look));
    return look;
}

LineLook moving_block_look(const LineCtx& ctx, LineLook look, Motion motion, OpenLine open) {
    Reach room = motion_reach(ctx, motion, open, look);
    // Cleared before the sum, so the look's own `between` stays as it was.
    room.between = 0;
    look.reach = plus(look.reach, room);
    return look;
}

SizedLine sized_moving_line(const LineCtx& ctx, LineLook look, Motion motion) {
    return sized_line(ctx, moving_look(ctx, look, motion, sized_block));
}

SizedLine sized_moving_block(const LineCtx& ctx, LineLook look, Motion motion) {
    return sized_line(ctx, moving_block_look(ctx, look, motion, sized_block));
}

}  // namespace component::templates::kit
