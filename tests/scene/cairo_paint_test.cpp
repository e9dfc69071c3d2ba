// Fills, strokes and brushes replayed by cairo, checked on small surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "render_helpers.h"

namespace scene {
namespace {

using testing::kId;
using testing::near;
using testing::render;
using testing::same_pixels;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack = Color::black();
constexpr Color kWhite = Color::white();

// Builds a scene holding a single fill. The brush transform and the shape transform are separate
// arguments, so a test can move a gradient within a shape or move both together; with the defaults
// it is a plain black fill in surface coordinates.
Scene fill_of(const Shape& shape, const Brush& brush = kBlack, FillRule rule = FillRule::NonZero,
              std::optional<Affine> brush_transform = std::nullopt, Affine t = kId) {
    Scene s;
    s.fill(rule, t, brush, brush_transform, shape);
    return s;
}

// Reads only the red channel, so the result is a grey level only where the three channels are
// equal, as in the black to white gradients below.
float grey(const ImageSurface& s, int x, int y) { return s.pixel(x, y).r / 255.0f; }

TEST(SceneCairoFill, SolidRectangleWithAntialiasedEdge) {
    // A rect is given by two corners, so this one spans x from 4.5 to 12. Its left edge splits
    // pixel column 4 in two; red at half coverage over the white base keeps red at 1 and brings
    // green and blue to 0.5.
    const ImageSurface s = render(fill_of(Rect{4.5, 4, 12, 12}, kRed));
    EXPECT_TRUE(near(s.pixel(8, 8), kRed));
    EXPECT_TRUE(near(s.pixel(2, 2), kWhite));
    EXPECT_TRUE(near(s.pixel(4, 8), {1, 0.5f, 0.5f, 1}));  // half covered
}

TEST(SceneCairoFill, BaseColourFillsTheSurface) {
    // The scene is empty, so the pixel can come only from the base. The expected colour is written
    // with straight alpha, not premultiplied, although the base is half transparent.
    const ImageSurface s = render(Scene{}, 8, 8, {0.2f, 0.4f, 0.6f, 0.5f});
    EXPECT_TRUE(near(s.pixel(3, 3), {0.2f, 0.4f, 0.6f, 0.5f}));
}

// The base gives cairo's own paint of it, and a translucent fill drawn next
// composites over it as over cairo's: on rows starting anywhere in memory,
// whole and in bands, over an earlier frame.
TEST(SceneCairoFill, BaseIsCairosPaintOnEveryRow) {
    // Besides an opaque and a translucent base there are channels outside 0 to 1, which cairo
    // clamps, an alpha too small for 8 bits (0.001 * 255 is about 0.26), a fully transparent base
    // and one that is not a number.
    const Color bases[] = {{0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 0.5f}, {1.5f, -1, 0.3f, 1},
                           {0.3f, 0.3f, 0.3f, 0.001f}, {0, 0, 0, 0}, {NAN, 0, 0, 1}};
    // The corners lie on fractions of a pixel, so the edges have partial coverage. The wedge
    // reaches x = 30.75: it fits in the widest frame of 38 and is cut by the right side of the
    // narrower ones.
    Path wedge;
    wedge.move_to(0.5, 1.25).line_to(30.75, 4).line_to(6, 9.5).close();
    Scene frame;
    frame.fill(FillRule::NonZero, kId, kRed.with_alpha(0.6f), std::nullopt, wedge);
    util::BandPool pool(3);
    // The wedge ends at y = 9.5, so the last of the eleven rows shows the base alone.
    const int h = 11;
    // Rows a pixel longer than the width, from a few word offsets: a row's
    // first pixel falls anywhere in a 16-byte block.
    struct Frame {
        // The surface draws straight into this vector without owning it, so the words must outlive
        // the surface and must not be reallocated. The destructor body destroys the surface before
        // the vector is released.
        std::vector<uint32_t> words;
        cairo_surface_t* surface;
        // The filler stands for the earlier frame. It also occupies the words before the first row
        // and the spare word after each row, where no drawing may land.
        Frame(int w, int h, int offset) : words(static_cast<size_t>((w + 1) * h + offset), 0x80402010u) {
            surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words.data() + offset),
                                                          CAIRO_FORMAT_ARGB32, w, h, (w + 1) * 4);
        }
        ~Frame() { cairo_surface_destroy(surface); }
    };
    for (const Color& base : bases) {
        for (int w : {1, 3, 6, 17, 38}) {
            for (int offset = 0; offset < 4; ++offset) {
                SCOPED_TRACE(::testing::Message() << "base alpha " << base.a << " red " << base.r << ", width " << w
                                                  << ", offset " << offset);
                Frame want(w, h, offset), whole(w, h, offset), banded(w, h, offset);
                cairo_t* cr = cairo_create(want.surface);
                // SOURCE replaces the filler outright. With OVER, a translucent base would blend
                // with the earlier frame's pixels and the reference would depend on them.
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                // A base that is not finite is expected to paint as transparent black. Testing red
                // is enough here, because the one such base in the list has its NAN in that
                // channel.
                if (std::isfinite(base.r))
                    cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a);
                else
                    cairo_set_source_rgba(cr, 0, 0, 0, 0);
                cairo_paint(cr);
                // From here on the reference repeats the scene's wedge by hand, with the same
                // points and the same 0.6 opacity, composited over the base just painted.
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                cairo_set_source_rgba(cr, 1, 0, 0, 0.6);
                cairo_move_to(cr, 0.5, 1.25);
                cairo_line_to(cr, 30.75, 4);
                cairo_line_to(cr, 6, 9.5);
                cairo_close_path(cr);
                cairo_fill(cr);
                cairo_destroy(cr);
                // Cairo must finish any pending drawing before the words are read directly through
                // the vector.
                cairo_surface_flush(want.surface);
                render_cairo(frame, whole.surface, base);
                render_cairo_bands(frame, banded.surface, base, pool);
                // The whole buffers are compared, not just the pixels: the leading words and the
                // spare word of each row must still hold the filler, so a write past either end of
                // a row fails the test too.
                EXPECT_EQ(want.words, whole.words);
                EXPECT_EQ(want.words, banded.words);
            }
        }
    }
}

// A frame that opens with an opaque fill over the whole canvas is drawn
// without the base beneath it; every other opening leaves the base where it
// shows. Replayed over an earlier frame, whole and in bands, each gives the
// pixels of the same frame replayed after a first command that paints nothing.
TEST(SceneCairoFill, AnOpaqueOpeningOverTheCanvasNeedsNoBase) {
    const int w = 24, h = 20;
    const Color base{0.2f, 0.4f, 0.6f, 1};
    const Color paint{0.1f, 0.7f, 0.3f, 1};
    struct Opening {
        const char* name;
        Affine t;
        Brush brush;
        Rect rect;
    };
    // The first three rects cover the canvas: the scaled one maps x from 0..12 to 0..24 and y from
    // 0..-40 to 0..20. The next two leave an edge uncovered or partly covered. The last three
    // reach across the canvas but are translucent, not aligned to the axes, or painted with a
    // gradient instead of a single colour.
    const Opening openings[] = {
        {"the canvas", kId, paint, Rect{0, 0, w, h}},
        {"past the canvas", kId, paint, Rect{-3.5, -1, w + 2.25, h + 8}},
        {"scaled onto the canvas", Affine::scale(2, -0.5), paint, Rect{0, 0, w / 2.0, -2.0 * h}},
        {"half a pixel short", kId, paint, Rect{0, 0, w - 0.5, h}},
        {"a row short", kId, paint, Rect{0, 1, w, h}},
        {"translucent", kId, paint.with_alpha(0.6f), Rect{0, 0, w, h}},
        {"turned", Affine::rotate_about(0.01, {w / 2.0, h / 2.0}), paint, Rect{-4, -4, w + 4.0, h + 4.0}},
        {"a gradient", kId, LinearGradient{{0, 0}, {w, 0}, {{0, paint}, {1, kRed}}}, Rect{0, 0, w, h}},
    };
    util::BandPool pool(3);
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        Scene frame;
        frame.fill(FillRule::NonZero, o.t, o.brush, std::nullopt, o.rect);
        // A translucent circle on top shows that later commands blend with the right pixels
        // whichever way the frame was opened.
        frame.fill(FillRule::NonZero, kId, kRed.with_alpha(0.5f), std::nullopt, Circle{{8, 9}, 5});
        // The transparent fill changes no pixel but takes the first place, so the fill under test
        // no longer opens the frame and the base is painted beneath it as usual. This gives the
        // reference image.
        Scene after_nothing;
        after_nothing.fill(FillRule::NonZero, kId, Color{0, 0, 0, 0}, std::nullopt, Rect{0, 0, 1, 1});
        after_nothing.append(frame, kId);
        const ImageSurface want = render(after_nothing, w, h, base);
        ImageSurface got(w, h), got_bands(w, h);
        // Both targets are first painted white, a colour found in neither the base nor the opening
        // paint. If the base were left out where it should show, as in row 0 of "a row short", the
        // white would remain and the comparison would fail.
        for (ImageSurface* s : {&got, &got_bands}) render_cairo(fill_of(Rect{0, 0, w, h}, kWhite), s->get(), kBlack);
        render_cairo(frame, got.get(), base);
        render_cairo_bands(frame, got_bands.get(), base, pool);
        EXPECT_TRUE(same_pixels(want, got));
        EXPECT_TRUE(same_pixels(want, got_bands));
    }
}

TEST(SceneCairoFill, NonZeroAndEvenOddRules) {
    Path p;
    p.move_to(0, 0).line_to(32, 0).line_to(32, 32).line_to(0, 32).close();
    // Both squares run the same way round, so the winding number inside the inner one is 2:
    // non-zero fills it and even-odd leaves a hole. Run the opposite way it would be 0, and both
    // rules would leave the hole.
    p.move_to(8, 8).line_to(24, 8).line_to(24, 24).line_to(8, 24).close();  // same direction
    EXPECT_TRUE(near(render(fill_of(p, kBlack, FillRule::NonZero)).pixel(16, 16), kBlack));
    const ImageSurface eo = render(fill_of(p, kBlack, FillRule::EvenOdd));
    EXPECT_TRUE(near(eo.pixel(16, 16), kWhite));
    // Between the two squares the winding number is 1, which even-odd fills.
    EXPECT_TRUE(near(eo.pixel(4, 4), kBlack));
}

TEST(SceneCairoFill, QuadraticEqualsItsRaisedCubic) {
    Path quad, cubic;
    quad.move_to(2, 30).quad_to(16, -10, 30, 30).close();
    // Each cubic control point lies two thirds of the way from an end point to the quadratic's
    // control point (16, -10). From (2, 30) that gives about (11.33, 3.33), and from (30, 30)
    // about (20.67, 3.33).
    cubic.move_to(2, 30).curve_to(2 + 2.0 / 3 * 14, 30 - 2.0 / 3 * 40, 30 - 2.0 / 3 * 14, 30 - 2.0 / 3 * 40, 30, 30).close();
    const ImageSurface a = render(fill_of(quad)), b = render(fill_of(cubic));
    EXPECT_TRUE(same_pixels(a, b));
    // The curve's apex is at y = 10: inside just below it, outside above.
    EXPECT_TRUE(near(a.pixel(15, 12), kBlack));
    EXPECT_TRUE(near(a.pixel(15, 7), kWhite));
}

TEST(SceneCairoFill, Shapes) {
    struct Case {
        const char* name;
        Shape shape;
        std::vector<std::pair<int, int>> inside, outside;
    };
    // The first radius belongs to the top left corner: with radius 16 its arc is centred on (16,
    // 16), and the centre of pixel (3, 3) is about 17.7 away, hence outside. The ellipse has radii
    // 14 and 4, so after a quarter turn it is tall and narrow. The reversed rect has its corners
    // swapped and must still cover 8 to 24.
    const std::vector<Case> cases = {
        {"rounded rect, one round corner", RoundedRect{{0, 0, 32, 32}, {16, 0, 0, 0}}, {{30, 1}, {30, 30}, {1, 30}},
         {{1, 1}, {3, 3}}},
        {"rounded rect, other corners", RoundedRect{{0, 0, 32, 32}, {0, 16, 16, 16}}, {{1, 1}, {16, 16}},
         {{30, 1}, {30, 30}, {1, 30}}},
        {"circle", Circle{{16, 16}, 10}, {{16, 16}, {16, 24}, {8, 16}}, {{16, 3}, {4, 4}, {28, 28}}},
        {"ellipse turned upright", Ellipse{{16, 16}, 14, 4, std::numbers::pi / 2}, {{16, 4}, {16, 27}},
         {{4, 16}, {27, 16}}},
        {"reversed rect", Rect{24, 24, 8, 8}, {{16, 16}}, {{4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageSurface s = render(fill_of(c.shape));
        for (auto [x, y] : c.inside) EXPECT_TRUE(near(s.pixel(x, y), kBlack)) << x << "," << y;
        for (auto [x, y] : c.outside) EXPECT_TRUE(near(s.pixel(x, y), kWhite)) << x << "," << y;
    }
}

TEST(SceneCairoFill, ZeroSizedShapesDrawNothing) {
    // Zero and negative radii, a line, which encloses no area, and an empty path. The line runs
    // through the probed pixel, so a fill that drew it as a hairline would be noticed.
    for (const Shape& shape : std::vector<Shape>{Circle{{16, 16}, 0}, Circle{{16, 16}, -3}, Ellipse{{16, 16}, 0, 5, 0},
                                                 Line{{0, 0}, {32, 32}}, Path{}}) {
        const ImageSurface s = render(fill_of(shape));
        EXPECT_TRUE(near(s.pixel(16, 16), kWhite));
    }
}

TEST(SceneCairoBrush, LinearGradientPadsBeyondItsEnds) {
    // The ramp runs from x = 8 to x = 24 and colours are taken at pixel centres. Pixel 16 is
    // sampled at 16.5, giving (16.5 - 8) / 16, about 0.53, while pixels 2 and 29 lie beyond the
    // ends and take the colour of the nearest stop.
    const LinearGradient g{{8, 0}, {24, 0}, {{0, kBlack}, {1, kWhite}}};
    const ImageSurface s = render(fill_of(Rect{0, 0, 32, 32}, g));
    EXPECT_NEAR(grey(s, 2, 5), 0.0f, 1.5f / 255);
    EXPECT_NEAR(grey(s, 29, 5), 1.0f, 1.5f / 255);
    EXPECT_NEAR(grey(s, 16, 5), (16.5f - 8) / 16, 2.0f / 255);
    EXPECT_NEAR(grey(s, 12, 20), (12.5f - 8) / 16, 2.0f / 255);
}

TEST(SceneCairoBrush, GradientStopsInterpolateInOrder) {
    // Three stops, given out of order: black at 0, red at 0.5, white at 1.
    const LinearGradient g{{0, 0}, {32, 0}, {{1, kWhite}, {0, kBlack}, {0.5f, kRed}}};
    const ImageSurface s = render(fill_of(Rect{0, 0, 32, 32}, g));
    // Pixel 8 is sampled at 8.5, inside the black to red half, which is 16 pixels long, so red is
    // 8.5 / 16. Pixel 24 is in the red to white half, where red stays at 1 and only green and blue
    // rise.
    EXPECT_TRUE(near(s.pixel(8, 0), {8.5f / 16, 0, 0, 1}));
    EXPECT_TRUE(near(s.pixel(24, 0), {1, (24.5f - 16) / 16, (24.5f - 16) / 16, 1}));
}

TEST(SceneCairoBrush, BrushTransformPlacesTheGradient) {
    // The brush transform maps the gradient's own coordinates to the shape's: scaling the unit
    // gradient by 32 must match a gradient written 32 long, pixel for pixel.
    const LinearGradient unit{{0, 0}, {1, 0}, {{0, kBlack}, {1, kWhite}}};
    const LinearGradient wide{{0, 0}, {32, 0}, {{0, kBlack}, {1, kWhite}}};
    const ImageSurface a = render(fill_of(Rect{0, 0, 32, 32}, unit, FillRule::NonZero, Affine::scale(32, 1)));
    const ImageSurface b = render(fill_of(Rect{0, 0, 32, 32}, wide));
    EXPECT_TRUE(same_pixels(a, b));
    // Under a shape transform the brush moves with the shape.
    const ImageSurface c =
        render(fill_of(Rect{0, 0, 16, 32}, unit, FillRule::NonZero, Affine::scale(16, 1), Affine::translate(16, 0)));
    // The brush transform stretches the ramp to 0..16 and the shape transform then shifts it to
    // 16..32, so pixel 20 is 4.5 along it. A brush that stayed behind would already be padded
    // white here.
    EXPECT_NEAR(grey(c, 20, 4), 4.5f / 16, 2.0f / 255);
}

TEST(SceneCairoBrush, RadialGradientOfTwoCircles) {
    const RadialGradient g = RadialGradient::centered({16, 16}, 16, {{0, kBlack}, {1, kWhite}});
    const ImageSurface s = render(fill_of(Rect{0, 0, 32, 32}, g));
    // The position along the ramp is the distance from the centre over the radius. The centre of
    // pixel (24, 16) is offset by (8.5, 0.5), about 8.51 of 16.
    EXPECT_NEAR(grey(s, 24, 16), std::hypot(8.5f, 0.5f) / 16, 2.0f / 255);
    EXPECT_NEAR(grey(s, 16, 6), std::hypot(0.5f, 9.5f) / 16, 2.0f / 255);
    EXPECT_NEAR(grey(s, 0, 0), 1.0f, 1.0f / 255);  // padded
    // Start radius 8: everything within it is the first stop.
    const RadialGradient ring{{16, 16}, 8, {16, 16}, 16, {{0, kBlack}, {1, kWhite}}};
    const ImageSurface r = render(fill_of(Rect{0, 0, 32, 32}, ring));
    EXPECT_NEAR(grey(r, 18, 18), 0.0f, 1.0f / 255);
    // With a start radius the ramp covers only the ring from 8 to 16, so 8 is subtracted first:
    // (12.51 - 8) / 8, about 0.56.
    EXPECT_NEAR(grey(r, 28, 16), (std::hypot(12.5f, 0.5f) - 8) / 8, 2.0f / 255);
}

TEST(SceneCairoBrush, SweepGradientFollowsTheAngle) {
    constexpr double kPi = std::numbers::pi;
    const SweepGradient full{{16, 16}, 0, static_cast<float>(2 * kPi), {{0, kBlack}, {1, kWhite}}};
    const ImageSurface s = render(fill_of(Rect{0, 0, 32, 32}, full));
    auto expect_angle = [&](int x, int y) {
        double a = std::atan2(y + 0.5 - 16, x + 0.5 - 16);
        // Angles start at the positive x axis and grow towards positive y, which is down on the
        // surface. atan2 gives negative values in the upper half, so a full turn is added to bring
        // them into the gradient's 0 to 2 pi.
        if (a < 0) a += 2 * kPi;
        EXPECT_NEAR(grey(s, x, y), a / (2 * kPi), 1.5f / 255) << x << "," << y;
    };
    for (auto [x, y] : {std::pair{28, 16}, {16, 28}, {4, 17}, {16, 4}, {5, 5}, {27, 6}}) expect_angle(x, y);

    // Padded outside a quarter sweep from pi/2 to pi.
    const SweepGradient quarter{{16, 16}, static_cast<float>(kPi / 2), static_cast<float>(kPi), {{0, kBlack}, {1, kWhite}}};
    const ImageSurface q = render(fill_of(Rect{0, 0, 32, 32}, quarter));
    EXPECT_NEAR(grey(q, 28, 17), 0.0f, 1.0f / 255);  // angle ~0: before the start
    EXPECT_NEAR(grey(q, 17, 4), 1.0f, 1.0f / 255);   // angle ~3pi/2: past the end
    // With a brush transform: rotating the gradient a quarter turn about its centre.
    const ImageSurface r = render(fill_of(Rect{0, 0, 32, 32}, full, FillRule::NonZero,
                                          Affine::rotate_about(kPi / 2, {16, 16})));
    // A quarter turn carries the offset (12.5, -0.5) to (0.5, 12.5), so pixel (16, 28) must show
    // what pixel (28, 15) shows unturned, about 0.99. Without the turn it would be about 0.24.
    EXPECT_NEAR(grey(r, 16, 28), grey(s, 28, 15), 2.0f / 255);
}

TEST(SceneCairoBrush, SweepGradientOnAStroke) {
    Scene sc;
    // Both stops are red, so the angle does not matter and the test is about coverage alone: the
    // stroke fills radii 8 to 12 and leaves the middle white.
    const SweepGradient g{{16, 16}, 0, static_cast<float>(2 * std::numbers::pi), {{0, kRed}, {1, kRed}}};
    sc.stroke(Stroke::make(4), kId, g, std::nullopt, Circle{{16, 16}, 10});
    const ImageSurface s = render(sc);
    EXPECT_TRUE(near(s.pixel(26, 16), kRed));
    EXPECT_TRUE(near(s.pixel(16, 16), kWhite));
}

// Between stops of different opacity the colour is interpolated
// premultiplied: a transparent white fading into opaque navy is navy at a
// growing opacity all the way, never a grey mixed from the white. Stops of
// one opacity, or of one colour, give the straight blend they always gave.
// Checked on a transparent base, where the pixel is the brush's own.
TEST(SceneCairoBrush, GradientsInterpolatePremultiplied) {
    constexpr double kPi = std::numbers::pi;
    constexpr int kSide = 64;
    // The clear white keeps its white channels at zero alpha. Premultiplied it is all zeros, so
    // its white must not reach the result.
    const Color navy = Color::rgba8(0, 0, 0x80, 255), clear_white = kWhite.with_alpha(0);
    const Color half_red{1, 0, 0, 0.5f}, half_blue{0, 0, 1, 0.5f};
    // Where a brush is along its stops at a pixel centre.
    using Position = std::function<double(double x, double y)>;
    const Position along_x = [](double x, double) { return x / kSide; };
    // Limited to 1 because the gradient pads beyond its radius of 32, which points towards the
    // corners exceed: pixel (62, 3) is about 41.7 from the centre.
    const Position from_centre = [](double x, double y) {
        return std::min(std::hypot(x - kSide / 2.0, y - kSide / 2.0) / (kSide / 2.0), 1.0);
    };
    const Position around = [](double x, double y) {
        const double a = std::atan2(y - kSide / 2.0, x - kSide / 2.0);
        return (a < 0 ? a + 2 * kPi : a) / (2 * kPi);
    };
    const auto linear = [](ColorStops stops) { return Brush{LinearGradient{{0, 0}, {kSide, 0}, std::move(stops)}}; };
    const auto radial = [](ColorStops stops) {
        return Brush{RadialGradient::centered({kSide / 2.0, kSide / 2.0}, kSide / 2.0f, std::move(stops))};
    };
    const auto sweep = [](ColorStops stops) {
        return Brush{SweepGradient{{kSide / 2.0, kSide / 2.0}, 0, static_cast<float>(2 * kPi), std::move(stops)}};
    };
    // The function t must follow the geometry of the brush, and from and to must repeat its two
    // stops, since the expected pixel is worked out from these fields and not from the brush.
    struct Case {
        const char* name;
        Brush brush;
        Position t;
        Color from, to;
    };
    const Case cases[] = {
        {"linear, clear white to navy", linear({{0, clear_white}, {1, navy}}), along_x, clear_white, navy},
        {"radial, clear white to navy", radial({{0, clear_white}, {1, navy}}), from_centre, clear_white, navy},
        {"sweep, clear white to navy", sweep({{0, clear_white}, {1, navy}}), around, clear_white, navy},
        {"linear, navy to faint white", linear({{0, navy}, {1, kWhite.with_alpha(0.05f)}}), along_x, navy,
         kWhite.with_alpha(0.05f)},
        {"linear, equal opacities", linear({{0, half_red}, {1, half_blue}}), along_x, half_red, half_blue},
        {"radial, one colour fading", radial({{0, navy}, {1, navy.with_alpha(0)}}), from_centre, navy,
         navy.with_alpha(0)},
    };
    const std::pair<int, int> points[] = {{1, 40}, {16, 32}, {24, 20}, {31, 31}, {40, 8}, {47, 50}, {58, 33}, {62, 3}};
    // Each brush is replayed along both paths and held to the same computed pixel, not to the
    // other path's output, so an error shared by the two would still show.
    for (const Case& c : cases)
        for (ReplayPath path : {ReplayPath::Plain, ReplayPath::Fast}) {
            SCOPED_TRACE(::testing::Message() << c.name << (path == ReplayPath::Fast ? ", fast" : ", plain"));
            Scene sc;
            sc.fill(FillRule::NonZero, kId, c.brush, std::nullopt, Rect{0, 0, kSide, kSide});
            ImageSurface s(kSide, kSide);
            render_cairo(sc, s.get(), Color{0, 0, 0, 0}, path);
            cairo_surface_flush(s.get());
            for (auto [x, y] : points) {
                // Half a pixel is added because the brush is sampled at pixel centres.
                const double t = c.t(x + 0.5, y + 0.5);
                // The premultiplied pixel the test expects: each stop's colour
                // times its opacity, mixed linearly.
                const auto mixed = [&](float from, float to) {
                    // For clear white to navy at t = 0.5 this gives alpha 127.5, red and green 0
                    // and blue 64. Blending the straight colours first and multiplying afterwards
                    // would give red and green of about 64 and blue of about 96.
                    return ((1 - t) * from * c.from.a + t * to * c.to.a) * 255;
                };
                // Passing 1 for both channels leaves just the mixed opacities, which is the alpha
                // byte. The order is alpha, red, green, blue, matching the bytes taken from the
                // pixel below.
                const double want[4] = {mixed(1, 1), mixed(c.from.r, c.to.r), mixed(c.from.g, c.to.g),
                                        mixed(c.from.b, c.to.b)};
                // The stride is in bytes, so the row offset is applied before the cast to 32-bit
                // pixels. The raw word is read because it holds the premultiplied values, which a
                // conversion to straight colour would round again.
                const uint32_t p =
                    reinterpret_cast<const uint32_t*>(s.data() + static_cast<size_t>(y) * s.stride())[x];
                const int got[4] = {int(p >> 24), int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(got[ch], want[ch], 1.0) << "ARGB byte " << ch << " at " << x << "," << y << ", t " << t;
            }
        }
}

Scene stroke_of(const Shape& shape, const Stroke& style) {
    Scene s;
    s.stroke(style, kId, kBlack, std::nullopt, shape);
    return s;
}

TEST(SceneCairoStroke, WidthAndCaps) {
    // At width 4 the stroke covers y from 14 to 18, so row 17 is inside and row 19 outside. Pixel
    // column 6 lies before the line's start at x = 8, where only a cap can reach: a square one
    // extends half the width, to x = 6.
    const Line line{{8, 16}, {24, 16}};
    const ImageSurface butt = render(stroke_of(line, Stroke::make(4).with_caps(Cap::Butt)));
    EXPECT_TRUE(near(butt.pixel(16, 14), kBlack));
    EXPECT_TRUE(near(butt.pixel(16, 17), kBlack));
    EXPECT_TRUE(near(butt.pixel(16, 19), kWhite));
    EXPECT_TRUE(near(butt.pixel(6, 16), kWhite));
    const ImageSurface square = render(stroke_of(line, Stroke::make(4).with_caps(Cap::Square)));
    EXPECT_TRUE(near(square.pixel(6, 16), kBlack));
    EXPECT_TRUE(near(square.pixel(6, 14), kBlack));
    const ImageSurface round = render(stroke_of(line, Stroke::make(4).with_caps(Cap::Round)));
    // The round cap has radius 2 about (8, 16). The centre of this pixel is about 1.6 away but its
    // outer corner about 2.2, so it is not fully covered and needs a wider tolerance.
    EXPECT_TRUE(near(round.pixel(6, 16), kBlack, 40));
    EXPECT_GT(round.pixel(6, 14).r, 150);  // mostly outside: the corner a square cap fills
}

TEST(SceneCairoStroke, JoinsAndMiterLimit) {
    Path v;
    v.move_to(4, 32).line_to(16, 8).line_to(28, 32);
    // The miter ratio of this corner is about 2.24.
    auto tip = [&](Stroke style) { return render(stroke_of(v, style), 32, 40).pixel(16, 5); };
    // The miter's tip is at 8 - 2 * 2.24, about y = 3.5, so it covers most of the probed pixel in
    // row 5. A limit of 2 is below the ratio and turns the join into a bevel. A round join rises
    // only to y = 6, so it leaves row 5 white, and the last check finds it in row 7.
    EXPECT_LT(tip(Stroke::make(4).with_join(Join::Miter).with_miter_limit(4)).r, 100);
    EXPECT_TRUE(near(tip(Stroke::make(4).with_join(Join::Miter).with_miter_limit(2)), kWhite));
    EXPECT_TRUE(near(tip(Stroke::make(4).with_join(Join::Bevel)), kWhite));
    EXPECT_TRUE(near(tip(Stroke::make(4).with_join(Join::Round)), kWhite));
    EXPECT_TRUE(near(render(stroke_of(v, Stroke::make(4).with_join(Join::Round)), 32, 40).pixel(16, 7), kBlack, 60));
}

TEST(SceneCairoStroke, Dashes) {
    const Line line{{0, 16}, {32, 16}};
    // Four on and four off from x = 0: pixels 1 and 10 fall in dashes and pixel 6 in a gap. Butt
    // caps matter, because at width 4 other caps would extend each dash by 2 and close the gaps.
    const ImageSurface s = render(stroke_of(line, Stroke::make(4).with_caps(Cap::Butt).with_dashes(0, {4, 4})));
    EXPECT_TRUE(near(s.pixel(1, 16), kBlack));
    EXPECT_TRUE(near(s.pixel(6, 16), kWhite));
    EXPECT_TRUE(near(s.pixel(10, 16), kBlack));
    // An offset of 4 starts the pattern at its first gap, which swaps dashes and gaps.
    const ImageSurface shifted = render(stroke_of(line, Stroke::make(4).with_caps(Cap::Butt).with_dashes(4, {4, 4})));
    EXPECT_TRUE(near(shifted.pixel(1, 16), kWhite));
    EXPECT_TRUE(near(shifted.pixel(6, 16), kBlack));
}

TEST(SceneCairoStroke, StrokeWidthScalesWithTheTransform) {
    Scene s;
    // Scaled by 4, the line lies at y = 16 and its width of 1 becomes 4 pixels, covering 14 to 18.
    // If only the points were scaled, it would cover 15.5 to 16.5 and row 14 would stay white.
    s.stroke(Stroke::make(1).with_caps(Cap::Butt), Affine::scale(4), kBlack, std::nullopt, Line{{1, 4}, {7, 4}});
    const ImageSurface img = render(s);
    EXPECT_TRUE(near(img.pixel(16, 14), kBlack));
    EXPECT_TRUE(near(img.pixel(16, 18), kWhite));
}

}  // namespace
}  // namespace scene
