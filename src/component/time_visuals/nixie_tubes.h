// Glowing glass tubes, one per digit of the elapsed time, the colon as two glowing dots.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::nixie_tubes {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::nixie_tubes
