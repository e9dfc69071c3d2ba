// Two small drawing helpers of backgrounds drawn elsewhere: the cassette's
// tape spool and the segment lengths of a circuit trace.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "scene/scene.h"

namespace component::backgrounds::cassette_tape {

// One tape spool centred on (cx, cy) with radius r: a reel disc lit from the
// upper left, six round-ended spokes (the first pointing straight down at
// angle 0, turning clockwise with positive angles), a black hub and its rim
// in the spoke colour. Both colours keep their own alpha.
void draw_spool(scene::Scene& scene, const scene::Color& reel, const scene::Color& spoke, double cx, double cy,
                double r, double angle);

}  // namespace component::backgrounds::cassette_tape

namespace component::backgrounds::bgpack_tech {

// A circuit trace: start, first bend, second bend, end.
using TracePoints = std::array<scene::Point, 4>;

// The lengths |p[i+1] − p[i]| for i from `start` to `end` − 1, in order;
// empty when end ≤ start. `end` is capped at 3, the last segment a trace has.
std::vector<double> trace_segment_lengths(const TracePoints& points, std::size_t start, std::size_t end);

}  // namespace component::backgrounds::bgpack_tech
