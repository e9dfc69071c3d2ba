// Screen and Lighten layers composited through a clip's coverage: the row
// kernel at every vector level against cairo's own masked compositing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render_helpers.h"
#include "scene/cairo_replay.h"
#include "scene/clip_blend.h"

namespace scene {
namespace {

using detail::Simd;

// Sources of every alpha with channels at and below it (and a few brighter
// than it, which pixman clamps), through coverages from none to full, onto
// backdrops of every kind: cairo's bytes, in rows long enough for the
// vector loop and its tail.
TEST(ClipBlend, RowMatchesCairosMaskedBlend) {
    constexpr int kW = 256, kH = 24;
    const uint8_t coverages[] = {0, 1, 2, 77, 128, 200, 254, 255, 255, 255, 0};
    const auto source = [](int x, int y) -> uint32_t {
        const uint32_t a = static_cast<uint32_t>(x);
        if (y % 8 == 7) return a << 24 | ((a + 40) & 0xff) << 16 | 0xff << 8 | (y * 31 & 0xff);  // brighter than its alpha
        if (y % 5 == 3 && x % 3 == 0) return 0;  // transparent
        return a << 24 | (a * (y + 1) / kH) << 16 | (a * (kH - y) / kH) << 8 | (a * ((x + y) % 7) / 6);
    };
    const auto backdrop = [](int x, int y) -> uint32_t {
        const uint32_t a = static_cast<uint32_t>((x * 5 + y * 40) % 256);
        if (y % 6 == 5) return 0xff000000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y * 9);
        return a << 24 | (a * (x % 11) / 10) << 16 | (a * (y % 3) / 2) << 8 | (a / 2);
    };
    for (const Mix mix : {Mix::Screen, Mix::Lighten}) {
        ImageSurface src(kW, kH), want(kW, kH);
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kW, kH);
        const int stride = cairo_image_surface_get_stride(src.get()) / 4;
        const int mask_stride = cairo_image_surface_get_stride(mask);
        auto* sp = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(src.get()));
        auto* wp = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(want.get()));
        uint8_t* mp = cairo_image_surface_get_data(mask);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                sp[y * stride + x] = source(x, y);
                wp[y * stride + x] = backdrop(x, y);
                // Runs of one coverage, of lengths that straddle the vector width.
                mp[y * mask_stride + x] = coverages[(x / (1 + y % 9) + y) % std::size(coverages)];
            }
        cairo_surface_mark_dirty(src.get());
        cairo_surface_mark_dirty(want.get());
        cairo_surface_mark_dirty(mask);
        cairo_t* cr = cairo_create(want.get());
        cairo_set_operator(cr, mix == Mix::Screen ? CAIRO_OPERATOR_SCREEN : CAIRO_OPERATOR_LIGHTEN);
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_mask_surface(cr, mask, 0, 0);
        cairo_destroy(cr);
        cairo_surface_flush(want.get());
        for (const Simd simd : testing::simd_levels()) {
            SCOPED_TRACE(::testing::Message() << (mix == Mix::Screen ? "screen " : "lighten ")
                                              << (simd == Simd::Portable ? "portable" : "vector"));
            int wrong = 0;
            for (int y = 0; y < kH; ++y) {
                std::vector<uint32_t> row(kW);
                for (int x = 0; x < kW; ++x) row[static_cast<size_t>(x)] = backdrop(x, y);
                // From an odd start too, so vector loads meet other alignments.
                const int x0 = y % 2;
                detail::clip_blend_row(mix, sp + y * stride + x0, mp + y * mask_stride + x0, row.data() + x0,
                                       static_cast<size_t>(kW - x0), simd);
                for (int x = x0; x < kW; ++x)
                    if (row[static_cast<size_t>(x)] != wp[y * stride + x] && ++wrong < 5)
                        ADD_FAILURE() << std::hex << source(x, y) << " at " << std::dec
                                      << int(mp[y * mask_stride + x]) << " onto " << std::hex << backdrop(x, y)
                                      << " gives " << row[static_cast<size_t>(x)] << ", cairo " << wp[y * stride + x];
            }
            EXPECT_EQ(wrong, 0);
        }
        cairo_surface_destroy(mask);
    }
}

}  // namespace
}  // namespace scene
