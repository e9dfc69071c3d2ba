// Caption pack: calm spoken-word captions, the whole line as one centred
// block of smaller text with one quiet device (a pill, a card, a bar, a chip,
// an underline, a backdrop glow, a progress tick, bracket notches or an
// offset duplicate).
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_caption {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_caption
