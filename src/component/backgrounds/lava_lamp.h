// The lava lamp: seven large soft colour blobs wandering on slow Lissajous
// paths, merging where they overlap.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::lava_lamp {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::lava_lamp
