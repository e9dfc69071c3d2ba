// Colour along a gradient's stops, interpolated without premultiplication
// (as pixman does for cairo's gradients) and padded at the ends, tabulated
// for speed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/paint.h"
#include "util/numeric.h"

namespace scene {

class GradientRamp {
public:
    // `alpha` multiplies every stop's alpha.
    GradientRamp(const ColorStops& stops, double alpha);
    bool empty() const { return stops_.empty(); }
    // Positions t scale to table indices as u = t × kScale + 0.5.
    static constexpr double kScale = 4095;
    // Premultiplied native-endian ARGB32 at the scaled position u, t clamped to
    // 0..1 (pad); NaN is no colour at all (transparent).
    uint32_t at(double u) const {
        size_t i;
        if (u > 0)
            i = u < static_cast<double>(kSize) ? num::sat<size_t>(u) : kSize - 1;
        else if (u <= 0)
            i = 0;
        else
            return 0u;
        const uint32_t c = table_[i];
        return c != kNotYet ? c : fill(i);
    }

private:
    static constexpr size_t kSize = static_cast<size_t>(kScale) + 1;
    // Entries are computed when first asked for: a small soft dot reads a few
    // hundred of them, and scenes are full of dots, each opacity a new ramp.
    // No premultiplied colour has a channel above its alpha, so this value
    // marks an entry not computed yet.
    static constexpr uint32_t kNotYet = 0x00ffffff;
    uint32_t fill(size_t i) const;

    ColorStops stops_;             // sorted, offsets clamped, alpha applied
    std::vector<uint16_t> passed_;  // per stop: the first index whose t lies beyond it
    mutable std::array<uint32_t, kSize> table_;
};

// The ramp of `stops` at `alpha` from a small per-thread set of recent ramps
// (glows come back at the same quantised opacities frame after frame). Valid
// until the thread's next call, and only on this thread (entries are filled
// as they are read).
const GradientRamp& ramp_for(const ColorStops& stops, double alpha);

}  // namespace scene
