// Screen layers composited by the replay itself give cairo's bytes: every
// pair of premultiplied pixels, and whole layers against cairo's SCREEN paint.
#include <gtest/gtest.h>

#include "render_helpers.h"
#include "scene/screen_composite.h"

namespace scene {
namespace {

using testing::kId;
using testing::same_pixels;

// Premultiplied pixels: every alpha with colour channels up to it, plus a
// few out-of-range ones.
std::vector<uint32_t> sample_pixels() {
    std::vector<uint32_t> out;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (uint32_t a = 0; a < 256; ++a)
        for (int k = 0; k < 12; ++k) {
            auto c = [&] { return a == 0 ? 0u : (next() >> 8) % (a + 1); };
            out.push_back(a << 24 | c() << 16 | c() << 8 | c());
        }
    out.push_back(0x10ff00ffu);
    return out;
}

ImageSurface surface_of(const std::vector<uint32_t>& px, int w, int h) {
    ImageSurface s(w, h);
    cairo_surface_flush(s.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(s.data() + static_cast<size_t>(y) * s.stride())[x] =
                px[(static_cast<size_t>(y) * w + x) % px.size()];
    cairo_surface_mark_dirty(s.get());
    return s;
}

TEST(SceneScreenComposite, EveryPixelPairLikeCairo) {
    const auto px = sample_pixels();
    const int w = static_cast<int>(px.size());
    // Rows of sources against rows of shifted backdrops.
    constexpr int rows = 64;
    std::vector<uint32_t> src(static_cast<size_t>(w) * rows), dst(src.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) {
            src[static_cast<size_t>(y) * w + x] = px[x];
            dst[static_cast<size_t>(y) * w + x] = px[(static_cast<size_t>(x) * 7 + y * 131) % px.size()];
        }
    ImageSurface s = surface_of(src, w, rows), d = surface_of(dst, w, rows);
    cairo_t* cr = cairo_create(d.get());
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(d.get());
    int wrong = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t want = reinterpret_cast<const uint32_t*>(d.data() + static_cast<size_t>(y) * d.stride())[x];
            const size_t i = static_cast<size_t>(y) * w + x;
            if (screen_pixel(src[i], dst[i]) != want && ++wrong < 5)
                ADD_FAILURE() << std::hex << src[i] << " onto " << dst[i] << ": " << screen_pixel(src[i], dst[i])
                              << " vs " << want;
        }
    EXPECT_EQ(wrong, 0);
}

Scene backdrop(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId,
           LinearGradient{{0, 0}, {w, h}, {{0, Color{0.1f, 0.5f, 0.3f, 1}}, {1, Color{0.7f, 0.2f, 0.6f, 0.8f}}}},
           std::nullopt, Rect{0, 0, w, h});
    return s;
}

Scene content(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId,
           RadialGradient::centered({w * 0.4, h * 0.5}, static_cast<float>(h * 0.4),
                                    {{0, Color{1, 0.9f, 0.5f, 0.9f}}, {1, Color{0.2f, 0.4f, 1, 0}}}),
           std::nullopt, Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, Affine::rotate_about(0.4, {w / 2, h / 2}), Color{0.3f, 0.8f, 0.9f, 0.6f}, std::nullopt,
           Ellipse{{w * 0.7, h * 0.3}, w / 6, h / 5, 0.2});
    s.stroke(Stroke::make(3), kId, Color{1, 0.2f, 0.1f, 1}, std::nullopt, Line{{3.3, h - 4.6}, {w - 2.7, 5.1}});
    return s;
}

TEST(SceneScreenComposite, LayersLikeCairoScreenPaint) {
    constexpr int w = 173, h = 97;
    for (float alpha : {1.0f, 0.6f}) {
        SCOPED_TRACE(alpha);
        // The replay: content in a light layer over the backdrop, one on whole
        // pixels inside the frame.
        for (const Rect clip : {Rect{0, 0, w, h}, Rect{20, 10, 150, 90}}) {
            Scene s = backdrop(w, h);
            s.push_layer(Mix::Screen, alpha, kId, clip);
            s.append(content(w, h));
            s.pop_layer();
            const ImageSurface got = testing::render(s, w, h, Color::black());
            // Cairo: the content on its own, faded as the replay fades, then
            // screened on by cairo through the same clip.
            ImageSurface want = testing::render(backdrop(w, h), w, h, Color::black());
            // (Under the clip: cairo strokes a hair differently under a clip.)
            Scene clipped;
            clipped.push_layer(Mix::Normal, 1, kId, clip);
            clipped.append(content(w, h));
            clipped.pop_layer();
            ImageSurface layer(w, h);
            render_cairo(clipped, layer.get(), Color::transparent());
            const uint32_t n = static_cast<uint32_t>(std::lround(alpha * 255));
            cairo_surface_flush(layer.get());
            for (int y = 0; y < h; ++y) {
                uint8_t* row = layer.data() + static_cast<size_t>(y) * layer.stride();
                for (int x = 0; x < w * 4; ++x) row[x] = static_cast<uint8_t>((row[x] * n + 127) / 255);
            }
            cairo_surface_mark_dirty(layer.get());
            cairo_t* cr = cairo_create(want.get());
            cairo_rectangle(cr, clip.x0, clip.y0, clip.width(), clip.height());
            cairo_clip(cr);
            cairo_set_source_surface(cr, layer.get(), 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
            cairo_paint(cr);
            cairo_destroy(cr);
            EXPECT_TRUE(same_pixels(want, got));
        }
    }
}

}  // namespace
}  // namespace scene

namespace scene {
namespace {

// A light layer inside a faded group (the target is then a group surface
// placed off the origin): inside its clip, the same as cairo's own path,
// which a clip a hair off the pixel grid forces.
TEST(SceneScreenComposite, NestedInAGroupLikeCairo) {
    constexpr int w = 181, h = 103;
    const auto nested = [&](Rect clip) {
        Scene s = backdrop(w, h);
        s.push_layer(Mix::Normal, 0.8f, kId, Rect{7, 5, 170, 99});
        s.fill(FillRule::NonZero, kId, Color{0.4f, 0.1f, 0.2f, 0.7f}, std::nullopt, Rect{0, 0, w, h});
        s.push_layer(Mix::Screen, 1, kId, clip);
        s.fill(FillRule::NonZero, kId,
               RadialGradient::centered({w * 0.4, h * 0.5}, static_cast<float>(h * 0.4),
                                        {{0, Color{1, 0.9f, 0.5f, 0.9f}}, {1, Color{0.2f, 0.4f, 1, 0}}}),
               std::nullopt, Rect{0, 0, w, h});
        s.pop_layer();
        s.pop_layer();
        return testing::render(s, w, h, Color::black());
    };
    const ImageSurface fast = nested(Rect{20, 10, 150, 90}), cairo = nested(Rect{19.99, 9.99, 150.01, 90.01});
    for (int y = 10; y < 90; ++y)
        for (int x = 20; x < 150; ++x) ASSERT_EQ(fast.pixel(x, y), cairo.pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace scene
