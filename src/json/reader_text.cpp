// The text reader: places, containers and values. Where an error is placed
// matters to users reading it: `error` places it after what was consumed,
// `peek_error` after the byte that was looked at but not consumed.
#include "json/reader.h"
#include "json/reader_p.h"

namespace json {

using namespace msg;

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- bytes and places -------------------------------------------------------

std::optional<unsigned char> TextReader::peek() const {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    if (i_ < s_.size()) return static_cast<unsigned char>(s_[i_]);
    return std::nullopt;
}

// The end of the text and a NUL byte look alike here; callers that must tell them apart use peek.
unsigned char TextReader::peek_or_null() const { return peek().value_or(0); }

std::optional<unsigned char> TextReader::next() {
    if (i_ < s_.size()) return static_cast<unsigned char>(s_[i_++]);
    return std::nullopt;
}

// Skips the four whitespace characters of JSON and returns the byte after them without consuming
// it, or nothing at the end of the text.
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
    // At the end of the text there is no byte to count, so the place is held at the text's length
    // and equals that of `error`.
    return ReadError{std::string(message), position_of(std::min(s_.size(), i_ + 1))};
}

// Fills in a place only where there is none: an error from parse_number or parse_string keeps its
// own, more exact one.
ReadError TextReader::fix(ReadError e) const {
    if (!e.at) e.at = position_of(i_);
    return e;
}

// The caller has consumed the first letter and passes the others. What follows the word is not
// looked at: in "nullx" the x is left for the next read to refuse.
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
    // Literals, numbers and strings are consumed, so the place that callers add through fix comes
    // after them. An array or object is named from its bracket alone and left unread. A malformed
    // value returns its own syntax error in place of the type error.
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

// ---- containers ---------------------------------------------------------------

ReadResult<void> TextReader::enter(Shape) {
    // The counter may not reach zero: standing at 3, it lets two more containers open and refuses
    // the third. On failure nothing is consumed or pushed, so there is no `end` to call for it.
    if (--remaining_depth_ == 0) return read_fail(peek_error(kRecursionLimit));
    ++i_;
    // One entry for each open container, true until its first member is asked for. next_key and
    // next_element read and clear it, and `end` removes it.
    first_.push_back(true);
    return {};
}

// On success the bracket is consumed and the caller owes a matching `end`. A bracket that is not
// accepted falls through to the type error, so an object where only an array will do is reported
// as "map".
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
    // An empty optional means no more keys. The brace is left unread for end_map to consume.
    if (*p == '}') return std::optional<std::string>();
    // A comma counts as a separator only after a first member. In "{,", the first-member branch is
    // taken instead and the comma is then refused as a key that is no string.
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
    // An empty object has returned above, so a brace here can only follow a comma.
    if (*p == '}') return read_fail(peek_error(kTrailingComma));
    return read_fail(peek_error(kKeyMustBeString));
}

// To be called between next_key and the reading of the member's value, since next_key stops right
// after the key's closing quote.
ReadResult<void> TextReader::colon() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofObject));
    if (*p != ':') return read_fail(peek_error(kExpectedColon));
    ++i_;
    return {};
}

// True leaves the reader in front of an element, which the caller must read before asking again;
// false leaves the `]` for end_seq.
ReadResult<bool> TextReader::next_element() {
    const auto p = skip_whitespace();
    if (!p) return read_fail(peek_error(kEofList));
    if (*p == ']') return false;
    // The first element has no comma before it. In "[,", this returns true and the read of the
    // element meets the comma.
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

// After a full walk next_key has stopped at the brace, so this only consumes it. The other
// branches are for a walk that stopped early, on an error or with members left.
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
        // Steps over the comma to see what it leads to: "]" makes it a trailing comma, while a
        // further element is reported as trailing characters.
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
    // The depth and the first-member entry are given back before either result is looked at, so
    // they stay balanced when the walk has failed.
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

// The byte is held in p by value, so it can still decide the result after ident has moved on.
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

// False consumes nothing but whitespace, so the caller can go on to read the value with another
// method; the end of the text gives false as well. A word that begins with n but is not `null` is
// an error.
ReadResult<bool> TextReader::null() {
    if (skip_whitespace() != 'n') return false;
    ++i_;
    JSON_TRY_VOID(ident("ull"));
    return true;
}

// Accepts a plain string or an object with that name as its only key and null as its value, and
// returns the name's index in `variants`.
ReadResult<std::size_t> TextReader::variant(std::span<const std::string_view> variants) {
    auto index_of = [&](const std::string& name) -> ReadResult<std::size_t> {
        // Should a name be listed twice, the first index is returned.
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
    // Opened by hand and not through `enter`: with exactly one key to read, no first-member entry
    // is needed. The depth taken above is given back once the null is read.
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
    // A second member ends here too: in {"a": null, "b": null} the comma is met where the brace
    // must be.
    if (*close != '}') return read_fail(error(kExpectedValue));
    ++i_;
    return index;
}

// Calls itself for elements and members; the depth counter in `enter` bounds that recursion, and
// with it the use of the stack.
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
            // A lambda so that a failed element or key returns only from the walk. The result then
            // still goes through `end`, which restores the depth and places the error. The object
            // case does the same.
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
        // The kind chosen by parse_number is kept, so a large u64 reaches the json value without a
        // detour through a double.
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
    // Uses neither first_ nor remaining_depth_, so a failure on the way leaves both as they were.
    std::vector<char> open;
    while (true) {
        const auto p = skip_whitespace();
        if (!p) return read_fail(peek_error(kEofValue));
        // Set when this round opened a container: it may close at once or go on to a first member,
        // but a comma may not come yet.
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
                // The first digit is still unread here, as ignore_number consumes it itself; in
                // the '-' case only the sign was consumed.
                JSON_TRY_VOID(ignore_number());
        }
        // After a value: close finished containers, then expect a comma.
        bool accept_comma = !opened;
        if (open.empty()) return {};
        char frame = open.back();
        // Closes as many containers as end here. In "[[],1]" the inner `]` pops one frame, the
        // comma then breaks out to read 1, and the last `]` empties the stack and returns.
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
                // Right after an opening bracket, any other byte is left for the code below to
                // read as a first key or element.
                break;
            }
            ++i_;
            open.pop_back();
            if (open.empty()) return {};
            frame = open.back();
            // A container that has just closed is a finished value of its parent, so a comma may
            // follow.
            accept_comma = true;
        }
        // In an object the key and colon are consumed here, so each round of the outer loop starts
        // at a value. After a comma, a closing brace is refused here as a bad key, and a `]` at
        // the top of the loop as a missing value.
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

// Whitespace after the value is allowed, anything else is not.
ReadResult<void> TextReader::finish() {
    if (skip_whitespace()) return read_fail(peek_error(kTrailingCharacters));
    return {};
}

// ---- whole texts -------------------------------------------------------------

ReadResult<nlohmann::json> parse_value(std::string_view text) {
    TextReader reader(text);
    auto value = JSON_TRY(reader.any());
    // `any` stops right after one value; without this call "1 2" would be read as 1.
    JSON_TRY_VOID(reader.finish());
    return value;
}

// Reads as parse_value does and differs only in the error type it hands on.
util::Result<nlohmann::json> parse(std::string_view text) {
    auto value = parse_value(text);
    if (!value) return util::fail(value.error().to_error());
    return std::move(*value);
}

}  // namespace json
