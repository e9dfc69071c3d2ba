// The aqua pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_aqua.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>

#include "component/backgrounds/kit.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace aqua = component::backgrounds::bgpack_aqua;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// The last string of a row lists the settings, one per newline: seven fields for a number, three
// for a colour. Its ranges are not the limits of the draw: `horizon` runs from 0.3 to 0.7 here
// while the draw holds it to 0.2..0.8, and the caustics' `lines` ends at 28 while the draw stops
// at 40.
TEST(AquaPackManifest, MembersMatchTheTables) {
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-aqu-caustics", "Light Caustics",
         "Underwater light caustics: a web of overlapping wavy bright lines rippling and brightening on the beat.",
         "Aqua", "#38bdf8", {"mood:calm", "mood:dreamy", "energy:low", "format:music", "format:podcast", "topic:water"},
         0.8,
         "lines|Caustic lines|Style|14|4|28|1\ndetail|Detail|Style|60|24|96|1\nlight|Caustic light|#bdf0ff\n"
         "glow|Glow|#38bdf8\nbgTop|Water top|#0a4a73\nbgBot|Water deep|#021a33"},
        {"bg-aqu-bubbles", "Rising Bubbles",
         "Soft bubbles rising from the deep and wobbling, with a fresh burst released on every beat.", "Aqua",
         "#67e8f9", {"mood:playful", "mood:calm", "energy:mid", "format:music", "topic:water"}, 0.8,
         "count|Bubble count|Style|90|20|200|1\nsize|Bubble size|Style|1|0.4|2|0.1\nbubble|Bubble|#cffafe\n"
         "rim|Rim glow|#67e8f9\nbgTop|Water top|#06597a\nbgBot|Water deep|#021526"},
        {"bg-aqu-waves", "Rolling Waves",
         "Stacked rolling ocean wave bands scrolling sideways and swelling in amplitude on every beat.", "Aqua",
         "#22d3ee", {"mood:calm", "mood:nostalgic", "energy:mid", "format:music", "topic:water", "topic:nature"}, 0.8,
         "bands|Wave bands|Style|6|3|10|1\ndetail|Detail|Style|64|24|96|1\ncrest|Crest|#a5f3fc\n"
         "near|Near water|#0891b2\nfar|Far water|#155e75\nsky|Sky|#0b3a52"},
        {"bg-aqu-jellyfish", "Drifting Jellyfish",
         "Glowing jellyfish drifting through dark water, their bells pulsing and trailing tendrils on the beat.",
         "Aqua", "#c084fc",
         {"mood:dreamy", "mood:mysterious", "energy:low", "format:music", "format:podcast", "topic:water"}, 0.8,
         "count|Jellyfish|Style|7|2|14|1\nbell|Bell|#e9d5ff\nglow|Glow|#c084fc\ntendril|Tendrils|#f0abfc\n"
         "bgTop|Water top|#1a0b3d\nbgBot|Deep|#05021a"},
        {"bg-aqu-rain", "Rain on Glass",
         "Streaking droplet trails on a window with impact ripple rings — fresh drops spawn on every beat.", "Aqua",
         "#7dd3fc",
         {"mood:melancholy", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:water"}, 0.8,
         "drops|Raindrops|Style|80|20|200|1\nripples|Ripples|Style|24|6|60|1\ndrop|Droplet|#bae6fd\n"
         "ripple|Ripple|#7dd3fc\nbgTop|Glass top|#0c2a3f\nbgBot|Glass bottom|#03121f"},
        {"bg-aqu-deep", "Deep Sea Glow",
         "A dark abyssal gradient with glowing plankton particles drifting and twinkling alive on every beat.", "Aqua",
         "#2dd4bf",
         {"mood:mysterious", "mood:dreamy", "energy:low", "format:music", "format:podcast", "topic:water"}, 0.8,
         "count|Plankton|Style|140|40|280|1\nglowA|Glow A|#2dd4bf\nglowB|Glow B|#38bdf8\nbeam|Light beam|#0e7490\n"
         "bgTop|Upper|#04263a\nbgBot|Abyss|#01060f"},
        {"bg-aqu-coral", "Coral Reef",
         "A branching coral-reef silhouette swaying along the seabed, its glow pulsing warmly on every beat.", "Aqua",
         "#fb7185", {"mood:warm", "mood:dreamy", "energy:mid", "format:music", "topic:water", "topic:nature"}, 0.8,
         "clumps|Coral clumps|Style|9|4|16|1\ncoral|Coral|#fb7185\ntip|Tip glow|#fda4af\nwater|Water|#0e5a73\n"
         "bgTop|Surface|#1390ad\nbgBot|Deep|#04283a"},
        {"bg-aqu-ripples", "Water Ripples",
         "Calm water seen top-down: concentric ripple rings emitted from points and expanding on every beat.", "Aqua",
         "#5eead4", {"mood:calm", "energy:low", "format:music", "format:podcast", "topic:water"}, 0.8,
         "points|Emit points|Style|5|1|10|1\nrings|Rings / point|Style|5|2|9|1\nring|Ripple|#5eead4\n"
         "sheen|Sheen|#a7f3d0\nbgTop|Water A|#0d5d63\nbgBot|Water B|#062f3a"},
        {"bg-aqu-tide", "Tidal Horizon",
         "A sea-to-sky horizon with a sun/moon disc and shimmering glints on the water sparkling on the beat.", "Aqua",
         "#fcd34d", {"mood:nostalgic", "mood:calm", "energy:low", "format:music", "topic:water", "topic:nature"}, 0.8,
         "glints|Glints|Style|70|20|160|1\nhorizon|Horizon|Style|0.5|0.3|0.7|0.02\ndisc|Sun / moon|#fde68a\n"
         "glint|Glints|#fcd34d\nsky|Sky|#1e3a5f\nsea|Sea|#0c4a6e\nseaDeep|Sea deep|#042f49"},
        {"bg-aqu-whirlpool", "Whirlpool Vortex",
         "A swirling vortex of spiral arms made of dots, rotating beat-locked and tightening on every beat.", "Aqua",
         "#0ea5e9", {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music", "topic:water"}, 0.8,
         "arms|Spiral arms|Style|5|2|9|1\ndots|Dots / arm|Style|40|16|70|1\nspin|Beats / turn|Motion|16|4|48|1\n"
         "inner|Inner|#a5f3fc\nouter|Outer|#0ea5e9\ncore|Core|#ecfeff\nbgTop|Water|#073a52\nbgBot|Depth|#02141f"},
    };
    component::testing::expect_manifest(aqua::members(), expected);
}

// Stroked circles such as the ripple rings are left out, so this counts filled dots and discs.
std::size_t circle_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }

TEST(AquaPackDraw, EdgeCases) {
    const auto& caustics = component::testing::registered_background("bg-aqu-caustics");
    const auto& waves = component::testing::registered_background("bg-aqu-waves");
    const auto& deep = component::testing::registered_background("bg-aqu-deep");
    const auto& coral = component::testing::registered_background("bg-aqu-coral");
    const auto& ripples = component::testing::registered_background("bg-aqu-ripples");
    const auto& tide = component::testing::registered_background("bg-aqu-tide");
    const auto& whirlpool = component::testing::registered_background("bg-aqu-whirlpool");
    const auto& rain = component::testing::registered_background("bg-aqu-rain");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };

    struct Case {
        const char* name;
        // A failed ASSERT returns from its lambda alone, so the remaining cases still run; the
        // lambda has to return void for that. The lambdas capture the member references above,
        // which outlive the table.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Spin below 1 turns as if 1; dots below 4 draw 4 per arm (plus the core disc).
        {"whirlpool spin and dots",
         [&] {
             // Frame 9 rather than 0: at frame 0 the arms stand at their starting angles whatever
             // the spin, and the two scenes would match even without the clamp.
             EXPECT_EQ(draw_background(whirlpool, with(whirlpool, {{"spin", 0.3}}), 9),
                       draw_background(whirlpool, with(whirlpool, {{"spin", 1}}), 9));
             // Shows that spin does change the picture at this frame, so the equality above comes
             // from the clamp.
             EXPECT_NE(draw_background(whirlpool, with(whirlpool, {{"spin", 1}}), 9),
                       draw_background(whirlpool, with(whirlpool, {{"spin", 2}}), 9));
             // Five arms by default, each raised from 1 dot to 4, and the core: 5 × 4 + 1 = 21.
             EXPECT_EQ(circle_fills(draw_background(whirlpool, with(whirlpool, {{"dots", 1}}), 0)), 5u * 4 + 1);
         }},
        // Frame 0: the arms start at 2π j / A, the innermost dot of each at the centre.
        {"whirlpool at frame 0",
         [&] {
             const auto s = draw_background(whirlpool, with(whirlpool, {{"dots", 4}}), 0);
             const auto circles = all_of<scene::Fill>(s);
             std::vector<scene::Circle> dots;
             // Keeps the filled circles in recorded order: four dots per arm from the centre
             // outwards, arm after arm, with the core last. Dot k of arm j is therefore at 4j + k,
             // which makes index 5 dot 1 of arm 1.
             for (const auto* f : circles)
                 if (const auto* c = std::get_if<scene::Circle>(&f->shape)) dots.push_back(*c);
             ASSERT_EQ(dots.size(), 21u);
             EXPECT_EQ(dots[0].center, (scene::Point{960, 540}));
             EXPECT_EQ(dots[4].center, (scene::Point{960, 540}));
             // Arm 1, dot 1: v = 1/4, φ = 2π/5 + 2π × 2.2 × W / 4 with W = 1 + 0.88 at the peak.
             const double phi = 2 * std::numbers::pi * 1 / 5 + 2 * std::numbers::pi * 2.2 * 1.88 * 0.25, rv = 0.55 * 1920 / 16;
             // With φ ≈ 1.257 + 6.497 = 7.753 radians and a radius of 66, the dot lies near
             // (966.6, 605.7). The small tolerance is there because sums and products taken in
             // another order can differ in their last bits.
             EXPECT_NEAR(dots[5].center.x, 960 + rv * std::cos(phi), 1e-9);
             EXPECT_NEAR(dots[5].center.y, 540 + rv * std::sin(phi), 1e-9);
         }},
        // One ring per point: v = fract(s·b + 4 h_3), a ring at 0.45 M v, stroked twice.
        {"ripples with one ring",
         [&] {
             const auto s = draw_background(ripples, with(ripples, {{"points", 1}, {"rings", 1}}), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 2u);
             // Subtracting the floor leaves the fractional part, so v stays in 0..1; at frame 0
             // the beat term is 0 and the hash alone sets it. If 4h were 2.75, v would be 0.75 and
             // the radius 864 × 0.75 = 648. Calling `cell_hash` instead of writing its value keeps
             // the check in step with the hash.
             const double v = 4 * component::backgrounds::cell_hash(0, 3) - std::floor(4 * component::backgrounds::cell_hash(0, 3));
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(strokes[0]->shape).radius, 0.45 * 1920 * v);
             // The wide stroke comes second, 2.2 times the width of the first, so the order of the
             // two matters here.
             EXPECT_EQ(strokes[1]->style.width, 2.2 * strokes[0]->style.width);
         }},
        // One band: t = 0, the far colour at 0.32 h, crest alpha 0.12 + 0.3 at frame 0 → 107/255.
        {"waves with one band",
         [&] {
             const auto s = draw_background(waves, with(waves, {{"bands", 1}}), 0);
             const auto fills = all_of<scene::Fill>(s);
             // Stays null when no path is filled, and the assertion after the loop then ends the
             // case before the pointer is read.
             const scene::Fill* body = nullptr;
             for (const auto* f : fills)
                 if (std::holds_alternative<scene::Path>(f->shape)) body = f;
             ASSERT_TRUE(body);
             const auto& g = std::get<scene::LinearGradient>(body->brush);
             // A lone band takes the `far` default #155e75 as it is, with no share of `near`.
             EXPECT_EQ(g.stops[1].color, Color::rgb8(0x15, 0x5e, 0x75));
             // Point 1 lies on the crest at the left edge, 0.32 × 1080 = 345.6 down.
             EXPECT_EQ(std::get<scene::Path>(body->shape).points[1], (scene::Point{0, 0.32 * 1080}));
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 1u);
             // 0.12 + 0.3 = 0.42, and 0.42 × 255 = 107.1 is rounded to 107.
             EXPECT_EQ(solid(strokes[0]->brush)->a, 107 / 255.0f);
             // The crest has one point more than the 64 steps of the default `detail`.
             EXPECT_EQ(std::get<scene::Path>(strokes[0]->shape).points.size(), 65u);
         }},
        // The horizon is held to 0.2..0.8 of the height: the sea starts there.
        {"tide horizon clamp",
         [&] {
             // Settings 0.1 and 0.95 lie outside the limits and land at 216 and 864; 0.5 passes
             // unchanged as 540.
             const std::pair<double, double> table[] = {{0.1, 0.2 * 1080}, {0.5, 0.5 * 1080}, {0.95, 0.8 * 1080}};
             for (const auto& [setting, y] : table) {
                 const auto fills = all_of<scene::Fill>(draw_background(tide, with(tide, {{"horizon", setting}}), 4));
                 // The indexes rest on the recording order: fill 2 is the sea and fill 4 the disc.
                 EXPECT_EQ(std::get<scene::Rect>(fills[2]->shape), (scene::Rect{0, y, 1920, 1080})) << setting;
                 // The disc hangs 0.12 of the height, 129.6, above the clamped horizon rather than
                 // the one asked for: with 0.1 its centre is at 216 − 129.6 = 86.4.
                 EXPECT_EQ(std::get<scene::Circle>(fills[4]->shape).center, (scene::Point{960, y - 0.12 * 1080}));
             }
         }},
        // Counts: 0 or less draws one element, huge ones stop at the member's bound; detail caps at 200.
        {"caustic counts",
         [&] {
             // The columns are the two settings, then the expected lines and the points per line.
             // A detail of 0 is raised to 8 steps, giving 9 points, and 1e9 falls to 200, giving
             // 201; 60 passes as 61.
             const std::tuple<double, double, std::size_t, std::size_t> table[] = {
                 {0, 0, 1, 9}, {-3, 60, 1, 61}, {1e9, 1e9, 40, 201}, {14, 60, 14, 61}};
             for (const auto& [lines, detail, n, points] : table) {
                 const auto strokes = all_of<scene::StrokeCmd>(
                     draw_background(caustics, with(caustics, {{"lines", lines}, {"detail", detail}}), 5));
                 // Each caustic line is stroked twice, hence 2n.
                 ASSERT_EQ(strokes.size(), 2 * n);
                 EXPECT_EQ(std::get<scene::Path>(strokes[0]->shape).points.size(), points);
             }
         }},
        // Intensity 0 still pulses: Rain's ring alpha factor is 0.35 instead of 0.7.
        {"rain at intensity 0",
         [&] {
             const auto full = all_of<scene::StrokeCmd>(draw_background(rain, with(rain, {{"intensity", 1}}), 0));
             const auto none = all_of<scene::StrokeCmd>(draw_background(rain, with(rain, {{"intensity", 0}}), 0));
             // Index 0 is read below, so neither list may be empty: this covers the one at
             // intensity 0, and the equal sizes then cover the other.
             ASSERT_FALSE(none.empty());
             ASSERT_EQ(full.size(), none.size());
             // Alphas are held in steps of 1/255, so half of an odd number of steps cannot be met
             // exactly: 101 halves to 50.5. The tolerance is one such step.
             EXPECT_NEAR(solid(none[0]->brush)->a, solid(full[0]->brush)->a / 2, 1 / 255.0);
         }},
        // Coral never reads `water`; the frame-0 pulse lifts the haze to 0.2 → 51/255.
        {"coral water and haze",
         [&] {
             // Whole scenes are compared, so this fails as soon as one command starts to depend on
             // `water`.
             EXPECT_EQ(draw_background(coral, with(coral, {{"water", "#ff0000"}}), 6), draw_background(coral, defaults(coral), 6));
             const auto fills = all_of<scene::Fill>(draw_background(coral, defaults(coral), 0));
             // Fill 2 is the haze, and the second stop of its gradient carries the pulsing alpha.
             EXPECT_EQ(std::get<scene::LinearGradient>(fills[2]->brush).stops[1].color.a, 51 / 255.0f);
         }},
        // A 1×1 canvas: u = 0.01, so every plankton particle falls under its size limit.
        {"deep on a tiny canvas",
         [&] { EXPECT_EQ(circle_fills(draw_background(deep, defaults(deep), 0, 15, 1, 1)), 0u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
