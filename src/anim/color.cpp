/*
 * Turns a colour setting into three bytes by narrowing a view of the text and then decoding it in
 * pairs of digits. space_prefix and space_suffix give the byte length of one white-space
 * character, and parse_hex_rgb cuts that much until they return 0.
 */
#include "anim/color.h"

#include <array>

namespace anim {
namespace {

// UTF-8 forms of the Unicode White_Space characters outside ASCII.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

constexpr bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');  // tab, LF, VT, FF, CR
}

// Length of the white-space character at the front (or back) of s, 0 if none.
std::size_t space_prefix(std::string_view s) {
    if (s.empty()) return 0;
    if (is_ascii_space(s.front())) return 1;
    for (auto w : kWideSpaces)
        if (s.starts_with(w)) return w.size();
    return 0;
}

std::size_t space_suffix(std::string_view s) {
    if (s.empty()) return 0;
    if (is_ascii_space(s.back())) return 1;
    // Matches the whole UTF-8 sequence, so a multi-byte space is never cut in half.
    for (auto w : kWideSpaces)
        if (s.ends_with(w)) return w.size();
    return 0;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgb> parse_hex_rgb(std::string_view text) {
    while (std::size_t n = space_prefix(text)) text.remove_prefix(n);
    while (std::size_t n = space_suffix(text)) text.remove_suffix(n);
    while (text.starts_with('#')) text.remove_prefix(1);
    // Blanks after the '#' are not trimmed: "# f8fafc" still has seven bytes here and is refused.
    if (text.size() != 6) return std::nullopt;

    std::array<std::uint8_t, 3> bytes{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int hi = hex_digit(text[2 * i]);
        const int lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "f8" gives 15 * 16 + 8 = 248; two digits reach 255 at most, so the cast loses nothing.
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgb{bytes[0], bytes[1], bytes[2]};
}

}  // namespace anim
