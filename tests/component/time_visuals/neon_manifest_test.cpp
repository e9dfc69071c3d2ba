// Meta, schema and defaults of the ten neon time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Holds the ten neon members to a table written out in the test, one row each: a string of meta
// fields parted by bars, then the list of settings the member offers. The settings come from small
// builder calls such as position, size and slider, and one expect_pack call takes the whole table.
// The defaults matter beyond this table, since the neon scene tests override a few settings and
// count on the rest, such as size 200 at bottom-right for the glow ring. The tag string below ends
// three rows; being a std::string, it can be joined with + to the literals before it.
const std::string kCityDark = "mood:dark,energy:mid,format:music,format:podcast,topic:city";

// A row's first string reads id, name, description, category, accent colour, tags. In each row the
// accent equals the default of one of that row's own colour settings: #22d3ee is both the glow
// ring's accent and its arcColor. Changing such a default alone leaves the two apart.
TEST(TimeVisualNeonManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // Built once because nine rows end with it. tvx-halo-digits is the exception and has no such
    // switch, so its text cannot be turned off by a setting.
    const std::string show = toggle("showText", "Show timecode");
    // Numbers run default, minimum, maximum, and a slider adds its step: the tube count starts at
    // 14 and goes from 4 to 40 by 1. The label given to size() is only what is shown; the key
    // stays "size", which is how the scene test sets the electric border's "Inset". The laser, the
    // electric border and the halo digits have no position setting.
    expect_pack({
        {"tvx-neon-sign-clock|Neon Sign Clock|Timecode as a glowing neon sign over a faint unlit backing tube, with "
         "the occasional flicker.|Neon|#ff3da6|" + kCityDark,
         {position("bottom-right"), size("Size", 120, 40, 320), color("tubeColor", "Tube", "#ff3da6"),
          color("backingColor", "Off tube", "#3a1030"), font("anton"),
          slider("flicker", "Flicker", "Motion", 0.5, 0, 1, 0.05), show}},
        {"tvx-glow-ring|Glow Ring|A neon ring tracing progress as an arc, with a hot haloed dot riding the live end and "
         "the timecode inside.|Neon|#22d3ee|" + kCityDark,
         {position("bottom-right"), size("Size", 200, 90, 480), color("trackColor", "Track", "#143036"),
          color("arcColor", "Arc", "#22d3ee"), color("textColor", "Text", "#e0fbff"), font("teko"), show}},
        {"tvx-laser-baseline|Laser Baseline|A glowing baseline laser across the bottom with a vertical beam that snaps "
         "to the playhead on every beat.|Neon|#a855f7|mood:euphoric,energy:high,format:music,topic:party",
         {size("Beam height", 90, 30, 300), color("laserColor", "Laser", "#a855f7"),
          color("beamColor", "Beam", "#f0abfc"), color("textColor", "Text", "#f5e8ff"), font("oswald"), show}},
        {"tvx-tube-bars|Tube Bars|A tight cluster of short neon tubes that light in sequence with progress; the newest "
         "tube buzzes on the beat.|Neon|#34d399|" + kCityDark,
         {position("bottom-left"), size("Tube height", 70, 24, 220), slider("count", "Tubes", "Layout", 14, 4, 40, 1),
          color("offColor", "Unlit", "#16302a"), color("litColor", "Lit", "#34d399"),
          color("textColor", "Text", "#dcfce7"), font("teko"), show}},
        {"tvx-electric-border|Electric Border|A thin neon frame that draws itself clockwise with progress, with the "
         "timecode anchored at the start corner.|Neon|#38bdf8|mood:mysterious,energy:mid,format:music,"
         "format:podcast,topic:city",
         {size("Inset", 26, 6, 120), color("trackColor", "Unlit frame", "#0e2230"), color("lineColor", "Line", "#38bdf8"),
          color("textColor", "Text", "#e0f4ff"), font("oswald"), show}},
        {"tvx-pulse-heart|Pulse Heart|A neon EKG line that spikes on every beat and scrolls along a flat baseline; "
         "timecode at the right edge.|Neon|#fb7185|mood:aggressive,energy:high,format:music,topic:city",
         {position("bottom-center"), size("Height", 90, 30, 260), slider("width", "Width", "Layout", 0.7, 0.3, 0.95, 0.01),
          color("lineColor", "Line", "#fb7185"), color("textColor", "Text", "#ffe4e6"), font("teko"), show}},
        {"tvx-neon-arrow|Neon Arrow|Glowing chevrons pointing right that light up in sequence like a motel sign, "
         "stepping with progress.|Neon|#fbbf24|mood:playful,energy:mid,format:music,format:podcast,topic:city",
         {position("bottom-center"), size("Chevron size", 50, 20, 160), slider("count", "Chevrons", "Layout", 6, 3, 16, 1),
          color("offColor", "Unlit", "#3a2a05"), color("litColor", "Lit", "#fbbf24"),
          color("textColor", "Text", "#fff7e0"), font("oswald"), show}},
        {"tvx-halo-digits|Halo Digits|Large timecode where each digit owns a slowly hue-cycling neon halo; the colon "
         "pulses on the beat.|Neon|#e879f9|mood:euphoric,energy:mid,format:music,format:podcast,topic:party",
         {slider("size", "Size", "Type", 200, 80, 460, 1), font("anton"),
          slider("yOffset", "Vertical", "Layout", 0, -45, 45, 1), color("textColor", "Digits", "#ffffff"),
          color("haloA", "Halo A", "#e879f9"), color("haloB", "Halo B", "#22d3ee"),
          slider("hueSpeed", "Hue cycle", "Motion", 0.4, 0, 2, 0.05)}},
        {"tvx-twin-orbit|Twin Orbit|Two neon dots orbiting a glowing ellipse in opposite directions, meeting exactly at "
         "song end; centered timecode.|Neon|#2dd4bf|mood:mysterious,energy:mid,format:music,format:podcast,"
         "topic:city",
         {position("bottom-center"), size("Size", 220, 90, 520), color("ringColor", "Ring", "#134e4a"),
          color("dotA", "Dot A", "#2dd4bf"), color("dotB", "Dot B", "#f472b6"), color("textColor", "Text", "#eafff9"),
          font("teko"), show}},
        {"tvx-voltage-meter|Voltage Meter|A neon arc gauge with a glowing needle at the progress angle; the beat makes "
         "the needle quiver.|Neon|#f43f5e|mood:aggressive,energy:high,format:music,topic:city",
         {position("bottom-right"), size("Size", 240, 100, 520), color("dialColor", "Dial", "#3a0d18"),
          color("arcColor", "Arc", "#f43f5e"), color("needleColor", "Needle", "#fda4af"),
          color("textColor", "Text", "#ffe4e6"), font("teko"), show}},
    });
}

}  // namespace
