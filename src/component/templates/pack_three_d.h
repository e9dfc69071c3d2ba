// Faux-3D pack: depth faked on a flat lyric line with two-dimensional means
// only: one axis squeezed to suggest a turn (flips, folds, card turns),
// rotation with squash, growth from a vanishing point, and stacks of offset
// copies drawn back to front under the face. Descriptors and settings come
// from the pack's tables; each member only draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_three_d {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_three_d
