// The members that ask for their letters to come in from outside the frame,
// gathered from the packs that list them (kit/entering.h).
#pragma once

#include <string_view>

#include "component/templates/kit/front.h"

namespace component::templates {

// The words of member `id`'s description that ask its letters in from
// outside the frame; empty for every other member.
std::string_view enters_from_outside(std::string_view id);

}  // namespace component::templates
