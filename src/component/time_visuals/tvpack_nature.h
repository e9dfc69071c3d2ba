// Slow natural processes as small corner illustrations of the song's
// progress: a waxing moon, the sun crossing the sky, draining sand, a growing
// vine, rising water, opening petals, turning seasons, lighting fireflies, a
// shadow sweeping a ridge and a filling rain gauge.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_nature {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_nature
