// The default lyric template: each sung line enters letter by letter on
// springs and keeps bouncing to the beat; section lines are a spaced label
// near the top. A stand-alone template with its own settings (one colour per
// line kind), sizes and margins.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::letter_dance {

// The registry's entries of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::letter_dance
