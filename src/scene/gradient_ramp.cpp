#include "scene/gradient_ramp.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <cmath>

#include "util/numeric.h"

namespace scene {
namespace {

// round(clamp(v, 0, 1) × 255) in single precision, halves away from zero. A
// float below 256 plus a half is exact in double, so truncating that is the
// rounding, without a call per channel (the table has thousands of entries).
uint32_t channel_byte(float v) {
    const float x = num::clamp(v, 0.0f, 1.0f) * 255.0f;
    if (!(x > 0)) return 0;  // NaN too
    return static_cast<uint32_t>(static_cast<double>(x) + 0.5);  // 0.5 .. 255.5: in range
}

uint32_t premultiplied(const Color& c) {
    const float a = num::clamp(c.a, 0.0f, 1.0f);
    return channel_byte(a) << 24 | channel_byte(c.r * a) << 16 | channel_byte(c.g * a) << 8 | channel_byte(c.b * a);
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
    // One walk along the sorted stops: `next` is the first stop beyond t.
    size_t next = 0;
    for (size_t i = 0; i < kSize; ++i) {
        const double t = static_cast<double>(i) / (kSize - 1);
        while (next < stops.size() && stops[next].offset <= t) ++next;
        Color c;
        if (next == 0) {
            c = stops.front().color;
        } else if (next == stops.size()) {
            c = stops.back().color;
        } else {
            const ColorStop& a = stops[next - 1];
            const ColorStop& b = stops[next];
            const double f = (t - a.offset) / (b.offset - a.offset);  // b.offset > t >= a.offset
            auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
            c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                 mix(a.color.a, b.color.a)};
        }
        table_[i] = premultiplied(c);
    }
}

namespace {

// Slots of the per-thread set, 16 KB a ramp.
constexpr size_t kSlots = 32;

struct Slot {
    ColorStops stops;
    double alpha = 0;
    std::unique_ptr<GradientRamp> ramp;
};

size_t slot_of(const ColorStops& stops, double alpha) {
    // +0.0 folds -0.0 into 0.0, which compare equal.
    uint64_t h = std::bit_cast<uint64_t>(alpha + 0.0);
    for (const ColorStop& s : stops)
        for (float v : {s.offset, s.color.r, s.color.g, s.color.b, s.color.a})
            h = (h ^ std::bit_cast<uint32_t>(v + 0.0f)) * 0x100000001b3ull;
    return static_cast<size_t>((h ^ (h >> 29)) % kSlots);
}

}  // namespace

const GradientRamp& ramp_for(const ColorStops& stops, double alpha) {
    thread_local std::array<Slot, kSlots> slots;
    Slot& slot = slots[slot_of(stops, alpha)];
    if (!slot.ramp || !(slot.alpha == alpha) || slot.stops != stops) {
        slot.ramp = std::make_unique<GradientRamp>(stops, alpha);
        slot.stops = stops;
        slot.alpha = alpha;
    }
    return *slot.ramp;
}

}  // namespace scene
