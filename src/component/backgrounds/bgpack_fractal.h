// Fractal backgrounds: a mandala, a kaleidoscope, a golden spiral, a branching
// tree, a Koch outline, escape-time bands, a flower of life, Sierpinski
// triangles, nested polygons and a zoom tunnel.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_fractal {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_fractal
