/*
 * Checks the renderer's outputs against each other and against values worked out by hand. Simple
 * scenes pin down the RGBA readback, while a small lyric project goes through the RGBA, YUV and
 * preview paths. The YUV planes must equal a reference conversion of the RGBA frame, and several
 * threads must give the same bytes as one. Other tests follow the state a renderer carries between
 * calls: its target size, its YUV converter and its ability to draw again after a failed render.
 */
#include "render/frame_renderer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../yuv/yuv_reference.h"
#include "default_project.h"
#include "engine/composition.h"
#include "render/readback.h"

namespace {

using render::FrameRenderer;

FrameRenderer make(std::uint32_t w, std::uint32_t h, unsigned threads = 1) {
    auto r = FrameRenderer::create(w, h, threads);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().full());
    return std::move(*r);
}

scene::Scene rect_scene(scene::Rect rect, scene::Color color) {
    scene::Scene s;
    s.fill(scene::FillRule::NonZero, scene::Affine::identity(), color, std::nullopt, rect);
    return s;
}

// Works only on tight rows, with no stride: at width 1000, pixel (499, 4) starts at byte (4 * 1000
// + 499) * 4 = 17996.
std::array<std::uint8_t, 4> px(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x,
                               std::uint32_t y) {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(FrameRendererTest, ReadsBackTightRgbaRowsOverOpaqueBlack) {
    // 1000 is not a multiple of 64: the rows must come back without padding.
    auto r = make(1000, 10);
    const auto bytes = r.present_scene(rect_scene({0, 0, 500, 5}, scene::Color::rgb8(255, 0, 0)));
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 40'000u);
    using P = std::array<std::uint8_t, 4>;
    // The four probes sit on both sides of the rectangle's edges: column 499 and row 4 are the
    // last painted, column 500 and row 5 the first left black.
    EXPECT_EQ(px(*bytes, 1000, 0, 0), (P{255, 0, 0, 255}));
    EXPECT_EQ(px(*bytes, 1000, 499, 4), (P{255, 0, 0, 255}));
    EXPECT_EQ(px(*bytes, 1000, 500, 4), (P{0, 0, 0, 255}));  // base colour
    EXPECT_EQ(px(*bytes, 1000, 0, 5), (P{0, 0, 0, 255}));
    // Translucent paint blends with the black base.
    const auto half = r.present_scene(rect_scene({0, 0, 1000, 10}, scene::Color::rgba8(0, 200, 0, 128)));
    ASSERT_TRUE(half);
    // Green 200 at alpha 128 over black gives 200 * 128 / 255, about 100; the tolerance of 1
    // allows for rounding. Alpha must still come back opaque.
    const auto p = px(*half, 1000, 10, 5);
    EXPECT_EQ(p[3], 255);
    EXPECT_NEAR(p[1], 100, 1);
}

TEST(FrameRendererTest, ReadbackUndoesPremultiplicationAsTheYuvPathDoes) {
    scene::ImageSurface s(3, 1);
    // Pixels are written as whole 32-bit words with alpha in the top byte, then red, green and
    // blue, so the test doesn't depend on the machine's byte order.
    auto* words = reinterpret_cast<std::uint32_t*>(s.data());
    words[0] = 0x80402010u;  // alpha 128, premultiplied
    words[1] = 0x00000000u;
    words[2] = 0x10203040u;  // channels above alpha: saturate
    // Cairo must be told that the pixels changed behind its back before the surface is used again.
    cairo_surface_mark_dirty(s.get());
    const auto rgba = render::read_rgba(s);
    ASSERT_EQ(rgba.size(), 12u);
    // Expected bytes are in R, G, B, A order. In the last pixel even the smallest channel, 0x20
    // over alpha 0x10, would come to 510, so all three stop at 255 while alpha stays as it was.
    const std::uint8_t expected[12] = {yuv::unpremultiply(0x40, 0x80), yuv::unpremultiply(0x20, 0x80),
                                       yuv::unpremultiply(0x10, 0x80), 0x80, 0, 0, 0, 0, 255, 255, 255, 0x10};
    EXPECT_EQ(0, std::memcmp(rgba.data(), expected, 12));
}

TEST(FrameRendererTest, ResizeKeepsOrDropsTheYuvConverter) {
    auto comp = engine::Composition::from_project(render_test::default_project(64, 36));
    auto r = make(64, 36);
    ASSERT_TRUE(r.render_project_yuv(comp, 3));
    EXPECT_TRUE(r.has_yuv_converter());
    // Resizing to the current size must be a no-op that keeps the converter; only the change to
    // width 80 drops it.
    r.resize(64, 36);
    EXPECT_TRUE(r.has_yuv_converter());
    r.resize(80, 36);
    EXPECT_FALSE(r.has_yuv_converter());
    // The next YUV frame binds a new converter to the new target.
    auto planes = r.render_project_yuv(comp, 3);
    // The result has two layers: the outer one fails on a render error, the inner one is empty
    // when the size cannot be converted. The planes are 64 x 36 rather than 80 x 36 because
    // rendering a project resizes the target to the project's size.
    ASSERT_TRUE(planes && *planes);
    EXPECT_EQ((*planes)->y.size(), 64u * 36u);
    EXPECT_TRUE(r.has_yuv_converter());
}

TEST(FrameRendererTest, YuvNeedsAWidthOfEightsAndAnEvenHeight) {
    struct Case {
        std::uint32_t w, h;
        bool planes;
    };
    // Each refused case breaks one rule: 66 is not a multiple of 8, 37 is odd, and a zero width or
    // height is refused although 0 divides evenly. 72 x 38 meets them all.
    for (const Case c : {Case{66, 36, false}, Case{64, 37, false}, Case{0, 36, false}, Case{64, 0, false},
                         Case{72, 38, true}}) {
        auto comp = engine::Composition::from_project(render_test::default_project(c.w, c.h));
        auto r = make(16, 16);
        const auto out = r.render_project_yuv(comp, 5);
        // An unsuitable size is not an error: the call succeeds with an empty optional.
        ASSERT_TRUE(out) << c.w << "x" << c.h;
        EXPECT_EQ(out->has_value(), c.planes) << c.w << "x" << c.h;
        // Resized whatever the answer.
        EXPECT_EQ(r.width(), c.w);
        EXPECT_EQ(r.height(), c.h);
    }
}

TEST(FrameRendererTest, RgbaAndYuvOutputsShowTheSameFrame) {
    auto comp = engine::Composition::from_project(render_test::default_project(160, 90));
    auto r = make(160, 90);
    for (const std::uint32_t frame : {0u, 40u, 75u}) {
        const auto rgba = r.render_project(comp, frame);
        const auto planes = r.render_project_yuv(comp, frame);
        ASSERT_TRUE(rgba && planes && *planes);
        // The reference converts the RGBA frame just read back, so exact equality covers both the
        // conversion and the two paths drawing identical pixels.
        const auto expected = yuv_ref::convert(yuv::FrameView::tight_rgba(rgba->data(), 160, 90));
        EXPECT_EQ((*planes)->y, expected.y) << frame;
        EXPECT_EQ((*planes)->u, expected.u) << frame;
        EXPECT_EQ((*planes)->v, expected.v) << frame;
    }
}

TEST(FrameRendererTest, BandParallelFramesEqualSingleThreadedFrames) {
    auto comp = engine::Composition::from_project(render_test::default_project(640, 360));
    auto one = make(640, 360, 1);
    auto many = make(640, 360, 6);
    // Both renderers are reused for all frames and both output kinds, so anything left over from
    // an earlier frame in one of them would show up as a difference too.
    for (const std::uint32_t frame : {0u, 20u, 70u, 160u}) {
        const auto a = one.render_project(comp, frame);
        const auto b = many.render_project(comp, frame);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(*a == *b) << "frame " << frame;
        const auto ya = one.render_project_yuv(comp, frame);
        const auto yb = many.render_project_yuv(comp, frame);
        ASSERT_TRUE(ya && yb && *ya && *yb);
        EXPECT_TRUE((*ya)->y == (*yb)->y && (*ya)->u == (*yb)->u && (*ya)->v == (*yb)->v) << "frame " << frame;
    }
}

TEST(FrameRendererTest, DefaultProjectFrameIsDrawn) {
    // Ember glow fills the frame with warm colour: not black, red over blue.
    auto comp = engine::Composition::from_project(render_test::default_project(320, 180));
    auto r = make(320, 180);
    const auto rgba = r.render_project(comp, 45);
    ASSERT_TRUE(rgba);
    std::uint64_t red = 0, blue = 0;
    for (std::size_t i = 0; i < rgba->size(); i += 4) {
        red += (*rgba)[i];
        blue += (*rgba)[i + 2];
        ASSERT_EQ((*rgba)[i + 3], 255);
    }
    // Red must average more than 10 per pixel over the frame, which rules out a nearly black
    // picture.
    EXPECT_GT(red, 320u * 180u * 10u);
    EXPECT_GT(red, blue);
}

TEST(FrameRendererTest, LetterboxCentresAndFits) {
    struct Case {
        std::uint32_t cw, ch, sw, sh;
        double s, tx, ty;
    };
    // The scale is the smaller of the two side ratios, and the spare room is split evenly. For
    // 1920 x 1080 in 1000 x 1000, the height becomes 1080 * 1000 / 1920 = 562.5, leaving (1000 -
    // 562.5) / 2 = 218.75 above. With the width counted as 1, the third case gives (50 - 1) / 2 =
    // 24.5.
    for (const Case c : {Case{1920, 1080, 1000, 1000, 1000.0 / 1920, 0, 218.75},
                         Case{1080, 1920, 1000, 1000, 1000.0 / 1920, 218.75, 0},
                         Case{0, 100, 50, 100, 1.0, 24.5, 0},  // width 0 counts as 1
                         Case{100, 100, 0, 0, 0, 0, 0}}) {
        const auto t = render::letterbox(c.cw, c.ch, c.sw, c.sh);
        // Equal scales on both axes and no cross terms mean the picture is neither stretched nor
        // skewed.
        EXPECT_DOUBLE_EQ(t.a, c.s);
        EXPECT_DOUBLE_EQ(t.d, c.s);
        EXPECT_EQ(t.b, 0);
        EXPECT_EQ(t.c, 0);
        EXPECT_NEAR(t.e, c.tx, 1e-9);
        EXPECT_NEAR(t.f, c.ty, 1e-9);
    }
}

TEST(FrameRendererTest, PreviewSurfaceShowsTheFrameLetterboxed) {
    auto comp = engine::Composition::from_project(render_test::default_project(192, 108));
    auto r = make(8, 8, 3);
    auto surface = r.create_preview_render_surface(100, 100);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->presented_frames(), 0u);
    ASSERT_TRUE(r.present_to_surface(*surface, comp, 45, 100, 100));
    EXPECT_EQ(surface->presented_frames(), 1u);
    EXPECT_EQ(r.width(), 8u);  // the offscreen target is left alone
    const auto rgba = surface->front_rgba();
    ASSERT_EQ(rgba.size(), 100u * 100u * 4u);
    // The frame is 100 x 56.25 pixels from y = 21.875: bars above and below.
    using P = std::array<std::uint8_t, 4>;
    // The picture ends at 21.875 + 56.25 = 78.125, so row 78 is still partly covered and row 79 is
    // the first fully black one below it.
    for (const std::uint32_t y : {0u, 20u, 79u, 99u})
        for (const std::uint32_t x : {0u, 50u, 99u}) EXPECT_EQ(px(rgba, 100, x, y), (P{0, 0, 0, 255})) << x << "," << y;
    // Red is summed along a whole row through the picture, so the check doesn't hang on the colour
    // of one pixel.
    std::uint64_t inside = 0;
    for (std::uint32_t x = 0; x < 100; ++x) inside += px(rgba, 100, x, 50)[0];
    EXPECT_GT(inside, 0u);
    // A resized widget gets buffers of its size; 0 x 0 renders at 1 x 1.
    ASSERT_TRUE(r.present_to_surface(*surface, comp, 45, 0, 0));
    EXPECT_EQ(surface->width(), 1u);
    EXPECT_EQ(surface->height(), 1u);
    EXPECT_EQ(surface->front_rgba().size(), 4u);
}

TEST(FrameRendererTest, AnUnusableSizeIsAnErrorAndTheRendererStaysUsable) {
    auto r = make(16, 16);
    // The resize itself reports nothing; the unusable size only surfaces as an error from the next
    // render.
    r.resize(40'000, 4);  // beyond what an image surface holds
    const auto bad = r.present_scene(scene::Scene{});
    ASSERT_FALSE(bad);
    // Finding the text at position 0 makes this a prefix test, leaving the rest of the message
    // free.
    EXPECT_EQ(bad.error().message().rfind("vector render failed", 0), 0u) << bad.error().full();
    r.resize(16, 16);
    const auto good = r.present_scene(scene::Scene{});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->size(), 16u * 16u * 4u);
}

}  // namespace
