// Broadcast backgrounds: a news ticker, a dotted world map, set rings, a
// radar grid, a monitor wall, transmitter waves, a wire globe, brand
// stripes, teleprompter lines and newsroom desks.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_broadcast {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_broadcast
