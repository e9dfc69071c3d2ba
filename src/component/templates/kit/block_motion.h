// The room a member takes that moves its whole line as one piece: scales it
// about its middle (a beat swell, a stretch) and moves it (a jolt). The
// member gives that motion as a pure function of the frame, the draw uses
// it, and the room is found by evaluating it over the line's frames, as
// motion_room.h does for letters that move alone:
//
//   kit::BlockPose swell(const LineCtx& at);  // the line on the frame of `at`
//   look.reach = kit::block_reach(ctx, swell, kit::line_text_size(ctx));
//   const auto line = kit::open_line(scene, ctx, look);
//   const kit::BlockPose now = swell(ctx);  // then draw the line so
#pragma once

#include "component/context.h"
#include "component/templates/kit/fit.h"

namespace component::templates::kit {

// The whole line on one frame: scaled by (sx, sy) about its middle, moved by
// (dx, dy) pixels of the size the line is asked at, shown at `opacity`.
struct BlockPose {
    double sx = 1, sy = 1;
    double dx = 0, dy = 0;
    double opacity = 0;
};

using BlockMotion = BlockPose (*)(const LineCtx& at);

// The room `motion` takes over the frames of the line of `ctx` (those of
// `sampled_frames`) on which it shows the line at kReadOpacity or more: the
// most it grows the line on each axis (`grow_across`, `grow_down`) and moves
// it (`across`, `down`, in ems of `asked`, the size the line is asked at):
// found once per line, as motion_room.h finds the room of moving letters.
Reach block_reach(const LineCtx& ctx, BlockMotion motion, double asked);

}  // namespace component::templates::kit
