// A ramp computes its entries as they are read; whatever the order of the
// reads, every entry is the colour of the whole table walked along the
// stops in one go, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "scene/gradient_ramp.h"

namespace scene {
namespace {

// Checks GradientRamp against a separately written reference. walked_table fills all 4096 entries
// up front from sorted, clamped stops, and the test compares ramp.at with it for each case in
// kRamps, first in shuffled order and then ascending on the same ramp. The comparison is exact, so
// the float and double steps in the reference are part of what is checked, and changing a cast
// there can move a byte.
constexpr size_t kEntries = 4096;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

uint32_t byte_of(float v) {
    const float x = num::clamp(v, 0.0f, 1.0f) * 255.0f;
    // Rounds halves up, so 0.5 gives 127.5 and then 128. A NaN fails the x > 0 test and yields 0
    // instead of reaching the integer cast, which is undefined for it.
    return x > 0 ? static_cast<uint32_t>(static_cast<double>(x) + 0.5) : 0;
}

// The whole table, walked along the sorted stops.
std::vector<uint32_t> walked_table(ColorStops stops, double alpha) {
    std::vector<uint32_t> table(kEntries, 0);
    if (stops.empty()) return table;
    // Stability keeps stops of equal offset in their given order, which decides the colour on each
    // side of a hard edge.
    std::stable_sort(stops.begin(), stops.end(), [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    for (ColorStop& s : stops) {
        s.offset = num::clamp(s.offset, 0.0f, 1.0f);
        s.color.a = static_cast<float>(s.color.a * alpha);
    }
    size_t next = 0;
    for (size_t i = 0; i < kEntries; ++i) {
        const double t = static_cast<double>(i) / (kEntries - 1);
        while (next < stops.size() && stops[next].offset <= t) ++next;
        Color c = next == 0 ? stops.front().color : stops.back().color;
        if (next > 0 && next < stops.size()) {
            const ColorStop &a = stops[next - 1], &b = stops[next];
            // With ordered offsets, a.offset <= t < b.offset, so the divisor is positive. In "hard
            // edge" both stops at 0.5 are passed together at entry 2048, and the blend goes on
            // from black to white.
            const double f = (t - a.offset) / (b.offset - a.offset);
            const auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
            c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                 mix(a.color.a, b.color.a)};
        }
        const float a = num::clamp(c.a, 0.0f, 1.0f);
        // Packs premultiplied ARGB using the clamped alpha. The first stop of "channels beyond 1"
        // gives 0xffff0080: alpha and red saturate, green falls to 0 and blue is 127.5 rounded up.
        table[i] = byte_of(a) << 24 | byte_of(c.r * a) << 16 | byte_of(c.g * a) << 8 | byte_of(c.b * a);
    }
    return table;
}

struct RampCase {
    const char* name;
    ColorStops stops;
    double alpha;
};

const Color kWarm{0.9f, 0.5f, 0.2f, 0.8f};

const RampCase kRamps[] = {
    {"soft dot", {{0, kWarm}, {1, kWarm.with_alpha(0)}}, 0.37},
    {"three stops", {{0, Color::white()}, {0.3f, kWarm}, {1, Color{0, 0, 1, 0.5f}}}, 1},
    {"unsorted", {{1, Color::black()}, {0.2f, kWarm}, {0.6f, Color{0, 1, 0, 1}}}, 0.9},
    {"hard edge", {{0, kWarm}, {0.5f, kWarm}, {0.5f, Color::black()}, {1, Color::white()}}, 1},
    {"outside 0..1", {{-0.5f, kWarm}, {1.7f, Color{0.2f, 0.3f, 1, 1}}}, 0.5},
    {"one stop", {{0.4f, kWarm}}, 0.25},
    {"NaN offset", {{0, kWarm}, {kNaN, Color::white()}, {0.7f, Color::black()}, {1, kWarm}}, 1},
    {"NaN alpha", {{0, kWarm}, {1, Color::white()}}, std::nan("")},
    {"channels beyond 1", {{0, Color{2, -1, 0.5f, 1.5f}}, {1, Color{0, 0, 0, 0}}}, 1},
    {"no stops", {}, 1},
};

TEST(GradientRamp, EntriesReadInAnyOrderAreTheWalkedTable) {
    std::mt19937 random(7);
    for (const RampCase& c : kRamps) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> want = walked_table(c.stops, c.alpha);
        std::vector<size_t> order(kEntries);
        std::iota(order.begin(), order.end(), size_t{0});
        std::shuffle(order.begin(), order.end(), random);
        const GradientRamp ramp(c.stops, c.alpha);
        EXPECT_EQ(ramp.empty(), c.stops.empty());
        // Entry i answers for positions from i up to i + 1, so the 0.5 here and the 0.25 below
        // must find the same entry.
        for (size_t i : order) ASSERT_EQ(ramp.at(static_cast<double>(i) + 0.5), want[i]) << "entry " << i;
        // Read again (now computed), and padded beyond the ends; NaN is transparent.
        for (size_t i = 0; i < kEntries; ++i) ASSERT_EQ(ramp.at(static_cast<double>(i) + 0.25), want[i]);
        EXPECT_EQ(ramp.at(-3), want.front());
        EXPECT_EQ(ramp.at(1e12), want.back());
        EXPECT_EQ(ramp.at(std::nan("")), 0u);
    }
}

}  // namespace
}  // namespace scene
