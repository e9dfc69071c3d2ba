// Doodle backgrounds: a comic burst, halftone dots, manga speed lines, pencil
// scribbles, bouncing balls, marker stripes, thought clouds, crayon zigzags,
// doodle faces and a chalkboard.
#pragma once

#include <span>

#include "component/member.h"
#include "scene/geometry.h"

namespace component::backgrounds::bgpack_doodle {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

// The pack's jagged burst, used by ComicPow and Chalkboard: a closed path
// about the origin of 2 × max(spikes, 3) straight segments, vertex 0 straight
// up and clockwise on screen; odd vertices at `inner`, even ones at
// outer × (1 + jitter × (hash − 0.5)) with a fixed hash per vertex and seed.
scene::Path burst_star(int spikes, double outer, double inner, double jitter, double seed);

}  // namespace component::backgrounds::bgpack_doodle
