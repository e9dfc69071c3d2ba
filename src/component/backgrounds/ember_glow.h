// The default background: a deep diagonal gradient, one warm ember near the
// top that drifts slowly sideways and brightens on every beat, a faint halo
// rising from the lower right, and a dark vignette.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::ember_glow {

// The registry's entries of this module.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::ember_glow
