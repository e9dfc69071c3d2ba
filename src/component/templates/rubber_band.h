// A stand-alone template: the whole line starts stretched wide and flat and
// springs back to shape, with a small stretch on every beat. Declares all of
// its own settings and draws its own section lines.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::rubber_band {

// The registry's entry of this module.
std::span<const TemplateMember> members();

}  // namespace component::templates::rubber_band
