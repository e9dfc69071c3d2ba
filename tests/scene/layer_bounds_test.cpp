// Layers sized to their content: a scene replays the same as when its layers
// cannot be bounded (an empty glyph run, which draws nothing, defeats the
// bound), for every blend, nested, with content at the layer's edges, whole
// and in bands.
#include <gtest/gtest.h>

#include "render_helpers.h"
#include "scene/content_bounds.h"
#include "util/band_pool.h"

namespace scene {
namespace {

using testing::kId;
using testing::same_pixels;

// Content near its own bounds' edges: a miter spike, square caps, a blur
// reaching out, an image turned, a curve bulging past its end points.
void small_content(Scene& s, double x, double y, bool unbounded) {
    if (unbounded) s.draw_glyphs(GlyphRun{});
    Path spike;
    spike.move_to(x, y).line_to(x + 30, y + 2).line_to(x, y + 4);
    s.stroke(Stroke::make(5).with_join(Join::Miter).with_miter_limit(10), kId, Color{0.9f, 0.8f, 0.1f, 0.9f},
             std::nullopt, spike);
    s.stroke(Stroke::make(6).with_caps(Cap::Square), Affine::rotate_about(0.7, {x, y}), Color{0.2f, 0.9f, 0.4f, 1},
             std::nullopt, Line{{x - 10, y + 20}, {x + 10, y + 20}});
    s.draw_blurred_rounded_rect(kId, {x + 5, y + 25, x + 20, y + 35}, Color{1, 0.3f, 0.8f, 0.8f}, 3, 4);
    Path bulge;
    bulge.move_to(x, y + 40).curve_to(x + 10, y + 70, x + 30, y + 70, x + 40, y + 40).close();
    s.fill(FillRule::NonZero, kId,
           RadialGradient::centered({x + 20, y + 50}, 20, {{0, Color{1, 1, 1, 0.9f}}, {1, Color{0.3f, 0.2f, 1, 0.2f}}}),
           std::nullopt, bulge);
    auto px = std::make_shared<std::vector<uint8_t>>(6 * 6 * 4);
    for (size_t i = 0; i < px->size(); ++i) (*px)[i] = static_cast<uint8_t>((i * 97) % 255);
    s.draw_image({px, 6, 6}, Affine::translate(x + 45, y) * Affine::rotate(0.5) * Affine::scale(2), 0.7f);
}

// SrcIn, DestIn and DestAtop under clips off the pixel grid replay
// differently in bands than whole (cairo's unbounded operators), with or
// without bounds; in bands they are left out.
bool band_safe(BlendMode b) {
    return b.mix != Mix::Normal || (b.compose != Compose::SrcIn && b.compose != Compose::DestIn &&
                                    b.compose != Compose::DestAtop);
}

Scene layered(double w, double h, bool unbounded, bool for_bands) {
    Scene s;
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {w, h}, {{0, Color{0.2f, 0.3f, 0.5f, 1}}, {1, Color{0.8f, 0.4f, 0.2f, 1}}}},
           std::nullopt, Rect{0, 0, w, h});
    const BlendMode blends[] = {
        {Mix::Screen},         {Mix::Multiply},          {Mix::Normal, Compose::SrcOver},
        {Mix::ColorDodge},     {Mix::Hue},               {Mix::Normal, Compose::Plus},
        {Mix::Normal, Compose::DestOut}, {Mix::Normal, Compose::Xor}, {Mix::Normal, Compose::SrcAtop},
        {Mix::Normal, Compose::DestOver}, {Mix::Normal, Compose::Copy}, {Mix::Normal, Compose::SrcIn},
        {Mix::Normal, Compose::DestIn},   {Mix::Normal, Compose::Clear}, {Mix::Normal, Compose::DestAtop},
    };
    int i = 0;
    for (const BlendMode& blend : blends) {
        if (for_bands && !band_safe(blend)) continue;
        const double x = 10 + (i % 5) * (w - 20) / 5, y = 10 + (i / 5) * (h - 20) / 3;
        // Full-frame layers, some faded, some with clips off the pixel grid.
        const Shape clip = i % 2 ? Shape{Rect{0, 0, w, h}} : Shape{RoundedRect::make({3.3, 2.7, w - 4.2, h - 1.6}, 9)};
        s.push_layer(blend, i % 3 ? 1.0f : 0.7f, kId, clip);
        small_content(s, x, y, unbounded);
        s.pop_layer();
        ++i;
    }
    // Nested: an outer light layer holding a small multiply layer whose clip
    // is the bound, with content reaching beyond it.
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, w, h});
    if (unbounded) s.draw_glyphs(GlyphRun{});
    s.push_layer(Mix::Multiply, 0.8f, Affine::rotate_about(0.3, {w / 2, h / 2}), Circle{{w / 2, h / 2}, 25});
    if (unbounded) s.draw_glyphs(GlyphRun{});
    s.fill(FillRule::NonZero, kId, Color{0.3f, 0.9f, 0.9f, 1}, std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    small_content(s, w * 0.7, h * 0.6, unbounded);
    s.pop_layer();
    // Empty light layers and one that is never closed.
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, w, h});
    if (unbounded) s.draw_glyphs(GlyphRun{});
    s.pop_layer();
    s.push_layer(Mix::Lighten, 0.5f, kId, Rect{0, 0, w, h});
    small_content(s, w * 0.4, h * 0.1, unbounded);
    return s;
}

TEST(SceneLayerBounds, BoundedLayersReplayLikeUnbounded) {
    const Color base{0.5f, 0.5f, 0.5f, 0.8f};
    for (auto [w, h] : {std::pair{301, 223}, {97, 61}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        EXPECT_TRUE(same_pixels(testing::render(layered(w, h, true, false), w, h, base),
                                testing::render(layered(w, h, false, false), w, h, base)));
        // In bands, against the same bands unbounded (whether bands equal the
        // whole frame is the band tests' concern).
        for (unsigned threads : {3u, 8u}) {
            util::BandPool pool(threads);
            ImageSurface bounded(w, h), unbounded(w, h);
            render_cairo_bands(layered(w, h, false, true), bounded.get(), base, pool);
            render_cairo_bands(layered(w, h, true, true), unbounded.get(), base, pool);
            EXPECT_TRUE(same_pixels(unbounded, bounded)) << threads << " threads";
        }
    }
}

TEST(SceneLayerBounds, ContentBoxes) {
    Scene s;
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, 1000, 1000});               // 0
    s.fill(FillRule::NonZero, Affine::translate(100, 50), Color::white(), std::nullopt, Circle{{0, 0}, 10});
    s.push_layer(Mix::Multiply, 1, kId, Rect{300, 300, 310.5, 320});         // 2
    s.fill(FillRule::NonZero, kId, Color::white(), std::nullopt, Rect{0, 0, 1000, 1000});
    s.pop_layer();
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, 1000, 1000});               // 6
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, 1000, 1000});               // 8
    s.stroke(Stroke::make(4), kId, Color::white(), std::nullopt, Line{{10, 10}, {20, 10}});
    s.draw_glyphs(GlyphRun{});
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, 1000, 1000});               // 12
    s.fill(FillRule::NonZero, Affine::scale(1e300), Color::white(), std::nullopt, Rect{0, 0, 1, 1});
    const auto boxes = layer_contents(s.commands());
    ASSERT_EQ(boxes.size(), s.size());
    auto is = [](const std::optional<PixelBox>& b, PixelBox want) {
        return b && b->x0 == want.x0 && b->y0 == want.y0 && b->x1 == want.x1 && b->y1 == want.y1;
    };
    // With a margin of 2 pixels: the circle, and the inner layer's clip.
    EXPECT_TRUE(is(boxes[0], {88, 38, 313, 322}));
    EXPECT_TRUE(is(boxes[2], {-2, -2, 1002, 1002}));
    EXPECT_TRUE(boxes[6] && boxes[6]->empty());
    EXPECT_FALSE(boxes[8]) << "glyphs are not bounded";
    EXPECT_FALSE(boxes[12]) << "out of range";
    EXPECT_FALSE(boxes[1]);
}

}  // namespace
}  // namespace scene
