// Kinetic pack: letter-motion templates on a single centred line. Seven move
// each glyph on its own staggered spring; Shiver, Heartbeat and JellyWobble
// fade the line in and move every glyph with a shared beat-driven motion.
// Descriptors and settings come from the pack's tables; each member only
// draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_kinetic {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_kinetic
