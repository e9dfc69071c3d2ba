// Papercraft backgrounds: origami folds, cut-paper hills, paper confetti, a
// torn collage, a pop-up book, a patchwork quilt, felt stitches, paper
// shapes, pinwheels and a notebook page.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_paper {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_paper
