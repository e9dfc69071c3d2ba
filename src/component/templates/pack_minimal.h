// Minimal pack: quiet, typographic templates on one centred line, each with
// one small restrained motion or accent (tracking that closes, an underline,
// a wipe, a rule, staggered letters, a dot, corner ticks, a drift).
// Descriptors and settings come from the pack's tables; each member only
// draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_minimal {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_minimal
