// The family rules of kit.h: clock, hash, colour, configuration, counts, metadata.
#include <cmath>

#include "anim/color.h"
#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds {

double fpb(float frames_per_beat) { return num::max(frames_per_beat, 1.0f); }

double beats(std::uint32_t frame, float frames_per_beat) { return frame / fpb(frames_per_beat); }

// The floor keeps the divisor away from zero. At 30 frames per beat and speed 2 a period lasts 15
// frames.
double tempo_period(float frames_per_beat, double speed, double floor) {
    return fpb(frames_per_beat) / num::max(speed, floor);
}

// Halfway through a period with k = 3 the pulse is already down to 0.5³ = 0.125. `period` divides
// here, so it must not be zero.
double beat_pulse(double frame, double period, double k) {
    return std::pow(1 - std::fmod(frame, period) / period, k);
}

double cell_hash(double x, double y) { return hash01(x * 127.1 + y * 311.7 + 13); }

float q8(float c) {
    const float n = std::floor(c * 255.0f + 0.5f);
    if (!(n > 0)) return 0;  // negative or NaN
    return num::min(n, 255.0f) / 255.0f;
}

float qa(double x) {
    const auto n = num::round_to<int>(num::clamp(x, 0.0, 1.0) * 255);
    return static_cast<float>(num::clamp(n, 0, 255)) / 255.0f;
}

scene::Color at_alpha(const scene::Color& color, double alpha) {
    return {q8(color.r), q8(color.g), q8(color.b), qa(alpha)};
}

// The ceiling is applied last and so wins over the minimum: value 7.9 with min 1 and hi 5 gives 5.
std::uint32_t count_at_least(double value, double min, std::uint32_t hi) {
    return num::min(num::sat<std::uint32_t>(num::max(value, min)), hi);
}

}  // namespace component::backgrounds
