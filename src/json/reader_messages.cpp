// Message pieces shared by the text and value readers.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "json/reader.h"

namespace json {
namespace {

// Decodes one UTF-8 sequence at s[i]; the input of these helpers is always valid UTF-8.
char32_t decode_utf8(std::string_view s, std::size_t& i) {
    // Leaves i just past the sequence, which quoted_display relies on to move forward. For the
    // bytes C3 A9, extra is 1, the lead byte gives 3, and 3 << 6 joined with 0x29 is 0xE9.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
    // Strips the length marker from the lead byte: 5 payload bits remain for a two-byte sequence,
    // 4 for three and 3 for four.
    char32_t cp = b & (0x3f >> extra);
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    return cp;
}

// Characters shown as \u{..}: controls and the invisible format characters.
bool unprintable(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x2064) || c == 0xfeff;
}

}  // namespace

std::string ReadError::text() const {
    if (!at) return message;
    return message + " at line " + std::to_string(at->line) + " column " + std::to_string(at->column);
}

std::string float_display(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::string out = std::signbit(v) ? "-" : "";
    // Zero has no leading digit to place, so it is answered early; negative zero also compares
    // equal to 0 and gives "-0.0".
    if (v == 0) return out + "0.0";
    // Shortest digits and the decimal exponent, then laid out like plain
    // decimals for moderate magnitudes and d.ddde±x beyond.
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same double. The
    // sign is already in `out`, hence fabs.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string_view sci(buf, res.ptr - buf);
    const auto e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits += c;
    int exp10 = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    // from_chars accepts a minus but not a plus, so "+40" would otherwise fail and leave exp10 at
    // 0.
    if (!exp_text.empty() && exp_text[0] == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp10);
    const int length = static_cast<int>(digits.size());
    // kk is where the decimal point falls, counted from the first digit, and k is how many zeros
    // the digits lack to reach it. For 30.0 the digits are "3" and exp10 is 1, so kk is 2 and k is
    // 1.
    const int kk = exp10 + 1;  // 10^(kk-1) <= |v| < 10^kk
    const int k = kk - length;
    // Whole numbers of up to 16 digits are written out: 1e15 has kk 16 and gets its zeros, while
    // 1e16 has kk 17 and stays "1e16".
    if (k >= 0 && kk <= 16) {
        out += digits;
        out.append(k, '0');
        out += ".0";
    } else if (kk > 0 && kk <= 16) {
        // Here k is negative, so at least one digit follows the point: 12.5 has digits "125" and
        // kk 2.
        out += digits.substr(0, kk);
        out += '.';
        out += digits.substr(kk);
    } else if (kk > -5 && kk <= 0) {
        // 0.001 has kk -2, so two zeros precede the "1". The smallest kk taken is -4, for 0.00001;
        // 0.000001 is shown as "1e-6".
        out += "0.";
        out.append(-kk, '0');
        out += digits;
    } else {
        // One digit stands before the point, and none is added when it is the only digit: "1e40"
        // but "1.5e40".
        out += digits[0];
        if (length > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(kk - 1);
    }
    return out;
}

std::string quoted_display(std::string_view s) {
    std::string out = "\"";
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        const char32_t c = decode_utf8(s, i);
        switch (c) {
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            case '\\': out += "\\\\"; continue;
            case '"': out += "\\\""; continue;
            case 0: out += "\\0"; continue;
            default: break;
        }
        if (unprintable(c)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
            out += buf;
        } else {
            // Copies the original bytes from `start`, so a printable multi-byte character needs no
            // encoding back.
            out += s.substr(start, i - start);
        }
    }
    out += '"';
    return out;
}

double Number::as_double() const {
    switch (kind) {
        case Kind::U64: return static_cast<double>(u);
        // Integers beyond 2^53 in magnitude may be rounded here, as a double cannot hold them all
        // exactly.
        case Kind::I64: return static_cast<double>(i);
        case Kind::F64: break;
    }
    return f;
}

std::string Number::unexpected() const {
    switch (kind) {
        case Kind::U64: return "integer `" + std::to_string(u) + "`";
        case Kind::I64: return "integer `" + std::to_string(i) + "`";
        case Kind::F64: break;
    }
    return "floating point `" + float_display(f) + "`";
}

// Words numbers just as Number::unexpected does, so a parsed value and JSON text give the same
// message. Binary and discarded values share the "null" answer.
std::string unexpected_text(const nlohmann::json& v) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
        case T::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
        case T::number_unsigned: return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
        case T::number_integer: return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
        case T::number_float: return "floating point `" + float_display(v.get<double>()) + "`";
        case T::string: return "string " + quoted_display(v.get_ref<const std::string&>());
        case T::array: return "sequence";
        case T::object: return "map";
        case T::null:
        case T::binary:
        case T::discarded: break;
    }
    return "null";
}

// `found` is inserted as given, so it should already be worded as unexpected_text or
// Number::unexpected words it.
ReadError invalid_type(std::string_view found, std::string_view expected) {
    return custom("invalid type: " + std::string(found) + ", expected " + std::string(expected));
}

ReadError invalid_value(std::string_view found, std::string_view expected) {
    return custom("invalid value: " + std::string(found) + ", expected " + std::string(expected));
}

ReadError invalid_length(std::size_t len, std::string_view expected) {
    return custom("invalid length " + std::to_string(len) + ", expected " + std::string(expected));
}

ReadError missing_field(std::string_view key) { return custom("missing field `" + std::string(key) + "`"); }

ReadError duplicate_field(std::string_view key) { return custom("duplicate field `" + std::string(key) + "`"); }

// The wording depends on the number of variants: none, one, two joined by "or", or a list from
// three on. The names are not escaped.
ReadError unknown_variant(std::string_view name, std::span<const std::string_view> variants) {
    std::string msg = "unknown variant `" + std::string(name) + "`, ";
    if (variants.empty()) return custom(msg + "there are no variants");
    msg += "expected ";
    if (variants.size() == 1) return custom(msg + "`" + std::string(variants[0]) + "`");
    if (variants.size() == 2)
        return custom(msg + "`" + std::string(variants[0]) + "` or `" + std::string(variants[1]) + "`");
    msg += "one of ";
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (i > 0) msg += ", ";
        msg += "`" + std::string(variants[i]) + "`";
    }
    return custom(msg);
}

}  // namespace json
