// Study-desk timers: a flip card, a draining coffee mug, a to-do list, a chalk
// tally board, a sticky note, a pencil, a ruler, a score dial, an eraser and
// a dog-eared page corner.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_study {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_study
