// Nature backgrounds: rain on glass, falling petals, underwater caustics,
// fireflies, snowfall, sunbeams, autumn leaves, rising bubbles, bamboo in the
// wind and clouds at sunset.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_nature {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_nature
