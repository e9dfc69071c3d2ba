// Lo-fi backgrounds: a rainy window, a sunset room, a night city, lamp dust,
// a plant sill, tape warmth, fairy lights, cloud drift, a midnight desk and
// a rooftop at dusk.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_lofi {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_lofi
