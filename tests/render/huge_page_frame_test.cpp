/*
 * Checks the surfaces and frames that hold rendered pixels against plain cairo. One test asks
 * in_huge_pages for several sizes and expects the status, dimensions and stride cairo would give.
 * The other sends the same project and frame numbers to a renderer and to a fresh cairo surface,
 * then compares RGBA bytes and YUV planes. One renderer serves the whole loop, so pixels left from
 * an earlier frame would show as a mismatch.
 */
#include <gtest/gtest.h>

#include "default_project.h"
#include "engine/composition.h"
#include "render/frame_renderer.h"
#include "render/readback.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"
#include "yuv/yuv_converter.h"

namespace {

TEST(HugePageFrame, IsAnImageSurfaceOfTheSizeOrCairosErrorForIt) {
    struct Case {
        int w, h;
        cairo_status_t status;
    };
    // A width of 40,000 is over cairo's limit of 32,767 pixels a side, even with only 4 rows,
    // while 0 x 0 is a legal empty surface.
    for (const Case c : {Case{1920, 1080, CAIRO_STATUS_SUCCESS}, Case{3, 1, CAIRO_STATUS_SUCCESS},
                         Case{0, 0, CAIRO_STATUS_SUCCESS}, Case{40'000, 4, CAIRO_STATUS_INVALID_SIZE},
                         Case{-1, 4, CAIRO_STATUS_INVALID_SIZE}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto t = scene::ImageSurface::in_huge_pages(c.w, c.h);
        // Failure is reported through the surface's status, not a null pointer, so the status call
        // below has an object to ask.
        ASSERT_NE(t.get(), nullptr);
        ASSERT_EQ(cairo_surface_status(t.get()), c.status);
        if (c.status != CAIRO_STATUS_SUCCESS) continue;
        EXPECT_EQ(cairo_image_surface_get_width(t.get()), c.w);
        EXPECT_EQ(cairo_image_surface_get_height(t.get()), c.h);
        EXPECT_EQ(t.stride(), cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, c.w));
        // An empty surface needs no pixels, so its data pointer is left unchecked.
        if (c.w > 0) {
            EXPECT_NE(t.data(), nullptr);
        }
    }
    scene::ImageSurface moved(scene::ImageSurface::in_huge_pages(8, 2));
    EXPECT_EQ(cairo_image_surface_get_width(moved.get()), 8);
}

// The renderer's frames, drawn into its own memory (which holds the last
// frame, or nothing yet), against the same scenes replayed onto a plain cairo
// surface: the same bytes as RGBA and as YUV, frame after frame.
TEST(HugePageFrame, RendererFramesEqualAReplayOntoAPlainCairoSurface) {
    constexpr std::uint32_t kW = 320, kH = 180;
    const auto comp = engine::Composition::from_project(render_test::default_project(kW, kH));
    auto renderer = render::FrameRenderer::create(kW, kH, 1);
    ASSERT_TRUE(renderer);
    text::FontCtx fonts;
    for (const std::uint32_t frame : {0u, 45u, 75u, 150u}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        scene::Scene scene;
        engine::build_scene(scene, comp, frame, fonts);
        scene::ImageSurface plain(kW, kH);
        // The opaque black base matters, because the comparison covers alpha bytes as well as
        // colour.
        scene::render_cairo(scene, plain.get(), scene::Color{0, 0, 0, 1});
        const auto expected_rgba = render::read_rgba(plain);
        const auto expected_yuv =
            yuv::YuvConverter::create(yuv::FrameView::cairo_argb32(plain.data(), kW, kH, plain.stride()), 1)
                ->convert();
        ASSERT_TRUE(expected_yuv);

        const auto rgba = renderer->render_project(comp, frame);
        ASSERT_TRUE(rgba);
        EXPECT_TRUE(*rgba == expected_rgba);
        // The same frame is drawn again, now over the RGBA render just made.
        const auto planes = renderer->render_project_yuv(comp, frame);
        ASSERT_TRUE(planes && *planes);
        EXPECT_TRUE((*planes)->y == expected_yuv->y && (*planes)->u == expected_yuv->u &&
                    (*planes)->v == expected_yuv->v);
    }
}

}  // namespace
