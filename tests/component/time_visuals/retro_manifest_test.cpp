// Meta, schema and defaults of the ten retro time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include <string>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Checks ten retro time visuals against a table of their meta text and field rows. The comparison
// and the row builders come from the shared manifest helpers in pack_manifest.h, so this code
// holds just the expected data and one function for the tags. That function supplies the end of
// each meta row, after the accent colour and its bar, and the finished table goes to expect_pack
// in a single call. A change to a visual's wording, range, default or field order has to be
// mirrored here.
std::string tags(const std::string& mood, const std::string& energy) {
    // Both arguments come with their prefix, so mood:warm and energy:mid give
    // mood:warm,energy:mid,format:music,format:podcast,topic:retro. They are plain strings of the
    // same type: swapping them still compiles, but puts energy first and changes the expected
    // text.
    return mood + "," + energy + ",format:music,format:podcast,topic:retro";
}

// The entries follow one pattern: position, size, any extra sliders, four colours and the font at
// the end. Tape Counter thus has seven rows, Odometer eight with its digits slider, and Punch Card
// nine with columns and rows. None of them has a switch for hiding the timecode. Keep this order
// when adding a field, because a slider placed after the colours would break the pattern the other
// entries follow.
TEST(TimeVisualRetroManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // Each entry is a pair of braces holding the meta row and then the list of field rows.
    // Neighbouring string literals are joined by the compiler before tags() is appended, so a
    // description split over two lines needs its space inside the quotes, and the literal before
    // tags() has to end in a bar. Pager LCD is the exception twice over: its font is teko where
    // the others use oswald, and its energy is low where theirs is mid.
    expect_pack({
        {"tvr-tape-counter|Tape Counter|A mechanical 4-digit reel counter in a rounded housing; the digits roll "
         "vertically as seconds tick.|Retro|#e7e0cf|" + tags("mood:nostalgic", "energy:mid"),
         {position("bottom-right"), size("Size", 240, 100, 480), color("caseColor", "Housing", "#d9d2c0"),
          color("wheelColor", "Wheels", "#1b1b1f"), color("digitColor", "Digits", "#f2efe6"),
          color("accentColor", "Accent", "#c0392b"), font("oswald")}},
        {"tvr-vu-needle|VU Needle|An analog VU meter panel; the needle tracks progress with a beat-kick jitter, "
         "timecode printed on the dial.|Retro|#e8b84b|" + tags("mood:warm", "energy:mid"),
         {position("bottom-right"), size("Size", 260, 120, 520), color("faceColor", "Dial face", "#f4e6b8"),
          color("scaleColor", "Scale", "#3a2f1a"), color("needleColor", "Needle", "#1a1a1a"),
          color("redColor", "Red zone", "#c0392b"), font("oswald")}},
        {"tvr-cassette-window|Cassette Window|A cassette shell window with two spools that swap fullness as the song "
         "plays; spokes turn beat-locked.|Retro|#8a6f4a|" + tags("mood:nostalgic", "energy:mid"),
         {position("bottom-center"), size("Size", 300, 140, 560), color("shellColor", "Shell", "#2b2622"),
          color("windowColor", "Window", "#0f0d0c"), color("tapeColor", "Tape", "#6b4a2a"),
          color("hubColor", "Hubs / text", "#e7dcc6"), font("oswald")}},
        {"tvr-radio-dial|Radio Dial|A horizontal tuning dial with a frequency-style tick scale; the needle slides with "
         "progress, timecode in an LCD box.|Retro|#d98a2b|" + tags("mood:warm", "energy:mid"),
         {position("bottom-center"), size("Width", 420, 200, 760), color("panelColor", "Panel", "#1f1c18"),
          color("scaleColor", "Scale", "#e7dcc6"), color("needleColor", "Needle", "#e74c3c"),
          color("glowColor", "Glow", "#d98a2b"), font("oswald")}},
        {"tvr-pager-lcd|Pager LCD|A green-grey LCD pill with blocky timecode, a colon that blinks on the beat, and a "
         "battery that drains with remaining time.|Retro|#7c9c6a|" + tags("mood:gritty", "energy:low"),
         {position("top-right"), size("Size", 240, 120, 480), color("caseColor", "Case", "#3a3f36"),
          color("lcdColor", "LCD", "#8ba87a"), color("textColor", "Digits", "#1c2618"),
          color("battColor", "Battery", "#1c2618"), font("teko")}},
        {"tvr-odometer|Odometer|A rolling odometer strip of elapsed seconds; the last digit rolls perpetually like a "
         "trip meter.|Retro|#c9c2b2|" + tags("mood:nostalgic", "energy:mid"),
         {position("bottom-left"), size("Size", 280, 120, 560), slider("digits", "Digits", "Layout", 5, 3, 7, 1),
          color("frameColor", "Frame", "#161616"), color("wheelColor", "Wheels", "#e6e1d4"),
          color("digitColor", "Digits", "#161616"), color("lastColor", "Last digit", "#c0392b"), font("oswald")}},
        {"tvr-punch-card|Punch Card|A small card with a grid of holes that punch out row by row with progress; the "
         "current hole pulses on the beat.|Retro|#cdb892|" + tags("mood:nostalgic", "energy:mid"),
         {position("bottom-right"), size("Width", 280, 140, 520), slider("cols", "Columns", "Layout", 12, 6, 20, 1),
          slider("rows", "Rows", "Layout", 6, 3, 10, 1), color("cardColor", "Card", "#d9c8a3"),
          color("holeColor", "Hole", "#26211a"), color("activeColor", "Active", "#c0392b"),
          color("textColor", "Text", "#26211a"), font("oswald")}},
        {"tvr-oscilloscope|Oscilloscope|A small round CRT scope with a beat-locked sine trace and phosphor glow; "
         "timecode etched in the corner.|Retro|#3ef08a|" + tags("mood:gritty", "energy:mid"),
         {position("bottom-right"), size("Size", 240, 120, 480), color("bezelColor", "Bezel", "#23211c"),
          color("screenColor", "Screen", "#06140b"), color("traceColor", "Trace", "#3ef08a"),
          color("gridColor", "Grid", "#1d6b3f"), font("oswald")}},
        {"tvr-metronome-wand|Metronome Wand|A classic metronome pyramid whose wand swings one tick per beat; a tempo "
         "plaque shows the timecode.|Retro|#9a6a3a|" + tags("mood:playful", "energy:mid"),
         {position("bottom-center"), size("Size", 260, 120, 520), slider("swing", "Swing", "Motion", 32, 8, 55, 1),
          color("bodyColor", "Body", "#7a4f2c"), color("faceColor", "Face", "#e7dcc6"),
          color("wandColor", "Wand", "#1c1c1c"), color("weightColor", "Weight / accent", "#c0392b"),
          font("oswald")}},
        {"tvr-vinyl-deck|Vinyl Deck|A top-down record whose tonearm tracks inward with progress; grooves as thin "
         "rings, spinning beat-locked, label shows the time.|Retro|#1a1a1a|" + tags("mood:nostalgic", "energy:mid"),
         {position("bottom-right"), size("Size", 280, 120, 540), color("vinylColor", "Vinyl", "#171717"),
          color("labelColor", "Label", "#c0392b"), color("armColor", "Tonearm", "#d4d4d4"),
          color("textColor", "Text", "#fafaf9"), font("oswald")}},
    });
}

}  // namespace
