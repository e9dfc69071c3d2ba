// Meta, schema and defaults of the ten luxe time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace {

using component::testing::tv::meta_row;
using component::testing::tv::rows;

// Formats through the JSON dump because a double keeps its decimal point there: 240 becomes
// "240.0", the same style as the hand-written rows such as "360.0|120.0|800.0".
std::string num(double v) { return nlohmann::json(v).dump(); }

// The pack's one schema shape, filled from a row of its table.
std::vector<std::string> shape(const std::string& position, const std::string& size_label, double def, double lo,
                               double hi, const std::string& extra, const std::vector<std::string>& colors,
                               const std::string& text_label, const std::string& text_default,
                               const std::string& font) {
    // The rows are later compared as a whole vector, so the order of the pushes below is part of
    // the expectation. Defaults are spelled as JSON, which is why the position carries escaped
    // quotes and the numbers do not. With "Size", 240, 120 and 520 the second row reads
    // size|slider|Size|Layout|240.0|120.0|520.0|1.0| and its step is the same for every member.
    std::vector<std::string> out = {
        "position|select|Position|Layout|\"" + position + "\"||||positions",
        "size|slider|" + size_label + "|Layout|" + num(def) + "|" + num(lo) + "|" + num(hi) + "|1.0|",
    };
    // An empty extra must add nothing, since a blank row would break both the row comparison and
    // the field count. When given, it is already a complete row and goes between the size and the
    // colors.
    if (!extra.empty()) out.push_back(extra);
    for (const auto& c : colors) out.push_back(c);
    // The key stays textColor for each member; just the label and default vary, as with the
    // perfume bottle's "Label" and its dark "#3a2e20".
    out.push_back("textColor|color|" + text_label + "|Colors|\"" + text_default + "\"||||");
    out.push_back("font|select|Font|Type|\"" + font + "\"||||fonts");
    // The default is a JSON boolean, so it has no quotes.
    out.push_back("showText|toggle|Show timecode|Options|true||||");
    return out;
}

// A color has no range, step or option list, so the row ends in four bars with nothing between
// them. For goldColor, Gold and #d4af37 it gives goldColor|color|Gold|Colors|"#d4af37"||||.
std::string color(const std::string& key, const std::string& label, const std::string& def) {
    return key + "|color|" + label + "|Colors|\"" + def + "\"||||";
}

// One expected table row. The entries are brace-initialized by position, so the two fields must
// keep this order.
struct Member {
    std::string meta;
    // Rows in schema order; their number is also the expected number of defaults.
    std::vector<std::string> fields;
};

// The entries stand in the order in which the visuals must be listed, and tvl-tourbillon must stay
// first because the test locates the pack by that id. Long meta strings are split into adjacent
// literals that join without a separator, so each bar, comma and space has to be inside the
// quotes.
std::vector<Member> members() {
    return {
        {"tvl-tourbillon|Tourbillon|An open-heart watch complication — an ornate cage rotates beat-locked inside a fine "
         "chapter ring above a timecode plate.|Luxe|#d4af37|mood:elegant,mood:mysterious,energy:mid,topic:luxury,"
         "format:music",
         shape("bottom-right", "Size", 240, 120, 520, "",
               {color("goldColor", "Gold", "#d4af37"), color("onyxColor", "Onyx", "#1a1614")}, "Text", "#f4e6c0",
               "oswald")},
        {"tvl-guilloche-disc|Guilloché Disc|A disc of fine engraved arcs that shimmer subtly, ringed by a gold progress "
         "index with applied timecode.|Luxe|#cda434|mood:elegant,mood:focused,energy:low,topic:luxury,format:music",
         shape("bottom-right", "Size", 240, 120, 520, "",
               {color("goldColor", "Gold", "#cda434"), color("engraveColor", "Engraving", "#7a6320"),
                color("baseColor", "Base", "#15120c")},
               "Text", "#f4e6c0", "montserrat")},
        {"tvl-pendant-drop|Pendant Drop|A faceted jewel hangs from a fine chain and descends with progress, its facets "
         "glinting on the beat above an engraved timecode.|Luxe|#e8d9a0|mood:elegant,mood:romantic,energy:low,"
         "topic:luxury,format:music",
         shape("top-center", "Size", 160, 80, 360, "travel|slider|Travel|Layout|360.0|120.0|800.0|1.0|",
               {color("jewelColor", "Jewel", "#e8d9a0"), color("chainColor", "Chain", "#bfa66a")}, "Text", "#f4e6c0",
               "oswald")},
        {"tvl-champagne-gauge|Champagne Gauge|A slender flute fills with champagne as the song plays — bubbles rise and "
         "pop on beats beside an etched timecode.|Luxe|#f5e1a4|mood:elegant,mood:euphoric,energy:mid,topic:luxury,"
         "topic:party,format:music",
         shape("bottom-left", "Size", 300, 140, 560, "",
               {color("glassColor", "Glass", "#cfe2e6"), color("wineColor", "Champagne", "#f5e1a4")}, "Text",
               "#f4e6c0", "montserrat")},
        {"tvl-moon-complication|Moon Complication|A luxury moonphase aperture — a gold moon slides across a midnight "
         "window edged in a fine double rule, timecode in small caps below.|Luxe|#e6c66a|mood:elegant,mood:dreamy,"
         "energy:low,topic:luxury,topic:space,format:music",
         shape("bottom-center", "Size", 260, 120, 540, "",
               {color("moonColor", "Moon", "#e6c66a"), color("skyColor", "Night sky", "#0c1430"),
                color("ruleColor", "Rule", "#d4af37")},
               "Text", "#f4e6c0", "oswald")},
        {"tvl-bracelet-links|Bracelet Links|A horizontal chain of interlocking oval links turns from outline to filled "
         "gold as progress passes; the newest link glints on the beat, the clasp shows the timecode.|Luxe|#d4af37|"
         "mood:elegant,mood:warm,energy:mid,topic:luxury,format:music",
         shape("bottom-center", "Width", 420, 200, 760, "count|slider|Links|Layout|12.0|5.0|24.0|1.0|",
               {color("goldColor", "Gold", "#d4af37"), color("dimColor", "Empty link", "#6b5a2a")}, "Text",
               "#f4e6c0", "montserrat")},
        {"tvl-sunray-dial|Sunray Dial|A dial of fine sunray-brushed lines with a beat-locked sheen sweep, a single gold "
         "hand for progress and a timecode at six.|Luxe|#cba84a|mood:elegant,mood:warm,energy:low,topic:luxury,"
         "format:music",
         shape("bottom-right", "Size", 250, 120, 520, "",
               {color("dialColor", "Dial", "#2a2418"), color("rayColor", "Sunray", "#cba84a"),
                color("handColor", "Hand", "#e9d48a")},
               "Text", "#f4e6c0", "oswald")},
        {"tvl-perfume-bottle|Perfume Bottle|An elegant flacon whose liquid level is the remaining time, with a soft "
         "atomizer puff on each bar and the timecode as its label.|Luxe|#e8c4a0|mood:elegant,mood:romantic,energy:low,"
         "topic:luxury,format:music",
         shape("bottom-left", "Size", 300, 140, 560, "",
               {color("glassColor", "Glass", "#d8cbb6"), color("liquidColor", "Liquid", "#e8c4a0"),
                color("capColor", "Cap", "#d4af37")},
               "Label", "#3a2e20", "montserrat")},
        {"tvl-velvet-rope|Velvet Rope|Two brass stanchions and a sagging velvet rope — a gold bead rides the rope with "
         "progress, timecode tags hanging from each post.|Luxe|#b8860b|mood:elegant,mood:mysterious,energy:mid,"
         "topic:luxury,format:music",
         shape("bottom-center", "Width", 460, 220, 800, "",
               {color("brassColor", "Brass", "#b8860b"), color("ropeColor", "Rope", "#7a1f2b"),
                color("beadColor", "Bead", "#f0d878")},
               "Text", "#f4e6c0", "oswald")},
        {"tvl-signet-seal|Signet Seal|A wax seal embossed with a ring of ticks that stamps on each bar; a fine progress "
         "ring fills around it and the timecode sits in the monogram.|Luxe|#9b1c2e|mood:elegant,mood:epic,energy:mid,"
         "topic:luxury,format:music",
         shape("bottom-right", "Size", 220, 110, 480, "",
               {color("waxColor", "Wax", "#9b1c2e"), color("embossColor", "Emboss", "#6e1320"),
                color("ringColor", "Progress ring", "#d4af37")},
               "Text", "#f4e6c0", "oswald")},
    };
}

// Finds where the pack begins in the full list, then walks the table and the list side by side.
// Each visual is checked for its meta, its schema rows and its defaults, the last both against its
// own schema and against the table's count.
TEST(TimeVisualLuxeManifest, MetaSchemaAndDefaultsMatchTheTables) {
    const auto infos = component::list_time_visuals();
    const auto expected = members();
    // The luxe pack follows the stand-alone time visuals wherever the packs
    // between them stand; find its first member.
    std::size_t first = 0;
    while (first < infos.size() && infos[first].meta.id != "tvl-tourbillon") ++first;
    // Fatal, because the loop indexes up to this bound. If the first id is absent, the search ends
    // at infos.size() and the sum exceeds it, so the test stops here. Other visuals may still
    // follow the pack.
    ASSERT_LE(first + expected.size(), infos.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The members must be contiguous: one inserted between them shifts the later ones and
        // fails their comparisons.
        const auto& info = infos[first + i];
        SCOPED_TRACE(info.meta.id);
        EXPECT_EQ(meta_row(info.meta), expected[i].meta);
        EXPECT_EQ(rows(info.schema), expected[i].fields);
        // Starts as an object, since a default-constructed JSON value is null and would not equal
        // an empty object.
        nlohmann::json defaults = nlohmann::json::object();
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        // Equality works both ways, so a default without a schema field fails just like a field
        // without a default. The order of the keys does not matter.
        EXPECT_EQ(info.default_config, defaults);
        // Catches what the rebuilt object cannot: two fields sharing a key collapse into one entry
        // there. The tourbillon, for example, needs seven: position, size, two colors, text color,
        // font and the toggle.
        EXPECT_EQ(info.default_config.size(), expected[i].fields.size());
    }
}

}  // namespace
