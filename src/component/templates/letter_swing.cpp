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
constexpr double kHalfWidth = 0.45;
constexpr double kTop = 1.0;
constexpr double kBottom = 0.3;
// Turns are sampled this many times each way; the ink's box turns smoothly.
constexpr int kTurnSteps = 12;

}  // namespace

Reach letter_reach(const LetterSwing& swing) {
    const double turn = num::min(std::fabs(swing.turn), std::numbers::pi);
    const double pivot = swing.pivot_dy;
    double x0 = -kHalfWidth, x1 = kHalfWidth, y0 = -kTop, y1 = kBottom;
    for (const double sx : {num::min(swing.sx, 1.0), num::max(swing.sx, 1.0)})
        for (const double sy : {num::min(swing.sy, 1.0), num::max(swing.sy, 1.0)})
            for (int k = -kTurnSteps; k <= kTurnSteps; ++k) {
                const double angle = turn * k / kTurnSteps, c = std::cos(angle), s = std::sin(angle);
                for (const double cx : {-kHalfWidth, kHalfWidth})
                    for (const double cy : {-kTop, kBottom}) {
                        const double px = sx * cx, py = sy * (cy - pivot);
                        const double x = c * px - s * py, y = pivot + s * px + c * py;
                        x0 = num::min(x0, x);
                        x1 = num::max(x1, x);
                        y0 = num::min(y0, y);
                        y1 = num::max(y1, y);
                    }
            }
    const double dx = std::fabs(swing.dx), dy = std::fabs(swing.dy);
    const double across = num::max(-kHalfWidth - x0, x1 - kHalfWidth) + dx;
    const double up = -kTop - y0 + dy, down = y1 - kBottom + dy;
    return {static_cast<float>(across), static_cast<float>(num::max(up, down)),
            static_cast<float>((up + down) / 2)};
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
