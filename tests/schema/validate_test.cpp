/*
 * Pins the strict counterpart of resolve(): validate() returns either the complete config or a
 * list of messages, which are compared word for word. Rejections go through problems(), which
 * turns the outcome into a plain list; acceptances compare the returned object with the defaults
 * plus the one changed key. Further tests cover the order of messages, an empty schema and
 * duplicate keys. The expected texts depend on the fields, bounds and field order of the shared
 * fixture.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "json/writer.h"
#include "schema/schema.h"

namespace {

using schema_test::every_kind;
using J = nlohmann::json;
using Messages = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Schema order, not the sorted order of a dumped config: the built fields first, then those the
// fixture appends.
constexpr const char* kKnown = "textColor, font, uppercase, speed, gain, title, atLeast, atMost, free, bare";

// An empty list stands for acceptance, so a rejection without messages would look like success;
// the check on the error keeps the two apart.
Messages problems(const schema::ConfigSchema& s, const J& config) {
    const auto r = s.validate(config);
    if (r) return {};
    EXPECT_FALSE(r.error().empty());
    return r.error();
}

// A value of the wrong shape yields this single message and no more: the key zzz inside the array
// is not reported as unknown.
TEST(SchemaValidate, NotAnObject) {
    const auto s = every_kind();
    for (const char* input : {"\"x\"", "null", "[]", "[{\"zzz\":1}]", "3", "false"})
        EXPECT_EQ(problems(s, J::parse(input)), Messages{"config must be a JSON object"}) << input;
}

// One value for one field: the problem reported, or none.
TEST(SchemaValidate, OneMessagePerBadValue) {
    struct Case { const char* key; J value; const char* problem; };
    // Bound messages write numbers in plain decimal, without an exponent: 1e-7 becomes 0.0000001.
    // The largest 64-bit integer, 18446744073709551615, is first rounded to a double and then
    // written with its shortest digits, padded with zeros, hence 18446744073709552000. Type
    // messages instead show the value as dumped JSON, so 1.0 stays 1.0. Infinity fails a bound
    // where there is one to fail; NaN compares false with both bounds and is caught only by the
    // finiteness check.
    const Case cases[] = {
        // Sliders: type, then minimum, then maximum, then finiteness.
        {"speed", 7, "field `speed`: 7 is above the maximum 4"},
        {"speed", -1, "field `speed`: -1 is below the minimum 0"},
        {"speed", 4.5, "field `speed`: 4.5 is above the maximum 4"},
        {"gain", 2.5, "field `gain`: 2.5 is above the maximum 2"},
        {"gain", -1, "field `gain`: -1 is below the minimum -0.25"},
        {"gain", -0.5, "field `gain`: -0.5 is below the minimum -0.25"},
        {"atLeast", 1e-7, "field `atLeast`: 0.0000001 is below the minimum 1"},
        {"atLeast", -123456.78, "field `atLeast`: -123456.78 is below the minimum 1"},
        {"atMost", 1e21, "field `atMost`: 1000000000000000000000 is above the maximum 3"},
        {"atMost", std::numeric_limits<std::uint64_t>::max(),
         "field `atMost`: 18446744073709552000 is above the maximum 3"},
        {"atMost", kInf, "field `atMost`: inf is above the maximum 3"},
        {"atLeast", -kInf, "field `atLeast`: -inf is below the minimum 1"},
        {"speed", kNaN, "field `speed`: not a finite number"},
        {"free", kInf, "field `free`: not a finite number"},
        {"free", -kInf, "field `free`: not a finite number"},
        {"speed", "2", "field `speed`: expected a number, got \"2\""},
        {"speed", nullptr, "field `speed`: expected a number, got null"},
        {"speed", true, "field `speed`: expected a number, got true"},
        {"speed", J::parse(R"([1,{"b":2.0,"a":"x"}])"), R"(field `speed`: expected a number, got [1,{"a":"x","b":2.0}])"},
        // Toggle.
        {"uppercase", "yes", "field `uppercase`: expected true/false, got \"yes\""},
        {"uppercase", 1, "field `uppercase`: expected true/false, got 1"},
        {"uppercase", 1.0, "field `uppercase`: expected true/false, got 1.0"},
        {"uppercase", "a\"b\n", R"(field `uppercase`: expected true/false, got "a\"b\n")"},
        // Select: a string first, then one of the option values (not labels).
        {"font", 3, "field `font`: expected a string option, got 3"},
        {"font", J::object(), "field `font`: expected a string option, got {}"},
        {"font", "Anton", "field `font`: invalid option `Anton` (valid: anton, bebas)"},
        {"font", "Bebas Neue", "field `font`: invalid option `Bebas Neue` (valid: anton, bebas)"},
        {"bare", "b", "field `bare`: invalid option `b` (valid: )"},
        // Colour and text.
        {"textColor", 12, "field `textColor`: expected a string, got 12"},
        {"title", J::array(), "field `title`: expected a string, got []"},
        {"title", false, "field `title`: expected a string, got false"},
    };
    const auto s = every_kind();
    for (const auto& c : cases) {
        J config = J::object();
        config[c.key] = c.value;
        // The config holds a single key, so exactly one message also proves that the nine absent
        // fields are not reported as missing.
        EXPECT_EQ(problems(s, config), Messages{c.problem}) << c.key << " = " << c.value;
    }
}

TEST(SchemaValidate, AcceptedValuesGiveTheCompleteObject) {
    // No row sets bare: it has no options, so even its own default "b" is rejected when given.
    // Left out, that default still appears in the returned object, which shows that defaults are
    // filled in without being checked.
    const struct { const char* key; J value; const char* expected; } cases[] = {
        {"speed", 4, "4.0"},  // a bound itself is inside
        {"speed", 0, "0.0"},
        {"speed", 2, "2.0"},  // integers come back as floats
        {"speed", 0.1, "0.1"},  // the step is not checked
        {"gain", -0.25, "-0.25"},
        {"atLeast", 1e300, "1e+300"},
        {"atMost", -1e300, "-1e+300"},
        {"free", -7, "-7.0"},
        {"uppercase", false, "false"},
        {"font", "bebas", R"("bebas")"},
        {"textColor", "red", R"("red")"},
        {"title", "", R"("")"},
    };
    const auto s = every_kind();
    for (const auto& c : cases) {
        J config = J::object();
        config[c.key] = c.value;
        const auto r = s.validate(config);
        // gtest evaluates the streamed text only when the assertion fails, so error() is not asked
        // of a successful result.
        ASSERT_TRUE(r) << c.key << ": " << r.error().front();
        J expected = s.default_config();
        expected[c.key] = J::parse(c.expected);
        EXPECT_EQ(json::dump(*r), json::dump(expected)) << c.key;
    }
    // An object without keys is valid, and its result is exactly the defaults.
    const auto empty = s.validate(J::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(json::dump(*empty), json::dump(s.default_config()));
}

TEST(SchemaValidate, EveryProblemAtOnceInItsOrder) {
    const auto s = every_kind();
    // Unknown keys first in byte order (aaa before zzz), then fields in schema
    // order whatever the key order of the object.
    const J config = J::parse(R"({"zzz":1,"uppercase":1,"font":"x","aaa":2,"speed":7,"textColor":3,"title":"ok"})");
    // Seven keys go in and six messages come out, since title is acceptable. The extra parentheses
    // around the list are needed because the preprocessor splits macro arguments at commas, even
    // inside braces.
    EXPECT_EQ(problems(s, config), (Messages{
                                       std::string("unknown field `aaa` (known fields: ") + kKnown + ")",
                                       std::string("unknown field `zzz` (known fields: ") + kKnown + ")",
                                       "field `textColor`: expected a string, got 3",
                                       "field `font`: invalid option `x` (valid: anton, bebas)",
                                       "field `uppercase`: expected true/false, got 1",
                                       "field `speed`: 7 is above the maximum 4",
                                   }));
    // Unknown keys alone also fail, and keys are compared byte for byte.
    EXPECT_EQ(problems(s, J{{"Speed", 1}}),
              Messages{std::string("unknown field `Speed` (known fields: ") + kKnown + ")"});
}

TEST(SchemaValidate, EmptySchemaAndDuplicateKeys) {
    // Without fields, only an object without keys can pass. The message for an unknown key keeps
    // its wording and ends with an empty list.
    const auto none = schema::SchemaBuilder::create().build();
    EXPECT_EQ(problems(none, J{{"a", 1}}), Messages{"unknown field `a` (known fields: )"});
    ASSERT_TRUE(none.validate(J::object()));
    EXPECT_EQ(json::dump(*none.validate(J::object())), "{}");

    // Each field is checked on its own: one message per field that rejects.
    const auto dup = schema::SchemaBuilder::create()
                         .slider("k", "K", "G", 0.5, 0, 1, 0.1)
                         .color("k", "K", "#000000", "G")
                         .build();
    // 0.7 lies inside the slider's 0 to 1, so only the colour field objects; true suits neither
    // and gets two messages, in schema order. As one field wants a number and the other a string,
    // no value for k can pass.
    EXPECT_EQ(problems(dup, J{{"k", 0.7}}), Messages{"field `k`: expected a string, got 0.7"});
    EXPECT_EQ(problems(dup, J{{"k", true}}),
              (Messages{"field `k`: expected a number, got true", "field `k`: expected a string, got true"}));
    // The list of known fields is not reduced to distinct keys, so k is named once for each field.
    EXPECT_EQ(problems(dup, J{{"x", 1}}), Messages{"unknown field `x` (known fields: k, k)"});
}

}  // namespace
