// Solid fills composited from their coverage give the plain replay's pixels
// byte for byte, whole and in bands: curved blobs larger than the frame,
// opaque and translucent, even-odd and winding, turned bands crossing the
// frame, small faces by the hundred, under box clips and others, on the base
// and on blank layers. And the outline a fill is composited over holds every
// pixel cairo gives coverage, and tells the fills cairo takes as boxes.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render_helpers.h"
#include "scene/cairo_shapes.h"
#include "scene/cairo_support.h"
#include "scene/fill_rows.h"
#include "util/numeric.h"

namespace scene {
namespace {

using testing::kId;
using testing::alpha;
using testing::SceneCase;
using testing::same_pixels;

constexpr double kPi = std::numbers::pi;
const Color kSky{0.49f, 0.827f, 0.988f, 1};
const Color kPearl{0.886f, 0.91f, 0.941f, 1};

// A wobbly closed blob of cubic curves around `c`, `r` across.
Path blob(Point c, double r, double phase, int lobes) {
    Path p;
    const int n = 9;
    for (int k = 0; k <= n; ++k) {
        const double a = k * 2 * kPi / n, rr = r * (1 + 0.2 * std::sin(lobes * a + phase));
        const Point q{c.x + rr * std::cos(a), c.y + 0.8 * rr * std::sin(a)};
        if (k == 0) {
            p.move_to(q);
            continue;
        }
        const double b = a - kPi / n;
        p.curve_to({c.x + 1.2 * rr * std::cos(b - 0.25), c.y + rr * std::sin(b - 0.25)},
                   {c.x + 1.2 * rr * std::cos(b + 0.25), c.y + rr * std::sin(b + 0.25)}, q);
    }
    p.close();
    return p;
}

// A five-pointed star, whose middle even-odd leaves empty and winding fills.
Path star(Point c, double r) {
    Path p;
    for (int k = 0; k < 5; ++k) {
        const double a = -kPi / 2 + k * 4 * kPi / 5;
        const Point q{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        k == 0 ? p.move_to(q) : p.line_to(q);
    }
    p.close();
    return p;
}

// Translucent blobs larger than the frame in a Screen layer (the first lands
// on a blank surface), as a liquid marble draws them; then on the base.
Scene marble(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    for (int i = 0; i < 10; ++i)
        s.fill(FillRule::NonZero, kId, alpha(i % 2 ? kSky : kPearl, 0.19 + 0.03 * i), std::nullopt,
               blob({w * (0.45 + 0.02 * i), h * (0.5 - 0.03 * i)}, w * (0.2 + 0.04 * i), i * 0.7, 3 + i % 3));
    s.pop_layer();
    s.fill(FillRule::NonZero, kId, alpha(kPearl, 0.3), std::nullopt, blob({w * 0.2, h * 0.8}, w * 0.15, 1, 4));
    s.fill(FillRule::NonZero, kId, alpha(kSky, 0.45), std::nullopt, blob({w * 0.9, h * 0.1}, w * 0.2, 2, 2));
    return s;
}

// Opaque and translucent fills by both rules: stars, a ring of two circles
// (a hole by even-odd, and by winding when turned the other way), overlapping
// subpaths; circles, ellipses and rounded rectangles under turns, a skew and
// a mirror.
Scene rules_and_shapes(double w, double h) {
    Scene s;
    s.fill(FillRule::EvenOdd, kId, alpha(kSky, 0.6), std::nullopt, star({w * 0.3, h * 0.45}, h * 0.4));
    s.fill(FillRule::NonZero, kId, kPearl, std::nullopt, star({w * 0.7, h * 0.5}, h * 0.45));
    Path ring;
    ring.move_to({w * 0.5 + h * 0.3, h * 0.5});
    for (int k = 1; k <= 24; ++k)
        ring.line_to({w * 0.5 + h * 0.3 * std::cos(k * kPi / 12), h * 0.5 + h * 0.3 * std::sin(k * kPi / 12)});
    ring.close().move_to({w * 0.5 + h * 0.15, h * 0.5});
    for (int k = 1; k <= 24; ++k)
        ring.line_to({w * 0.5 + h * 0.15 * std::cos(k * kPi / 12), h * 0.5 + h * 0.15 * std::sin(k * kPi / 12)});
    ring.close();
    s.fill(FillRule::EvenOdd, kId, alpha(Color{1, 0.3f, 0.6f, 1}, 0.55), std::nullopt, ring);
    s.fill(FillRule::NonZero, Affine::translate(w * 0.1, h * 0.1), alpha(Color{0.2f, 1, 0.4f, 1}, 0.4), std::nullopt,
           ring);
    s.fill(FillRule::NonZero, Affine::rotate_about(0.5, {w / 2, h / 2}), Color{0.9f, 0.5f, 0.1f, 1}, std::nullopt,
           Ellipse{{w * 0.2, h * 0.8}, w * 0.15, h * 0.1, 0.3});
    s.fill(FillRule::NonZero, Affine::skew(0.3, 0.1), alpha(kPearl, 0.7), std::nullopt,
           RoundedRect::make(Rect{w * 0.4, h * 0.6, w * 0.9, h * 1.1}, h * 0.1));
    s.fill(FillRule::EvenOdd, Affine::translate(w, 0) * Affine::scale(-1.2, 0.9), alpha(kSky, 0.35), std::nullopt,
           Circle{{w * 0.3, h * 0.3}, h * 0.35});
    // Fractions of a pixel: dots thinner than one, a sliver along a row.
    s.fill(FillRule::NonZero, kId, alpha(Color::white(), 0.8), std::nullopt, Circle{{w * 0.61 + 0.3, h * 0.2}, 0.4});
    Path sliver;
    sliver.move_to({-3, h * 0.33 + 0.1}).line_to({w + 3, h * 0.33 + 0.6}).line_to({w + 3, h * 0.33 + 0.9}).close();
    s.fill(FillRule::NonZero, kId, alpha(kPearl, 0.9), std::nullopt, sliver);
    return s;
}

// Turned translucent bands crossing the frame in a Screen layer, as a
// holographic background draws them; and a band turned a quarter (cairo
// fills it as boxes), one turned by a hair, and rectangles on and off whole
// pixels.
Scene turned_bands(double w, double h) {
    Scene s;
    const double d = std::hypot(w, h);
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    for (int i = 0; i < 24; ++i) {
        const Affine t = Affine::translate(w * (i / 23.0), h * (1 - i / 23.0)) * Affine::rotate(1.1);
        s.fill(FillRule::NonZero, t, alpha(Color{0.94f, 0.48f + 0.02f * i, 0.8f, 1}, 0.18 + 0.01 * i), std::nullopt,
               Rect{-d, -h * 0.02, d, h * 0.02});
    }
    s.pop_layer();
    s.fill(FillRule::NonZero, Affine::translate(w * 0.3, h * 0.5) * Affine::rotate(kPi / 2), alpha(kSky, 0.5),
           std::nullopt, Rect{-d, -5.3, d, 5.3});
    s.fill(FillRule::NonZero, Affine::rotate_about(1e-7, {w / 2, h / 2}), alpha(kPearl, 0.5), std::nullopt,
           Rect{w * 0.1 + 0.4, h * 0.2, w * 0.8, h * 0.3 + 0.5});
    s.fill(FillRule::NonZero, kId, alpha(kPearl, 0.5), std::nullopt, Rect{w * 0.2, h * 0.6, w * 0.9, h * 0.9});
    s.fill(FillRule::NonZero, Affine::rotate_about(0.02, {w / 2, h / 2}), alpha(kSky, 0.6), std::nullopt,
           Rect{-w, h * 0.7, 2 * w, h * 0.75});
    return s;
}

// Hundreds of small faces of cubes, translucent and opaque, at fractional
// places across the frame and past its edges.
Scene small_faces(double w, double h) {
    Scene s;
    const double size = w / 9;
    const int rows = num::sat<int>(h / (size * 0.75)) + 2;
    for (int row = -1; row < rows; ++row)
        for (int col = -1; col < 10; ++col)
            for (int face = 0; face < 3; ++face) {
                const double x = col * size + (row % 2) * size / 2 + 0.37, y = row * size * 0.75 + 0.21;
                Path p;
                const double a = size / 2, b = size * 0.29;
                if (face == 0)
                    p.move_to({x, y}).line_to({x + a, y - b}).line_to({x + 2 * a, y}).line_to({x + a, y + b});
                else
                    p.move_to({x + a * (face - 1), y + b * (face == 1)})
                        .line_to({x + a * face, y + b * (face == 2)})
                        .line_to({x + a * face, y + b * (face == 2) + 2 * b})
                        .line_to({x + a * (face - 1), y + b * (face == 1) + 2 * b});
                p.close();
                const Color c{0.4f + 0.2f * face, 0.3f, 0.9f, 1};
                s.fill(FillRule::NonZero, kId, face == 2 ? c : alpha(c, 0.98), std::nullopt, p);
            }
    return s;
}

// Fills under clips: a box on fractional edges, a circle and a turned box
// (left to cairo), nested whole-pixel boxes (the coverage path).
Scene under_clips(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{}, 1, kId, Rect{w * 0.1 + 0.5, h * 0.1, w * 0.6, h * 0.7 + 0.25});
    s.fill(FillRule::NonZero, kId, alpha(kSky, 0.5), std::nullopt, blob({w * 0.3, h * 0.4}, w * 0.3, 0, 3));
    s.pop_layer();
    // An opaque stroke across each first leaves these layers drawn.
    const Line across{{0, h * 0.5}, {w, h * 0.55}};
    s.push_layer(BlendMode{}, 0.8f, kId, Circle{{w * 0.6, h * 0.5}, h * 0.4});
    s.stroke(Stroke::make(2), kId, kSky, std::nullopt, across);
    s.fill(FillRule::NonZero, kId, alpha(kPearl, 0.6), std::nullopt, star({w * 0.6, h * 0.5}, h * 0.5));
    s.pop_layer();
    s.push_layer(BlendMode{}, 1, Affine::rotate_about(0.3, {w / 2, h / 2}), Rect{w * 0.2, h * 0.2, w * 0.8, h * 0.8});
    s.stroke(Stroke::make(2), kId, kSky, std::nullopt, across);
    s.fill(FillRule::NonZero, kId, alpha(Color{1, 0.5f, 0.2f, 1}, 0.4), std::nullopt, star({w * 0.5, h * 0.5}, h));
    s.pop_layer();
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, h * 0.25, w, h * 0.75});
    s.push_layer(BlendMode{}, 1, kId, Rect{w * 0.25, 0, w * 0.75, h});
    s.fill(FillRule::NonZero, Affine::rotate_about(-0.4, {w / 2, h / 2}), alpha(kSky, 0.7), std::nullopt,
           Rect{-w, h * 0.45, 2 * w, h * 0.55});
    s.pop_layer();
    s.pop_layer();
    return s;
}

// Blank layers: the first fills reach only part of the frame, so in other
// bands a later fill is the first to paint there. Faint then opaque bands
// stepping down, a fill whose box alone meets the frame, one whose outline
// lies wholly outside the frame while it covers it, a transparent one; then
// translucent fills on what they leave.
Scene blank_layers(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    for (int j = 0; j < 6; ++j) {
        const Affine t = Affine::translate(w / 2, -h * 0.1 + h * 0.2 * j) * Affine::rotate(0.15);
        s.fill(FillRule::NonZero, t, alpha(kPearl, 0.286), std::nullopt, Rect{-w, -6.2, w, 6.2});
        s.fill(FillRule::NonZero, t, Color{0.6f, 0.9f, 0.8f, 1}, std::nullopt, Rect{-w, -1.7, w, 1.7});
    }
    s.pop_layer();
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    Path corner;  // its box covers the frame's corner; its outline passes outside
    corner.move_to({-h, h * 0.5}).line_to({h * 0.5, -h}).line_to({-h, -h}).close();
    s.fill(FillRule::NonZero, kId, Color{0.9f, 0.2f, 0.4f, 1}, std::nullopt, corner);
    s.fill(FillRule::NonZero, kId, alpha(kSky, 0.001), std::nullopt, star({w / 2, h / 2}, h));
    s.fill(FillRule::NonZero, Affine::rotate_about(0.7, {w / 2, h / 2}), Color{0.2f, 0.3f, 0.9f, 1}, std::nullopt,
           Rect{-w, -h * 2, 2 * w, h * 3});
    s.fill(FillRule::NonZero, kId, alpha(kPearl, 0.4), std::nullopt, blob({w * 0.5, h * 0.5}, w * 0.3, 0.4, 3));
    s.pop_layer();
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, kId, Color{0.8f, 0.8f, 0.2f, 1}, std::nullopt, blob({w * 0.5, h * 0.9}, w * 0.2, 0, 2));
    s.fill(FillRule::NonZero, kId, alpha(kSky, 0.35), std::nullopt, blob({w * 0.4, h * 0.3}, w * 0.4, 1, 3));
    s.pop_layer();
    return s;
}

const SceneCase kCases[] = {
    {"marble", marble},           {"rules and shapes", rules_and_shapes}, {"turned bands", turned_bands},
    {"small faces", small_faces}, {"under clips", under_clips},           {"blank layers", blank_layers},
};

TEST(FillCoverage, FastReplayAgreesWithPlainReplay) {
    for (const SceneCase& c : kCases) testing::expect_fast_as_plain(c.name, c.make, same_pixels);
}

// The outline of `shape` placed by `t` over `box` in a w x h frame, read as
// the replay reads it; and cairo's coverage of it, clipped to the box.
struct Read {
    std::optional<FillOutline> outline;
    std::vector<uint8_t> coverage;
    int stride = 0;
};

Read read(const Shape& shape, const Affine& t, FillRule rule, PixelBox box, int w, int h) {
    Read out;
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(m);
    cairo_rectangle(cr, box.x0, box.y0, box.width(), box.height());
    cairo_clip(cr);
    const cairo_matrix_t matrix = detail::to_cairo(t);
    cairo_set_matrix(cr, &matrix);
    append_shape(cr, shape);
    cairo_set_fill_rule(cr, detail::to_cairo(rule));
    out.outline = read_fill_outline(cr, box);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m);
    out.stride = cairo_image_surface_get_stride(m);
    const uint8_t* data = cairo_image_surface_get_data(m);
    out.coverage.assign(data, data + static_cast<size_t>(out.stride) * h);
    cairo_surface_destroy(m);
    return out;
}

// Every pixel cairo gives coverage lies in its row's span (the buffer is
// cleared only there), over shapes large and small, thin and turned, in a
// box that cuts some of them.
TEST(FillCoverage, SpansHoldEveryCoveredPixel) {
    const int w = 301, h = 173;
    const PixelBox box{7, 5, w - 3, h - 11};
    Path thin;
    thin.move_to({-50, 20.3}).line_to({w + 50, 150.6}).line_to({w + 50, 151.1}).close();
    const struct {
        Shape shape;
        Affine t;
        FillRule rule;
    } cases[] = {
        {blob({150, 86}, 120, 0.3, 3), kId, FillRule::NonZero},
        {blob({20, 150}, 60, 1, 2), Affine::skew(0.4, 0.1), FillRule::NonZero},
        {star({150, 86}, 100), kId, FillRule::EvenOdd},
        {Rect{-400, -8.3, 400, 8.3}, Affine::translate(150, 86) * Affine::rotate(1.1), FillRule::NonZero},
        {Circle{{100, 70}, 0.3}, kId, FillRule::NonZero},
        {Ellipse{{290, 10}, 40, 15, 0.8}, kId, FillRule::EvenOdd},
        {thin, kId, FillRule::NonZero},
        {RoundedRect::make(Rect{30.5, 40.25, 200, 120}, 25), Affine::rotate_about(0.2, {100, 80}), FillRule::NonZero},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const Read r = read(cases[i].shape, cases[i].t, cases[i].rule, box, w, h);
        ASSERT_TRUE(r.outline);
        const FillOutline& o = *r.outline;
        EXPECT_FALSE(o.axis_aligned);
        ASSERT_GE(o.y0, box.y0);
        ASSERT_LE(o.y0 + static_cast<int>(o.spans.size()), box.y1);
        int covered = 0, missed = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                if (!r.coverage[static_cast<size_t>(y) * r.stride + x]) continue;
                ++covered;
                const size_t row = static_cast<size_t>(y - o.y0);
                missed += y < o.y0 || row >= o.spans.size() || x < o.spans[row].x0 || x >= o.spans[row].x1;
            }
        EXPECT_GT(covered, 0);
        EXPECT_EQ(missed, 0);
        for (const RowSpan& s : o.spans) {
            if (s.x1 > s.x0) {
                EXPECT_TRUE(s.x0 >= box.x0 && s.x1 <= box.x1);
            }
        }
    }
}

// Which fills cairo may take as boxes (every edge upright or level in its
// fixed point), and which surely paint inside the box: those the replay may
// mark a blank layer drawn for.
TEST(FillCoverage, OutlineTellsBoxesAndWhatPaintsInside) {
    const int w = 200, h = 100;
    const PixelBox box{0, 20, w, 80};
    Path hair;  // a turn of a thousandth of a fixed-point step
    hair.move_to({10, 30}).line_to({190, 30 + 1e-5}).line_to({190, 60}).line_to({10, 60}).close();
    Path level;  // a sliver with no edge that is not level within the box
    level.move_to({-20, 50}).line_to({220, 50}).line_to({220, 50.002}).close();
    const struct {
        const char* name;
        Shape shape;
        Affine t;
        bool axis_aligned, crosses_inside;
    } cases[] = {
        {"rectangle", Rect{10.5, 30.25, 190, 60}, kId, true, true},
        {"quarter turn", Rect{-10, -30, 10, 30}, Affine::translate(100, 50) * Affine::rotate(kPi / 2), true, true},
        {"hair turn", hair, kId, true, true},
        {"turned rectangle", Rect{-30, -10, 30, 10}, Affine::translate(100, 50) * Affine::rotate(0.3), false, true},
        {"circle", Circle{{100, 50}, 20}, kId, false, true},
        {"covering the box", Rect{-300, -300, 300, 300}, Affine::translate(100, 50) * Affine::rotate(0.3), false,
         false},
        {"above the box", Circle{{100, 5}, 10}, kId, false, false},
        {"on the box's edge row", Circle{{100, 18}, 2.5}, kId, false, false},
        {"level sliver", level, kId, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = read(c.shape, c.t, FillRule::NonZero, box, w, h);
        ASSERT_TRUE(r.outline);
        EXPECT_EQ(r.outline->axis_aligned, c.axis_aligned);
        EXPECT_EQ(r.outline->crosses_inside, c.crosses_inside);
    }
}

}  // namespace
}  // namespace scene
