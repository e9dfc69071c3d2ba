// What a camera shows its operator: twelve time visuals (a director's finder,
// a tape camcorder's burn-in, a security-camera slug, a battery and cassette
// status, a zoom rocker, an exposure bar, a night-vision scope, a drone's
// flight panel, an action camera's pill, a focus scale, an ON AIR lamp and a
// Super-8 footage counter).
#pragma once

#include <span>

#include "component/member.h"

namespace component::time_visuals::tvpack_camera {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_camera
