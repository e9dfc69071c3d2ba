// Geometric backgrounds: a tessellation that morphs between triangles and
// hexagons, isometric cubes, Mondrian blocks, Bauhaus poster shapes, a polygon
// mandala, concentric squares, a honeycomb wave, subdivided triangles, an
// art-deco fan and a grid of gradient cells.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_geometric {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_geometric
