// Meta, schema and defaults of the ten geometric time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace {

// Pins the published description of ten shape-based time visuals: their metadata, their
// configurable fields and their default settings. The expectations are plain text rows held in one
// static table, and the single test lines that table up with a contiguous run of the registry's
// list. The first row's id decides where the run starts, and from there position alone pairs a
// registry entry with its row. Metadata and schema are compared as flattened text, while the
// default config is compared as JSON with an object assembled from the schema's fields.
struct Expected {
    // The flattened metadata, with the id in the first column. The description is matched as exact
    // text, so even a changed comma or semicolon in it needs an edit here.
    std::string meta;
    // The flattened schema, whose length also serves as the expected number of keys in the default
    // config.
    std::vector<std::string> fields;
};

// Being in the unnamed namespace, this function and its row type can share their names with those
// of another test source without clashing at link time.
const std::vector<Expected>& expected() {
    // The default column is JSON text: "bottom-right" keeps its quotes as a string, while the
    // toggle's true stands bare as a boolean. Kinds without a range leave min, max and step empty
    // but keep their bars, which is why a toggle ends in four of them. The field sets differ
    // between rows: tvg-golden-arc and tvg-split-line have no position field, and tvg-diamond-grid
    // has nine fields where tvg-pie-wedge has seven.
    static const std::vector<Expected> rows = {
        {"tvg-pie-wedge|Pie Wedge|A clean circle that fills as a pie wedge with progress; the wedge edge pulses on every beat.|Geometric|#ef4444|mood:playful,energy:mid,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|220.0|80.0|520.0|1.0|",
             "ringColor|color|Outline|Colors|\"#fafaf9\"||||",
             "fillColor|color|Wedge|Colors|\"#ef4444\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-triangle-stack|Triangle Stack|A triangle subdivided into horizontal slices that fill from the bottom up; the active slice breathes on the beat.|Geometric|#f59e0b|mood:elegant,energy:mid,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|220.0|80.0|520.0|1.0|",
             "slices|slider|Slices|Layout|9.0|3.0|24.0|1.0|",
             "trackColor|color|Empty|Colors|\"#3f3f46\"||||",
             "fillColor|color|Filled|Colors|\"#f59e0b\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"archivo\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-square-spiral|Square Spiral|A rectangular spiral drawn progressively, tracing inward toward a timecode at its center.|Geometric|#22d3ee|mood:focused,energy:mid,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|240.0|100.0|520.0|1.0|",
             "turns|slider|Turns|Layout|4.0|2.0|8.0|1.0|",
             "trackColor|color|Track|Colors|\"#27272a\"||||",
             "lineColor|color|Line|Colors|\"#22d3ee\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-diamond-grid|Diamond Grid|A grid of diamonds that flip from outline to filled in a fixed shuffled order as progress advances.|Geometric|#a78bfa|mood:playful,energy:high,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|260.0|100.0|520.0|1.0|",
             "cols|slider|Columns|Layout|6.0|2.0|12.0|1.0|",
             "rows|slider|Rows|Layout|3.0|1.0|8.0|1.0|",
             "outlineColor|color|Outline|Colors|\"#52525b\"||||",
             "fillColor|color|Filled|Colors|\"#a78bfa\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"montserrat\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-half-moons|Half Moons|A row of alternating up/down semicircles that fill left to right; the active one rocks with the beat.|Geometric|#34d399|mood:playful,energy:mid,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "count|slider|Count|Layout|10.0|3.0|24.0|1.0|",
             "radius|slider|Radius|Layout|24.0|8.0|60.0|1.0|",
             "gap|slider|Gap|Layout|6.0|0.0|40.0|1.0|",
             "trackColor|color|Empty|Colors|\"#3f3f46\"||||",
             "fillColor|color|Filled|Colors|\"#34d399\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-concentric|Concentric|Nested squares where the number of lit rings tracks progress; the outermost lit ring pulses on the beat.|Geometric|#fb7185|mood:euphoric,energy:high,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|240.0|100.0|520.0|1.0|",
             "rings|slider|Rings|Layout|7.0|3.0|16.0|1.0|",
             "trackColor|color|Empty|Colors|\"#3f3f46\"||||",
             "fillColor|color|Lit|Colors|\"#fb7185\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-golden-arc|Golden Arc|A quarter-circle arc in each corner growing toward its neighbours with progress; when they meet, the song ends.|Geometric|#eab308|mood:elegant,energy:low,format:music,format:podcast,topic:abstract",
         {
             "inset|slider|Inset|Layout|60.0|10.0|200.0|1.0|",
             "thickness|slider|Thickness|Layout|5.0|1.0|24.0|1.0|",
             "trackColor|color|Track|Colors|\"#27272a\"||||",
             "arcColor|color|Arc|Colors|\"#eab308\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"oswald\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-pixel-bar|Pixel Bar|A chunky bar of large square pixels with a smoothly-filling partial pixel, a tick scale and geometric labels.|Geometric|#38bdf8|mood:playful,energy:mid,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "width|slider|Width|Layout|520.0|200.0|1200.0|1.0|",
             "pixels|slider|Pixels|Layout|24.0|8.0|60.0|1.0|",
             "pxGap|slider|Pixel gap|Layout|3.0|0.0|12.0|1.0|",
             "trackColor|color|Empty|Colors|\"#27272a\"||||",
             "fillColor|color|Filled|Colors|\"#38bdf8\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"bebas\"||||fonts",
             "showText|toggle|Show labels|Options|true||||",
         }},
        {"tvg-orbit-trio|Orbit Trio|Three outline shapes orbit a common center at beat-locked speeds; their orbit radius shrinks toward a center timecode.|Geometric|#c084fc|mood:dreamy,energy:mid,format:music,format:podcast,topic:abstract",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|240.0|100.0|520.0|1.0|",
             "orbitColor|color|Orbit ring|Colors|\"#3f3f46\"||||",
             "shapeColor|color|Shapes|Colors|\"#c084fc\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvg-split-line|Split Line|A bold diagonal line whose intercept slides across the frame with progress; a small circle rides it carrying the timecode.|Geometric|#f43f5e|mood:aggressive,energy:high,format:music,format:podcast,topic:abstract",
         {
             "thickness|slider|Line weight|Layout|6.0|1.0|24.0|1.0|",
             "angle|slider|Angle|Layout|26.0|0.0|60.0|1.0|",
             "dotSize|slider|Marker|Layout|46.0|16.0|120.0|1.0|",
             "lineColor|color|Line|Colors|\"#f43f5e\"||||",
             "dotColor|color|Marker|Colors|\"#fafaf9\"||||",
             "textColor|color|Text|Colors|\"#0a0a0a\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
    };
    // Returns a reference to the static table, so the calls made in each pass of the loop are
    // cheap and see the same rows.
    return rows;
}

// The suite name has to differ from those of other manifest tests linked into the same program,
// since the unnamed namespace does not keep test names registered with GoogleTest apart.
TEST(TimeVisualGeoManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The list is held in a local for the whole test, so the search, the bounds check and the
    // comparisons all work on the same entries.
    const auto infos = component::list_time_visuals();
    // The pack's members stand together, in table order, wherever the packs before them stand.
    std::size_t first = 0;
    // Taking the id from the table keeps the search in step with it: a new first row moves the
    // starting point without a change here. Now the first bar is at index 13, which gives
    // "tvg-pie-wedge".
    const std::string first_id = expected()[0].meta.substr(0, expected()[0].meta.find('|'));
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    // ASSERT rather than EXPECT, because the loop indexes infos without another check. With 40
    // entries and the pack starting at 30, 30 + 10 <= 40 passes; with the id absent, first is 40
    // and 50 <= 40 ends the test.
    ASSERT_LE(first + expected().size(), infos.size());
    // The bound is the table's size, so entries after the tenth are not looked at, and a visual
    // appended behind the pack goes unnoticed by this test.
    for (std::size_t i = 0; i < expected().size(); ++i) {
        // Both sides advance by the same i. A visual inserted in the middle of the pack therefore
        // shifts all later pairs, and the first failing row shows where the order broke.
        const auto& info = infos[first + i];
        // The trace names the registry's entry, not the table's row; when the two are out of step,
        // the expected id is in the metadata mismatch.
        SCOPED_TRACE(info.meta.id);
        // One string comparison covers every metadata column, so the failure output shows both
        // full rows.
        EXPECT_EQ(component::testing::tv::meta_row(info.meta), expected()[i].meta);
        // This is the check that ties labels, ranges, steps and options to the table; the JSON
        // comparisons below look only at keys and default values.
        EXPECT_EQ(component::testing::tv::rows(info.schema), expected()[i].fields);
        // Must be an object from the start, so that a schema with no fields gives {} and not null.
        nlohmann::json defaults = nlohmann::json::object();
        // For tvg-pie-wedge this gives seven keys, among them size with 220.0 and showText with
        // true. A repeated key would overwrite the earlier value.
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        // Key order plays no part here, as nlohmann::json keeps object keys sorted by default.
        // Numbers compare by value, so 220 equals 220.0 here, unlike in the text rows.
        EXPECT_EQ(info.default_config, defaults);
        // Compares with the table's count and not the schema's, which exposes keys that collapsed
        // into one while the object was filled.
        EXPECT_EQ(info.default_config.size(), expected()[i].fields.size());
    }
}

}  // namespace
