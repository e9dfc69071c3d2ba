// Meta, schema and defaults of the ten podcast time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Checks the ten podcast members in the registry against a table written with small row builders
// instead of spelled-out rows. Each entry pairs a meta row with the field rows that position(),
// size(), color() and the other builders return as text. The whole table goes to expect_pack(),
// which looks up the id at the start of the first entry and compares the members from that place
// on, one by one. The order of the entries, and of the fields within each, therefore has to match
// the registry, and a new member belongs at its registered place in the table.
TEST(TimeVisualPodcastManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The builders fill in what the rows share: size("Size", 520, 240, 980) becomes
    // "size|slider|Size|Layout|520.0|240.0|980.0|1.0|", with the key, group and step of 1
    // supplied. Other sliders, such as bars and pips, go through slider() and name all of these.
    // toggle() takes no default and writes true, so a toggle that starts off cannot be written
    // with it. The long meta rows are adjacent literals that join with nothing between them, so a
    // space or comma at a break has to stand inside the quotes.
    expect_pack({
        {"tvpd-episode-bar|Episode Bar|A rounded player progress bar with elapsed/total timecodes at its ends and a "
         "knob that pulses on the beat.|Podcast|#a78bfa|mood:calm,mood:focused,energy:mid,topic:story,format:podcast,"
         "format:music",
         {position("bottom-center"), size("Size", 520, 240, 980), color("trackColor", "Track", "#3f3f46"),
          color("fillColor", "Played", "#a78bfa"), color("knobColor", "Knob", "#f5f3ff"),
          color("textColor", "Text", "#e4e4e7"), font("montserrat")}},
        {"tvpd-waveform-scrub|Waveform Scrub|A row of deterministic waveform bars; played bars tint accent, a playhead "
         "marks the progress point with the time above.|Podcast|#34d399|mood:focused,mood:calm,energy:mid,"
         "format:podcast,format:music",
         {position("bottom-center"), size("Size", 540, 240, 1000), slider("bars", "Bars", "Layout", 56, 16, 120, 1),
          color("trackColor", "Unplayed", "#3f3f46"), color("fillColor", "Played", "#34d399"),
          color("headColor", "Playhead", "#f5f5f4"), color("textColor", "Text", "#e4e4e7"), font("oswald"),
          toggle("showText", "Show timecode")}},
        {"tvpd-mic-meter|Mic Meter|A small vertical VU meter pair driven by the beat, beside a timecode chip — a "
         "desk-mic readout.|Podcast|#fb7185|mood:warm,mood:focused,energy:mid,topic:tech,format:podcast,format:music",
         {position("bottom-right"), size("Size", 200, 100, 420), color("chipColor", "Chip", "#18181b"),
          color("offColor", "Off LED", "#27272a"), color("meterColor", "Meter", "#fb7185"),
          color("textColor", "Text", "#fafaf9"), font("oswald")}},
        {"tvpd-on-air-timer|On Air Timer|A rounded lamp dot that glows on the beat beside a mono elapsed timecode — "
         "the studio on-air light.|Podcast|#ef4444|mood:focused,mood:warm,energy:low,format:podcast",
         {position("top-left"), size("Size", 180, 90, 400), color("plateColor", "Plate", "#1c1917"),
          color("lampColor", "Lamp", "#ef4444"), color("textColor", "Text", "#fafaf9"), font("teko"),
          toggle("showLabel", "Show ON AIR")}},
        {"tvpd-chapter-pips|Chapter Pips|A row of segment pips that fill as the episode progresses, with the timecode "
         "below — a chapter tracker.|Podcast|#38bdf8|mood:calm,mood:focused,energy:low,topic:story,format:podcast",
         {position("bottom-center"), size("Size", 360, 160, 760), slider("pips", "Chapters", "Layout", 8, 3, 16, 1),
          color("trackColor", "Empty", "#3f3f46"), color("fillColor", "Filled", "#38bdf8"),
          color("textColor", "Text", "#e4e4e7"), font("montserrat"), toggle("showText", "Show timecode")}},
        {"tvpd-dual-time|Dual Time|Minimalist elapsed and remaining readouts pinned to opposite ends of a hairline "
         "progress rule.|Podcast|#fafaf9|mood:calm,mood:elegant,energy:low,format:podcast,format:music",
         {position("bottom-center"), size("Size", 560, 240, 1000), color("trackColor", "Rule", "#52525b"),
          color("fillColor", "Played", "#fafaf9"), color("textColor", "Text", "#e4e4e7"), font("montserrat")}},
        {"tvpd-soundbar-corner|Soundbar Corner|A tiny five-bar equalizer dancing on the beat with the timecode beside "
         "it — a compact corner readout.|Podcast|#a3e635|mood:playful,mood:uplifting,energy:mid,format:podcast,"
         "format:music",
         {position("bottom-left"), size("Size", 170, 90, 360), color("barColor", "Bars", "#a3e635"),
          color("dimColor", "Base", "#3f3f46"), color("textColor", "Text", "#fafaf9"), font("oswald")}},
        {"tvpd-ring-mic|Ring Mic|A circular progress ring whose interior holds a small mic capsule with grill lines "
         "and the time beneath.|Podcast|#c084fc|mood:focused,mood:warm,energy:mid,topic:tech,format:podcast,"
         "format:music",
         {position("bottom-right"), size("Size", 220, 110, 460), color("ringColor", "Ring track", "#3f3f46"),
          color("arcColor", "Progress", "#c084fc"), color("micColor", "Mic", "#e9d5ff"),
          color("textColor", "Text", "#e4e4e7"), font("teko"), toggle("showText", "Show timecode")}},
        {"tvpd-talk-meter|Talk Meter|A horizontal speech-intensity ribbon — a smooth beat-driven wave — with the "
         "clock riding its right end.|Podcast|#2dd4bf|mood:focused,mood:calm,energy:mid,format:podcast,format:music",
         {position("bottom-center"), size("Size", 500, 240, 960), color("baseColor", "Baseline", "#3f3f46"),
          color("waveColor", "Wave", "#2dd4bf"), color("textColor", "Text", "#fafaf9"), font("oswald")}},
        {"tvpd-player-chip|Player Chip|A compact rounded player card with a play triangle, a progress slit and the "
         "timecode — breathing subtly.|Podcast|#f59e0b|mood:calm,mood:warm,energy:low,format:podcast,format:music",
         {position("bottom-right"), size("Size", 300, 150, 600), color("cardColor", "Card", "#18181b"),
          color("accentColor", "Accent", "#f59e0b"), color("trackColor", "Track", "#3f3f46"),
          color("textColor", "Text", "#fafaf9"), font("montserrat")}},
    });
}

}  // namespace
