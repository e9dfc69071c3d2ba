#include "scene/gradient_reach.h"

#include <cmath>

#include "scene/gradient_ramp.h"
#include "util/numeric.h"

namespace scene {

std::optional<Circle> radial_outer_circle(const RadialGradient& g) {
    const double cdx = g.end_center.x - g.start_center.x, cdy = g.end_center.y - g.start_center.y;
    const double dr = static_cast<double>(g.end_radius) - g.start_radius;
    const double cd2 = cdx * cdx + cdy * cdy;
    if (!(dr > 0)) return std::nullopt;
    // Circle t holds circle s < t when the centre moves less than the radius
    // grows: |cd| < dr. The bound keeps clear of the flat cone, whose pixels
    // the gradient computes along another path.
    const double a = cd2 - dr * dr;
    if (cd2 > 0 && !(a < -1e-6 * (cd2 + dr * dr))) return std::nullopt;
    return Circle{g.end_center, g.end_radius};
}

double pixel_reach(const Affine& m) { return std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d); }

std::optional<PixelBox> brush_reach(const Brush& brush, const Affine& device_to_brush, double alpha) {
    const auto* g = std::get_if<RadialGradient>(&brush);
    if (!g) return std::nullopt;
    const auto circle = radial_outer_circle(*g);
    // Positions beyond the table's end take its last entry.
    if (!circle || ramp_for(g->stops, alpha).at(GradientRamp::kScale + 1) != 0) return std::nullopt;
    const Affine to_device = device_to_brush.invert();
    if (!to_device.is_finite()) return std::nullopt;
    const double r = circle->radius + pixel_reach(device_to_brush);
    const Point c = to_device.apply(circle->center);
    const double hx = r * std::hypot(to_device.a, to_device.c), hy = r * std::hypot(to_device.b, to_device.d);
    return PixelBox{num::sat<int>(std::floor(c.x - hx) - 1), num::sat<int>(std::floor(c.y - hy) - 1),
                    num::sat<int>(std::ceil(c.x + hx) + 1), num::sat<int>(std::ceil(c.y + hy) + 1)};
}

Span circle_span(const Circle& circle, const Affine& m, int y) {
    // Pixel centres of the row in brush space, relative to the centre:
    // P + X A with X = x + 0.5. Inside where |P + X A|² <= r².
    const double r = circle.radius + pixel_reach(m);
    const double yc = y + 0.5;
    const double px = m.c * yc + m.e - circle.center.x, py = m.d * yc + m.f - circle.center.y;
    const double aa = m.a * m.a + m.b * m.b, pa = px * m.a + py * m.b, pp = px * px + py * py;
    const double disc = pa * pa - aa * (pp - r * r);
    if (!(aa > 0) || !(disc >= 0)) return {};
    const double s = std::sqrt(disc);
    const double lo = (-pa - s) / aa - 0.5, hi = (-pa + s) / aa - 0.5;
    const int x0 = num::sat<int>(std::floor(lo) - 1), x1 = num::sat<int>(std::ceil(hi) + 2);
    return x0 < x1 ? Span{x0, x1} : Span{};
}

}  // namespace scene
