// Notebook pack: handwork on paper for study and podcast clips, the line as
// one centred block with a marker, pencil or ink treatment and at most a few
// paper shapes around it (a sticky note, a taped strip, a margin rule, ruled
// lines, a checkbox, binding rings or a scribbled underline).
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_note {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_note
