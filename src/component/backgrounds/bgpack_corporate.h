// Corporate backgrounds: a title-slide sweep, glass panels, a dot matrix,
// ribbons, isometric blocks, light beams, a hexagon lattice, a colour mesh,
// rising bars and a horizon line.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_corporate {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_corporate
