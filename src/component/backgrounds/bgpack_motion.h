// Motion backgrounds: beat-locked op-art. Two drifting moiré grids, throbbing
// disc bands, a warped checkerboard, rotating stripes, spinning polygons, a
// rippled dot grid, endless zoom rings, a pendulum wave, a colour rotor and a
// twisting tunnel.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_motion {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_motion
