// Layers (mix modes, opacity, clips, compositions) and skipping of bad commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "render_helpers.h"

namespace scene {
namespace {

using testing::kId;
using testing::near;
using testing::render;

using Rgb = std::array<double, 3>;

// Reference blend functions of the compositing model, B(Cb, Cs).
double separable(Mix m, double cb, double cs) {
    auto screen = [](double b, double s) { return b + s - b * s; };
    // Doubles the source and picks multiply or screen by its half. With b = 0.4, s = 0.25 gives
    // 0.4 * 0.5 = 0.2 and s = 0.75 gives screen(0.4, 0.5) = 0.7. Both branches return b at s =
    // 0.5, so there is no jump.
    auto hard_light = [&](double b, double s) { return s <= 0.5 ? b * 2 * s : screen(b, 2 * s - 1); };
    switch (m) {
        case Mix::Normal: return cs;
        case Mix::Multiply: return cb * cs;
        case Mix::Screen: return screen(cb, cs);
        // The arguments are swapped on purpose: in Overlay the backdrop, not the source, decides
        // between multiply and screen.
        case Mix::Overlay: return hard_light(cs, cb);
        case Mix::Darken: return std::min(cb, cs);
        case Mix::Lighten: return std::max(cb, cs);
        // The order of the tests matters. A black backdrop stays black even under a white source,
        // where the division would be 0 / 0. Otherwise cb = 0.2 and cs = 0.7 give 0.2 / 0.3, about
        // 0.67.
        case Mix::ColorDodge: return cb == 0 ? 0 : cs == 1 ? 1 : std::min(1.0, cb / (1 - cs));
        // The mirror of ColorDodge: a white backdrop is settled first, then a black source, which
        // would divide by zero. For cb = 0.9 and cs = 0.25 the result is 1 - 0.1 / 0.25 = 0.6.
        case Mix::ColorBurn: return cb == 1 ? 1 : cs == 0 ? 0 : 1 - std::min(1.0, (1 - cb) / cs);
        case Mix::HardLight: return hard_light(cb, cs);
        case Mix::SoftLight: {
            if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
            // The polynomial replaces the square root for dark backdrops, where the root is too
            // steep. The two meet at cb = 0.25, where both give 0.5.
            const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
            return cb + (2 * cs - 1) * (d - cb);
        }
        case Mix::Difference: return std::fabs(cb - cs);
        case Mix::Exclusion: return cb + cs - 2 * cb * cs;
        // The four modes that mix channels are handled in blend and do not get here.
        default: return 0;
    }
}

// The weights add up to 1, so adding the same amount to each channel changes the result by exactly
// that amount. set_lum relies on this.
double lum(Rgb c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
double sat(Rgb c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

// Brings a colour back into 0..1 by drawing its channels towards their luminosity, which therefore
// stays the same. For {1.2, 0.5, 0.1} the luminosity is 0.666 and the largest channel lands on
// exactly 1.
Rgb clip_color(Rgb c) {
    // All three values are taken before the loop changes c, so each channel is scaled by the same
    // factor. The divisions below are sound while the luminosity lies in 0..1, as then l > n when
    // n < 0 and x > l when x > 1.
    const double l = lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0) v = l + (v - l) * l / (l - n);
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb set_lum(Rgb c, double l) {
    // The shift can push a channel out of range, so clip_color has to follow it.
    const double d = l - lum(c);
    return clip_color({c[0] + d, c[1] + d, c[2] + d});
}

// Stretches the channels so that the smallest becomes 0 and the largest s, with the middle one in
// proportion: {0.2, 0.5, 0.8} with s = 0.4 becomes {0, 0.2, 0.4}. A grey has no spread to stretch
// and gives black, which also avoids dividing by zero.
Rgb set_sat(Rgb c, double s) {
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = mx > mn ? (c[i] - mn) * s / (mx - mn) : 0;
    return out;
}

// Takes the backdrop first and the source second, as separable does. Where both saturation and
// luminosity are set, luminosity comes last, because set_sat changes it.
Rgb blend(Mix m, Rgb cb, Rgb cs) {
    switch (m) {
        case Mix::Hue: return set_lum(set_sat(cs, sat(cb)), lum(cb));
        case Mix::Saturation: return set_lum(set_sat(cb, sat(cs)), lum(cb));
        case Mix::Color: return set_lum(cs, lum(cb));
        case Mix::Luminosity: return set_lum(cb, lum(cs));
        default: return {separable(m, cb[0], cs[0]), separable(m, cb[1], cs[1]), separable(m, cb[2], cs[2])};
    }
}

// Rounds to the nearest 8-bit level, so that 0.5 becomes 128 / 255. The formula then starts from
// the values a pixel can hold, and input rounding does not count as a blending error.
double q8(double v) { return std::round(v * 255) / 255; }

// The fill covers the whole 8 x 8 canvas, so the result depends only on the mode, the opacity, the
// colour and the clip.
Scene layer_with_fill(BlendMode mode, float alpha, Color fill, const Shape& clip = Rect{0, 0, 8, 8}) {
    Scene s;
    s.push_layer(mode, alpha, kId, clip);
    s.fill(FillRule::NonZero, kId, fill, std::nullopt, Rect{0, 0, 8, 8});
    s.pop_layer();
    return s;
}

TEST(SceneCairoLayer, EveryMixModeMatchesItsFormula) {
    // No channel is 0 or 1, so the special cases of dodge and burn stay out of play, while the
    // pairs fall on both sides of the 0.5 thresholds.
    const std::vector<std::pair<Rgb, Rgb>> pairs = {
        {{0.2, 0.5, 0.8}, {0.7, 0.3, 0.6}},
        {{0.9, 0.1, 0.4}, {0.25, 0.8, 0.5}},
        {{0.6, 0.6, 0.2}, {0.1, 0.4, 0.9}},
    };
    const Mix all[] = {Mix::Normal,    Mix::Multiply,  Mix::Screen,     Mix::Overlay,   Mix::Darken,
                       Mix::Lighten,   Mix::ColorDodge, Mix::ColorBurn, Mix::HardLight, Mix::SoftLight,
                       Mix::Difference, Mix::Exclusion, Mix::Hue,       Mix::Saturation, Mix::Color,
                       Mix::Luminosity};
    for (Mix m : all) {
        for (const auto& [b, s] : pairs) {
            SCOPED_TRACE(::testing::Message() << "mix " << static_cast<int>(m));
            const Rgb cb{q8(b[0]), q8(b[1]), q8(b[2])}, cs{q8(s[0]), q8(s[1]), q8(s[2])};
            // Base and source are both opaque, which leaves the blend function alone to decide the
            // pixel; with partial alpha the unblended colours would be mixed in as well.
            const Color base{float(cb[0]), float(cb[1]), float(cb[2]), 1};
            const Color src{float(cs[0]), float(cs[1]), float(cs[2]), 1};
            const Rgb want = blend(m, cb, cs);
            const ImageSurface img = render(layer_with_fill(m, 1, src), 8, 8, base);
            EXPECT_TRUE(near(img.pixel(4, 4), {float(want[0]), float(want[1]), float(want[2]), 1}, 3));
        }
    }
}

TEST(SceneCairoLayer, MixLayerOpacityScalesTheBlend) {
    const ImageSurface img = render(layer_with_fill(Mix::Multiply, 0.5f, {0.2f, 0.2f, 0.2f, 1}), 8, 8, Color::white());
    // Half of white and half of white x 0.2.
    EXPECT_TRUE(near(img.pixel(4, 4), {0.6f, 0.6f, 0.6f, 1}, 2));
}

TEST(SceneCairoLayer, OpacityAppliesToTheLayerAsAWhole) {
    Scene s;
    // The two fills overlap from x = 10 to 20. If the opacity were applied to each fill, the
    // overlap would come out at 0.25 and not 0.5.
    s.push_layer(Mix::Normal, 0.5f, kId, Rect{0, 0, 32, 32});
    s.fill(FillRule::NonZero, kId, Color::black(), std::nullopt, Rect{0, 0, 20, 32});
    s.fill(FillRule::NonZero, kId, Color::black(), std::nullopt, Rect{10, 0, 32, 32});
    s.pop_layer();
    const ImageSurface img = render(s);
    EXPECT_TRUE(near(img.pixel(5, 5), {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(near(img.pixel(15, 5), {0.5f, 0.5f, 0.5f, 1}));  // overlap no darker
    EXPECT_TRUE(near(img.pixel(25, 5), {0.5f, 0.5f, 0.5f, 1}));
}

TEST(SceneCairoLayer, ClipShapeUnderItsTransformBoundsTheContent) {
    for (float alpha : {1.0f, 0.999f}) {  // plain clip and a group
        Scene s;
        // The transform belongs to the clip alone and turns the unit circle into one of radius 10
        // round (16, 16); the fill keeps its own coordinates. The centre of pixel (16, 24) is
        // about 8.5 away and inside, that of (16, 28) about 12.5 away and outside.
        s.push_layer(Mix::Normal, alpha, Affine::translate(16, 16) * Affine::scale(10), Circle{{0, 0}, 1});
        s.fill(FillRule::NonZero, kId, Color::black(), std::nullopt, Rect{0, 0, 32, 32});
        s.pop_layer();
        const ImageSurface img = render(s);
        EXPECT_TRUE(near(img.pixel(16, 16), Color::black()));
        EXPECT_TRUE(near(img.pixel(16, 24), Color::black()));
        EXPECT_TRUE(near(img.pixel(2, 2), Color::white()));
        EXPECT_TRUE(near(img.pixel(16, 28), Color::white()));
    }
}

TEST(SceneCairoLayer, NestedLayersIntersectTheirClips) {
    Scene s;
    s.push_layer(Mix::Normal, 1, kId, Rect{0, 0, 20, 32});
    // Only x from 10 to 20 is inside both clips. The magenta expected there also needs the inner
    // layer to see the blue base through the outer one: blended in an isolated, empty group, the
    // red would stay plain red.
    s.push_layer(Mix::Screen, 1, kId, Rect{10, 0, 32, 32});
    s.fill(FillRule::NonZero, kId, Color{1, 0, 0, 1}, std::nullopt, Rect{0, 0, 32, 32});
    s.pop_layer();
    s.pop_layer();
    const ImageSurface img = render(s, 32, 32, {0, 0, 1, 1});
    EXPECT_TRUE(near(img.pixel(15, 5), {1, 0, 1, 1}));  // red screened over blue
    EXPECT_TRUE(near(img.pixel(5, 5), {0, 0, 1, 1}));
    EXPECT_TRUE(near(img.pixel(25, 5), {0, 0, 1, 1}));
}

TEST(SceneCairoLayer, CompositionOtherThanSourceOver) {
    // DestOut removes the destination where the source is opaque, so only the fill's alpha counts
    // and its black never shows.
    const ImageSurface img = render(layer_with_fill({Mix::Normal, Compose::DestOut}, 1, Color::black(), Rect{0, 0, 4, 8}),
                                    8, 8, Color::white());
    EXPECT_EQ(img.pixel(2, 2).a, 0);     // punched out inside the clip
    EXPECT_EQ(img.pixel(6, 2).a, 255);   // untouched outside it
}

TEST(SceneCairoLayer, UnbalancedPopsAreIgnoredAndOpenLayersClosed) {
    Scene s;
    // This pop has no layer to close and must not disturb the push after it. That push is never
    // popped, so the half-strength grey shows that the end of the scene closes it and still
    // applies its opacity.
    s.pop_layer();
    s.push_layer(Mix::Normal, 0.5f, kId, Rect{0, 0, 8, 8});
    s.fill(FillRule::NonZero, kId, Color::black(), std::nullopt, Rect{0, 0, 8, 8});
    const ImageSurface img = render(s, 8, 8);
    EXPECT_TRUE(near(img.pixel(4, 4), {0.5f, 0.5f, 0.5f, 1}));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each case adds one bad command in black and then a red fill over the left half. Red on the left
// shows that replay went on; white on the right shows that the bad command left no mark. An error
// in a cairo context sticks and turns later drawing into nothing, so one bad command could
// otherwise blank the rest of the frame.
TEST(SceneCairoSkip, BadCommandsAreSkippedAndTheFrameGoesOn) {
    const Rect all{0, 0, 8, 8};
    const Color black = Color::black();
    Path bad_path;
    bad_path.verbs = {Path::Verb::Move, Path::Verb::Line};
    // Two verbs need two points, but there is only one, so following the verbs blindly would read
    // past the end.
    bad_path.points = {{0, 0}};
    struct Case {
        const char* name;
        std::function<void(Scene&)> add;
    };
    const std::vector<Case> cases = {
        {"NaN in a shape", [&](Scene& s) { s.fill(FillRule::NonZero, kId, black, std::nullopt, Rect{0, 0, kNaN, 8}); }},
        {"singular transform", [&](Scene& s) { s.fill(FillRule::NonZero, Affine::scale(0, 1), black, std::nullopt, all); }},
        {"infinite transform",
         [&](Scene& s) { s.fill(FillRule::NonZero, Affine::translate(kInf, 0), black, std::nullopt, all); }},
        {"NaN colour", [&](Scene& s) { s.fill(FillRule::NonZero, kId, Color{float(kNaN), 0, 0, 1}, std::nullopt, all); }},
        {"singular brush transform",
         [&](Scene& s) {
             s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {1, 0}, {{0, black}}}, Affine::scale(0), all);
         }},
        {"negative radial radius",
         [&](Scene& s) {
             s.fill(FillRule::NonZero, kId, RadialGradient{{4, 4}, -1, {4, 4}, 4, {{0, black}}}, std::nullopt, all);
         }},
        {"path with missing points", [&](Scene& s) { s.fill(FillRule::NonZero, kId, black, std::nullopt, bad_path); }},
        {"negative dash",
         [&](Scene& s) { s.stroke(Stroke::make(2).with_dashes(0, {2, -1}), kId, black, std::nullopt, all); }},
        {"all-zero dashes",
         [&](Scene& s) { s.stroke(Stroke::make(2).with_dashes(0, {0, 0}), kId, black, std::nullopt, all); }},
        {"dashes too fine to count",
         [&](Scene& s) { s.stroke(Stroke::make(2).with_dashes(0, {1e-9, 1e-9}), kId, black, std::nullopt, all); }},
        {"NaN stroke width", [&](Scene& s) { s.stroke(Stroke::make(kNaN), kId, black, std::nullopt, all); }},
        {"NaN blur", [&](Scene& s) { s.draw_blurred_rounded_rect(kId, all, black, 0, kNaN); }},
        {"singular blur transform", [&](Scene& s) { s.draw_blurred_rounded_rect(Affine::scale(0), all, black, 0, 2); }},
        {"NaN image alpha",
         [&](Scene& s) {
             // Four bytes are the right size for a 1 x 1 image, so the alpha is the only thing
             // wrong here.
             s.draw_image(Image{std::make_shared<const std::vector<uint8_t>>(4, uint8_t{0}), 1, 1}, kId, float(kNaN));
         }},
        {"image with a short buffer",
         [&](Scene& s) { s.draw_image(Image{std::make_shared<const std::vector<uint8_t>>(4, uint8_t{0}), 2, 2}, kId); }},
        {"glyphs under a NaN transform",
         [&](Scene& s) {
             GlyphRun run;
             run.transform = Affine::translate(kNaN, 0);
             run.glyphs = {{1, 0, 0}};
             s.draw_glyphs(run);
         }},
        {"layer with a singular clip transform",
         [&](Scene& s) {
             // The push cannot be drawn, yet it must still count as a layer: its fill stays
             // hidden, and its pop ends the hiding so that the red fill shows.
             s.push_layer(Mix::Multiply, 1, Affine::scale(0), all);
             s.fill(FillRule::NonZero, kId, black, std::nullopt, all);  // hidden with its layer
             s.pop_layer();
         }},
        {"layer with NaN alpha",
         [&](Scene& s) {
             s.push_layer(Mix::Normal, float(kNaN), kId, all);
             // This layer is valid in itself, so its fill would show if hiding were not passed on
             // to nested layers. Both pops have to be matched before drawing resumes.
             s.push_layer(Mix::Normal, 1, kId, all);  // nested inside the hidden one
             s.fill(FillRule::NonZero, kId, black, std::nullopt, all);
             s.pop_layer();
             s.pop_layer();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps one bad command from hiding the effect of another.
        Scene s;
        c.add(s);
        // The command after the bad one still draws, and the bad one drew nothing.
        s.fill(FillRule::NonZero, kId, Color{1, 0, 0, 1}, std::nullopt, Rect{0, 0, 4, 8});
        const ImageSurface img = render(s, 8, 8);
        EXPECT_TRUE(near(img.pixel(2, 4), {1, 0, 0, 1}));
        EXPECT_TRUE(near(img.pixel(6, 4), Color::white()));
    }
}

}  // namespace
}  // namespace scene
