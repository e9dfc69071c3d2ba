// Wellness backgrounds: slow, quiet fields for breathing, relaxation and
// spoken word (a breathing box, pond ripples, a sunrise over the song, a
// lotus, drifting petals, clouds, a breathing gradient, aura bands, a calm
// pulse and a row of moon phases).
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_wellness {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_wellness
