// A member whose description asks for its letters to come in from outside the
// frame says so, once, with the description's words quoted: its pack lists
// it in `entering_from_outside()`. The readability check lets those letters
// leave the safe area while the line comes in, and only then.
#pragma once

#include <string_view>

namespace component::templates {

struct EntersFromOutside {
    std::string_view id;
    std::string_view quote;  // the words of the description that ask for it
};

}  // namespace component::templates
