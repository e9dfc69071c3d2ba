// Meta, schema and defaults of the ten studio time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Pins what the ten studio visuals declare: each entry is one pipe-separated line of id, title,
// description, category, colour and comma-separated tags, followed by the ordered list of its
// parameters. expect_pack takes the whole table in one call. Adjacent string literals join without
// a separator, so the blank at the end of a split line belongs to the description. Every parameter
// list opens with position and size; after the colours comes the font, and a showText toggle ends
// two of the lists. The first size number and the position are also what the scene tests calculate
// with, so changing either here means changing the geometry there.
TEST(TimeVisualStudioManifest, MetaSchemaAndDefaultsMatchTheTables) {
    expect_pack({
        {"tvu-transport-bar|Transport Bar|A DAW transport strip: play triangle, bar:beat counter, timecode and a "
         "song-position slider.|Studio|#22d3ee|mood:focused,energy:mid,format:music,format:podcast,topic:tech",
         {position("bottom-center"), size("Size", 460, 220, 900), color("panelColor", "Panel", "#18181b"),
          color("accentColor", "Accent", "#22d3ee"), color("trackColor", "Track", "#3f3f46"),
          color("textColor", "Text", "#fafaf9"), font("teko")}},
        {"tvu-channel-fader|Channel Fader|A vertical mixer fader at progress height with a dB tick scale and a "
         "beat-bouncing stereo meter.|Studio|#a3e635|mood:focused,energy:mid,format:music,topic:tech",
         {position("bottom-right"), size("Size", 280, 140, 520), color("trackColor", "Track", "#3f3f46"),
          color("capColor", "Cap", "#fafaf9"), color("meterColor", "Meter", "#a3e635"),
          color("textColor", "Text", "#d4d4d8"), font("oswald"), toggle("showText", "Show timecode")}},
        {"tvu-piano-roll|Piano Roll|A compact piano-roll panel: deterministic note blocks scroll past a "
         "beat-flashing playhead line.|Studio|#818cf8|mood:playful,energy:mid,format:music,topic:tech",
         {position("top-center"), size("Size", 420, 220, 820), color("panelColor", "Panel", "#111827"),
          color("noteColor", "Notes", "#818cf8"), color("playheadColor", "Playhead", "#f472b6"),
          color("textColor", "Text", "#e5e7eb"), font("teko")}},
        {"tvu-step-sequencer|Step Sequencer|A 4x4 pad grid lighting in sequence beat-by-beat inside a thin "
         "song-progress ring.|Studio|#fb7185|mood:euphoric,energy:high,format:music,topic:tech",
         {position("bottom-right"), size("Size", 240, 120, 480), color("padColor", "Pad", "#3f3f46"),
          color("litColor", "Lit", "#fb7185"), color("ringColor", "Ring", "#22d3ee"),
          color("textColor", "Text", "#e4e4e7"), font("oswald"), toggle("showText", "Show timecode")}},
        {"tvu-meter-bridge|Meter Bridge|A row of horizontal LED segment meters dancing on the beat; a master meter "
         "tracks song progress.|Studio|#34d399|mood:euphoric,energy:high,format:music,topic:tech",
         {position("bottom-left"), size("Size", 360, 180, 720), slider("channels", "Channels", "Layout", 4, 2, 8, 1),
          color("offColor", "Off LED", "#27272a"), color("meterColor", "Meter", "#34d399"),
          color("masterColor", "Master", "#fbbf24"), color("textColor", "Text", "#e4e4e7"), font("oswald")}},
        {"tvu-jog-wheel|Jog Wheel|A DJ jog wheel with a beat-locked marker dot, strobe rim and a progress pitch "
         "slider beside it.|Studio|#38bdf8|mood:euphoric,energy:high,format:music,topic:party",
         {position("bottom-right"), size("Size", 280, 140, 520), color("platterColor", "Platter", "#1f2937"),
          color("markerColor", "Marker", "#38bdf8"), color("strobeColor", "Strobe", "#fafaf9"),
          color("textColor", "Text", "#e5e7eb"), font("teko")}},
        {"tvu-tape-transport|Tape Transport|Two reels spin beat-locked over a head bridge; remaining tape thickness "
         "shows time left.|Studio|#d6a866|mood:nostalgic,energy:mid,format:music,format:podcast,topic:tech",
         {position("bottom-center"), size("Size", 420, 220, 820), color("deckColor", "Deck", "#1c1917"),
          color("tapeColor", "Tape", "#d6a866"), color("reelColor", "Reel", "#a8a29e"),
          color("textColor", "Text", "#f5f5f4"), font("teko")}},
        {"tvu-loop-brace|Loop Brace|A loop-region brace over a thin timeline with a beat-ticked playhead; in/out "
         "timecodes at the ends.|Studio|#c084fc|mood:focused,energy:mid,format:music,format:podcast,topic:tech",
         {position("top-center"), size("Size", 560, 260, 1100), color("lineColor", "Timeline", "#52525b"),
          color("braceColor", "Brace", "#c084fc"), color("playheadColor", "Playhead", "#fafaf9"),
          color("textColor", "Text", "#d4d4d8"), font("oswald")}},
        {"tvu-sidechain-pump|Sidechain Pump|A circle that ducks sharply on every beat like sidechain compression, "
         "over a subtle progress arc.|Studio|#2dd4bf|mood:euphoric,energy:high,format:music,topic:party",
         {position("bottom-right"), size("Size", 240, 120, 480), slider("depth", "Duck depth", "Motion", 0.4, 0, 0.8, 0.05),
          color("ringColor", "Ring", "#3f3f46"), color("arcColor", "Arc", "#2dd4bf"),
          color("coreColor", "Core", "#f0fdfa"), color("textColor", "Text", "#0a0a0a"), font("oswald")}},
        {"tvu-patch-cable|Patch Cable|Two jacks joined by a sagging cable; a signal dot travels it once per beat with "
         "elapsed/remaining labels.|Studio|#f59e0b|mood:playful,energy:mid,format:music,format:podcast,topic:tech",
         {position("bottom-center"), size("Size", 480, 240, 940), color("plateColor", "Plate", "#1c1917"),
          color("cableColor", "Cable", "#f59e0b"), color("signalColor", "Signal", "#fef3c7"),
          color("textColor", "Text", "#e7e5e4"), font("teko")}},
    });
}

}  // namespace
