#include "scene/gradient_ramp.h"

#include <algorithm>
#include <cmath>

#include "util/numeric.h"

namespace scene {

GradientRamp::GradientRamp(const ColorStops& stops, float alpha) : stops_(stops) {
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    for (ColorStop& s : stops_) {
        s.offset = num::clamp(s.offset, 0.0f, 1.0f);
        s.color.a *= alpha;
    }
}

uint32_t GradientRamp::argb(double t) const {
    if (stops_.empty()) return 0;
    if (std::isnan(t)) t = 0;
    Color c = stops_.front().color;
    if (t >= stops_.back().offset) {
        c = stops_.back().color;
    } else if (t > stops_.front().offset) {
        // First stop beyond t; the one before it is at or below t.
        const auto hi = std::upper_bound(stops_.begin(), stops_.end(), t,
                                         [](double v, const ColorStop& s) { return v < s.offset; });
        const ColorStop& b = *hi;
        const ColorStop& a = *(hi - 1);
        const double span = b.offset - a.offset;
        const double f = span > 0 ? (t - a.offset) / span : 1.0;
        auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
        c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)};
    }
    const float al = num::clamp(c.a, 0.0f, 1.0f);
    auto byte = [](float v) { return static_cast<uint32_t>(num::round_to<int>(num::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(al) << 24 | byte(c.r * al) << 16 | byte(c.g * al) << 8 | byte(c.b * al);
}

}  // namespace scene
