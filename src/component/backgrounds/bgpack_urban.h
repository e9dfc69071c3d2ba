// Urban backgrounds, a night street: spray paint, a tagged brick wall, a
// skyline, a subway tunnel, hanging neon signs, paint drips, stencil art,
// car light trails, an LED billboard and street steam.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_urban {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_urban
