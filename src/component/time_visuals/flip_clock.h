// Split-flap cards, one per digit of the elapsed time, with the song length beneath.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::flip_clock {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::flip_clock
