// A stand-alone template: a coloured band across the frame through which the
// line scrolls right to left, repeated like a ticker. Declares all of its own
// settings and draws its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::marquee_roll {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::marquee_roll
