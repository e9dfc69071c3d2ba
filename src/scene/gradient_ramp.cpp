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

// The gradient position of table index i.
double t_of(size_t i) { return static_cast<double>(i) / GradientRamp::kScale; }

}  // namespace

GradientRamp::GradientRamp(const ColorStops& input, double alpha) {
    if (input.empty()) {
        table_.fill(0);
        return;
    }
    stops_ = input;
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    for (ColorStop& s : stops_) {
        s.offset = num::clamp(s.offset, 0.0f, 1.0f);
        s.color.a = static_cast<float>(s.color.a * alpha);
    }
    // The table is walked along the stops, t rising: a stop is passed from the
    // first index whose t reaches its offset, and never before the stop ahead
    // of it (a NaN offset is never reached, and holds back those after it).
    passed_.resize(stops_.size());
    size_t from = 0;
    for (size_t k = 0; k < stops_.size(); ++k) {
        const double offset = stops_[k].offset;
        size_t lo = from, hi = kSize;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (offset <= t_of(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        from = lo;
        passed_[k] = static_cast<uint16_t>(lo);
    }
    table_.fill(kNotYet);
}

uint32_t GradientRamp::fill(size_t i) const {
    // The stops passed at i: `next` is the first stop beyond t.
    const auto next = static_cast<size_t>(std::upper_bound(passed_.begin(), passed_.end(), i) - passed_.begin());
    Color c;
    if (next == 0) {
        c = stops_.front().color;
    } else if (next == stops_.size()) {
        c = stops_.back().color;
    } else {
        const ColorStop& a = stops_[next - 1];
        const ColorStop& b = stops_[next];
        const double f = (t_of(i) - a.offset) / (b.offset - a.offset);  // b.offset > t >= a.offset
        auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
        c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)};
    }
    return table_[i] = premultiplied(c);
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
