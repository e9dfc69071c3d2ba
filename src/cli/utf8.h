#pragma once

#include <string>
#include <string_view>

#include "util/text.h"

namespace cli {

using util::escape_controls;
using util::is_valid_utf8;

// The bytes with every invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace cli
