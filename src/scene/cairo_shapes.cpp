/*
 * Turns scene shapes into cairo path segments and adds them to the context's current path.
 * append_shape visits the variant with Append, which issues the simpler shapes itself and hands
 * rounded rectangles and paths to helper functions. Nothing here fills, strokes or resets the
 * path, so a caller that wants just one shape must begin with an empty path.
 */
#include "scene/cairo_shapes.h"

#include <cmath>
#include <numbers>

namespace scene {
namespace {

constexpr double kPi = std::numbers::pi;

void append_rounded_rect(cairo_t* cr, const RoundedRect& input) {
    const RoundedRect rr = input.normalized();
    const Rect& r = rr.rect;
    const RoundedRectRadii& k = rr.radii;
    // Clockwise from the top-left corner's end; a zero radius is a sharp corner.
    auto corner = [cr](double cx, double cy, double radius, double from, double x, double y) {
        // cairo_arc first draws a line from the current point to the start of the arc, so the
        // straight edges need no calls of their own. On a 100 by 50 rectangle at the origin with
        // radii of 10, the first arc runs from (0, 10) to (10, 0) and the second brings in the
        // edge to (90, 0).
        if (radius > 0)
            cairo_arc(cr, cx, cy, radius, from, from + kPi / 2);
        else
            cairo_line_to(cr, x, y);
    };
    // Without this, the first arc would be tied by a line to the end of whatever the path already
    // holds.
    cairo_new_sub_path(cr);
    corner(r.x0 + k.top_left, r.y0 + k.top_left, k.top_left, kPi, r.x0, r.y0);
    corner(r.x1 - k.top_right, r.y0 + k.top_right, k.top_right, -kPi / 2, r.x1, r.y0);
    corner(r.x1 - k.bottom_right, r.y1 - k.bottom_right, k.bottom_right, 0, r.x1, r.y1);
    corner(r.x0 + k.bottom_left, r.y1 - k.bottom_left, k.bottom_left, kPi / 2, r.x0, r.y1);
    cairo_close_path(cr);
}

}  // namespace

void append_path(cairo_t* cr, const Path& path) {
    size_t i = 0;
    Point current{}, start{};
    bool open = false;  // a current point exists
    // A path that doesn't open with Move begins at the first point of its first drawing verb, so a
    // leading Quad starts at its control point.
    auto ensure_start = [&](Point p) {
        if (!open) {
            cairo_move_to(cr, p.x, p.y);
            current = start = p;
            open = true;
        }
    };
    for (Path::Verb v : path.verbs) {
        switch (v) {
            case Path::Verb::Move: {
                const Point p = path.points[i++];
                cairo_move_to(cr, p.x, p.y);
                current = start = p;
                open = true;
                break;
            }
            case Path::Verb::Line: {
                const Point p = path.points[i++];
                ensure_start(p);
                cairo_line_to(cr, p.x, p.y);
                current = p;
                break;
            }
            case Path::Verb::Quad: {
                const Point q = path.points[i], p = path.points[i + 1];
                i += 2;
                ensure_start(q);
                // The exact cubic of a quadratic: controls 2/3 of the way to q.
                const Point c1{current.x + 2.0 / 3.0 * (q.x - current.x), current.y + 2.0 / 3.0 * (q.y - current.y)};
                // From (0, 0) over q = (3, 3) to p = (6, 0) the controls become (2, 2) and (4, 2).
                const Point c2{p.x + 2.0 / 3.0 * (q.x - p.x), p.y + 2.0 / 3.0 * (q.y - p.y)};
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
                current = p;
                break;
            }
            case Path::Verb::Cubic: {
                const Point c1 = path.points[i], c2 = path.points[i + 1], p = path.points[i + 2];
                i += 3;
                ensure_start(c1);
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
                current = p;
                break;
            }
            case Path::Verb::Close:
                // open stays true, so a verb that follows without a Move goes on from the start of
                // the closed subpath.
                if (open) {
                    cairo_close_path(cr);
                    current = start;
                }
                break;
        }
    }
}

namespace {

struct Append {
    cairo_t* cr;
    void operator()(const Rect& r) const { cairo_rectangle(cr, r.x0, r.y0, r.width(), r.height()); }
    void operator()(const RoundedRect& r) const { append_rounded_rect(cr, r); }
    void operator()(const Circle& c) const {
        if (!(c.radius > 0)) return;
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.center.x, c.center.y, c.radius, 0, 2 * kPi);
        cairo_close_path(cr);
    }
    void operator()(const Ellipse& e) const {
        if (!(e.rx > 0) || !(e.ry > 0)) return;
        // The path is stored in device space, so the temporary matrix only
        // shapes the arc.
        cairo_matrix_t saved;
        cairo_get_matrix(cr, &saved);
        cairo_translate(cr, e.center.x, e.center.y);
        cairo_rotate(cr, e.rotation);
        // Points of the unit circle are scaled first, then rotated, then moved. A zero scale would
        // make the matrix singular and put the context into an error state, hence the early return
        // above.
        cairo_scale(cr, e.rx, e.ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        cairo_set_matrix(cr, &saved);
    }
    void operator()(const Line& l) const {
        cairo_move_to(cr, l.p0.x, l.p0.y);
        cairo_line_to(cr, l.p1.x, l.p1.y);
    }
    void operator()(const Path& p) const { append_path(cr, p); }
};

}  // namespace

void append_shape(cairo_t* cr, const Shape& shape) { std::visit(Append{cr}, shape); }

// Goes by type alone: a circle of radius 0 still answers true.
bool has_area(const Shape& shape) { return !std::holds_alternative<Line>(shape); }

}  // namespace scene
