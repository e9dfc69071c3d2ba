// Zen backgrounds: an ink wash, a breathing orb, raked sand, a bamboo grove,
// an enso, a koi pond, mountain mist, a lotus, a cairn of stones and a calm
// aurora.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_zen {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_zen
