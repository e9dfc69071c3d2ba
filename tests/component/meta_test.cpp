/*
 * Pins down the metadata records and their JSON forms, the time visual with the id "none", and the
 * layer that push_blend opens. The records are built by chained calls, then written through
 * to_json_text as compact or indented text and through a conversion to nlohmann::json, and
 * compared as whole strings, so key order and spacing count as much as values. The drawing tests
 * compare recorded scene commands, with no pixels involved.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "component/info.h"
#include "component/meta.h"
#include "registered.h"
#include "scene/push_blend.h"
#include "text/font_ctx.h"

namespace {

using component::ComponentMeta;

TEST(ComponentMeta, CreateStartsBareAndBuildersReplace) {
    const auto bare = ComponentMeta::create("fade-slide", "Fade Slide", "Lines slide in.");
    EXPECT_EQ(bare.id, "fade-slide");
    EXPECT_EQ(bare.name, "Fade Slide");
    EXPECT_EQ(bare.description, "Lines slide in.");
    EXPECT_FALSE(bare.category);
    EXPECT_FALSE(bare.accent);
    EXPECT_FALSE(bare.preview_text);
    EXPECT_TRUE(bare.tags.empty());

    // Views rather than strings, and two tags against the three set just before: the result must
    // hold these two as strings of its own type, with nothing left over from the longer list.
    const std::vector<std::string_view> table_tags{"topic:space", "energy:high"};
    const auto m = ComponentMeta::create("a", "A", "d")
                       .with_category("Retro")
                       .with_category("Minimal")
                       .with_accent("  #ABCDEF ")  // stored unchanged
                       .with_preview_text("one")
                       .with_preview_text("two")
                       .with_tags({"mood:calm", "energy:low", "format:music"})
                       .with_tags(table_tags);
    // A repeated call replaces the earlier value, so "Minimal" wins over "Retro" and "two" over
    // "one".
    EXPECT_EQ(m.category, "Minimal");
    EXPECT_EQ(m.accent, "  #ABCDEF ");
    EXPECT_EQ(m.preview_text, "two");
    EXPECT_EQ(m.tags, (std::vector<std::string>{"topic:space", "energy:high"}));

    // On a named record the builders leave it as it was.
    const auto changed = bare.with_category("Retro").with_tags({"mood:dark"});
    EXPECT_FALSE(bare.category);
    EXPECT_TRUE(bare.tags.empty());
    EXPECT_EQ(changed.category, "Retro");
    EXPECT_EQ(changed.tags, std::vector<std::string>{"mood:dark"});
}

// The compact and indented texts keep one fixed key order, while the nlohmann form sorts its keys;
// the same records go through both, so a change to one writer that misses the other shows up here.
TEST(ComponentMetaJson, OptionalKeysOnlyWhenPresentTagsAlways) {
    // The quotes in the name and the line break in the description force escaping: they must come
    // out as \" and \n, or the text would not be valid JSON.
    const auto bare = ComponentMeta::create("x", "X \"q\"", "line\nbreak");
    EXPECT_EQ(component::to_json_text(bare),
              R"({"id":"x","name":"X \"q\"","description":"line\nbreak","tags":[]})");
    // Two spaces a level, a space after each colon, the empty tag list kept as [] on one line, and
    // no line break after the closing brace.
    EXPECT_EQ(component::to_json_text(bare, json::Layout::Indented),
              "{\n  \"id\": \"x\",\n  \"name\": \"X \\\"q\\\"\",\n  \"description\": \"line\\nbreak\",\n"
              "  \"tags\": []\n}");

    // The fields are set in the reverse of their written order, tags first and category last, so
    // the order in the text below can only come from the writer and not from the calls.
    const auto full = ComponentMeta::create("x", "X", "D")
                          .with_tags({"mood:warm"})
                          .with_preview_text("Hello")
                          .with_accent("#ff00aa")
                          .with_category("Kinetic");
    EXPECT_EQ(component::to_json_text(full),
              R"({"id":"x","name":"X","description":"D","category":"Kinetic","accent":"#ff00aa",)"
              R"("previewText":"Hello","tags":["mood:warm"]})");
    // The in-memory form holds its keys in byte order.
    const nlohmann::json j = full;
    EXPECT_EQ(j.dump(), R"({"accent":"#ff00aa","category":"Kinetic","description":"D","id":"x","name":"X",)"
                        R"("previewText":"Hello","tags":["mood:warm"]})");
    // A field that is not set leaves no key behind, not even a null, whereas an empty tag list is
    // still written as an array.
    const nlohmann::json jb = bare;
    EXPECT_FALSE(jb.contains("category"));
    EXPECT_EQ(jb["tags"], nlohmann::json::array());
}

TEST(NoneTimeVisual, DescriptorInAllThreeForms) {
    const auto& none = component::testing::registered_time_visual("none");
    // Put together by hand from the descriptor's own records, so the registry's lists play no part
    // in this test.
    const component::ComponentInfo info{none.meta(), none.schema(), none.schema().default_config()};
    EXPECT_EQ(component::to_json_text(info),
              R"({"meta":{"id":"none","name":"None","description":"No time overlay.","category":"Minimal",)"
              R"("tags":["mood:calm","energy:low","format:music","format:podcast"]},)"
              R"("schema":{"fields":[]},"defaultConfig":{}})");
    // Nested objects and the tag list open one level deeper at each step, while the empty "fields"
    // and "defaultConfig" stay closed on their line.
    EXPECT_EQ(component::to_json_text(info, json::Layout::Indented),
              "{\n  \"meta\": {\n    \"id\": \"none\",\n    \"name\": \"None\",\n"
              "    \"description\": \"No time overlay.\",\n    \"category\": \"Minimal\",\n"
              "    \"tags\": [\n      \"mood:calm\",\n      \"energy:low\",\n      \"format:music\",\n"
              "      \"format:podcast\"\n    ]\n  },\n  \"schema\": {\n    \"fields\": []\n  },\n"
              "  \"defaultConfig\": {}\n}");
    // Sorting applies at every level here: "defaultConfig" moves ahead of "meta", and "category"
    // ahead of "id" inside it.
    const nlohmann::json j = info;
    EXPECT_EQ(j.dump(), R"({"defaultConfig":{},"meta":{"category":"Minimal","description":"No time overlay.",)"
                        R"("id":"none","name":"None","tags":["mood:calm","energy:low","format:music",)"
                        R"("format:podcast"]},"schema":{"fields":[]}})");
}

TEST(NoneTimeVisual, DrawsNothingAndRecordsAreStable) {
    const auto& none = component::testing::registered_time_visual("none");
    // Two separate calls on each side, so this would fail if a record changed from one call to the
    // next.
    EXPECT_EQ(none.meta(), none.meta());
    EXPECT_EQ(none.schema(), none.schema());
    EXPECT_TRUE(none.schema().fields.empty());

    scene::Scene scene;
    // One command is already in the scene, so a draw that cleared or altered earlier commands
    // would be caught as well as one that added its own.
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), scene::Color::white(), std::nullopt,
               scene::Rect{0, 0, 1, 1});
    const scene::Scene before = scene;
    const nlohmann::json config = nlohmann::json::object();
    text::FontCtx fonts;
    const component::DrawCtx ctx{config, fonts, 1.0, 10.0, 0.1, 1920, 1080, 30, 30,
                                 15.0f};
    none.draw(scene, ctx);
    EXPECT_EQ(scene, before);
}

// The opacity is brought into 0 to 1 before it reaches the layer. NaN needs its own case:
// comparisons with it are false, so a plain clamp could let it through, and here it must become 0,
// which gives an invisible layer.
TEST(PushBlend, FullFrameClipAndClampedOpacity) {
    struct Case {
        float opacity;
        float expected;
    };
    for (const Case c : {Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{0.25f, 0.25f}, Case{NAN, 0.0f},
                         Case{INFINITY, 1.0f}}) {
        scene::Scene scene;
        scene::push_blend(scene, scene::Mix::HardLight, c.opacity, 1280, 720.5);
        // Stops the test before commands()[0] is read from an empty scene. The single command also
        // shows that push_blend leaves the layer open, so the matching pop is up to the caller.
        ASSERT_EQ(scene.size(), 1u);
        const auto& layer = std::get<scene::PushLayer>(scene.commands()[0]);
        EXPECT_EQ(layer.alpha, c.expected) << c.opacity;
        EXPECT_EQ(layer.blend, scene::BlendMode(scene::Mix::HardLight, scene::Compose::SrcOver));
        EXPECT_EQ(layer.transform, scene::Affine::identity());
        // The half pixel in the height must survive, so the clip takes the frame size without
        // rounding.
        EXPECT_EQ(layer.clip, scene::Shape(scene::Rect{0, 0, 1280, 720.5}));
    }
}

}  // namespace
