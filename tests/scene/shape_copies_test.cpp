// Shapes filled at whole-pixel offsets and composited from one coverage: the
// colour's pixel and the compositing are cairo's, every vector level gives
// the same bytes, and only fills placed alike but for whole pixels are
// grouped and accepted as moved copies. (The replay of whole scenes against
// the plain replay is in speed_path_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "scene/cairo_replay.h"
#include "scene/coverage_fill.h"
#include "scene/shape_copies.h"

namespace scene {
namespace {

using detail::Simd;
constexpr Affine kId = Affine::identity();

std::vector<Simd> levels() {
    std::vector<Simd> out{Simd::Portable};
    if (detail::best_simd() != Simd::Portable) out.push_back(detail::best_simd());
    return out;
}

uint32_t cairo_pixel(const Color& c) {
    ImageSurface one(1, 1);
    cairo_t* cr = cairo_create(one.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(one.get());
    return *reinterpret_cast<const uint32_t*>(one.data());
}

TEST(ShapeCopies, SolidPixelIsTheOneCairoFillsWith) {
    std::vector<Color> colours = {Color{0, 0, 0, 0},       Color{1, 1, 1, 1},          Color{1, 0.5f, 0.25f, 1},
                                  Color{0.3f, 0.6f, 0.9f, 0.5f}, Color{2, -1, 0.5f, 1.5f}, Color{0.5f, 0.5f, 0.5f, -0.2f},
                                  Color::rgba8(128, 127, 1, 254), Color{1, 1, 1, 0.999f}, Color{0.5f, 0.5f, 0.5f, 1 / 510.0f}};
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 3000; ++i) colours.push_back({unit(rng), unit(rng), unit(rng), i % 3 ? unit(rng) : 1.0f});
    for (int n = 0; n < 256; ++n) colours.push_back({n / 255.0f, (n + 0.5f) / 255.0f, 1, (n + 0.5f) / 255.0f});
    for (const Color& c : colours)
        EXPECT_EQ(detail::solid_pixel(c), cairo_pixel(c)) << c.r << " " << c.g << " " << c.b << " " << c.a;
}

// Every coverage byte, for opaque, translucent and clear colours onto clear,
// opaque and translucent pixels, in rows of every length up to a few vectors
// (the tail is scalar), with runs of full and of no coverage (the inside and
// the outside of a large shape) on and off the vectors' steps.
TEST(ShapeCopies, FillRowGivesFillThroughAtEveryLevel) {
    const uint32_t pixels[] = {0xff000000, 0xffffffff, 0xff8040c0, 0xfe7f3f01, 0x80402010, 0x80808080,
                               0x01010101, 0x00000000, 0x10ffffff, 0xc0a01060, 0x7f7f007f};
    std::vector<uint8_t> coverage(256);
    for (int c = 0; c < 256; ++c) coverage[static_cast<size_t>(c)] = static_cast<uint8_t>((c * 37 + 11) % 256);
    coverage[5] = 0;
    coverage[6] = 0xff;
    std::fill(coverage.begin() + 16, coverage.begin() + 40, 0xff);
    std::fill(coverage.begin() + 48, coverage.begin() + 64, 0);
    std::fill(coverage.begin() + 101, coverage.begin() + 133, 0xff);
    std::fill(coverage.begin() + 141, coverage.begin() + 163, 0);
    for (Simd simd : levels())
        for (uint32_t pixel : pixels)
            for (uint32_t under : pixels) {
                for (int n : {0, 1, 3, 4, 5, 11, 29, 256}) {
                    std::vector<uint32_t> want(static_cast<size_t>(n), under), got = want;
                    for (int i = 0; i < n; ++i)
                        want[static_cast<size_t>(i)] = detail::fill_through(pixel, coverage[static_cast<size_t>(i)], under);
                    detail::fill_row(pixel, coverage.data(), got.data(), n, simd);
                    ASSERT_EQ(got, want) << std::hex << pixel << " onto " << under << " n " << std::dec << n;
                }
            }
}

// Coverage as a stroke leaves it: stretches of zero and of full coverage a
// vector long and longer, between partial bytes, entered at every offset.
// Both kernels give fill_through; the clearing one leaves exactly the bytes
// it was given zero.
TEST(ShapeCopies, FillRowsOverStretchesOfZeroAndFullCoverage) {
    const auto stretches = [](std::initializer_list<std::pair<int, int>> runs) {
        std::vector<uint8_t> out;
        for (auto [count, value] : runs) out.insert(out.end(), static_cast<size_t>(count), static_cast<uint8_t>(value));
        return out;
    };
    std::vector<uint8_t> sparse(150, 0);
    for (size_t i = 0; i < sparse.size(); i += 9) sparse[i] = static_cast<uint8_t>(40 + i);
    const struct {
        const char* name;
        std::vector<uint8_t> coverage;
    } cases[] = {
        {"zero then full", stretches({{40, 0}, {70, 0xff}, {1, 0x7f}, {1, 1}, {33, 0}, {9, 0xff}})},
        {"full with holes", stretches({{37, 0xff}, {1, 0}, {26, 0xff}, {1, 0x80}, {40, 0xff}, {1, 0xfe}, {8, 0xff}})},
        {"edges of a wide stroke", stretches({{5, 0}, {1, 0x20}, {1, 0xc0}, {64, 0xff}, {1, 0xc0}, {1, 0x20}, {40, 0}})},
        {"sparse", sparse},
    };
    // Both kernels over bytes [from, from + n) of `coverage`.
    const auto check = [](const std::vector<uint8_t>& coverage, uint32_t pixel, uint32_t beneath, int from, int n,
                          Simd simd) {
        std::vector<uint32_t> want(coverage.size(), beneath), got = want, cleared = want;
        for (int i = from; i < from + n; ++i) {
            const auto at = static_cast<size_t>(i);
            want[at] = detail::fill_through(pixel, coverage[at], beneath);
        }
        detail::fill_row(pixel, coverage.data() + from, got.data() + from, n, simd);
        EXPECT_EQ(got, want);
        std::vector<uint8_t> left = coverage;
        detail::fill_row_clearing(pixel, left.data() + from, cleared.data() + from, n, simd);
        EXPECT_EQ(cleared, want);
        for (size_t i = 0; i < left.size(); ++i) {
            const bool inside = i >= static_cast<size_t>(from) && i < static_cast<size_t>(from + n);
            EXPECT_EQ(left[i], inside ? 0 : coverage[i]) << "byte " << i;
        }
    };
    for (Simd simd : levels())
        for (const auto& c : cases)
            for (uint32_t pixel : {0xff8040c0u, 0x80402010u, 0x29291f0au, 0x01000001u})
                for (uint32_t beneath : {0xff123456u, 0x80808080u, 0u})
                    for (int from : {0, 1, 3, 8, 13})
                        for (int n : {static_cast<int>(c.coverage.size()) - from - 2, 20, 9}) {
                            SCOPED_TRACE(::testing::Message() << c.name << " " << std::hex << pixel << " onto "
                                                              << beneath << std::dec << " from " << from << " n " << n);
                            check(c.coverage, pixel, beneath, from, n, simd);
                            if (::testing::Test::HasFailure()) return;
                        }
}

TEST(ShapeCopies, FillThroughLeavesUncoveredPixelsAndReplacesUnderOpaqueFullCoverage) {
    for (uint32_t under : {0x00000000u, 0x80402010u, 0xff123456u}) {
        EXPECT_EQ(detail::fill_through(0xff8040c0, 0, under), under);
        EXPECT_EQ(detail::fill_through(0x40201030, 0, under), under);
        EXPECT_EQ(detail::fill_through(0xff8040c0, 0xff, under), 0xff8040c0u);
        EXPECT_EQ(detail::fill_through(0, 0xff, under), under);  // a clear colour changes nothing
    }
}

TEST(ShapeCopies, GroupsFillsPlacedAlikeButForWholePixels) {
    Scene s;
    const Color red{1, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        s.fill(FillRule::NonZero, kId, Color{0, 0, 1, 0.1f * i}, std::nullopt, Circle{{10.25 + 7 * i, 5.5 - i}, 3});
        s.fill(FillRule::NonZero, kId, red, std::nullopt, Circle{{10.5 + 7 * i, 5.5}, 3});  // another fraction
    }
    // Placed by the transform's translation instead of the centre: the same.
    s.fill(FillRule::NonZero, Affine::translate(40, 2), red, std::nullopt, Circle{{0.25, 0.5}, 3});
    s.fill(FillRule::NonZero, kId, red, std::nullopt, Circle{{50.25, 5.5}, 3.5});                  // another size
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {1, 0}, {}}, std::nullopt, Circle{{3.25, 5.5}, 3});  // no colour
    s.fill(FillRule::NonZero, kId, red, std::nullopt, Rect{0, 0, 3, 3});                            // a rectangle
    s.fill(FillRule::NonZero, kId, red, std::nullopt, Rect{5, 0, 8, 3});
    s.fill(FillRule::NonZero, kId, red, std::nullopt, Rect{9, 0, 12, 3});
    const std::vector<int> groups = find_shape_copies(s.commands());
    ASSERT_EQ(groups.size(), s.size());
    const int a = groups[0], b = groups[1];
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(groups, (std::vector<int>{a, b, a, b, a, b, a, -1, -1, -1, -1, -1}));
}

// The outline cairo holds for a circle, moved by whole pixels, is accepted
// with its move; one moved by a fraction is not.
TEST(ShapeCopies, StampAcceptsOnlyOutlinesMovedByWholePixels) {
    ImageSurface target(64, 64);
    cairo_t* cr = cairo_create(target.get());
    const auto outline_at = [cr](double x, double y) {
        cairo_new_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 6.3, 0, 2 * 3.141592653589793);
        cairo_close_path(cr);
        return cairo_copy_path(cr);
    };
    cairo_path_t* first = outline_at(20.25, 30.5);
    const auto stamp = ShapeStamp::rasterise(cr, *first);
    ASSERT_TRUE(stamp);
    const PixelBox box = stamp->placed({});
    EXPECT_LE(box.x0, 13);
    EXPECT_GE(box.x1, 27);
    for (auto [dx, dy] : {std::pair{0, 0}, {3, -7}, {-20, 11}}) {
        cairo_path_t* moved = outline_at(20.25 + dx, 30.5 + dy);
        const auto offset = stamp->offset_of(*moved);
        ASSERT_TRUE(offset);
        EXPECT_EQ(offset->dx, dx);
        EXPECT_EQ(offset->dy, dy);
        cairo_path_destroy(moved);
    }
    cairo_path_t* nudged = outline_at(21.5, 30.5);
    EXPECT_FALSE(stamp->offset_of(*nudged));
    cairo_path_destroy(nudged);
    cairo_path_destroy(first);
    cairo_destroy(cr);
}

// Cairo fills a clear surface (a layer's, before anything is drawn on it) by
// other rounding: translucent copies drawn first into a layer are left to it.
TEST(ShapeCopies, FirstTranslucentCopiesOntoAClearLayerAreCairos) {
    const int w = 400, h = 80;
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        Scene s;
        s.fill(FillRule::NonZero, kId, Color{0.1f, 0.2f, 0.3f, 1}, std::nullopt, Rect{0, 0, w, h});
        s.push_layer(Mix::Screen, 0.8f, kId, Rect{0, 0, w, h});
        const Color c{0.4f + 0.02f * k, 0.8f, 1, 0.35f + 0.01f * k};
        for (int i = 0; i < 10; ++i)
            s.fill(FillRule::NonZero, kId, c, std::nullopt, Circle{{20.5 + 39 * i, 30.5}, 17.3 + k * 0.1});
        s.pop_layer();
        ImageSurface plain(w, h), fast(w, h);
        render_cairo(s, plain.get(), Color::black(), ReplayPath::Plain);
        render_cairo(s, fast.get(), Color::black(), ReplayPath::Fast);
        cairo_surface_flush(plain.get());
        cairo_surface_flush(fast.get());
        ASSERT_EQ(0, std::memcmp(plain.data(), fast.data(), static_cast<size_t>(plain.stride()) * h));
    }
}

}  // namespace
}  // namespace scene
