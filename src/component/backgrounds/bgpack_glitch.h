// Glitch backgrounds: split colour channels, CRT scanlines, datamosh rows, VHS
// tracking noise, pixel-sort streaks, TV static, corrupt data bars, a broken
// wireframe, a corrupted code rain and chromatic sonar rings.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_glitch {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_glitch
