// Particle pack: letters that behave like particles or carry particles with
// them: scattered, burst, settled or shed letters, orbiting dots, fireflies,
// rays and confetti, all from fixed hash seeds. Descriptors and settings come
// from the pack's tables; each member only draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_particle {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_particle
