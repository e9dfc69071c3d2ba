// The empty time visual: no overlay at all. First time visual of the registry
// and the time visual of a new project.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::none {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::none
