// The replay's pixel kernels give the same bytes at every vector level the
// processor runs: gradient ramps against the straightforward per-entry
// computation, linear and radial rows against the per-pixel formulas of the
// plain replay, Screen and fade rows against their per-pixel arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "render_helpers.h"
#include "scene/gradient_ramp.h"
#include "scene/gradient_rows.h"
#include "scene/layer_pixels.h"
#include "scene/over_composite.h"
#include "util/numeric.h"

namespace scene {
namespace {

using detail::Simd;

// Every level the processor runs, AVX-512 included where it has it.
std::vector<Simd> levels() {
    std::vector<Simd> out = testing::simd_levels();
    if (detail::widest_simd() != out.back()) out.push_back(detail::widest_simd());
    return out;
}

std::string name_of(Simd s) {
    return s == Simd::Portable ? "portable" : s == Simd::Avx2 ? "avx2" : "avx512";
}

// The ramp entry by entry, as it was first written: sort, clamp, walk. Stops
// of different opacity and colour are mixed premultiplied, unless `straight`
// (how every ramp was mixed before).
std::vector<uint32_t> reference_ramp(const ColorStops& input, double alpha, bool straight = false) {
    std::vector<uint32_t> out(GradientRamp::kSize, 0);
    if (input.empty()) return out;
    ColorStops stops = input;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    for (ColorStop& s : stops) {
        s.offset = num::clamp(s.offset, 0.0f, 1.0f);
        s.color.a = static_cast<float>(s.color.a * alpha);
    }
    const auto byte = [](float v) -> uint32_t {
        const float x = num::clamp(v, 0.0f, 1.0f) * 255.0f;
        return x > 0 ? static_cast<uint32_t>(num::round(static_cast<double>(x))) : 0;
    };
    const auto unit = [](float v) { return num::clamp(v, 0.0f, 1.0f); };
    size_t next = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / (out.size() - 1);
        while (next < stops.size() && stops[next].offset <= t) ++next;
        Color c = next == 0 ? stops.front().color : stops.back().color;
        if (next > 0 && next < stops.size()) {
            const Color& a = stops[next - 1].color;
            const Color& b = stops[next].color;
            const double f = (t - stops[next - 1].offset) / (stops[next].offset - stops[next - 1].offset);
            auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
            const float aa = unit(a.a), ba = unit(b.a);
            if (!straight && aa != ba && (a.r != b.r || a.g != b.g || a.b != b.b)) {
                const uint32_t al = byte(mix(aa, ba));
                const auto ch = [&](float x, float y) { return std::min(byte(mix(x * aa, y * ba)), al); };
                out[i] = al << 24 | ch(a.r, b.r) << 16 | ch(a.g, b.g) << 8 | ch(a.b, b.b);
                continue;
            }
            c = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
        }
        const float a = unit(c.a);
        out[i] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
    }
    return out;
}

ColorStops many_stops(int n, uint32_t seed) {
    ColorStops out;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    auto unit = [&] { return static_cast<float>(next() % 100001) / 100000.0f; };
    for (int i = 0; i < n; ++i) out.push_back({unit() * 1.2f - 0.1f, Color{unit(), unit(), unit(), unit()}});
    return out;
}

struct RampCase {
    const char* name;
    ColorStops stops;
    std::vector<double> alphas;
};

TEST(ScenePixelKernels, RampsLikeTheReference) {
    const Color warm{0.9f, 0.5f, 0.2f, 0.9f}, cold{0.1f, 0.3f, 1, 0.6f};
    const std::vector<double> some{1, 0.5, 0.37254901960784315, 0.001, 0};
    const RampCase cases[] = {
        {"glow", {{0, warm}, {0.6f, warm.multiply_alpha(0.4f)}, {1, warm.with_alpha(0)}}, some},
        {"unsorted", {{1, cold}, {0, warm}, {0.3f, Color::white()}}, some},
        {"coincident offsets", {{0, warm}, {0.5f, warm}, {0.5f, cold}, {0.5f, Color::white()}, {1, cold}}, some},
        {"outside 0..1", {{-0.5f, warm}, {0.25f, cold}, {1.7f, Color::white()}}, some},
        {"inside 0..1 only", {{0.2f, warm}, {0.8f, cold}}, some},
        {"one stop", {{0.4f, cold}}, some},
        {"steps a hair apart", {{0.5f, warm}, {std::nextafter(0.5f, 1.0f), cold}, {0.50002f, warm}}, some},
        {"colours out of range", {{0, Color{1.5f, -0.2f, 0.5f, 1.3f}}, {1, Color{-1, 2, 0.999f, -0.5f}}}, some},
        {"opaque to clear", {{0, Color::black()}, {1, Color::white().with_alpha(0)}}, {1, 0.999, 1e-9, 2}},
        // Channels landing on a half byte (0.5 × 255) round up.
        {"halves", {{0, Color{0.5f, 0.7f, 0.3f, 1}}, {1, Color{0.5f, 0.1f, 0.9f, 0.5f}}}, {1, 0.5}},
        {"many", many_stops(23, 7), some},
        {"many more", many_stops(90, 11), {0.8}},
    };
    for (const RampCase& c : cases)
        for (double alpha : c.alphas) {
            const std::vector<uint32_t> want = reference_ramp(c.stops, alpha);
            for (Simd simd : levels()) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(alpha) + ", " + name_of(simd));
                const GradientRamp ramp(c.stops, alpha, simd);
                ASSERT_FALSE(ramp.empty());
                int wrong = 0;
                for (size_t i = 0; i < want.size(); ++i)
                    if (ramp.entries()[i] != want[i] && ++wrong < 4)
                        ADD_FAILURE() << "entry " << i << ": " << std::hex << ramp.entries()[i] << " vs " << want[i];
                EXPECT_EQ(wrong, 0);
                EXPECT_EQ(ramp.entries()[GradientRamp::kSize], 0u) << "the NaN entry";
            }
        }
    EXPECT_TRUE(GradientRamp({}, 1).empty());
}

// Stops of one opacity, or of one colour at different opacities, mix the
// same premultiplied or straight: their ramps keep the bytes of the straight
// blend exactly. Where both differ the two blends part, and every entry is a
// valid premultiplied pixel (no channel above its alpha).
TEST(ScenePixelKernels, RampsMixPremultipliedOnlyWhereItDiffers) {
    const Color warm{0.9f, 0.5f, 0.2f, 0.9f}, cold{0.1f, 0.3f, 1, 0.6f};
    const std::vector<double> some{1, 0.37254901960784315};
    const RampCase unchanged[] = {
        {"equal opacities", {{0, warm}, {0.5f, cold.with_alpha(0.9f)}, {1, Color::white().with_alpha(0.9f)}}, some},
        {"one colour fading", {{0, warm}, {0.4f, warm.with_alpha(0.2f)}, {1, warm.with_alpha(0)}}, some},
        {"opacities clamped alike", {{0, warm.with_alpha(1.5f)}, {1, cold.with_alpha(1)}}, {1, 2}},
    };
    for (const auto& [name, stops, alphas] : unchanged)
        for (double alpha : alphas)
            for (Simd simd : levels()) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(alpha) + ", " + name_of(simd));
                const GradientRamp ramp(stops, alpha, simd);
                EXPECT_TRUE(std::ranges::equal(std::span(ramp.entries(), GradientRamp::kSize),
                                               reference_ramp(stops, alpha, true)));
            }

    const ColorStops faint_to_navy{{0, Color::white().with_alpha(0.05f)}, {1, Color::rgba8(0, 0, 0x80)}};
    const GradientRamp ramp(faint_to_navy, 1);
    EXPECT_NE(ramp.at(GradientRamp::kSize / 2), reference_ramp(faint_to_navy, 1, true)[GradientRamp::kSize / 2]);
    for (const ColorStops& stops : {faint_to_navy, many_stops(23, 7), many_stops(90, 11)}) {
        const GradientRamp r(stops, 1);
        for (size_t i = 0; i < GradientRamp::kSize; ++i) {
            const uint32_t p = r.entries()[i], a = p >> 24;
            ASSERT_TRUE((p >> 16 & 0xff) <= a && (p >> 8 & 0xff) <= a && (p & 0xff) <= a) << std::hex << p;
        }
    }
}

// Many glows fading on their own: every ramp handed out is the one asked
// for, however often the per-thread set replaces its slots.
TEST(ScenePixelKernels, RecentRampsStayTrue) {
    const ColorStops stops = {{0, Color{1, 0.8f, 0.3f, 1}}, {1, Color{1, 0.8f, 0.3f, 0}}};
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 100; ++i) {
            const double alpha = (i * 37 % 100) / 99.0;
            const GradientRamp& got = ramp_for(stops, alpha);
            const GradientRamp want(stops, alpha);
            ASSERT_TRUE(std::equal(want.entries(), want.entries() + GradientRamp::kSize + 1, got.entries()))
                << "alpha " << alpha << " round " << round;
        }
}

// The plain replay's per-pixel positions.
double concentric_u(const detail::RowLine& l, double k, double k0, int x) {
    const double px = l.ax * (x + 0.5) + l.sx, py = l.ay * (x + 0.5) + l.sy;
    return std::sqrt(px * px + py * py) * k + k0;
}

double conical_u(const detail::RowLine& l, const detail::Conical& g, int x) {
    const double px = l.ax * (x + 0.5) + l.sx, py = l.ay * (x + 0.5) + l.sy;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto scaled = [](double t) { return t * GradientRamp::kScale + 0.5; };
    const double b = px * g.cdx + py * g.cdy + g.r0 * g.dr;
    const double c = px * px + py * py - g.r0 * g.r0;
    if (g.flat) {
        if (b == 0) return nan;
        const double t = c / (2 * b);
        return g.r0 + t * g.dr >= 0 ? scaled(t) : nan;
    }
    const double disc = b * b - g.a * c;
    if (disc < 0) return nan;
    const double s = std::sqrt(disc);
    const double t1 = (b + s) / g.a, t2 = (b - s) / g.a;
    const double hi = num::max(t1, t2), lo = num::min(t1, t2);
    if (g.r0 + hi * g.dr >= 0) return scaled(hi);
    if (g.r0 + lo * g.dr >= 0) return scaled(lo);
    return nan;
}

detail::Conical cone(double cdx, double cdy, double r0, double r1) {
    const double dr = r1 - r0, a = cdx * cdx + cdy * cdy - dr * dr;
    return {cdx, cdy, r0, dr, a, std::fabs(a) < 1e-9 * (cdx * cdx + cdy * cdy + dr * dr)};
}

// Rows starting and ending off the vector width, with sentinels around
// them that must survive; every pixel as ramp.at of the reference position.
template <class Kernel, class Reference>
void check_rows(const GradientRamp& ramp, Kernel kernel, Reference u_at) {
    constexpr uint32_t kSentinel = 0xdeadbeef;
    const std::pair<int, int> spans[] = {{0, 0},   {0, 1},     {3, 6},    {-5, 3},   {0, 8},   {1, 9},
                                         {0, 17},  {-13, 50},  {7, 71},   {0, 256},  {-3, 258}, {100, 1021}};
    for (auto [x0, x1] : spans)
        for (Simd simd : levels()) {
            SCOPED_TRACE(name_of(simd) + " over " + std::to_string(x0) + ".." + std::to_string(x1));
            std::vector<uint32_t> buffer(static_cast<size_t>(x1 - x0) + 16, kSentinel);
            uint32_t* row = buffer.data() + 8 - x0;  // row[x0] is buffer[8]
            kernel(x0, x1, row, simd);
            int wrong = 0;
            for (int x = x0; x < x1; ++x)
                if (row[x] != ramp.at(u_at(x)) && ++wrong < 4)
                    ADD_FAILURE() << "x " << x << " u " << u_at(x) << ": " << std::hex << row[x] << " vs "
                                  << ramp.at(u_at(x));
            EXPECT_EQ(wrong, 0);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(buffer[i], kSentinel);
                EXPECT_EQ(buffer[buffer.size() - 1 - i], kSentinel);
            }
        }
}

// A ramp whose every entry differs from its neighbours, so that an index a
// step off shows.
GradientRamp distinct_ramp() {
    return GradientRamp({{0, Color{0, 0, 1, 1}}, {0.5f, Color{0.5f, 1, 0, 0.5f}}, {1, Color{1, 0, 0.5f, 1}}}, 1);
}

TEST(ScenePixelKernels, LinearRowsLikeThePlainReplay) {
    const GradientRamp ramp = distinct_ramp();
    // (ux, ru): across the table and past both ends, backwards, barely moving, huge steps.
    const std::pair<double, double> cases[] = {{9.3, -200.25}, {-17.5, 5000}, {1e-7, 2047.5}, {4e6, -1e8}, {0.731, 0.5}};
    for (auto [ux, ru] : cases) {
        SCOPED_TRACE(std::to_string(ux) + " x + " + std::to_string(ru));
        const double step = ux, start = ru;  // copies: lambdas capture no structured bindings
        check_rows(
            ramp,
            [&](int x0, int x1, uint32_t* row, Simd simd) { detail::linear_row(step, start, ramp, x0, x1, row, simd); },
            [&](int x) { return step * (x + 0.5) + start; });
    }
}

TEST(ScenePixelKernels, ConcentricRowsLikeThePlainReplay) {
    const GradientRamp ramp = distinct_ramp();
    struct Case {
        const char* name;
        detail::RowLine line;
        double radius;
    };
    const Case cases[] = {
        {"glow across the row", {-300.25, 40.5, 1, 0}, 260},
        {"rotated and scaled", {-80, -30, 0.83, -0.41}, 95.5},
        {"huge radius", {-1e6, 3e5, 1, 0}, 4.5e7},
        {"tiny radius", {-2.5, 0.25, 0.01, 0.003}, 1e-6},
        {"below the start radius", {-10, 0, 1, 0}, 40},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 0, 1, 0}, 40},
        {"infinitely far", {-std::numeric_limits<double>::infinity(), 0, 1, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Radius 20 to r: positions below 0 near the centre, beyond 1 far out.
        const double r0 = c.radius / 13, dr = c.radius - r0;
        const double k = GradientRamp::kScale / dr, k0 = 0.5 - r0 * k;
        check_rows(
            ramp,
            [&](int x0, int x1, uint32_t* row, Simd simd) {
                detail::concentric_row(c.line, k, k0, ramp, x0, x1, row, simd);
            },
            [&](int x) { return concentric_u(c.line, k, k0, x); });
    }
    // A whole glow, row by row: hundreds of pixels fall within a rounding
    // error of an entry's edge, where the single-precision root cannot tell.
    const double k = GradientRamp::kScale / 700, k0 = 0.5;
    for (int y = 0; y < 160; ++y) {
        const detail::RowLine line{-520.3, y * 4.37 - 350.1, 1, 0};
        for (Simd simd : levels()) {
            std::vector<uint32_t> row(1040);
            detail::concentric_row(line, k, k0, ramp, 0, 1040, row.data(), simd);
            for (int x = 0; x < 1040; ++x)
                ASSERT_EQ(row[x], ramp.at(concentric_u(line, k, k0, x))) << name_of(simd) << " row " << y << " x " << x;
        }
    }
}

TEST(ScenePixelKernels, ConicalRowsLikeThePlainReplay) {
    const GradientRamp ramp = distinct_ramp();
    struct Case {
        const char* name;
        detail::Conical g;
    };
    const Case cases[] = {
        {"nested circles", cone(20, 35, 2, 300)},
        {"apart: no circle holds some points", cone(500, 100, 5, 60)},
        {"flat cone", cone(120, 0, 0, 120)},
        {"shrinking", cone(30, 20, 250, 4)},
        {"huge", cone(3e6, -1e6, 10, 4e7)},
        {"tiny", cone(1e-5, 2e-5, 0, 3e-5)},
    };
    const detail::RowLine lines[] = {{-400.5, 60.25, 1, 0}, {-200, -150, 0.7, 0.7}, {30, -500, -1.3, 0.2}};
    for (const Case& c : cases)
        for (const detail::RowLine& line : lines) {
            SCOPED_TRACE(c.name);
            // Some rows must meet positions without a circle (NaN).
            check_rows(
                ramp,
                [&](int x0, int x1, uint32_t* row, Simd simd) {
                    detail::conical_row(line, c.g, ramp, x0, x1, row, simd);
                },
                [&](int x) { return conical_u(line, c.g, x); });
        }
}

// A row kernel (`run(s, d, n, simd)`) at every level over `src` onto `dst`,
// at an offset and over a length that is not a whole number of vectors: each
// pixel must be `want(s, d)` inside where the source is not transparent, and
// stay as it was elsewhere.
template <class Run, class Want>
void check_row_kernel(const std::vector<uint32_t>& src, const std::vector<uint32_t>& dst,
                      std::initializer_list<size_t> offsets, size_t short_by, const char* verb, Run run, Want want) {
    for (Simd simd : levels())
        for (size_t offset : offsets) {
            SCOPED_TRACE(name_of(simd));
            std::vector<uint32_t> got = dst;
            const size_t n = src.size() - offset - short_by;
            run(src.data() + offset, got.data() + offset, n, simd);
            int wrong = 0;
            for (size_t i = 0; i < got.size(); ++i) {
                const bool inside = i >= offset && i < offset + n;
                const uint32_t expected = inside && src[i] != 0 ? want(src[i], dst[i]) : dst[i];
                if (got[i] != expected && ++wrong < 4)
                    ADD_FAILURE() << std::hex << src[i] << verb << dst[i] << ": " << got[i] << " vs " << expected;
            }
            EXPECT_EQ(wrong, 0);
        }
}

// Premultiplied pixels of every channel pair (source byte, backdrop byte),
// with alphas that are valid, too small (impossible premultiplied values)
// and transparent sources among them.
TEST(ScenePixelKernels, ScreenRowsLikeScreenPixel) {
    std::vector<uint32_t> src, dst;
    const uint32_t alphas[] = {0, 1, 0x40, 0x80, 0xc8, 0xff};
    for (uint32_t s = 0; s < 256; ++s)
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t sa = alphas[(s + d) % 6] | (s == d ? s : 0), da = alphas[(s * 7 + d) % 6];
            src.push_back(sa << 24 | s << 16 | (255 - s) << 8 | (s * 13 & 0xff));
            dst.push_back(da << 24 | d << 16 | (d * 29 & 0xff) << 8 | (255 - d));
        }
    for (size_t i = 0; i < src.size(); i += 9) src[i] = 0;  // transparent sources, singly and in runs
    std::fill(src.begin() + 1000, src.begin() + 1100, 0u);
    check_row_kernel(
        src, dst, {0u, 3u}, 5, " onto ",
        [](const uint32_t* s, uint32_t* d, size_t n, Simd simd) { detail::screen_row(s, d, n, simd); }, screen_pixel);
}

// Every (source alpha, source channel, backdrop channel) triple, the
// impossible premultiplied values (a channel above its alpha, which
// saturates) among them, against pixman's per-channel arithmetic written
// out; transparent and opaque pixels singly and in runs.
TEST(ScenePixelKernels, OverRowsLikePixmansOver) {
    const auto reference = [](uint32_t s, uint32_t d) {
        const uint32_t isa = 255 - (s >> 24);
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t t = ((d >> shift) & 0xff) * isa + 0x80;
            out |= num::min(((s >> shift) & 0xff) + ((t + (t >> 8)) >> 8), 255u) << shift;
        }
        return out;
    };
    std::vector<uint32_t> src, dst;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            for (uint32_t d : {0u, 1u, 0x7fu, 0x80u, 0xc3u, 0xfeu, 0xffu, c, 255 - c, (c * 37 + a) & 0xff}) {
                src.push_back(a << 24 | c << 16 | (c * a / 255) << 8 | (a == 0 ? 0 : (c ^ 0x5a)));
                dst.push_back(((d * 7 + a) & 0xff) << 24 | d << 16 | (255 - d) << 8 | ((d + c) & 0xff));
            }
    std::fill(src.begin() + 100, src.begin() + 140, 0u);          // a transparent run
    std::fill(src.begin() + 300, src.begin() + 340, 0xff102030u);  // an opaque run
    for (size_t i = 0; i < src.size(); i += 13) src[i] = 0;
    // The one-pixel form, which the kernels' tails use, is pixman's too.
    for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(over_pixel(src[i], dst[i]), reference(src[i], dst[i])) << i;
    check_row_kernel(
        src, dst, {0u, 5u}, 3, " over ",
        [](const uint32_t* s, uint32_t* d, size_t n, Simd simd) { detail::over_row(s, d, n, simd); }, reference);
}

TEST(ScenePixelKernels, FadeLikeItsArithmetic) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256 * 3 + 7; ++i) bytes.push_back(static_cast<uint8_t>(i * 151 % 256));
    std::fill(bytes.begin() + 64, bytes.begin() + 128, 0);  // a transparent stretch
    for (uint32_t n : {0u, 1u, 2u, 127u, 128u, 153u, 254u, 255u, 256u, 300u})
        for (Simd simd : levels()) {
            SCOPED_TRACE(name_of(simd) + " by " + std::to_string(n));
            std::vector<uint8_t> got = bytes;
            detail::fade_bytes(got.data() + 1, got.size() - 1, n, simd);
            EXPECT_EQ(got[0], bytes[0]);
            for (size_t i = 1; i < got.size(); ++i)
                ASSERT_EQ(got[i], static_cast<uint8_t>((bytes[i] * n + 127) / 255)) << "byte " << i;
        }
}

}  // namespace
}  // namespace scene
