#include "anim/spring.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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

// The settle count of `config` at `fps`, kept for the last few springs
// stretched on this thread: a member stretches the same spring for every
// glyph on every frame, and the count is a search along the curve.
std::int64_t stretch_settle_frames(const SpringConfig& config, const Curve& curve, double fps) {
    struct Kept {
        std::array<std::uint64_t, 4> key;  // the bits of mass, damping, stiffness and fps
        std::int64_t frames = 0;            // 0 while empty: a count is at least 1
    };
    thread_local std::array<Kept, 8> kept{};
    thread_local std::size_t next = 0;
    const std::array<std::uint64_t, 4> key{std::bit_cast<std::uint64_t>(config.mass),
                                           std::bit_cast<std::uint64_t>(config.damping),
                                           std::bit_cast<std::uint64_t>(config.stiffness),
                                           std::bit_cast<std::uint64_t>(fps)};
    for (const Kept& k : kept)
        if (k.frames > 0 && k.key == key) return k.frames;
    const std::int64_t frames = settle_frames(curve, fps);
    kept[next] = {key, frames};
    next = (next + 1) % kept.size();
    return frames;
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
        const double stretch = *duration / static_cast<double>(stretch_settle_frames(config, curve, fps));
        if (stretch != 0.0) t = (frame / stretch) / fps;
    }

    const double value = curve.at(t);
    if (!config.overshoot_clamping) return value;
    // min/max that ignore NaN: a NaN value ends up as 1.
    return num::max(num::min(value, 1.0), 0.0);
}

}  // namespace anim
