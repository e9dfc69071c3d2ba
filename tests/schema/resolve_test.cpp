/*
 * Pins how a schema turns stored JSON into a complete config: default_config() gives the base, and
 * resolve() keeps, bounds or replaces each stored value without reporting an error. The tests use
 * the shared fixture schema, then small schemas with duplicate keys and broken bounds. Results are
 * compared as dumped text, so an integer where a float is expected counts as a failure.
 */
#include <limits>

#include <gtest/gtest.h>

#include "fixture.h"
#include "json/writer.h"
#include "schema/schema.h"

namespace {

using schema_test::every_kind;
using schema_test::hand_made;
using J = nlohmann::json;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Dumped text tells 4 from 4.0, which nlohmann's == does not.
std::string text(const J& v) { return json::dump(v); }

// Keys stand sorted, not in schema order, and slider defaults are floats: the 1 given to the
// builder for speed must come out as 1.0.
constexpr const char* kDefaults =
    R"({"atLeast":2.0,"atMost":2.0,"bare":"b","font":"anton","free":0.5,"gain":1.0,"speed":1.0,)"
    R"("textColor":"#f8fafc","title":"Hi","uppercase":true})";

TEST(SchemaResolve, DefaultConfigHoldsEveryKeyInByteOrder) {
    EXPECT_EQ(text(every_kind().default_config()), kDefaults);
    EXPECT_EQ(text(schema::SchemaBuilder::create().build().default_config()), "{}");
}

// An array that contains an object is not searched for keys: the speed of 2 inside it must not
// reach the result. The empty object is the one valid input here, and gives the same text because
// every key is absent.
TEST(SchemaResolve, AnythingButAnObjectGivesTheDefaults) {
    const auto s = every_kind();
    for (const char* input : {"null", "[]", "[{\"speed\":2}]", "3", "-1.5", "\"x\"", "true", "{}"})
        EXPECT_EQ(text(s.resolve(J::parse(input))), kDefaults) << input;
}

TEST(SchemaResolve, EachStoredValueIsKeptBoundedOrReplaced) {
    struct Case { const char* key; J stored; const char* expected; };
    // Bounds are applied before the finiteness check. Infinity for speed becomes the bound 4, but
    // for atLeast, which has no maximum, it stays infinite and falls back to the default 2. NaN
    // depends on the bounds present: speed has both and returns to its default 1, while atLeast
    // ends on its minimum 1, not on its default 2.
    const Case cases[] = {
        // Colour and text: any string, content unexamined.
        {"textColor", "red", R"("red")"},
        {"textColor", "", R"("")"},
        {"textColor", 12, R"("#f8fafc")"},
        {"textColor", nullptr, R"("#f8fafc")"},
        {"title", "x", R"("x")"},
        {"title", J::array({"x"}), R"("Hi")"},
        // Toggle: booleans only.
        {"uppercase", false, "false"},
        {"uppercase", 1, "true"},
        {"uppercase", "false", "true"},
        // Select: an option value, byte for byte.
        {"font", "bebas", R"("bebas")"},
        {"font", "Anton", R"("anton")"},
        {"font", "bebas ", R"("anton")"},
        {"font", "Bebas Neue", R"("anton")"},
        {"font", 1, R"("anton")"},
        {"bare", "a", R"("b")"},
        {"bare", "b", R"("b")"},
        // Slider with both bounds: clamped, always a float.
        {"speed", 7, "4.0"},
        {"speed", 2, "2.0"},
        {"speed", 2.5, "2.5"},
        {"speed", -1, "0.0"},
        {"speed", 0, "0.0"},
        {"speed", 4.0, "4.0"},
        {"speed", std::numeric_limits<std::uint64_t>::max(), "4.0"},
        {"speed", std::numeric_limits<std::int64_t>::min(), "0.0"},
        {"speed", "2", "1.0"},
        {"speed", true, "1.0"},
        {"speed", kNaN, "1.0"},
        {"speed", kInf, "4.0"},
        {"speed", -kInf, "0.0"},
        {"gain", -0.3, "-0.25"},
        // One bound only.
        {"atLeast", 0, "1.0"},
        {"atLeast", 5, "5.0"},
        {"atLeast", -kInf, "1.0"},
        {"atLeast", kInf, "2.0"},  // not finite: the default
        {"atLeast", kNaN, "1.0"},  // the larger of NaN and 1 ignores the NaN
        {"atMost", 5, "3.0"},
        {"atMost", -10, "-10.0"},
        {"atMost", -kInf, "2.0"},
        // No bounds.
        {"free", 1e300, "1e+300"},
        {"free", -7, "-7.0"},
        {"free", kInf, "0.5"},
        {"free", kNaN, "0.5"},
    };
    const auto s = every_kind();
    for (const auto& c : cases) {
        J config = J::object();
        config[c.key] = c.stored;
        config["unknownKey"] = 1;
        const J out = s.resolve(config);
        EXPECT_EQ(text(out[c.key]), c.expected) << c.key << " = " << c.stored;
        // Every other key holds its default; unknown keys never reach the result.
        J expected = J::parse(kDefaults);
        expected[c.key] = J::parse(c.expected);
        EXPECT_EQ(text(out), text(expected)) << c.key << " = " << c.stored;
    }
}

// The fields are resolved in turn into the same key. 0.7 suits the slider, but the colour field
// comes later, finds no string and writes its own default over it.
TEST(SchemaResolve, DuplicateKeysLaterFieldWins) {
    const auto s = schema::SchemaBuilder::create()
                       .slider("k", "K", "G", 0.5, 0, 1, 0.1)
                       .color("k", "K", "#000000", "G")
                       .build();
    EXPECT_EQ(text(s.default_config()), R"({"k":"#000000"})");
    EXPECT_EQ(text(s.resolve(J{{"k", 0.7}})), R"({"k":"#000000"})");
    EXPECT_EQ(text(s.resolve(J{{"k", "#ffffff"}})), R"({"k":"#ffffff"})");
}

TEST(SchemaResolve, BrokenBoundsStillGiveANumber) {
    // No schema of the system has these; resolution must still be defined.
    schema::ConfigSchema s;
    // With the minimum 5 above the maximum 1, the lower bound is applied first and the upper one
    // last, so 3, 9 and -9 each end at 1. std::clamp has undefined behaviour for such bounds.
    s.fields.push_back(hand_made("crossed", schema::ControlKind::Slider, 3.0, 5.0, 1.0));
    // A NaN minimum must act as no minimum: -3 passes through unchanged, while the maximum still
    // cuts 7 down to 4.
    s.fields.push_back(hand_made("nanMin", schema::ControlKind::Slider, 3.0, kNaN, 4.0));
    const struct { const char* key; double stored; const char* expected; } cases[] = {
        {"crossed", 3, "1.0"}, {"crossed", 9, "1.0"}, {"crossed", -9, "1.0"},
        {"nanMin", 7, "4.0"},  {"nanMin", -3, "-3.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(s.resolve(J{{c.key, c.stored}})[c.key]), c.expected) << c.key;
}

}  // namespace
