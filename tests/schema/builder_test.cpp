/*
 * Builds schemas through chained SchemaBuilder calls and checks them in three forms: the records
 * themselves, the text from to_json_text, and the nlohmann::json value they convert to. The two
 * JSON forms differ in key order: to_json_text writes members in a fixed order with the default
 * last, while the json value sorts them by name, so the expected strings are not interchangeable.
 * The tests share no mutable state; text_fields makes a fresh four-field schema on each call, and
 * several tests rely on its exact order and values.
 */
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "schema/schema.h"

namespace {

using schema::ControlKind;
using schema::SchemaBuilder;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One field each of colour, select, toggle and slider. Tests index them by position, 0 to 3, and
// compare whole output strings, so changing a value or the order here means changing those
// expectations too. After its group, the slider takes default, min, max and step: 1.0, 0.5, 1.6,
// 0.05.
schema::ConfigSchema text_fields() {
    return SchemaBuilder::create()
        .color("textColor", "Text", "#f8fafc", "Colors")
        .select("font", "Font", "anton", {{"anton", "Anton"}, {"bebas", "Bebas Neue"}}, "Type")
        .toggle("uppercase", "Uppercase", true, "Type")
        .slider("fontScale", "Font scale", "Type", 1.0, 0.5, 1.6, 0.05)
        .build();
}

TEST(SchemaBuilder, FieldsInCallOrderWithTheirMembers) {
    const auto s = text_fields();
    ASSERT_EQ(s.fields.size(), 4u);

    const auto& color = s.fields[0];
    EXPECT_EQ(color.key, "textColor");
    EXPECT_EQ(color.control, ControlKind::Color);
    EXPECT_EQ(color.label, "Text");
    EXPECT_EQ(color.group, "Colors");
    // These members are optional, and one of them being set is enough to fail the check: a colour
    // carries neither bounds nor options.
    EXPECT_FALSE(color.min || color.max || color.step || color.options);
    EXPECT_EQ(color.default_value, "#f8fafc");

    const auto& select = s.fields[1];
    EXPECT_EQ(select.control, ControlKind::Select);
    ASSERT_TRUE(select.options);
    EXPECT_EQ(*select.options, (std::vector<schema::SelectOption>{{"anton", "Anton"}, {"bebas", "Bebas Neue"}}));
    EXPECT_EQ(select.default_value, "anton");
    EXPECT_FALSE(select.min || select.max || select.step);

    const auto& toggle = s.fields[2];
    EXPECT_EQ(toggle.control, ControlKind::Toggle);
    EXPECT_EQ(toggle.default_value, true);
    EXPECT_FALSE(toggle.min || toggle.options);

    const auto& slider = s.fields[3];
    EXPECT_EQ(slider.control, ControlKind::Slider);
    EXPECT_EQ(slider.group, "Type");  // the group comes third for sliders
    // Comparing an optional with a plain number also proves it is set, since an empty one equals
    // no value.
    EXPECT_EQ(slider.min, 0.5);
    EXPECT_EQ(slider.max, 1.6);
    EXPECT_EQ(slider.step, 0.05);
    // The type needs its own check because nlohmann::json compares 1 and 1.0 as equal, yet they
    // are written differently.
    EXPECT_TRUE(slider.default_value.is_number_float());
    EXPECT_EQ(slider.default_value.get<double>(), 1.0);
    EXPECT_FALSE(slider.options);
}

// JSON has no way to write NaN or infinity, so the default must be replaced by something that can
// be written. Only the default is non-finite here; the bounds are ordinary numbers.
TEST(SchemaBuilder, NonFiniteSliderDefaultBecomesIntegerZero) {
    for (double d : {kNaN, kInf, -kInf}) {
        const auto s = SchemaBuilder::create().slider("k", "K", "G", d, 0, 1, 0.1).build();
        const auto& def = s.fields[0].default_value;
        // Comparing with 0 would also accept 0.0, so the integer type is checked separately. It
        // shows in the text below, where the default is 0 while the minimum, also given as 0, is
        // written 0.0.
        EXPECT_TRUE(def.is_number_integer()) << d;
        EXPECT_EQ(def, 0) << d;
        EXPECT_EQ(schema::to_json_text(s), R"({"fields":[{"key":"k","control":"slider","label":"K","group":"G",)"
                                           R"("min":0.0,"max":1.0,"step":0.1,"default":0}]})");
    }
}

// A colour that is not hex, a repeated key, a select default outside its empty choices, and a
// slider with default 9, min 5, max 1 and step 0 all pass through unchanged. The repeated key adds
// a second field rather than replacing the first.
TEST(SchemaBuilder, ChecksNothingAndKeepsWhatItIsGiven) {
    const auto s = SchemaBuilder::create()
                       .color("c", "C", "red", "G")
                       .color("c", "Again", "#000000", "G")
                       .select("s", "S", "missing", {}, "G")
                       .slider("crossed", "X", "G", 9, 5, 1, 0)
                       .build();
    ASSERT_EQ(s.fields.size(), 4u);
    EXPECT_EQ(s.fields[0].default_value, "red");
    EXPECT_EQ(s.fields[1].label, "Again");
    // The options are present but empty, which differs from a field without options: the member is
    // still written, as an empty array.
    ASSERT_TRUE(s.fields[2].options);
    EXPECT_TRUE(s.fields[2].options->empty());
    EXPECT_EQ(s.fields[2].default_value, "missing");
    EXPECT_EQ(s.fields[3].min, 5);
    EXPECT_EQ(s.fields[3].max, 1);
}

TEST(SchemaBuilder, NamedBuilderAndChoiceTables) {
    // Choices from a component's static table, and a builder extended in place.
    static constexpr std::array<schema::Choice, 2> kFits{{{"cover", "Cover (fill)"}, {"contain", "Contain (fit)"}}};
    auto b = SchemaBuilder::create();
    // The calls on the named builder change it in place, so their results can be dropped and the
    // next statement carries on from the same fields.
    b.select("fit", "Fit", "cover", kFits, "Layout");
    b.toggle("t", "T", false, "G").slider("x", "X", "G", 0.35, 0, 0.9, 0.05);
    EXPECT_EQ(b.fields().size(), 3u);
    // The builder is moved into the last chain and not used after it. The select, toggle and
    // slider added earlier come first, so the colour lands at index 3.
    const auto s = std::move(b).color("c", "C", "#ffffff", "G").build();
    ASSERT_EQ(s.fields.size(), 4u);
    EXPECT_EQ((*s.fields[0].options)[1].label, "Contain (fit)");
    EXPECT_EQ(s.fields[1].key, "t");
    EXPECT_EQ(s.fields[3].key, "c");
    // Two builds of the same calls are equal records.
    EXPECT_EQ(text_fields(), text_fields());
}

TEST(SchemaJson, CompactTextKeepsDeclarationOrder) {
    // Options, or min, max and step, come between the group and the default. The whole-number
    // default keeps its fraction and is written 1.0.
    EXPECT_EQ(schema::to_json_text(text_fields()),
              R"({"fields":[)"
              R"({"key":"textColor","control":"color","label":"Text","group":"Colors","default":"#f8fafc"},)"
              R"({"key":"font","control":"select","label":"Font","group":"Type",)"
              R"("options":[{"value":"anton","label":"Anton"},{"value":"bebas","label":"Bebas Neue"}],)"
              R"("default":"anton"},)"
              R"({"key":"uppercase","control":"toggle","label":"Uppercase","group":"Type","default":true},)"
              R"({"key":"fontScale","control":"slider","label":"Font scale","group":"Type",)"
              R"("min":0.5,"max":1.6,"step":0.05,"default":1.0}]})");
}

TEST(SchemaJson, IndentedText) {
    const auto s = SchemaBuilder::create()
                       .slider("blur", "Blur", "Legibility", 0, 0, 40, 1)
                       .select("none", "None", "", {}, "G")
                       .build();
    // Each level is indented by two spaces, but an empty array stays on one line as []. The
    // slider's integer arguments come out as 0.0, 40.0 and 1.0 because they are held as floating
    // point.
    EXPECT_EQ(schema::to_json_text(s, json::Layout::Indented),
              "{\n"
              "  \"fields\": [\n"
              "    {\n"
              "      \"key\": \"blur\",\n"
              "      \"control\": \"slider\",\n"
              "      \"label\": \"Blur\",\n"
              "      \"group\": \"Legibility\",\n"
              "      \"min\": 0.0,\n"
              "      \"max\": 40.0,\n"
              "      \"step\": 1.0,\n"
              "      \"default\": 0.0\n"
              "    },\n"
              "    {\n"
              "      \"key\": \"none\",\n"
              "      \"control\": \"select\",\n"
              "      \"label\": \"None\",\n"
              "      \"group\": \"G\",\n"
              "      \"options\": [],\n"
              "      \"default\": \"\"\n"
              "    }\n"
              "  ]\n"
              "}");
}

TEST(SchemaJson, EmptySchemaAndDuplicateKeys) {
    EXPECT_EQ(schema::to_json_text(SchemaBuilder::create().build()), R"({"fields":[]})");
    EXPECT_EQ(schema::to_json_text(SchemaBuilder::create().build(), json::Layout::Indented), "{\n  \"fields\": []\n}");

    // Both fields are kept and written in call order, not sorted by key.
    const auto s = SchemaBuilder::create()
                       .toggle("z", "First", true, "G")
                       .toggle("a", "A", false, "G")
                       .toggle("z", "Second", false, "G")
                       .build();
    EXPECT_EQ(schema::to_json_text(s),
              R"({"fields":[{"key":"z","control":"toggle","label":"First","group":"G","default":true},)"
              R"({"key":"a","control":"toggle","label":"A","group":"G","default":false},)"
              R"({"key":"z","control":"toggle","label":"Second","group":"G","default":false}]})");
}

// An unset group is left out of both forms altogether, rather than written as null or an empty
// string.
TEST(SchemaJson, TextControlWithoutGroup) {
    // Built by hand: no builder operation makes a text field or leaves out the group.
    schema::ConfigSchema s;
    auto& f = s.fields.emplace_back();
    f.key = "title";
    f.control = ControlKind::Text;
    f.label = "Title";
    f.default_value = "Hi";
    EXPECT_EQ(schema::to_json_text(s), R"({"fields":[{"key":"title","control":"text","label":"Title","default":"Hi"}]})");
    // The plain json object sorts its keys, so control and default now come before key.
    EXPECT_EQ(nlohmann::json(s).dump(), R"({"fields":[{"control":"text","default":"Hi","key":"title","label":"Title"}]})");
}

TEST(SchemaJson, InMemoryValueHasSortedKeysAndFloatBounds) {
    const nlohmann::json v = text_fields();
    ASSERT_TRUE(v.is_object());
    ASSERT_EQ(v.size(), 1u);
    const auto& slider = v["fields"][3];
    std::vector<std::string> keys;
    for (const auto& [k, _] : slider.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"control", "default", "group", "key", "label", "max", "min", "step"}));
    EXPECT_TRUE(slider["min"].is_number_float());
    // Sorting reaches nested objects as well: each option has its label before its value. The
    // options array itself keeps the order of the choices.
    EXPECT_EQ(json::dump(v["fields"][1]),
              R"({"control":"select","default":"anton","group":"Type","key":"font","label":"Font",)"
              R"("options":[{"label":"Anton","value":"anton"},{"label":"Bebas Neue","value":"bebas"}]})");
    // Written through the free-value writer, whole floats keep their fraction.
    EXPECT_EQ(json::dump(v["fields"][3]),
              R"({"control":"slider","default":1.0,"group":"Type","key":"fontScale","label":"Font scale",)"
              R"("max":1.6,"min":0.5,"step":0.05})");
    EXPECT_EQ(json::dump(nlohmann::json(SchemaBuilder::create().build())), R"({"fields":[]})");
}

// The name function and the enum's conversion to json must give the same string for each kind
// listed.
TEST(SchemaJson, ControlNames) {
    const std::pair<ControlKind, const char*> names[] = {{ControlKind::Color, "color"},
                                                         {ControlKind::Slider, "slider"},
                                                         {ControlKind::Toggle, "toggle"},
                                                         {ControlKind::Select, "select"},
                                                         {ControlKind::Text, "text"}};
    for (const auto& [kind, name] : names) {
        EXPECT_EQ(schema::control_name(kind), name);
        EXPECT_EQ(nlohmann::json(kind), name);
    }
}

}  // namespace
