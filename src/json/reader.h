// A small streaming JSON reader that knows where it is in the text, with the
// error messages and places our users see ("expected value at line 1 column
// 8", "EOF while parsing an object at line 3 column 0", ...):
//   - the line is 1-based; the column counts the bytes consumed on that line
//     when reading stopped;
//   - containers nest at most 127 deep (the 128th level fails with
//     "recursion limit exceeded");
//   - integers stay exact in the u64 and i64 ranges; a larger integer becomes
//     a float, a float beyond the f64 range fails with "number out of range";
//   - strings must be valid UTF-8, escapes are checked, lone surrogates fail.
//
// `parse` turns a whole text into a free value. `TextReader` and
// `ValueReader` are the two sources a record reader is written against (the
// same calls, the same messages; only text errors carry a place), so one
// record reader serves JSON text and already-parsed values alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include "util/result.h"

namespace json {

struct Position {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // bytes consumed on the line
    bool operator==(const Position&) const = default;
};

// An error of a reader: the message, and where reading stopped when reading text.
struct ReadError {
    std::string message;
    std::optional<Position> at;

    // "message at line {} column {}", or the message alone without a place.
    std::string text() const;
    util::Error to_error() const { return util::Error(text()); }
};

template <class T>
using ReadResult = tl::expected<T, ReadError>;

inline tl::unexpected<ReadError> read_fail(ReadError e) { return tl::unexpected<ReadError>(std::move(e)); }
// An error without a place yet; the reader gives it the place where reading stopped.
inline ReadError custom(std::string message) { return ReadError{std::move(message), std::nullopt}; }

// Propagates a failed ReadResult out of the enclosing function.
#define JSON_TRY(expr)                                                               \
    ({                                                                               \
        auto&& json_try_result_ = (expr);                                            \
        if (!json_try_result_) return ::json::read_fail(std::move(json_try_result_).error()); \
        std::move(*json_try_result_);                                                \
    })
#define JSON_TRY_VOID(expr)                                                          \
    do {                                                                             \
        auto&& json_try_result_ = (expr);                                            \
        if (!json_try_result_) return ::json::read_fail(std::move(json_try_result_).error()); \
    } while (0)

// A JSON number as read: a non-negative integer, a negative integer, or a float
// (also "-0" and integers beyond the u64 or i64 range).
struct Number {
    enum class Kind { U64, I64, F64 };
    Kind kind = Kind::U64;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;

    double as_double() const;
    // "integer `5`", "floating point `30.0`": what was found, in messages.
    std::string unexpected() const;
};

// ---- message pieces shared by every reader --------------------------------

// A float as messages show it: shortest digits, "30.0", "1e40", "0.001", "NaN", "inf".
std::string float_display(double v);
// A string in double quotes with backslash escapes for quotes, backslashes and
// unprintable characters ("\"a\\n\"").
std::string quoted_display(std::string_view s);
// What a value is, for "invalid type: {}, expected {}": "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string unexpected_text(const nlohmann::json& v);
ReadError invalid_type(std::string_view found, std::string_view expected);
ReadError invalid_value(std::string_view found, std::string_view expected);
ReadError invalid_length(std::size_t len, std::string_view expected);
ReadError missing_field(std::string_view key);
ReadError duplicate_field(std::string_view key);
// "unknown variant `x`, expected `a` or `b`" / "expected one of `a`, `b`, `c`".
ReadError unknown_variant(std::string_view name, std::span<const std::string_view> variants);

// ---- free values ------------------------------------------------------------

// A whole text as a free value: objects keep each key once (the last one read
// wins) in ascending byte order; whitespace may surround the value, anything
// else after it fails with "trailing characters".
util::Result<nlohmann::json> parse(std::string_view text);
ReadResult<nlohmann::json> parse_value(std::string_view text);

// ---- record sources ---------------------------------------------------------

enum class Shape { Object, Array };
struct Accept {
    bool object = true;
    bool array = true;
};

// Reads JSON text as a stream of tokens.
//
// Containers: `begin` enters one, `next_key` (then `colon`) or `next_element`
// walk it, and `end` must always follow `begin`, with the outcome of the walk:
// it leaves the container and gives an error without a place the place where
// reading stopped.
class TextReader {
public:
    explicit TextReader(std::string_view text) : s_(text) {}

    ReadResult<Shape> begin(std::string_view expecting, Accept accept);
    ReadResult<std::optional<std::string>> next_key();
    ReadResult<void> colon();
    ReadResult<bool> next_element();
    ReadResult<void> end(Shape shape, ReadResult<void> walked);

    ReadResult<Number> number(std::string_view expecting);
    ReadResult<bool> boolean(std::string_view expecting = "a boolean");
    ReadResult<std::string> string(std::string_view expecting = "a string");
    // Consumes a null if one comes next (an optional value that is none).
    ReadResult<bool> null();
    // A unit variant: its name as a string, or an object {"name": null}.
    // Returns the index of the name in `variants`.
    ReadResult<std::size_t> variant(std::span<const std::string_view> variants);
    // Any value, taken whole (configuration values).
    ReadResult<nlohmann::json> any();
    // Skips one well-formed value.
    ReadResult<void> ignore();
    // Only whitespace may follow the document.
    ReadResult<void> finish();

    // Gives an error without a place the place where reading stopped.
    ReadError fix(ReadError e) const;

private:
    std::optional<unsigned char> peek() const;
    unsigned char peek_or_null() const;
    std::optional<unsigned char> next();
    std::optional<unsigned char> skip_whitespace();
    Position position_of(std::size_t index) const;
    ReadError error(std::string_view message) const;
    ReadError peek_error(std::string_view message) const;
    ReadError peek_invalid_type(std::string_view expecting);

    ReadResult<void> ident(std::string_view rest);
    ReadResult<Number> parse_number(bool positive);
    ReadResult<std::string> parse_string();
    ReadResult<void> ignore_string();
    ReadResult<void> escape(std::string* out);
    ReadResult<std::uint16_t> hex_escape();
    ReadResult<void> ignore_number();
    ReadResult<void> end_map();
    ReadResult<void> end_seq();
    ReadResult<void> enter(Shape shape);

    std::string_view s_;
    std::size_t i_ = 0;
    int remaining_depth_ = 128;
    std::vector<bool> first_;  // per open container: no entry read yet
};

// Reads an already-parsed value with the same calls and messages (no places).
// Values nest no deeper than in text: what is read from a value must read
// back from the text it is written as (a project saved from the page, for one).
class ValueReader {
public:
    explicit ValueReader(const nlohmann::json& root) : current_(&root) {}

    ReadResult<Shape> begin(std::string_view expecting, Accept accept);
    ReadResult<std::optional<std::string>> next_key();
    ReadResult<void> colon() { return {}; }
    ReadResult<bool> next_element();
    ReadResult<void> end(Shape shape, ReadResult<void> walked);

    ReadResult<Number> number(std::string_view expecting);
    ReadResult<bool> boolean(std::string_view expecting = "a boolean");
    ReadResult<std::string> string(std::string_view expecting = "a string");
    ReadResult<bool> null();
    ReadResult<std::size_t> variant(std::span<const std::string_view> variants);
    ReadResult<nlohmann::json> any();
    ReadResult<void> ignore() { return {}; }
    ReadResult<void> finish() { return {}; }

    ReadError fix(ReadError e) const { return e; }

private:
    struct Frame {
        const nlohmann::json* container;
        nlohmann::json::const_iterator it;
    };
    const nlohmann::json* current_;
    std::vector<Frame> stack_;
    int remaining_depth_ = 128;
};

}  // namespace json
