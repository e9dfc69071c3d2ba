// The liquid pack: its manifest, the marble arm builder and the edge cases
// of its draws on the recorded scene.
#include "component/backgrounds/bgpack_liquid.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace liquid = component::backgrounds::bgpack_liquid;
using component::testing::all_of;
using component::testing::fills_in_layers;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Radians in one full turn. The arm's sweep is counted in turns, so the expected angles multiply
// it by this.
constexpr double kTau = 2 * std::numbers::pi;

// Pins the published table of the pack word for word. An edit to a name, tag, default colour or
// slider range in the pack has to be repeated here.
TEST(LiquidPackManifest, MembersMatchTheTables) {
    // The last string of a row holds one setting per line. A colour reads key, label, default; a
    // slider reads key, label, group, default, minimum, maximum and a last number. So
    // "cells|Detail|Style|9|4|16|1" starts at 9 and runs from 4 to 16, and the default plasma
    // therefore draws 9 × 9 = 81 glows below. The number before that string is the default
    // intensity: the oil slick's 0.7 returns in the alpha sum 0.12 + 0.7 × 0.3 of the draw test.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-liq-plasma", "Plasma Field",
         "Smooth sin-based plasma colours flowing and folding in time with the beat. Hypnotic and warm.", "Liquid",
         "#a855f7", {"mood:dreamy", "mood:warm", "energy:mid", "format:music", "topic:abstract"}, 0.6,
         "plasmaA|Plasma A|#7c3aed\nplasmaB|Plasma B|#06b6d4\nplasmaC|Plasma C|#ec4899\nbgColor|Backdrop|#0a0418\n"
         "cells|Detail|Style|9|4|16|1"},
        {"bg-liq-metaballs", "Metaball Blobs",
         "Soft radial blobs drift and merge like lava, swelling on every beat. Organic and playful.", "Liquid",
         "#22d3ee", {"mood:playful", "mood:dreamy", "energy:mid", "format:music", "topic:abstract"}, 0.7,
         "ballA|Blob A|#22d3ee\nballB|Blob B|#818cf8\nballC|Blob C|#f472b6\nbgColor|Backdrop|#070512\n"
         "size|Blob size|Layout|46|20|90|1"},
        {"bg-liq-ink", "Ink Diffusion",
         "Dark ink clouds bloom outward into water on every beat then slowly settle. Moody and tactile.", "Liquid",
         "#1e1b4b",
         {"mood:melancholy", "mood:mysterious", "energy:low", "format:music", "format:podcast", "topic:water",
          "topic:abstract"},
         0.8, "waterColor|Water|#e7e2d6\ninkA|Ink A|#11131c\ninkB|Ink B|#2b1d4e\nblooms|Cloud count|Layout|9|4|14|1"},
        {"bg-liq-oilslick", "Oil Slick",
         "Shifting iridescent rainbow sheen bands whose hue cycles with the tempo. Glossy and futuristic.", "Liquid",
         "#a3e635", {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music", "topic:abstract", "topic:tech"},
         0.7,
         "sheenA|Sheen A|#f472b6\nsheenB|Sheen B|#22d3ee\nsheenC|Sheen C|#a3e635\nsheenD|Sheen D|#fbbf24\n"
         "bgColor|Base|#0b0f14"},
        {"bg-liq-marble", "Marble Swirl",
         "Two-tone marble veins swirl and rotate, locked to the beat. Luxurious and slow-moving.", "Liquid", "#cbd5e1",
         {"mood:elegant", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:luxury",
          "topic:abstract"},
         0.6, "stone|Stone|#1b2430\nveinA|Vein A|#e2e8f0\nveinB|Vein B|#7dd3fc\nturns|Beats / turn|Motion|24|8|64|1"},
        {"bg-liq-lavaflow", "Lava Flow",
         "Slow hot blobs rise through a dark fluid, their glow pulsing on every beat. Molten and intense.", "Liquid",
         "#f97316", {"mood:warm", "mood:aggressive", "energy:mid", "format:music", "topic:abstract"}, 0.8,
         "hot|Hot core|#fde047\nlavaA|Lava A|#f97316\nlavaB|Lava B|#dc2626\nbgTop|Backdrop top|#1a0606\n"
         "bgBottom|Backdrop bottom|#0a0202\nsize|Blob size|Layout|40|18|80|1"},
        {"bg-liq-chrome", "Liquid Chrome",
         "Metallic gradient ripples with bright highlight sweeps that fire on the beat. Sleek and modern.", "Liquid",
         "#94a3b8", {"mood:elegant", "mood:focused", "energy:mid", "format:music", "topic:tech", "topic:luxury"}, 0.7,
         "metalLo|Metal low|#0f172a\nmetalHi|Metal high|#cbd5e1\ntint|Tint|#60a5fa\nhighlight|Highlight|#ffffff"},
        {"bg-liq-watercolor", "Watercolor Bleed",
         "Soft overlapping colour washes breathe in and out with the tempo. Gentle, papery and warm.", "Liquid",
         "#fca5a5", {"mood:calm", "mood:warm", "energy:low", "format:music", "format:podcast", "topic:abstract"}, 0.5,
         "paper|Paper|#fdf6ec\nwashA|Wash A|#fca5a5\nwashB|Wash B|#a5b4fc\nwashC|Wash C|#86efac\nwashD|Wash D|#fcd34d"},
        {"bg-liq-gooey", "Gooey Blobs", "Bouncy rounded blobs squash and jiggle on every beat. Cartoonish, bright and bouncy.",
         "Liquid", "#f472b6", {"mood:playful", "mood:uplifting", "energy:high", "format:music", "topic:abstract"}, 0.8,
         "gooA|Goo A|#f472b6\ngooB|Goo B|#fb923c\ngooC|Goo C|#4ade80\nbgColor|Backdrop|#120a1e\n"
         "size|Blob size|Layout|34|16|60|1"},
        {"bg-liq-auroraliquid", "Aurora Liquid",
         "Flowing horizontal colour ribbons sway and overlap with the tempo. Liquid, dreamy and wide.", "Liquid",
         "#34d399",
         {"mood:dreamy", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:nature",
          "topic:abstract"},
         0.7,
         "ribA|Ribbon A|#34d399\nribB|Ribbon B|#818cf8\nribC|Ribbon C|#f472b6\nbgTop|Backdrop top|#050a16\n"
         "bgBottom|Backdrop bottom|#0a0518"},
    };
    component::testing::expect_manifest(liquid::members(), expected);
}

// ---- The marble arm --------------------------------------------------------------------

TEST(MarbleArmPoints, RangesAndShapes) {
    struct Case {
        const char* name;
        // Both ends are inclusive, and n is the divisor that turns an index into the arm
        // parameter, not a number of points.
        int lo, hi, n;
        double sweep;
        // Expected number of points, hi - lo + 1 for a range that is not empty: 0..20 gives 21 and
        // -5..0 gives 6. An n of 0 gives none, whatever the range.
        std::size_t size;
        // The point of index `index` expected at (radius, angle) from the centre.
        int index;
    };
    // With these values the radius runs from 30 at index 0 to 30 + 4 × 55 = 250 at index n. The
    // centre lies off the origin with cx different from cy, so a forgotten offset or swapped
    // coordinates would change the result.
    const double r0 = 30, unit = 4, phase = 0.5, cx = 100, cy = 50;
    const Case cases[] = {
        {"full arm", 0, 20, 20, 2.5, 21, 20},
        {"one point", 7, 7, 20, 2.5, 1, 7},
        {"empty when lo > hi", 8, 7, 20, 2.5, 0, 0},
        {"straight without sweep", 0, 20, 20, 0, 21, 13},
        {"negative indices continue backwards", -5, 0, 20, 1.5, 6, -5},
        {"no divisor, no points", 0, 20, 0, 2.5, 0, 0},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since the rows share the same assertion lines.
        SCOPED_TRACE(c.name);
        const auto points = liquid::marble_arm_points(c.lo, c.hi, c.n, r0, unit, phase, c.sweep, cx, cy);
        // A wrong size has to stop the test here, because the lines below index into the points.
        ASSERT_EQ(points.size(), c.size);
        // Rows without points end here. This also keeps the row with n = 0 away from the divisions
        // by n below.
        if (points.empty()) continue;
        // The cast keeps this from being an integer division: index 13 of 20 must give 0.65, not
        // 0.
        const double v = static_cast<double>(c.index) / c.n;
        // For the full arm, index 20 gives v = 1, radius 250 and an angle of 0.5 plus 2.5 turns.
        // For index -5 of 20, v is -0.25 and the radius is 30 - 55 = -25, which puts the point on
        // the far side of the centre.
        const double radius = r0 + v * unit * 55, angle = phase + v * c.sweep * kTau;
        // The case names an index on the arm, while the vector starts at lo. For the range -5..0,
        // index -5 is element 0.
        const auto& p = points.at(static_cast<std::size_t>(c.index - c.lo));
        EXPECT_DOUBLE_EQ(p.x, cx + radius * std::cos(angle));
        EXPECT_DOUBLE_EQ(p.y, cy + radius * std::sin(angle));
        // The first point sits at parameter lo ÷ n.
        const double v0 = static_cast<double>(c.lo) / c.n;
        // A distance cannot be negative but the radius can. The range that starts at -5 has radius
        // -25 and lies 25 from the centre, hence the fabs.
        EXPECT_DOUBLE_EQ(std::hypot(points[0].x - cx, points[0].y - cy), std::fabs(r0 + v0 * unit * 55));
    }
    // Without sweep every point lies on the ray at angle `phase`.
    for (const auto& p : liquid::marble_arm_points(0, 20, 20, r0, unit, phase, 0, cx, cy))
        EXPECT_NEAR(std::atan2(p.y - cy, p.x - cx), phase, 1e-12);
    // The arm ends 55 units out and `sweep` turns round.
    const auto arm = liquid::marble_arm_points(0, 20, 20, r0, unit, phase, 1.25, cx, cy);
    // At index n the parameter is 1, so the radius is 30 + 4 × 55 = 250, and 1.25 turns leave the
    // end a quarter turn past the phase.
    EXPECT_DOUBLE_EQ(arm.back().x, cx + (r0 + 220) * std::cos(phase + 1.25 * kTau));
    // Below index 0 the radius shrinks under r0.
    const auto back = liquid::marble_arm_points(-5, -5, 20, r0, unit, phase, 1, cx, cy);
    // Index -5 gives |30 - 55| = 25, which is below 30. The margin is narrow: the radius crosses
    // zero between indices -2 and -3 and then grows on the other side, so index -6 would already
    // lie 36 away and fail.
    EXPECT_LT(std::hypot(back[0].x - cx, back[0].y - cy), r0);
}

// ---- The draws ---------------------------------------------------------------------------

const scene::RadialGradient* radial(const scene::Fill* f) { return std::get_if<scene::RadialGradient>(&f->brush); }

// Alpha as a recorded colour holds it, a whole number of 255ths. An expected opacity is multiplied
// by 255 and rounded first: 0.18 × 255 = 45.9 becomes 46. Comparing with the unrounded opacity
// would fail under EXPECT_EQ.
float alpha8(int n) { return n / 255.0f; }

// Each case draws one background at a chosen frame and reads the fills, layers and brushes back
// from the recorded scene. The cases are lambdas in a table, run by the loop at the end. The
// default beat is 15 frames long, which is what the chosen frame numbers rest on.
TEST(LiquidPackDraw, EdgeCases) {
    const auto& plasma = registered_background("bg-liq-plasma");
    const auto& metaballs = registered_background("bg-liq-metaballs");
    const auto& ink = registered_background("bg-liq-ink");
    const auto& oil = registered_background("bg-liq-oilslick");
    const auto& marble = registered_background("bg-liq-marble");
    const auto& lava = registered_background("bg-liq-lavaflow");
    const auto& chrome = registered_background("bg-liq-chrome");
    const auto& watercolor = registered_background("bg-liq-watercolor");
    const auto& gooey = registered_background("bg-liq-gooey");
    const auto& aurora = registered_background("bg-liq-auroraliquid");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // One hundredth of the shorter side, 1080 ÷ 100. Expected lengths are written as multiples of
    // it.
    const double su = 10.8;  // 1920 × 1080

    struct Case {
        const char* name;
        // Returns void because the ASSERT macros need that. A failed ASSERT leaves only its own
        // case, and the loop goes on with the next one.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Detail is clamped to 4..16 and truncated.
        {"plasma grid sizes",
         [&] {
             // Pairs of setting and glow count, the count being the square of the grid size: 3 and
             // -3 are raised to 4 and give 16, 20 is lowered to 16 and gives 256, and 9.7 is cut
             // to 9 and gives 81. Rounding instead of cutting would give 100 for the last.
             const std::pair<double, std::size_t> grids[] = {{3, 16}, {20, 256}, {9.7, 81}, {-3, 16}};
             for (const auto& [cells, glows] : grids) {
                 const auto s = draw_background(plasma, with(plasma, {{"cells", cells}}), 5);
                 EXPECT_EQ(fills_in_layers(s).size(), glows) << cells;
             }
         }},
        // Intensity 0: alpha 0.18 and radius 1.4 × min(w, h) ÷ n at the cell centres.
        {"plasma at rest",
         [&] {
             const auto s = draw_background(plasma, with(plasma, {{"intensity", 0}}), 3);
             const auto glows = fills_in_layers(s);
             // Stops the case before glows[0] and glows[80] are read.
             ASSERT_EQ(glows.size(), 81u);
             const auto* g = radial(glows[0]);
             ASSERT_TRUE(g);
             // 1.4 × 1080 ÷ 9 = 168. The comparison is exact, so regrouping the factors may change
             // the last bit and break it.
             EXPECT_EQ(g->end_radius, static_cast<float>(su * (1.4 / 9) * 100));
             // Cell centres lie at (i + 0.5) ÷ 9 of each side, so the first one is at about
             // (106.67, 60).
             EXPECT_EQ(g->start_center, (scene::Point{0.5 / 9 * 1920, 0.5 / 9 * 1080}));
             EXPECT_EQ(g->stops[0].color.a, alpha8(46));
             // Half of the first stop's opacity: 0.09 × 255 = 22.95, rounded to 23.
             EXPECT_EQ(g->stops[1].color.a, alpha8(23));
             // The last glow belongs to cell (8, 8). First and last cell are the same in row and
             // column order, so neither order is pinned here.
             EXPECT_EQ(radial(glows[80])->start_center, (scene::Point{8.5 / 9 * 1920, 8.5 / 9 * 1080}));
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(0)->blend, scene::BlendMode(scene::Mix::Screen));
         }},
        // A negative speed runs the plasma backwards; every cell colour stays a palette mix.
        {"plasma backwards",
         [&] {
             // An early frame and two far later ones, so that the negative time has grown large by
             // the last draw.
             for (std::uint32_t frame : {1u, 97u, 4001u}) {
                 const auto s = draw_background(plasma, with(plasma, {{"speed", -3}}), frame);
                 EXPECT_EQ(fills_in_layers(s).size(), 81u);
                 // 115 is what an opacity of 0.45 rounds to (114.75). It has to hold for each cell
                 // at each of the three frames, so neither time nor position may change the
                 // opacity.
                 for (const auto* f : fills_in_layers(s)) EXPECT_EQ(radial(f)->stops[0].color.a, alpha8(115));
             }
         }},
        // Always seven blobs; size 0 leaves radius-1 blobs; at speed 0 they only swell.
        {"metaballs",
         [&] {
             EXPECT_EQ(fills_in_layers(draw_background(metaballs, defaults(metaballs), 4)).size(), 7u);
             const auto tiny = draw_background(metaballs, with(metaballs, {{"size", 0}}), 4);
             // A radius floor of 1 keeps the gradient from collapsing to a point when the size is
             // 0.
             for (const auto* f : fills_in_layers(tiny)) EXPECT_EQ(radial(f)->end_radius, 1.0f);
             // Frame 0 is on the beat. Frame 400 is 26 beats of 15 frames plus 10 frames, so its
             // swell has already faded. Speed 0 takes the drift away and leaves the swell as the
             // one difference.
             const auto a = draw_background(metaballs, with(metaballs, {{"speed", 0}}), 0);
             const auto b = draw_background(metaballs, with(metaballs, {{"speed", 0}}), 400);
             const auto fa = fills_in_layers(a), fb = fills_in_layers(b);
             // The loop below walks both lists with one index, so they must be equally long.
             ASSERT_EQ(fa.size(), fb.size());
             for (std::size_t i = 0; i < fa.size(); ++i) {
                 EXPECT_EQ(radial(fa[i])->start_center, radial(fb[i])->start_center);
                 EXPECT_GT(radial(fa[i])->end_radius, radial(fb[i])->end_radius);  // frame 0 swells, 400 is mid-beat
             }
             // The first blob takes Blob A, with its core at 0.9: 229.5 rounds up to 230. The next
             // stop is at 0.4, which is exactly 102.
             EXPECT_EQ(radial(fa[0])->stops[0].color, Color::rgba8(0x22, 0xd3, 0xee, 230));
             EXPECT_EQ(radial(fa[0])->stops[1].color.a, alpha8(102));
         }},
        // Cloud counts truncate into 4..14 inside a Multiply layer; the swell repeats every two beats.
        {"ink clouds",
         [&] {
             // 3 is raised to 4, 20 is lowered to 14, and 9.7 is cut to 9 rather than rounded to
             // 10.
             const std::pair<double, std::size_t> counts[] = {{3, 4}, {20, 14}, {9.7, 9}};
             for (const auto& [blooms, clouds] : counts)
                 EXPECT_EQ(fills_in_layers(draw_background(ink, with(ink, {{"blooms", blooms}}), 2)).size(), clouds);
             const auto s = draw_background(ink, with(ink, {{"intensity", 0}}), 7);
             // Multiply can only darken what lies below, so the clouds stain the light water
             // instead of covering it.
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(0)->blend, scene::BlendMode(scene::Mix::Multiply));
             for (const auto* f : fills_in_layers(s)) EXPECT_EQ(radial(f)->stops[0].color.a, alpha8(89));  // 0.35
             const auto still = with(ink, {{"speed", 0}});  // no breathing: only the swell moves
             // Frames 3 and 33 are 30 frames apart, two beats of 15, and must give equal scenes.
             // Frame 18 on the next line is one beat away and must differ, which rules out a swell
             // that repeats on every beat.
             EXPECT_EQ(draw_background(ink, still, 3), draw_background(ink, still, 33));
             EXPECT_NE(draw_background(ink, still, 3), draw_background(ink, still, 18));
             // The deeper water shade of the default water is (205, 202, 191).
             const auto ground = all_of<scene::Fill>(s);
             // The fills are looked up by their place in the draw order: this gradient is the
             // second fill of the scene. Another fill drawn before it would shift the index.
             const auto& diag = std::get<scene::LinearGradient>(ground[1]->brush);
             EXPECT_EQ(diag.stops[1].color, Color::rgb8(205, 202, 191));
             EXPECT_EQ(diag.end, (scene::Point{1920, 1080}));
         }},
        // Ribbon 0 is centred on the top edge; the thickness breathes at speed 0.
        {"oil slick",
         [&] {
             const auto a = draw_background(oil, with(oil, {{"speed", 0}}), 0);
             const auto ribbons = fills_in_layers(a);
             ASSERT_EQ(ribbons.size(), 10u);
             // The gradient runs across the ribbon, so its two ends give the thickness: 18 × 10.8
             // = 194.4 on either side of y = 0.
             const auto& g = std::get<scene::LinearGradient>(ribbons[0]->brush);
             EXPECT_EQ(g.start, (scene::Point{0, -18 * su}));
             EXPECT_EQ(g.end, (scene::Point{0, 18 * su}));
             // 0.33 × 255 = 84.15, rounded to 84. The middle stop carries the sheen colour.
             EXPECT_EQ(g.stops[1].color, Color::rgba8(0xf4, 0x72, 0xb6, 84));  // sheen A at 0.12 + 0.7 × 0.3
             // Integer division on purpose, since frames are whole numbers: frame 7 lies close to
             // the middle of a 15-frame beat.
             const auto b = draw_background(oil, with(oil, {{"speed", 0}}), 15 / 2);
             EXPECT_NE(std::get<scene::LinearGradient>(fills_in_layers(b)[0]->brush).start, g.start);
             // A negative speed keeps every hue within the palette.
             EXPECT_EQ(fills_in_layers(draw_background(oil, with(oil, {{"speed", -4}}), 12345)).size(), 10u);
         }},
        // Turns below 1 count as 1; intensity 0 keeps alphas in 0.11..0.235.
        {"marble",
         [&] {
             // Both values lie below the slider's minimum of 8, so the limit at work here belongs
             // to the draw and not to the settings table.
             EXPECT_EQ(draw_background(marble, with(marble, {{"turns", 0}}), 9),
                       draw_background(marble, with(marble, {{"turns", 1}}), 9));
             const auto s = draw_background(marble, with(marble, {{"intensity", 0}}), 9);
             const auto veins = fills_in_layers(s);
             ASSERT_EQ(veins.size(), 14u);
             for (const auto* v : veins) {
                 // The bounds in 255ths: 0.11 × 255 = 28.05 gives 28, and 0.235 × 255 = 59.9 gives
                 // 60 on the next line.
                 EXPECT_GE(solid(v->brush)->a, alpha8(28));
                 EXPECT_LE(solid(v->brush)->a, alpha8(60));
                 const auto& path = std::get<scene::Path>(v->shape);
                 EXPECT_EQ(path.points.size(), 43u);  // a move, 21 upper and 21 lower points
                 // The outline moves to its first upper point and then lists that point again,
                 // which is why the count is 1 + 21 + 21.
                 EXPECT_EQ(path.points[0], path.points[1]);
             }
             // Veins alternate between the two colours. The red channel is enough to tell them
             // apart: 0xe2 in Vein A, 0x7d in Vein B.
             EXPECT_EQ(solid(veins[0]->brush)->r, 0xe2 / 255.0f);
             EXPECT_EQ(solid(veins[1]->brush)->r, 0x7d / 255.0f);
         }},
        // Intensity 0: cores at 0.5, no swell and no flash; size 0 gives radius 1; speed 0 stands still.
        {"lava",
         [&] {
             // Both draws use frame 0, where the beat is strongest, so the missing flash is due to
             // the intensity and not to the moment.
             const auto calm = draw_background(lava, with(lava, {{"intensity", 0}}), 0);
             const auto hot = draw_background(lava, defaults(lava), 0);
             EXPECT_EQ(all_of<scene::Fill>(hot).size(), all_of<scene::Fill>(calm).size() + 1);  // the flash
             // The core at 0.5 gives 127.5, which rounds up to 128.
             EXPECT_EQ(radial(fills_in_layers(calm)[0])->stops[0].color, Color::rgba8(0xfd, 0xe0, 0x47, 128));
             // The two outer stops sit at 0.7 and 0.25: 178.5 rounds up to 179, and 63.75 becomes
             // 64 on the next line.
             EXPECT_EQ(radial(fills_in_layers(hot)[0])->stops[1].color.a, alpha8(179));
             EXPECT_EQ(radial(fills_in_layers(hot)[0])->stops[2].color.a, alpha8(64));
             // Flash at 0.12 × 0.8 = 0.096 → 24/255 of Lava A.
             EXPECT_EQ(*solid(all_of<scene::Fill>(hot).end()[-2]->brush), Color::rgba8(0xf9, 0x73, 0x16, 24));
             const auto tiny = draw_background(lava, with(lava, {{"size", 0}}), 0);
             for (const auto* f : fills_in_layers(tiny))
                 EXPECT_EQ(radial(f)->end_radius, 1.0f);
             const auto a = draw_background(lava, with(lava, {{"speed", 0}}), 0);
             const auto b = draw_background(lava, with(lava, {{"speed", 0}}), 500);
             // The bound is the number of blobs. The lists are built anew in each pass, but their
             // pointers lead into a and b, which outlive the loop.
             for (std::size_t i = 0; i < 8; ++i)
                 EXPECT_EQ(radial(fills_in_layers(a)[i])->start_center, radial(fills_in_layers(b)[i])->start_center);
         }},
        // Intensity 0: band alpha 0.2, no sweep layer; otherwise a sweep layer on every frame.
        {"chrome",
         [&] {
             const auto calm = draw_background(chrome, with(chrome, {{"intensity", 0}}), 3);
             // The one layer left holds the bands. The second one, for the sweep, is not opened at
             // intensity 0.
             EXPECT_EQ(all_of<scene::PushLayer>(calm).size(), 1u);
             EXPECT_EQ(std::get<scene::LinearGradient>(fills_in_layers(calm)[0]->brush).stops[1].color.a, alpha8(51));
             // Frame 14 is the last of a 15-frame beat, the point furthest from the sweep's start,
             // and the sweep layer must still be there.
             const auto late = draw_background(chrome, defaults(chrome), 14);
             EXPECT_EQ(all_of<scene::PushLayer>(late).size(), 2u);
             const auto beat = draw_background(chrome, defaults(chrome), 0);
             const auto fills = all_of<scene::Fill>(beat);
             // The streak is the second fill from the end, with one more fill drawn over it. It is
             // 2 × 216 = 432 wide and three frame heights tall, from -1080 to 2160, so that it
             // still spans the picture after being tilted.
             const auto* streak = fills.end()[-2];
             // At the beat the streak stands 20 % left of the frame, at 0.7 × 0.55.
             EXPECT_EQ(std::get<scene::Rect>(streak->shape), (scene::Rect{-0.2 * 1920 - 216, -1080, -0.2 * 1920 + 216, 2160}));
             // The tilt is a transform about the streak's own middle: x = -384, and y = (-1080 +
             // 2160) ÷ 2 = 540. The rectangle itself stays upright.
             EXPECT_EQ(streak->transform, scene::Affine::rotate_about(-0.35, {-0.2 * 1920, 540}));
             // 0.7 × 0.55 = 0.385, and 0.385 × 255 = 98.2 gives 98.
             EXPECT_EQ(std::get<scene::LinearGradient>(streak->brush).stops[1].color, Color::rgba8(255, 255, 255, 98));
         }},
        // Strength never exceeds 0.6; the washes take A, B, C, D in turn.
        {"watercolor",
         [&] {
             // Full intensity is the setting most likely to push the washes over their limit.
             const auto s = draw_background(watercolor, with(watercolor, {{"intensity", 1}}), 4);
             const auto washes = fills_in_layers(s);
             ASSERT_EQ(washes.size(), 11u);
             const Color palette[] = {Color::rgb8(0xfc, 0xa5, 0xa5), Color::rgb8(0xa5, 0xb4, 0xfc),
                                      Color::rgb8(0x86, 0xef, 0xac), Color::rgb8(0xfc, 0xd3, 0x4d)};
             for (std::size_t i = 0; i < washes.size(); ++i) {
                 const auto top = radial(washes[i])->stops[0].color;
                 // 0.6 × 255 = 153 exactly.
                 EXPECT_LE(top.a, alpha8(153));
                 // Setting the alpha to 1 leaves just the hue to compare. With 11 washes, A, B and
                 // C appear three times and D twice.
                 EXPECT_EQ(top.with_alpha(1), palette[i % 4]);
             }
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(0)->blend, scene::BlendMode(scene::Mix::Multiply));
         }},
        // A negative intensity that pushes the vertical stretch below 0.2 leaves the horizontal one at 5.
        {"gooey stretch",
         [&] {
             const auto s = draw_background(gooey, with(gooey, {{"intensity", -10}}), 0);
             const auto blobs = fills_in_layers(s);
             ASSERT_EQ(blobs.size(), 6u);
             // The horizontal stretch is the inverse of the vertical one, with the divisor held at
             // 0.2 or more: 1 ÷ 0.2 = 5. Without that floor a vertical stretch near zero would
             // make the width explode. The vertical value itself is not limited, so it stands at
             // -3.
             EXPECT_EQ(blobs[0]->transform.a, 5.0);
             EXPECT_EQ(blobs[0]->transform.d, -3.0);
             EXPECT_FALSE(blobs[0]->brush_transform);  // the gradient stretches with the circle
             EXPECT_EQ(radial(blobs[0])->stops[0].color.a, alpha8(235));
         }},
        // The sway moves the ribbons even at speed 0.
        {"aurora sway",
         [&] {
             // Frames 0 and 7 are almost half a beat apart. With speed 0 the drift is gone, so a
             // difference between the shapes can come only from the sway.
             const auto a = draw_background(aurora, with(aurora, {{"speed", 0}}), 0);
             const auto b = draw_background(aurora, with(aurora, {{"speed", 0}}), 7);
             EXPECT_NE(fills_in_layers(a)[0]->shape, fills_in_layers(b)[0]->shape);
             const auto& path = std::get<scene::Path>(fills_in_layers(a)[0]->shape);
             EXPECT_EQ(path.points.size(), 26u);
         }},
        // A bad colour paints black; frames per beat below 1 act as 1.
        {"bad colour and slow beat",
         [&] {
             // "nope" cannot be read as a colour. The draw must go on with black instead of
             // failing.
             const auto s = draw_background(plasma, with(plasma, {{"bgColor", "nope"}}), 0);
             component::testing::expect_black_backdrop(s, 153);
             // Frame 5 would be beat 20 at a quarter frame per beat, but it is beat 5 at one frame
             // per beat. Equal scenes show that the smaller value was raised to 1 before time was
             // worked out.
             for (const auto* bg : {&plasma, &lava, &chrome, &aurora})
                 EXPECT_EQ(draw_background(*bg, defaults(*bg), 5, 0.25f), draw_background(*bg, defaults(*bg), 5, 1));
         }},
    };
    // Runs the table in order. The backgrounds are captured by reference, which is fine because
    // they are declared before the table and the lambdas run inside the same function.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
