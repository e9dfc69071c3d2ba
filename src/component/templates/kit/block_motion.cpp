/*
 * Finds how much room a line needs when it moves as one piece, by running its motion function over
 * sampled frames and keeping the largest growth and shift on each axis. The result goes through
 * remembered_room, with the motion's address passed along to tell motions apart.
 */
#include "component/templates/kit/block_motion.h"

#include <cmath>

#include "component/templates/kit/motion_room.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

Reach evaluated_reach(const LineCtx& ctx, BlockMotion motion, double asked) {
    // A line that never shows at kReadOpacity keeps these values: no growth and no shift.
    double grow_across = 1, grow_down = 1, across = 0, down = 0;
    for (const std::uint32_t f : sampled_frames(ctx.line_frames)) {
        LineCtx at = ctx;
        at.frame_in_line = f;
        const BlockPose p = motion(at);
        // Written as a negation so that a NaN opacity is skipped too.
        if (!(p.opacity >= kReadOpacity)) continue;
        grow_across = num::max(grow_across, std::fabs(p.sx));
        grow_down = num::max(grow_down, std::fabs(p.sy));
        across = num::max(across, std::fabs(p.dx));
        down = num::max(down, std::fabs(p.dy));
    }
    const double em = num::max(asked, 1.0);
    return {.across = static_cast<float>(across / em),
            .down = static_cast<float>(down / em),
            .grow_across = static_cast<float>(grow_across),
            .grow_down = static_cast<float>(grow_down)};
}

}  // namespace

Reach block_reach(const LineCtx& ctx, BlockMotion motion, double asked) {
    return remembered_room(ctx, reinterpret_cast<const void*>(motion),
                           [&] { return evaluated_reach(ctx, motion, asked); });
}

}  // namespace component::templates::kit
