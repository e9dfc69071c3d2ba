// A watch face whose hands follow the song, with a beat subdial and the elapsed time.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::analog_watch {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::analog_watch
