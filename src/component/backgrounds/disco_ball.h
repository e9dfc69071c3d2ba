// The disco ball: a spinning mirror ball throwing eighty light shards
// around the room.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::disco_ball {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::disco_ball
