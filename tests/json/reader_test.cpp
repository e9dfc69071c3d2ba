/*
 * Pins down how the JSON reader accepts, rejects and describes input. Hand-written tables compare
 * whole error or output texts, so a changed wording or column fails a test. Randomly built
 * documents are then read both by this reader and by nlohmann's own parser, which serves as the
 * reference. The last test walks one small record through a text source and a parsed-value source
 * with the same calls, and fixes where their error texts differ.
 */
#include "json/reader.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "json/writer.h"

namespace {

// A text that parses against expectation comes back as "parsed: ..." with its value, so the
// comparison fails readably instead of asking a success for its error.
std::string parse_error(std::string_view text) {
    auto r = json::parse(text);
    return r ? "parsed: " + json::dump(*r) : r.error().message();
}

TEST(JsonReader, SyntaxErrorsWithPlace) {
    struct Case { const char* text; const char* message; };
    // Columns count bytes from 1, and an early end is placed on the last byte read: `[1,2` gives
    // column 4. Bad UTF-8 is placed on the closing quote, not on the bad byte, so quote, 0xFF,
    // quote gives column 3. A high surrogate followed by an ordinary escape fails at the end of
    // the second escape: 1 + 6 + 6 = 13.
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   \n  ", "EOF while parsing a value at line 2 column 2"},
        {"x", "expected value at line 1 column 1"},
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{,}", "key must be a string at line 1 column 2"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 7"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\ud83d\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\ud83d\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"[1e99999999999]", "number out of range at line 1 column 13"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"nulx", "expected ident at line 1 column 4"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"[1]\n  x", "trailing characters at line 2 column 3"},
        {"{}}", "trailing characters at line 1 column 3"},
        {"{\"a\":\n[1,\n  2,\n  x]}", "expected value at line 4 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << c.text;
}

TEST(JsonReader, RecursionLimit) {
    // 127 levels read; the 128th opening bracket fails, placed on itself.
    std::string ok(127, '[');
    ok += std::string(127, ']');
    EXPECT_TRUE(json::parse(ok).has_value());
    // The brackets balance, so depth alone can make this text fail.
    std::string deep(128, '[');
    deep += std::string(128, ']');
    EXPECT_EQ(parse_error(deep), "recursion limit exceeded at line 1 column 128");
    // Objects count towards the same limit. `{"a":` is 5 bytes, so the 128th brace stands at
    // column 127 * 5 + 1 = 636. The missing closing braces don't matter, as reading stops before
    // the end of the text.
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += "{\"a\":";
    EXPECT_EQ(parse_error(objects), "recursion limit exceeded at line 1 column 636");
}

TEST(JsonReader, NumbersKeepIntegersExact) {
    struct Case { const char* text; const char* written; };
    // A fraction or an exponent makes a float even when the value is whole, as with `1E2`. The
    // 30-digit case is about 1.2e19, where neighbouring doubles lie 2048 apart, hence the changed
    // last digits. A zero mantissa stays zero under a huge exponent, whereas `1e400` above is out
    // of range.
    const Case cases[] = {
        {"18446744073709551615", "18446744073709551615"},   // u64 max stays an integer
        {"18446744073709551616", "18446744073709551616.0"},  // beyond: a float
        {"-9223372036854775808", "-9223372036854775808"},   // i64 min stays an integer
        {"-9223372036854775809", "-9223372036854775808.0"},
        {"-0", "-0.0"},                                      // a float, as negative zero
        {"0", "0"},
        {"30.0", "30.0"},
        {"0.1", "0.1"},
        {"1E2", "100.0"},
        {"2.5e-3", "0.0025"},
        {"1e-400", "0.0"},                                    // underflow is zero, not an error
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
        {"123456789012345678901234567890e-10", "12345678901234567168.0"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"0e99999999999", "0.0"},
        {"-1e-99999999999", "-0.0"},
    };
    for (const auto& c : cases) {
        auto r = json::parse(c.text);
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a successful parse.
        ASSERT_TRUE(r) << c.text << ": " << r.error().message();
        // Compared as text because nlohmann's == treats 30 and 30.0, or 0 and -0.0, as equal and
        // would hide a change of number kind or sign.
        EXPECT_EQ(json::dump(*r), c.written) << c.text;
    }
}

TEST(JsonReader, StringsAndObjects) {
    // In the raw literal the backslashes reach the reader untouched. The surrogate pair d83d, de00
    // joins into one 4-byte character, and the escaped slash is written back as a plain one. The
    // spaces around the document must be accepted.
    auto r = json::parse(R"( {"b": "\u00e9\ud83d\ude00\n\"\/", "a": [true, false, null], "b2": {}, "a": 1} )");
    ASSERT_TRUE(r) << r.error().message();
    // Sorted keys, the last repeated key wins.
    EXPECT_EQ(json::dump(*r), "{\"a\":1,\"b\":\"\xc3\xa9\xf0\x9f\x98\x80\\n\\\"/\",\"b2\":{}}");
    // An escaped NUL is kept as a character. The expected string is given its length of 3, since a
    // plain C string would end after the `a`.
    auto nul = json::parse(R"("a\u0000b")");
    ASSERT_TRUE(nul);
    EXPECT_EQ(nul->get<std::string>(), std::string("a\0b", 3));
    // Valid multi-byte UTF-8 passes through; an overlong form does not.
    EXPECT_TRUE(json::parse("\"\xe2\x82\xac\""));
    // C0 AF is a two-byte spelling of `/`, which UTF-8 forbids.
    EXPECT_EQ(parse_error("\"\xc0\xaf\""), "invalid unicode code point at line 1 column 4");
    // ED A0 80 would encode the surrogate U+D800, which is no character of its own.
    EXPECT_EQ(parse_error("\"\xed\xa0\x80\""), "invalid unicode code point at line 1 column 5");
}

// Skipping a value (an unknown key of a record) checks its strings as
// strictly as reading them: a text any reader accepts is JSON.
TEST(JsonReader, SkippedStringsMustBeUtf8) {
    // The bad bytes stand alone, after an escape, inside an array, in an object key and deep in a
    // nested value, so that no path through the skipping code misses the check.
    for (std::string_view text : {"\"\xff\"", "\"ok\\n\xc0\xaf\"", "[\"\xed\xa0\x80\"]", "{\"a\xc3\":1}",
                                  "{\"k\":[1,\"\\u00e9\xe9\"]}"}) {
        json::TextReader reader(text);
        auto skipped = reader.ignore();
        ASSERT_FALSE(skipped) << text;
        EXPECT_EQ(skipped.error().text(), parse_error(text)) << text;
        // Guards the comparison above: two equal texts prove little if both report some other
        // error.
        EXPECT_NE(parse_error(text).find("invalid unicode code point"), std::string::npos) << text;
    }
    // Escaped quotes must not end a skipped string early, and raw and escaped characters may mix.
    json::TextReader fine("[\"\xc3\xa9\\u00e9\", {\"\xe2\x82\xac\":\"\\\"\"}]");
    EXPECT_TRUE(fine.ignore());
}

TEST(JsonReader, FloatDisplay) {
    struct Case { double v; const char* text; };
    // This form is not the one dump() writes: there is no plus sign in the exponent, NaN and
    // infinity have names, and exponents start at 1e16 and appear by 1e-6, while 1e15 and 0.00001
    // are still written out.
    const Case cases[] = {
        {30.0, "30.0"},   {1.5, "1.5"},        {-0.0, "-0.0"},       {1e39, "1e39"},
        {1.5e-7, "1.5e-7"}, {0.001234, "0.001234"}, {0.00001, "0.00001"}, {1e-6, "1e-6"},
        {1e15, "1000000000000000.0"}, {1e16, "1e16"}, {123.456, "123.456"}, {1.8446744073709552e19, "1.8446744073709552e19"},
        {std::nan(""), "NaN"}, {-INFINITY, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::float_display(c.v), c.text) << c.v;
}

TEST(JsonReader, FoundTexts) {
    EXPECT_EQ(json::unexpected_text(nlohmann::json()), "null");
    EXPECT_EQ(json::unexpected_text(true), "boolean `true`");
    EXPECT_EQ(json::unexpected_text(-3), "integer `-3`");
    EXPECT_EQ(json::unexpected_text(2.0), "floating point `2.0`");
    EXPECT_EQ(json::unexpected_text("a\"b\n\x01"), "string \"a\\\"b\\n\\u{1}\"");
    EXPECT_EQ(json::unexpected_text(nlohmann::json::array()), "sequence");
    EXPECT_EQ(json::unexpected_text(nlohmann::json::object()), "map");
    const std::string_view two[] = {"video", "image"};
    EXPECT_EQ(json::unknown_variant("x", two).message, "unknown variant `x`, expected `video` or `image`");
}

nlohmann::json random_value(std::mt19937_64& rng, int depth) {
    // Past depth 4 only the scalar cases 0 to 5 can be drawn, so the recursion ends and stays far
    // below the reader's limit of 127 levels.
    std::uniform_int_distribution<int> pick(0, depth > 4 ? 5 : 7);
    switch (pick(rng)) {
        case 0: return nullptr;
        case 1: return rng() % 2 == 0;
        // The same 64 random bits are taken as signed here and unsigned in the next case, which
        // reaches negative integers as well as those above the signed maximum.
        case 2: return static_cast<std::int64_t>(rng());
        case 3: return rng();
        // An integer from -500000 to 499999 times a power of two from -40 to 39: finite by
        // construction, since JSON can't carry NaN or infinity.
        case 4: return std::ldexp(static_cast<double>(rng() % 1000000) - 500000, static_cast<int>(rng() % 80) - 40);
        case 5: {
            // Whole UTF-8 sequences only, so that any joining of them is valid; dump() throws on
            // broken UTF-8 by default.
            static const std::string pieces[] = {"a", "\"", "\\", "\n", "\x01", "\x7f", "\xc3\xa9", "\xf0\x9f\x98\x80", "/", " "};
            std::string s;
            for (int i = static_cast<int>(rng() % 6); i > 0; --i) s += pieces[rng() % std::size(pieces)];
            return s;
        }
        case 6: {
            nlohmann::json a = nlohmann::json::array();
            for (int i = static_cast<int>(rng() % 4); i > 0; --i) a.push_back(random_value(rng, depth + 1));
            return a;
        }
        default: {
            nlohmann::json o = nlohmann::json::object();
            // Only five keys exist, so a repeated draw overwrites an earlier member and the object
            // may end up smaller than the count drawn.
            for (int i = static_cast<int>(rng() % 4); i > 0; --i)
                o[std::string(1, static_cast<char>('a' + rng() % 5))] = random_value(rng, depth + 1);
            return o;
        }
    }
}

// Valid documents read as the library's own parser reads them, and what we
// write reads back to the same text.
TEST(JsonReader, AgreesWithLibraryOnValidDocuments) {
    // The fixed seed lets a failing document come up again on the next run.
    std::mt19937_64 rng(7);
    for (int n = 0; n < 300; ++n) {
        const nlohmann::json v = random_value(rng, 0);
        for (int indent : {-1, 3}) {
            const std::string text = v.dump(indent, ' ', n % 2 == 0);
            auto r = json::parse(text);
            ASSERT_TRUE(r) << text << ": " << r.error().message();
            EXPECT_EQ(*r, nlohmann::json::parse(text)) << text;
            const std::string ours = json::dump(*r);
            EXPECT_EQ(json::dump(json::parse(ours).value()), ours);
        }
    }
}

// A record reader walks both sources with the same calls.
template <class Src>
json::ReadResult<std::string> walk_pair(Src& s) {
    // Only an array is accepted, so an object fails here before any element is read.
    const auto shape = JSON_TRY(s.begin("a pair", {.object = false, .array = true}));
    std::string out;
    // The element steps sit in a lambda so that their outcome, good or bad, can be handed to end()
    // together with the shape.
    auto walk = [&]() -> json::ReadResult<void> {
        // The length reported is the number of elements found before the array ran out: 0 here, 1
        // below.
        if (!JSON_TRY(s.next_element())) return json::read_fail(json::invalid_length(0, "a pair"));
        out += JSON_TRY(s.string());
        if (!JSON_TRY(s.next_element())) return json::read_fail(json::invalid_length(1, "a pair"));
        out += std::to_string(JSON_TRY(s.number("u64")).u);
        return {};
    };
    // The walk stops after two elements, so surplus ones come to light only in end().
    JSON_TRY_VOID(s.end(shape, walk()));
    return out;
}

TEST(JsonReader, TextAndValueSourcesAgree) {
    struct Case { const char* text; const char* from_text; const char* from_value; };
    // For `["a", 7, 8]` the text source stops at the third element, at column 10, without knowing
    // how many follow; the value source knows the full length, 3. A wrong outer type is reported
    // at column 0, before the bracket is consumed.
    const Case cases[] = {
        {R"(["a", 7])", "a7", "a7"},
        {R"(["a"])", "invalid length 1, expected a pair at line 1 column 5", "invalid length 1, expected a pair"},
        {R"([1, 7])", "invalid type: integer `1`, expected a string at line 1 column 2",
         "invalid type: integer `1`, expected a string"},
        {R"({"a": 1})", "invalid type: map, expected a pair at line 1 column 0", "invalid type: map, expected a pair"},
        {R"(["a", 7, 8])", "trailing characters at line 1 column 10", "invalid length 3, expected fewer elements in array"},
    };
    for (const auto& c : cases) {
        json::TextReader text(c.text);
        auto t = walk_pair(text);
        EXPECT_EQ(t ? *t : t.error().text(), c.from_text) << c.text;
        // The cases are all valid JSON, so value() succeeds and the failures come from the
        // record's shape alone.
        const auto value = json::parse(c.text).value();
        json::ValueReader reader(value);
        auto v = walk_pair(reader);
        EXPECT_EQ(v ? *v : v.error().text(), c.from_value) << c.text;
    }
}

}  // namespace
