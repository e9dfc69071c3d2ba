// Meta, schema and defaults of the ten live time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Holds the expected declaration of the whole pack as literal data and hands it to expect_pack in
// one call, so the test has no logic of its own. An entry pairs one pipe-separated line about the
// visual itself with a braced list of rows for its settings. Small helpers such as position, size
// and color build those rows, which leaves just the differing keys, labels, defaults and limits to
// read here. Changing a label, default, limit or tag of a visual goes together with changing its
// entry.
TEST(TimeVisualLiveManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The first string gives id, name, description, category, colour and comma-separated tags; a
    // tag key may repeat, as mood does for tvlv-watermark-time. The compiler joins adjacent
    // literals, so the space before a closing quote inside a description belongs to the expected
    // text. In size the default precedes the limits: 56, 28, 130 means 56 within 28 to 130, and
    // the opacity slider's 0.4, 0.1, 0.9 follows suit. The banner has an edge select instead of
    // position, written out in full: its default is quoted JSON, empty fields keep their pipes,
    // and the option list ends in a comma.
    expect_pack({
        {"tvlv-live-bug|Live Bug|Classic corner bug: a red rounded tag with a pulsing dot and LIVE, the uptime clock "
         "sitting beside it.|Live|#ef4444|mood:gritty,energy:mid,format:podcast,topic:tech",
         {position("top-left"), size("Size", 56, 28, 130), color("tagColor", "Tag", "#ef4444"),
          color("dotColor", "Dot", "#fef2f2"), color("textColor", "LIVE text", "#fef2f2"),
          color("clockColor", "Clock", "#fafaf9"), font("oswald"), toggle("showClock", "Show uptime")}},
        {"tvlv-ticker-clock|Ticker Clock|A footer strip where the timecode slides in a marquee window, paced by a "
         "subtle separator-dot rhythm.|Live|#38bdf8|mood:focused,energy:mid,format:podcast,topic:tech",
         {position("bottom-left"), size("Size", 56, 28, 130), color("stripColor", "Strip", "#0a0a0a"),
          color("accentColor", "Separator", "#38bdf8"), color("textColor", "Text", "#fafaf9"), font("teko")}},
        {"tvlv-watermark-time|Watermark Time|A translucent ghosted station-watermark square with the clock inside, "
         "barely-there breathing.|Live|#fafaf9|mood:calm,mood:elegant,energy:low,format:podcast,format:music",
         {position("top-right"), size("Size", 130, 70, 300), slider("opacity", "Opacity", "Colors", 0.4, 0.1, 0.9, 0.05),
          color("markColor", "Mark", "#fafaf9"), color("textColor", "Clock", "#fafaf9"), font("archivo")}},
        {"tvlv-uptime-chip|Uptime Chip|A pill chip reading elapsed mono time with a thin remaining-fraction ring drawn "
         "around its left dot.|Live|#a3e635|mood:focused,energy:mid,format:podcast,topic:tech",
         {position("bottom-right"), size("Size", 52, 28, 120), color("chipColor", "Chip", "#18181b"),
          color("ringColor", "Ring", "#a3e635"), color("textColor", "Text", "#fafaf9"), font("montserrat")}},
        {"tvlv-signal-bars|Signal Bars|Four ascending signal bars that light with the beat, the timecode reading "
         "underneath.|Live|#22d3ee|mood:playful,energy:high,format:podcast,format:music,topic:tech",
         {position("top-right"), size("Size", 64, 30, 150), color("barColor", "Bars", "#22d3ee"),
          color("dimColor", "Dim", "#3f3f46"), color("textColor", "Text", "#fafaf9"), font("teko"),
          toggle("showText", "Show timecode")}},
        {"tvlv-banner-slot|Banner Slot|A lower-edge slim banner: a left accent block holds the clock, a thin progress "
         "sliver runs along the base.|Live|#f97316|mood:gritty,energy:mid,format:podcast,topic:business",
         {"edge|select|Edge|Layout|\"bottom\"||||top=Top,bottom=Bottom,", size("Height", 60, 30, 130),
          color("bannerColor", "Banner", "#0a0a0a"), color("accentColor", "Accent / progress", "#f97316"),
          color("textColor", "Text", "#fafaf9"), font("oswald")}},
        {"tvlv-slate-corner|Slate Corner|A compact broadcast slate: two stacked hairline rows (clock over remaining), "
         "inside corner brackets.|Live|#e7e5e4|mood:elegant,mood:focused,energy:low,format:podcast,format:music",
         {position("top-left"), size("Size", 150, 80, 320), color("lineColor", "Brackets", "#e7e5e4"),
          color("textColor", "Clock", "#fafaf9"), color("dimColor", "Remaining", "#a1a1aa"), font("teko")}},
        {"tvlv-pulse-ring-bug|Pulse Ring Bug|A small circle bug whose ring ripples outward on each beat, the timecode "
         "reading to its right.|Live|#ec4899|mood:playful,energy:mid,format:podcast,format:music",
         {position("bottom-left"), size("Size", 48, 24, 110), color("bugColor", "Bug", "#ec4899"),
          color("ringColor", "Ripple", "#f9a8d4"), color("textColor", "Text", "#fafaf9"), font("montserrat"),
          toggle("showText", "Show timecode")}},
        {"tvlv-mono-uptime|Mono Uptime|A bare monospace-feel uptime counter with centisecond precision and a tiny dim "
         "recording dot.|Live|#d4d4d8|mood:focused,energy:low,format:podcast,format:music,topic:tech",
         {position("bottom-right"), size("Size", 40, 18, 100), color("textColor", "Text", "#e7e5e4"),
          color("dotColor", "Dot", "#ef4444"), font("oswald"), toggle("showDot", "Show dot")}},
        {"tvlv-stream-meter|Stream Meter|A tiny horizontal bitrate-style meter with deterministically jittering "
         "segments and a steady clock above.|Live|#84cc16|mood:gritty,energy:high,format:podcast,topic:tech",
         {position("top-right"), size("Width", 180, 90, 400), color("meterColor", "Meter", "#84cc16"),
          color("dimColor", "Empty", "#3f3f46"), color("textColor", "Text", "#fafaf9"), font("teko")}},
    });
}

}  // namespace
