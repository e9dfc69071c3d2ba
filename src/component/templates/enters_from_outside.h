// Members whose description asks for their letters to come in from outside
// the frame say so, each once, with the description's words quoted; a pack
// lists its own in `entering_from_outside()`. The readability check lets
// those letters leave the safe area while the line comes in, and only then.
#pragma once

#include <string_view>

namespace component::templates {

struct EntersFromOutside {
    std::string_view id;
    std::string_view quote;  // the words of the description that ask for it
};

// The words of member `id`'s description that ask its letters in from
// outside the frame; empty for every other member.
std::string_view enters_from_outside(std::string_view id);

}  // namespace component::templates
