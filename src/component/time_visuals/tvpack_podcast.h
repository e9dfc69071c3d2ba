// Podcast-player and studio widgets: ten time visuals (a progress bar with a
// knob, a waveform scrubber, LED level meters, an on-air lamp, chapter pips,
// a hairline rule with two readouts, a five-bar equaliser, a ring around a
// microphone, a speech ribbon and a player card), all moved by the beat clock
// alone, never by the audio.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_podcast {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_podcast
