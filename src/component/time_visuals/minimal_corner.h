// Elapsed and total time as one small line in a corner, with an optional hairline
// progress bar under it.
#pragma once

#include <span>
#include <string>

#include "component/member.h"

namespace component::time_visuals::minimal_corner {

// A clock value as "{}:{:02}.{:02}" (minutes, seconds, hundredths) after the
// clock guard; without `hundredths` only the part before the ".".
std::string fmt(double value, bool hundredths);

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::minimal_corner
