// A stand-alone template: the line's characters appear one by one at a fixed
// rate behind a blinking caret. Declares all of its own settings and draws
// its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::typewriter {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::typewriter
