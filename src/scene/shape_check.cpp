/*
 * Tests the numbers of shapes, brushes, strokes and transforms before they reach cairo, with one
 * visitor for each variant. The questions are separate and a caller has to ask each one it needs:
 * finite() on a path looks at its points only, and well_formed() compares their count with the
 * verbs.
 */
#include "scene/shape_check.h"

#include <cmath>

namespace scene::check {

bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

namespace {

// Inside this unnamed namespace these overloads hide the public ones from unqualified lookup,
// which is why points and colours below are tested through check::finite.
bool finite(const Rect& r) { return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1); }

bool finite(const ColorStops& stops) {
    // An empty list passes, and neither the order nor the range of the offsets is tested.
    for (const ColorStop& s : stops)
        if (!std::isfinite(s.offset) || !check::finite(s.color)) return false;
    return true;
}

struct ShapeFinite {
    bool operator()(const Rect& r) const { return finite(r); }
    bool operator()(const RoundedRect& r) const {
        return finite(r.rect) && std::isfinite(r.radii.top_left) && std::isfinite(r.radii.top_right) &&
               std::isfinite(r.radii.bottom_right) && std::isfinite(r.radii.bottom_left);
    }
    bool operator()(const Circle& c) const { return check::finite(c.center) && std::isfinite(c.radius); }
    bool operator()(const Ellipse& e) const {
        return check::finite(e.center) && std::isfinite(e.rx) && std::isfinite(e.ry) && std::isfinite(e.rotation);
    }
    bool operator()(const Line& l) const { return check::finite(l.p0) && check::finite(l.p1); }
    bool operator()(const Path& p) const {
        for (const Point& pt : p.points)
            if (!check::finite(pt)) return false;
        return true;
    }
};

struct BrushFinite {
    bool operator()(const Color& c) const { return check::finite(c); }
    bool operator()(const LinearGradient& g) const {
        return check::finite(g.start) && check::finite(g.end) && finite(g.stops);
    }
    bool operator()(const RadialGradient& g) const {
        // Radii must also not be negative; zero passes.
        return check::finite(g.start_center) && check::finite(g.end_center) && std::isfinite(g.start_radius) &&
               std::isfinite(g.end_radius) && g.start_radius >= 0 && g.end_radius >= 0 && finite(g.stops);
    }
    bool operator()(const SweepGradient& g) const {
        return check::finite(g.center) && std::isfinite(g.start_angle) && std::isfinite(g.end_angle) &&
               finite(g.stops);
    }
};

}  // namespace

bool finite(const Shape& s) { return std::visit(ShapeFinite{}, s); }
bool finite(const Brush& b) { return std::visit(BrushFinite{}, b); }

bool finite(const Stroke& s) {
    // The sign of the width is not tested, so zero and negative widths pass.
    if (!std::isfinite(s.width) || !std::isfinite(s.miter_limit) || !std::isfinite(s.dash_offset)) return false;
    for (double d : s.dashes)
        if (!std::isfinite(d)) return false;
    return true;
}

bool invertible(const Affine& t) {
    if (!t.is_finite()) return false;
    const double det = t.determinant();
    // Finite entries can still overflow here: a = d = 1e200 gives an infinite determinant.
    if (!std::isfinite(det) || det == 0) return false;
    // A tiny determinant passes the test above, yet dividing by it can overflow: a = 1e-310 with d
    // = 1 has an inverse entry of 1e310, which is infinite as a double.
    return t.invert().is_finite();
}

double outline_length_bound(const Shape& s) {
    constexpr double kTau = 6.283185307179586;
    struct Length {
        double operator()(const Rect& r) const { return 2 * (std::fabs(r.width()) + std::fabs(r.height())); }
        double operator()(const RoundedRect& r) const { return (*this)(r.rect); }
        double operator()(const Circle& c) const { return kTau * std::fabs(c.radius); }
        // The larger radius stands in for both: radii 3 and 1 give about 18.8, above the true
        // 13.4.
        double operator()(const Ellipse& e) const { return kTau * std::fmax(std::fabs(e.rx), std::fabs(e.ry)); }
        double operator()(const Line& l) const { return std::hypot(l.p1.x - l.p0.x, l.p1.y - l.p0.y); }
        double operator()(const Path& p) const {
            // Closing segments are bounded by twice the polygon's length.
            double sum = 0;
            // Jumps between subpaths are counted too, which only raises the bound. Points (0,0),
            // (3,0), (3,4) sum to 7 and return 14, while the closed triangle measures 12. Fewer
            // than two points give 0.
            for (size_t i = 1; i < p.points.size(); ++i)
                sum += std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y);
            return 2 * sum;
        }
    };
    return std::visit(Length{}, s);
}

bool well_formed(const Path& p) {
    size_t need = 0;
    for (Path::Verb v : p.verbs) need += static_cast<size_t>(Path::point_count(v));
    // Surplus points fail as well as missing ones; an empty path passes.
    return need == p.points.size();
}

}  // namespace scene::check
