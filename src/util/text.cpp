#include "util/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace util {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

// Length of the valid UTF-8 sequence starting at `s[i]`, or 0 when invalid.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) { n = 3; lo = 0xA0; }
    else if (c == 0xED) { n = 3; hi = 0x9F; }  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) { n = 4; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) { n = 4; hi = 0x8F; }
    else return 0;
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {

// Bytes of the scalar value starting at `s[i]`: a valid sequence whole, an
// invalid byte alone.
std::size_t unit_length(std::string_view s, std::size_t i) { return std::max<std::size_t>(utf8_length(s, i), 1); }

}  // namespace

std::size_t utf8_scalar_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += unit_length(text, i)) ++n;
    return n;
}

std::string_view utf8_prefix(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t taken = 0; taken < n && i < text.size(); ++taken) i += unit_length(text, i);
    return text.substr(0, i);
}

std::string_view utf8_prefix_bytes(std::string_view text, std::size_t max_bytes) {
    std::size_t i = 0;
    while (i < text.size() && i + unit_length(text, i) <= max_bytes) i += unit_length(text, i);
    return text.substr(0, i);
}

namespace {

// The scalar value of the valid sequence of `n` bytes at `s[i]`.
char32_t scalar_at(std::string_view s, std::size_t i, std::size_t n) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<std::uint8_t>(s[i + k])); };
    if (n == 1) return b(0);
    char32_t c = b(0) & (0xFFu >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (b(k) & 0x3Fu);
    return c;
}

// The invisible marks that turn the direction of the text after them (the
// embeddings, overrides and isolates, and the single-letter marks): shown
// raw they make a row read in another order than it is written.
bool is_direction_control(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Appends `text` with control characters (C0, DEL and C1) and direction
// controls as \n, \r, \t, \0 or \u{..} and bytes that are not UTF-8 as
// \xNN; with `quoting`, also " and \ escaped; with `keep_line_feeds`, line
// feeds left as they are.
void append_escaped(std::string& out, std::string_view text, bool quoting, bool keep_line_feeds) {
    char buf[16];
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<std::uint8_t>(text[i]));
            out += buf;
            ++i;
            continue;
        }
        const char c = text[i];
        const auto b0 = static_cast<std::uint8_t>(c);
        if (quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (c == '\n' && keep_line_feeds) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\0') {
            out += "\\0";
        } else if (n == 1 && (b0 < 0x20 || b0 == 0x7f)) {
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(b0));
            out += buf;
        } else if (n == 2 && b0 == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
            // U+0080..U+009F: C1 controls, which some terminals obey (CSI).
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(static_cast<std::uint8_t>(text[i + 1])));
            out += buf;
        } else if (n > 1 && is_direction_control(scalar_at(text, i, n))) {
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(scalar_at(text, i, n)));
            out += buf;
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
}

}  // namespace

std::string quote_debug(std::string_view text) {
    std::string out = "\"";
    append_escaped(out, text, true, false);
    out += '"';
    return out;
}

std::string escape_controls(std::string_view text, bool keep_line_feeds) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, false, keep_line_feeds);
    return out;
}

}  // namespace util
