/*
 * Computes a sweep gradient pixel by pixel: a pixel's centre is mapped into gradient space, its
 * angle around the gradient centre becomes a position t relative to the start and end angles, and
 * a ramp built once from the stops and alpha turns t into a colour word.
 */
#include "scene/sweep_pattern.h"

#include <cmath>
#include <numbers>

#include "scene/gradient_ramp.h"

namespace scene {

std::vector<uint32_t> sweep_pixels(const SweepGradient& g, const Affine& device_to_gradient, float alpha,
                                   PixelBox box) {
    std::vector<uint32_t> out;
    if (box.empty()) return out;
    out.resize(static_cast<size_t>(box.width()) * box.height());
    const GradientRamp ramp(g.stops, alpha);
    const double start = g.start_angle, range = static_cast<double>(g.end_angle) - g.start_angle;
    constexpr double kTurn = 2 * std::numbers::pi;
    size_t i = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const Point p = device_to_gradient.apply({x + 0.5, y + 0.5});
            double angle = std::atan2(p.y - g.center.y, p.x - g.center.x);
            // atan2 yields -pi to pi; negative angles move up one turn, so -pi/2 becomes 3pi/2.
            if (angle < 0) angle += kTurn;
            // A zero range is a hard step at the start angle.
            const double t = range != 0 ? (angle - start) / range : (angle < start ? 0.0 : 1.0);
            out[i++] = ramp.argb(t);
        }
    }
    return out;
}

}  // namespace scene
