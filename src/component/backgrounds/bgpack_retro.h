// Synthwave and arcade backgrounds: suns over perspective floors, a road,
// rays, chevrons, scanlines, pixels and lasers.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_retro {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_retro
