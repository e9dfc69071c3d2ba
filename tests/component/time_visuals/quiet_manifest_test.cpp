// Meta, schema and defaults of the minimal, nature and ambient time visuals,
// against the packs' tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace {

using component::testing::tv::meta_row;
using component::testing::tv::rows;

// Checks three packs of time visuals in the registry against the exact meta text, schema fields
// and defaults written out here. Small builders turn a field's settings into one pipe-separated
// row: key, type, label, group, default, minimum, maximum, step, options. Each test lists its pack
// as Member entries made of such rows, and expect_pack finds the pack's first id in the registry
// and compares entry by entry with what meta_row and rows return. Numbers are printed by
// nlohmann::json, so a slider default of 22 has to read 22.0 in its row, while 0.05 stays 0.05.
std::string num(double v) { return nlohmann::json(v).dump(); }

// The default sits in escaped quotes because string defaults appear in a row as JSON text. The
// four bars after it leave minimum, maximum and step empty and lead to the options column, which
// holds the word positions instead of a spelled-out list.
std::string position(const std::string& def) { return "position|select|Position|Layout|\"" + def + "\"||||positions"; }
// Same layout as the position row, with fonts in the options column. Only the default varies
// between visuals; the key, label and the Type group are fixed, so a visual that needs another
// label can't use this builder.
std::string font(const std::string& def) { return "font|select|Font|Type|\"" + def + "\"||||fonts"; }
// Colours always land in the Colors group. The row ends in four bars because the three numeric
// columns and the options are all empty; dropping one would make every colour comparison fail.
std::string color(const std::string& key, const std::string& label, const std::string& def) {
    return key + "|color|" + label + "|Colors|\"" + def + "\"||||";
}
// Whole-number arguments are converted to double on the way in, so limits written as 12 and 60 are
// expected as 12.0 and 60.0. The step defaults to 1, and fractional sliders such as pulse have to
// pass their own.
std::string slider(const std::string& key, const std::string& label, const std::string& group, double def, double lo,
                   double hi, double step = 1) {
    // The last bar opens an empty options column. For example, the Hairline text size becomes
    // size|slider|Text size|Type|22.0|12.0|60.0|1.0| with nothing after the final bar.
    return key + "|slider|" + label + "|" + group + "|" + num(def) + "|" + num(lo) + "|" + num(hi) + "|" + num(step) +
           "|";
}
// Toggles are always placed in the Options group. Their default is a bare true or false, without
// the quotes that the select and colour defaults carry.
std::string toggle(const std::string& key, const std::string& label, bool def) {
    // The parentheses around the conditional are needed because + binds tighter than ?:, so
    // without them the whole joined string would be taken as the condition.
    return key + "|toggle|" + label + "|Options|" + (def ? "true" : "false") + "||||";
}
// Shared by the visuals whose timecode can be hidden and is shown by default. Side Rail spells out
// its own toggle instead, since its key is showChip and its label differs.
const std::string kShowText = toggle("showText", "Show timecode", true);
// Options are written as value=Label, each followed by a comma, so the comma after the last one
// belongs to the format. This is a constant and not a function because the visuals that use it all
// start at the bottom edge.
const std::string kEdge = "edge|select|Edge|Layout|\"bottom\"||||bottom=Bottom,top=Top,";
// Unlike the edge row, the default is a parameter: Side Rail starts on the right and Gradient
// Meter on the left. The order of the options is part of the comparison, left first in both cases.
std::string side(const std::string& def) {
    return "side|select|Side|Layout|\"" + def + "\"||||left=Left,right=Right,";
}

// One expected visual. The tests fill it by brace initialisation, so the two members have to stay
// in this order: the meta row first, then the list of field rows.
struct Member {
    // Id, name, description, category, colour and comma-separated tags, joined by bars. It is
    // compared as one string, so the order of the tags counts as much as their content.
    std::string meta;
    // One row per schema field. The vector is compared whole, so a moved field fails just as a
    // missing or changed one does.
    std::vector<std::string> fields;
};

// The pack's members are registered one after the other from `first_id`,
// each with its meta row, its fields in schema order and the defaults of
// those fields as its default configuration.
void expect_pack(const std::string& first_id, const std::vector<Member>& expected) {
    // This is the list of all time visuals, not just one pack, which is why the start of the pack
    // has to be searched for before anything is compared.
    const auto infos = component::list_time_visuals();
    // If the id isn't found, the loop stops with first equal to infos.size(). Each pack is located
    // by its own first id, so registering other packs before it shifts the index without breaking
    // the test.
    std::size_t first = 0;
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    // Guards the indexing below. With an unknown id and ten expected members the sum exceeds the
    // list size by ten, so the assertion fails and returns from this function before infos is read
    // out of range. The id is printed because no trace is active yet.
    ASSERT_LE(first + expected.size(), infos.size()) << first_id;
    // Position matters here: expected[i] is matched with the i-th entry after the first id, not
    // looked up by its own id. A visual inserted in the middle of a pack therefore makes it and
    // the ones behind it mismatch.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& info = infos[first + i];
        // Adds the registered id to each failure message in this round of the loop. The checks
        // below use EXPECT, so one run goes on to report the remaining differences and the
        // remaining members.
        SCOPED_TRACE(info.meta.id);
        // The comparison is byte for byte, including the dashes in some descriptions, so an edit
        // to a visual's wording has to be made in this table as well.
        EXPECT_EQ(meta_row(info.meta), expected[i].meta);
        EXPECT_EQ(rows(info.schema), expected[i].fields);
        // Starts as an explicit empty object because a default-constructed json value is null, and
        // null isn't equal to {}. A schema without fields would otherwise fail against an empty
        // default configuration.
        nlohmann::json defaults = nlohmann::json::object();
        // Builds the expected configuration from the registered schema itself, so defaults are
        // written once, in the field rows, and needn't be repeated as JSON in the tests.
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        EXPECT_EQ(info.default_config, defaults);
        // Catches repeated keys. Two fields sharing a key would collapse into one entry in the
        // object above and could still compare equal, but the configuration would then hold fewer
        // entries than there are expected rows.
        EXPECT_EQ(info.default_config.size(), expected[i].fields.size());
    }
}

// Begins with a comma because it is appended to a mood and an energy tag. Hairline's tags thus end
// up as mood:calm,energy:low,format:music,format:podcast.
const std::string kMinimalTags = ",format:music,format:podcast";

// The fields are written out in full for each visual because their order varies within the pack.
// Hairline has its font ahead of the colours, for instance, while Dot Orbit has it after them.
TEST(TimeVisualQuietManifest, MinimalPack) {
    // Text colour has the same default across this pack, and only the label changes: Fraction
    // calls it Current and Counterweight calls it Elapsed, both still under the key textColor.
    const auto text = [](const std::string& label = "Text") { return color("textColor", label, "#fafaf9"); };
    expect_pack(
        "tvm-hairline",
        {
            {"tvm-hairline|Hairline|A 1px full-width progress hairline at the frame edge, with a tiny timecode "
             "floating over the playhead.|Minimal|#fafaf9|mood:calm,energy:low" + kMinimalTags,
             {kEdge, slider("size", "Text size", "Type", 22, 12, 60), font("montserrat"),
              color("trackColor", "Track", "#52525b"), color("fillColor", "Progress", "#fafaf9"), text(), kShowText}},
            {"tvm-dot-orbit|Dot Orbit|A single dot orbits a faint ring exactly once over the song, with the timecode "
             "resting in the center.|Minimal|#e4e4e7|mood:calm,energy:low" + kMinimalTags,
             {position("bottom-right"), slider("size", "Size", "Layout", 150, 70, 360),
              color("ringColor", "Ring", "#52525b"), color("dotColor", "Dot", "#e4e4e7"), text(), font("montserrat"),
              kShowText}},
            {"tvm-bracket-corner|Bracket Corner|Elegant thin corner brackets frame a small timecode; the brackets "
             "gently breathe on the beat.|Minimal|#fafaf9|mood:elegant,energy:low" + kMinimalTags,
             {position("bottom-right"), slider("size", "Text size", "Type", 30, 14, 80), font("oswald"),
              color("bracketColor", "Brackets", "#fafaf9"), text(), color("dimColor", "Duration", "#a1a1aa"),
              slider("pulse", "Beat breath", "Motion", 0.5, 0, 1, 0.05), toggle("showDuration", "Show duration", true)}},
            {"tvm-ticker-tape|Ticker Tape|A minimal ruler strip of tick marks; the current-time tick stands taller and "
             "carries the label.|Minimal|#fbbf24|mood:focused,energy:mid" + kMinimalTags,
             {kEdge, slider("ticks", "Tick count", "Layout", 40, 12, 96), slider("size", "Text size", "Type", 22, 12, 56),
              font("oswald"), color("tickColor", "Ticks", "#71717a"), color("accent", "Active tick", "#fbbf24"),
              text()}},
            {"tvm-fraction|Fraction|Current over total as a stacked typographic fraction; the hairline divider doubles "
             "as a progress bar.|Minimal|#fafaf9|mood:elegant,energy:low" + kMinimalTags,
             {position("bottom-right"), slider("size", "Text size", "Type", 40, 16, 100), font("montserrat"),
              text("Current"), color("dimColor", "Total", "#a1a1aa"), color("accent", "Progress", "#fafaf9")}},
            {"tvm-pulse-ring|Pulse Ring|A thin ring traces the song's progress as an arc, with a soft pulse on each "
             "beat.|Minimal|#34d399|mood:calm,energy:mid" + kMinimalTags,
             {position("bottom-right"), slider("size", "Size", "Layout", 150, 70, 360),
              color("trackColor", "Track", "#3f3f46"), color("accent", "Progress", "#34d399"), text(), font("poppins"),
              slider("pulse", "Beat pulse", "Motion", 0.5, 0, 1, 0.05), kShowText}},
            {"tvm-baseline-dot|Baseline Dot|Ten tiny dots mark each tenth of the song and a sliding underline tracks "
             "progress; passed dots brighten.|Minimal|#fafaf9|mood:focused,energy:low" + kMinimalTags,
             {position("bottom-center"), slider("size", "Width", "Layout", 240, 120, 520),
              color("dimColor", "Pending", "#52525b"), color("accent", "Passed", "#fafaf9"), text(),
              font("montserrat"), kShowText}},
            {"tvm-side-rail|Side Rail|A vertical progress rail on the edge with a small timecode chip sliding down as "
             "the song plays.|Minimal|#60a5fa|mood:calm,energy:low" + kMinimalTags,
             {side("right"), slider("size", "Chip size", "Type", 22, 12, 50), font("montserrat"),
              color("trackColor", "Rail", "#3f3f46"), color("accent", "Progress", "#60a5fa"), text(),
              toggle("showChip", "Show timecode chip", true)}},
            {"tvm-counterweight|Counterweight|Elapsed time at one end, remaining at the other, joined by a hairline "
             "whose balance point marks progress.|Minimal|#fafaf9|mood:elegant,energy:low" + kMinimalTags,
             {kEdge, slider("size", "Text size", "Type", 24, 12, 60), font("montserrat"), text("Elapsed"),
              color("dimColor", "Remaining", "#a1a1aa"), color("accent", "Balance", "#fafaf9")}},
            {"tvm-eclipse|Eclipse|Two thin overlapping circles; one slides across the other as the song plays — full "
             "eclipse means done.|Minimal|#f5f5f4|mood:dreamy,energy:low" + kMinimalTags,
             {position("bottom-right"), slider("size", "Size", "Layout", 150, 70, 360),
              color("fixedColor", "Fixed circle", "#52525b"), color("movingColor", "Moving circle", "#f5f5f4"), text(),
              font("montserrat"), slider("pulse", "Beat shimmer", "Motion", 0.4, 0, 1, 0.05), kShowText}},
        });
}

// The visuals of this pack share one field order, so a local helper assembles the rows and each
// entry passes just the parts that differ. The category in the meta rows is Organic, although the
// ids start with tvn.
TEST(TimeVisualQuietManifest, NaturePack) {
    // position, size, the optional extra slider, four colours, font, showText.
    const auto shape = [](const std::string& pos, const std::string& size_label, double def, double lo, double hi,
                          std::vector<std::string> own, const std::string& font_default) {
        // The size slider is in the Layout group and keeps the default step of 1. Its label is a
        // parameter, as some visuals name it Length, Height or Width.
        std::vector<std::string> out = {position(pos), slider("size", size_label, "Layout", def, lo, hi)};
        // The visual's own rows go between size and font in the order given, so an extra slider
        // has to come first in the list. Lotus Bloom passes one slider and four colours, giving
        // nine rows in total; Moon Phase passes four colours and gets eight.
        out.insert(out.end(), own.begin(), own.end());
        out.push_back(font(font_default));
        out.push_back(kShowText);
        return out;
    };
    // Ends in an open topic: that each entry completes, with water for Tide Line and Rain Gauge
    // and nature for the others. An entry that leaves the word out would expect an empty topic.
    const std::string tail = ",format:music,format:podcast,topic:";
    expect_pack(
        "tvn-moon-phase",
        {
            {"tvn-moon-phase|Moon Phase|A moon that waxes from new to full across the song, beneath a quiet field of "
             "stars.|Organic|#e7e5e4|mood:dreamy,energy:low" + tail + "nature",
             shape("top-right", "Size", 200, 90, 460,
                   {color("moonColor", "Moon", "#f5f5f4"), color("shadowColor", "Shadow", "#1c1917"),
                    color("starColor", "Stars", "#a8a29e"), color("textColor", "Text", "#e7e5e4")},
                   "montserrat")},
            {"tvn-sun-arc|Sun Arc|A sun travelling a dotted arc from dawn to dusk; the sky halo warms as it "
             "sets.|Organic|#fbbf24|mood:warm,energy:low" + tail + "nature",
             shape("bottom-center", "Size", 300, 140, 620,
                   {color("sunColor", "Dawn sun", "#fbbf24"), color("setColor", "Dusk sun", "#f97316"),
                    color("arcColor", "Arc", "#78716c"), color("textColor", "Text", "#fafaf9")},
                   "poppins")},
            {"tvn-hourglass|Hourglass|An elegant hourglass — the top sand drains into the bottom as the song "
             "plays.|Organic|#d6b06a|mood:calm,energy:low" + tail + "nature",
             shape("bottom-right", "Size", 220, 100, 480,
                   {color("frameColor", "Frame", "#a8a29e"), color("sandColor", "Sand", "#d6b06a"),
                    color("glassColor", "Glass", "#e7e5e4"), color("textColor", "Text", "#fafaf9")},
                   "montserrat")},
            {"tvn-growing-vine|Growing Vine|A curved vine draws itself across an edge with progress, sprouting leaves "
             "as it grows.|Organic|#65a30d|mood:calm,energy:low" + tail + "nature",
             shape("bottom-center", "Length", 540, 200, 900,
                   {color("vineColor", "Vine", "#4d7c0f"), color("leafColor", "Leaf", "#65a30d"),
                    color("tipColor", "Tip bud", "#a3e635"), color("textColor", "Text", "#fafaf9")},
                   "poppins")},
            {"tvn-tide-line|Tide Line|Gentle waves rise inside a tall glass column as the song plays, swaying with the "
             "beat.|Organic|#38bdf8|mood:calm,energy:low" + tail + "water",
             shape("bottom-left", "Height", 320, 140, 600,
                   {color("waterColor", "Water", "#38bdf8"), color("deepColor", "Deep", "#0369a1"),
                    color("glassColor", "Glass", "#cbd5e1"), color("textColor", "Text", "#f0f9ff")},
                   "montserrat")},
            {"tvn-lotus-bloom|Lotus Bloom|A lotus whose petals open progressively with the song; the timecode rests "
             "at its heart.|Organic|#f9a8d4|mood:romantic,energy:low" + tail + "nature",
             shape("bottom-right", "Size", 240, 120, 520,
                   {slider("petals", "Petals", "Layout", 8, 5, 14), color("petalColor", "Petal", "#f9a8d4"),
                    color("innerColor", "Inner", "#fbcfe8"), color("centerColor", "Center", "#fde68a"),
                    color("textColor", "Text", "#7c2d51")},
                   "poppins")},
            {"tvn-season-ring|Season Ring|A four-season ring with a leaf marker orbiting once across the whole "
             "song.|Organic|#84cc16|mood:nostalgic,energy:low" + tail + "nature",
             shape("top-left", "Size", 220, 110, 480,
                   {color("springColor", "Spring", "#84cc16"), color("summerColor", "Summer", "#facc15"),
                    color("autumnColor", "Autumn", "#ea580c"), color("winterColor", "Winter", "#93c5fd")},
                   "montserrat")},
            {"tvn-firefly-jar|Firefly Jar|Fireflies in a jar light up one-by-one with progress, drifting and pulsing "
             "on the beat.|Organic|#fde047|mood:dreamy,energy:mid" + tail + "nature",
             shape("bottom-right", "Size", 240, 120, 500,
                   {slider("count", "Fireflies", "Layout", 16, 6, 36), color("glowColor", "Firefly", "#fde047"),
                    color("jarColor", "Jar", "#bbf7d0"), color("lidColor", "Lid", "#a8a29e"),
                    color("textColor", "Text", "#1c1917")},
                   "montserrat")},
            {"tvn-mountain-dial|Mountain Sun Dial|A minimal mountain ridge swept by a sundial shadow edge that tracks "
             "progress.|Organic|#fcd34d|mood:warm,energy:low" + tail + "nature",
             shape("bottom-center", "Width", 520, 220, 900,
                   {color("lightColor", "Lit ridge", "#fcd34d"), color("shadowColor", "Shadowed", "#44403c"),
                    color("skyColor", "Sky glow", "#fb923c"), color("textColor", "Text", "#fafaf9")},
                   "oswald")},
            {"tvn-rain-gauge|Rain Gauge|A slim gauge filling with rippling water, a droplet falling on every "
             "beat.|Organic|#60a5fa|mood:calm,energy:low" + tail + "water",
             shape("bottom-left", "Height", 340, 160, 620,
                   {color("waterColor", "Water", "#60a5fa"), color("gaugeColor", "Gauge", "#94a3b8"),
                    color("dropColor", "Droplet", "#bfdbfe"), color("textColor", "Text", "#f0f9ff")},
                   "oswald")},
        });
}

// Ambient visuals carry two mood tags each and mostly offer an opacity slider built by the helper
// below. Field order varies again, so the rows are listed one by one.
TEST(TimeVisualQuietManifest, AmbientPack) {
    // Label and default can both be replaced, but C++ fills default arguments from the right.
    // Whisper Ticks therefore has to repeat the label Text in order to set its own colour.
    const auto text = [](const std::string& label = "Text", const std::string& def = "#e2e8f0") {
        return color("textColor", label, def);
    };
    const auto opacity = [](double def, const std::string& label = "Opacity") {
        // opacity(0.45) yields opacity|slider|Opacity|Colors|0.45|0.1|1.0|0.05|. Ghost Numerals
        // doesn't go through this helper, because its range is 0.05 to 0.6 in steps of 0.01 and
        // its default of 0.18 lies off the 0.05 grid.
        return slider("opacity", label, "Colors", def, 0.1, 1, 0.05);
    };
    // Energy is part of the shared tail here, since the whole pack is energy:low. Edge Glow
    // appends a topic after it, which has to stay last to match the registered tag order.
    const std::string tail = ",energy:low,format:music,format:podcast";
    expect_pack(
        "tvam-faint-arc",
        {
            {"tvam-faint-arc|Faint Arc|A whisper-thin quarter arc tucked in a corner, sweeping with the song; a micro "
             "timecode rides its tip.|Ambient|#a5b4fc|mood:calm,mood:dreamy" + tail,
             {position("bottom-right"), slider("size", "Size", "Layout", 200, 90, 460),
              color("trackColor", "Track", "#52525b"), color("arcColor", "Arc", "#a5b4fc"), text(), opacity(0.45),
              font("montserrat"), kShowText}},
            {"tvam-dim-orb|Dim Orb|A soft glowing orb that arcs from dim to bright at the song's midpoint and back, a "
             "tiny clock beneath.|Ambient|#fcd34d|mood:warm,mood:dreamy" + tail,
             {position("bottom-right"), slider("size", "Size", "Layout", 170, 80, 420),
              color("orbColor", "Orb", "#fcd34d"), color("coreColor", "Core", "#fffbeb"), text(),
              opacity(0.55, "Peak opacity"), font("poppins"), kShowText}},
            {"tvam-edge-glow|Edge Glow|A soft gradient glow creeps along the bottom edge with progress; a ghost clock "
             "floats at its leading front.|Ambient|#7dd3fc|mood:calm,mood:dreamy" + tail + ",topic:water",
             {kEdge, slider("size", "Glow height", "Layout", 90, 30, 240), color("glowColor", "Glow", "#7dd3fc"),
              text(), opacity(0.4), font("montserrat"), kShowText}},
            {"tvam-ghost-numerals|Ghost Numerals|A large, very low-alpha timecode that haunts the lower frame on a "
             "screen blend — present but barely there.|Ambient|#cbd5e1|mood:mysterious,mood:dreamy" + tail,
             {slider("size", "Size", "Type", 200, 80, 520), font("anton"), text("Numerals"),
              slider("opacity", "Opacity", "Colors", 0.18, 0.05, 0.6, 0.01),
              slider("yOffset", "Vertical", "Layout", 30, -45, 45)}},
            {"tvam-breathing-line|Breathing Line|A short horizontal line breathes longer and shorter on a slow cycle; "
             "its maximum reach is pinned to progress.|Ambient|#c4b5fd|mood:calm,mood:dreamy" + tail,
             {position("bottom-center"), slider("size", "Max width", "Layout", 320, 120, 640),
              color("lineColor", "Line", "#c4b5fd"), text(), opacity(0.5), font("montserrat"), kShowText}},
            {"tvam-mote-clock|Mote Clock|A handful of drifting dust-motes loosely orbit a small timecode on slow "
             "deterministic paths.|Ambient|#bef264|mood:dreamy,mood:nostalgic" + tail,
             {position("bottom-right"), slider("size", "Size", "Layout", 200, 90, 460),
              slider("motes", "Mote count", "Layout", 7, 3, 16), color("moteColor", "Motes", "#bef264"), text(),
              opacity(0.5), font("montserrat")}},
            {"tvam-halo-ring|Halo Ring|A faint double ring whose gap quietly closes as the song completes; the time "
             "rests in the middle.|Ambient|#a5f3fc|mood:dreamy,mood:calm" + tail,
             {position("bottom-right"), slider("size", "Size", "Layout", 180, 80, 440),
              color("ringColor", "Rings", "#a5f3fc"), text(), opacity(0.45), font("poppins"), kShowText}},
            {"tvam-shadow-time|Shadow Time|The clock rendered as a soft dark shadow only — readable over light "
             "backgrounds, ethereal over dark.|Ambient|#1e293b|mood:mysterious,mood:dark" + tail,
             {position("bottom-right"), slider("size", "Size", "Type", 64, 24, 200), font("oswald"),
              color("shadowColor", "Shadow", "#0f172a"), opacity(0.4),
              slider("spread", "Softness", "Colors", 0.5, 0, 1, 0.05), toggle("centiseconds", "Centiseconds", false)}},
            {"tvam-gradient-meter|Gradient Meter|A vertical edge strip whose soft gradient height equals progress — no "
             "hard edges — with the time beside it.|Ambient|#f0abfc|mood:dreamy,mood:calm" + tail,
             {side("left"), slider("size", "Strip width", "Layout", 60, 16, 160), color("meterColor", "Meter", "#f0abfc"),
              text(), opacity(0.4), font("montserrat"), kShowText}},
            {"tvam-whisper-ticks|Whisper Ticks|Sparse minute ticks along the bottom; passed ticks dim, a slow now-tick "
             "pulses, remaining time sits at the right.|Ambient|#94a3b8|mood:calm,mood:focused" + tail,
             {kEdge, slider("maxTicks", "Max ticks", "Layout", 24, 6, 60), color("tickColor", "Ticks", "#94a3b8"),
              color("nowColor", "Now tick", "#e2e8f0"), text("Text", "#cbd5e1"), opacity(0.45), font("montserrat")}},
        });
}

}  // namespace
