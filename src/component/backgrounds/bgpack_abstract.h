// Abstract backgrounds: generative full-frame patterns. Moiré line grids,
// Voronoi cells, spirograph curves, a flow field, contour rings, interference
// ripples, Truchet tiles, a particle constellation, kinetic stripes and a
// warped grid.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_abstract {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_abstract
