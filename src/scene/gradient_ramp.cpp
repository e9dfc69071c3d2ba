#include "scene/gradient_ramp.h"

#include <algorithm>
#include <cmath>

#include "util/numeric.h"

namespace scene {
namespace {

uint32_t premultiplied(const Color& c) {
    const float a = num::clamp(c.a, 0.0f, 1.0f);
    auto byte = [](float v) { return static_cast<uint32_t>(num::round_to<int>(num::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
}

}  // namespace

GradientRamp::GradientRamp(const ColorStops& input, double alpha) {
    if (input.empty()) return;
    empty_ = false;
    ColorStops stops = input;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    for (ColorStop& s : stops) {
        s.offset = num::clamp(s.offset, 0.0f, 1.0f);
        s.color.a = static_cast<float>(s.color.a * alpha);
    }
    for (size_t i = 0; i < kSize; ++i) {
        const double t = static_cast<double>(i) / (kSize - 1);
        Color c = stops.front().color;
        if (t >= stops.back().offset) {
            c = stops.back().color;
        } else if (t > stops.front().offset) {
            // The first stop beyond t; the one before it is at or below t.
            const auto hi = std::upper_bound(stops.begin(), stops.end(), t,
                                             [](double v, const ColorStop& s) { return v < s.offset; });
            const ColorStop& b = *hi;
            const ColorStop& a = *(hi - 1);
            const double span = b.offset - a.offset;
            const double f = span > 0 ? (t - a.offset) / span : 1.0;
            auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
            c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                 mix(a.color.a, b.color.a)};
        }
        table_[i] = premultiplied(c);
    }
}

}  // namespace scene
