// The podcast pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_podcast.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "component/backgrounds/value_noise.h"
#include "pack_manifest.h"
#include "layer_query.h"

namespace {

namespace podcast = component::backgrounds::bgpack_podcast;
using component::testing::all_of;
using component::testing::count_in_layer;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::radial_fills;
using component::testing::shape_fills;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Checks the podcast pack in three steps: its member list against a written-out table, the value
// noise it draws with, and the edge cases of its drawings. The draw cases render a registered
// background at a chosen frame, sometimes with settings, frames per beat or canvas size changed,
// and then count shapes or read geometry and alpha from the recorded scene. Many of them use the
// default settings, so the defaults in the manifest table also fix the counts expected further
// down. Shapes are often picked by index, which makes the drawing order part of what is checked.
TEST(PodcastPackManifest, MembersMatchTheTables) {
    // Builds a tag list in a fixed order: the mood and energy tags, then podcast, then music, then
    // the optional topic. On Air ends up with six tags and Studio Bokeh, which has no topic, with
    // five. The views refer to string literals, so they stay valid after the initializer lists are
    // gone.
    auto tags = [](std::initializer_list<std::string_view> head, std::initializer_list<std::string_view> topic = {}) {
        std::vector<std::string_view> t(head);
        t.push_back("format:podcast");
        t.push_back("format:music");
        t.insert(t.end(), topic);
        return t;
    };
    // In the settings text a number reads key, label, group, default, minimum, maximum, step, and
    // a colour reads key, label, value. Changing the default of 12 channels, 16 bubbles, 7 waves
    // or 18 grid cells also changes what the draw cases below must expect.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-pod-onair", "On Air",
         "A glowing \"ON AIR\" broadcast sign in a dark studio, the letters blooming on every beat.", "Podcast",
         "#ef4444", tags({"mood:focused", "mood:warm", "energy:mid"}, {"topic:business"}), 0.85,
         "sign|Sign glow|#ef4444\nframe|Sign frame|#2a0a0a\nbgTop|Wall top|#140608\nbgBot|Wall bottom|#050203"},
        {"bg-pod-soundboard", "Soundboard",
         "A modern mixing desk: rows of channel faders and knobs whose levels slam up on the beat.", "Podcast",
         "#22d3ee", tags({"mood:focused", "mood:playful", "energy:mid"}, {"topic:tech"}), 0.85,
         "channels|Channels|Style|12|4|24|1\ncap|Fader cap|#22d3ee\ntrack|Fader track|#1e293b\nknob|Knob|#f59e0b\n"
         "panel|Panel|#0c1320"},
        {"bg-pod-bokeh", "Studio Bokeh",
         "Warm defocused studio lights drifting slowly and breathing brighter on the beat. Cozy and soft.", "Podcast",
         "#fbbf24", tags({"mood:warm", "mood:calm", "energy:low"}), 0.7,
         "count|Light count|Style|26|6|60|1\nwarm|Warm|#fbbf24\ncool|Cool|#f472b6\nbgTop|Top|#1a1208\n"
         "bgBot|Bottom|#070403"},
        {"bg-pod-mic-spot", "Mic Spotlight",
         "A condenser-mic silhouette centered in a spotlight cone with floating dust, pulsing on the beat.", "Podcast",
         "#fcd34d", tags({"mood:focused", "mood:warm", "energy:mid"}), 0.8,
         "motes|Dust motes|Style|40|0|90|1\nlight|Spotlight|#fcd34d\nmic|Mic|#0a0a0f\nbgTop|Top|#0c0d14\n"
         "bgBot|Bottom|#020205"},
        {"bg-pod-lower-third", "Lower Third",
         "Clean modern lower-third bars sliding in with a thin scrolling waveform strip that jumps on the beat.",
         "Podcast", "#6366f1", tags({"mood:focused", "mood:elegant", "energy:mid"}, {"topic:business"}), 0.8,
         "barA|Bar|#6366f1\nbarB|Accent|#ec4899\nwave|Waveform|#22d3ee\nbgTop|Top|#0a0e1a\nbgBot|Bottom|#05070f"},
        {"bg-pod-talk-bubbles", "Talk Bubbles",
         "Rounded chat bubbles floating upward like a lively conversation, bobbing and scaling on the beat.",
         "Podcast", "#34d399", tags({"mood:playful", "mood:warm", "energy:mid"}, {"topic:story"}), 0.75,
         "count|Bubbles|Style|16|4|36|1\ncolA|Bubble A|#34d399\ncolB|Bubble B|#60a5fa\nbgTop|Top|#0b1418\n"
         "bgBot|Bottom|#05090c"},
        {"bg-pod-radio-waves", "Radio Waves",
         "Concentric broadcast waves pulsing out of a transmitter point on every beat, racing outward and fading.",
         "Podcast", "#38bdf8", tags({"mood:focused", "mood:uplifting", "energy:mid"}, {"topic:tech"}), 0.85,
         "rings|Live waves|Style|7|2|14|1\ncolA|Near|#38bdf8\ncolB|Far|#818cf8\ntower|Transmitter|#f8fafc\n"
         "bgTop|Top|#06101f\nbgBot|Bottom|#020508"},
        {"bg-pod-grid-glow", "Grid Glow",
         "A subtle modern dot-and-line grid with a glow sweep crossing it, its speed and brightness on the beat.",
         "Podcast", "#2dd4bf", tags({"mood:focused", "mood:calm", "energy:mid"}, {"topic:tech"}), 0.8,
         "cells|Grid cells|Style|18|6|40|1\ngrid|Grid|#1e3a3a\nglow|Sweep|#2dd4bf\nbgTop|Top|#08131a\n"
         "bgBot|Bottom|#040a0e"},
        {"bg-pod-duotone", "Duotone Wash",
         "A slow modern duotone gradient wash with floating soft particles that sway on the beat. Editorial and calm.",
         "Podcast", "#a78bfa", tags({"mood:calm", "mood:elegant", "energy:low"}), 0.7,
         "count|Particles|Style|30|0|70|1\ncolA|Tone A|#a78bfa\ncolB|Tone B|#f472b6\ncolC|Tone C|#38bdf8\n"
         "particle|Particles|#ffffff"},
        {"bg-pod-eq-footer", "EQ Footer",
         "A minimal clean backdrop with a thin equalizer strip along the bottom whose bars leap on the beat.",
         "Podcast", "#f97316", tags({"mood:focused", "mood:warm", "energy:mid"}), 0.85,
         "bars|Bars|Style|40|8|80|1\ncolA|Bar low|#f97316\ncolB|Bar high|#fde047\nbgTop|Top|#0d0f14\n"
         "bgBot|Bottom|#050608"},
    };
    component::testing::expect_manifest(podcast::members(), expected);
}

// The value noise runs straight between the hashes of whole steps.
TEST(PodcastPackNoise, InterpolatesBetweenWholeSteps) {
    using component::backgrounds::cell_hash;
    using component::backgrounds::value_noise;
    // On a whole step there is nothing to blend, so the noise has to equal the hash itself,
    // without a tolerance.
    EXPECT_EQ(value_noise(3, 2), cell_hash(3, 2));
    EXPECT_DOUBLE_EQ(value_noise(3, 2.5), (cell_hash(3, 2) + cell_hash(3, 3)) / 2);
    // A negative position must be rounded down, not towards zero: −0.25 lies between steps −1 and
    // 0, three quarters of the way along. Cutting it to 0 would start from the wrong hash with a
    // fraction of −0.25.
    EXPECT_DOUBLE_EQ(value_noise(5, -0.25), cell_hash(5, -1) + (cell_hash(5, 0) - cell_hash(5, -1)) * 0.75);
}

// Works for fills with a solid colour; for a gradient there is no colour to dereference, so
// callers have to pick their fills first.
float alpha(const scene::Fill* f) { return solid(f->brush)->a; }

TEST(PodcastPackDraw, EdgeCases) {
    const auto& onair = component::testing::registered_background("bg-pod-onair");
    const auto& board = component::testing::registered_background("bg-pod-soundboard");
    const auto& bokeh = component::testing::registered_background("bg-pod-bokeh");
    const auto& mic = component::testing::registered_background("bg-pod-mic-spot");
    const auto& lower = component::testing::registered_background("bg-pod-lower-third");
    const auto& bubbles = component::testing::registered_background("bg-pod-talk-bubbles");
    const auto& radio = component::testing::registered_background("bg-pod-radio-waves");
    const auto& grid = component::testing::registered_background("bg-pod-grid-glow");
    const auto& duotone = component::testing::registered_background("bg-pod-duotone");
    const auto& eq = component::testing::registered_background("bg-pod-eq-footer");
    // For cases that change the frame or the canvas but no setting.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // The default sign colour from the manifest table, fully opaque.
    const Color sign = Color::rgb8(0xef, 0x44, 0x44);

    // As void functions the checks may use ASSERT, which then leaves the one case and not the
    // whole test.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0 starts a period: glow 1, so 19 letter bars (O 4, N 3, A 4,
        // I 3, R 5) at full alpha and the border at 0.7.
        {"on air at frame 0",
         [&] {
             const auto s = draw_background(onair, defaults(onair), 0);
             // The extra parentheses are needed: the comma between the template arguments would
             // otherwise split the macro's arguments.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(s, sign)), 19u);
             const auto borders = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(borders.size(), 1u);
             // 0.7 × 255 = 178.5, which rounds up to 179.
             EXPECT_EQ(*solid(borders[0]->brush), sign.with_alpha(179 / 255.0f));
         }},
        // Frames per beat 0 counts as 1: every frame starts a period.
        {"fpb 0",
         [&] { EXPECT_EQ(draw_background(onair, defaults(onair), 7, 0), draw_background(onair, defaults(onair), 0)); }},
        // Intensity 0 late in the period: glow 0.4 + tiny, letters at 0.76.
        {"on air intensity 0",
         [&] {
             // Frame 14 is the last of a 15-frame beat, so 1/15 of it remains, and the cube of
             // that is the 1 / 3375 used below. This is the dimmest point of the period.
             const auto s = draw_background(onair, with(onair, {{"intensity", 0}}), 14);
             const auto bars = shape_fills<scene::RoundedRect>(s);
             ASSERT_EQ(bars.size(), 20u);  // the board and 19 bars
             // The glow is about 0.40013, the alpha 0.6 + 0.4 × 0.40013 ≈ 0.76005, and times 255
             // that is 193.8, stored as 194. Index 1 is the first letter bar because the board is
             // drawn before the letters.
             EXPECT_EQ(alpha(bars[1]), 194 / 255.0f);  // 0.6 + 0.4 × (0.4 + 0.45 / 3375)
         }},
        // Counts: halves away from zero, then the drawing's own range.
        {"bokeh 26.5", [&] { EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(bokeh, with(bokeh, {{"count", 26.5}}), 0)), 27u); }},
        {"bokeh 26.4", [&] { EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(bokeh, with(bokeh, {{"count", 26.4}}), 0)), 26u); }},
        {"bokeh 1", [&] { EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(bokeh, with(bokeh, {{"count", 1}}), 0)), 2u); }},
        {"channels 40",
         [&] { EXPECT_EQ(shape_fills<scene::Circle>(draw_background(board, with(board, {{"channels", 40}}), 0)).size(), 32u); }},
        // Cone and lamp glow only, then the microphone.
        {"motes 0", [&] { EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(mic, with(mic, {{"motes", 0}}), 0)), 2u); }},
        {"motes 500", [&] { EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(mic, with(mic, {{"motes", 500}}), 0)), 122u); }},
        // Fader caps between y = 0.892h (level 0.05) and 0.36h (level 1).
        {"soundboard levels",
         [&] {
             // Start, middle and end of the first beat, then a frame far into the song: 333 = 22 ×
             // 15 + 3.
             for (const std::uint32_t frame : {0u, 7u, 14u, 333u}) {
                 const auto s = draw_background(board, defaults(board), frame);
                 // Each channel moves a quarter of the way to white from #22d3ee: red goes from 34
                 // to 34 + 221 × 0.25 ≈ 89, which is 0x59.
                 const Color face = Color::rgb8(0x59, 0xde, 0xf2);  // the cap lightened by 0.25
                 std::size_t caps = 0;
                 for (const auto* f : shape_fills<scene::RoundedRect>(s)) {
                     // The cap is told from the other rounded boxes by its colour alone. Testing
                     // for a solid brush first keeps the dereference from running on a gradient.
                     if (!solid(f->brush) || !(*solid(f->brush) == face)) continue;
                     ++caps;
                     const auto& r = std::get<scene::RoundedRect>(f->shape).rect;
                     const double cy = (r.y0 + r.y1) / 2;
                     // y grows downwards, so the loudest level gives the smaller value. Both
                     // limits fit y = 0.92h − 0.56h × level: 388.8 px at level 1 and 963.36 px at
                     // level 0.05. The tiny slack is for floating-point rounding.
                     EXPECT_GE(cy, 0.36 * 1080 - 1e-9);
                     EXPECT_LE(cy, 0.892 * 1080 + 1e-9);
                 }
                 // One cap per default channel. It also keeps the range checks from passing
                 // because no box matched the colour.
                 EXPECT_EQ(caps, 12u);
             }
         }},
        // At frame 0 the slow sine is 0: the main bar is 0.49w long.
        {"lower third bars",
         [&] {
             const auto s = draw_background(lower, defaults(lower), 0);
             const auto boxes = shape_fills<scene::RoundedRect>(s);
             ASSERT_EQ(boxes.size(), 3u);
             // The bar starts at 0.08w = 153.6 px and ends at 0.57w = 1094.4 px. The index relies
             // on the main bar being the second rounded box drawn.
             EXPECT_DOUBLE_EQ(std::get<scene::RoundedRect>(boxes[1]->shape).rect.x1, 0.08 * 1920 + 0.49 * 1920);
             EXPECT_EQ(count_in_layer<scene::Fill>(s), 96u);
         }},
        // Bubble alphas 0.35..0.6 at the peak; the dots white at 0.9 of them.
        {"bubble alphas",
         [&] {
             const auto s = draw_background(bubbles, defaults(bubbles), 0);
             const auto boxes = shape_fills<scene::RoundedRect>(s);
             const auto dots = shape_fills<scene::Circle>(s);
             ASSERT_EQ(boxes.size(), 16u);
             // Three dots for each of the 16 bubbles, in the same order as the bubbles, so dot 3 ×
             // i is the first one of bubble i.
             ASSERT_EQ(dots.size(), 48u);
             for (std::size_t i = 0; i < boxes.size(); ++i) {
                 const float a = alpha(boxes[i]);
                 // Alphas are stored in steps of 1/255, so rounding can push a value half a step
                 // past either limit.
                 EXPECT_GE(a, 0.35f - 0.5f / 255);
                 EXPECT_LE(a, 0.6f + 0.5f / 255);
                 // Bubble and dot are rounded separately: half a step for the dot plus 0.9 of half
                 // a step for the bubble is 0.95 steps at worst, just inside the 1.01 allowed.
                 EXPECT_NEAR(alpha(dots[3 * i]), 0.9f * a, 1.01f / 255);
                 EXPECT_EQ(solid(dots[3 * i]->brush)->r, 1.0f);
             }
         }},
        // Frame 0: the beacon at its largest, 0.08w; wave 0 at the centre is
        // skipped and waves 1..6 of 7 stand at t = k/7, two strokes each.
        {"radio waves at frame 0",
         [&] {
             const auto s = draw_background(radio, defaults(radio), 0);
             const auto rings = all_of<scene::StrokeCmd>(s);
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Circle>(s)), 12u);
             // The first stroke belongs to wave 1, at a seventh of the full reach of 0.9w, about
             // 246.9 px. Were wave 0 not skipped, a ring of radius 0 would come first.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(rings[0]->shape).radius, 0.9 * 1920 / 7);
             const auto glows = radial_fills(s);
             ASSERT_EQ(glows.size(), 2u);  // the beacon and the vignette
             // 0.08 × 1920 = 153.6 px. The beacon has to be drawn before the vignette to be found
             // at index 0.
             EXPECT_FLOAT_EQ(std::get<scene::RadialGradient>(glows[0]->brush).end_radius, 0.08f * 1920);
         }},
        // Two waves: one at the centre (skipped) and one halfway out.
        {"radio rings 2",
         [&] { EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Circle>(draw_background(radio, with(radio, {{"rings", 2}}), 0))), 2u); }},
        // Both borders: 19 vertical and 12 horizontal lines; the node at the
        // origin lies on the sweep diagonal at frame 0, radius 3 × 0.07 cs.
        {"grid glow at frame 0",
         [&] {
             const auto s = draw_background(grid, with(grid, {{"intensity", 0}}), 0);
             // A cell is 1920 / 18 ≈ 106.7 px wide, giving 18 + 1 verticals. 1080 px hold about
             // 10.1 such cells, so 11 rows are started and 12 horizontals drawn.
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Line>(s)), 31u);
             const auto dots = shape_fills<scene::Circle>(s);
             ASSERT_FALSE(dots.empty());
             const auto& c = std::get<scene::Circle>(dots[0]->shape);
             EXPECT_EQ(c.center, (scene::Point{0, 0}));
             // 0.07 of a cell is about 7.47 px, and the sweep enlarges the node threefold to 22.4
             // px.
             EXPECT_DOUBLE_EQ(c.radius, 0.07 * 1920 / 18 * 3);
             EXPECT_EQ(alpha(dots[0]), 1.0f);  // 0.6 + 0.1 + 0.3 at intensity 0
         }},
        // No particles: the base (two fills), the wash glow and the vignette.
        {"duotone count 0",
         [&] {
             const auto s = draw_background(duotone, with(duotone, {{"count", 0}}), 0);
             EXPECT_EQ(all_of<scene::Fill>(s).size(), 4u);
             // The particles are the fills that sit in a layer, so a count of 0 leaves none there
             // while the four fills outside stay.
             EXPECT_EQ(count_in_layer<scene::Fill>(s), 0u);
         }},
        // Every bar at least 2 px tall; the footer glow at 0.2 on the beat.
        {"eq footer",
         [&] {
             // On a canvas 5 px high, late in the beat and at intensity 0, heights taken as a
             // share of the frame would shrink to almost nothing, which brings the 2 px minimum
             // into play.
             const auto s = draw_background(eq, with(eq, {{"intensity", 0}}), 14, 15, 640, 5);
             for (const auto* f : shape_fills<scene::RoundedRect>(s)) {
                 const auto& r = std::get<scene::RoundedRect>(f->shape).rect;
                 EXPECT_GE(r.y1 - r.y0, 2.0);
             }
             const auto beat = draw_background(eq, defaults(eq), 0);
             // The glow is the third fill drawn, and its last gradient stop is the strongest one
             // checked: 0.2 × 255 = 51.
             const auto& glow = std::get<scene::LinearGradient>(all_of<scene::Fill>(beat)[2]->brush);
             EXPECT_EQ(glow.stops.back().color.a, 51 / 255.0f);
         }},
        // An unparseable tower draws a black tower and beacon.
        {"black tower",
         [&] {
             // A colour text that cannot be read falls back to black, not to the setting's default
             // of #f8fafc.
             const auto s = draw_background(radio, with(radio, {{"tower", "nope"}}), 0);
             const auto mast = shape_fills<scene::Path>(s);
             ASSERT_EQ(mast.size(), 1u);
             // The fallback replaces the colour but keeps the mast's own opacity: 217 / 255 is
             // 0.85 rounded to an 8-bit step.
             EXPECT_EQ(*solid(mast[0]->brush), Color::black().with_alpha(217 / 255.0f));
         }},
    };
    // The cases share nothing but the constant backgrounds and colour above, so they can be
    // reordered or extended freely. The trace puts the case name on failures.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
