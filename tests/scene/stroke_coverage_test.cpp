// Solid strokes composited from their coverage give the plain replay's
// pixels byte for byte, whole and in bands: lines across and beyond the
// frame, rings larger than it, wavy paths with every join, caps and dashes,
// under turns, mirrors and skews, on the base and in blank layers. And the
// tiles a stroke is composited over hold every pixel cairo gives coverage.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "render_helpers.h"
#include "scene/cairo_support.h"
#include "scene/content_bounds.h"
#include "scene/stroke_coverage.h"
#include "scene/stroke_tiles.h"

namespace scene {
namespace {

using testing::kId;
using testing::alpha;
using testing::SceneCase;
using testing::same_pixels;

constexpr double kPi = std::numbers::pi;
const Color kPink{1, 0.169f, 0.839f, 1};

// A laser grid: three strokes of one line each, from faint and wide to
// bright and thin; lines across the frame with their round caps beyond it,
// and spokes from the middle out past the edges; in a Screen layer (its
// first stroke lands on a blank surface) and then on the base.
Scene laser_grid(double w, double h) {
    Scene s;
    const auto glow_line = [&](Point a, Point b, double width, double a0) {
        s.stroke(Stroke::make(3.2 * width), kId, alpha(kPink, 0.22 * a0), std::nullopt, Line{a, b});
        s.stroke(Stroke::make(1.8 * width), kId, alpha(kPink, 0.45 * a0), std::nullopt, Line{a, b});
        s.stroke(Stroke::make(width), kId, alpha(kPink, a0), std::nullopt, Line{a, b});
    };
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    for (int j = 0; j < 6; ++j) {
        const double y = h / 2 + h / 2 * (j / 6.0) * (j / 6.0) + 0.37 * j;
        glow_line({0, y}, {w, y}, 0.8 + 1.7 * j, 0.3 + 0.1 * j);
    }
    for (int k = -5; k <= 5; ++k) glow_line({w / 2, h / 2}, {w / 2 + 0.85 * w * k / 5.0, h}, 1.3, 0.6);
    s.pop_layer();
    for (int k = -3; k <= 3; ++k) glow_line({w / 2 + 0.3, h / 2 - 0.6}, {w / 2 + w * k / 3.0, -3}, 0.9, 0.8);
    return s;
}

// Rings as in a tunnel and ripples: centred, off the frame, larger than the
// frame (only its corners, or nothing of it, under the ring), thinner than a
// pixel, opaque; and under a turn, a mirror and a uniform scale, and a
// stretch (an ellipse).
Scene rings(double w, double h) {
    Scene s;
    s.stroke(Stroke::make(4), kId, Color{0.2f, 0.9f, 0.4f, 1}, std::nullopt, Circle{{w * 0.4, h * 0.6}, h * 0.3});
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    const double diagonal = std::hypot(w, h) / 2;
    for (int i = 0; i < 9; ++i) {
        const double r = diagonal * (0.1 + 0.15 * i);
        s.stroke(Stroke::make(1 + i), kId, alpha(kPink, 0.2 + 0.05 * i), std::nullopt,
                 Circle{{w / 2 + 0.4 * i, h / 2 - 0.3 * i}, r});
    }
    s.stroke(Stroke::make(0.4), kId, alpha(kPink, 0.7), std::nullopt, Circle{{-w * 0.1, h * 0.3}, w * 0.4});
    s.stroke(Stroke::make(3), kId, alpha(kPink, 0.7), std::nullopt, Circle{{w * 1.2, h * 1.1}, w * 0.5});
    s.stroke(Stroke::make(6), Affine::rotate_about(0.7, {w / 2, h / 2}), alpha(Color::white(), 0.5), std::nullopt,
             Circle{{w * 0.3, h * 0.5}, h * 0.4});
    s.stroke(Stroke::make(2.5), Affine::translate(w, 0) * Affine::scale(-1.3, 1.3), alpha(kPink, 0.4), std::nullopt,
             Circle{{w * 0.2, h * 0.3}, h * 0.25});
    s.stroke(Stroke::make(2), Affine::scale(1.5, 0.6), alpha(kPink, 0.6), std::nullopt,
             Circle{{w * 0.3, h * 0.8}, h * 0.5});
    s.pop_layer();
    return s;
}

// Ellipses as in a wormhole: rings under a turn and an uneven scale about
// the middle, from a small one to ones larger than the frame, wide and thin,
// the first of them landing on a blank Screen layer; a sheared one; one
// flattened until its hole closes; one around the whole frame.
Scene ellipses(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    for (int i = 0; i < 10; ++i) {
        const Affine t = Affine::translate(w / 2 + 0.3 * i, h / 2) * Affine::rotate(0.45 * i - 1.2) *
                         Affine::scale(1.0 - 0.03 * i, 0.9 - 0.05 * i);
        s.stroke(Stroke::make(26.0 - 2.3 * i), t, alpha(Color{0.3f, 0.5f, 0.93f, 1}, 0.65 - 0.05 * i), std::nullopt,
                 Circle{{0, 0}, h * (0.05 + 0.09 * i * i / 4.0)});
    }
    s.stroke(Stroke::make(3), Affine::translate(w * 0.4, h * 0.6) * Affine::skew(0.6, 0.1), alpha(kPink, 0.5),
             std::nullopt, Circle{{0, 0}, h * 0.3});
    s.stroke(Stroke::make(0.6), Affine::translate(w * 0.5, h * 0.3) * Affine::scale(1.7, 0.35), alpha(kPink, 0.8),
             std::nullopt, Circle{{0, 0}, h * 0.2});
    s.stroke(Stroke::make(14), Affine::translate(w * 0.6, h * 0.5) * Affine::scale(1.2, 0.05), alpha(kPink, 0.4),
             std::nullopt, Circle{{0, 0}, h * 0.3});
    s.stroke(Stroke::make(9), Affine::translate(w / 2, h / 2) * Affine::scale(2, 1.1), alpha(kPink, 0.3),
             std::nullopt, Circle{{0, 0}, std::hypot(w, h) * 0.4});
    s.pop_layer();
    return s;
}

// Wavy lines sampled across the frame and beyond, with each join, cap and
// miter limit; closed paths, curves, dashes; under a skew.
Scene waves(double w, double h) {
    Scene s;
    const auto wave = [&](double y0, double amp, double fq, int n) {
        Path p;
        for (int j = 0; j <= n; ++j) {
            const double u = static_cast<double>(j) / n;
            const Point q{-0.05 * w + 1.1 * u * w, y0 + amp * std::sin(fq * 2 * kPi * u) + 0.4 * amp * std::sin(5.3 * u)};
            if (j == 0)
                p.move_to(q);
            else
                p.line_to(q);
        }
        return p;
    };
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    const Join joins[] = {Join::Round, Join::Miter, Join::Bevel};
    const Cap caps[] = {Cap::Round, Cap::Butt, Cap::Square};
    for (int i = 0; i < 9; ++i) {
        const Stroke style = Stroke::make(0.7 + 1.9 * (i % 4)).with_join(joins[i % 3]).with_caps(caps[(i / 3) % 3])
                                 .with_miter_limit(i % 2 ? 10 : 1.2);
        s.stroke(style, kId, alpha(Color{0.3f, 0.8f, 1, 1}, 0.15 + 0.08 * i), std::nullopt,
                 wave(h * (0.05 + 0.11 * i), h * (0.04 + 0.02 * i), 1 + 0.7 * i, 12 + 9 * i));
    }
    // A zigzag whose miters reach far beyond its points.
    Path zig;
    zig.move_to({w * 0.1, h * 0.9});
    for (int k = 1; k < 8; ++k) zig.line_to({w * (0.1 + 0.1 * k), h * (k % 2 ? 0.75 : 0.9)});
    s.stroke(Stroke::make(5).with_join(Join::Miter).with_miter_limit(30).with_caps(Cap::Butt), kId,
             alpha(kPink, 0.5), std::nullopt, zig);
    Path closed;
    closed.move_to({w * 0.6, h * 0.2}).line_to({w * 0.95, h * 0.35}).line_to({w * 0.7, h * 0.6}).close();
    closed.move_to({w * 0.2, h * 0.2}).line_to({w * 0.25, h * 0.22});
    s.stroke(Stroke::make(3).with_join(Join::Miter), kId, alpha(Color::white(), 0.6), std::nullopt, closed);
    Path curve;
    curve.move_to({w * 0.1, h * 0.4}).quad_to({w * 0.5, -h * 0.2}, {w * 0.9, h * 0.4});
    curve.curve_to({w * 1.2, h * 0.9}, {w * 0.2, h * 1.3}, {w * 0.05, h * 0.7});
    s.stroke(Stroke::make(4), kId, alpha(Color{1, 0.9f, 0.2f, 1}, 0.45), std::nullopt, curve);
    s.stroke(Stroke::make(2.2).with_dashes(3, {9, 4, 1, 4}), kId, alpha(Color::white(), 0.8), std::nullopt,
             wave(h * 0.5, h * 0.3, 2.5, 40));
    s.stroke(Stroke::make(3), Affine::skew(0.4, 0.1) * Affine::translate(-w * 0.1, 0), alpha(kPink, 0.35),
             std::nullopt, wave(h * 0.3, h * 0.1, 3, 30));
    s.pop_layer();
    return s;
}

// What stays with cairo or draws nothing: a stroke that lands first on a
// blank layer, clips that are not one whole-pixel box (a circle, a box on
// fractional edges), axis-aligned lines cairo strokes as boxes, a
// transparent colour, a dot of a zero-length line, opaque strokes; and a
// stroke drawn right after those.
Scene around_the_edges(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{}, 0.8f, kId, Circle{{w / 2, h / 2}, h * 0.45});
    s.stroke(Stroke::make(6), kId, alpha(kPink, 0.5), std::nullopt, Line{{0, 0}, {w, h}});
    s.stroke(Stroke::make(3), kId, alpha(Color::white(), 0.5), std::nullopt, Line{{w, 0}, {0, h}});
    s.pop_layer();
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{w * 0.1 + 0.3, h * 0.1 + 0.6, w * 0.7, h * 0.8});
    s.stroke(Stroke::make(2), kId, alpha(kPink, 0.9), std::nullopt, Line{{0, h * 0.2}, {w, h * 0.7}});
    s.stroke(Stroke::make(5), kId, alpha(kPink, 0.4), std::nullopt, Line{{0, h * 0.6}, {w, h * 0.1}});
    s.pop_layer();
    s.stroke(Stroke::make(7.3).with_caps(Cap::Butt).with_join(Join::Miter), kId, alpha(kPink, 0.6), std::nullopt,
             Line{{-5, h * 0.31}, {w + 5, h * 0.31}});
    s.stroke(Stroke::make(3.7).with_caps(Cap::Square), kId, alpha(kPink, 0.6), std::nullopt,
             Line{{w * 0.4, -2}, {w * 0.4, h * 0.7}});
    s.stroke(Stroke::make(4).with_caps(Cap::Square).with_join(Join::Miter), kId, alpha(kPink, 0.6), std::nullopt,
             Rect{w * 0.2 + 0.5, h * 0.3, w * 0.6, h * 0.8 + 0.25});
    s.stroke(Stroke::make(9), kId, Color::transparent(), std::nullopt, Line{{0, 0}, {w, h}});
    s.stroke(Stroke::make(9), kId, alpha(kPink, 0.001), std::nullopt, Line{{0, h}, {w, 0}});
    s.stroke(Stroke::make(8), kId, alpha(Color::white(), 0.7), std::nullopt, Line{{w * 0.3, h * 0.3}, {w * 0.3, h * 0.3}});
    s.stroke(Stroke::make(80), kId, Color{0.1f, 0.2f, 0.9f, 1}, std::nullopt, Line{{w * 0.1, h * 1.2}, {w * 0.9, -h * 0.4}});
    s.stroke(Stroke::make(40), kId, alpha(Color::white(), 0.3), std::nullopt, Line{{-w, h * 0.5}, {w * 2, h * 0.6}});
    return s;
}

// Pairs of a faint wide stroke and an opaque thin one marching down a
// Screen layer, as a refraction background draws them: in a lower band the
// first pairs paint nothing, so the first faint stroke to reach it lands on
// a layer cairo still holds blank there.
Scene marching_pairs(double w, double h) {
    Scene s;
    s.push_layer(BlendMode{Mix::Screen}, 1, kId, Rect{0, 0, w, h});
    for (int j = 0; j < 8; ++j) {
        const double y = -h * 0.1 + h * 0.14 * j;
        const Line line{{0, y}, {w, y + h * 0.17}};
        s.stroke(Stroke::make(9.7), kId, alpha(kPink, 0.286), std::nullopt, line);
        s.stroke(Stroke::make(2.4), kId, Color{0.6f, 0.9f, 0.8f, 1}, std::nullopt, line);
    }
    s.pop_layer();
    return s;
}

const SceneCase kCases[] = {
    {"laser grid", laser_grid},
    {"rings", rings},
    {"ellipses", ellipses},
    {"waves", waves},
    {"around the edges", around_the_edges},
    {"marching pairs", marching_pairs},
};

TEST(StrokeCoverage, FastReplayAgreesWithPlainReplay) {
    for (const SceneCase& c : kCases) testing::expect_fast_as_plain(c.name, c.make, same_pixels);
}

// Every pixel cairo gives coverage to lies in a tile marked for the stroke,
// over every shape the tiles bound, in a box that cuts some of them.
TEST(StrokeCoverage, TilesHoldEveryCoveredPixel) {
    const int w = 301, h = 173;
    const PixelBox box{7, 5, w - 3, h - 11};
    Path wave;
    wave.move_to({-20, 90});
    for (int j = 1; j <= 25; ++j) wave.line_to({j * 14.0 - 20, 90 + 60 * std::sin(j * 0.9)});
    Path spiky;
    spiky.move_to({40, 150}).line_to({80, 20}).line_to({120, 150}).quad_to({200, -40}, {260, 160}).close();
    Path dot;
    dot.move_to({150, 80}).line_to({150, 80});
    const struct {
        Shape shape;
        Affine t;
        Stroke style;
    } cases[] = {
        {Line{{150, 86}, {-400, 500}}, kId, Stroke::make(24)},
        {Line{{0, 40.3}, {w, 40.3}}, kId, Stroke::make(11)},
        {Line{{50, 50}, {50, 50}}, kId, Stroke::make(9)},
        {Line{{10, 10}, {290, 160}}, Affine::skew(0.5, 0.2), Stroke::make(3).with_caps(Cap::Square)},
        {Circle{{150, 86}, 160}, kId, Stroke::make(30)},
        {Circle{{150, 86}, 160}, kId, Stroke::make(3)},
        {Circle{{-30, 40}, 120}, Affine::rotate_about(0.4, {150, 86}) * Affine::scale(1.3), Stroke::make(5)},
        {Circle{{100, 70}, 0.2}, kId, Stroke::make(0.5)},
        {Circle{{0, 0}, 70}, Affine::translate(150, 86) * Affine::rotate(0.6) * Affine::scale(1.6, 0.7), Stroke::make(12)},
        {Circle{{0, 0}, 90}, Affine::translate(40, 120) * Affine::skew(0.7, -0.2), Stroke::make(9)},
        {Circle{{0, 0}, 60}, Affine::translate(150, 86) * Affine::rotate(-0.3) * Affine::scale(2, 0.2), Stroke::make(40)},
        {wave, kId, Stroke::make(4).with_join(Join::Miter).with_miter_limit(10)},
        {wave, Affine::scale(1.2, 0.7), Stroke::make(2).with_join(Join::Bevel).with_caps(Cap::Square)},
        {spiky, kId, Stroke::make(6).with_join(Join::Miter).with_miter_limit(8)},
        {spiky, kId, Stroke::make(3).with_dashes(2, {5, 3})},
        {dot, kId, Stroke::make(7)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        detail::StrokeTiles tiles;
        tiles.reset(box);
        ASSERT_TRUE(tiles.mark(cases[i].shape, cases[i].t, cases[i].style.width / 2 * stroke_reach(cases[i].style)));
        std::vector<uint8_t> marked(static_cast<size_t>(w) * h, 0);
        tiles.for_each([&](int y, int x0, int x1) {
            ASSERT_TRUE(y >= box.y0 && y < box.y1 && x0 >= box.x0 && x1 <= box.x1 && x0 < x1);
            for (int x = x0; x < x1; ++x) marked[static_cast<size_t>(y) * w + x] = 1;
        });
        cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(m);
        StrokeCmd c{cases[i].style, cases[i].t, Color::white(), std::nullopt, cases[i].shape};
        detail::set_up_stroke(cr, c);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m);
        const uint8_t* data = cairo_image_surface_get_data(m);
        const int stride = cairo_image_surface_get_stride(m);
        int covered = 0, missed = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (data[static_cast<size_t>(y) * stride + x]) {
                    ++covered;
                    missed += !marked[static_cast<size_t>(y) * w + x];
                }
        cairo_surface_destroy(m);
        EXPECT_GT(covered, 0);
        EXPECT_EQ(missed, 0);
    }
}

// A ring around the whole box, and a line past it, mark nothing; a spoke
// leaving the box at its side marks only the rows it crosses.
TEST(StrokeCoverage, TilesSkipWhatCannotReachTheBox) {
    detail::StrokeTiles tiles;
    const PixelBox box{0, 0, 192, 108};
    int rows = 0;
    const auto count = [&](int, int, int) { ++rows; };
    tiles.reset(box);
    ASSERT_TRUE(tiles.mark(Circle{{96, 54}, 130}, kId, 5));
    tiles.for_each(count);
    EXPECT_EQ(rows, 0);
    tiles.reset(box);
    ASSERT_TRUE(tiles.mark(Line{{-50, -10}, {-20, 300}}, kId, 5));
    tiles.for_each(count);
    EXPECT_EQ(rows, 0);
    tiles.reset(box);
    ASSERT_TRUE(tiles.mark(Line{{96, 54}, {-400, 108}}, kId, 3));
    int last = -1;
    tiles.for_each([&](int y, int x0, int) {
        last = std::max(last, y);
        EXPECT_LT(x0, 192);
    });
    // The spoke leaves the box at x = 0 near row 64.5, widened by its reach.
    EXPECT_GE(last, 64);
    EXPECT_LT(last, 75);
    // A reset for the same box forgets the spoke's tiles: a short upright
    // line over the rows the spoke crossed marks only its own column.
    tiles.reset(box);
    ASSERT_TRUE(tiles.mark(Line{{180, 40}, {180, 70}}, kId, 1));
    rows = 0;
    tiles.for_each([&](int, int x0, int) {
        ++rows;
        EXPECT_GE(x0, 160);
    });
    EXPECT_GT(rows, 30);
    // So does an ellipse around the whole box; one across it marks rows.
    tiles.reset(box);
    ASSERT_TRUE(tiles.mark(Circle{{0, 0}, 130}, Affine::translate(96, 54) * Affine::scale(2, 1), 5));
    rows = 0;
    tiles.for_each(count);
    EXPECT_EQ(rows, 0);
    tiles.reset(box);
    ASSERT_TRUE(tiles.mark(Circle{{0, 0}, 40}, Affine::translate(96, 54) * Affine::scale(2, 1), 5));
    tiles.for_each(count);
    EXPECT_GT(rows, 0);
    // A thin stroke of an ellipse is left to cairo, as is one of a circle
    // that a map flattens to a line.
    tiles.reset(box);
    EXPECT_FALSE(tiles.mark(Circle{{0, 0}, 40}, Affine::translate(96, 54) * Affine::scale(2, 1), 1));
    tiles.reset(box);
    EXPECT_FALSE(tiles.mark(Circle{{96, 54}, 30}, Affine{1, 2, 1, 2, 0, 0}, 1));
}

}  // namespace
}  // namespace scene
