// The room (fit.h's `Reach`) that letters moving about their place need past
// their rows, worked out from the numbers the motion itself uses, so that a
// member states it once where it lays the line out:
//
//   const double pulse = number(ctx, "beatPulse");
//   const kit::Reach reach = kit::letter_reach({.sx = 1 + pulse, .sy = 1 + pulse});
//   const auto line = kit::open_line(scene, ctx, {1.05f, 0.02f, reach});
//
// A motion given in pixels at the size asked for is stated in ems of it
// (`ems`) and drawn times `set_ratio`: a line set smaller to fit moves less,
// in step with the room the layout kept for it.
#pragma once

#include "anim/spring.h"
#include "component/templates/fit.h"
#include "component/templates/set_size.h"

namespace component::templates::kit {

struct LineBlock;

// How far a letter moves from its place at most: scaled by up to (sx, sy)
// and turned by up to `turn` radians either way about its pivot (the middle
// of its advance on the baseline, moved `pivot_dy` ems down, as for
// draw_glyph_pivot), then moved by up to `dx` either way across, `dy` up or
// down, and a further `up` and `down`; and leaned either way by up to `lean`
// radians about a point on its baseline, taken as its ascent carried across
// and its half width carried up and down. Lengths are in ems, or in pixels
// of the size given to letter_reach.
struct LetterSwing {
    double dx = 0;
    double dy = 0;
    double up = 0;
    double down = 0;
    double sx = 1;
    double sy = 1;
    double turn = 0;
    double pivot_dy = 0;
    double lean = 0;
    // Half a letter's width in ems: 0.45 for the widest letters' ink, 0.5
    // for a letter's whole advance.
    double half_width = 0.45;
};

// The Reach of letters moving so: how far past its place at rest the ink of
// a letter reaches (a letter's ink taken as a box of the tallest and widest
// letters' extent about its pivot). `size` is the size, at least 1, whose
// pixels the lengths are stated in; 1 for lengths in ems.
Reach letter_reach(const LetterSwing& swing, double size = 1);

// The larger reach of the two on each side and each factor: a member whose
// letters move in two ways, or draw a copy beside themselves.
Reach widest(const Reach& a, const Reach& b);

// The most a spring released from 0 towards 1 reaches (anim::spring, any
// stretch): 1 + its first overshoot; 1 when critically damped, over-damped
// or clamped.
double spring_peak(const anim::SpringConfig& spring);

}  // namespace component::templates::kit
