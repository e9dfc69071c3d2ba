/*
 * Builds rotations and inverses, orders rectangles, and appends path segments. Each path call
 * pushes one verb and then exactly the points that verb consumes, so a reader can walk both
 * vectors in step.
 */
#include "scene/geometry.h"

#include <cmath>
#include <limits>

namespace scene {

Affine Affine::rotate(double radians) {
    const double s = std::sin(radians), c = std::cos(radians);
    return {c, s, -s, c, 0, 0};
}

// Reads right to left: `center` moves to the origin, the turn happens there, and the last
// translation moves it back, so `center` stays put up to rounding.
Affine Affine::rotate_about(double radians, Point center) {
    return translate(center.x, center.y) * rotate(radians) * translate(-center.x, -center.y);
}

Affine Affine::invert() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    // For scale 2 with e = 10 and f = 0, det is 4: a becomes 0.5 and e becomes (0 - 2 * 10) / 4 =
    // -5.
    const double inv = 1.0 / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * f - d * e) * inv, (b * e - a * f) * inv};
}

bool Affine::is_finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
}

Rect Rect::abs() const {
    return {std::fmin(x0, x1), std::fmin(y0, y1), std::fmax(x0, x1), std::fmax(y0, y1)};
}

RoundedRect RoundedRect::normalized() const {
    const Rect r = rect.abs();
    // A 10 by 4 rectangle gives limit 2: radius 5 becomes 2, and -1 becomes 0. Ordering the
    // corners first keeps the limit from going negative.
    const double limit = std::fmin(r.width(), r.height()) / 2;
    auto fit = [limit](double v) { return std::fmax(0.0, std::fmin(v, limit)); };
    return {r, {fit(radii.top_left), fit(radii.top_right), fit(radii.bottom_right), fit(radii.bottom_left)}};
}

Path& Path::move_to(Point p) {
    verbs.push_back(Verb::Move);
    points.push_back(p);
    return *this;
}

Path& Path::line_to(Point p) {
    verbs.push_back(Verb::Line);
    points.push_back(p);
    return *this;
}

Path& Path::quad_to(Point c, Point p) {
    verbs.push_back(Verb::Quad);
    points.push_back(c);
    points.push_back(p);
    return *this;
}

Path& Path::curve_to(Point c1, Point c2, Point p) {
    verbs.push_back(Verb::Cubic);
    points.push_back(c1);
    points.push_back(c2);
    points.push_back(p);
    return *this;
}

Path& Path::close() {
    verbs.push_back(Verb::Close);
    return *this;
}

}  // namespace scene
