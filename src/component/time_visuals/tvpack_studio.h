// Recording-studio gear: ten time visuals drawn as a transport strip, a mixer
// fader, a piano roll, a step sequencer, a meter bridge, a jog wheel, a tape
// deck, a loop brace, a sidechain pump and a patch cable, all moving with the
// beat and the song's progress.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_studio {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_studio
