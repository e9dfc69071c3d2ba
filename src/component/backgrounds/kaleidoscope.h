// A ring of equal pie slices round the frame centre, each a clipped layer of
// two soft colour blobs, the whole ring turning once every few beats.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::kaleidoscope {

// The registry's entries of this module.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::kaleidoscope
