// Neon pack: sung lines glowing like neon signage: rings of faint copies of
// the text (or of single glyphs) around the sharp text, blurred boxes behind
// it, brightness and glow driven by the beat, and one idea per member (a
// warm-up flicker, chasing bulbs, a laser sweep, a chrome highlight, arcs, a
// hue that steps round the wheel). Descriptors and settings come from the
// pack's tables; each member only draws.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_neon {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_neon
