// Plain geometric figures as progress: a pie, a sliced triangle, a square spiral,
// a grid of diamonds, half discs, nested squares, corner arcs, a pixel bar,
// three orbiting outlines and a sliding diagonal.
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_geo {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_geo
