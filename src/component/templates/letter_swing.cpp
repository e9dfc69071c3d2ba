#include "component/templates/letter_swing.h"

#include <cmath>
#include <numbers>

#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// A letter's ink about the middle of its advance on the baseline, in ems
// (y down): wide letters reach this far to each side, capitals with accents
// and marks above a script's head line this far up, descenders this far down.
constexpr double kTop = 1.0;
constexpr double kBottom = 0.3;
// Turns are sampled this many times each way; the ink's box turns smoothly.
constexpr int kTurnSteps = 12;

float at_least_0(double v) { return static_cast<float>(num::max(v, 0.0)); }

}  // namespace

Reach letter_reach(const LetterSwing& swing, double size) {
    const double em = num::max(size, 1.0), half = swing.half_width;
    const double turn = num::min(std::fabs(swing.turn), std::numbers::pi);
    const double pivot = swing.pivot_dy;
    double x0 = -half, x1 = half, y0 = -kTop, y1 = kBottom;
    for (const double sx : {num::min(swing.sx, 1.0), num::max(swing.sx, 1.0)})
        for (const double sy : {num::min(swing.sy, 1.0), num::max(swing.sy, 1.0)})
            for (int k = -kTurnSteps; k <= kTurnSteps; ++k) {
                const double angle = turn * k / kTurnSteps, c = std::cos(angle), s = std::sin(angle);
                for (const double cx : {-half, half})
                    for (const double cy : {-kTop, kBottom}) {
                        const double px = sx * cx, py = sy * (cy - pivot);
                        const double x = c * px - s * py, y = pivot + s * px + c * py;
                        x0 = num::min(x0, x);
                        x1 = num::max(x1, x);
                        y0 = num::min(y0, y);
                        y1 = num::max(y1, y);
                    }
            }
    const double lean = std::sin(num::min(std::fabs(swing.lean), std::numbers::pi / 2));
    const double dy = std::fabs(swing.dy) / em;
    const double across = num::max(-half - x0, x1 - half) + std::fabs(swing.dx) / em + lean * kTop;
    const double up = -kTop - y0 + dy + std::fabs(swing.up) / em + lean * half;
    const double down = y1 - kBottom + dy + std::fabs(swing.down) / em + lean * half;
    return {at_least_0(across), at_least_0(num::max(up, down)), at_least_0((up + down) / 2)};
}

Reach widest(const Reach& a, const Reach& b) {
    return {num::max(a.across, b.across), num::max(a.down, b.down), num::max(a.between, b.between),
            num::max(a.grow_across, b.grow_across), num::max(a.grow_down, b.grow_down)};
}

double spring_peak(const anim::SpringConfig& spring) {
    if (spring.overshoot_clamping || !(spring.mass > 0) || !(spring.stiffness > 0)) return 1;
    const double zeta = spring.damping / (2 * std::sqrt(spring.stiffness * spring.mass));
    if (!(zeta < 1)) return 1;
    if (!(zeta > 0)) return 2;
    return 1 + std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
}

}  // namespace component::templates::kit
