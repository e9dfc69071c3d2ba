// Watch complications and jewellery: ten time visuals that show song progress
// through a mechanism of their own (a tourbillon, an engraved disc, a pendant,
// a champagne flute, a moon window, a bracelet, a sunray dial, a perfume
// flacon, a velvet rope and a wax seal), most pulsing on the beat or the bar.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_luxe {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_luxe
