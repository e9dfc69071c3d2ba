/*
 * Sorts geometry by where its transformed corners fall relative to the clip, and trims a rectangle
 * to the clip's surroundings. Both jobs work in device space with the same margin, so a cut edge
 * lies 16 pixels outside the clip. The trimmed outline is mapped back through the inverse
 * transform, ready to be drawn under the original one.
 */
#include "scene/far_geometry.h"

#include <array>
#include <cmath>
#include <vector>

#include "util/numeric.h"

namespace scene::detail {
namespace {

// Pixels beyond the clip still counted as touching it: anti-aliasing reaches
// a little past the geometry, and a cut edge must lie where no pixel shows it.
constexpr double kMargin = 16;

struct Bounds {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool finite = true;

    void add(Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) finite = false;
        x0 = num::min(x0, p.x);
        y0 = num::min(y0, p.y);
        x1 = num::max(x1, p.x);
        y1 = num::max(y1, p.y);
    }
};

// The corners go round the perimeter, since `keep` takes neighbouring points as edges.
std::array<Point, 4> corners(const Rect& r, const Affine& t) {
    return {t.apply({r.x0, r.y0}), t.apply({r.x1, r.y0}), t.apply({r.x1, r.y1}), t.apply({r.x0, r.y1})};
}

// One step of Sutherland–Hodgman: keeps the part of `poly` where
// `side(p) >= 0`, `side` being linear along every edge.
template <class Side>
std::vector<Point> keep(const std::vector<Point>& poly, Side side) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) {
            // The signs differ here, so the divisor is never zero: sides 4 and -12 give k = 0.25,
            // a quarter of the way from a to b.
            const double k = sa / (sa - sb);
            out.push_back({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
        }
    }
    return out;
}

}  // namespace

Reach reach_of(const Rect& bounds, const Affine& t, PixelBox clip) {
    Bounds b;
    for (const Point p : corners(bounds, t)) b.add(p);
    // Tested before the comparisons below, so a non-finite corner is never reported as Outside.
    if (!b.finite) return Reach::Far;
    // With a clip starting at x = 0, a right edge at -20 is Outside, but one at -10 is not.
    if (b.x1 < clip.x0 - kMargin || b.y1 < clip.y0 - kMargin || b.x0 > clip.x1 + kMargin ||
        b.y0 > clip.y1 + kMargin)
        return Reach::Outside;
    const bool near = std::fabs(b.x0) <= kSafeReach && std::fabs(b.x1) <= kSafeReach &&
                      std::fabs(b.y0) <= kSafeReach && std::fabs(b.y1) <= kSafeReach;
    return near ? Reach::Near : Reach::Far;
}

Path cut_rect(const Rect& rect, const Affine& t, PixelBox clip) {
    Path out;
    const Affine back = t.invert();
    if (!back.is_finite()) return out;
    const auto c = corners(rect, t);
    std::vector<Point> poly(c.begin(), c.end());
    const double x0 = clip.x0 - kMargin, y0 = clip.y0 - kMargin, x1 = clip.x1 + kMargin, y1 = clip.y1 + kMargin;
    poly = keep(poly, [&](Point p) { return p.x - x0; });
    poly = keep(poly, [&](Point p) { return x1 - p.x; });
    poly = keep(poly, [&](Point p) { return p.y - y0; });
    poly = keep(poly, [&](Point p) { return y1 - p.y; });
    // Fewer than three points enclose no area.
    if (poly.size() < 3) return out;
    out.move_to(back.apply(poly.front()));
    for (std::size_t i = 1; i < poly.size(); ++i) out.line_to(back.apply(poly[i]));
    out.close();
    return out;
}

}  // namespace scene::detail
