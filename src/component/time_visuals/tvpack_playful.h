// Arcade and toy progress widgets: an XP bar, a pellet muncher, draining hearts,
// a bouncing ball, loading blocks, a combo counter, slot reels, a balloon,
// a rocket between two flags and a striped candy tube.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_playful {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_playful
