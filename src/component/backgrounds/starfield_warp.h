// The starfield warp: star streaks flying out from the centre, surging
// forward on every beat.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::starfield_warp {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::starfield_warp
