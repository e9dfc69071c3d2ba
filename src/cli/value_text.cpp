/*
 * Turns option words into numbers or into a reason for refusing them. The float readers check the
 * whole word against a grammar first and then let strtod or strtof convert it, so the conversion
 * needs no end pointer. The same grammar decides whether a word with a leading minus is a number.
 * Integers are read digit by digit with an overflow test before each step.
 */
#include "cli/value_text.h"

#include <cstdlib>
#include <limits>

namespace cli {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Folds only `a`, so `b` must be given in lower case.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// The grammar check; strtod alone would also take blanks, hex and "nan(...)".
bool is_float_literal(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    if (iequals(s, "inf") || iequals(s, "infinity") || iequals(s, "nan")) return true;
    std::size_t i = 0, digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together: "1." and ".5" pass, "." fails.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    return i == s.size();
}

tl::expected<void, std::string> check_float(std::string_view text) {
    if (text.empty()) return tl::unexpected<std::string>("cannot parse float from empty string");
    if (!is_float_literal(text)) return tl::unexpected<std::string>("invalid float literal");
    return {};
}

}  // namespace

bool is_negative_number(std::string_view word) {
    // The test of the second character keeps "-inf" and "-nan" out, though the grammar accepts
    // them.
    return word.size() >= 2 && word[0] == '-' && (is_digit(word[1]) || word[1] == '.') && is_float_literal(word);
}

// The program never changes its locale, so strtod reads the C locale's point.
tl::expected<double, std::string> read_f64(std::string_view text) {
    if (auto ok = check_float(text); !ok) return tl::unexpected(ok.error());
    // strtod needs a terminating NUL, which a string_view does not promise.
    std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

tl::expected<float, std::string> read_f32(std::string_view text) {
    if (auto ok = check_float(text); !ok) return tl::unexpected(ok.error());
    std::string s(text);
    return std::strtof(s.c_str(), nullptr);
}

tl::expected<std::uint64_t, std::string> read_u64(std::string_view text) {
    if (text.empty()) return tl::unexpected<std::string>("cannot parse integer from empty string");
    if (text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return tl::unexpected<std::string>("invalid digit found in string");
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    // The first bad character or the first overflow decides the reason.
    for (char c : text) {
        if (!is_digit(c)) return tl::unexpected<std::string>("invalid digit found in string");
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a 5 still fits, while a 6 lowers the limit to 1844674407370955160
        // and is refused.
        if (value > (max - digit) / 10) return tl::unexpected<std::string>("number too large to fit in target type");
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace cli
