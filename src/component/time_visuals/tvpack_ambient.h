// Quiet, low-contrast time visuals drawn over the frame: a faint corner arc,
// a dim orb, an edge glow, ghostly screen-blended numerals, a breathing line,
// drifting motes, a closing double ring, a shadow-only clock, a soft edge
// meter and sparse minute ticks.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_ambient {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_ambient
