// A stand-alone template: letters fall one after another from above on their
// own springs, squashing as they fall, over a drop shadow. Declares all of
// its own settings and draws its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::bounce_drop {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::bounce_drop
