// Calm, low-energy timers for study and focused work: a pomodoro ring, a
// breathing dot, an edge hairline, a stacked session clock, a sand vial, an
// orbiting dot, an eclipse, tally marks, a brush arc and a ring of fading ticks.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_focus {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_focus
