// What the talk-show packs (podcast, interview, broadcast) share on top of
// the frame pattern: their setting rules, the colour lightening their steps
// use, ordered boxes, and the wall gradient most of their members start from.
#pragma once

#include "component/backgrounds/frame_pattern.h"

namespace component::backgrounds::talk_show {

// `intensity` is kept to 0..1 and `speed` is at least 0.25.
inline constexpr frame::FrameRules kRules{.clamp_intensity = true, .speed_floor = 0.25};

// `c` mixed 8-bit towards white by t.
inline scene::Color lighten(const scene::Color& c, double t) { return frame::mix8(c, frame::kWhite, t); }

// The rectangle between two corners given in any order, and the same with
// every corner radius `radius`, kept to half its shorter side.
inline scene::Rect box(double x0, double y0, double x1, double y1) { return scene::Rect{x0, y0, x1, y1}.abs(); }
inline scene::RoundedRect rounded_box(double x0, double y0, double x1, double y1, double radius) {
    return frame::capsule(box(x0, y0, x1, y1), radius);
}

// The vertical gradient from the `bgTop` to the `bgBot` setting over the frame.
inline void wall(scene::Scene& s, const DrawCtx& ctx, const frame::Frame& f) {
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), frame::col(ctx, "bgBot"), f.w, f.h);
}

}  // namespace component::backgrounds::talk_show
