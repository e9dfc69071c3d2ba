// Colour along a gradient's stops, as pixman computes it for cairo's own
// gradients: interpolated without premultiplication, padded at the ends.
#pragma once

#include <cstdint>

#include "scene/paint.h"

namespace scene {

class GradientRamp {
public:
    // `alpha` multiplies every stop's alpha.
    GradientRamp(const ColorStops& stops, float alpha);
    bool empty() const { return stops_.empty(); }
    // Premultiplied native-endian ARGB32 at position t (NaN reads as 0).
    uint32_t argb(double t) const;

private:
    ColorStops stops_;  // sorted by offset, stable
};

}  // namespace scene
