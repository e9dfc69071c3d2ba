// A stand-alone template: three colour-separated copies of the line around
// the clean text, the split widening and the copies jumping on glitch frames.
// Declares all of its own settings and draws its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::glitch_cut {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::glitch_cut
