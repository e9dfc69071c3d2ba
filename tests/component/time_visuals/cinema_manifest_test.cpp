// Meta, schema and defaults of the ten cinema time visuals, against the pack's tables.
#include "pack_checks.h"

namespace {

using component::testing::tv::Expected;

// Supplies the expected manifest of the cinema pack and checks it in a single test through the
// same shared checker as the camera pack. Each visual is one row: a string of bar-separated facts
// about it, followed by one string per knob. The strings are plain data, so the test states what
// the pack must declare without drawing anything. The table is created on first use and then
// shared read-only, and internal linkage keeps the function apart from its namesake in the camera
// pack's test.
const std::vector<Expected>& expected() {
    // Knob strings follow the camera table's nine-field layout, with the options last. A select
    // that lists its own choices writes value=Label pairs, each followed by a comma, the last one
    // included: the flare's edge reads top=Top,center=Center,bottom=Bottom, and starts at
    // "bottom". The default names the lower-case value, not the label. Selects for fonts and
    // positions carry a single word there instead of pairs. Knobs that count things are sliders
    // too, so Storyboard Frames starts at 6.0 and moves in steps of 1.0.
    static const std::vector<Expected> rows = {
        {"tvc-timecode-burn|Timecode Burn|A classic 'TCR 00:01:23:12' burn-in in condensed type over a subtle background slug.|Cinematic|#22d3ee|mood:elegant,mood:mysterious,energy:low,topic:story,format:music",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|30.0|12.0|80.0|1.0|",
             "slugColor|color|Slug|Colors|\"#0a0a0a\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "labelColor|color|Label|Colors|\"#22d3ee\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "blink|toggle|Frame tick|Motion|true||||",
         }},
        {"tvc-clapper-slate|Clapper Slate|A mini slate: striped clapper bar that slides on the beat, SCENE/TAKE fields, big timecode.|Cinematic|#fafaf9|mood:epic,mood:elegant,energy:mid,topic:story,format:music",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|240.0|120.0|520.0|1.0|",
             "slateColor|color|Slate|Colors|\"#18181b\"||||",
             "stripeColor|color|Stripes|Colors|\"#fafaf9\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "dimColor|color|Labels|Colors|\"#a8a29e\"||||",
             "font|select|Font|Type|\"oswald\"||||fonts",
         }},
        {"tvc-countdown-leader|Countdown Leader|An Academy leader: crosshair circle, a wipe hand sweeping once per beat, big center number.|Cinematic|#fafaf9|mood:epic,mood:nostalgic,energy:high,topic:story,format:music",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|220.0|100.0|480.0|1.0|",
             "ringColor|color|Ring|Colors|\"#fafaf9\"||||",
             "wipeColor|color|Wipe|Colors|\"#3f3f46\"||||",
             "numberColor|color|Number|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"anton\"||||fonts",
         }},
        {"tvc-film-strip-edge|Film Strip Edge|A vertical filmstrip of sprocket holes scrolling beat-locked, with frame-line numbers and timecode.|Cinematic|#0a0a0a|mood:nostalgic,mood:elegant,energy:mid,topic:story,format:music",
         {
             "edge|select|Edge|Layout|\"left\"||||left=Left,right=Right,",
             "size|slider|Strip width|Layout|64.0|32.0|160.0|1.0|",
             "stripColor|color|Strip|Colors|\"#0a0a0a\"||||",
             "holeColor|color|Sprockets|Colors|\"#27272a\"||||",
             "textColor|color|Numbers|Colors|\"#fafaf9\"||||",
             "accentColor|color|Frame line|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
         }},
        {"tvc-reel-marker|Reel Marker|A 'cigarette burn' cue dot that blinks top-right every fourth beat, with elapsed / remaining timecodes.|Cinematic|#fafaf9|mood:nostalgic,mood:mysterious,energy:mid,topic:story,format:music",
         {
             "position|select|Position|Layout|\"top-right\"||||positions",
             "size|slider|Size|Layout|120.0|60.0|300.0|1.0|",
             "cueColor|color|Cue dot|Colors|\"#fafaf9\"||||",
             "ringColor|color|Ring|Colors|\"#a8a29e\"||||",
             "textColor|color|Elapsed|Colors|\"#fafaf9\"||||",
             "dimColor|color|Remaining|Colors|\"#a8a29e\"||||",
             "font|select|Font|Type|\"oswald\"||||fonts",
         }},
        {"tvc-anamorphic-flare|Anamorphic Flare|A thin horizontal lens-flare streak whose bright core rides the progress position, flaring on the beat.|Cinematic|#38bdf8|mood:epic,mood:dreamy,energy:high,topic:story,format:music",
         {
             "edge|select|Edge|Layout|\"bottom\"||||top=Top,center=Center,bottom=Bottom,",
             "size|slider|Streak height|Layout|60.0|16.0|200.0|1.0|",
             "flareColor|color|Flare|Colors|\"#38bdf8\"||||",
             "coreColor|color|Core|Colors|\"#fafaf9\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvc-storyboard-frames|Storyboard Frames|A row of aspect-ratio panels that fill with a diagonal slash as the song passes; current panel outlined bright.|Cinematic|#f59e0b|mood:elegant,mood:focused,energy:mid,topic:story,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "count|slider|Frames|Layout|6.0|3.0|16.0|1.0|",
             "size|slider|Frame width|Layout|70.0|30.0|160.0|1.0|",
             "frameColor|color|Empty|Colors|\"#3f3f46\"||||",
             "fillColor|color|Filled|Colors|\"#52525b\"||||",
             "activeColor|color|Current|Colors|\"#f59e0b\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvc-title-safe|Title Safe|Title/action-safe corner brackets and a center cross; the safe marks close inward with progress.|Cinematic|#a3e635|mood:focused,mood:elegant,energy:low,topic:story,format:music",
         {
             "inset|slider|Base inset %|Layout|8.0|2.0|20.0|0.5|",
             "travel|slider|Close travel %|Motion|6.0|0.0|16.0|0.5|",
             "safeColor|color|Safe marks|Colors|\"#a3e635\"||||",
             "crossColor|color|Center cross|Colors|\"#fafaf9\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecodes|Options|true||||",
         }},
        {"tvc-credit-crawl-bar|Credit Crawl Bar|A right-edge scroll-position bar with a sliding thumb, chapter ticks, and a timecode riding the thumb.|Cinematic|#f59e0b|mood:elegant,mood:melancholy,energy:low,topic:story,format:music",
         {
             "edge|select|Edge|Layout|\"right\"||||left=Left,right=Right,",
             "size|slider|Bar width|Layout|36.0|16.0|90.0|1.0|",
             "ticks|slider|Chapter ticks|Layout|8.0|0.0|24.0|1.0|",
             "trackColor|color|Track|Colors|\"#27272a\"||||",
             "thumbColor|color|Thumb|Colors|\"#f59e0b\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvc-dolly-zoom-ring|Dolly Zoom Ring|Frame-in-frame: an inner rectangle scales down with progress, corners tied by guide lines, timecode docked on its edge.|Cinematic|#fafaf9|mood:mysterious,mood:epic,energy:mid,topic:story,format:music",
         {
             "margin|slider|Outer margin %|Layout|6.0|2.0|16.0|0.5|",
             "minScale|slider|Inner min scale|Layout|0.35|0.15|0.8|0.05|",
             "outerColor|color|Outer frame|Colors|\"#52525b\"||||",
             "innerColor|color|Inner frame|Colors|\"#fafaf9\"||||",
             "guideColor|color|Guides|Colors|\"#a8a29e\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
    };
    // Callers get a reference to the one static table, not a copy, and it stays valid until static
    // objects are destroyed at exit. When editing a slider row, keep the default inside its range
    // and on a step: the inner scale of Dolly Zoom Ring starts at 0.35, four steps of 0.05 above
    // its minimum of 0.15. Two sliders may go down to zero, the chapter ticks of Credit Crawl Bar
    // and the close travel of Title Safe, so zero is a legal setting for both.
    return rows;
}

// The suite name has to differ from the camera pack's, because both tests carry the same test name
// and GoogleTest tells tests apart by suite and name together. It also lets a filter run the
// manifest of one pack alone. A failure here concerns declared metadata, knobs or defaults, since
// no frame is rendered.
TEST(TimeVisualCinemaManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The whole table goes over in one call, so this line stays the same when a row is added or
    // removed. Knob keys are not unique across the pack: size is a strip width in Film Strip Edge,
    // a streak height in Anamorphic Flare and a frame width in Storyboard Frames, each with its
    // own range. An expected value therefore has to be edited in the row of the visual it belongs
    // to, and a search for the key alone finds several.
    component::testing::tv::expect_manifest(expected());
}

}  // namespace
