// Aqua backgrounds: light caustics, rising bubbles, rolling waves,
// jellyfish, rain on glass, a deep-sea glow, a coral reef, water ripples, a
// tidal horizon and a whirlpool.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_aqua {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_aqua
