// Tech backgrounds: a terminal, server racks, a keyboard, a wireframe
// tunnel, a node graph, drifting code glyphs, circuit traces, a ground grid,
// packet lanes and a progress bar.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_tech {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_tech
