// Small-surface rendering helpers for the scene's pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

#include "scene/cairo_replay.h"
#include "scene/simd_level.h"
#include "util/band_pool.h"

namespace scene {

inline std::ostream& operator<<(std::ostream& os, const ImageSurface::Rgba8& p) {
    return os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

}  // namespace scene

namespace scene::testing {

// The vector levels a kernel test runs: the portable one and the best this
// processor has.
inline std::vector<detail::Simd> simd_levels() {
    std::vector<detail::Simd> out{detail::Simd::Portable};
    if (detail::best_simd() != detail::Simd::Portable) out.push_back(detail::best_simd());
    return out;
}

inline ImageSurface render(const Scene& s, int w = 32, int h = 32, Color base = Color::white()) {
    ImageSurface surface(w, h);
    render_cairo(s, surface.get(), base);
    return surface;
}

// Channels within `tol` of the expected 0..1 values (compared in 8-bit steps).
inline ::testing::AssertionResult near(ImageSurface::Rgba8 got, Color want, int tol = 2) {
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    const int d[4] = {got.r - ch(want.r), got.g - ch(want.g), got.b - ch(want.b), got.a - ch(want.a)};
    for (int v : d)
        if (std::abs(v) > tol)
            return ::testing::AssertionFailure()
                   << got << " vs want rgba(" << ch(want.r) << "," << ch(want.g) << "," << ch(want.b) << ","
                   << ch(want.a) << ")";
    return ::testing::AssertionSuccess();
}

// Every premultiplied byte of the two surfaces equal.
inline ::testing::AssertionResult same_pixels(const ImageSurface& a, const ImageSurface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return ::testing::AssertionFailure() << "sizes differ";
    cairo_surface_flush(a.get());
    cairo_surface_flush(b.get());
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(a.data() + static_cast<size_t>(y) * a.stride());
        const auto* rb = reinterpret_cast<const uint32_t*>(b.data() + static_cast<size_t>(y) * b.stride());
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x])
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") " << std::hex << ra[x]
                                                     << " vs " << rb[x];
    }
    return ::testing::AssertionSuccess();
}

// Every premultiplied byte of the two surfaces within `tol` 8-bit steps, and
// at most `max_pixels` pixels differing at all.
inline ::testing::AssertionResult near_pixels(const ImageSurface& a, const ImageSurface& b, int tol,
                                              size_t max_pixels) {
    if (a.width() != b.width() || a.height() != b.height()) return ::testing::AssertionFailure() << "sizes differ";
    cairo_surface_flush(a.get());
    cairo_surface_flush(b.get());
    size_t differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uint8_t* ra = a.data() + static_cast<size_t>(y) * a.stride();
        const uint8_t* rb = b.data() + static_cast<size_t>(y) * b.stride();
        for (int x = 0; x < a.width(); ++x) {
            bool differs = false;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                if (d > tol)
                    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") byte " << c << " off by "
                                                         << d;
                differs = differs || d > 0;
            }
            differing += differs ? 1 : 0;
        }
    }
    if (differing > max_pixels)
        return ::testing::AssertionFailure() << differing << " pixels differ, more than " << max_pixels;
    return ::testing::AssertionSuccess();
}

inline constexpr Affine kId = Affine::identity();

// `c` at opacity `a`.
inline Color alpha(Color c, double a) { return c.with_alpha(static_cast<float>(a)); }

// A named scene drawn at any frame size: a row of a fast-against-plain table.
struct SceneCase {
    const char* name;
    Scene (*make)(double w, double h);
};

// The fast replay of `make`'s scene against the plain one at three sizes,
// whole and in 3 and 8 threads' bands; bands against the plain replay in the
// same bands (a band can differ from the whole frame where cairo cuts an
// outline at its edge). `agree` compares two surfaces.
inline void expect_fast_as_plain(
    const char* name, Scene (*make)(double w, double h),
    const std::function<::testing::AssertionResult(const ImageSurface&, const ImageSurface&)>& agree) {
    for (auto [w, h] : {std::pair{160, 120}, {331, 187}, {97, 203}}) {
        SCOPED_TRACE(::testing::Message() << name << " " << w << "x" << h);
        const Scene s = make(w, h);
        const Color base{0.05f, 0.05f, 0.1f, 1};
        ImageSurface plain(w, h), fast(w, h);
        render_cairo(s, plain.get(), base, ReplayPath::Plain);
        render_cairo(s, fast.get(), base, ReplayPath::Fast);
        EXPECT_TRUE(agree(plain, fast));
        for (unsigned threads : {3u, 8u}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads");
            util::BandPool pool(threads);
            ImageSurface plain_bands(w, h), fast_bands(w, h);
            render_cairo_bands(s, plain_bands.get(), base, pool, ReplayPath::Plain);
            render_cairo_bands(s, fast_bands.get(), base, pool, ReplayPath::Fast);
            EXPECT_TRUE(agree(plain_bands, fast_bands));
        }
    }
}

}  // namespace scene::testing
