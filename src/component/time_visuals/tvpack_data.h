// Dashboard overlays: ten time visuals that read like small data panels (a
// percentage, a gauge, stat rows, a sparkline, a block bar, a tape counter,
// bracketed coordinates, a terminal line, twin dials and a histogram).
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_data {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_data
