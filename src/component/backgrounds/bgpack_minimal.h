// Minimal backgrounds: a breathing gradient, bokeh, one orb, a dot grid, wave
// lines, a colour mesh, a single ring, a grainy wash, a calm horizon and a
// slow colour wash.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_minimal {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_minimal
