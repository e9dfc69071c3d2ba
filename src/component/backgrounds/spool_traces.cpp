/*
 * Holds two independent, stateless helpers. One paints a tape spool from back to front, so the
 * order of its fills decides what shows; the other measures the straight segments between a
 * trace's points.
 */
#include "component/backgrounds/spool_traces.h"

#include <cmath>
#include <numbers>

#include "component/backgrounds/frame_pattern.h"

namespace component::backgrounds::cassette_tape {

void draw_spool(scene::Scene& scene, const scene::Color& reel, const scene::Color& spoke, double cx, double cy,
                double r, double angle) {
    // The gradient's centre sits 0.5 r from the disc's, so the far rim, 1.5 r away, lies past its
    // 1.4 r radius and is fully black.
    const auto gradient = scene::RadialGradient::centered(
        {cx - 0.3 * r, cy - 0.4 * r}, static_cast<float>(1.4 * r), {{0.0f, reel}, {1.0f, scene::Color::black()}});
    frame::fill(scene, gradient, scene::Circle{{cx, cy}, r});
    const scene::RoundedRect bar = scene::RoundedRect::make({-0.05 * r, 0, 0.05 * r, 0.82 * r}, 0.05 * r);
    for (int j = 0; j < 6; ++j) {
        const double a = angle + j * std::numbers::pi / 3;
        frame::fill(scene, scene::Affine::translate(cx, cy) * scene::Affine::rotate(a), spoke, bar);
    }
    const scene::Circle hub{{cx, cy}, 0.16 * r};
    // Drawn after the spokes to cover their inner ends, which all start at the centre.
    frame::fill(scene, scene::Color::black(), hub);
    frame::stroke(scene, 0.04 * r, spoke, hub);
}

}  // namespace component::backgrounds::cassette_tape

namespace component::backgrounds::bgpack_tech {

std::vector<double> trace_segment_lengths(const TracePoints& points, std::size_t start, std::size_t end) {
    std::vector<double> out;
    // Keeps points[i + 1] inside the array: start 1 and end 9 yield the two lengths from points 1
    // and 2.
    if (end > points.size() - 1) end = points.size() - 1;
    for (std::size_t i = start; i < end; ++i) {
        const double dx = points[i + 1].x - points[i].x, dy = points[i + 1].y - points[i].y;
        out.push_back(std::sqrt(dx * dx + dy * dy));
    }
    return out;
}

}  // namespace component::backgrounds::bgpack_tech
