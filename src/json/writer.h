// A streaming JSON writer for the system's own records, whose key order and
// number forms are fixed: keys come out in the order they are written, floats
// in their shortest round-trip text (a whole float keeps ".0", so it reads back
// as a float), non-finite floats as null.
//
// Two layouts that differ only in whitespace: compact (nothing between tokens)
// and indented (two spaces per level, "key": value, empty containers as "[]"
// and "{}").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace json {

enum class Layout { Compact, Indented };

class Writer {
public:
    explicit Writer(Layout layout = Layout::Compact) : layout_(layout) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // Inside an object: the next key; the value follows with one of the calls below.
    void key(std::string_view k);

    void string(std::string_view s);
    void boolean(bool b);
    void null();
    void integer(std::int64_t v);
    void uinteger(std::uint64_t v);
    void f32(float v);
    void f64(double v);
    // A free JSON value as held: objects with their keys in ascending byte
    // order, integers as integers, floats as floats.
    void value(const nlohmann::json& v);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void before_value();
    void close(char bracket);
    void newline_indent(std::size_t depth);

    struct Level { std::size_t count = 0; bool after_key = false; };
    Layout layout_;
    std::string out_;
    std::vector<Level> stack_;
};

// `s` as a JSON string literal with minimal escaping (quote, backslash and
// control characters; everything else as UTF-8).
std::string quote(std::string_view s);

// Shortest text of a float as written in JSON ("120.0", "0.1", "1e+39").
std::string float_text(float v);
std::string float_text(double v);

// A free JSON value in either layout.
std::string dump(const nlohmann::json& v, Layout layout = Layout::Compact);

}  // namespace json
