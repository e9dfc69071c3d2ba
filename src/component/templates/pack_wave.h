// Wave pack: each glyph of a sung line enters on its own staggered spring and
// is then carried by a sine wave, a travelling pulse or an expanding ring
// timed by the beat. Descriptors and settings come from the pack's tables;
// each member only says how its glyphs move.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_wave {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_wave
