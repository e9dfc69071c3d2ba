// The spiral galaxy: four arms of soft particles turning slowly with the
// beat around a hot core that swells on every beat.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::galaxy_spiral {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::galaxy_spiral
