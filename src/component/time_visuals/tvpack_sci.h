// Instrument-panel overlays: ten cool sci-fi time visuals (a reticle, a
// radar, a hexagon readout, a segmented arc, telemetry bars, orbits, a scan
// band, warp chevrons, frame corner brackets and a holographic dial).
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_sci {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_sci
