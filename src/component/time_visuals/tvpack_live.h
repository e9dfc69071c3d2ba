// Live-broadcast furniture: ten time visuals that dress the song clock as an
// on-air bug, a ticker strip, a station watermark, pill chips, signal bars,
// a lower banner, a slate in corner brackets, a rippling bug, a bare counter
// and a bit-rate meter.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_live {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_live
