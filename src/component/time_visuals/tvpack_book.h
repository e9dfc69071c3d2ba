// Reading and audiobook timers: a bookmark ribbon, a page counter, an
// hourglass, a chapter ornament, a reading rail, a candle, an ink line, a
// book spine, a quill arc and a pocket watch.
#pragma once

#include <span>

#include "component/member.h"
#include "component/time_visuals/conventions.h"

namespace component::time_visuals::tvpack_book {

// The pack's arc: 64 segments per turn, 2 to 96 in all (shared with the luxe pack).
using time_visuals::arc;

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

}  // namespace component::time_visuals::tvpack_book
