// Quiet progress and timecode widgets drawn with hairlines, small dots, thin
// brackets and light type: a progress hairline, an orbiting dot, breathing
// corner brackets, a tick ruler, a stacked fraction, a progress ring, a row of
// tenth dots, a side rail, a balance line and an eclipse.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_minimal {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_minimal
