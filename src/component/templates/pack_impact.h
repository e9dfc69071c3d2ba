// Impact pack: hard-hitting templates driven by a pulse that jumps to 1 on
// each beat and decays; the line scales about the frame centre and accent
// shapes (rings, bars, glows) sit behind the text while they are visible.
// Descriptors and settings come from the pack's tables; each member only
// draws.
#pragma once

#include <span>

#include "component/member.h"
#include "component/templates/kit/front.h"

namespace component::templates::pack_impact {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

// Its members whose letters come in from outside the frame.
std::span<const EntersFromOutside> entering_from_outside();

}  // namespace component::templates::pack_impact
