// A stand-alone template: the line fades in while it glides up into place,
// under an optional accent bar that grows from the centre, and bobs gently on
// the beat. Declares all of its own settings and draws its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::fade_slide {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::fade_slide
