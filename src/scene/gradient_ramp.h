// Colour along a gradient's stops, interpolated without premultiplication
// (as pixman does for cairo's gradients) and padded at the ends, tabulated
// for speed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scene/paint.h"

namespace scene {

class GradientRamp {
public:
    // `alpha` multiplies every stop's alpha.
    GradientRamp(const ColorStops& stops, double alpha);
    bool empty() const { return empty_; }
    // Premultiplied native-endian ARGB32 at position t, clamped to 0..1 (pad);
    // NaN reads as 0.
    uint32_t argb(double t) const {
        if (!(t > 0)) return table_[0];
        if (t >= 1) return table_[kSize - 1];
        return table_[static_cast<size_t>(t * (kSize - 1) + 0.5)];
    }

private:
    static constexpr size_t kSize = 4096;
    bool empty_ = true;
    std::array<uint32_t, kSize> table_{};
};

}  // namespace scene
