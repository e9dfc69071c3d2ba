// Small text helpers shared by modules that show names and paths in messages.
#pragma once

#include <string>
#include <string_view>

namespace util {

bool is_valid_utf8(std::string_view text);

// `text` between double quotes with \\, \", \n, \r, \t, \0 and other control
// characters escaped, and bytes that are not UTF-8 as \xNN: how messages show
// a path or a name.
std::string quote_debug(std::string_view text);

// `text` with A–Z turned into a–z; every other byte as it is.
std::string ascii_lower(std::string_view text);

}  // namespace util
