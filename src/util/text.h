// Small text helpers shared by modules that show names and paths in messages.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace util {

bool is_valid_utf8(std::string_view text);

// Reads `text` as a whole decimal number into `value`: false (and `value`
// untouched) when anything else is there or it does not fit.
template <typename T>
bool parse_whole_number(std::string_view text, T& value) {
    T read{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = read;
    return true;
}

// The number of Unicode scalar values in `text`; a byte that starts no valid
// UTF-8 sequence counts as one, so every byte belongs to exactly one unit.
std::size_t utf8_scalar_count(std::string_view text);

// The first `n` scalar values of `text` (counted as `utf8_scalar_count`
// counts them), never splitting a sequence; the whole text when it has fewer.
std::string_view utf8_prefix(std::string_view text, std::size_t n);

// The longest prefix of `text` of at most `max_bytes` bytes that splits no
// sequence: how a name is shortened to fit a file system's name limit.
std::string_view utf8_prefix_bytes(std::string_view text, std::size_t max_bytes);

// `text` between double quotes with \\, \", \n, \r, \t, \0 and other control
// characters escaped, and bytes that are not UTF-8 as \xNN: how messages show
// a path or a name.
std::string quote_debug(std::string_view text);

// `text` for a terminal: control characters escaped as quote_debug escapes
// them (and C1 controls and the marks that turn the text's direction, such
// as U+202E, as \u{..}), bytes that are not UTF-8 as \xNN, every
// other character as it is. With `keep_line_feeds`, line feeds stay (a
// message of several lines). How human-readable output shows outside text
// (titles, lyrics, a service's words), so that it can neither forge lines nor
// send the terminal escape sequences.
std::string escape_controls(std::string_view text, bool keep_line_feeds = false);

// `text` with A–Z turned into a–z; every other byte as it is.
std::string ascii_lower(std::string_view text);

}  // namespace util
