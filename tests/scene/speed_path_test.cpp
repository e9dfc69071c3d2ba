// The replay's speed paths give the pixels of the plain replay, byte for
// byte, whole and in bands, over scenes built like the heaviest members:
// radial glows over the whole frame, wide blurred bands, a line of text
// repeated at whole-pixel offsets, nested blend layers, grids of dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>

#include "render_helpers.h"
#include "scene/computed_source.h"
#include "scene/glyph_copies.h"
#include "scene/gradient_reach.h"
#include "scene/layer_surface.h"
#include "scene/multiply_composite.h"
#include "scene/over_composite.h"
#include "test_fonts.h"

namespace scene {
namespace {

using testing::kId;
using testing::same_pixels;

constexpr double kPi = std::numbers::pi;
const Color kTint{0.9f, 0.5f, 0.2f, 0.9f};

ColorStops fading(Color c) { return {{0, c}, {0.5f, c.multiply_alpha(0.5f)}, {1, c.with_alpha(0)}}; }

// Concentric glows filling the whole frame, on and off the canvas, under
// rotations, scales and brush transforms; one that ends opaque.
Scene glows(double w, double h) {
    Scene s;
    const Rect frame{0, 0, w, h};
    for (int i = 0; i < 12; ++i) {
        const Point c{w * (i % 4) / 3.0 + 3.3 * i, h * (i / 4) / 2.0 - 2.7 * i};
        s.fill(FillRule::NonZero, kId, RadialGradient::centered(c, static_cast<float>(h * (0.15 + 0.05 * i)), fading(kTint)),
               std::nullopt, frame);
    }
    s.fill(FillRule::NonZero, Affine::rotate_about(0.6, {w / 2, h / 2}),
           RadialGradient::centered({w / 2, h / 2}, static_cast<float>(h / 3), fading(Color{0.2f, 0.8f, 1, 1})),
           Affine::scale(1.7, 0.6), Rect{-w, -h, 2 * w, 2 * h});
    s.fill(FillRule::NonZero, Affine::translate(w * 0.3, h * 0.6) * Affine::skew(0.4, 0.1),
           RadialGradient{{0, 0}, 3, {0, 0}, static_cast<float>(h / 4), fading(kTint)}, std::nullopt,
           Ellipse{{0, 0}, w / 3, h / 5, 0.2});
    s.fill(FillRule::NonZero, kId,
           RadialGradient::centered({w * 0.7, h * 0.3}, static_cast<float>(h / 3),
                                    {{0, Color::white()}, {1, Color{0, 0, 1, 0.5f}}}),
           std::nullopt, frame);
    // A glow whose end is transparent only once its alpha is applied, and a
    // vignette whose middle is transparent.
    s.fill(FillRule::NonZero, kId,
           RadialGradient::centered({w * 0.2, h * 0.8}, static_cast<float>(h / 2),
                                    {{0, kTint}, {0.999f, kTint.with_alpha(0.001f)}, {1, kTint.with_alpha(0.001f)}}),
           std::nullopt, frame);
    s.fill(FillRule::NonZero, kId,
           RadialGradient::centered({w / 2, h / 2}, static_cast<float>(w * 0.7),
                                    {{0, Color::transparent()}, {0.55f, Color::transparent()}, {1, Color{0, 0, 0, 0.7f}}}),
           std::nullopt, frame);
    return s;
}

// Two-point gradients: nested circles (start inside end), circles that are
// not nested, a flat cone, circles that shrink.
Scene conical(double w, double h) {
    Scene s;
    const Rect frame{0, 0, w, h};
    const auto r = static_cast<float>(h / 2.5);
    const RadialGradient cases[] = {
        {{w * 0.3, h * 0.4}, 2, {w * 0.35, h * 0.5}, r, fading(kTint)},
        {{w * 0.6, h * 0.6}, 0, {w * 0.62, h * 0.45}, r, fading(Color{0.3f, 1, 0.4f, 1})},
        {{w * 0.1, h * 0.1}, 5, {w * 0.9, h * 0.5}, r, fading(Color{1, 0.2f, 0.6f, 0.8f})},
        {{w * 0.5, h * 0.5}, 0, {w * 0.5 + h / 5, h * 0.5}, static_cast<float>(h / 5), fading(kTint)},
        {{w * 0.5, h * 0.2}, r, {w * 0.55, h * 0.25}, 4, fading(Color{0.1f, 0.2f, 1, 1})},
    };
    for (const RadialGradient& g : cases) s.fill(FillRule::NonZero, kId, g, std::nullopt, frame);
    return s;
}

// Glows inside layers (a circle clip, a faded screen layer), on a stroke and
// on a glyph run.
Scene layered_glows(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId, Color{0.1f, 0.1f, 0.3f, 1}, std::nullopt, Rect{0, 0, w, h});
    s.push_layer(BlendMode{}, 1, kId, Circle{{w / 2, h / 2}, h * 0.45});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.4, h * 0.4}, static_cast<float>(h / 3), fading(kTint)),
           std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    s.push_layer(Mix::Screen, 0.7f, kId, Rect{0, 0, w, h});
    for (int i = 0; i < 6; ++i)
        s.fill(FillRule::NonZero, kId,
               RadialGradient::centered({w * i / 5.0, h * 0.7}, static_cast<float>(h / 4), fading(Color{0.5f, 0.7f, 1, 1})),
               std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    Path p;
    p.move_to(3, h - 3).quad_to(w / 2, -h / 3, w - 3, h - 3);
    s.stroke(Stroke::make(9), kId, RadialGradient::centered({w / 2, h / 3}, static_cast<float>(h / 2), fading(kTint)),
             std::nullopt, p);
    if (!testing::test_fonts().empty()) {
        GlyphRun run;
        run.font = testing::test_fonts().front().font;
        run.font_size = static_cast<float>(h / 3);
        run.transform = Affine::translate(2, h * 0.55);
        run.brush = RadialGradient::centered({w * 0.3, -h * 0.1}, static_cast<float>(h / 3), fading(Color::white()));
        for (uint32_t g = 20; g < 32; ++g) run.glyphs.push_back({g, static_cast<float>((g - 20) * h / 6), 0});
        s.draw_glyphs(run);
    }
    return s;
}

// Wide blurred bands with large deviations (a closing card), turned,
// rounded, partly off the canvas, inside a screen layer; small ones too.
Scene blurred_bands(double w, double h) {
    Scene s;
    s.draw_blurred_rounded_rect(kId, {-20, h * 0.3, w + 20, h * 0.45}, Color{0, 0, 0, 0.7f}, 8, h / 8);
    s.draw_blurred_rounded_rect(kId, {w * 0.1 + 0.3, h * 0.6, w * 0.9 - 0.7, h * 0.7}, kTint, h / 20, h / 5);
    s.draw_blurred_rounded_rect(Affine::rotate_about(0.25, {w / 2, h / 2}), {w * 0.2, h * 0.1, w * 0.7, h * 0.3},
                                Color{0.3f, 0.9f, 0.5f, 0.8f}, 6, h / 9);
    s.push_layer(Mix::Screen, 0.9f, kId, Rect{0, 0, w, h});
    for (int i = 0; i < 8; ++i)
        s.draw_blurred_rounded_rect(Affine::translate(w * i / 8.0, h * 0.8), {0, 0, w / 10, h / 12},
                                    Color{0.9f, 0.8f, 0.3f, 0.6f}, 3, 1.5 + i * 3.1);
    s.pop_layer();
    return s;
}

// A short line that fits the canvas, `w` wide at most.
GlyphRun text_line(double w, double h, Affine transform, Brush brush) {
    GlyphRun run;
    run.font = testing::test_fonts().front().font;
    run.font_size = static_cast<float>(std::min(h / 4, w / 5));
    run.transform = transform;
    run.brush = std::move(brush);
    for (uint32_t g = 36; g < 42; ++g) run.glyphs.push_back({g, static_cast<float>((g - 36) * w / 10), 0});
    return run;
}

// A line repeated at whole-pixel offsets: a long shadow stepping off the
// canvas, a ring of glow copies at a fractional place, copies under a turn
// and inside layers (a whole-pixel one, a circle, a screen layer), with
// other drawing between them; copies in a gradient or at fractional
// offsets, which take the plain path.
Scene text_copies(double w, double h) {
    Scene s;
    if (testing::test_fonts().empty()) return s;
    s.fill(FillRule::NonZero, kId, Color{0.2f, 0.25f, 0.4f, 1}, std::nullopt, Rect{0, 0, w, h});
    for (int i = 40; i > 0; --i)
        s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.05 - 0.25 + i / 2, h * 0.3 + 0.5 + i),
                                Color{0.05f, 0.02f, 0.1f, 0.2f + 0.015f * i}));
    s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.05 - 0.25, h * 0.3 + 0.5), Color::white()));
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        s.draw_glyphs(text_line(w, h, Affine::translate(3.4 + std::round(4 * std::cos(a)), h * 0.8 + 0.7 + std::round(4 * std::sin(a))),
                                Color{0.3f, 0.8f, 1, 0.25f}));
        s.fill(FillRule::NonZero, kId, Color{1, 1, 1, 0.05f}, std::nullopt, Circle{{w * i / 8, h * 0.75}, h / 10});
    }
    const Affine turn = Affine::rotate_about(0.2, {w / 2, h / 2});
    s.push_layer(BlendMode{}, 1, kId, Rect{2, 3, w - 7, h - 5});
    for (int i = 0; i < 5; ++i)
        s.draw_glyphs(text_line(w, h, Affine::translate(i * 2, -i) * turn * Affine::translate(w * 0.1, h * 0.55),
                                Color{1, 0.4f, 0.2f, 0.5f}));
    s.pop_layer();
    s.push_layer(BlendMode{}, 1, kId, Circle{{w / 2, h / 2}, h * 0.4});
    s.push_layer(Mix::Screen, 0.8f, kId, Rect{0, 0, w, h});
    for (int i = 0; i < 5; ++i)
        s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.05 + i, h * 0.45 + 2 * i), Color{0.9f, 0.9f, 0.2f, 0.4f}));
    s.pop_layer();
    s.pop_layer();
    for (int i = 0; i < 4; ++i) {
        s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.1 + i, h * 0.95 + i),
                                LinearGradient{{0, 0}, {w, 0}, {{0, kTint}, {1, Color::white()}}}));
        s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.2 + i * 1.5, h * 0.15 + i), Color{0, 1, 0, 0.3f}));
    }
    return s;
}

// A very long line repeated at whole-pixel offsets: thousands of glyphs far
// off the canvas, some so far that cairo's fixed point would wrap them onto
// it, around a few that show.
Scene long_line_copies(double w, double h) {
    Scene s;
    if (testing::test_fonts().empty()) return s;
    GlyphRun line = text_line(w, h, Affine::translate(w * 0.1 + 0.25, h * 0.5 + 0.5), Color::white());
    for (int k = 0; k < 3000; ++k) line.glyphs.push_back({40, static_cast<float>(-1.5e7 + k * 1e4), 0});
    for (const double far : {16777216.0, -16777216.0, 33554432.0})
        line.glyphs.push_back({41, static_cast<float>(far + w * 0.3), 0});
    line.glyphs.push_back({42, 0, static_cast<float>(16777216.0 + h * 0.2)});
    for (int i = 6; i >= 0; --i) {
        GlyphRun copy = line;
        copy.transform = Affine::translate(w * 0.1 + 0.25 + i, h * 0.5 + 0.5 + i);
        copy.brush = i == 0 ? Color::white() : Color{0.1f, 0.05f, 0.2f, 0.3f + 0.1f * i};
        s.draw_glyphs(copy);
    }
    return s;
}

// Glows cut by clips that are not whole pixels: a circle, a turned
// rectangle, a rectangle with fractional edges, nested.
Scene clipped_glows(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{}, 1, kId, Circle{{w / 2, h / 2}, h * 0.45});
    s.push_layer(BlendMode{}, 1, Affine::rotate_about(0.3, {w / 2, h / 2}), Rect{w * 0.1, h * 0.2, w * 0.8, h * 0.9});
    for (int i = 0; i < 5; ++i)
        s.fill(FillRule::NonZero, kId,
               RadialGradient::centered({w * (0.2 + 0.15 * i), h * (0.2 + 0.13 * i)}, static_cast<float>(h / 5),
                                        fading(kTint)),
               std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    s.pop_layer();
    s.push_layer(Mix::Multiply, 0.8f, kId, Rect{w * 0.05 + 0.4, h * 0.55 + 0.3, w * 0.95 - 0.2, h - 0.6});
    s.fill(FillRule::NonZero, Affine::translate(0.5, 0.25),
           RadialGradient::centered({w * 0.5, h * 0.8}, static_cast<float>(h / 4), fading(Color{0.2f, 0.2f, 0.9f, 1})),
           std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    return s;
}

// Thin fills whose gradient sources are computed only along their rows:
// light rays fanning from above the canvas, a turned ribbon with a linear
// gradient, a ray with two subpaths (one left open), one inside a layer
// whose clip is not whole pixels.
Scene thin_rays(double w, double h) {
    Scene s;
    const Point o{w * 0.22, -h * 0.25};
    const double L = 1.4 * (w + h);
    const auto ray = [&](double c, double hw) {
        Path p;
        p.move_to(o).line_to(o.x + L * std::cos(c - hw), o.y + L * std::sin(c - hw));
        p.line_to(o.x + L * std::cos(c + hw), o.y + L * std::sin(c + hw)).close();
        return p;
    };
    for (int i = 0; i < 9; ++i)
        s.fill(FillRule::NonZero, kId, RadialGradient::centered(o, static_cast<float>(L), fading(kTint)), std::nullopt,
               ray(0.35 + 1.1 * i / 9, 0.01 + 0.004 * i));
    Path ribbon;
    ribbon.move_to(0, 0).line_to(w, 3.3).line_to(w, 9.7).line_to(0, 6.1).close();
    s.fill(FillRule::NonZero, Affine::rotate_about(-0.35, {w / 2, h / 2}).then_translate(0.3, h * 0.4),
           LinearGradient{{0, 0}, {w, 0}, {{0, kTint}, {1, Color{1, 1, 1, 0.2f}}}}, std::nullopt, ribbon);
    Path two;
    two.move_to(w * 0.1, h * 0.9).line_to(w * 0.9, h * 0.1).line_to(w * 0.92, h * 0.12);
    two.move_to(w * 0.5, h).line_to(w * 0.55, h * 0.2).line_to(w * 0.57, h * 0.21).close();
    s.fill(FillRule::EvenOdd, kId, RadialGradient::centered({w / 2, h / 2}, static_cast<float>(h), fading(kTint)),
           std::nullopt, two);
    s.push_layer(Mix::Screen, 0.9f, kId, Rect{w * 0.1 + 0.3, h * 0.1 + 0.6, w * 0.9 - 0.2, h * 0.8});
    s.fill(FillRule::NonZero, Affine::scale(1, 0.5), RadialGradient::centered(o, static_cast<float>(L), fading(kTint)),
           std::nullopt, ray(0.8, 0.02));
    s.pop_layer();
    return s;
}

// Layers of every kind the replay composites: a Screen layer of a few glows
// over the whole frame, a Multiply layer, plain layers at an alpha, nested
// five deep (deeper than the memory a thread keeps), clips that are not
// whole pixels, layer transforms by whole and by fractional pixels, content
// running off the canvas, an empty layer and one whose content is all
// outside its clip, and mixes that do not keep the backdrop.
Scene layer_stack(double w, double h) {
    Scene s;
    const Rect frame{0, 0, w, h};
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {0, h}, {{0, Color{0.2f, 0.1f, 0.3f, 1}}, {1, kTint}}},
           std::nullopt, frame);
    const auto glow = [&](Point c, double r, Color colour) {
        s.fill(FillRule::NonZero, kId, RadialGradient::centered(c, static_cast<float>(r), fading(colour)), std::nullopt,
               frame);
    };
    s.push_layer(Mix::Screen, 1, kId, frame);
    for (int i = 0; i < 4; ++i) glow({w * (0.1 + 0.27 * i), h * (0.2 + 0.2 * i)}, h / 6, Color{0.4f, 0.7f, 1, 1});
    s.pop_layer();
    s.push_layer(Mix::Multiply, 0.8f, kId, Rect{-w, h * 0.5, 2 * w, 2 * h});  // runs off the canvas
    glow({w * 0.5, h * 1.1}, h / 2, Color{0.3f, 0.2f, 0.9f, 1});
    s.fill(FillRule::NonZero, kId, Color{0.9f, 0.9f, 0.2f, 0.6f}, std::nullopt, Rect{-20, h - 15.5, w + 20, h + 40});
    s.pop_layer();
    // Nested five deep, each at its own alpha and mix, under whole-pixel and
    // fractional transforms and clips.
    s.push_layer(BlendMode{}, 0.6f, kId, Rect{w * 0.05, h * 0.05, w * 0.95, h * 0.95});
    s.push_layer(Mix::Screen, 0.9f, Affine::translate(0, 4), frame);
    s.push_layer(Mix::Overlay, 0.7f, Affine::translate(0.5, -2.25), Rect{3, 3, w - 3, h - 3});
    s.push_layer(Mix::Multiply, 1, kId, Circle{{w / 2, h / 2}, h * 0.4});
    s.push_layer(BlendMode{}, 0.5f, Affine::rotate_about(0.2, {w / 2, h / 2}), Rect{w * 0.2, h * 0.2, w * 0.8, h * 0.8});
    glow({w * 0.45, h * 0.5}, h / 3, Color{1, 0.3f, 0.3f, 1});
    s.stroke(Stroke::make(5), kId, Color{0.1f, 0.9f, 0.4f, 0.8f}, std::nullopt, Line{{0, 0}, {w, h}});
    s.pop_layer();
    s.draw_blurred_rounded_rect(kId, Rect{w * 0.3, h * 0.3, w * 0.7, h * 0.6}, Color{0.2f, 0.4f, 0.9f, 0.7f}, 6, 4);
    s.pop_layer();
    glow({w * 0.7, h * 0.4}, h / 4, Color{0.9f, 0.9f, 0.9f, 1});
    s.pop_layer();
    s.fill(FillRule::NonZero, kId, Color{1, 0.6f, 0.1f, 0.5f}, std::nullopt, Rect{w * 0.2, h * 0.4, w * 0.6, h * 0.7});
    s.pop_layer();
    s.pop_layer();
    // An empty layer, and one whose content lies outside its clip.
    s.push_layer(Mix::Screen, 1, kId, frame);
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, w / 2, h / 2});
    glow({w * 0.9, h * 0.9}, h / 10, Color::white());
    s.pop_layer();
    // Mixes and compositions that change the backdrop under transparency.
    s.push_layer(Mix::Difference, 0.75f, kId, Rect{w * 0.1 + 0.5, h * 0.1, w * 0.6, h * 0.45 + 0.5});
    glow({w * 0.3, h * 0.3}, h / 5, Color{0.8f, 0.8f, 0.1f, 1});
    s.pop_layer();
    s.push_layer(BlendMode(Mix::Normal, Compose::DestOut), 0.5f, kId, Rect{w * 0.55, h * 0.05, w, h * 0.3});
    glow({w * 0.8, h * 0.2}, h / 6, Color::white());
    s.pop_layer();
    s.push_layer(BlendMode(Mix::Normal, Compose::SrcIn), 1, kId, Ellipse{{w * 0.2, h * 0.8}, w * 0.15, h * 0.12, 0.3});
    s.fill(FillRule::NonZero, kId, Color{0.1f, 0.8f, 0.8f, 0.7f}, std::nullopt, Rect{0, h * 0.6, w * 0.3, h});
    s.pop_layer();
    // Left open: the replay closes it.
    s.push_layer(Mix::Screen, 0.5f, Affine::translate(-w * 0.8, 0), frame);
    glow({w * 0.1, h * 0.5}, h / 3, kTint);
    return s;
}

// Pencil hatching: diagonal lines in multiply layers over a gradient, one
// faded, one whose clip is not whole pixels (left to cairo), one cut to part
// of the frame, with translucent and opaque pixels.
Scene hatching(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {w, h}, {{0, Color{0.9f, 0.85f, 0.8f, 1}}, {1, kTint}}},
           std::nullopt, Rect{0, 0, w, h});
    const auto hatch = [&](double angle, double alpha) {
        for (int i = -8; i < 16; ++i) {
            const double x = w * i / 8.0;
            s.stroke(Stroke::make(1.5 + (i & 3) * 0.6), kId, Color{0.3f, 0.3f, 0.35f, static_cast<float>(alpha)},
                     std::nullopt, Line{{x, 0}, {x + h * angle, h}});
        }
    };
    s.push_layer(Mix::Multiply, 1, kId, Rect{0, 0, w, h});
    hatch(1, 0.1);
    s.fill(FillRule::NonZero, kId, Color{0.2f, 0.4f, 0.9f, 1}, std::nullopt, Circle{{w / 3, h / 2}, h / 5});
    s.pop_layer();
    s.push_layer(Mix::Multiply, 0.6f, kId, Rect{w * 0.1, h * 0.2, w * 0.7, h * 0.9});
    hatch(-0.7, 0.5);
    s.pop_layer();
    s.push_layer(Mix::Multiply, 1, kId, Rect{w * 0.3 + 0.5, h * 0.1, w * 0.9, h * 0.8 + 0.25});
    hatch(0.3, 0.8);
    s.pop_layer();
    return s;
}

// Blend layers clipped to boxes with fractional edges, as a frame jolted by
// a fraction of a pixel: full-frame diagonal gradients and bands in Screen
// layers, a Multiply layer cut on all four sides, nested and scaled, flipped
// and faded layers, a clip thinner than a pixel, and a rotated clip that is
// no box.
Scene jolted_layers(double w, double h) {
    Scene s;
    const Rect frame{0, 0, w, h};
    const Color pink{1, 0.4f, 0.8f, 1}, cyan{0.2f, 0.9f, 1, 1};
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {0, h}, {{0, Color{0.1f, 0.04f, 0.18f, 1}}, {1, kTint}}},
           std::nullopt, frame);
    const auto bleed = [&](double e) {
        s.fill(FillRule::NonZero, Affine::translate(e, 0),
               LinearGradient{{0, 0}, {w, h}, {{0, pink.with_alpha(0.22f)}, {1, pink.with_alpha(0.04f)}}},
               std::nullopt, Rect{-0.1 * w, 0, w, h});
        s.fill(FillRule::NonZero, Affine::translate(-e, 0),
               LinearGradient{{w, 0}, {0, h}, {{0, cyan.with_alpha(0.2f)}, {1, cyan.with_alpha(0.04f)}}},
               std::nullopt, Rect{0, 0, 1.1 * w, h});
    };
    const auto bands = [&](double y) {
        for (int j = 0; j < 9; ++j)
            s.fill(FillRule::NonZero, kId, Color{1, 0.96f, 0.9f, 0.2f + 0.07f * j}, std::nullopt,
                   Rect{w * j / 9.0 + 0.3, y + 3.1 * j, w * (j + 0.6) / 9.0, y + 3.1 * j + 2.45});
    };
    s.push_layer(Mix::Screen, 1, Affine::translate(0, 3.69), frame);
    bleed(2.37);
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, Affine::translate(0, -2.2), frame);
    bands(h * 0.2);
    s.pop_layer();
    s.push_layer(Mix::Multiply, 1, Affine::translate(0.25, 1.6), Rect{w * 0.1 + 0.3, h * 0.15, w * 0.8, h * 0.9 - 0.4});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w / 2, h / 2}, static_cast<float>(h / 2), fading(cyan)),
           std::nullopt, frame);
    s.pop_layer();
    // Nested: a Screen layer in a faded one, each cut by fractions; a scaled
    // and a flipped layer, whose clips are still boxes.
    s.push_layer(Mix::Screen, 0.7f, Affine::translate(1.5, 0.5), Rect{2.2, 4.7, w - 6.1, h - 3.3});
    s.push_layer(Mix::Screen, 1, Affine::scale(1.3, 0.85), Rect{w * 0.1 + 0.1, h * 0.1, w * 0.6, h * 0.9});
    bleed(-1.3);
    s.pop_layer();
    s.push_layer(Mix::Multiply, 1, Affine{-1, 0, 0, 1, w + 0.45, 0}, Rect{w * 0.05, h * 0.3 + 0.7, w * 0.5, h * 0.7});
    bands(h * 0.35);
    s.pop_layer();
    s.pop_layer();
    // Thinner than a pixel; and a rotated clip, left to cairo whole.
    s.push_layer(Mix::Screen, 1, kId, Rect{w * 0.5 + 0.2, 3.4, w * 0.5 + 0.7, h - 2.9});
    bleed(0.5);
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, Affine::rotate_about(0.1, {w / 2, h / 2}), Rect{w * 0.2, h * 0.2, w * 0.8, h * 0.8});
    bands(h * 0.5);
    s.pop_layer();
    return s;
}

// Gradients filling rectangles on whole pixels, composited row by row only
// where they can paint: glows transparent from part way out (ember-like, at
// many radii and centres, inside, outside and far off the frame), vignettes
// clear up to part way out, two-point gradients with both, a gradient
// transparent throughout; rectangles placed by whole-pixel scales, mirrors
// and translations, with fractional edges outside the frame, under turned and
// stretched brush transforms; linear and sweep gradients; inside a Screen
// layer (a surface of its own) and a layer whose clip is not whole pixels;
// and fills that stay with cairo (fractional edges, a turned rectangle).
Scene framed_glows(double w, double h) {
    Scene s;
    const Rect frame{0, 0, w, h};
    const auto ember = [](Color c, float clear_from) {
        return ColorStops{{0, c}, {clear_from, c.with_alpha(0)}};
    };
    const auto vignette = [](float clear_to) {
        return ColorStops{{0, Color{0, 0, 0, 0}}, {clear_to, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.7f}}};
    };
    s.fill(FillRule::NonZero, kId, Color{0.04f, 0.02f, 0.03f, 1}, std::nullopt, frame);
    s.fill(FillRule::NonZero, kId,
           LinearGradient{{0, 0}, {w, h}, {{0, Color{0.5f, 0.2f, 0.1f, 0.12f}}, {0.55f, Color{0.04f, 0.02f, 0.03f, 1}}}},
           std::nullopt, frame);
    for (int i = 0; i < 9; ++i) {
        const Point c{w * (i % 3 - 0.4) * 0.7 + 1.3 * i, h * (i / 3 - 0.3) * 0.8 - 0.7 * i};
        const float clear = 0.2f + 0.09f * static_cast<float>(i);
        s.fill(FillRule::NonZero, kId,
               RadialGradient::centered(c, static_cast<float>(h * (0.1 + 0.2 * i)), ember(kTint.with_alpha(0.2f + 0.05f * i), clear)),
               std::nullopt, frame);
    }
    // Far off the frame: one that reaches in, one that does not.
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({-4 * w, h / 2}, static_cast<float>(8 * w), ember(kTint, 0.6f)),
           std::nullopt, frame);
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({-4 * w, h / 2}, static_cast<float>(w), ember(kTint, 0.6f)),
           std::nullopt, frame);
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w / 2, h / 2}, static_cast<float>(0.72 * w), vignette(0.6f)),
           std::nullopt, frame);
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.3, h * 0.7}, static_cast<float>(0.4 * h), vignette(0.3f)),
           std::nullopt, frame);
    // Tiny circles: the clear tail and head lie within a pixel.
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.41, h * 0.37}, 1.3f, vignette(0.5f)), std::nullopt, frame);
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.61 + 0.5, h * 0.37}, 2.2f, ember(Color::white(), 0.4f)),
           std::nullopt, frame);
    // Two-point gradients with a clear head and tail, nested and not.
    const ColorStops band{{0, Color{0, 0, 0, 0}}, {0.3f, Color{0, 0, 0, 0}}, {0.5f, Color{0.2f, 0.9f, 0.6f, 0.6f}},
                          {0.7f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0}}};
    s.fill(FillRule::NonZero, kId, RadialGradient{{w * 0.4, h * 0.5}, 3, {w * 0.45, h * 0.42}, static_cast<float>(h * 0.6), band},
           std::nullopt, frame);
    s.fill(FillRule::NonZero, kId, RadialGradient{{w * 0.1, h * 0.5}, 3, {w * 0.8, h * 0.42}, static_cast<float>(h * 0.2), band},
           std::nullopt, frame);
    // Transparent throughout.
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w / 2, h / 2}, static_cast<float>(h), {{0, Color{1, 1, 1, 0}}}),
           std::nullopt, frame);
    // Placed by whole-pixel scales and mirrors, partly off the frame, with
    // fractional edges outside it; under turned and stretched brushes.
    s.fill(FillRule::NonZero, Affine::scale(2, 3), RadialGradient::centered({w / 4, h / 6}, static_cast<float>(h / 8), ember(kTint, 0.5f)),
           std::nullopt, Rect{-3.25, 2, std::floor(w / 3), std::floor(h / 4)});
    s.fill(FillRule::NonZero, Affine::translate(w, 0) * Affine::scale(-1, 1),
           RadialGradient::centered({w / 3, h / 2}, static_cast<float>(h / 2), ember(Color{0.3f, 0.6f, 1, 0.8f}, 0.55f)),
           Affine::rotate_about(0.5, {w / 3, h / 2}) * Affine::scale(1.8, 0.5), Rect{3, -0.5, w - 7, h + 2.5});
    s.fill(FillRule::NonZero, Affine::translate(5, 7),
           RadialGradient::centered({w / 2, h / 3}, static_cast<float>(h / 3), vignette(0.45f)),
           Affine::skew(0.6, 0.1), Rect{0, 0, std::floor(w * 0.7), std::floor(h * 0.6)});
    s.fill(FillRule::NonZero, kId, SweepGradient{{w / 2, h / 2}, 0.3f, 4.0f, fading(kTint)}, std::nullopt,
           Rect{std::floor(w * 0.6), 4, w, std::floor(h * 0.3)});
    // Left to cairo: a fractional edge inside the frame, a turned rectangle.
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w / 2, h / 2}, static_cast<float>(h / 3), ember(kTint, 0.6f)),
           std::nullopt, Rect{w * 0.1 + 0.3, h * 0.2, w * 0.6, h * 0.8 + 0.5});
    s.fill(FillRule::NonZero, Affine::rotate_about(0.3, {w / 2, h / 2}),
           RadialGradient::centered({w / 2, h / 2}, static_cast<float>(h / 3), ember(kTint, 0.6f)), std::nullopt, frame);
    // Soft dots: glows in their bounding squares, whose fractional edges the
    // glow clears by a few pixels, by under a pixel, or does not clear.
    for (int i = 0; i < 8; ++i) {
        const double r = h * (0.04 + 0.05 * i) + 0.37 * i, a = 0.15 + 0.1 * i;
        const Point c{w * (0.1 + 0.11 * i) + 0.29 * i, h * (0.2 + 0.08 * i) - 0.41 * i};
        const ColorStops soft{{0, kTint.with_alpha(static_cast<float>(a))},
                              {0.4f, kTint.with_alpha(static_cast<float>(a / 2))},
                              {i % 3 == 2 ? 0.97f : 1.0f, kTint.with_alpha(0)}};
        s.fill(FillRule::NonZero, kId, RadialGradient::centered(c, static_cast<float>(r), soft), std::nullopt,
               Rect{c.x - r, c.y - r + (i % 4 == 1 ? 0.6 : 0), c.x + r, c.y + r});
    }
    // In a layer surface of its own (whole-pixel clip), and under a clip that is not.
    s.push_layer(Mix::Screen, 0.8f, kId, Rect{std::floor(w * 0.2), std::floor(h * 0.1), std::floor(w * 0.9), h});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.6, h * 0.5}, static_cast<float>(h / 2), ember(kTint, 0.6f)),
           std::nullopt, frame);
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.5, h * 0.5}, static_cast<float>(w / 2), vignette(0.6f)),
           std::nullopt, frame);
    s.pop_layer();
    s.push_layer(BlendMode{}, 1, kId, Circle{{w / 2, h / 2}, h * 0.4});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.4, h * 0.6}, static_cast<float>(h / 2), ember(kTint, 0.6f)),
           std::nullopt, frame);
    s.pop_layer();
    return s;
}

// Glows computed only where a layer's clip can let them through: wedges
// turned about the centre in Screen and plain layers, each filled by a turned
// rectangle with two glows (a kaleidoscope), a wedge nested in a circle, and
// a glyph-free fill and a thin ray inside a wedge.
Scene wedge_glows(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId, Color{0.02f, 0.02f, 0.04f, 1}, std::nullopt, Rect{0, 0, w, h});
    const double R = std::hypot(w, h) * 0.8;
    constexpr int kWedges = 7;
    for (int i = 0; i < kWedges; ++i) {
        const Affine turn = Affine::translate(w / 2 + 0.3, h / 2 - 0.2) * Affine::rotate(2 * kPi * i / kWedges + 0.1);
        Path wedge;
        wedge.move_to(0, 0).line_to(R, 0).line_to(R * std::cos(2 * kPi / kWedges), R * std::sin(2 * kPi / kWedges)).close();
        s.push_layer(i % 2 ? BlendMode{} : BlendMode{Mix::Screen}, i % 3 ? 0.85f : 1.0f, turn, wedge);
        s.fill(FillRule::NonZero, turn, RadialGradient::centered({R * 0.4, R * 0.18}, static_cast<float>(R / 2), fading(kTint)),
               std::nullopt, Rect{0, -R, R, R});
        s.fill(FillRule::NonZero, turn,
               RadialGradient::centered({R * 0.7, R * 0.3}, static_cast<float>(R / 3), {{0, Color{0.3f, 0.5f, 1, 0.8f}}, {0.6f, Color{0.3f, 0.5f, 1, 0}}}),
               std::nullopt, Rect{0, -R, R, R});
        s.pop_layer();
    }
    s.push_layer(BlendMode{}, 1, kId, Circle{{w / 2, h / 2}, h * 0.45});
    s.push_layer(Mix::Screen, 0.9f, Affine::rotate_about(0.4, {w / 2, h / 2}), Rect{w / 2, h / 2 - 3, w, h / 2 + h / 9});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.7, h * 0.55}, static_cast<float>(h / 2), fading(Color::white())),
           std::nullopt, Rect{0, 0, w, h});
    Path ray;
    ray.move_to(w / 2, h / 2).line_to(w, h * 0.6).line_to(w, h * 0.64).close();
    s.fill(FillRule::NonZero, kId, LinearGradient{{w / 2, 0}, {w, 0}, fading(kTint)}, std::nullopt, ray);
    s.pop_layer();
    s.pop_layer();
    return s;
}

// Screen and Lighten layers under clips that are no box: wedges with their
// apex at a fractional point reaching past the frame, opaque and faded, a
// Lighten layer nested in a Screen wedge under a triangle, a star under a
// scale and partly off the frame, a circle wholly off it, and Lighten layers
// under a whole-pixel and a fractional box.
Scene clipped_blends(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {w, h}, {{0, Color{0.1f, 0.2f, 0.35f, 1}}, {1, Color{0.5f, 0.1f, 0.2f, 1}}}},
           std::nullopt, Rect{0, 0, w, h});
    const double R = std::hypot(w, h);
    constexpr int kWedges = 5;
    const float fades[] = {1.0f, 0.85f, 0.5f};
    for (int i = 0; i < kWedges; ++i) {
        const Affine turn = Affine::translate(w * 0.45 + 0.37, h * 0.52 - 0.21) * Affine::rotate(2 * kPi * i / kWedges + 0.2);
        Path wedge;
        wedge.move_to(0, 0);
        for (int k = 0; k <= 4; ++k) wedge.line_to(R * std::cos(2 * kPi / kWedges * k / 4), R * std::sin(2 * kPi / kWedges * k / 4));
        wedge.close();
        s.push_layer(i % 2 ? Mix::Lighten : Mix::Screen, fades[i % 3], turn, wedge);
        s.fill(FillRule::NonZero, turn, RadialGradient::centered({R * 0.25, R * 0.1}, static_cast<float>(R / 3), fading(kTint)),
               std::nullopt, Rect{0, -R, R, R});
        s.fill(FillRule::NonZero, turn, Color{0.2f, 0.9f, 0.6f, 0.55f}, std::nullopt, Circle{{R * 0.2, R * 0.05}, h * 0.12});
        if (i == 2) {
            Path triangle;
            triangle.move_to(w * 0.1 + 0.3, h * 0.9 - 0.6).line_to(w * 0.5 + 0.45, h * 0.15 + 0.2).line_to(w * 0.7 - 0.1, h * 0.95).close();
            s.push_layer(Mix::Lighten, 0.7f, kId, triangle);
            s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.4, h * 0.6}, static_cast<float>(h / 2), fading(Color::white())),
                   std::nullopt, Rect{0, 0, w, h});
            s.pop_layer();
        }
        s.pop_layer();
    }
    Path star;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? h * 0.15 : h * 0.4, a = kPi * k / 5;
        k == 0 ? star.move_to(r * std::cos(a), r * std::sin(a)) : star.line_to(r * std::cos(a), r * std::sin(a));
    }
    star.close();
    const Affine star_at = Affine::translate(w * 0.85 + 0.5, h * 0.15 + 0.25) * Affine::scale(1.5, 0.8);
    s.push_layer(Mix::Lighten, 0.9f, star_at, star);
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.8, h * 0.2}, static_cast<float>(h / 2), fading(Color{1, 0.9f, 0.3f, 1})),
           std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    s.push_layer(Mix::Screen, 1, kId, Circle{{-h, -h}, h / 2});
    s.fill(FillRule::NonZero, kId, Color::white(), std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    s.push_layer(Mix::Screen, 0.8f, kId, Circle{{2.3, 1.6}, h / 3});
    s.fill(FillRule::NonZero, kId, Color{0.3f, 0.3f, 1, 0.8f}, std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    s.push_layer(Mix::Lighten, 0.6f, kId, Rect{3, 4, w / 2, h / 2});
    s.fill(FillRule::NonZero, kId, Color{0.9f, 0.8f, 0.1f, 0.7f}, std::nullopt, Circle{{w / 4, h / 4}, h / 5});
    s.pop_layer();
    s.push_layer(Mix::Lighten, 1, kId, Rect{w * 0.5 + 0.3, h * 0.5 + 0.6, w - 0.4, h - 0.7});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w * 0.75, h * 0.75}, static_cast<float>(h / 3), fading(kTint)),
           std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    return s;
}

// Grids of dots and lamps filled many times at whole-pixel offsets (a dot
// grid, an LED board): opaque and translucent colours over a gradient and
// over one another, inside a screen layer whose first fills are translucent
// copies, dots cut by the frame's and a layer's edges, rows at fractional
// heights, ellipses and rounded rectangles under a turn and a scale, and a
// lone shape that has no copies.
Scene dot_grid(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {w, h}, {{0, Color{0.1f, 0.1f, 0.3f, 1}}, {1, kTint}}},
           std::nullopt, Rect{0, 0, w, h});
    s.push_layer(Mix::Screen, 1, kId, Rect{0, 0, w, h});
    const double cell = 13;
    for (int row = 0; row * cell < h + cell; ++row)
        for (int col = 0; col * cell < w + cell; ++col) {
            const Point c{cell * (col + 0.5), cell * (row + 0.5) + 0.37 * (row % 3)};
            const float lit = static_cast<float>((row * 7 + col * 3) % 11) / 10;
            if ((row + col) % 3 == 0)
                s.fill(FillRule::NonZero, kId, RadialGradient::centered(c, 9, fading(Color{1, lit, 0.3f, 1})),
                       std::nullopt, Rect::from_center(c, 18, 18));
            const Color dot = lit > 0.6f ? Color{1, lit, 0.2f, 1} : Color{0.3f, 0.4f, lit, 0.1f + lit};
            s.fill(FillRule::NonZero, kId, dot, std::nullopt, Circle{c, lit > 0.6f ? 5.5 : 3.2});
        }
    s.pop_layer();
    s.push_layer(BlendMode{}, 1, kId, Rect{w * 0.25, h * 0.3, w * 0.75 + 0.5, h * 0.8});
    for (int i = 0; i < 12; ++i) {
        const Affine place = Affine::translate(9 + 17 * i, h / 2 + 0.25) * Affine::rotate(0.3) * Affine::scale(1.3, 0.8);
        s.fill(FillRule::NonZero, place, Color{0.9f, 0.9f, 1, 0.6f}, std::nullopt, Ellipse{{0, 0}, 6, 3, 0.2});
        s.fill(FillRule::EvenOdd, kId, Color{0.2f, 1, 0.5f, i % 2 ? 1.0f : 0.45f}, std::nullopt,
               RoundedRect::make(Rect::from_xywh(5 + 15 * i, h * 0.65, 11.5, 7.25), 3));
    }
    s.pop_layer();
    // Translucent copies first onto a layer's clear surface.
    s.push_layer(Mix::Screen, 0.8f, kId, Rect{0, 0, w, h / 2});
    for (int i = 0; i < 9; ++i)
        s.fill(FillRule::NonZero, kId, Color{0.4f, 0.8f, 1, 0.35f}, std::nullopt, Circle{{11.0 * i + 4, 9.5}, 4.4});
    s.pop_layer();
    s.fill(FillRule::NonZero, kId, Color{1, 1, 1, 0.3f}, std::nullopt, Circle{{w / 3, h / 3}, h / 4});
    return s;
}

// Glows whose rows mirror one another about the centre's row: centres on
// whole and half pixels (and a fractional one, which mirrors nothing), under
// a whole-pixel scale and a mirror, reaching past the frame, centred above
// it, sub-pixel, with clear tails and heads and sharp steps, in rectangles
// with fractional edges.
Scene mirrored_glows(double w, double h) {
    Scene s;
    const ColorStops sharp{{0, kTint}, {0.3f, kTint}, {0.3f, Color{0.2f, 0.6f, 1, 0.5f}}, {0.8f, Color{0.2f, 0.6f, 1, 0}}};
    const ColorStops head{{0, Color{0, 0, 0, 0}}, {0.4f, Color{0, 0, 0, 0}}, {1, Color{0.1f, 0, 0.2f, 0.8f}}};
    s.fill(FillRule::NonZero, kId, Color{0.04f, 0.02f, 0.03f, 1}, std::nullopt, Rect{0, 0, w, h});
    const Point centres[] = {{std::floor(w * 0.3), std::floor(h * 0.4)}, {std::floor(w * 0.6) + 0.5, std::floor(h * 0.5) + 0.5},
                             {w * 0.45 + 0.3, std::floor(h * 0.7)}, {w * 0.5 + 0.2, h * 0.35 + 0.37}, {w * 0.7, -40}};
    float radius = 0.4f;
    for (const Point& c : centres) {
        radius = radius * 7 + 3;  // 5.8, 43.6, 308.2, ...: sub-pixel steps to past the frame
        s.fill(FillRule::NonZero, kId, RadialGradient::centered(c, radius, fading(kTint)), std::nullopt, Rect{0, 0, w, h});
        s.fill(FillRule::NonZero, kId, RadialGradient::centered(c, radius / 2, sharp), std::nullopt,
               Rect{c.x - radius / 2 - 0.3, c.y - radius / 2 + 0.25, c.x + radius / 2 + 0.6, c.y + radius / 2 - 0.1});
    }
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w / 2, h / 2}, 0.3f, fading(Color::white())), std::nullopt,
           Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, Affine::scale(2, 3), RadialGradient::centered({w / 5, h / 6}, static_cast<float>(h / 7), sharp),
           std::nullopt, Rect{0, 0, std::floor(w / 2), std::floor(h / 3)});
    s.fill(FillRule::NonZero, Affine::translate(0, h) * Affine::scale(1, -1),
           RadialGradient::centered({w / 3, std::floor(h / 4)}, static_cast<float>(h / 3), fading(kTint)), std::nullopt,
           Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, kId, RadialGradient::centered({w / 2, h / 2}, static_cast<float>(w * 0.7), head),
           std::nullopt, Rect{0, 0, w, h});
    return s;
}

struct Case {
    const char* name;
    Scene (*make)(double w, double h);
    // Pixels that may differ by one 8-bit step, per thousand (none of the
    // cases: glyph and shape copies composite as cairo's fill does).
    int per_thousand_one_step = 0;
};

const Case kCases[] = {
    {"glows", glows},
    {"conical", conical},
    {"layered glows", layered_glows},
    {"clipped glows", clipped_glows},
    {"blurred bands", blurred_bands},
    {"text copies", text_copies},
    {"long line copies", long_line_copies},
    {"thin rays", thin_rays},
    {"layer stack", layer_stack},
    {"hatching", hatching},
    {"jolted layers", jolted_layers},
    {"framed glows", framed_glows},
    {"wedge glows", wedge_glows},
    {"dot grid", dot_grid},
    {"clipped blends", clipped_blends},
    {"mirrored glows", mirrored_glows},
};

::testing::AssertionResult agree(const Case& c, const ImageSurface& plain, const ImageSurface& fast) {
    const size_t pixels = static_cast<size_t>(plain.width()) * static_cast<size_t>(plain.height());
    return c.per_thousand_one_step == 0 ? same_pixels(plain, fast)
                                        : testing::near_pixels(plain, fast, 1, pixels * c.per_thousand_one_step / 1000);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One test case per scene.
class SceneFastReplay : public ::testing::TestWithParam<Case> {};

TEST_P(SceneFastReplay, AgreesWithPlainReplay) {
    const Case& c = GetParam();
    testing::expect_fast_as_plain(c.name, c.make, [&](const ImageSurface& plain, const ImageSurface& fast) {
        return agree(c, plain, fast);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFastReplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A thread keeps layer memory for a few nesting depths only, each under half
// again the largest layer it drew, however many replays and sizes go by.
TEST(SceneSpeedPaths, LayerMemoryAThreadKeepsStaysBounded) {
    const Color base{0.05f, 0.05f, 0.1f, 1};
    for (int round = 0; round < 6; ++round)
        for (auto [w, h] : {std::pair{160, 120}, {331, 187}, {97, 203}}) {
            ImageSurface out(w, h);
            render_cairo(layer_stack(w, h), out.get(), base, ReplayPath::Fast);
        }
    const size_t largest = size_t{331} * 187 * 4;
    EXPECT_GT(detail::layer_memory_held(), 0u);
    EXPECT_LE(detail::layer_memory_held(), 4 * largest * 3 / 2);
}

// The multiply kernel gives cairo's bytes for pixels of every kind: clear,
// opaque, translucent, white and black on either side, and colours brighter
// than their alpha (which saturate).
TEST(SceneSpeedPaths, MultiplyPixelMatchesCairo) {
    const uint32_t pixels[] = {0x00000000, 0xff000000, 0xffffffff, 0xff808080, 0x80402010, 0x80808080,
                               0x01010101, 0xfe7f3f01, 0x40404040, 0xc0a01060, 0xff00ff00, 0x7f7f007f, 0x10ffffff};
    ImageSurface src(1, 1), dst(1, 1);
    for (const uint32_t s : pixels)
        for (const uint32_t d : pixels) {
            *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(src.get())) = s;
            *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(dst.get())) = d;
            cairo_surface_mark_dirty(src.get());
            cairo_surface_mark_dirty(dst.get());
            cairo_t* cr = cairo_create(dst.get());
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_surface(cr, src.get(), 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(dst.get());
            const uint32_t want = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(dst.get()));
            EXPECT_EQ(multiply_pixel(s, d), want) << std::hex << s << " onto " << d;
        }
}

// The over kernel gives cairo's bytes: a source of every (alpha, channel)
// pair painted over backdrops of every channel value.
TEST(SceneSpeedPaths, OverPixelMatchesCairo) {
    ImageSurface src(256, 256), dst(256, 256);
    const int stride = cairo_image_surface_get_stride(src.get()) / 4;
    auto* sp = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(src.get()));
    auto* dp = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(dst.get()));
    const auto backdrop = [](uint32_t a, uint32_t d) { return (255 - a) << 24 | d << 16 | (d * 3 & 0xff) << 8 | (255 - d); };
    for (uint32_t d : {0u, 1u, 0x55u, 0x80u, 0xfeu, 0xffu}) {
        for (uint32_t a = 0; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c) {
                sp[a * stride + c] = a << 24 | (c * a / 255) << 16 | c << 8 | (255 - c) * a / 255;
                dp[a * stride + c] = backdrop(a, (d + c) & 0xff);
            }
        cairo_surface_mark_dirty(src.get());
        cairo_surface_mark_dirty(dst.get());
        cairo_t* cr = cairo_create(dst.get());
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst.get());
        int wrong = 0;
        for (uint32_t a = 0; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c) {
                const uint32_t s = sp[a * stride + c], want = dp[a * stride + c];
                if (over_pixel(s, backdrop(a, (d + c) & 0xff)) != want && ++wrong < 4)
                    ADD_FAILURE() << std::hex << s << " over " << backdrop(a, (d + c) & 0xff) << " gives " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SceneSpeedPaths, GlyphCopiesAreGroupedByShapeAtWholePixelOffsets) {
    if (testing::test_fonts().empty()) GTEST_SKIP() << "no font";
    Scene s;
    const GlyphRun base = text_line(100, 100, Affine::translate(10.5, 20.25), Color::white());
    for (int i = 0; i < 3; ++i) {
        GlyphRun copy = base;
        copy.transform = Affine::translate(10.5 + i, 20.25 - 2 * i);
        copy.brush = Color{0, 0, 0, 0.1f * i};
        s.draw_glyphs(copy);
        copy.transform = Affine::translate(10.75 + i, 20.25);  // another fraction: not a copy of the first
        s.draw_glyphs(copy);
    }
    GlyphRun bigger = base;
    bigger.font_size *= 2;
    s.draw_glyphs(bigger);
    s.draw_glyphs(bigger);  // only twice
    const GlyphCopies copies = find_glyph_copies(s.commands());
    ASSERT_EQ(copies.groups.size(), 2u);
    EXPECT_EQ(copies.groups[0].commands, (std::vector<size_t>{0, 2, 4}));
    EXPECT_EQ(copies.groups[0].offsets, (std::vector<Point>{{0, 0}, {1, -2}, {2, -4}}));
    EXPECT_EQ(copies.groups[1].commands, (std::vector<size_t>{1, 3, 5}));
    EXPECT_EQ(copies.group_of, (std::vector<int>{0, 1, 0, 1, 0, 1, -1, -1}));
    // The first copy matters where some copy, moved by its offset, meets the canvas.
    const PixelBox reach = first_copy_reach(copies.groups[0], {0, 0, 100, 100});
    EXPECT_EQ(std::tuple(reach.x0, reach.y0, reach.x1, reach.y1), std::tuple(-2, 0, 100, 104));
}

// A copy composited from the first copy's coverage has the pixels of the
// copy's own fill, in an opaque and a translucent colour; a copy cut by the
// clip is left to the fill.
TEST(SceneSpeedPaths, GlyphCoverageCompositesACopyAsItsFill) {
    if (testing::test_fonts().empty()) GTEST_SKIP() << "no font";
    const int w = 120, h = 90;
    const GlyphRun first = text_line(w, h, Affine::translate(10.25, 40.5), Color::white());
    const GlyphCoverage coverage(first, {0, 0, w, h});
    for (const Color colour : {Color{0.9f, 0.5f, 0.1f, 1}, Color{0.2f, 0.9f, 0.6f, 0.45f}}) {
        GlyphRun copy = first;
        copy.transform = Affine::translate(10.25 + 7, 40.5 + 13);
        copy.brush = colour;
        Scene fill;
        fill.fill(FillRule::NonZero, kId, Color{0.1f, 0.2f, 0.7f, 1}, std::nullopt, Rect{0, 0, w, h});
        Scene composited = fill;
        fill.draw_glyphs(copy);
        ImageSurface want(w, h), got(w, h);
        render_cairo(fill, want.get(), Color::black(), ReplayPath::Plain);
        render_cairo(composited, got.get(), Color::black(), ReplayPath::Plain);
        cairo_t* cr = cairo_create(got.get());
        EXPECT_TRUE(coverage.composite(cr, {7, 13}, colour));
        cairo_rectangle(cr, 0, 0, w, 60);
        cairo_clip(cr);
        EXPECT_FALSE(coverage.composite(cr, {7, 13}, colour));  // cut by the clip
        cairo_destroy(cr);
        cairo_surface_flush(got.get());
        EXPECT_TRUE(same_pixels(want, got));
    }
}

// Of a very long line only the glyphs near where some copy can show are kept:
// the coverage spans the canvas and a margin, not the line.
TEST(SceneSpeedPaths, GlyphCoverageKeepsOnlyGlyphsNearTheReach) {
    if (testing::test_fonts().empty()) GTEST_SKIP() << "no font";
    const Scene s = long_line_copies(160, 120);
    const auto& first = std::get<DrawGlyphs>(s.commands().front()).run;
    const GlyphCoverage coverage(first, {-6, -6, 160, 120});
    const PixelBox e = coverage.extent();
    ASSERT_FALSE(e.empty());
    EXPECT_GE(e.x0, -6 - 64);
    EXPECT_GE(e.y0, -6 - 64);
    EXPECT_LE(e.x1, 160 + 64);
    EXPECT_LE(e.y1, 120 + 64);
}

// Frame `frame` of lines that have settled: each drawn where it was on the
// frame before, only its colour changing. Lone runs, opaque and translucent,
// at fractional places, under a turn, cut by the canvas's edge, inside a
// rectangle layer, a circle layer and a screen layer, over a background; one
// fading in.
Scene settled_lines(double w, double h, int frame) {
    Scene s;
    if (testing::test_fonts().empty()) return s;
    const float k = 0.15f * static_cast<float>(frame);
    s.fill(FillRule::NonZero, kId, Color{0.2f, 0.25f, 0.4f, 1}, std::nullopt, Rect{0, 0, w, h});
    s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.05 + 0.3, h * 0.3 + 0.6), Color{1, 1 - k, 0.5f, 1}));
    GlyphRun fading_in = text_line(w, h, Affine::translate(w * 0.1, h * 0.5), Color{0.3f, 0.8f, 1, 0.3f + k});
    fading_in.brush_alpha = 0.4f + k;
    s.draw_glyphs(fading_in);
    s.draw_glyphs(text_line(w, h, Affine::rotate_about(0.3, {w / 2, h / 2}) * Affine::translate(w * 0.2, h * 0.6),
                            Color{1, 0.4f, 0.2f, 1}));
    s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.7 + 0.5, h * 0.9), Color{0.9f, 0.9f, k, 0.8f}));
    s.push_layer(BlendMode{}, 1, kId, Rect{2.5, 3, w - 7, h - 5});
    s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.05, h * 0.7 + 0.25), Color{k, 1, 0.3f, 1}));
    s.pop_layer();
    s.push_layer(BlendMode{}, 1, kId, Circle{{w / 2, h / 2}, h * 0.4});
    s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.1 + 0.7, h * 0.4), Color{1, 1, 1, 0.6f}));
    s.pop_layer();
    s.push_layer(Mix::Screen, 0.8f, kId, Rect{0, 0, w, h});
    s.draw_glyphs(text_line(w, h, Affine::translate(w * 0.15, h * 0.2 + 0.5), Color{0.9f, 0.2f + k, 0.2f, 0.7f}));
    s.pop_layer();
    return s;
}

// A thread keeps a run's coverage once it sees the run again at the same
// place, and composites the frames after from it: every frame, whole and in
// bands, has the plain replay's pixels.
TEST(SceneSpeedPaths, SettledLinesReplayAsTheirFill) {
    if (testing::test_fonts().empty()) GTEST_SKIP() << "no font";
    const int w = 160, h = 120;
    const Color base{0.05f, 0.05f, 0.1f, 1};
    ImageSurface fast(w, h), fast_bands(w, h);
    util::BandPool pool(3);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        const Scene s = settled_lines(w, h, frame);
        ImageSurface plain(w, h);
        render_cairo(s, plain.get(), base, ReplayPath::Plain);
        render_cairo(s, fast.get(), base, ReplayPath::Fast);
        render_cairo_bands(s, fast_bands.get(), base, pool, ReplayPath::Fast);
        EXPECT_TRUE(same_pixels(plain, fast));
        EXPECT_TRUE(same_pixels(plain, fast_bands));
    }
}

// Kept from the third sighting of a run at one place and canvas, whatever
// its colour; a run moved, in a gradient or on another canvas is another.
TEST(SceneSpeedPaths, AThreadKeepsARunSeenAgainAtTheSamePlace) {
    if (testing::test_fonts().empty()) GTEST_SKIP() << "no font";
    const PixelBox canvas{0, 0, 120, 90};
    const GlyphRun run = text_line(120, 90, Affine::translate(10.25, 40.5), Color::white());
    EXPECT_EQ(kept_glyph_coverage(run, canvas), nullptr);
    EXPECT_EQ(kept_glyph_coverage(run, canvas), nullptr);
    const GlyphCoverage* kept = kept_glyph_coverage(run, canvas);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->extent().empty());
    GlyphRun recoloured = run;
    recoloured.brush = Color{0.2f, 0.9f, 0.6f, 0.45f};
    recoloured.brush_alpha = 0.5f;
    EXPECT_EQ(kept_glyph_coverage(recoloured, canvas), kept);

    GlyphRun moved = run;
    moved.transform = Affine::translate(11.25, 40.5);
    GlyphRun glyph_moved = run;
    glyph_moved.glyphs.back().x += 0.5f;
    GlyphRun gradient = run;
    gradient.brush = LinearGradient{{0, 0}, {120, 0}, {{0, kTint}, {1, Color::white()}}};
    for (int sighting = 0; sighting < 2; ++sighting) {
        for (const GlyphRun* other : {&moved, &glyph_moved, &gradient})
            EXPECT_EQ(kept_glyph_coverage(*other, canvas), nullptr);
        EXPECT_EQ(kept_glyph_coverage(run, {0, 0, 120, 45}), nullptr);
    }
    const GlyphCoverage* kept_moved = kept_glyph_coverage(moved, canvas);
    EXPECT_NE(kept_moved, nullptr);
    EXPECT_NE(kept_moved, kept);
    EXPECT_EQ(kept_glyph_coverage(gradient, canvas), nullptr);
    EXPECT_EQ(kept_glyph_coverage(run, canvas), kept);
}

// A run too large to keep is not kept however often it comes.
TEST(SceneSpeedPaths, AThreadKeepsNoRunLargerThanALine) {
    if (testing::test_fonts().empty()) GTEST_SKIP() << "no font";
    const PixelBox canvas{0, 0, 4000, 4000};
    GlyphRun huge = text_line(4000, 4000, Affine::translate(10, 3000), Color::white());
    huge.font_size = 3000;
    for (int sighting = 0; sighting < 5; ++sighting) EXPECT_EQ(kept_glyph_coverage(huge, canvas), nullptr);
}

TEST(SceneSpeedPaths, GlowReachIsBoundedOnlyWhenTheEndIsTransparent) {
    const auto glow = RadialGradient::centered({50, 40}, 10, fading(kTint));
    const auto reach = brush_reach(glow, kId, 1);
    ASSERT_TRUE(reach);
    EXPECT_LE(reach->x0, 39);
    EXPECT_GE(reach->x1, 61);
    EXPECT_LE(reach->y0, 29);
    EXPECT_GE(reach->y1, 51);
    EXPECT_LT(reach->width(), 30);
    // Placed by a scale of 2 (device to brush halves), the box doubles.
    const auto scaled = brush_reach(glow, Affine::scale(0.5), 1);
    ASSERT_TRUE(scaled);
    EXPECT_LE(scaled->x0, 79);
    EXPECT_GE(scaled->x1, 121);

    const auto opaque_end = RadialGradient::centered({50, 40}, 10, {{0, kTint}, {1, kTint}});
    EXPECT_FALSE(brush_reach(opaque_end, kId, 1));
    EXPECT_FALSE(brush_reach(LinearGradient{{0, 0}, {10, 0}, fading(kTint)}, kId, 1));
    // Circles that are not nested, or shrink, paint beyond the end circle.
    EXPECT_FALSE(brush_reach(RadialGradient{{0, 0}, 1, {30, 0}, 10, fading(kTint)}, kId, 1));
    EXPECT_FALSE(brush_reach(RadialGradient{{0, 0}, 10, {0, 0}, 1, fading(kTint)}, kId, 1));
    EXPECT_TRUE(brush_reach(RadialGradient{{0, 0}, 1, {3, 0}, 10, fading(kTint)}, kId, 1));
}

// Outside the runs a radial gradient's rows report, the plain replay's
// pixels are all transparent: clear tails and heads at many radii, nested
// two-point gradients, under turned, stretched and skewed placements.
TEST(SceneSpeedPaths, RadialRowsSpanEveryPaintedPixel) {
    const ColorStops tail{{0, kTint}, {0.6f, kTint.with_alpha(0)}};
    const ColorStops head{{0, Color{0, 0, 0, 0}}, {0.45f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.7f}}};
    const ColorStops ring{{0, Color{0, 0, 0, 0}}, {0.3f, Color{0, 0, 0, 0}}, {0.5f, kTint}, {0.7f, kTint.with_alpha(0)}};
    const RadialGradient cases[] = {
        RadialGradient::centered({40, 30}, 35, tail),   RadialGradient::centered({-20, 50}, 90, head),
        RadialGradient::centered({60, 45}, 50, ring),   RadialGradient::centered({60.5, 45.5}, 2.5f, ring),
        RadialGradient{{50, 40}, 4, {58, 36}, 45, ring}, RadialGradient{{30, 60}, 0, {36, 60}, 70, head},
    };
    const Affine placements[] = {kId, Affine::rotate(0.7) * Affine::scale(0.6, 1.7),
                                 Affine::skew(0.5, -0.2) * Affine::translate(-10, 5), Affine::scale(-1, 1) * Affine::translate(-130, 0)};
    constexpr int kW = 130, kH = 100;
    std::vector<uint32_t> pixels(kW * kH);
    int any_painted = 0;
    for (const RadialGradient& g : cases)
        for (const Affine& m : placements) {
            ASSERT_TRUE(gradient_pixels(g, m, 1, {pixels.data(), kW, {0, 0, kW, kH}}, ReplayPath::Plain));
            const RadialRows rows(g, m, 1);
            ASSERT_TRUE(rows.paints());
            int painted = 0, spanned = 0;
            for (int y = 0; y < kH; ++y) {
                Span spans[2];
                const int n = rows.spans(y, 0, kW, spans);
                for (int x = 0; x < kW; ++x) {
                    bool in = false;
                    for (int i = 0; i < n; ++i) in = in || (spans[i].x0 <= x && x < spans[i].x1);
                    painted += pixels[y * kW + x] != 0;
                    spanned += in;
                    if (!in) { ASSERT_EQ(pixels[y * kW + x], 0u) << "pixel " << x << ", " << y; }
                }
            }
            // Where a third is clear, the runs skip some of it.
            if (painted < kW * kH * 2 / 3) { EXPECT_LT(spanned, kW * kH); }
            any_painted += painted;
        }
    EXPECT_GT(any_painted, kW * kH);
}

// Rows copied from their mirror rows equal rows computed on their own: glows
// centred on whole, half and fractional pixels, at sub-pixel to wider than
// the rows, under whole-pixel scales, mirrors and a turn, asked for top down
// over their runs, some in parts as the check of a rectangle's edges asks.
TEST(SceneSpeedPaths, MirroredRadialRowsEqualComputedOnes) {
    const ColorStops sharp{{0, kTint}, {0.5f, kTint}, {0.5f, Color{0.1f, 0.8f, 0.4f, 0.6f}}, {0.9f, Color{0, 0, 0, 0}}};
    const ColorStops head{{0, Color{0, 0, 0, 0}}, {0.3f, Color{0, 0, 0, 0}}, {1, kTint}};
    struct Case {
        const char* name;
        Point centre;
        float radius;
        ColorStops stops;
        Affine to_brush;
    };
    const Case cases[] = {
        {"whole pixel", {40, 30}, 25, sharp, kId},
        {"half pixel", {40.5, 30.5}, 60, fading(kTint), kId},
        {"fraction", {40.25, 30.3}, 25, sharp, kId},
        {"sub-pixel", {20, 12.5}, 0.7f, fading(kTint), kId},
        {"wider than the rows", {65, 40}, 400, head, kId},
        {"centre above the rows", {30, -20}, 50, fading(kTint), kId},
        {"whole-pixel scale", {20, 10}, 12, sharp, Affine::scale(0.5, 1.0 / 3)},
        {"mirror", {40, -30}, 30, sharp, Affine::scale(1, -1)},
        {"turned", {40, 30}, 25, sharp, Affine::rotate_about(0.4, {40, 30})},
    };
    constexpr int kW = 130, kH = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RadialGradient g = RadialGradient::centered(c.centre, c.radius, c.stops);
        const RadialRows rows(g, c.to_brush, 0.9);
        if (!rows.paints()) continue;
        std::vector<uint32_t> got(kW), want(kW);
        for (int y = -3; y < kH; ++y) {
            Span spans[2];
            const int n = rows.spans(y, 0, kW, spans);
            for (int i = 0; i < n; ++i) {
                // The first and last columns on their own, then the run.
                for (auto [x0, x1] : {std::pair{spans[i].x0, spans[i].x0 + 1}, {spans[i].x1 - 1, spans[i].x1},
                                      {spans[i].x0, spans[i].x1}}) {
                    const RadialRows fresh(g, c.to_brush, 0.9);
                    fresh.row(y, x0, x1, want.data());
                    rows.row(y, x0, x1, got.data());
                    for (int x = x0; x < x1; ++x) ASSERT_EQ(got[x], want[x]) << "row " << y << " x " << x;
                }
            }
        }
    }
}

TEST(SceneSpeedPaths, CircleSpanHoldsEveryPixelCentreInTheCircle) {
    const Circle circle{{3, -2}, 17};
    for (const Affine& to_brush : {kId, Affine::rotate(0.7) * Affine::scale(0.3, 1.9) * Affine::translate(-40, -30),
                                   Affine::skew(0.8, -0.2) * Affine::translate(-20, -25)}) {
        for (int y = -80; y < 120; ++y) {
            const Span span = circle_span(circle, to_brush, y);
            for (int x = -200; x < 200; ++x) {
                const Point p = to_brush.apply({x + 0.5, y + 0.5});
                if (std::hypot(p.x - circle.center.x, p.y - circle.center.y) <= circle.radius) {
                    EXPECT_LE(span.x0, x) << "row " << y;
                    EXPECT_GT(span.x1, x) << "row " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace scene
