// Colour along a gradient's stops, interpolated premultiplied (as web
// canvases and CSS gradients do; cairo's own gradients would not) and padded
// at the ends, tabulated for speed. Every replay path draws its gradients
// from these tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scene/paint.h"
#include "scene/simd_level.h"
#include "util/numeric.h"

namespace scene {

class GradientRamp {
public:
    // `alpha` multiplies every stop's alpha.
    GradientRamp(const ColorStops& stops, double alpha, detail::Simd simd = detail::best_simd()) {
        build(stops, alpha, simd);
    }
    // Tabulates `stops` at `alpha` anew in the same memory.
    void build(const ColorStops& stops, double alpha, detail::Simd simd = detail::best_simd());
    bool empty() const { return empty_; }
    // Positions t scale to table indices as u = t × kScale + 0.5.
    static constexpr double kScale = 4095;
    static constexpr size_t kSize = static_cast<size_t>(kScale) + 1;
    // Premultiplied native-endian ARGB32 at the scaled position u, t clamped to
    // 0..1 (pad); NaN is no colour at all (transparent).
    uint32_t at(double u) const {
        if (u > 0) return u < static_cast<double>(kSize) ? table_[num::sat<size_t>(u)] : table_[kSize - 1];
        return u <= 0 ? table_[0] : 0u;
    }
    // The kSize entries, then a transparent one at index kSize where vector
    // lookups send NaN positions.
    const uint32_t* entries() const { return table_.data(); }

private:
    bool empty_ = true;
    std::array<uint32_t, kSize + 1> table_{};
};

// The ramp of `stops` at `alpha` from a small per-thread set of recent ramps
// (glows come back at the same quantised opacities frame after frame). Valid
// until the thread's next call.
const GradientRamp& ramp_for(const ColorStops& stops, double alpha);

}  // namespace scene
