// Course, lecture and talk timers drawn as classroom furniture: a ruler,
// course-part dots, a checklist, a chapter ring, a chalkboard line, a page
// counter, a timer slab, a percent dial, folder tabs and milestone flags.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_lecture {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_lecture
