// Meeting, talk and podcast timers: agenda strips, speaker and session cards,
// minute dots, turn chips, a countdown pill, a topic rule, split timers, a
// corner arc and a grid of minute blocks.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_session {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_session
