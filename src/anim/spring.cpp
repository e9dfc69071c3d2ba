#include "anim/spring.h"

#include <cmath>

#include "util/numeric.h"

namespace anim {
namespace {

constexpr std::int64_t kMaxSettleSearch = 100'000;
constexpr double kSettleTolerance = 0.005;

// The closed-form step response, starting at 0 with zero velocity. Damping at
// or beyond critical uses the critically damped curve of the same natural
// frequency.
struct Curve {
    double zeta;
    double omega0;
    double omegad;

    explicit Curve(const SpringConfig& c)
        : zeta(c.damping / (2.0 * std::sqrt(c.mass * c.stiffness))),
          omega0(std::sqrt(c.stiffness / c.mass)),
          omegad(omega0 * std::sqrt(std::abs(1.0 - zeta * zeta))) {}

    double at(double t) const {
        if (zeta < 1.0) {
            const double envelope = std::exp(-zeta * omega0 * t);
            return 1.0 - envelope * (std::cos(omegad * t) + (zeta * omega0 / omegad) * std::sin(omegad * t));
        }
        return 1.0 - std::exp(-omega0 * t) * (1.0 + omega0 * t);
    }
};

std::int64_t settle_frames(const Curve& curve, double fps) {
    auto settled = [&](std::int64_t n) {
        return std::abs(curve.at(static_cast<double>(n) / fps) - 1.0) < kSettleTolerance;
    };
    for (std::int64_t n = 0; n < kMaxSettleSearch; ++n)
        if (settled(n) && settled(n + 1)) return num::max<std::int64_t>(n, 1);
    return kMaxSettleSearch;
}

}  // namespace

namespace detail {
std::int64_t spring_settle_frames(const SpringConfig& config, double fps) {
    return settle_frames(Curve(config), fps);
}
}  // namespace detail

double spring(const SpringConfig& config, double frame, double fps, std::optional<double> duration) {
    if (frame < 0.0) return 0.0;
    const Curve curve(config);

    double t = frame / fps;
    if (duration) {
        const double stretch = *duration / static_cast<double>(settle_frames(curve, fps));
        if (stretch != 0.0) t = (frame / stretch) / fps;
    }

    const double value = curve.at(t);
    if (!config.overshoot_clamping) return value;
    // min/max that ignore NaN: a NaN value ends up as 1.
    return num::max(num::min(value, 1.0), 0.0);
}

}  // namespace anim
