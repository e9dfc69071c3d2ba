// Focus backgrounds: dark, glacially slow fields for long sessions behind
// text (a breathing horizon, a colour pool, dunes, an eclipse, tonal bands,
// embers, rings, a veil of light, a night sea and two orbiting glows).
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_focus {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_focus
