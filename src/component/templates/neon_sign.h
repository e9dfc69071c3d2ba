// A glowing neon tube: the whole line drawn over a two-ring halo of offset
// copies in the glow colour, flickering while it warms up. A stand-alone
// template with its own settings and its own section label.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::neon_sign {

// The registry's entries of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::neon_sign
