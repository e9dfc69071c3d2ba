/*
 * Checks how a still picture becomes drawing commands, going from exact commands down to single
 * bytes and finished pixels. The helpers build small grey frames, wrap them in a backdrop and pass
 * it to draw, which appends to a scene; the tests then read the commands back by position. The
 * backdrop carries a cached processed image from one draw to the next, so the order of draws on
 * one backdrop matters in the cache tests. The blur pass is also called directly and compared with
 * a slow, plain calculation, and the last test replays a scene through Cairo to check the effects
 * together.
 */
#include <cmath>
#include <memory>
#include <variant>

#include <gtest/gtest.h>

#include "backdrop/backdrop.h"
#include "backdrop/image_ops.h"
#include "scene/cairo_replay.h"

namespace {

using backdrop::Backdrop;
using backdrop::BackdropConfig;
using backdrop::Frame;

// A still backdrop over the given bytes.
Backdrop still(Frame pixels, std::uint32_t w, std::uint32_t h) {
    return Backdrop(backdrop::StaticBackdrop{std::make_shared<const Frame>(std::move(pixels)), w, h});
}

// A w x h frame whose pixel i has R = G = B = value(i) and the given alpha.
Frame flat(std::uint32_t w, std::uint32_t h, std::uint8_t value, std::uint8_t alpha = 255) {
    Frame f(4u * w * h);
    // The comma joins both assignments into the one statement the loop repeats, so alpha is set
    // for each pixel too, not just once after the loop.
    for (std::size_t i = 0; i < f.size(); i += 4) f[i] = f[i + 1] = f[i + 2] = value, f[i + 3] = alpha;
    return f;
}

// Blur 0 and brightness 1 leave the pixel values as they are, so a test that passes neither sees
// the effect of the scrim or the placement alone.
BackdropConfig settings(double scrim = 0.35, double blur = 0, double brightness = 1, bool contain = false) {
    BackdropConfig c;
    c.scrim = scrim;
    c.blur = blur;
    c.brightness = brightness;
    c.contain = contain;
    return c;
}

// The image sits at index 1 because the layer push comes first. A scene that was drawn into twice
// yields the image of its first draw. If nothing was drawn, at() throws, and so does std::get on
// another kind of command, so the test fails instead of reading something wrong.
const scene::DrawImage& image_of(const scene::Scene& s) { return std::get<scene::DrawImage>(s.commands().at(1)); }

TEST(BackdropDraw, LayerImageScrimInOrder) {
    auto b = still(flat(16, 9, 100), 16, 9);
    scene::Scene s;
    backdrop::draw(s, b, settings(), 1080, 1920, 0.0);
    ASSERT_EQ(s.size(), 4u);
    const auto& cmds = s.commands();
    const scene::Rect frame{0, 0, 1080, 1920};
    // settings() sets neither blend nor overlay_opacity, so the Normal mix and the opacity of 1
    // expected here go with the defaults of BackdropConfig.
    EXPECT_EQ(std::get<scene::PushLayer>(cmds[0]),
              (scene::PushLayer{scene::BlendMode(scene::Mix::Normal, scene::Compose::SrcOver), 1.0f,
                                scene::Affine::identity(), frame}));
    const auto& img = std::get<scene::DrawImage>(cmds[1]);
    EXPECT_EQ(img.image.width, 16u);
    EXPECT_EQ(img.image.height, 9u);
    EXPECT_EQ(img.alpha, 1.0f);
    // Only the use of placement() is checked here; its numbers are checked in the CoverAndContain
    // test.
    EXPECT_EQ(img.transform, backdrop::placement(16, 9, 1080, 1920, false));
    // Scrim 0.35: 89.25 truncated to 89.
    const auto& scrim = std::get<scene::Fill>(cmds[2]);
    EXPECT_EQ(scrim.rule, scene::FillRule::NonZero);
    EXPECT_EQ(scrim.transform, scene::Affine::identity());
    EXPECT_EQ(scrim.brush, scene::Brush(scene::Color{0, 0, 0, 89 / 255.0f}));
    // The comparison is exact: dividing by 255 and multiplying by this rounded reciprocal must
    // give the same float for 89.
    EXPECT_EQ(std::get<scene::Color>(scrim.brush).a, 89 * 0.003921569f);
    EXPECT_FALSE(scrim.brush_transform);
    EXPECT_EQ(scrim.shape, scene::Shape(frame));
    EXPECT_TRUE(std::holds_alternative<scene::PopLayer>(cmds[3]));
}

TEST(BackdropDraw, ScrimStrengths) {
    struct Case {
        double scrim;
        int alpha;  // -1: no scrim
    };
    // Strength times 255 is truncated and capped: 0.9 gives 229.5, so 229, and 3.0 ends at 255.
    // Zero and negative strengths add no fill at all, whereas 0.003 gives 0.765, so alpha 0, and
    // its fill is still in the scene. The choice to skip therefore depends on the strength, not on
    // the resulting alpha.
    for (const Case c : {Case{0, -1}, Case{-0.2, -1}, Case{0.9, 229}, Case{1.0, 255}, Case{3.0, 255}, Case{0.004, 1},
                         Case{0.003, 0}}) {
        SCOPED_TRACE(c.scrim);
        auto b = still(flat(2, 2, 50), 2, 2);
        scene::Scene s;
        backdrop::draw(s, b, settings(c.scrim), 4, 4, 0);
        if (c.alpha < 0) {
            // Layer push, image and layer pop remain.
            EXPECT_EQ(s.size(), 3u);
            continue;
        }
        ASSERT_EQ(s.size(), 4u);
        EXPECT_EQ(std::get<scene::Color>(std::get<scene::Fill>(s.commands()[2]).brush).a, c.alpha / 255.0f);
    }
}

TEST(BackdropPlacement, CoverAndContain) {
    struct Case {
        std::uint32_t fw, fh, w, h;
        bool contain;
        double dw, dh, x, y;
    };
    // Cover takes the larger of the two side ratios, contain the smaller. For 1920x1080 in
    // 1080x1920 they are 0.5625 and 1.7778: contain draws 1080 x 607.5 with (1920 - 607.5) / 2 =
    // 656.25 above it, and cover overflows the width, which makes x negative. The 960x540 rows
    // show that both modes also enlarge, here by 2.
    const Case cases[] = {
        {1920, 1080, 1080, 1920, false, 1920 * 1920 / 1080.0, 1920, (1080 - 1920 * 1920 / 1080.0) / 2, 0},
        {1920, 1080, 1080, 1920, true, 1080, 607.5, 0, 656.25},
        {1080, 1920, 1920, 1080, false, 1920, 1920 * 1920 / 1080.0, 0, (1080 - 1920 * 1920 / 1080.0) / 2},
        {1080, 1920, 1920, 1080, true, 607.5, 1080, 656.25, 0},
        {960, 540, 1920, 1080, false, 1920, 1080, 0, 0},
        {960, 540, 1920, 1080, true, 1920, 1080, 0, 0},
        {64, 48, 64, 48, true, 64, 48, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " in " << c.w << "x" << c.h << " contain "
                                        << c.contain);
        const auto t = backdrop::placement(c.fw, c.fh, c.w, c.h, c.contain);
        // a and d are the scales, so multiplying by the picture's own size gives the drawn size. b
        // and c must stay 0, as the picture is neither turned nor slanted, and e and f place its
        // top left corner.
        EXPECT_NEAR(t.a * c.fw, c.dw, 1e-9);
        EXPECT_NEAR(t.d * c.fh, c.dh, 1e-9);
        EXPECT_EQ(t.b, 0);
        EXPECT_EQ(t.c, 0);
        EXPECT_NEAR(t.e, c.x, 1e-9);
        EXPECT_NEAR(t.f, c.y, 1e-9);
    }
    // The Part's figures for a landscape clip in a portrait frame.
    const auto cover = backdrop::placement(1920, 1080, 1080, 1920, false);
    EXPECT_NEAR(cover.a * 1920, 3413.33, 0.01);
    EXPECT_NEAR(cover.e, -1166.67, 0.01);
}

TEST(BackdropDraw, NoFrameDrawsNothingAndKeepsTheCache) {
    auto b = still(flat(2, 2, 50), 2, 2);
    scene::Scene s;
    backdrop::draw(s, b, settings(), 4, 4, 0);
    ASSERT_TRUE(b.cached);
    const auto image = b.cached->image;
    // The source loses its frame: nothing drawn, the cache stays.
    std::get<backdrop::StaticBackdrop>(b.source.variant()).rgba = nullptr;
    scene::Scene empty;
    // Blur and brightness differ from the cached ones on purpose: with a frame present they would
    // call for a rebuild, so an unchanged cache shows that the missing frame ends the draw first.
    backdrop::draw(empty, b, settings(0.5, 3, 1.2), 4, 4, 0);
    EXPECT_TRUE(empty.empty());
    ASSERT_TRUE(b.cached);
    EXPECT_EQ(b.cached->image, image);
    // A frame shorter than its stated size, and frames without area, are not drawn.
    auto short_frame = still(Frame(4 * 3), 2, 2);
    backdrop::draw(empty, short_frame, settings(), 4, 4, 0);
    auto no_area = still(Frame(), 0, 0);
    backdrop::draw(empty, no_area, settings(), 4, 4, 0);
    auto fine = still(flat(2, 2, 1), 2, 2);
    // Here the frame is good but the output has no width. The same scene has served each of these
    // draws, so the one check after it covers them all.
    backdrop::draw(empty, fine, settings(), 0, 4, 0);
    EXPECT_TRUE(empty.empty());
}

TEST(BackdropDraw, CacheReusedUntilFrameOrProcessingChanges) {
    auto b = still(flat(4, 4, 100), 4, 4);
    const auto cfg = settings(0.35, 2, 1.2);
    scene::Scene s1, s2;
    backdrop::draw(s1, b, cfg, 8, 8, 0);
    // Blend and opacity are not the image's business: no rebuild.
    auto other = cfg;
    other.overlay_opacity = 0.1;
    other.blend = scene::Mix::Difference;
    other.scrim = 0.6;
    backdrop::draw(s2, b, other, 8, 8, 1.5);
    EXPECT_EQ(image_of(s1).image.rgba, image_of(s2).image.rgba);  // the same object again
    // Changing blur or brightness rebuilds: a new image.
    for (auto change : {+[](BackdropConfig& c) { c.blur = 3; }, +[](BackdropConfig& c) { c.brightness = 1.25; }}) {
        auto changed = cfg;
        change(changed);
        scene::Scene s3;
        backdrop::draw(s3, b, changed, 8, 8, 0);
        EXPECT_NE(image_of(s3).image.rgba, image_of(s1).image.rgba);
        // Restores the cache for cfg, so that the next round differs from the cached settings in
        // one value only.
        backdrop::draw(s3, b, cfg, 8, 8, 0);  // back again
    }
    // A new buffer with the same content is a new frame.
    std::get<backdrop::StaticBackdrop>(b.source.variant()).rgba = std::make_shared<const Frame>(flat(4, 4, 100));
    scene::Scene s4;
    backdrop::draw(s4, b, cfg, 8, 8, 0);
    EXPECT_NE(image_of(s4).image.rgba, image_of(s1).image.rgba);
    // Frames are told apart by their buffer, not their bytes: the image was rebuilt, yet equal
    // input and settings give equal output.
    EXPECT_EQ(*image_of(s4).image.rgba, *image_of(s1).image.rgba);
}

TEST(BackdropDraw, BrightnessRoundsHalfUpAndKeepsAlpha) {
    struct Case {
        double brightness;
        std::uint8_t in, out;
    };
    // Products are rounded, then capped: 1.5 x 101 = 151.5 becomes 152, 0.5 x 3 = 1.5 becomes 2,
    // and 1.5 x 200 = 300 stops at 255. The alpha of 77 is not scaled.
    for (const Case c : {Case{1.5, 200, 255}, Case{1.5, 101, 152}, Case{1.0005, 101, 101}, Case{0.2, 101, 20},
                         Case{0.5, 3, 2}, Case{0.5, 255, 128}}) {
        SCOPED_TRACE(testing::Message() << c.brightness << " x " << int(c.in));
        auto b = still(flat(2, 1, c.in, 77), 2, 1);
        scene::Scene s;
        backdrop::draw(s, b, settings(0, 0, c.brightness), 2, 1, 0);
        const Frame& out = *image_of(s).image.rgba;
        EXPECT_EQ(out, (Frame{c.out, c.out, c.out, 77, c.out, c.out, c.out, 77}));
    }
}

TEST(BackdropDraw, BlurRadiusRoundsFromTheSetting) {
    // One bright pixel in a row of dark ones.
    Frame row = flat(5, 1, 0);
    row[8] = row[9] = row[10] = 150;
    // Blur 0.4 rounds to radius 0, 0.5 and 1.49 to 1, and 1.5 to 2. Radius 1 spreads 150 over
    // three samples, giving 50. With radius 2, x = 0 samples pixels 0, 0, 0, 1, 2, meets the
    // bright one once and gets 150 / 5 = 30, as do the others.
    for (const auto& [blur, expected] : {std::pair{0.4, std::vector<int>{0, 0, 150, 0, 0}},
                                         std::pair{0.5, std::vector<int>{0, 50, 50, 50, 0}},
                                         std::pair{1.49, std::vector<int>{0, 50, 50, 50, 0}},
                                         std::pair{1.5, std::vector<int>{30, 30, 30, 30, 30}}}) {
        SCOPED_TRACE(blur);
        auto b = still(row, 5, 1);
        scene::Scene s;
        backdrop::draw(s, b, settings(0, blur), 5, 1, 0);
        const Frame& out = *image_of(s).image.rgba;
        for (int x = 0; x < 5; ++x) EXPECT_EQ(out[4 * x], expected[x]) << "x " << x;
    }
}

// The naive definition: the truncated mean of 2r + 1 clamped samples.
Frame reference_blur(const Frame& src, int w, int h, int r, bool horizontal) {
    Frame dst(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const std::size_t at = 4 * (std::size_t(y) * w + x) + c;
                // Alpha is copied, not averaged, which is also what blur_pass must do.
                if (c == 3) {
                    dst[at] = src[at];
                    continue;
                }
                long sum = 0;
                for (int k = -r; k <= r; ++k) {
                    // Samples beyond an edge repeat the edge pixel, so the divisor stays 2r + 1
                    // everywhere.
                    const int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
                    sum += src[4 * (std::size_t(sy) * w + sx) + c];
                }
                dst[at] = static_cast<std::uint8_t>(sum / (2 * r + 1));
            }
    return dst;
}

TEST(BackdropBlurPass, MatchesTheNaiveMeanForAnyRadius) {
    const int w = 7, h = 5;
    Frame src(4 * w * h);
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps, so the fixed seed gives the same bytes in each run. The top byte
    // is taken because the low bits of such a generator repeat after short periods.
    for (auto& v : src) v = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    // In a row of 7, radius 6 just reaches from one end to the other; 7 and 25 go past both ends
    // at once.
    for (const int r : {0, 1, 2, 3, 6, 7, 25}) {
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(testing::Message() << "r " << r << (horizontal ? " across" : " down"));
            // The filler makes bytes that the pass failed to write show up in the comparison.
            Frame dst(src.size(), 0xEE);
            backdrop::blur_pass(src, dst, w, h, r, horizontal);
            EXPECT_EQ(dst, reference_blur(src, w, h, r, horizontal));
        }
    }
}

TEST(BackdropBlurPass, EdgesAlphaAndDegenerateInputs) {
    // One pixel wide, across: every sample is that pixel.
    const Frame column = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    Frame out(column.size());
    backdrop::blur_pass(column, out, 1, 3, 40, true);
    EXPECT_EQ(out, column);
    // Opaque stays opaque; a transparent region keeps its alpha exactly.
    Frame mixed = flat(6, 2, 200, 255);
    for (int i = 0; i < 6; i += 2) mixed[4 * i + 3] = 0;
    Frame blurred(mixed.size());
    backdrop::blur_pass(mixed, blurred, 6, 2, 2, true);
    for (std::size_t i = 3; i < mixed.size(); i += 4) EXPECT_EQ(blurred[i], mixed[i]);
    // A huge radius samples the edges; the count does not overflow.
    Frame huge(mixed.size());
    backdrop::blur_pass(mixed, huge, 6, 2, std::numeric_limits<std::int32_t>::max(), false);
    // The naive loop cannot take this radius, since 2r + 1 would overflow an int. Colour is 200 in
    // both rows and alpha is copied, so radius 0 gives the same answer.
    EXPECT_EQ(huge, reference_blur(mixed, 6, 2, 0, false));  // both rows equal: the mean is the pixel
    // No lines, or spans too short: nothing written.
    Frame untouched(16, 7);
    // First a width of 0, then a source of 8 bytes where 2 x 2 pixels need 16. The sources hold
    // zeros, so any write would replace a 7.
    backdrop::blur_pass(Frame(16), untouched, 0, 4, 1, true);
    backdrop::blur_pass(Frame(8), untouched, 2, 2, 1, true);
    EXPECT_EQ(untouched, Frame(16, 7));
    // A negative radius counts as 0.
    Frame copy(column.size());
    backdrop::blur_pass(column, copy, 1, 3, -5, false);
    EXPECT_EQ(copy, column);
}

// Pixels through the renderer: a brightened, blurred still covering the frame.
TEST(BackdropDraw, RenderedPixelsShowBrightnessBlurAndScrim) {
    // 8 x 2: left half 60, right half 180, opaque.
    Frame f = flat(8, 2, 60);
    for (int y = 0; y < 2; ++y)
        for (int x = 4; x < 8; ++x) f[4 * (y * 8 + x)] = f[4 * (y * 8 + x) + 1] = f[4 * (y * 8 + x) + 2] = 180;
    auto b = still(f, 8, 2);
    scene::Scene s;
    // The surface has the picture's size, so pixels map one to one, and the two equal rows make
    // blurring down the columns change nothing.
    backdrop::draw(s, b, settings(0.5, 1, 1.5), 8, 2, 0);
    scene::ImageSurface surface(8, 2);
    scene::render_cairo(s, surface.get(), scene::Color::black());
    // Brightened: 90 and 255 (270 capped). Blurred across (r = 1): x = 3 is
    // (90 + 90 + 255) / 3 = 145, x = 4 is (90 + 255 + 255) / 3 = 200. The
    // scrim (alpha 127/255) then halves them.
    const double dim = 1 - 127 / 255.0;
    // These values also fix the order of the steps: blurring before brightening would give (60 +
    // 60 + 180) / 3 x 1.5 = 150 at x = 3, not 145. The tolerance of 1.5 leaves room for rounding
    // in the renderer.
    for (const auto& [x, value] : {std::pair{0, 90}, std::pair{3, 145}, std::pair{4, 200}, std::pair{7, 255}}) {
        const auto p = surface.pixel(x, 1);
        EXPECT_NEAR(p.r, value * dim, 1.5) << "x " << x;
        EXPECT_NEAR(p.g, value * dim, 1.5) << "x " << x;
        EXPECT_EQ(p.a, 255);
    }
}

}  // namespace
