// Meta, schema and defaults of the twelve camera time visuals, against the pack's tables.
#include "pack_checks.h"

namespace {

using component::testing::tv::Expected;

// Holds the expected manifest of the camera pack as a table and hands it to the shared checker in
// one test. Each row pairs one bar-separated string for the visual itself with a list of
// bar-separated strings for its knobs, so a manifest change shows up as a one-line edit here. The
// table is built on the first call and only read after that. The anonymous namespace gives this
// function internal linkage, which lets the cinema pack's test define its own expected() with the
// same signature in the same binary.
const std::vector<Expected>& expected() {
    // The first string of a row reads id, title, description, category, colour and comma-separated
    // tags. A knob string has nine fields: key, type, label, group, default, minimum, maximum,
    // step and options. Thus inset in the first row is a slider starting at 5.0, running from 2.0
    // to 14.0 in steps of 0.5, with no options. Unused fields stay empty but keep their bars, so
    // the later fields do not shift. Defaults are written as in JSON: strings carry escaped
    // quotes, toggles are a bare true or false, and slider numbers keep their decimal point.
    static const std::vector<Expected> rows = {
        {"tvv-director-viewfinder|Director Viewfinder|Full-frame director's finder: corner brackets, breathing crosshair, lens readout, timecode and aspect marks.|Camera|#fafaf9|mood:focused,mood:gritty,energy:mid,topic:tech,format:music",
         {
             "inset|slider|Frame inset %|Layout|5.0|2.0|14.0|0.5|",
             "lineColor|color|Frame lines|Colors|\"#fafaf9\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "accentColor|color|Crosshair|Colors|\"#f59e0b\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "thirds|toggle|Thirds grid|Options|false||||",
             "crosshair|toggle|Crosshair|Options|true||||",
         }},
        {"tvv-vhs-rec|VHS REC|A camcorder tape burn-in: blinking ● REC, SP counter, tape-remaining slug and a tracking-noise band.|Camera|#ef4444|mood:nostalgic,mood:gritty,energy:mid,topic:retro,format:music",
         {
             "size|slider|Size|Layout|46.0|20.0|110.0|1.0|",
             "recColor|color|REC dot|Colors|\"#ef4444\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "dimColor|color|Labels|Colors|\"#d4d4d8\"||||",
             "font|select|Font|Type|\"oswald\"||||fonts",
             "jitter|toggle|Tape jitter|Motion|true||||",
             "tracking|toggle|Tracking band|Motion|true||||",
         }},
        {"tvv-cctv-cam|CCTV Cam|A security-camera slug: CAM channel badge, blinking REC square, timestamp burn-in and a slow scanline sweep.|Camera|#a3e635|mood:gritty,mood:mysterious,energy:low,topic:tech,format:music",
         {
             "size|slider|Size|Layout|34.0|16.0|80.0|1.0|",
             "textColor|color|Text|Colors|\"#e7e5e4\"||||",
             "accentColor|color|REC mark|Colors|\"#ef4444\"||||",
             "slugColor|color|Slug|Colors|\"#0a0a0a\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "scanline|toggle|Scanline sweep|Motion|true||||",
         }},
        {"tvv-camcorder-status|Camcorder Status|Battery draining with the song and a mini cassette with spinning spools, plus REMAIN and counter readouts.|Camera|#4ade80|mood:nostalgic,mood:gritty,energy:mid,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"top-right\"||||positions",
             "size|slider|Size|Layout|220.0|100.0|420.0|1.0|",
             "lineColor|color|Lines|Colors|\"#e7e5e4\"||||",
             "fillColor|color|Battery fill|Colors|\"#4ade80\"||||",
             "warnColor|color|Low warn|Colors|\"#ef4444\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
         }},
        {"tvv-zoom-rocker|Zoom Rocker|A W–T zoom bar whose thumb rides the song's progress, with a live focal-length readout above it.|Camera|#38bdf8|mood:focused,mood:gritty,energy:mid,topic:tech,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Bar width|Layout|420.0|180.0|900.0|1.0|",
             "trackColor|color|Track|Colors|\"#52525b\"||||",
             "thumbColor|color|Thumb|Colors|\"#38bdf8\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvv-exposure-strip|Exposure Strip|A DSLR info bar: ISO / f-stop / shutter / WB readouts, a beat-swung EV meter and timecode, progress along its edge.|Camera|#fbbf24|mood:focused,mood:gritty,energy:mid,topic:tech,format:music",
         {
             "edge|select|Edge|Layout|\"bottom\"||||top=Top,bottom=Bottom,",
             "size|slider|Strip height|Layout|54.0|28.0|120.0|1.0|",
             "slugColor|color|Strip|Colors|\"#0a0a0a\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "accentColor|color|Meter / progress|Colors|\"#fbbf24\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
         }},
        {"tvv-night-vision|Night Vision|A green NV scope: ticked ring with a rotating sweep, crosshair, gain flicker and range/clock readouts.|Camera|#4ade80|mood:gritty,mood:mysterious,energy:mid,topic:tech,format:music",
         {
             "position|select|Position|Layout|\"top-center\"||||positions",
             "size|slider|Size|Layout|240.0|100.0|480.0|1.0|",
             "scopeColor|color|Scope|Colors|\"#4ade80\"||||",
             "textColor|color|Text|Colors|\"#bbf7d0\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "flicker|toggle|Gain flicker|Motion|true||||",
         }},
        {"tvv-drone-telemetry|Drone Telemetry|An FPV panel: artificial horizon tilting with the beat, ALT/SPD/BAT readouts, GPS bars and timecode.|Camera|#38bdf8|mood:focused,mood:epic,energy:high,topic:tech,format:music",
         {
             "position|select|Position|Layout|\"bottom-left\"||||positions",
             "size|slider|Size|Layout|260.0|140.0|480.0|1.0|",
             "lineColor|color|Lines|Colors|\"#e7e5e4\"||||",
             "horizonColor|color|Horizon|Colors|\"#38bdf8\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
         }},
        {"tvv-action-cam|Action Cam|A compact recording pill: blinking dot, elapsed time, a 4K60 badge and a thin progress bar along its base.|Camera|#ef4444|mood:gritty,mood:aggressive,energy:high,topic:tech,format:music",
         {
             "position|select|Position|Layout|\"top-left\"||||positions",
             "size|slider|Size|Layout|56.0|32.0|120.0|1.0|",
             "pillColor|color|Pill|Colors|\"#18181b\"||||",
             "recColor|color|REC dot|Colors|\"#ef4444\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"montserrat\"||||fonts",
         }},
        {"tvv-focus-pull|Focus Pull|A lens distance scale (0.5m→∞) with an AF marker pulled along by the song, snapping bright on the beat.|Camera|#a78bfa|mood:focused,mood:nostalgic,energy:mid,topic:tech,format:music",
         {
             "position|select|Position|Layout|\"bottom-center\"||||positions",
             "size|slider|Scale width|Layout|460.0|200.0|900.0|1.0|",
             "lineColor|color|Scale|Colors|\"#d4d4d8\"||||",
             "accentColor|color|AF marker|Colors|\"#a78bfa\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
             "showText|toggle|Show timecode|Options|true||||",
         }},
        {"tvv-on-air-lamp|On Air Lamp|A studio ON AIR lamp glowing with the beat, with a LIVE timecode line and signal-strength bars beneath.|Camera|#ef4444|mood:gritty,mood:focused,energy:mid,topic:tech,format:music,format:podcast",
         {
             "position|select|Position|Layout|\"top-right\"||||positions",
             "size|slider|Size|Layout|220.0|120.0|420.0|1.0|",
             "lampColor|color|Lamp|Colors|\"#ef4444\"||||",
             "textColor|color|Lamp text|Colors|\"#fef2f2\"||||",
             "infoColor|color|Info text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"bebas\"||||fonts",
         }},
        {"tvv-super8-counter|Super-8 Counter|A spinning film reel ringed by a progress arc, with footage (FT) and frame (FR) counters beside it.|Camera|#fbbf24|mood:nostalgic,mood:warm,energy:mid,topic:retro,format:music",
         {
             "position|select|Position|Layout|\"bottom-right\"||||positions",
             "size|slider|Size|Layout|190.0|100.0|380.0|1.0|",
             "reelColor|color|Reel|Colors|\"#e7e5e4\"||||",
             "arcColor|color|Progress arc|Colors|\"#fbbf24\"||||",
             "textColor|color|Text|Colors|\"#fafaf9\"||||",
             "font|select|Font|Type|\"teko\"||||fonts",
         }},
    };
    // The reference stays valid after the return because rows has static storage; with an
    // automatic vector it would dangle. Initialisation runs once, even if several threads make the
    // first call together, and const keeps a caller from altering what a later caller sees. Some
    // of the texts contain non-ASCII characters, such as the dot in the VHS REC description and
    // the arrow and infinity sign in Focus Pull, so saving the file in another encoding would
    // change the expected bytes.
    return rows;
}

// One test covers the whole pack, so a visual that is added, renamed or given another knob needs
// its row changed in the same commit. The colour in a visual's first string is a value of its own
// and need not equal a knob default: CCTV Cam lists #a3e635, while its colour knobs start at
// #e7e5e4, #ef4444 and #0a0a0a.
TEST(TimeVisualCameraManifest, MetaSchemaAndDefaultsMatchTheTables) {
    // The defaults in this table are also baked into the camera scene tests, which render with an
    // empty config and recompute the geometry from literals: 420 for the zoom bar, 54 for the
    // exposure strip, 260 for the drone panel, 460 for the focus scale. Changing one of those
    // defaults means changing the matching literal there too, or the scene test fails although the
    // manifest agrees.
    component::testing::tv::expect_manifest(expected());
}

}  // namespace
