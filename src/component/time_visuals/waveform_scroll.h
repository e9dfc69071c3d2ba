// A fixed waveform-like strip made from a seed, split into played and unplayed bars, with a
// playhead and an elapsed timecode.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::waveform_scroll {

// The registry's entries of this module.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::waveform_scroll
