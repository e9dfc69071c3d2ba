// Wrapped rows set further apart for what a member draws between them (a
// ball's arc, a pointer's bob, a deck below each row).
#pragma once

#include <functional>
#include <limits>

#include "component/templates/kit/kit.h"

namespace component::templates::kit {

// The line height, from `line_height` on, at which `short_by(block)` (how
// many ems of its size the rows of `block` still lack) comes to nothing:
// `block_at(h)` lays the line out at line height h. Each of a few rounds (a
// line set smaller may wrap anew) sets the rows that much further apart than
// the pitch they stand at, which the layout may already have widened for
// their ink; a round that would take the block taller than `room` keeps the
// height before it.
float rows_set_apart(float line_height, const std::function<LineBlock(float)>& block_at,
                     const std::function<double(const LineBlock&)>& short_by,
                     double room = std::numeric_limits<double>::infinity());

}  // namespace component::templates::kit
