// A row of step-sequencer dots that fill with progress; the active dot glows and swells on
// the beat.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::beat_dots {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::beat_dots
