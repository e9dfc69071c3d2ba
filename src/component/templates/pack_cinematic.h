// Cinematic pack: film-title templates with slow springs, long fades, soft
// glows, hairlines, letterbox bars and light bands that travel across the
// words. Descriptors and settings come from the pack's tables; each member
// only draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_cinematic {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_cinematic
