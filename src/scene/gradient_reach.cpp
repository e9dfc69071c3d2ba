#include "scene/gradient_reach.h"

#include <cmath>

#include "util/numeric.h"

namespace scene {
namespace {

// The ends of the stretch of device row `y` whose pixel centres lie within
// `r` of `center` (brush space), as pixel columns X - 0.5; false when none do.
bool row_crossing(Point center, double r, const Affine& m, int y, double& lo, double& hi) {
    // Pixel centres of the row in brush space, relative to the centre:
    // P + X A with X = x + 0.5. Inside where |P + X A|² <= r².
    const double yc = y + 0.5;
    const double px = m.c * yc + m.e - center.x, py = m.d * yc + m.f - center.y;
    const double aa = m.a * m.a + m.b * m.b, pa = px * m.a + py * m.b, pp = px * px + py * py;
    const double disc = pa * pa - aa * (pp - r * r);
    if (!(r > 0) || !(aa > 0) || !(disc >= 0)) return false;
    const double s = std::sqrt(disc);
    lo = (-pa - s) / aa - 0.5;
    hi = (-pa + s) / aa - 0.5;
    return true;
}

// Ramp positions t at which ramp entry `index` starts: u = t × kScale + 0.5
// truncates to the entry.
double entry_start(size_t index) { return (static_cast<double>(index) - 0.5) / GradientRamp::kScale; }

}  // namespace

std::optional<Circle> radial_circle_at(const RadialGradient& g, double t) {
    const double cdx = g.end_center.x - g.start_center.x, cdy = g.end_center.y - g.start_center.y;
    const double dr = static_cast<double>(g.end_radius) - g.start_radius;
    const double cd2 = cdx * cdx + cdy * cdy;
    if (!(dr > 0)) return std::nullopt;
    // Circle t holds circle s < t when the centre moves less than the radius
    // grows: |cd| < dr. The bound keeps clear of the flat cone, whose pixels
    // the gradient computes along another path.
    const double a = cd2 - dr * dr;
    if (cd2 > 0 && !(a < -1e-6 * (cd2 + dr * dr))) return std::nullopt;
    const double r = g.start_radius + t * dr;
    if (!(r > 0)) return std::nullopt;
    return Circle{{g.start_center.x + t * cdx, g.start_center.y + t * cdy}, r};
}

RadialClear radial_clear(const RadialGradient& g, const GradientRamp& ramp) {
    RadialClear out;
    if (ramp.empty()) return {true, {}, {}};
    const uint32_t* e = ramp.entries();
    constexpr size_t n = GradientRamp::kSize;
    size_t tail = n;  // entries [tail, n) are transparent, and so is every position past the table
    while (tail > 0 && e[tail - 1] == 0) --tail;
    if (tail == 0) return {true, {}, {}};
    size_t head = 0;  // entries [0, head) are transparent, and so is every position before the table
    while (e[head] == 0) ++head;
    // Entry i serves positions from entry_start(i): pixels outside the
    // circle there take the tail, pixels inside the head's circle the head.
    if (tail < n) out.outer = radial_circle_at(g, entry_start(tail));
    if (head > 0) out.inner = radial_circle_at(g, entry_start(head));
    return out;
}

double pixel_reach(const Affine& m) { return std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d); }

std::optional<PixelBox> brush_reach(const Brush& brush, const Affine& device_to_brush, double alpha) {
    const auto* g = std::get_if<RadialGradient>(&brush);
    if (!g) return std::nullopt;
    const RadialClear clear = radial_clear(*g, ramp_for(g->stops, alpha));
    if (clear.nothing) return PixelBox{};
    if (!clear.outer) return std::nullopt;
    const Affine to_device = device_to_brush.invert();
    if (!to_device.is_finite()) return std::nullopt;
    const double r = clear.outer->radius + pixel_reach(device_to_brush);
    const Point c = to_device.apply(clear.outer->center);
    const double hx = r * std::hypot(to_device.a, to_device.c), hy = r * std::hypot(to_device.b, to_device.d);
    return PixelBox{num::sat<int>(std::floor(c.x - hx) - 1), num::sat<int>(std::floor(c.y - hy) - 1),
                    num::sat<int>(std::ceil(c.x + hx) + 1), num::sat<int>(std::ceil(c.y + hy) + 1)};
}

Span circle_span(const Circle& circle, const Affine& m, int y) {
    double lo = 0, hi = 0;
    if (!row_crossing(circle.center, circle.radius + pixel_reach(m), m, y, lo, hi)) return {};
    const int x0 = num::sat<int>(std::floor(lo) - 1), x1 = num::sat<int>(std::ceil(hi) + 2);
    return x0 < x1 ? Span{x0, x1} : Span{};
}

Span inner_span(const Circle& circle, const Affine& m, int y) {
    double lo = 0, hi = 0;
    if (!row_crossing(circle.center, circle.radius - pixel_reach(m), m, y, lo, hi)) return {};
    const int x0 = num::sat<int>(std::ceil(lo) + 1), x1 = num::sat<int>(std::floor(hi));
    return x0 < x1 ? Span{x0, x1} : Span{};
}

}  // namespace scene
