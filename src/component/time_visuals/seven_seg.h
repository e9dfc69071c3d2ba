// A seven-segment LED clock of the elapsed minutes and seconds on a dark plate.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::seven_seg {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::seven_seg
