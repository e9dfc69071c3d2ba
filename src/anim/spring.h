// A damped spring released at frame 0 from 0 towards 1, for entrances and pops.
#pragma once

#include <cstdint>
#include <optional>

namespace anim {

// Written out in full by every caller; there are no defaults and no checks.
struct SpringConfig {
    double mass;
    double damping;
    double stiffness;
    bool overshoot_clamping;  // limit the result to 0..1
};

// Position of the spring at `frame` (a real frame count; negative frames give
// exactly 0) at `fps` frames per second. With a `duration` (in frames) the
// curve is stretched so that it settles on that frame; a duration of 0 leaves
// it unstretched. Bad settings (zero mass, stiffness or fps) give infinities or
// NaN rather than an error; with clamping a NaN becomes 1. Allocates nothing.
double spring(const SpringConfig& config, double frame, double fps,
              std::optional<double> duration = std::nullopt);

namespace detail {
// Frames the unstretched spring needs to come within 0.005 of 1 and stay
// there for one more frame (at least 1; 100,000 when it never does).
std::int64_t spring_settle_frames(const SpringConfig& config, double fps);
}  // namespace detail

}  // namespace anim
