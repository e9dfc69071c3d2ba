// Science backgrounds: laboratory, chart and microscope imagery. Molecules,
// a double helix, a constellation chart, an oscilloscope, a benzene lattice,
// flask bubbles, circuit traces, atom shells, a vector field and a petri dish.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_science {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_science
