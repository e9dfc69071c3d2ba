// Film-production overlays: ten time visuals built on the frame timecode (a
// burn-in, a clapper slate, a countdown leader, a sprocketed strip, a reel
// cue dot, an anamorphic flare, storyboard panels, title-safe marks, a credit
// scroll bar and a frame-in-frame zoom).
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_cinema {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_cinema
