// Glitch pack: sung lines that look like a damaged digital or analogue
// signal: chromatic ghosts, scan gaps, slabs that jump sideways, twitching
// letters, tape wobble, smears, drop-outs, a hologram, beat echoes and a
// decrypting reveal. Descriptors and settings come from the pack's tables;
// each member only draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_glitch {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_glitch
