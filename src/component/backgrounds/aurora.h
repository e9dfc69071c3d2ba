// The aurora: four translucent curtains swaying over a twinkling night sky.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::aurora {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::aurora
