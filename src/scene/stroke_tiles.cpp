#include "scene/stroke_tiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/numeric.h"

namespace scene::detail {
namespace {

// Device pixels added around the outline: the pixel a point lies next to,
// cairo's fixed-point rounding and the polygons it draws round caps and
// joins with all stay well within it.
constexpr double kMargin = 2;

// A bound on how far `t` stretches any length (its largest singular value is
// at most the root of the sum of its squared entries).
double stretch(const Affine& t) { return std::sqrt(t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d); }

// Whether `t` maps circles to circles: a uniform scale with a turn or a
// mirror (to a relative error far below a pixel of any canvas).
bool keeps_circles(const Affine& t) {
    const double sx = t.a * t.a + t.b * t.b, sy = t.c * t.c + t.d * t.d, skew = t.a * t.c + t.b * t.d;
    return std::fabs(sx - sy) <= 1e-12 * (sx + sy) && std::fabs(skew) <= 1e-12 * (sx + sy);
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether the segment from `p` to `q` meets the box from (x0, y0) to (x1, y1).
bool segment_meets(Point p, Point q, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double d[2] = {q.x - p.x, q.y - p.y}, from[2] = {p.x, p.y}, lo[2] = {x0, y0}, hi[2] = {x1, y1};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (from[k] < lo[k] || from[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - from[k]) / d[k], tb = (hi[k] - from[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = num::max(t0, ta);
        t1 = num::min(t1, tb);
    }
    return t0 <= t1;
}

// Whether one of a few points along the ellipse `t` makes of `circle` lies
// inside the box from (x0, y0) to (x1, y1): points of the outline itself, so
// a yes is sure (a no may miss a passage between them).
bool ellipse_passes_inside(const Circle& circle, const Affine& t, double x0, double y0, double x1, double y1) {
    constexpr int kPoints = 64;
    for (int k = 0; k < kPoints; ++k) {
        const double angle = 2 * std::numbers::pi * k / kPoints;
        const Point p = t.apply({circle.center.x + circle.radius * std::cos(angle),
                                 circle.center.y + circle.radius * std::sin(angle)});
        if (p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1) return true;
    }
    return false;
}

}  // namespace

bool passes_inside(const Shape& shape, const Affine& t, PixelBox box) {
    const double x0 = box.x0 + 1, y0 = box.y0 + 1, x1 = box.x1 - 1, y1 = box.y1 - 1;
    if (!(x0 < x1 && y0 < y1) || !t.is_finite()) return false;
    if (const Line* line = std::get_if<Line>(&shape))
        return segment_meets(t.apply(line->p0), t.apply(line->p1), x0, y0, x1, y1);
    if (const Circle* circle = std::get_if<Circle>(&shape)) {
        if (!keeps_circles(t)) return ellipse_passes_inside(*circle, t, x0, y0, x1, y1);
        const Point c = t.apply(circle->center);
        const double r = std::fabs(circle->radius) * std::sqrt(t.a * t.a + t.b * t.b);
        const double nx = num::max(num::max(x0 - c.x, c.x - x1), 0.0), ny = num::max(num::max(y0 - c.y, c.y - y1), 0.0);
        const double fx = num::max(std::fabs(x0 - c.x), std::fabs(x1 - c.x)), fy = num::max(std::fabs(y0 - c.y), std::fabs(y1 - c.y));
        return nx * nx + ny * ny <= r * r && r * r <= fx * fx + fy * fy;
    }
    const Path* path = std::get_if<Path>(&shape);
    if (!path) return false;
    size_t at = 0;
    Point last{};
    bool open = false;
    for (const Path::Verb v : path->verbs) {
        const int n = Path::point_count(v);
        if (at + static_cast<size_t>(n) > path->points.size()) return false;
        if (n > 0) {
            const Point p = t.apply(path->points[at + static_cast<size_t>(n) - 1]);
            if (v == Path::Verb::Line && open && segment_meets(last, p, x0, y0, x1, y1)) return true;
            last = p;
            open = true;
        }
        at += static_cast<size_t>(n);
    }
    return false;
}

void StrokeTiles::reset(PixelBox box) {
    box = box.empty() ? PixelBox{} : box;
    const int words = ((box.width() + kTile - 1) / kTile + 63) / 64;
    const size_t size = static_cast<size_t>(words) * static_cast<size_t>(num::max(box.height(), 0));
    if (box.x0 == box_.x0 && box.y0 == box_.y0 && box.x1 == box_.x1 && box.y1 == box_.y1 && bits_.size() == size) {
        // The same box as the last stroke's: only its marked rows to clear.
        if (top_ < bottom_)
            std::fill(bits_.begin() + static_cast<ptrdiff_t>(top_ - box_.y0) * words_,
                      bits_.begin() + static_cast<ptrdiff_t>(bottom_ - box_.y0) * words_, 0);
    } else {
        box_ = box;
        words_ = words;
        bits_.assign(size, 0);
    }
    top_ = bottom_ = box_.y0;
}

void StrokeTiles::mark_tiles(int y, int ta, int tb) {
    if (top_ == bottom_) {
        top_ = y;
        bottom_ = y + 1;
    } else {
        top_ = num::min(top_, y);
        bottom_ = num::max(bottom_, y + 1);
    }
    uint64_t* row = &bits_[static_cast<size_t>(y - box_.y0) * words_];
    for (int w = ta / 64; w <= tb / 64; ++w) {
        const int from = w == ta / 64 ? ta % 64 : 0, to = w == tb / 64 ? tb % 64 : 63;
        row[w] |= (~0ull >> (63 - to)) & (~0ull << from);
    }
}

void StrokeTiles::mark_row(int y, double x0, double x1) {
    const int xa = num::max(box_.x0, num::sat<int>(std::floor(x0))), xb = num::min(box_.x1, num::sat<int>(std::ceil(x1)));
    if (xa < xb) mark_tiles(y, (xa - box_.x0) / kTile, (xb - 1 - box_.x0) / kTile);
}

void StrokeTiles::mark_box(double x0, double y0, double x1, double y1) {
    const int ya = num::max(box_.y0, num::sat<int>(std::floor(y0))), yb = num::min(box_.y1, num::sat<int>(std::ceil(y1)));
    for (int y = ya; y < yb; ++y) mark_row(y, x0, x1);
}

// The points within `r` of the segment: each row takes the part of the
// segment within `r` of its rows, widened by `r`. The rows run down the
// segment; where the row band lies past an end, the end's column stands.
void StrokeTiles::mark_segment(Point p, Point q, double r) {
    if (q.y < p.y) std::swap(p, q);
    const int ya = num::max(box_.y0, num::sat<int>(std::floor(p.y - r)));
    const int yb = num::min(box_.y1, num::sat<int>(std::ceil(q.y + r)));
    const double left = num::min(p.x, q.x), right = num::max(p.x, q.x);
    // Columns per row along the segment; none across a level one (or one so
    // nearly level that the step overflows).
    const double step = (q.x - p.x) / (q.y - p.y);
    if (!std::isfinite(step)) {
        for (int y = ya; y < yb; ++y) mark_row(y, left - r, right + r);
        return;
    }
    for (int y = ya; y < yb; ++y) {
        // Where the segment lies between y - r and y + 1 + r.
        const double xa = p.x + (y - r - p.y) * step, xb = p.x + (y + 1 + r - p.y) * step;
        mark_row(y, num::max(num::min(xa, xb), left) - r, num::min(num::max(xa, xb), right) + r);
    }
}

// The ring between `radius - r` and `radius + r` around `c`: on each row, the
// columns from the outer circle's widest to the inner one's narrowest
// extent over the row, on each side.
bool StrokeTiles::mark_ring(Point c, double radius, double r) {
    const double outer = radius + r, inner = num::max(radius - r, 0.0);
    if (!finite(c) || !std::isfinite(outer)) return false;
    const int ya = num::max(box_.y0, num::sat<int>(std::floor(c.y - outer)));
    const int yb = num::min(box_.y1, num::sat<int>(std::ceil(c.y + outer)));
    for (int y = ya; y < yb; ++y) {
        const double d0 = y - c.y, d1 = y + 1 - c.y;
        const double near = d0 <= 0 && d1 >= 0 ? 0 : num::min(std::fabs(d0), std::fabs(d1));
        const double far = num::max(std::fabs(d0), std::fabs(d1));
        if (near > outer) continue;
        const double wide = std::sqrt(outer * outer - near * near);
        const double hole = far < inner ? std::sqrt(inner * inner - far * far) : 0;
        if (hole > 0) {
            mark_row(y, c.x - wide, c.x - hole);
            mark_row(y, c.x + hole, c.x + wide);
        } else {
            mark_row(y, c.x - wide, c.x + wide);
        }
    }
    return true;
}

// The points within `r` of the ellipse that `t` makes of the circle around
// `c` (its own units): L, the linear part of `t`, moves no two points closer
// than sigma = |det L| / stretch(t) times their distance, so those points lie
// in the image under `t` of the circle of radius + r / sigma, and none lies in
// that of radius - r / sigma. Each row takes the chord of the outer ellipse
// along its centre line, its radius grown by half a row's reach, less the
// chord of the inner one, shrunk alike.
bool StrokeTiles::mark_ellipse(Point c, const Affine& t, double radius, double r) {
    const Affine linear{t.a, t.b, t.c, t.d, 0, 0};
    const double sigma = std::fabs(linear.determinant()) / stretch(t);
    const Affine to_unit = linear.invert();
    const double outer = radius + (r + 0.5) / sigma, inner = radius - (r + 0.5) / sigma;
    if (!(sigma > 0) || !to_unit.is_finite() || !std::isfinite(outer) || !finite(c)) return false;
    // Offsets (X, Y) from the centre lie within radius rho where
    // A X² + 2 B X Y + C Y² <= rho², |to_unit (X, Y)|² expanded.
    const double A = to_unit.a * to_unit.a + to_unit.b * to_unit.b, B = to_unit.a * to_unit.c + to_unit.b * to_unit.d,
                 C = to_unit.c * to_unit.c + to_unit.d * to_unit.d;
    if (!(A > 0)) return false;
    // The chord of the ellipse of radius rho at offset Y, as [lo, hi]; false where none.
    const auto chord = [&](double rho, double Y, double& lo, double& hi) {
        const double disc = B * B * Y * Y - A * (C * Y * Y - rho * rho);
        if (!(disc >= 0)) return false;
        const double s = std::sqrt(disc);
        lo = c.x + (-B * Y - s) / A;
        hi = c.x + (-B * Y + s) / A;
        return true;
    };
    const double reach_y = outer * std::sqrt(t.b * t.b + t.d * t.d);
    const int ya = num::max(box_.y0, num::sat<int>(std::floor(c.y - reach_y)) - 1);
    const int yb = num::min(box_.y1, num::sat<int>(std::ceil(c.y + reach_y)) + 1);
    for (int y = ya; y < yb; ++y) {
        const double Y = y + 0.5 - c.y;
        double x0, x1, h0, h1;
        if (!chord(outer, Y, x0, x1)) continue;
        if (inner > 0 && chord(inner, Y, h0, h1) && h0 < h1) {
            mark_row(y, x0, h0);
            mark_row(y, h1, x1);
        } else {
            mark_row(y, x0, x1);
        }
    }
    return true;
}

bool StrokeTiles::mark(const Shape& shape, const Affine& t, double reach) {
    if (box_.empty()) return true;
    const double r = reach * stretch(t) + kMargin;
    if (!t.is_finite() || !std::isfinite(r) || !(reach >= 0)) return false;
    if (const Line* line = std::get_if<Line>(&shape)) {
        const Point p = t.apply(line->p0), q = t.apply(line->p1);
        if (!finite(p) || !finite(q)) return false;
        mark_segment(p, q, r);
        return true;
    }
    if (const Circle* circle = std::get_if<Circle>(&shape)) {
        if (!keeps_circles(t)) {
            // A thin ellipse costs less stroked by cairo straight onto the
            // target (measured: orbits 2.7 pixels wide) than through its
            // coverage; a wide one (a wormhole's rings) the other way round.
            constexpr double kThinnestReach = 3;  // device pixels across half the stroke
            if (!(reach * std::fabs(t.determinant()) / stretch(t) >= kThinnestReach)) return false;
            return mark_ellipse(t.apply(circle->center), t, std::fabs(circle->radius), r);
        }
        return mark_ring(t.apply(circle->center), std::fabs(circle->radius) * std::sqrt(t.a * t.a + t.b * t.b), r);
    }
    const Path* path = std::get_if<Path>(&shape);
    if (!path) return false;
    // Segments between successive points; a curve lies within the box of
    // its control points. A close draws back to the subpath's start.
    size_t at = 0;
    Point start{}, last{};
    bool open = false;
    for (const Path::Verb v : path->verbs) {
        const int n = Path::point_count(v);
        if (at + static_cast<size_t>(n) > path->points.size()) return false;
        switch (v) {
            case Path::Verb::Move:
                start = last = t.apply(path->points[at]);
                if (!finite(last)) return false;
                // A lone point still takes caps.
                mark_segment(last, last, r);
                open = true;
                break;
            case Path::Verb::Line: {
                const Point p = t.apply(path->points[at]);
                if (!finite(p)) return false;
                mark_segment(open ? last : p, p, r);
                last = p;
                open = true;
                break;
            }
            case Path::Verb::Quad: case Path::Verb::Cubic: {
                double x0 = last.x, y0 = last.y, x1 = last.x, y1 = last.y;
                for (int k = 0; k < n; ++k) {
                    const Point p = t.apply(path->points[at + static_cast<size_t>(k)]);
                    if (!finite(p)) return false;
                    x0 = num::min(x0, p.x);
                    y0 = num::min(y0, p.y);
                    x1 = num::max(x1, p.x);
                    y1 = num::max(y1, p.y);
                    last = p;
                }
                mark_box(x0 - r, y0 - r, x1 + r, y1 + r);
                break;
            }
            case Path::Verb::Close:
                mark_segment(last, start, r);
                last = start;
                break;
        }
        at += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace scene::detail
