// Lecture pack: classroom devices for tutorials and study clips, the line as
// one centred block with one device in the accent colour (a highlighter
// stroke, chalk lettering, a drawn rule, a flashcard, a bullet, a marker ring,
// a slab title's board shadow, a step badge, a definition's echo or a pointer).
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_lecture {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_lecture
