// Meta, schema and defaults of the ten session time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Complete tags, mood included, for the agenda strip, speaker timer, countdown chip and wrap arc.
// Since the list begins with a mood, it follows directly on the "|" that ends the colour field;
// putting another mood in front would need a comma between them. Changing it moves the expectation
// for all four visuals at once.
const std::string kWork = "mood:focused,energy:mid,format:podcast,topic:business";
// Only the tail of a tag list: it names no mood, so each user puts its own in front, ending in a
// comma. For the session card, "mood:elegant,mood:focused," and this tail give
// mood:elegant,mood:focused,energy:low,format:podcast,topic:business. The topic rule is low energy
// as well but has format:music between podcast and topic, so it can't end in this tail and writes
// its tags in full.
const std::string kQuiet = "energy:low,format:podcast,topic:business";

// The whole pack goes to expect_pack in a single call, each visual as a meta string and the list
// of its settings. The settings differ more than the shared helpers suggest: the topic rule is the
// one visual here without a position and offers an anchor instead, and sliders appear only where a
// visual has a count or a motion to tune, such as minutes per dot from 1 to 15 or a beat pulse of
// 0.6 between 0 and 1 in steps of 0.05.
TEST(TimeVisualSessionManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The topic rule's anchor is written out as a raw row, which shows the layout: key, type,
    // label, group, default, three fields left empty, then the options as value=label. The default
    // is JSON text, so bottom keeps its escaped quotes, and the last option is followed by a comma
    // like the one before it. Dropping one of the four bars after the default would shift the
    // options into another field. No visual in this pack has a showText toggle, so the lists end
    // with the font, or with the pulse slider for the speaker timer.
    expect_pack({
        {"tvsn-agenda-strip|Agenda Strip|A slim strip of agenda segments with the active one highlighted and a "
         "running clock at the strip's end.|Session|#38bdf8|" +
             kWork,
         {position("bottom-left"), size("Size", 260, 120, 560), slider("segments", "Segments", "Layout", 5, 2, 12, 1),
          color("trackColor", "Empty", "#334155"), color("activeColor", "Active", "#38bdf8"),
          color("doneColor", "Done", "#0ea5e9"), color("textColor", "Text", "#f8fafc"), font("oswald")}},
        {"tvsn-speaker-timer|Speaker Timer|A rounded session card with a big elapsed clock and a thin corner arc dot "
         "that pulses on the beat.|Session|#34d399|" +
             kWork,
         {position("bottom-right"), size("Size", 220, 110, 460), color("cardColor", "Card", "#0f172a"),
          color("textColor", "Clock", "#f8fafc"), color("accentColor", "Accent", "#34d399"), font("teko"),
          slider("pulse", "Beat pulse", "Motion", 0.6, 0, 1, 0.05)}},
        {"tvsn-session-card|Session Card|A stacked session info card: a large elapsed clock, a hairline, then a "
         "remaining-time row, on a soft shadow.|Session|#818cf8|mood:elegant,mood:focused," +
             kQuiet,
         {position("bottom-left"), size("Size", 240, 120, 480), color("cardColor", "Card", "#1e1b4b"),
          color("textColor", "Clock", "#f8fafc"), color("subColor", "Remaining", "#a5b4fc"), font("oswald")}},
        {"tvsn-meeting-dots|Meeting Dots|A discreet row of dots, one per N minutes of the session, filling as time "
         "passes, with the clock floating above.|Session|#fbbf24|mood:calm,mood:focused," +
             kQuiet,
         {position("top-right"), size("Size", 180, 90, 420),
          slider("minsPer", "Minutes per dot", "Layout", 1, 1, 15, 1), color("trackColor", "Empty", "#3f3f46"),
          color("fillColor", "Filled", "#fbbf24"), color("textColor", "Clock", "#f8fafc"), font("montserrat")}},
        {"tvsn-turn-indicator|Turn Indicator|Two small chips side by side; the active one alternates every few "
         "beats, with a shared timecode beneath.|Session|#f472b6|mood:playful,energy:mid,format:podcast,"
         "topic:business",
         {position("bottom-center"), size("Size", 180, 100, 420),
          slider("everyBeats", "Switch every", "Motion", 4, 1, 16, 1), color("offColor", "Idle chip", "#3f3f46"),
          color("onColor", "Active chip", "#f472b6"), color("textColor", "Text", "#f8fafc"), font("oswald")}},
        {"tvsn-countdown-chip|Countdown Chip|Remaining time set in a pill that subtly warms its accent from cool to "
         "hot as the session nears its end.|Session|#22d3ee|" +
             kWork,
         {position("top-left"), size("Size", 130, 70, 320), color("coolColor", "Start accent", "#22d3ee"),
          color("hotColor", "End accent", "#f87171"), color("textColor", "Text", "#0f172a"), font("teko")}},
        {"tvsn-topic-rule|Topic Rule|A wide hairline with a centered diamond knot sliding to the progress point, with "
         "elapsed and total timecodes at each end.|Session|#a3e635|mood:elegant,mood:focused,energy:low,"
         "format:podcast,format:music,topic:business",
         {"anchor|select|Anchor|Layout|\"bottom\"||||top=Top,bottom=Bottom,", size("Size", 24, 12, 64),
          color("ruleColor", "Rule", "#52525b"), color("knotColor", "Knot", "#a3e635"),
          color("textColor", "Timecodes", "#f8fafc"), font("montserrat")}},
        {"tvsn-split-timers|Split Timers|Two stacked mono timers — elapsed and remaining — with a small triangle "
         "pointing at the dominant one.|Session|#60a5fa|mood:focused," +
             kQuiet,
         {position("bottom-right"), size("Size", 90, 48, 220), color("textColor", "Timers", "#f8fafc"),
          color("dimColor", "Inactive", "#71717a"), color("markColor", "Marker", "#60a5fa"), font("oswald")}},
        {"tvsn-wrap-arc|Wrap Arc|A corner quarter-circle arc that sweeps with progress; a wrap dot blinks on the beat "
         "only in the final 10%.|Session|#fb7185|" +
             kWork,
         {position("bottom-right"), size("Size", 170, 90, 400), color("trackColor", "Track", "#3f3f46"),
          color("arcColor", "Arc", "#fb7185"), color("textColor", "Clock", "#f8fafc"), font("teko")}},
        {"tvsn-minute-blocks|Minute Blocks|A compact grid of small squares, one per minute of the session, filling "
         "row by row, with the clock alongside.|Session|#2dd4bf|mood:focused," +
             kQuiet,
         {position("bottom-left"), size("Size", 200, 100, 460), slider("cols", "Columns", "Layout", 10, 4, 20, 1),
          color("trackColor", "Empty", "#334155"), color("fillColor", "Filled", "#2dd4bf"),
          color("textColor", "Clock", "#f8fafc"), font("oswald")}},
    });
}

}  // namespace
