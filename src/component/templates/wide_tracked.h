// A stand-alone template: light upper-case text whose wide letter spacing
// closes in as the line arrives. Declares all of its own settings and draws
// its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::wide_tracked {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::wide_tracked
