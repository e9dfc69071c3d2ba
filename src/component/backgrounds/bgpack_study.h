// Study backgrounds: classroom and desk motifs (a chalkboard, grid paper,
// library shelves, a desk lamp, a blueprint, index cards, a plotted curve,
// highlighter strokes, pencil hatching and an answer-sheet bubble grid).
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_study {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_study
