// Meta, schema and defaults of the ten sci-fi time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// The tag list shared by the reticle, hex readout, telemetry stack and holo dial, so an edit here
// changes what is expected of all four. The segment arc, scanline band and crosshair corners look
// alike but differ in mood or energy, which is why they spell their tags out. It has no separator
// of its own: the text before it must end in "|" to keep the tags a field apart from the accent
// colour.
const std::string kFocused = "mood:focused,energy:mid,format:music,format:podcast,topic:tech";

// Each entry pairs one "|"-joined meta string (id, name, description, category, accent colour,
// tags) with the settings expected of that visual, one string per setting. The numbers here are
// also the defaults sci_scene_test.cpp computes with: it expects 32 strokes from the segment arc,
// measures it at size 240, and starts the corner brackets at 134.4 px, which is the inset of 7 %
// of a 1920 px frame. A changed default therefore has to be changed there too.
TEST(TimeVisualSciManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The same toggle closes the settings of seven visuals, after the font. The hex readout,
    // telemetry stack and holo dial go without it, so it can't be folded into a list common to the
    // whole pack. The scene tests set this key to false or null to draw a visual without its
    // timecode.
    const std::string show = toggle("showText", "Show timecode");
    // In a slider the key, label and group come first, then default, minimum, maximum and step:
    // segments starts at 32 and runs from 12 to 64 by 1. A size has a label, default and bounds
    // but no step, and its label varies with what is measured, such as Width, Height or Bracket
    // size. Long descriptions are split into adjacent literals, which the compiler joins before
    // the + is applied, so a space or "|" at a break must stay inside the quotes.
    expect_pack({
        {"tvs-reticle|Reticle|A targeting reticle: crosshair ticks and two counter-rotating segmented rings, timecode "
         "docked beside it.|Sci-Fi|#22d3ee|" + kFocused,
         {position("bottom-right"), size("Size", 220, 100, 480), color("ringColor", "Rings", "#22d3ee"),
          color("crossColor", "Crosshair", "#67e8f9"), color("textColor", "Text", "#e0f7fb"), font("teko"), show}},
        {"tvs-radar-sweep|Radar Sweep|A circular radar with a beat-locked sweeping beam, progress shown as a "
         "brightening ring sector and deterministic blips.|Sci-Fi|#34d399|mood:mysterious,energy:mid,format:music,"
         "format:podcast,topic:space",
         {position("bottom-left"), size("Size", 230, 100, 480), color("gridColor", "Grid", "#0f5132"),
          color("sweepColor", "Sweep", "#34d399"), color("blipColor", "Blips", "#a7f3d0"),
          color("textColor", "Text", "#d1fae5"), font("oswald"), show}},
        {"tvs-hex-readout|Hex Readout|A hexagon panel outline with timecode inside and small corner data tags — BPM "
         "ticks and percent complete.|Sci-Fi|#22d3ee|" + kFocused,
         {position("top-right"), size("Size", 230, 110, 480), color("panelColor", "Panel", "#22d3ee"),
          color("tagColor", "Tags", "#fbbf24"), color("textColor", "Text", "#e0f7fb"), font("teko")}},
        {"tvs-segment-arc|Segment Arc|A 270° arc of discrete segments filling with progress; the active segment "
         "flickers on the beat with a digital readout in the gap.|Sci-Fi|#f59e0b|mood:focused,energy:high,"
         "format:music,format:podcast,topic:tech",
         {position("bottom-right"), size("Size", 240, 110, 500), slider("segments", "Segments", "Layout", 32, 12, 64, 1),
          color("trackColor", "Empty", "#3f2a05"), color("fillColor", "Filled", "#f59e0b"),
          color("textColor", "Text", "#fde68a"), font("teko"), show}},
        {"tvs-telemetry-stack|Telemetry Stack|An edge stack of thin labeled bars — elapsed, remaining and progress — "
         "with bracket ends and a blinking cursor square.|Sci-Fi|#22d3ee|" + kFocused,
         {position("bottom-left"), size("Width", 300, 160, 560), color("barColor", "Bars", "#22d3ee"),
          color("trackColor", "Track", "#164e57"), color("labelColor", "Labels", "#7dd3fc"),
          color("textColor", "Values", "#e0f7fb"), font("oswald")}},
        {"tvs-orbit-tracker|Orbit Tracker|Concentric thin ellipses with a satellite dot per ring orbiting at "
         "beat-locked speeds, centre timecode.|Sci-Fi|#a78bfa|mood:mysterious,energy:mid,format:music,"
         "format:podcast,topic:space",
         {position("top-left"), size("Size", 240, 110, 500), color("ringColor", "Orbits", "#5b4b8a"),
          color("satColor", "Satellites", "#a78bfa"), color("textColor", "Text", "#ede9fe"), font("teko"), show}},
        {"tvs-scanline-band|Scanline Band|A narrow band of vertical scan ticks; a bright cursor moves with progress "
         "trailing a glow, with timecode riding above it.|Sci-Fi|#22d3ee|mood:focused,energy:high,format:music,"
         "format:podcast,topic:tech",
         {position("bottom-center"), size("Width", 640, 240, 1200), color("tickColor", "Ticks", "#155e63"),
          color("cursorColor", "Cursor", "#22d3ee"), color("textColor", "Text", "#e0f7fb"), font("teko"), show}},
        {"tvs-warp-gauge|Warp Gauge|A vertical chevron stack lighting bottom-up with progress; chevrons pulse on the "
         "beat with a readout below.|Sci-Fi|#38bdf8|mood:epic,energy:high,format:music,format:podcast,topic:space",
         {position("bottom-right"), size("Height", 320, 160, 560), slider("chevrons", "Chevrons", "Layout", 12, 5, 24, 1),
          color("trackColor", "Empty", "#1e3a4a"), color("fillColor", "Lit", "#38bdf8"),
          color("textColor", "Text", "#e0f2fe"), font("oswald"), show}},
        {"tvs-crosshair-corners|Crosshair Corners|Four corner brackets that converge slightly toward centre over the "
         "song's duration, with tiny timecodes in two corners.|Sci-Fi|#22d3ee|mood:mysterious,energy:mid,"
         "format:music,format:podcast,topic:tech",
         {slider("inset", "Inset", "Layout", 7, 2, 18, 0.5), size("Bracket size", 90, 30, 220),
          slider("converge", "Convergence", "Motion", 0.5, 0, 1, 0.05), color("lineColor", "Brackets", "#22d3ee"),
          color("textColor", "Text", "#cffafe"), font("teko"), show}},
        {"tvs-holo-dial|Holo Dial|A dial of radial tick marks with a glowing needle at progress angle, a ghost needle "
         "echoing on the beat, and a decimal percent readout.|Sci-Fi|#2dd4bf|" + kFocused,
         {position("bottom-left"), size("Size", 240, 110, 500), color("tickColor", "Ticks", "#155e59"),
          color("needleColor", "Needle", "#2dd4bf"), color("textColor", "Text", "#ccfbf1"), font("teko")}},
    });
}

}  // namespace
