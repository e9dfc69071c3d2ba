// A letterbox bar across the frame: elapsed time left, total right, a centre dot and a
// thin progress line.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::cinematic_bar {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::cinematic_bar
