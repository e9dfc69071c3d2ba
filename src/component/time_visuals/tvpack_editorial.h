// Print typography as a song clock: a folio, a drop cap, a masthead, a pull
// quote, a margin index, a byline, a figure caption, a kicker, a ledger and a
// versal, drawn as type, hair rules and small marks with no panels behind.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_editorial {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_editorial
