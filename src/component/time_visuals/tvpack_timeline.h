// The song as a journey along a line: ten time visuals (chapter dots, chapter
// blocks, metro stations, film frames, a dotted route to a flag, a staircase
// of chevrons, a media slider, a ruler of ticks, a mountain profile and
// concentric orbits), each showing progress as a share of its figure and
// moving on the beat.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_timeline {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_timeline
