// Experimental pack: templates that play with the line as a graphic object:
// a mirrored copy, a strobe, falling letters with trails, echoes, rotated
// copies, a stretch on the beat, a colour swap, an arc, a scramble and a
// bouncing karaoke ball. Descriptors and settings come from the pack's
// tables; each member only draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_experimental {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_experimental
