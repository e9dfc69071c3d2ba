// The deep-space nebula: five soft gas clouds drifting around fixed anchors
// and swelling a little on the beat, with fixed pinprick stars in front.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::nebula {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::nebula
