/*
 * Pins down how a backdrop's stored JSON settings become a BackdropConfig, and the schema that
 * describes those settings to a user interface. Two levels of strictness meet here: resolve_config
 * accepts whatever was stored and repairs it field by field, while the schema's validate refuses a
 * bad value. Both rest on the same defaults and ranges, so a change to a slider or an option has
 * to be made in the expected values of more than one test.
 */
#include "backdrop/config.h"

#include <gtest/gtest.h>

namespace {

using backdrop::BackdropConfig;
using scene::Mix;

TEST(BackdropConfig, ResolvesStoredSettings) {
    struct Case {
        const char* stored;
        BackdropConfig expected;
    };
    // The values are blend, overlay opacity, scrim, blur, brightness, and whether the fit is
    // "contain". They match the defaults in the schema text below.
    const BackdropConfig defaults{Mix::Screen, 1.0, 0.35, 0.0, 1.0, false};
    const Case cases[] = {
        {"{}", defaults},
        {"null", defaults},
        {"[1, 2]", defaults},
        {R"({"fit": "Contain"})", defaults},  // not an option value: back to "cover"
        {R"({"fit": "contain", "blendMode": "multiply", "blur": 3, "brightness": 0.5, "scrim": 0, "overlayOpacity": 0.25})",
         {Mix::Multiply, 0.25, 0.0, 3.0, 0.5, true}},
        // Out of range: bounded by the sliders; of the wrong type: the default.
        {R"({"scrim": 2, "blur": -4, "brightness": "1.2", "overlayOpacity": 7, "blendMode": "Screen", "x": 1})",
         {Mix::Screen, 1.0, 0.9, 0.0, 1.0, false}},
        {R"({"blendMode": "soft-light", "fit": 1})", {Mix::SoftLight, 1.0, 0.35, 0.0, 1.0, false}},
    };
    // One bad field does not spoil the others. In the out-of-range case scrim 2 becomes 0.9, blur
    // -4 becomes 0 and opacity 7 becomes 1, while brightness given as a string falls back to 1.0
    // and the unknown key x is ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(backdrop::resolve_config(nlohmann::json::parse(c.stored)), c.expected);
    }
}

// Case and spaces count: "MULTIPLY" and "normal " are unknown names, and an unknown name gives
// Screen.
TEST(BackdropConfig, BlendNamesMatchExactly) {
    const std::pair<const char*, Mix> cases[] = {
        {"normal", Mix::Normal},         {"screen", Mix::Screen},       {"multiply", Mix::Multiply},
        {"overlay", Mix::Overlay},       {"soft-light", Mix::SoftLight}, {"hard-light", Mix::HardLight},
        {"lighten", Mix::Lighten},       {"darken", Mix::Darken},       {"difference", Mix::Difference},
        {"", Mix::Screen},               {"Hard-Light", Mix::Screen},   {"MULTIPLY", Mix::Screen},
        {"exclusion", Mix::Screen},      {"normal ", Mix::Screen},
    };
    for (const auto& [name, mix] : cases) EXPECT_EQ(backdrop::blend_mode(name), mix) << '"' << name << '"';
    // The renderer's numbering, which push_blend takes.
    EXPECT_EQ(static_cast<int>(backdrop::blend_mode("soft-light")), 9);
    // Hard light comes before soft light in the numbering although the schema lists soft light
    // first, so a number cannot be taken from a name's place in the list.
    EXPECT_EQ(static_cast<int>(backdrop::blend_mode("hard-light")), 8);
    EXPECT_EQ(static_cast<int>(backdrop::blend_mode("difference")), 10);
}

TEST(BackdropConfig, SchemaFieldsInOrder) {
    // The order matters beyond the text comparison: the loop further down reaches the blendMode
    // options as fields[4].
    const auto s = backdrop::schema();
    // Compared character by character, so key order and number spelling count, such as 40.0 rather
    // than 40. The raw strings need the J delimiter because labels like "Cover (fill)" contain a
    // parenthesis followed by a quote, which would end a plain raw string.
    EXPECT_EQ(schema::to_json_text(s),
              R"J({"fields":[)J"
              R"J({"key":"fit","control":"select","label":"Fit","group":"Layout","options":[{"value":"cover","label":"Cover (fill)"},{"value":"contain","label":"Contain (fit)"}],"default":"cover"},)J"
              R"J({"key":"scrim","control":"slider","label":"Dim","group":"Legibility","min":0.0,"max":0.9,"step":0.05,"default":0.35},)J"
              R"J({"key":"blur","control":"slider","label":"Blur","group":"Legibility","min":0.0,"max":40.0,"step":1.0,"default":0.0},)J"
              R"J({"key":"brightness","control":"slider","label":"Brightness","group":"Legibility","min":0.2,"max":1.5,"step":0.05,"default":1.0},)J"
              R"J({"key":"blendMode","control":"select","label":"Blend","group":"Animation overlay","options":[)J"
              R"J({"value":"normal","label":"Normal"},{"value":"screen","label":"Screen (lift)"},)J"
              R"J({"value":"multiply","label":"Multiply (darken)"},{"value":"overlay","label":"Overlay"},)J"
              R"J({"value":"soft-light","label":"Soft light"},{"value":"hard-light","label":"Hard light"},)J"
              R"J({"value":"lighten","label":"Lighten"},{"value":"darken","label":"Darken"},)J"
              R"J({"value":"difference","label":"Difference"}],"default":"screen"},)J"
              R"J({"key":"overlayOpacity","control":"slider","label":"Opacity","group":"Animation overlay","min":0.0,"max":1.0,"step":0.05,"default":1.0}]})J");
    // Every option of the select resolves to itself.
    for (const auto& o : *s.fields[4].options)
        EXPECT_EQ(backdrop::resolve_config({{"blendMode", o.value}}).blend, backdrop::blend_mode(o.value));
    // A user's configuration is checked strictly against the same schema.
    EXPECT_FALSE(s.validate(nlohmann::json{{"fit", "stretch"}}));
    // The defaults must pass the strict check too, whereas "stretch" above is refused here but
    // would resolve to "cover" in resolve_config.
    EXPECT_TRUE(s.validate(s.default_config()));
}

}  // namespace
