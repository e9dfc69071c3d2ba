// A clock with hundredths over a row of equalizer bars that bounce on the beat clock (no
// audio reaches it).
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::spectrum_bars {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::spectrum_bars
