/*
 * Wraps ICU for text held as one char32_t per code point, so callers can index and slice without
 * splitting a character. decode and encode convert from and to UTF-8 and put U+FFFD where a
 * conversion fails. The case mappings go through ICU's UTF-16 string and back, while trim and the
 * property tests work on code points directly.
 */
#include "lyrics/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace lyrics::uni {

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    // The byte count is an upper bound, as each code point takes at least one byte.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // Moves i past the bytes it read, also for an invalid sequence, where c turns negative; so
        // the loop moves on each time.
        U8_NEXT(s, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        uint8_t buf[U8_MAX_LENGTH];
        int32_t n = 0;
        UBool error = false;
        U8_APPEND(buf, n, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
        // Set for values UTF-8 cannot hold, such as surrogates; the three bytes are U+FFFD.
        if (error) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
        }
    }
    return out;
}

bool is_white_space(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

namespace {

icu::UnicodeString to_icu(std::u32string_view text) {
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                         static_cast<int32_t>(text.size()));
}

std::u32string from_icu(const icu::UnicodeString& s) {
    std::u32string out;
    out.reserve(static_cast<size_t>(s.length()));
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        // Code points above U+FFFF fill two UTF-16 units, so the step is 1 or 2.
        i += U16_LENGTH(c);
    }
    return out;
}

}  // namespace

std::u32string to_lower(std::u32string_view text) {
    auto s = to_icu(text);
    // The root locale matters: under Turkish rules "I" lowers to a dotless letter, and "REFRAIN"
    // would no longer match "refrain".
    s.toLower(icu::Locale::getRoot());
    return from_icu(s);
}

// The length may change: "ß" becomes "SS", so indexes into text do not carry over to the result.
std::u32string to_upper(std::u32string_view text) {
    auto s = to_icu(text);
    s.toUpper(icu::Locale::getRoot());
    return from_icu(s);
}

// Returns a view into the caller's storage, empty when text is all white space.
std::u32string_view trim(std::u32string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && is_white_space(text[b])) ++b;
    while (e > b && is_white_space(text[e - 1])) --e;
    return text.substr(b, e - b);
}

}  // namespace lyrics::uni
