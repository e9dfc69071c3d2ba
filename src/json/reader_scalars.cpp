// The text reader's scalars: numbers and strings, scanned in place.
#include <charconv>
#include <cmath>
#include <limits>

#include "json/reader.h"
#include "json/reader_p.h"

namespace json {

using namespace msg;

namespace {

// The 0 that peek_or_null gives at the end of the text is no digit, so the digit loops below stop
// there without a check of their own.
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a byte that is no hex digit; hex_escape tests for it before adding the digit up.
int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Does not check for surrogates or values above U+10FFFF: escape rules those out before calling.
// As an example, U+20AC takes the three-byte branch and gives e2 82 ac.
void push_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;  // continuation bytes
        // Narrowed after four lead bytes: e0 and f0 raise the lower bound to shut out overlong
        // forms, ed lowers the upper one to shut out surrogates, and f4 lowers it to stop at
        // U+10FFFF.
        unsigned char lo = 0x80, hi = 0xbf;  // range of the first continuation byte
        // Starts at c2 because c0 and c1 could only begin overlong forms of ASCII.
        if (b >= 0xc2 && b <= 0xdf) n = 1;
        else if (b == 0xe0) n = 2, lo = 0xa0;
        else if (b == 0xed) n = 2, hi = 0x9f;
        else if (b >= 0xe1 && b <= 0xef) n = 2;
        else if (b == 0xf0) n = 3, lo = 0x90;
        else if (b == 0xf4) n = 3, hi = 0x8f;
        else if (b >= 0xf1 && b <= 0xf3) n = 3;
        else return false;
        // The lead byte and its n continuation bytes need more than n bytes left. Without this
        // test the loop below would read past the end of a cut-off sequence.
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xbf)) return false;
        }
        i += n + 1;
    }
    return true;
}

// Whether a number text (no sign) that the conversion reported out of range
// lies beyond the largest double rather than below the smallest.
bool overflows(std::string_view text) {
    long long exponent = 0;
    const auto e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view x = text.substr(e + 1);
        bool neg = false;
        if (!x.empty() && (x[0] == '+' || x[0] == '-')) {
            neg = x[0] == '-';
            x.remove_prefix(1);
        }
        // Stops growing once past a billion, so a very long exponent cannot overflow the long
        // long, and its sign and rough size are all that the final comparison needs.
        for (char c : x) exponent = exponent > 1'000'000'000 ? exponent : exponent * 10 + (c - '0');
        if (neg) exponent = -exponent;
        text = text.substr(0, e);
    }
    // Decimal place of the first non-zero digit: 1 for "5", 0 for "0.5", -1 for "0.05".
    const auto dot = text.find('.');
    // Without a dot the length is npos, and the whole text is the integer part.
    const std::string_view int_part = text.substr(0, dot);
    const std::string_view frac_part = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    long long place;
    if (const auto first = int_part.find_first_not_of('0'); first != std::string_view::npos) {
        place = static_cast<long long>(int_part.size() - first);
    } else if (const auto f = frac_part.find_first_not_of('0'); f != std::string_view::npos) {
        place = -static_cast<long long>(f);
    } else {
        return false;  // zero
    }
    // The sum is the decimal place of the first non-zero digit once the exponent is applied; above
    // zero means a value of at least 1, so out of range can only mean too large. "1e400" gives 400
    // + 1 = 401, an overflow; "1e-400" gives -400 + 1 = -399, an underflow.
    return exponent + place > 0;
}

}  // namespace

// ---- numbers ----------------------------------------------------------------

// After the sign: an integer stays a u64 (or an i64 when negative) while it
// fits; a fraction, an exponent, "-0" or a larger integer make a float,
// converted from the whole text so that it is the nearest double.
ReadResult<Number> TextReader::parse_number(bool positive) {
    // Callers have consumed a minus sign but not the first digit, so the text taken from here is
    // unsigned and the sign is applied to the result at the end.
    const std::size_t start = i_;
    const auto first = next();
    if (!first) return read_fail(error(kEofValue));
    bool fits_u64 = true;
    std::uint64_t significand = 0;
    bool zero_significand = true;
    if (*first == '0') {
        // A leading zero must stand alone before the dot or exponent: "01" is refused, "0.1" and
        // "0e1" are not.
        if (is_digit(peek_or_null())) return read_fail(peek_error(kInvalidNumber));
    } else if (is_digit(*first)) {
        significand = *first - '0';
        zero_significand = false;
        while (is_digit(peek_or_null())) {
            const std::uint64_t digit = peek_or_null() - '0';
            // Tested before multiplying, since the multiplication itself would wrap. With
            // 1844674407370955161 so far, a 5 still fits and gives the largest u64, while a 6 does
            // not. Digits are consumed after that too, because the whole text is converted to a
            // double later.
            if (fits_u64 && significand > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) fits_u64 = false;
            if (fits_u64) significand = significand * 10 + digit;
            ++i_;
        }
    } else {
        return read_fail(error(kInvalidNumber));
    }

    bool is_float = !fits_u64;
    if (peek_or_null() == '.') {
        is_float = true;
        ++i_;
        bool any_digit = false;
        while (is_digit(peek_or_null())) {
            if (peek_or_null() != '0') zero_significand = false;
            any_digit = true;
            ++i_;
        }
        // "1." at the end of the text is reported as cut short, "1.x" as an invalid number. This
        // asks peek, as peek_or_null cannot tell the end from a NUL byte.
        if (!any_digit) return read_fail(peek_error(peek() ? kInvalidNumber : kEofValue));
    }
    if (peek_or_null() == 'e' || peek_or_null() == 'E') {
        is_float = true;
        ++i_;
        bool positive_exp = true;
        if (peek_or_null() == '+' || peek_or_null() == '-') {
            positive_exp = peek_or_null() == '+';
            ++i_;
        }
        const auto d = next();
        if (!d) return read_fail(error(kEofValue));
        if (!is_digit(*d)) return read_fail(error(kInvalidNumber));
        std::int32_t exp = *d - '0';
        while (is_digit(peek_or_null())) {
            const std::int32_t digit = peek_or_null() - '0';
            ++i_;
            // Same test-before-multiply as for the significand, here keeping the signed exponent
            // from overflowing.
            if (exp > (std::numeric_limits<std::int32_t>::max() - digit) / 10) {
                // An exponent beyond any float: an error rather than infinity, zero when negative.
                if (!zero_significand && positive_exp) return read_fail(error(kNumberOutOfRange));
                while (is_digit(peek_or_null())) ++i_;
                // Reached with a zero significand or a negative exponent: "0e99999999999" and
                // "1e-99999999999" both give zero, with the sign kept. The remaining exponent
                // digits were consumed first, so that reading goes on after the number and not
                // inside it.
                Number n;
                n.kind = Number::Kind::F64;
                n.f = positive ? 0.0 : -0.0;
                return n;
            }
            exp = exp * 10 + digit;
        }
    }

    Number n;
    if (!is_float) {
        if (positive) {
            n.kind = Number::Kind::U64;
            n.u = significand;
            return n;
        }
        // -0 and integers below the i64 range become floats.
        if (significand != 0 && significand <= std::uint64_t{1} << 63) {
            n.kind = Number::Kind::I64;
            // The magnitude 2^63 does not fit an i64, so it cannot be cast and then negated;
            // -9223372036854775808 is given as the minimum directly.
            n.i = significand == std::uint64_t{1} << 63 ? std::numeric_limits<std::int64_t>::min()
                                                        : -static_cast<std::int64_t>(significand);
            return n;
        }
    }
    const std::string_view text = s_.substr(start, i_ - start);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports too large and too small with the same code and leaves v unmodified, so
    // overflows has to tell them apart: "1e400" is an error, "1e-400" becomes zero.
    if (res.ec == std::errc::result_out_of_range) {
        if (overflows(text)) return read_fail(error(kNumberOutOfRange));
        v = 0;
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return read_fail(error(kNumberOutOfRange));
    }
    n.kind = Number::Kind::F64;
    // Negating the double keeps the sign of zero, so "-0" gives -0.0, which an integer could not
    // hold.
    n.f = positive ? v : -v;
    return n;
}

// Checks the same grammar as parse_number, also with the sign already consumed, but converts
// nothing. So there is no range error: a skipped "1e400" passes. The end of the text, where
// parse_number reports a value cut short, counts as an invalid number here.
ReadResult<void> TextReader::ignore_number() {
    const unsigned char first = next().value_or(0);
    if (first == '0') {
        if (is_digit(peek_or_null())) return read_fail(peek_error(kInvalidNumber));
    } else if (first >= '1' && first <= '9') {
        while (is_digit(peek_or_null())) ++i_;
    } else {
        return read_fail(error(kInvalidNumber));
    }
    if (peek_or_null() == '.') {
        ++i_;
        bool any_digit = false;
        while (is_digit(peek_or_null())) {
            ++i_;
            any_digit = true;
        }
        if (!any_digit) return read_fail(peek_error(kInvalidNumber));
    }
    if (peek_or_null() == 'e' || peek_or_null() == 'E') {
        ++i_;
        if (peek_or_null() == '+' || peek_or_null() == '-') ++i_;
        const unsigned char d = next().value_or(0);
        if (!is_digit(d)) return read_fail(error(kInvalidNumber));
        while (is_digit(peek_or_null())) ++i_;
    }
    return {};
}

// ---- strings ----------------------------------------------------------------

ReadResult<std::uint16_t> TextReader::hex_escape() {
    if (s_.size() - i_ < 4) {
        // Moves to the end of the text so that the error is placed there and not at the start of
        // the digits.
        i_ = s_.size();
        return read_fail(error(kEofString));
    }
    int v = 0;
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(static_cast<unsigned char>(s_[i_ + k]));
        // A bad digit does not stop the loop: all four bytes are consumed first, so the error is
        // placed after the whole group.
        if (h < 0) ok = false;
        v = v * 16 + (h < 0 ? 0 : h);
    }
    i_ += 4;
    if (!ok) return read_fail(error(kInvalidEscape));
    return static_cast<std::uint16_t>(v);
}

// After a backslash. `out` is null when the string is only skipped.
ReadResult<void> TextReader::escape(std::string* out) {
    const auto c = next();
    if (!c) return read_fail(error(kEofString));
    char plain = 0;
    switch (*c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        default: return read_fail(error(kInvalidEscape));
    }
    if (*c != 'u') {
        if (out) *out += plain;
        return {};
    }
    // The four digits are checked even in a skipped string; only the surrogate rules and the
    // output are left out.
    const std::uint16_t n1 = JSON_TRY(hex_escape());
    if (!out) return {};  // skipped strings do not pair surrogates
    // Trailing surrogates are refused here and other code points written below, so only a leading
    // surrogate gets as far as the pairing.
    if (n1 >= 0xdc00 && n1 <= 0xdfff) return read_fail(error(kLoneSurrogate));
    if (n1 < 0xd800 || n1 > 0xdbff) {
        push_utf8(*out, n1);
        return {};
    }
    // A leading surrogate must be followed by an escaped trailing one.
    for (char expected : {'\\', 'u'}) {
        const auto p = peek();
        if (!p) return read_fail(error(kEofString));
        // Consumed before it is compared, which places the error after the byte that was not the
        // expected one.
        ++i_;
        if (*p != static_cast<unsigned char>(expected)) return read_fail(error(kEndOfHexEscape));
    }
    const std::uint16_t n2 = JSON_TRY(hex_escape());
    if (n2 < 0xdc00 || n2 > 0xdfff) return read_fail(error(kLoneSurrogate));
    push_utf8(*out, 0x10000 + ((char32_t(n1) - 0xd800) << 10) + (char32_t(n2) - 0xdc00));
    return {};
}

// After the opening quote.
ReadResult<std::string> TextReader::parse_string() {
    std::string out;
    // Start of the raw run not yet copied. Bytes are appended a run at a time, when an escape or
    // the closing quote ends it.
    std::size_t start = i_;
    while (true) {
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            // Comparing single bytes is enough: in UTF-8 the bytes of a multi-byte character are
            // all 0x80 or above, so none can be taken for a quote, a backslash or a control
            // character.
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++i_;
        }
        if (i_ == s_.size()) return read_fail(error(kEofString));
        const char c = s_[i_];
        if (c == '"') {
            out.append(s_.substr(start, i_ - start));
            ++i_;
            // Checked once over the finished string. The escapes write only valid sequences, so a
            // failure comes from the raw bytes; it is placed after the closing quote.
            if (!valid_utf8(out)) return read_fail(error(kInvalidCodePoint));
            return out;
        }
        if (c == '\\') {
            out.append(s_.substr(start, i_ - start));
            ++i_;
            JSON_TRY_VOID(escape(&out));
            // The next run begins after the escape; otherwise its source text would be copied as
            // well.
            start = i_;
            continue;
        }
        // Consumed so that the error is placed after it. For a raw newline this means column 0 of
        // the next line.
        ++i_;
        return read_fail(error(kControlCharacter));
    }
}

// Skipped strings are held to UTF-8 too: a text the reader accepts is JSON.
// A multi-byte sequence never spans an escape, so each raw run is checked alone.
ReadResult<void> TextReader::ignore_string() {
    // A bad run is only remembered until the closing quote, so that a cut-off string, a bad escape
    // or a control character is reported first, as in parse_string.
    bool valid = true;
    while (true) {
        const std::size_t start = i_;
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++i_;
        }
        if (i_ == s_.size()) return read_fail(error(kEofString));
        valid = valid && valid_utf8(s_.substr(start, i_ - start));
        const char c = s_[i_];
        if (c == '"') {
            ++i_;
            if (!valid) return read_fail(error(kInvalidCodePoint));
            return {};
        }
        if (c == '\\') {
            ++i_;
            JSON_TRY_VOID(escape(nullptr));
            continue;
        }
        ++i_;
        return read_fail(error(kControlCharacter));
    }
}

}  // namespace json
