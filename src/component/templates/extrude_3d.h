// Block lettering with a solid side: a stack of copies in the side colour,
// each a little further down and right, under the face; the block springs in
// from the centre and rocks to the beat. A stand-alone template with its own
// settings and its own section label.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::extrude_3d {

// The registry's entries of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::extrude_3d
