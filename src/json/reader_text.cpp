// The text reader. Where an error is placed matters to users reading it:
// `error` places it after what was consumed, `peek_error` after the byte
// that was looked at but not consumed.
#include <charconv>
#include <cmath>
#include <limits>

#include "json/reader.h"

namespace json {
namespace {

constexpr std::string_view kEofList = "EOF while parsing a list";
constexpr std::string_view kEofObject = "EOF while parsing an object";
constexpr std::string_view kEofString = "EOF while parsing a string";
constexpr std::string_view kEofValue = "EOF while parsing a value";
constexpr std::string_view kExpectedColon = "expected `:`";
constexpr std::string_view kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr std::string_view kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr std::string_view kExpectedIdent = "expected ident";
constexpr std::string_view kExpectedValue = "expected value";
constexpr std::string_view kInvalidEscape = "invalid escape";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kNumberOutOfRange = "number out of range";
constexpr std::string_view kInvalidCodePoint = "invalid unicode code point";
constexpr std::string_view kControlCharacter = "control character (\\u0000-\\u001F) found while parsing a string";
constexpr std::string_view kKeyMustBeString = "key must be a string";
constexpr std::string_view kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";
constexpr std::string_view kEndOfHexEscape = "unexpected end of hex escape";
constexpr std::string_view kRecursionLimit = "recursion limit exceeded";

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
        unsigned char lo = 0x80, hi = 0xbf;  // range of the first continuation byte
        if (b >= 0xc2 && b <= 0xdf) n = 1;
        else if (b == 0xe0) n = 2, lo = 0xa0;
        else if (b == 0xed) n = 2, hi = 0x9f;
        else if (b >= 0xe1 && b <= 0xef) n = 2;
        else if (b == 0xf0) n = 3, lo = 0x90;
        else if (b == 0xf4) n = 3, hi = 0x8f;
        else if (b >= 0xf1 && b <= 0xf3) n = 3;
        else return false;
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
        for (char c : x) exponent = exponent > 1'000'000'000 ? exponent : exponent * 10 + (c - '0');
        if (neg) exponent = -exponent;
        text = text.substr(0, e);
    }
    // Decimal place of the first non-zero digit: 1 for "5", 0 for "0.5", -1 for "0.05".
    const auto dot = text.find('.');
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
    return exponent + place > 0;
}

}  // namespace

// ---- bytes and places -------------------------------------------------------

std::optional<unsigned char> TextReader::peek() const {
    if (i_ < s_.size()) return static_cast<unsigned char>(s_[i_]);
    return std::nullopt;
}

unsigned char TextReader::peek_or_null() const { return peek().value_or(0); }

std::optional<unsigned char> TextReader::next() {
    if (i_ < s_.size()) return static_cast<unsigned char>(s_[i_++]);
    return std::nullopt;
}

std::optional<unsigned char> TextReader::skip_whitespace() {
    while (i_ < s_.size()) {
        const char c = s_[i_];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
        ++i_;
    }
    return peek();
}

Position TextReader::position_of(std::size_t index) const {
    const std::string_view before = s_.substr(0, index);
    const auto nl = before.rfind('\n');
    const std::size_t line_start = nl == std::string_view::npos ? 0 : nl + 1;
    std::size_t line = 1;
    for (std::size_t k = 0; k < line_start; ++k)
        if (s_[k] == '\n') ++line;
    return Position{line, index - line_start};
}

ReadError TextReader::error(std::string_view message) const {
    return ReadError{std::string(message), position_of(i_)};
}

ReadError TextReader::peek_error(std::string_view message) const {
    return ReadError{std::string(message), position_of(std::min(s_.size(), i_ + 1))};
}

ReadError TextReader::fix(ReadError e) const {
    if (!e.at) e.at = position_of(i_);
    return e;
}

ReadResult<void> TextReader::ident(std::string_view rest) {
    for (char expected : rest) {
        const auto c = next();
        if (!c) return read_fail(error(kEofValue));
        if (*c != static_cast<unsigned char>(expected)) return read_fail(error(kExpectedIdent));
    }
    return {};
}

// Reads the value that is not of the expected type far enough to say what it is.
ReadError TextReader::peek_invalid_type(std::string_view expecting) {
    switch (peek_or_null()) {
        case 'n': {
            ++i_;
            if (auto r = ident("ull"); !r) return r.error();
            return invalid_type("null", expecting);
        }
        case 't': {
            ++i_;
            if (auto r = ident("rue"); !r) return r.error();
            return invalid_type("boolean `true`", expecting);
        }
        case 'f': {
            ++i_;
            if (auto r = ident("alse"); !r) return r.error();
            return invalid_type("boolean `false`", expecting);
        }
        case '-': {
            ++i_;
            auto n = parse_number(false);
            if (!n) return n.error();
            return invalid_type(n->unexpected(), expecting);
        }
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
            auto n = parse_number(true);
            if (!n) return n.error();
            return invalid_type(n->unexpected(), expecting);
        }
        case '"': {
            ++i_;
            auto s = parse_string();
            if (!s) return s.error();
            return invalid_type("string " + quoted_display(*s), expecting);
        }
        case '[': return invalid_type("sequence", expecting);
        case '{': return invalid_type("map", expecting);
        default: return peek_error(kExpectedValue);
    }
}

// ---- numbers ----------------------------------------------------------------

// After the sign: an integer stays a u64 (or an i64 when negative) while it
// fits; a fraction, an exponent, "-0" or a larger integer make a float,
// converted from the whole text so that it is the nearest double.
ReadResult<Number> TextReader::parse_number(bool positive) {
    const std::size_t start = i_;
    const auto first = next();
    if (!first) return read_fail(error(kEofValue));
    bool fits_u64 = true;
    std::uint64_t significand = 0;
    bool zero_significand = true;
    if (*first == '0') {
        if (is_digit(peek_or_null())) return read_fail(peek_error(kInvalidNumber));
    } else if (is_digit(*first)) {
        significand = *first - '0';
        zero_significand = false;
        while (is_digit(peek_or_null())) {
            const std::uint64_t digit = peek_or_null() - '0';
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
            if (exp > (std::numeric_limits<std::int32_t>::max() - digit) / 10) {
                // An exponent beyond any float: an error rather than infinity, zero when negative.
                if (!zero_significand && positive_exp) return read_fail(error(kNumberOutOfRange));
                while (is_digit(peek_or_null())) ++i_;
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
            n.i = significand == std::uint64_t{1} << 63 ? std::numeric_limits<std::int64_t>::min()
                                                        : -static_cast<std::int64_t>(significand);
            return n;
        }
    }
    const std::string_view text = s_.substr(start, i_ - start);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (overflows(text)) return read_fail(error(kNumberOutOfRange));
        v = 0;
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return read_fail(error(kNumberOutOfRange));
    }
    n.kind = Number::Kind::F64;
    n.f = positive ? v : -v;
    return n;
}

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
        i_ = s_.size();
        return read_fail(error(kEofString));
    }
    int v = 0;
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(static_cast<unsigned char>(s_[i_ + k]));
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
    const std::uint16_t n1 = JSON_TRY(hex_escape());
    if (!out) return {};  // skipped strings do not pair surrogates
    if (n1 >= 0xdc00 && n1 <= 0xdfff) return read_fail(error(kLoneSurrogate));
    if (n1 < 0xd800 || n1 > 0xdbff) {
        push_utf8(*out, n1);
        return {};
    }
    // A leading surrogate must be followed by an escaped trailing one.
    for (char expected : {'\\', 'u'}) {
        const auto p = peek();
        if (!p) return read_fail(error(kEofString));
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
    std::size_t start = i_;
    while (true) {
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++i_;
        }
        if (i_ == s_.size()) return read_fail(error(kEofString));
        const char c = s_[i_];
        if (c == '"') {
            out.append(s_.substr(start, i_ - start));
            ++i_;
            if (!valid_utf8(out)) return read_fail(error(kInvalidCodePoint));
            return out;
        }
        if (c == '\\') {
            out.append(s_.substr(start, i_ - start));
            ++i_;
            JSON_TRY_VOID(escape(&out));
            start = i_;
            continue;
        }
        ++i_;
        return read_fail(error(kControlCharacter));
    }
}

ReadResult<void> TextReader::ignore_string() {
    while (true) {
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++i_;
        }
        if (i_ == s_.size()) return read_fail(error(kEofString));
        const char c = s_[i_];
        if (c == '"') {
            ++i_;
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

// ---- containers ---------------------------------------------------------------

ReadResult<void> TextReader::enter(Shape) {
    if (--remaining_depth_ == 0) return read_fail(peek_error(kRecursionLimit));
    ++i_;
    first_.push_back(true);
    return {};
}

ReadResult<Shape> TextReader::begin(std::string_view expecting, Accept accept) {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofValue));
    if (*p == '{' && accept.object) {
        JSON_TRY_VOID(enter(Shape::Object));
        return Shape::Object;
    }
    if (*p == '[' && accept.array) {
        JSON_TRY_VOID(enter(Shape::Array));
        return Shape::Array;
    }
    return read_fail(fix(peek_invalid_type(expecting)));
}

ReadResult<std::optional<std::string>> TextReader::next_key() {
    auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofObject));
    if (*p == '}') return std::optional<std::string>();
    if (*p == ',' && !first_.back()) {
        ++i_;
        p = skip_whitespace();
    } else if (first_.back()) {
        first_.back() = false;
    } else {
        return read_fail(peek_error(kExpectedObjectCommaOrEnd));
    }
    if (!p) return read_fail(peek_error(kEofValue));
    if (*p == '"') {
        ++i_;
        return std::optional<std::string>(JSON_TRY(parse_string()));
    }
    if (*p == '}') return read_fail(peek_error(kTrailingComma));
    return read_fail(peek_error(kKeyMustBeString));
}

ReadResult<void> TextReader::colon() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofObject));
    if (*p != ':') return read_fail(peek_error(kExpectedColon));
    ++i_;
    return {};
}

ReadResult<bool> TextReader::next_element() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofList));
    if (*p == ']') return false;
    if (first_.back()) {
        first_.back() = false;
        return true;
    }
    if (*p != ',') return read_fail(peek_error(kExpectedListCommaOrEnd));
    ++i_;
    const auto q = skip_whitespace();
    if (!q) return read_fail(peek_error(kEofValue));
    if (*q == ']') return read_fail(peek_error(kTrailingComma));
    return true;
}

ReadResult<void> TextReader::end_map() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofObject));
    if (*p == '}') {
        ++i_;
        return {};
    }
    return read_fail(peek_error(*p == ',' ? kTrailingComma : kTrailingCharacters));
}

ReadResult<void> TextReader::end_seq() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofList));
    if (*p == ']') {
        ++i_;
        return {};
    }
    if (*p == ',') {
        ++i_;
        const auto q = skip_whitespace();
        return read_fail(peek_error(q && *q == ']' ? kTrailingComma : kTrailingCharacters));
    }
    return read_fail(peek_error(kTrailingCharacters));
}

// The closing bracket is looked for even when the walk failed (the walk's error
// wins), so an error without a place is placed after it: "missing field `id`
// at line 1 column 2" for "{}".
ReadResult<void> TextReader::end(Shape shape, ReadResult<void> walked) {
    ++remaining_depth_;
    first_.pop_back();
    auto closed = shape == Shape::Object ? end_map() : end_seq();
    if (!walked) return read_fail(fix(std::move(walked).error()));
    return closed;
}

// ---- values -------------------------------------------------------------------

ReadResult<Number> TextReader::number(std::string_view expecting) {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofValue));
    if (*p == '-') {
        ++i_;
        return parse_number(false);
    }
    if (is_digit(*p)) return parse_number(true);
    return read_fail(fix(peek_invalid_type(expecting)));
}

ReadResult<bool> TextReader::boolean(std::string_view expecting) {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofValue));
    if (*p == 't' || *p == 'f') {
        ++i_;
        JSON_TRY_VOID(ident(*p == 't' ? "rue" : "alse"));
        return *p == 't';
    }
    return read_fail(fix(peek_invalid_type(expecting)));
}

ReadResult<std::string> TextReader::string(std::string_view expecting) {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofValue));
    if (*p == '"') {
        ++i_;
        return parse_string();
    }
    return read_fail(fix(peek_invalid_type(expecting)));
}

ReadResult<bool> TextReader::null() {
    if (skip_whitespace() != 'n') return false;
    ++i_;
    JSON_TRY_VOID(ident("ull"));
    return true;
}

ReadResult<std::size_t> TextReader::variant(std::span<const std::string_view> variants) {
    auto index_of = [&](const std::string& name) -> ReadResult<std::size_t> {
        for (std::size_t k = 0; k < variants.size(); ++k)
            if (variants[k] == name) return k;
        return read_fail(fix(unknown_variant(name, variants)));
    };
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofValue));
    if (*p == '"') {
        ++i_;
        return index_of(JSON_TRY(parse_string()));
    }
    if (*p != '{') return read_fail(peek_error(kExpectedValue));
    // {"name": null}
    if (--remaining_depth_ == 0) return read_fail(peek_error(kRecursionLimit));
    ++i_;
    const std::size_t index = JSON_TRY(index_of(JSON_TRY(string("variant identifier"))));
    JSON_TRY_VOID(colon());
    const auto v = skip_whitespace();
    if (!v) return read_fail(peek_error(kEofValue));
    if (*v != 'n') return read_fail(fix(peek_invalid_type("unit")));
    ++i_;
    JSON_TRY_VOID(ident("ull"));
    ++remaining_depth_;
    const auto close = skip_whitespace();
    if (!close) return read_fail(error(kEofObject));
    if (*close != '}') return read_fail(error(kExpectedValue));
    ++i_;
    return index;
}

ReadResult<nlohmann::json> TextReader::any() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofValue));
    switch (*p) {
        case 'n': ++i_; JSON_TRY_VOID(ident("ull")); return nlohmann::json();
        case 't': ++i_; JSON_TRY_VOID(ident("rue")); return nlohmann::json(true);
        case 'f': ++i_; JSON_TRY_VOID(ident("alse")); return nlohmann::json(false);
        case '"': ++i_; return nlohmann::json(JSON_TRY(parse_string()));
        case '[': {
            JSON_TRY_VOID(enter(Shape::Array));
            nlohmann::json out = nlohmann::json::array();
            auto walk = [&]() -> ReadResult<void> {
                while (JSON_TRY(next_element())) out.push_back(JSON_TRY(any()));
                return {};
            };
            JSON_TRY_VOID(end(Shape::Array, walk()));
            return out;
        }
        case '{': {
            JSON_TRY_VOID(enter(Shape::Object));
            nlohmann::json out = nlohmann::json::object();
            auto walk = [&]() -> ReadResult<void> {
                while (auto key = JSON_TRY(next_key())) {
                    JSON_TRY_VOID(colon());
                    out[*key] = JSON_TRY(any());  // the last repeated key wins
                }
                return {};
            };
            JSON_TRY_VOID(end(Shape::Object, walk()));
            return out;
        }
        default: break;
    }
    if (*p == '-' || is_digit(*p)) {
        const bool positive = *p != '-';
        if (!positive) ++i_;
        const Number n = JSON_TRY(parse_number(positive));
        switch (n.kind) {
            case Number::Kind::U64: return nlohmann::json(n.u);
            case Number::Kind::I64: return nlohmann::json(n.i);
            case Number::Kind::F64: return nlohmann::json(n.f);
        }
    }
    return read_fail(peek_error(kExpectedValue));
}

// Skips a value without building it, iteratively (no nesting limit here):
// a stack of the open brackets.
ReadResult<void> TextReader::ignore() {
    std::vector<char> open;
    while (true) {
        const auto p = skip_whitespace();
        if (!p) return read_fail(peek_error(kEofValue));
        bool opened = false;
        switch (*p) {
            case 'n': ++i_; JSON_TRY_VOID(ident("ull")); break;
            case 't': ++i_; JSON_TRY_VOID(ident("rue")); break;
            case 'f': ++i_; JSON_TRY_VOID(ident("alse")); break;
            case '-': ++i_; JSON_TRY_VOID(ignore_number()); break;
            case '"': ++i_; JSON_TRY_VOID(ignore_string()); break;
            case '[':
            case '{':
                ++i_;
                open.push_back(static_cast<char>(*p));
                opened = true;
                break;
            default:
                if (!is_digit(*p)) return read_fail(peek_error(kExpectedValue));
                JSON_TRY_VOID(ignore_number());
        }
        // After a value: close finished containers, then expect a comma.
        bool accept_comma = !opened;
        if (open.empty()) return {};
        char frame = open.back();
        while (true) {
            const auto c = skip_whitespace();
            if (!c) return read_fail(peek_error(frame == '[' ? kEofList : kEofObject));
            if (*c == ',' && accept_comma) {
                ++i_;
                break;
            }
            const bool closes = (*c == ']' && frame == '[') || (*c == '}' && frame == '{');
            if (!closes) {
                if (accept_comma)
                    return read_fail(peek_error(frame == '[' ? kExpectedListCommaOrEnd : kExpectedObjectCommaOrEnd));
                break;
            }
            ++i_;
            open.pop_back();
            if (open.empty()) return {};
            frame = open.back();
            accept_comma = true;
        }
        if (frame == '{') {
            const auto q = skip_whitespace();
            if (!q) return read_fail(peek_error(kEofObject));
            if (*q != '"') return read_fail(peek_error(kKeyMustBeString));
            ++i_;
            JSON_TRY_VOID(ignore_string());
            const auto colon_char = skip_whitespace();
            if (!colon_char) return read_fail(peek_error(kEofObject));
            if (*colon_char != ':') return read_fail(peek_error(kExpectedColon));
            ++i_;
        }
    }
}

ReadResult<void> TextReader::finish() {
    if (skip_whitespace()) return read_fail(peek_error(kTrailingCharacters));
    return {};
}

// ---- whole texts -------------------------------------------------------------

ReadResult<nlohmann::json> parse_value(std::string_view text) {
    TextReader reader(text);
    auto value = JSON_TRY(reader.any());
    JSON_TRY_VOID(reader.finish());
    return value;
}

util::Result<nlohmann::json> parse(std::string_view text) {
    auto value = parse_value(text);
    if (!value) return util::fail(value.error().to_error());
    return std::move(*value);
}

}  // namespace json
