// The few Unicode operations the lyrics parser needs, on code-point strings.
#pragma once

#include <string>
#include <string_view>

namespace lyrics::uni {

// UTF-8 -> code points; each invalid byte sequence reads as U+FFFD.
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view text);

bool is_white_space(char32_t c);  // the White_Space property
bool is_alphabetic(char32_t c);   // the Alphabetic property

// Full, locale-independent case mappings (one code point may become several).
std::u32string to_lower(std::u32string_view text);
std::u32string to_upper(std::u32string_view text);

std::u32string_view trim(std::u32string_view text);

}  // namespace lyrics::uni
