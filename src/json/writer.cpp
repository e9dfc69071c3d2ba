/*
 * Builds JSON text in one string as calls arrive, without holding a document tree. Scalars and
 * opening brackets first pass through before_value, which consults the innermost open level for
 * the comma and line break; key writes those itself and flags the level so that the value after it
 * adds none. The code relies on callers to balance begins with ends and to write a key before each
 * object member. value walks a parsed tree through these same calls, recursing into containers,
 * and dump runs that walk on a fresh writer.
 */
#include "json/writer.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "util/numeric.h"

namespace json {
namespace {

// A template keeps the argument's own type: a float 0.1 widened to double is 0.10000000149011612,
// and its shortest text would have to spell those digits out.
template <class F>
std::string float_text_impl(F v) {
    std::string s = num::shortest(v);
    // A whole number would read back as an integer: keep it a float.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string float_text(float v) { return float_text_impl(v); }
std::string float_text(double v) { return float_text_impl(v); }

std::string quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // pass the c < 0x20 test below and be escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

void Writer::newline_indent(std::size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

void Writer::before_value() {
    if (stack_.empty()) return;
    Level& top = stack_.back();
    if (top.after_key) {  // the value of a key: the key wrote the separator
        top.after_key = false;
        return;
    }
    // The count is tested before it rises, so the first entry gets no comma and later ones do.
    if (top.count++ > 0) out_ += ',';
    if (layout_ == Layout::Indented) newline_indent(stack_.size());
}

// Needs an open level, since back() of an empty stack is undefined.
void Writer::key(std::string_view k) {
    Level& top = stack_.back();
    if (top.count++ > 0) out_ += ',';
    if (layout_ == Layout::Indented) newline_indent(stack_.size());
    out_ += quote(k);
    out_ += layout_ == Layout::Indented ? ": " : ":";
    top.after_key = true;
}

void Writer::begin_object() {
    before_value();
    out_ += '{';
    stack_.push_back({});
}

void Writer::begin_array() {
    before_value();
    out_ += '[';
    stack_.push_back({});
}

void Writer::close(char bracket) {
    // Read before the pop discards the level. The pop then comes before the indent, so the bracket
    // lines up with its parent: closing a root object indents by 0, one nested in it by 2 spaces.
    const bool had_entries = stack_.back().count > 0;
    stack_.pop_back();
    if (layout_ == Layout::Indented && had_entries) newline_indent(stack_.size());
    out_ += bracket;
}

void Writer::end_object() { close('}'); }
void Writer::end_array() { close(']'); }

void Writer::string(std::string_view s) {
    before_value();
    out_ += quote(s);
}

void Writer::boolean(bool b) {
    before_value();
    out_ += b ? "true" : "false";
}

void Writer::null() {
    before_value();
    out_ += "null";
}

void Writer::integer(std::int64_t v) {
    before_value();
    out_ += std::to_string(v);
}

void Writer::uinteger(std::uint64_t v) {
    before_value();
    out_ += std::to_string(v);
}

void Writer::f32(float v) {
    // Tested before before_value, because null() calls it too; a second call would add another
    // comma in an array.
    if (!std::isfinite(v)) return null();
    before_value();
    out_ += float_text(v);
}

void Writer::f64(double v) {
    if (!std::isfinite(v)) return null();
    before_value();
    out_ += float_text(v);
}

void Writer::value(const nlohmann::json& v) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
        case T::null:
        case T::discarded: null(); break;
        case T::boolean: boolean(v.get<bool>()); break;
        case T::number_integer: integer(v.get<std::int64_t>()); break;
        case T::number_unsigned: uinteger(v.get<std::uint64_t>()); break;
        case T::number_float: f64(v.get<double>()); break;
        case T::string: string(v.get_ref<const std::string&>()); break;
        case T::binary: null(); break;
        case T::array:
            begin_array();
            for (const auto& e : v) value(e);
            end_array();
            break;
        case T::object:
            // nlohmann::json keeps object keys in a std::map: ascending byte order.
            begin_object();
            for (const auto& [k, e] : v.items()) {
                key(k);
                value(e);
            }
            end_object();
            break;
    }
}

std::string dump(const nlohmann::json& v, Layout layout) {
    Writer w(layout);
    w.value(v);
    return w.take();
}

}  // namespace json
