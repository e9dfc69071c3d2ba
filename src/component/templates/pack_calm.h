// Calm pack: lyric lines for meditation, sleep narration and quiet spoken
// word. The line floats, crossfades, breathes, sways or dissolves with very
// small, slow motion and long fades.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_calm {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_calm
