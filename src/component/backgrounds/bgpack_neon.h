// Neon backgrounds: a ring tunnel, a laser grid, a circuit board, holographic
// foil, a glitching skyline, neon rain, a wireframe terrain, light trails,
// flickering signs and a data stream; and the neon tube they draw lines with.
#pragma once

#include <span>

#include "component/member.h"
#include "scene/scene.h"

namespace component::backgrounds::bgpack_neon {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

// The segment (x0, y0)–(x1, y1) as a neon tube in `color` (its alpha
// ignored): a halo 3.2 × `width` wide at 0.22 of the alpha, a glow 1.8 ×
// `width` wide at 0.45 of it, and a core max(width, 0.6) wide at the alpha
// (clamped to 0..1), all round-capped in the open layer. Nothing when the
// width or the alpha is 0 or less.
void glow_line(scene::Scene& scene, const scene::Color& color, double x0, double y0, double x1, double y1,
               double width, double alpha);

}  // namespace component::backgrounds::bgpack_neon
