// Interview set backgrounds: a stage curtain, crossing spotlights, a loft
// skyline, a blurred bookshelf, panel stripes, stage haze, a late-night
// sunburst, a brick wall with bulbs, an audience in bokeh and a split tone.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_interview {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_interview
