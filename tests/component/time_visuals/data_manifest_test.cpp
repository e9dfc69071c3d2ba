// Meta, schema and defaults of the ten data time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// The whole pack goes to expect_pack in one call as a table of ten rows, one for each visual. A
// row states in full what users and saved configurations rely on: the id, the texts, the tags, and
// the keys and defaults of the controls. A change to a key or a default therefore has to be made
// here as well. The scene tests draw with configurations built on these defaults, for example a
// sparkline 460 wide and a bar fill 520 wide, so a new default size also shifts the expected
// coordinates there.
TEST(TimeVisualDataManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The first string of a row is split by bars into id, name, description, category, colour and
    // comma-separated tags. Its pieces are adjacent literals that the compiler joins, so the line
    // breaks mean nothing but a blank at the end of a piece counts. The controls follow: position,
    // size, colours, font, then a toggle where there is one. Sizes give the default before the
    // limits, so 260, 120, 560 starts at 260 within 120 to 560. The colour in the string is also
    // the default of one of the row's colour controls, as #0ea5e9 is for subColor.
    expect_pack({
        {"tvdt-percent-mono|Percent Mono|A large mono percentage of the song complete with a small timecode beneath, "
         "set in a hairline frame.|Data|#0ea5e9|mood:focused,mood:elegant,energy:low,topic:tech,topic:business,"
         "format:podcast",
         {position("bottom-right"), size("Size", 260, 120, 560), color("frameColor", "Frame", "#3f3f46"),
          color("textColor", "Percent", "#fafaf9"), color("subColor", "Timecode", "#0ea5e9"), font("archivo"),
          toggle("showFrame", "Show frame")}},
        {"tvdt-gauge-dial|Gauge Dial|A 240° arc gauge with minor ticks and a clean needle pointing at progress; a "
         "digital clock sits in a slot below.|Data|#f97316|mood:focused,mood:aggressive,energy:mid,topic:tech,"
         "format:podcast",
         {position("bottom-left"), size("Size", 250, 110, 520), color("trackColor", "Track", "#52525b"),
          color("fillColor", "Fill", "#f97316"), color("needleColor", "Needle", "#fafaf9"),
          color("textColor", "Text", "#e7e5e4"), font("oswald"), toggle("showText", "Show clock")}},
        {"tvdt-stat-trio|Stat Trio|Three hairline-separated stat rows — elapsed, remaining and a mini progress bar — "
         "like a compact dashboard panel.|Data|#10b981|mood:focused,mood:calm,energy:low,topic:business,"
         "topic:science,format:podcast",
         {position("top-right"), size("Width", 280, 150, 560), color("lineColor", "Hairlines", "#3f3f46"),
          color("barColor", "Bar", "#10b981"), color("textColor", "Values", "#fafaf9"),
          color("labelColor", "Labels", "#a1a1aa"), font("montserrat")}},
        {"tvdt-sparkline|Sparkline|A deterministic mini line-chart drawn up to the current progress, the head dot "
         "pulsing on the beat with the time at the right.|Data|#8b5cf6|mood:focused,mood:mysterious,energy:mid,"
         "topic:tech,topic:science,format:podcast",
         {position("bottom-center"), size("Width", 460, 200, 900), color("trackColor", "Baseline", "#3f3f46"),
          color("lineColor", "Line", "#8b5cf6"), color("dotColor", "Head", "#c4b5fd"),
          color("textColor", "Text", "#ede9fe"), font("oswald"), toggle("showText", "Show timecode")}},
        {"tvdt-bar-fill|Bar Fill|A thick segmented block bar of 20 cells filling with progress, the percent label "
         "riding the leading fill edge.|Data|#22c55e|mood:focused,mood:uplifting,energy:mid,topic:business,"
         "format:podcast",
         {position("bottom-center"), size("Width", 520, 240, 1000), color("trackColor", "Empty", "#3f3f46"),
          color("fillColor", "Filled", "#22c55e"), color("textColor", "Percent", "#052e16"), font("archivo"),
          toggle("showText", "Show percent")}},
        {"tvdt-tape-counter|Tape Counter|An odometer-style boxed m:ss readout with a tick strip beneath that advances "
         "one notch per beat.|Data|#eab308|mood:nostalgic,mood:focused,energy:mid,topic:retro,topic:tech,"
         "format:podcast",
         {position("top-left"), size("Size", 280, 140, 560), color("boxColor", "Box", "#27272a"),
          color("frameColor", "Frame", "#52525b"), color("digitColor", "Digits", "#fafaf9"),
          color("tickColor", "Ticks", "#eab308"), font("oswald")}},
        {"tvdt-grid-coord|Grid Coord|A quad of corner brackets with the time centered and tiny coordinate-style "
         "readouts (progress %, beat number) in the corners.|Data|#06b6d4|mood:focused,mood:mysterious,energy:low,"
         "topic:tech,topic:space,format:podcast",
         {position("bottom-right"), size("Size", 240, 120, 520), color("bracketColor", "Brackets", "#06b6d4"),
          color("textColor", "Time", "#fafaf9"), color("coordColor", "Coords", "#a1a1aa"), font("oswald")}},
        {"tvdt-terminal-read|Terminal Read|A left-aligned monospace-feel line — a prompt chevron, the elapsed clock "
         "and a blinking block cursor locked to the beat.|Data|#22c55e|mood:focused,mood:mysterious,energy:mid,"
         "topic:tech,format:podcast",
         {position("bottom-left"), size("Size", 240, 120, 560), color("promptColor", "Prompt", "#22c55e"),
          color("textColor", "Text", "#e7e5e4"), color("cursorColor", "Cursor", "#22c55e"), font("oswald"),
          toggle("showFrame", "Show underline")}},
        {"tvdt-dial-cluster|Dial Cluster|Two small dials side by side — one sweeps fast per beat, one sweeps slowly "
         "over the whole song — sharing a timecode below.|Data|#3b82f6|mood:focused,mood:calm,energy:mid,topic:tech,"
         "topic:science,format:podcast",
         {position("top-right"), size("Size", 300, 160, 600), color("trackColor", "Track", "#3f3f46"),
          color("fastColor", "Beat dial", "#3b82f6"), color("slowColor", "Song dial", "#f59e0b"),
          color("textColor", "Text", "#fafaf9"), font("oswald"), toggle("showText", "Show timecode")}},
        {"tvdt-histogram|Histogram|A short row of bars with a deterministic distribution; bars before the progress "
         "point are accent-tinted, with the clock above.|Data|#ec4899|mood:focused,mood:playful,energy:mid,"
         "topic:science,topic:business,format:podcast",
         {position("bottom-left"), size("Width", 340, 180, 700), slider("bars", "Bars", "Layout", 24, 8, 48, 1),
          color("trackColor", "Inactive", "#3f3f46"), color("fillColor", "Active", "#ec4899"),
          color("textColor", "Clock", "#fafaf9"), font("oswald"), toggle("showText", "Show clock")}},
    });
}

}  // namespace
