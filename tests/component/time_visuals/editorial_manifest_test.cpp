// Meta, schema and defaults of the ten editorial time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace {

// Checks what the registry publishes about ten time visuals against a hand-written table of text
// rows. One lookup function owns the table; the test finds the table's first id in the registry's
// list, then walks both in step from there, so the order of the rows is part of the expectation.
// Each registry entry is flattened to text by helpers from tv_scene.h and compared as strings. The
// defaults are checked in a second way, by rebuilding the default config from the entry's own
// schema.
struct Expected {
    // Columns split by '|': id, title, description, group, colour and a comma-separated tag list.
    // The id must stay first, since the test cuts it out of row 0 to find the pack.
    std::string meta;
    // One string per schema field, in schema order, because the vectors are compared element by
    // element.
    std::vector<std::string> fields;
};

// A function-local static is built on the first call and lives until the program exits, so the
// reference stays valid and the repeated calls in the loop copy nothing.
const std::vector<Expected>& expected() {
    // Field columns are key, kind, label, section, default, min, max, step and options. In
    // "size|slider|Size|Layout|120.0|48.0|320.0|1.0|" the default is 120 within 48 to 320, and the
    // options column is empty. Defaults are written as JSON text, so strings keep their quotes,
    // and 120.0 and 120 would not match. Options are either a named list such as positions or
    // inline value=label pairs, each ended by a comma.
    static const std::vector<Expected> rows = {
        {"tve-folio|Folio|A page-corner folio: a small-caps label over a large timecode, divided by a hair rule.|Editorial|#fafaf9|mood:elegant,energy:low,format:music,format:podcast,topic:story",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|120.0|48.0|320.0|1.0|",
             "textColor|color|Timecode|Colors|\"#fafaf9\"||||",
             "labelColor|color|Label|Colors|\"#a8a29e\"||||",
             "ruleColor|color|Rule|Colors|\"#78716c\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
             "labelFont|select|Label font|Type|\"archivo\"||||fonts",
         }},
        {"tve-drop-cap|Drop Cap|A huge minutes digit set as a drop cap, with the seconds stacked small in two rows beside it.|Editorial|#f59e0b|mood:elegant,energy:mid,format:music,format:podcast,topic:story",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|200.0|80.0|460.0|1.0|",
             "capColor|color|Drop cap|Colors|\"#f59e0b\"||||",
             "textColor|color|Seconds|Colors|\"#fafaf9\"||||",
             "labelColor|color|Label|Colors|\"#a8a29e\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
         }},
        {"tve-masthead|Masthead|A full-width newspaper masthead strip: TIME at left, the timecode centered, REMAINING at right, between thin rules.|Editorial|#fafaf9|mood:nostalgic,energy:mid,format:music,format:podcast,topic:business",
         {
             "anchor|select|Anchor|Layout|\"top\"||||top=Top,bottom=Bottom,",
             "size|slider|Size|Layout|64.0|24.0|160.0|1.0|",
             "textColor|color|Timecode|Colors|\"#fafaf9\"||||",
             "labelColor|color|Labels|Colors|\"#a8a29e\"||||",
             "ruleColor|color|Rules|Colors|\"#57534e\"||||",
             "font|select|Timecode font|Type|\"anton\"||||fonts",
             "labelFont|select|Label font|Type|\"archivo\"||||fonts",
         }},
        {"tve-pull-quote|Pull Quote|The timecode set between oversized quotation marks that scale subtly on every beat.|Editorial|#f59e0b|mood:elegant,energy:mid,format:music,format:podcast,topic:story",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|150.0|60.0|360.0|1.0|",
             "textColor|color|Timecode|Colors|\"#fafaf9\"||||",
             "quoteColor|color|Quotes|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
             "pulse|slider|Beat pulse|Motion|0.6|0.0|1.0|0.05|",
         }},
        {"tve-index|Index|A right-edge vertical index of percentages; passed marks are struck through, the current one highlighted.|Editorial|#f59e0b|mood:focused,energy:low,format:music,format:podcast,topic:business",
         {
             "anchor|select|Anchor|Layout|\"right\"||||right=Right edge,left=Left edge,",
             "size|slider|Size|Layout|40.0|16.0|96.0|1.0|",
             "textColor|color|Upcoming|Colors|\"#a8a29e\"||||",
             "doneColor|color|Passed|Colors|\"#57534e\"||||",
             "activeColor|color|Current|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"archivo\"||||fonts",
         }},
        {"tve-byline|Byline|A current — total byline whose en-dash stretches across the gap as the song progresses.|Editorial|#fafaf9|mood:elegant,energy:mid,format:music,format:podcast,topic:story",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|90.0|36.0|220.0|1.0|",
             "textColor|color|Timecodes|Colors|\"#fafaf9\"||||",
             "dashColor|color|Dash|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"bebas\"||||fonts",
         }},
        {"tve-caption-box|Caption Box|A small ruled caption box with figure-number styling: FIG. 1 — 1:23 OF 3:45.|Editorial|#a8a29e|mood:focused,energy:low,format:music,format:podcast,topic:business",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|30.0|14.0|72.0|1.0|",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "figColor|color|Figure no.|Colors|\"#f59e0b\"||||",
             "boxColor|color|Box rule|Colors|\"#78716c\"||||",
             "font|select|Font|Type|\"archivo\"||||fonts",
         }},
        {"tve-kicker|Kicker|A slanted oversized italic-feel timecode with a small upright kicker label set above it.|Editorial|#f59e0b|mood:gritty,energy:mid,format:music,format:podcast,topic:story",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|170.0|60.0|400.0|1.0|",
             "skew|slider|Slant|Layout|0.22|0.0|0.5|0.01|",
             "textColor|color|Timecode|Colors|\"#fafaf9\"||||",
             "kickerColor|color|Kicker|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
         }},
        {"tve-ledger|Ledger|Three aligned columns — ELAPSED, REMAINING, TOTAL — separated by thin rules, with tabular numerals.|Editorial|#fafaf9|mood:focused,energy:low,format:music,format:podcast,topic:business",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|70.0|28.0|180.0|1.0|",
             "textColor|color|Numbers|Colors|\"#fafaf9\"||||",
             "labelColor|color|Labels|Colors|\"#a8a29e\"||||",
             "ruleColor|color|Column rules|Colors|\"#57534e\"||||",
             "font|select|Number font|Type|\"anton\"||||fonts",
             "labelFont|select|Label font|Type|\"archivo\"||||fonts",
         }},
        {"tve-versal|Versal|A huge outlined timecode that fills with solid color from left to right as the song progresses.|Editorial|#f59e0b|mood:epic,energy:mid,format:music,format:podcast,topic:story",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|240.0|80.0|520.0|1.0|",
             "outlineColor|color|Outline|Colors|\"#78716c\"||||",
             "fillColor|color|Fill|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
         }},
    };
    return rows;
}

// Adding, removing or reordering a visual or a field in this pack needs the same change in the
// table above.
TEST(TimeVisualEditorialManifest, MetaSchemaAndDefaultsMatchTheTables) {
    const auto infos = component::list_time_visuals();
    // The pack's members stand together, in table order, wherever the packs before them stand.
    std::size_t first = 0;
    // Everything before the first '|' is the id: for row 0 the bar is at index 9, which leaves
    // "tve-folio".
    const std::string first_id = expected()[0].meta.substr(0, expected()[0].meta.find('|'));
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    // If the id was not found, first equals infos.size() and adding the ten rows exceeds it, so
    // the test stops here before the loop can index past the end. A pack cut short at the end of
    // the list stops here too.
    ASSERT_LE(first + expected().size(), infos.size());
    for (std::size_t i = 0; i < expected().size(); ++i) {
        const auto& info = infos[first + i];
        // Adds the registry's id to each failure message in this pass. The checks below are
        // EXPECTs, so one mismatch does not hide those of later rows.
        SCOPED_TRACE(info.meta.id);
        // Covers the id as well, so a visual out of table order fails here even when its schema is
        // the same.
        EXPECT_EQ(component::testing::tv::meta_row(info.meta), expected()[i].meta);
        // Vector equality also requires the same number of fields in the same order.
        EXPECT_EQ(component::testing::tv::rows(info.schema), expected()[i].fields);
        // Starts as an empty object, because a default-constructed json is null and would not
        // equal {} for a schema without fields.
        nlohmann::json defaults = nlohmann::json::object();
        // These values come from the schema, not the table; the comparison of rows above is what
        // ties them to the table's default column.
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        // Object equality works both ways: a key missing from the config fails, and so does an
        // extra key that no field declares.
        EXPECT_EQ(info.default_config, defaults);
        // Assigning by key merges duplicates, so two fields sharing a key would still pass the
        // comparison above. The config would then hold one entry fewer than the table has rows,
        // for instance 6 instead of 7 for tve-folio.
        EXPECT_EQ(info.default_config.size(), expected()[i].fields.size());
    }
}

}  // namespace
