// The elapsed time as one very large line across the frame, over a drop shadow.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::big_clock {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::big_clock
