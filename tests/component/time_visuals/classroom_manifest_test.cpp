// Meta, schema and defaults of the lecture, focus and study time visuals,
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

// The parameter is a double, so whole numbers are dumped as JSON floats and keep a fraction:
// num(360) gives "360.0" and num(0.05) gives "0.05". Taking an integer type here would produce
// "360", a different text in every slider row, and the rows are compared as plain strings.
std::string num(double v) { return nlohmann::json(v).dump(); }

// A field row has nine columns separated by eight bars: key, control, label, group, default, then
// minimum, maximum and step, which stay empty here, and the options. The default is in JSON form,
// so a string keeps its quotes: position("top-left") gives
// `position|select|Position|Layout|"top-left"||||positions`. The last column holds the word
// "positions" instead of a spelled-out option list.
std::string position(const std::string& def) { return "position|select|Position|Layout|\"" + def + "\"||||positions"; }
// Same shape as the position row, with "fonts" in the options column. Key, label and group are
// fixed, so a member can differ only in its default font.
std::string font(const std::string& def) { return "font|select|Font|Type|\"" + def + "\"||||fonts"; }
// The options column is empty, which is why the row ends in four bare bars after the default. The
// hex value is matched as text, so letter case counts: "#FAFAF9" would not equal "#fafaf9".
std::string color(const std::string& key, const std::string& label, const std::string& def) {
    return key + "|color|" + label + "|Colors|\"" + def + "\"||||";
}
// The default comes before the bounds, and these are adjacent doubles, so swapped arguments still
// compile and show up only as a failed row. For example, slider("pulse", "Beat pulse", "Motion",
// 0.5, 0, 1, 0.05) gives `pulse|slider|Beat pulse|Motion|0.5|0.0|1.0|0.05|`. Leaving out the step
// means 1, printed as "1.0".
std::string slider(const std::string& key, const std::string& label, const std::string& group, double def, double lo,
                   double hi, double step = 1) {
    // The closing bar opens the empty options column; without it the row would have eight columns
    // instead of nine. Numbers carry no quotes, unlike the string defaults of the select and color
    // rows.
    return key + "|slider|" + label + "|" + group + "|" + num(def) + "|" + num(lo) + "|" + num(hi) + "|" + num(step) +
           "|";
}
// Covers the common case where key, label and group are all standard: size(360, 160, 720) gives
// `size|slider|Size|Layout|360.0|160.0|720.0|1.0|`. Members whose size has another label or group,
// such as "Chip size" under Type, have to call slider directly.
std::string size(double def, double lo, double hi) { return slider("size", "Size", "Layout", def, lo, hi); }
// The group is fixed to "Options", and the default is the bare JSON word true or false, so
// toggle("showText", "Show remaining", true) gives `showText|toggle|Show
// remaining|Options|true||||`.
std::string toggle(const std::string& key, const std::string& label, bool def) {
    // The parentheses around the conditional are needed: + binds tighter than ?:, so without them
    // the whole concatenated string would become the condition and the line would not compile.
    return key + "|toggle|" + label + "|Options|" + (def ? "true" : "false") + "||||";
}
// Shared by the members that use the standard label. A member that words the switch differently,
// like the one with "Show remaining", or uses another key, like showChip, builds its own row with
// toggle. It is initialized before main runs the tests, and toggle depends on no other global, so
// the order of initialization does not matter.
const std::string kShowText = toggle("showText", "Show timecode", true);

// Expected state of one registered time visual. It is an aggregate, filled in place by the nested
// braces of the tables below, so the order of the two members matters: the meta string first, then
// the list of field rows.
struct Member {
    // Six columns separated by bars: id, name, description, category, a hex color and the
    // comma-separated tags. The text is compared whole, so the order of the tags and the
    // punctuation of the description count too.
    std::string meta;
    // One nine-column row for each schema field, in schema order. Its length also serves as the
    // expected number of keys in the default configuration.
    std::vector<std::string> fields;
};

// The pack's members are registered one after the other from `first_id`,
// each with its meta row, its fields in schema order and the defaults of
// those fields as its default configuration.
void expect_pack(const std::string& first_id, const std::vector<Member>& expected) {
    // Held in a local for the whole function, because the loop below keeps references into it.
    const auto infos = component::list_time_visuals();
    // Ends at the index of first_id, or at infos.size() if that id is not registered.
    std::size_t first = 0;
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    // Catches both a missing first_id and a pack that runs past the end of the registry. With ten
    // members expected and first equal to infos.size(), the left side is ten too large and the
    // check fails. It has to be an ASSERT, since the loop would otherwise index beyond infos; that
    // is also why the function returns void.
    ASSERT_LE(first + expected.size(), infos.size()) << first_id;
    // Position decides which entries are paired: expected[i] is held against the entry i places
    // after first_id. A member inserted or moved inside the pack therefore shifts the ones behind
    // it, and each shifted pair reports a mismatch.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& info = infos[first + i];
        // Names the registered id, not the expected one, in the failures below. When the order is
        // wrong, the trace shows what actually sits at this position.
        SCOPED_TRACE(info.meta.id);
        // The checks in the loop are EXPECTs, so a single run reports the meta, schema and default
        // differences of all members instead of stopping at the first.
        EXPECT_EQ(meta_row(info.meta), expected[i].meta);
        // Compares whole vectors, so a missing, extra or reordered field fails as well as a
        // changed one.
        EXPECT_EQ(rows(info.schema), expected[i].fields);
        // Starts as an explicit empty object because a default-constructed json is null, and null
        // does not equal {} for a visual without fields.
        nlohmann::json defaults = nlohmann::json::object();
        // Objects compare by key, so field order plays no part here; the row comparison covers
        // that. Assigning through the key also means that two fields with the same key collapse
        // into one entry, with the later default winning.
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        // Default configuration and schema have to agree in both directions: a key present in only
        // one of them fails, and so does a differing value. Numbers compare by value, so 360 and
        // 360.0 count as equal here, though not in the text rows.
        EXPECT_EQ(info.default_config, defaults);
        // Catches duplicate keys, which the comparison above can miss. Six rows with one key used
        // twice would leave only five entries in both objects, equal to each other but short of
        // the six expected.
        EXPECT_EQ(info.default_config.size(), expected[i].fields.size());
    }
}

// Ten members, looked up from the lesson ruler onwards. Most place themselves with a position
// field, but the tab row has an "anchor" select limited to the top and bottom edge, so its row is
// written by hand, with each option as value=label followed by a comma.
TEST(TimeVisualClassroomManifest, LecturePack) {
    // Common end of the tag list, with a leading comma because it is appended straight after the
    // energy tag. Members with other topics, such as topic:business, spell out their tags in full.
    // Being a std::string, it also makes the + after a string literal valid.
    const std::string study = ",topic:study,format:podcast";
    expect_pack(
        "tvlc-lesson-ruler",
        {
            {"tvlc-lesson-ruler|Lesson Ruler|A ruler strip with major and minor tick marks and a slider marker at "
             "progress, the timecode floating above it.|Lecture|#f59e0b|mood:focused,mood:calm,energy:low" + study,
             {position("bottom-center"), size(360, 160, 720), slider("divisions", "Major ticks", "Layout", 10, 4, 20),
              color("rulerColor", "Ruler", "#a8a29e"), color("markerColor", "Marker", "#f59e0b"),
              color("textColor", "Timecode", "#fafaf9"), font("oswald"), kShowText}},
            {"tvlc-part-pips|Part Pips|Course-part dots with the active part ringed and pulsing on every beat, the "
             "clock set beside them.|Lecture|#22c55e|mood:focused,mood:uplifting,energy:mid" + study,
             {position("bottom-left"), size(220, 100, 460), slider("parts", "Parts", "Layout", 5, 2, 9),
              color("trackColor", "Upcoming", "#44403c"), color("doneColor", "Passed", "#22c55e"),
              color("activeColor", "Active ring", "#86efac"), color("textColor", "Clock", "#fafaf9"), font("oswald"),
              slider("pulse", "Beat pulse", "Motion", 0.5, 0, 1, 0.05)}},
            {"tvlc-checklist-ticks|Checklist Ticks|A vertical mini-checklist whose rows get a hand tick as progress "
             "crosses each one's fraction, time at the top.|Lecture|#22c55e|mood:focused,mood:uplifting,energy:low,"
             "topic:study,topic:business,format:podcast",
             {position("bottom-right"), size(200, 100, 420), slider("items", "Items", "Layout", 5, 3, 8),
              color("boxColor", "Boxes", "#78716c"), color("tickColor", "Ticks", "#22c55e"),
              color("textColor", "Time", "#fafaf9"), font("oswald"), kShowText}},
            {"tvlc-chapter-ring|Chapter Ring|A ring divided into gapped chapter segments that fill with the accent as "
             "they pass, the clock centered beneath.|Lecture|#f59e0b|mood:focused,mood:calm,energy:mid" + study,
             {position("bottom-right"), size(180, 90, 360), slider("chapters", "Chapters", "Layout", 8, 3, 16),
              color("trackColor", "Track", "#44403c"), color("fillColor", "Passed", "#f59e0b"),
              color("textColor", "Clock", "#fafaf9"), font("oswald"), kShowText}},
            {"tvlc-chalk-line|Chalk Line|A hand-drawn-feel progress line wobbling across a small board panel, the time "
             "chalked above in dusty color.|Lecture|#e7e5e4|mood:nostalgic,mood:warm,energy:low" + study,
             {position("bottom-center"), size(380, 160, 720), color("boardColor", "Board", "#1c2b24"),
              color("chalkColor", "Chalk", "#e7e5e4"), color("trackColor", "Track", "#5f6b64"), font("poppins"),
              kShowText}},
            {"tvlc-page-count|Page Count|A page x / y readout driven by progress over N pages, with a turning-corner "
             "triangle that flips each page and a timecode.|Lecture|#f59e0b|mood:focused,mood:calm,energy:low" + study,
             {position("bottom-right"), size(180, 90, 380), slider("pages", "Pages", "Layout", 12, 3, 40),
              color("paperColor", "Paper", "#f5f5f4"), color("inkColor", "Ink", "#292524"),
              color("accentColor", "Corner", "#f59e0b"), font("oswald"), kShowText}},
            {"tvlc-timer-slab|Timer Slab|A rounded slab carrying a bold elapsed timer over a thin under-rule that "
             "drains with the remaining fraction.|Lecture|#0ea5e9|mood:focused,mood:calm,energy:mid,topic:business,"
             "format:podcast",
             {position("bottom-left"), size(200, 100, 440), color("slabColor", "Slab", "#1c1917"),
              color("textColor", "Timer", "#fafaf9"), color("railColor", "Remaining rail", "#0ea5e9"),
              font("bebas")}},
            {"tvlc-percent-dial|Percent Dial|A small semicircle gauge sweeping 0 to 100 percent, with the percentage "
             "and clock stacked beside it.|Lecture|#22c55e|mood:focused,mood:uplifting,energy:mid,topic:business,"
             "topic:science,format:podcast",
             {position("bottom-left"), size(200, 100, 420), color("trackColor", "Track", "#44403c"),
              color("fillColor", "Fill", "#22c55e"), color("pctColor", "Percent", "#fafaf9"),
              color("textColor", "Clock", "#a8a29e"), font("oswald")}},
            {"tvlc-tab-progress|Tab Progress|A row of folder-tab shapes that tint as they are passed, with the current "
             "time set inside the active tab.|Lecture|#0ea5e9|mood:focused,mood:calm,energy:mid,topic:business,"
             "format:podcast",
             {"anchor|select|Anchor|Layout|\"top\"||||top=Top edge,bottom=Bottom edge,", size(60, 28, 130),
              slider("tabs", "Tabs", "Layout", 6, 3, 10), color("trackColor", "Upcoming", "#3f3f46"),
              color("doneColor", "Passed", "#0ea5e9"), color("activeColor", "Active", "#38bdf8"),
              color("textColor", "Time", "#fafaf9"), font("oswald")}},
            {"tvlc-milestone-flags|Milestone Flags|A baseline with small flag posts at the fifths; passed flags raise "
             "up and wave, with a clock at the line's end.|Lecture|#ef4444|mood:uplifting,mood:playful,energy:mid" +
                 study,
             {position("bottom-center"), size(360, 160, 720), color("lineColor", "Baseline", "#a8a29e"),
              color("flagColor", "Passed flag", "#ef4444"), color("postColor", "Posts", "#78716c"),
              color("textColor", "Clock", "#fafaf9"), font("oswald"), kShowText}},
        });
}

// Tags are written out in full for each member here, since the topic varies between study, space
// and none at all. Some descriptions contain an em dash, which is part of the compared text and
// cannot be replaced by a hyphen.
TEST(TimeVisualClassroomManifest, FocusPack) {
    // Key and default color are the same throughout this pack, so only the label is a parameter.
    // The session clock passes "Elapsed" because its second color is labeled "Total"; the others
    // keep "Text".
    const auto text = [](const std::string& label = "Text") { return color("textColor", label, "#fafaf9"); };
    // Fixes the group to "Motion" and makes the step explicit at each call: 0.05 for the pulse
    // strengths, which run from 0 to 1, and 1 for the beat counts, which run from 1 to 16. The
    // tally's mark limit belongs to Layout and so goes through slider.
    const auto motion = [](const std::string& key, const std::string& label, double def, double lo, double hi,
                           double step) { return slider(key, label, "Motion", def, lo, hi, step); };
    // The id is given twice, here to find the start of the pack and again in the first meta row.
    // Both have to change together if the leading member is renamed or replaced.
    expect_pack(
        "tvfc-pomodoro",
        {
            {"tvfc-pomodoro|Pomodoro Ring|A clean timer ring fills over the song with a soft dot riding the head; "
             "elapsed time rests in the center.|Focus|#ef4444|mood:focused,mood:calm,energy:low,topic:study,"
             "format:podcast",
             {position("bottom-right"), size(170, 80, 420), color("trackColor", "Track", "#3f3f46"),
              color("fillColor", "Fill", "#ef4444"), text(), font("poppins"),
              motion("pulse", "Head breath", 0.4, 0, 1, 0.05), kShowText}},
            {"tvfc-breath|Breath Dot|A dot inhales and exhales on a slow four-beat cycle inside a faint count arc, "
             "with a small timecode beside it.|Focus|#5eead4|mood:calm,mood:dreamy,energy:low,topic:study,"
             "format:podcast,format:music",
             {position("bottom-left"), size(150, 70, 360), color("arcColor", "Count arc", "#3f3f46"),
              color("dotColor", "Dot", "#5eead4"), text(), font("montserrat"), kShowText}},
            {"tvfc-hairline|Hairline Edge|A 2px progress line tracing the very top edge of the frame, with a tiny "
             "floating timecode chip at its head.|Focus|#fafaf9|mood:calm,mood:elegant,energy:low,format:podcast,"
             "format:music",
             {"edge|select|Edge|Layout|\"top\"||||top=Top,bottom=Bottom,", slider("size", "Chip size", "Type", 18, 11, 44),
              font("montserrat"), color("trackColor", "Track", "#52525b"), color("fillColor", "Progress", "#fafaf9"),
              color("chipColor", "Chip", "#18181b"), text(), toggle("showChip", "Show timecode chip", true)}},
            {"tvfc-session|Session Clock|An understated elapsed-over-total pair stacked across a thin divider, "
             "breathing almost imperceptibly.|Focus|#e4e4e7|mood:calm,mood:focused,energy:low,topic:study,"
             "format:podcast",
             {position("top-left"), slider("size", "Text size", "Type", 34, 16, 90), font("oswald"), text("Elapsed"),
              color("dimColor", "Total", "#a1a1aa"), color("accent", "Divider", "#e4e4e7"),
              motion("pulse", "Breath", 0.3, 0, 1, 0.05)}},
            {"tvfc-sand|Sand Fill|A small rounded vial fills bottom-up with progress while a few deterministic grains "
             "drift down; time beside it.|Focus|#fbbf24|mood:calm,mood:warm,energy:low,topic:study,format:podcast",
             {position("bottom-right"), size(130, 70, 320), color("glassColor", "Glass", "#52525b"),
              color("sandColor", "Sand", "#fbbf24"), text(), font("montserrat"), kShowText}},
            {"tvfc-orbit|Orbit Dot|A dot orbits a thin circle once every few beats; faint count rings accrue as the "
             "session deepens; time below.|Focus|#818cf8|mood:dreamy,mood:calm,energy:low,topic:space,format:podcast,"
             "format:music",
             {position("bottom-center"), size(160, 80, 380), motion("beatsPerOrbit", "Beats / orbit", 4, 1, 16, 1),
              color("ringColor", "Rings", "#3f3f46"), color("dotColor", "Dot", "#818cf8"), text(),
              font("montserrat"), kShowText}},
            {"tvfc-eclipse|Eclipse Meter|A dark disc slides across a lit disc as progress grows — full eclipse means "
             "the session is done; timecode beneath.|Focus|#f59e0b|mood:dreamy,mood:mysterious,energy:low,"
             "topic:space,format:podcast,format:music",
             {position("bottom-right"), size(150, 70, 360), color("litColor", "Lit disc", "#f59e0b"),
              color("darkColor", "Dark disc", "#18181b"), text(), font("poppins"),
              motion("pulse", "Glow breath", 0.4, 0, 1, 0.05), kShowText}},
            {"tvfc-tally|Tally Pulse|A row of tally-mark strokes — one added every few beats, capped — with the "
             "running clock at the end.|Focus|#a78bfa|mood:focused,mood:calm,energy:low,topic:study,format:podcast",
             {position("bottom-left"), size(200, 100, 480), motion("beatsPerMark", "Beats / mark", 4, 1, 16, 1),
              slider("maxMarks", "Max marks", "Layout", 20, 5, 40), color("markColor", "Marks", "#a78bfa"), text(),
              font("oswald"), kShowText}},
            {"tvfc-zen-arc|Zen Arc|A single incomplete brush-like arc with fat round caps sweeps with progress; the "
             "time rests at its center.|Focus|#fafaf9|mood:calm,mood:dreamy,energy:low,topic:study,format:podcast,"
             "format:music",
             {position("bottom-right"), size(190, 90, 440), color("trackColor", "Track", "#3f3f46"),
              color("inkColor", "Ink", "#fafaf9"), text(), font("poppins"), motion("pulse", "Breath", 0.3, 0, 1, 0.05),
              kShowText}},
            {"tvfc-fade-ticks|Fading Ticks|A circle of tick marks where elapsed ticks fade away and remaining ticks "
             "stay bright; remaining time in the middle.|Focus|#34d399|mood:calm,mood:focused,energy:low,topic:study,"
             "format:podcast",
             {position("bottom-right"), size(180, 90, 420), slider("ticks", "Tick count", "Layout", 60, 24, 120),
              color("remainColor", "Remaining", "#34d399"), color("spentColor", "Spent", "#3f3f46"), text(),
              font("montserrat"), toggle("showText", "Show remaining", true)}},
        });
}

// The text color keeps its key and label but has a different default on light cards and notes, so
// each row states it in full. The pencil line and the ruler edge have no position field; they
// start with layout sliders instead, some with a step of 0.5. The sticky note's tilt has a range
// on both sides of zero and prints as `-6.0|-15.0|15.0|1.0|`.
TEST(TimeVisualClassroomManifest, StudyPack) {
    // Shared by all ten members. The formats come before the topic here, the reverse of the
    // lecture pack's ending, and since tags are compared as text the two endings are not
    // interchangeable.
    const std::string tail = ",format:podcast,format:music,topic:study";
    expect_pack(
        "tvst-timer-card",
        {
            {"tvst-timer-card|Timer Card|A cute rounded flip-style card showing the elapsed clock, with a folded corner "
             "and a gentle beat bob.|Study|#f9a8d4|mood:playful,mood:calm,energy:low" + tail,
             {position("top-left"), size(220, 100, 460), color("cardColor", "Card", "#fdf2f8"),
              color("foldColor", "Fold", "#f9a8d4"), color("textColor", "Text", "#831843"), font("poppins"),
              kShowText}},
            {"tvst-coffee-fill|Coffee Fill|A mug full of coffee that drains as the song plays, with steam wisps rising "
             "and the time beside it.|Study|#a16207|mood:warm,mood:calm,energy:low" + tail,
             {position("bottom-left"), size(180, 90, 380), color("mugColor", "Mug", "#fafaf9"),
              color("coffeeColor", "Coffee", "#7c4a1e"), color("steamColor", "Steam", "#e7e5e4"),
              color("textColor", "Text", "#fafaf9"), font("poppins"), kShowText}},
            {"tvst-task-ticks|Task Ticks|A mini to-do list whose rows tick off as their progress fraction passes, with "
             "the elapsed clock on top.|Study|#34d399|mood:focused,mood:calm,energy:low" + tail,
             {position("top-right"), size(220, 110, 420), slider("rows", "Tasks", "Layout", 5, 3, 9),
              color("boxColor", "Checkbox", "#34d399"), color("lineColor", "Row line", "#a8a29e"),
              color("textColor", "Text", "#fafaf9"), font("poppins"), kShowText}},
            {"tvst-tally-board|Tally Board|A little board of chalk tally strokes grouped in fives that count up with "
             "the beats, clock underneath.|Study|#fde68a|mood:focused,mood:playful,energy:mid" + tail,
             {position("bottom-right"), size(260, 130, 480), slider("groups", "Max groups", "Layout", 6, 2, 10),
              color("boardColor", "Board", "#1f2937"), color("chalkColor", "Chalk", "#fde68a"),
              color("textColor", "Text", "#fafaf9"), font("poppins"), kShowText}},
            {"tvst-sticky-clock|Sticky Clock|A pastel sticky-note square, slightly rotated with a peeling corner, the "
             "timecode written across it.|Study|#fde047|mood:playful,mood:warm,energy:low" + tail,
             {position("top-right"), size(200, 100, 420), slider("tilt", "Tilt", "Layout", -6, -15, 15),
              color("noteColor", "Note", "#fef08a"), color("peelColor", "Peel", "#fde047"),
              color("textColor", "Text", "#713f12"), font("pacifico"), kShowText}},
            {"tvst-pencil-line|Pencil Line|A pencil drawing a progress line across the frame footer, the time floating "
             "above its tip.|Study|#f59e0b|mood:focused,mood:warm,energy:low" + tail,
             {slider("size", "Pencil size", "Layout", 120, 60, 260), slider("inset", "Side inset", "Layout", 6, 0, 18, 0.5),
              color("lineColor", "Drawn line", "#fbbf24"), color("bodyColor", "Pencil", "#f59e0b"),
              color("woodColor", "Wood", "#fcd9b6"), color("textColor", "Text", "#fafaf9"), font("poppins"),
              kShowText}},
            {"tvst-ruler-edge|Ruler Edge|A ruler strip along the bottom edge with cm-style tick hierarchy and a "
             "sliding highlight marking progress.|Study|#fbbf24|mood:focused,mood:calm,energy:low" + tail,
             {slider("height", "Strip height", "Layout", 7, 4, 14, 0.5), slider("ticks", "Tick count", "Layout", 40, 16, 80),
              color("rulerColor", "Ruler", "#fef3c7"), color("tickColor", "Ticks", "#92400e"),
              color("markColor", "Marker", "#f59e0b"), color("textColor", "Text", "#451a03"), font("poppins"),
              kShowText}},
            {"tvst-grade-dial|Grade Dial|A circular score dial filling toward 100% — the percent inside, the clock "
             "below; finishing is acing it.|Study|#22c55e|mood:focused,mood:uplifting,energy:mid" + tail,
             {position("bottom-right"), size(180, 90, 360), color("trackColor", "Track", "#27272a"),
              color("fillColor", "Fill", "#22c55e"), color("textColor", "Text", "#fafaf9"), font("poppins"),
              kShowText}},
            {"tvst-eraser-trail|Eraser Trail|An eraser sliding along a line, rubbing it out — solid ahead, crumb dots "
             "behind, the time above.|Study|#f472b6|mood:playful,mood:calm,energy:low" + tail,
             {position("bottom-center"), size(360, 180, 720), color("lineColor", "Line", "#52525b"),
              color("eraserColor", "Eraser", "#f9a8d4"), color("crumbColor", "Crumbs", "#a8a29e"),
              color("textColor", "Text", "#fafaf9"), font("poppins"), kShowText}},
            {"tvst-page-corner|Page Corner|A folded page-corner dog-ear that peels further open with progress, the "
             "timecode tucked along the fold.|Study|#fafaf9|mood:calm,mood:focused,energy:low" + tail,
             {position("top-right"), size(200, 100, 420), color("pageColor", "Page back", "#e7e5e4"),
              color("foldColor", "Fold front", "#fafaf9"), color("creaseColor", "Crease", "#a8a29e"),
              color("textColor", "Text", "#44403c"), font("poppins"), kShowText}},
        });
}

}  // namespace
