// Cosmic backgrounds: a wormhole, a pulsar, a ringed planet, comets, a
// two-armed galaxy, a constellation, a meteor shower, a planet with moons, a
// supernova and a star nursery.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_cosmic {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_cosmic
