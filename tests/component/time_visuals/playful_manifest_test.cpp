// Meta, schema and defaults of the ten playful time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace {

// Pins the playful pack's registered metadata to a hand-written table, so a change in a label,
// range, default or order on either side fails the test. The table holds each member as flat text,
// one row for its meta and one per schema field. The test finds the first member's id in the
// registry's list, then walks table and list in step from there. For each pair it turns the
// registered meta and schema into the same text form and compares, then checks the default
// configuration against the schema's own defaults.
struct Expected {
    // Slots split by bars: id, label, description, category, colour, comma-separated tags. The id
    // must come first, because the test cuts it off the first member's row to find the pack.
    std::string meta;
    // One row per field, in schema order: key, kind, label, group, default, low, high, step,
    // option list. The default is JSON text, so strings keep their quotes and slider numbers a
    // decimal point, as in 360.0. Unused slots stay empty but keep their bars: a colour row ends
    // in four, while a select has three empty slots before its list name.
    std::vector<std::string> fields;
};

// The order of the entries is part of what is tested: entry i must be the i-th member from the
// pack's first one on. The first entry also serves as the search key, so the table must not be
// empty.
const std::vector<Expected>& expected() {
    // Built once, on the first call, and kept until the program ends. That keeps the returned
    // reference valid and lets the test call expected() on every pass without building the table
    // again.
    static const std::vector<Expected> rows = {
        {"tvp-xp-bar|XP Bar|A chunky game XP bar — LVL is the current minute, smooth fill, sparkle ticks on the beat.|Playful|#a3e635|mood:playful,energy:high,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|360.0|160.0|720.0|1.0|",
             "trackColor|color|Track|Colors|\"#27272a\"||||",
             "fillColor|color|Fill|Colors|\"#a3e635\"||||",
             "sparkColor|color|Sparkle|Colors|\"#fef08a\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvp-muncher-trail|Muncher Trail|A row of pellets eaten left-to-right by a chomping circle whose mouth opens on the beat.|Playful|#facc15|mood:playful,energy:high,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|360.0|160.0|720.0|1.0|",
             "count|slider|Pellets|Layout|18.0|6.0|40.0|1.0|",
             "pelletColor|color|Pellet|Colors|\"#fde68a\"||||",
             "muncherColor|color|Muncher|Colors|\"#facc15\"||||",
             "eatenColor|color|Eaten|Colors|\"#3f3f46\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvp-health-hearts|Health Hearts|A row of hearts that drain as remaining time falls; the last full heart beats with the song.|Playful|#fb7185|mood:playful,mood:warm,energy:mid,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"top-left\"||||positions",
             "size|slider|Size|Layout|280.0|120.0|600.0|1.0|",
             "count|slider|Hearts|Layout|5.0|3.0|10.0|1.0|",
             "fullColor|color|Full|Colors|\"#fb7185\"||||",
             "emptyColor|color|Empty|Colors|\"#3f3f46\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvp-bouncing-ball|Bouncing Ball|A ball bounces once per beat along a dotted path; distance traveled tracks progress.|Playful|#38bdf8|mood:playful,energy:high,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|380.0|180.0|720.0|1.0|",
             "pathColor|color|Path|Colors|\"#3f3f46\"||||",
             "ballColor|color|Ball|Colors|\"#38bdf8\"||||",
             "ringColor|color|Landing ring|Colors|\"#7dd3fc\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvp-loading-blocks|Loading Blocks|A retro LOADING... bar of fat blocks filling with progress; the last block blinks on the beat.|Playful|#34d399|mood:playful,mood:nostalgic,energy:mid,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|400.0|180.0|760.0|1.0|",
             "count|slider|Blocks|Layout|12.0|4.0|24.0|1.0|",
             "frameColor|color|Frame|Colors|\"#52525b\"||||",
             "emptyColor|color|Empty|Colors|\"#27272a\"||||",
             "fillColor|color|Fill|Colors|\"#34d399\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
         }},
        {"tvp-combo-counter|Combo Counter|An arcade combo counter — the elapsed-seconds number scale-pops on every beat, with x COMBO styling.|Playful|#f472b6|mood:playful,mood:euphoric,energy:high,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"top-right\"||||positions",
             "size|slider|Size|Layout|160.0|60.0|360.0|1.0|",
             "numberColor|color|Number|Colors|\"#fde047\"||||",
             "comboColor|color|COMBO|Colors|\"#f472b6\"||||",
             "textColor|color|Subscore|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
         }},
        {"tvp-slot-window|Slot Window|A slot-machine window of rolling digit reels (M:SS) that snap on second changes with an overshoot bounce.|Playful|#c084fc|mood:playful,energy:mid,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|200.0|90.0|420.0|1.0|",
             "windowColor|color|Window|Colors|\"#1c1917\"||||",
             "frameColor|color|Frame|Colors|\"#c084fc\"||||",
             "digitColor|color|Digits|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
         }},
        {"tvp-balloon-gauge|Balloon Gauge|A balloon on a wavy string inflating with progress and bobbing with the beat; timecode tag on the string.|Playful|#fb923c|mood:playful,mood:dreamy,energy:mid,topic:party,format:music",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|220.0|100.0|480.0|1.0|",
             "balloonColor|color|Balloon|Colors|\"#fb923c\"||||",
             "stringColor|color|String|Colors|\"#a8a29e\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvp-rocket-route|Rocket Route|A rocket flying a dotted arc from the launch flag to the finish flag; exhaust puffs on the beat.|Playful|#22d3ee|mood:playful,mood:uplifting,energy:high,topic:space,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|420.0|200.0|760.0|1.0|",
             "arcColor|color|Arc|Colors|\"#3f3f46\"||||",
             "rocketColor|color|Rocket|Colors|\"#e5e7eb\"||||",
             "exhaustColor|color|Exhaust|Colors|\"#fb923c\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvp-candy-progress|Candy Progress|A candy-cane progress tube with diagonal stripes that scroll beat-locked inside a rounded clip.|Playful|#f43f5e|mood:playful,energy:high,topic:party,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Size|Layout|420.0|180.0|760.0|1.0|",
             "trackColor|color|Track|Colors|\"#27272a\"||||",
             "stripeA|color|Stripe A|Colors|\"#f43f5e\"||||",
             "stripeB|color|Stripe B|Colors|\"#fafaf9\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"poppins\"||||fonts",
         }},
    };
    return rows;
}

TEST(TimeVisualPlayfulManifest, MetaSchemaAndDefaultsMatchTheTables) {
    const auto infos = component::list_time_visuals();
    // The pack's members stand together, in table order, wherever the packs before them stand.
    std::size_t first = 0;
    // Everything before the first bar, here "tvp-xp-bar". Searching by id rather than by a fixed
    // index lets other packs grow or move without touching this test.
    const std::string first_id = expected()[0].meta.substr(0, expected()[0].meta.find('|'));
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    // Guards the indexing below, and has to be an ASSERT so that the test stops here. If the id is
    // not found, first equals infos.size(), and adding the ten entries goes past the end. It also
    // fails when the pack starts too near the end: with 50 members listed and first at 45, 55
    // exceeds 50.
    ASSERT_LE(first + expected().size(), infos.size());
    for (std::size_t i = 0; i < expected().size(); ++i) {
        // With first at 40, entry 3 is compared with infos[43], which must be the bouncing ball. A
        // member registered in between shifts the later ones, so each of them then reports a
        // mismatch.
        const auto& info = infos[first + i];
        // Adds the registered id to the failures of this pass. The checks below are EXPECTs, so
        // one run can report several members.
        SCOPED_TRACE(info.meta.id);
        EXPECT_EQ(component::testing::tv::meta_row(info.meta), expected()[i].meta);
        // Compares the rows one by one in order, so two swapped fields fail here even though their
        // defaults, keyed by name, would still agree.
        EXPECT_EQ(component::testing::tv::rows(info.schema), expected()[i].fields);
        // Starts as an empty object because a default-constructed json is null, which would not
        // equal {} for a schema without fields.
        nlohmann::json defaults = nlohmann::json::object();
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        // The defaults are compared with the schema, not the table, as the row check above already
        // ties the schema to the table. Key order does not matter in a json object, and a key
        // present on one side only is a mismatch.
        EXPECT_EQ(info.default_config, defaults);
        // Catches a key used twice. Both fields would write the same entry in defaults, so the
        // equality above could still hold, but the object would then have fewer keys than the
        // table has rows: 7 against 8 for the XP bar.
        EXPECT_EQ(info.default_config.size(), expected()[i].fields.size());
    }
}

}  // namespace
