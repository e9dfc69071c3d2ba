// Period machines: ten time visuals drawn as a reel counter, a VU meter, a
// cassette window, a tuning dial, a pager display, an odometer strip, a punch
// card, an oscilloscope, a metronome and a record deck, showing the song's
// clock and progress.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_retro {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_retro
