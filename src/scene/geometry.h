// Geometry of the scene: points, affine transforms and the shapes that can be
// filled, stroked or used as a layer clip. Plain values with equality so that
// recorded scenes compare exactly in tests.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace scene {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// 2-D affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    static constexpr Affine scale(double s) { return {s, 0, 0, s, 0, 0}; }
    static constexpr Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `radians`; positive turns +x towards +y (clockwise on a y-down canvas).
    static Affine rotate(double radians);
    // Rotation by `radians` about `center`.
    static Affine rotate_about(double radians, Point center);
    static constexpr Affine skew(double kx, double ky) { return {1, ky, kx, 1, 0, 0}; }

    // Composition: (L * R).apply(p) == L.apply(R.apply(p)).
    constexpr Affine operator*(const Affine& r) const {
        return {a * r.a + c * r.b,     b * r.a + d * r.b,     a * r.c + c * r.d,
                b * r.c + d * r.d,     a * r.e + c * r.f + e, b * r.e + d * r.f + f};
    }
    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Applies only the linear part (for vectors).
    constexpr Point apply_vector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr double determinant() const { return a * d - b * c; }
    // Inverse map; a singular transform gives all-NaN coefficients.
    Affine invert() const;
    // Pre-composition helpers: apply this transform, then the given one.
    constexpr Affine then_translate(double tx, double ty) const { return translate(tx, ty) * *this; }
    constexpr Affine then_scale(double s) const { return scale(s) * *this; }
    Affine then_rotate(double radians) const { return rotate(radians) * *this; }
    // Every coefficient finite.
    bool is_finite() const;

    bool operator==(const Affine&) const = default;
};

struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static constexpr Rect from_xywh(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
    static constexpr Rect from_center(Point c, double w, double h) {
        return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
    }
    constexpr double width() const { return x1 - x0; }
    constexpr double height() const { return y1 - y0; }
    // The same rectangle with x0 <= x1 and y0 <= y1.
    Rect abs() const;
    bool operator==(const Rect&) const = default;
};

// Corner radii, clockwise from the top left.
struct RoundedRectRadii {
    double top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;

    static constexpr RoundedRectRadii uniform(double r) { return {r, r, r, r}; }
    bool operator==(const RoundedRectRadii&) const = default;
};

struct RoundedRect {
    Rect rect;
    RoundedRectRadii radii;

    static constexpr RoundedRect make(Rect r, double radius) { return {r, RoundedRectRadii::uniform(radius)}; }
    // The rectangle ordered (x0 <= x1, y0 <= y1) and each radius clamped to
    // 0 .. half the shorter side: the shape that is drawn.
    RoundedRect normalized() const;
    bool operator==(const RoundedRect&) const = default;
};

struct Circle {
    Point center;
    double radius = 0;
    bool operator==(const Circle&) const = default;
};

// Ellipse with radii along its own axes, turned by `rotation` radians.
struct Ellipse {
    Point center;
    double rx = 0, ry = 0;
    double rotation = 0;
    bool operator==(const Ellipse&) const = default;
};

struct Line {
    Point p0, p1;
    bool operator==(const Line&) const = default;
};

// A path as verbs with their points: Move and Line take one point, Quad two
// (control, end), Cubic three (control, control, end), Close none.
struct Path {
    enum class Verb : uint8_t { Move, Line, Quad, Cubic, Close };

    std::vector<Verb> verbs;
    std::vector<Point> points;

    Path& move_to(Point p);
    Path& line_to(Point p);
    Path& quad_to(Point c, Point p);
    Path& curve_to(Point c1, Point c2, Point p);
    Path& close();
    Path& move_to(double x, double y) { return move_to(Point{x, y}); }
    Path& line_to(double x, double y) { return line_to(Point{x, y}); }
    Path& quad_to(double cx, double cy, double x, double y) { return quad_to({cx, cy}, {x, y}); }
    Path& curve_to(double c1x, double c1y, double c2x, double c2y, double x, double y) {
        return curve_to({c1x, c1y}, {c2x, c2y}, {x, y});
    }
    bool empty() const { return verbs.empty(); }
    void clear() { verbs.clear(); points.clear(); }
    // Number of points each verb consumes.
    static constexpr int point_count(Verb v) {
        switch (v) {
            case Verb::Move: case Verb::Line: return 1;
            case Verb::Quad: return 2;
            case Verb::Cubic: return 3;
            case Verb::Close: return 0;
        }
        return 0;
    }
    bool operator==(const Path&) const = default;
};

using Shape = std::variant<Rect, RoundedRect, Circle, Ellipse, Line, Path>;

}  // namespace scene
