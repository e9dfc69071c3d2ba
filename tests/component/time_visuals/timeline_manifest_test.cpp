// Meta, schema and defaults of the ten timeline time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Fixes the group "Layout" and the closing 1 for the sliders that set how many parts a figure has.
// layout("chapters", "Chapters", 8, 2, 24) becomes slider("chapters", "Chapters", "Layout", 8, 2,
// 24, 1). Route Path and Slider Knob have no such setting and don't use it.
std::string layout(const std::string& key, const std::string& label, double def, double lo, double hi) {
    // The default comes before the two bounds. All three are doubles, so a swapped pair still
    // compiles and would only show up as a different expected schema. In the table below each
    // default lies within its bounds, for instance 14 between 4 and 40 for the peaks.
    return slider(key, label, "Layout", def, lo, hi, 1);
}

// Each entry pairs one string with a list of settings. The string holds six fields split by bars:
// id, name, description, category, colour and comma-separated tags. Long strings are adjacent
// literals that the language joins with nothing between them, so a description broken across lines
// needs its space before the closing quote, while a tag list breaks right after a comma or inside
// a tag list without any space. The colour in the string also appears as the default of one colour
// setting in the same entry, such as #22d3ee for the caret of Year Line, so the two change
// together.
TEST(TimeVisualTimelineManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The settings keep one order throughout: position, size, the part count if there is one,
    // colours ending with textColor, font, and the showText toggle last. Figures at bottom-center
    // label their size "Width"; those in a corner label it "Size". The scene tests of the timeline
    // pack draw with these defaults and work out their numbers from them: 7 stations on a 600 px
    // line, 9 film frames, 14 peaks over 620 px, 4 orbits in 260 px. A changed default therefore
    // has to be carried into those expectations as well.
    expect_pack({
        {"tvtl-dot-line|Dot Line|A horizontal line of chapter dots with a sliding playhead ring; the current time "
         "rides under the playhead.|Timeline|#38bdf8|mood:focused,energy:mid,format:podcast,format:music,topic:story",
         {position("bottom-center"), size("Width", 560, 200, 1200), layout("chapters", "Chapters", 8, 2, 24),
          color("trackColor", "Track", "#3f3f46"), color("fillColor", "Passed", "#38bdf8"),
          color("headColor", "Playhead", "#fafaf9"), color("textColor", "Text", "#fafaf9"), font("montserrat"),
          toggle("showText", "Show timecode")}},
        {"tvtl-segment-blocks|Segment Blocks|Abutting rounded chapter blocks of varied widths that fill up to "
         "progress, with a clock at the right end.|Timeline|#f59e0b|mood:focused,energy:mid,format:podcast,"
         "format:music,topic:story",
         {position("bottom-center"), size("Width", 560, 200, 1200), layout("chapters", "Chapters", 7, 2, 16),
          color("trackColor", "Empty", "#3f3f46"), color("fillColor", "Filled", "#f59e0b"),
          color("textColor", "Text", "#fafaf9"), font("oswald"), toggle("showText", "Show timecode")}},
        {"tvtl-metro-stops|Metro Stops|A metro-map line of station circles; passed stations fill solid, the next one "
         "pulses, with time at the line's end.|Timeline|#34d399|mood:playful,energy:mid,format:podcast,format:music,"
         "topic:city",
         {position("bottom-center"), size("Width", 600, 200, 1200), layout("stops", "Stations", 7, 2, 18),
          color("lineColor", "Line", "#34d399"), color("trackColor", "Ahead", "#3f3f46"),
          color("stationColor", "Station fill", "#0a0a0a"), color("textColor", "Text", "#fafaf9"), font("poppins"),
          toggle("showText", "Show timecode")}},
        {"tvtl-film-frames|Film Frames|A short strip of film-frame cells with sprocket dots; frames before progress "
         "are lit, with a timecode in the margin.|Timeline|#fbbf24|mood:nostalgic,mood:warm,energy:mid,"
         "format:podcast,format:music,topic:story",
         {position("bottom-center"), size("Width", 560, 200, 1200), layout("frames", "Frames", 9, 3, 20),
          color("stripColor", "Strip", "#27272a"), color("fillColor", "Lit frame", "#fbbf24"),
          color("textColor", "Text", "#fafaf9"), font("bebas"), toggle("showText", "Show timecode")}},
        {"tvtl-route-path|Route Path|A gently curving dotted route across a corner with a moving marker and a flag at "
         "the end; time rides near the marker.|Timeline|#f472b6|mood:playful,energy:mid,format:podcast,format:music,"
         "topic:story",
         {position("bottom-left"), size("Size", 320, 120, 700), color("trackColor", "Route", "#52525b"),
          color("fillColor", "Travelled", "#f472b6"), color("markerColor", "Marker", "#fafaf9"),
          color("textColor", "Text", "#fafaf9"), font("poppins"), toggle("showText", "Show timecode")}},
        {"tvtl-breadcrumbs|Breadcrumbs|A diagonal staircase of small chevrons that light up as progress passes them, "
         "with a clock at the last chevron.|Timeline|#a78bfa|mood:focused,energy:mid,format:podcast,format:music,"
         "topic:story",
         {position("bottom-left"), size("Size", 300, 120, 640), layout("steps", "Steps", 8, 3, 20),
          color("trackColor", "Pending", "#3f3f46"), color("fillColor", "Reached", "#a78bfa"),
          color("textColor", "Text", "#fafaf9"), font("oswald"), toggle("showText", "Show timecode")}},
        {"tvtl-slider-knob|Slider Knob|A long minimalist slider rail with a knob and a buffered-ahead tint, showing "
         "elapsed and remaining at each end.|Timeline|#fafaf9|mood:calm,mood:elegant,energy:low,format:podcast,"
         "format:music",
         {position("bottom-center"), size("Width", 640, 240, 1300), color("trackColor", "Rail", "#3f3f46"),
          color("fillColor", "Elapsed", "#fafaf9"), color("bufferColor", "Buffered", "#71717a"),
          color("textColor", "Text", "#fafaf9"), font("montserrat"), toggle("showText", "Show times")}},
        {"tvtl-year-line|Year Line|An era rule with major and minor tick hierarchy and a sliding caret, with "
         "percentage and clock stacked at one end.|Timeline|#22d3ee|mood:nostalgic,mood:focused,energy:mid,"
         "format:podcast,format:music,topic:story",
         {position("bottom-center"), size("Width", 640, 240, 1300), layout("majors", "Major ticks", 6, 2, 16),
          color("ruleColor", "Rule", "#52525b"), color("caretColor", "Caret", "#22d3ee"),
          color("textColor", "Text", "#fafaf9"), font("teko"), toggle("showText", "Show readout")}},
        {"tvtl-peaks-profile|Peaks Profile|A mountain-profile polyline that fills below as progress advances; a "
         "climber dot rides the front edge with time above.|Timeline|#fb7185|mood:epic,mood:uplifting,energy:mid,"
         "format:podcast,format:music,topic:nature",
         {position("bottom-center"), size("Width", 620, 240, 1300), layout("peaks", "Peaks", 14, 4, 40),
          color("trackColor", "Outline", "#52525b"), color("fillColor", "Filled", "#fb7185"),
          color("climberColor", "Climber", "#fafaf9"), color("textColor", "Text", "#fafaf9"), font("oswald"),
          toggle("showText", "Show timecode")}},
        {"tvtl-orbit-map|Orbit Map|Concentric orbit rings each carrying a comet at a beat-locked rate; the outer "
         "orbit's sweep tracks whole-song progress.|Timeline|#818cf8|mood:dreamy,mood:mysterious,energy:mid,"
         "format:podcast,format:music,topic:space",
         {position("bottom-right"), size("Size", 260, 100, 560), layout("orbits", "Orbits", 4, 2, 6),
          color("orbitColor", "Orbit ring", "#3f3f46"), color("cometColor", "Comet", "#818cf8"),
          color("sweepColor", "Sweep", "#c7d2fe"), color("textColor", "Text", "#fafaf9"), font("poppins"),
          toggle("showText", "Show timecode")}},
    });
}

}  // namespace
