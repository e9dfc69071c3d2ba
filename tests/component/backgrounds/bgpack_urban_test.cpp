// The urban pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_urban.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace urban = component::backgrounds::bgpack_urban;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Each row lists its tags in full, because the topics and moods differ from row to row and only
// format:music is common to all of them. The settings texts also fix the defaults that the draw
// cases below rely on: 6 tile columns for the stencil, 40 by 22 lights for the billboard. Changing
// such a default changes the expected counts there too.
TEST(UrbanPackManifest, MembersMatchTheTables) {
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-urb-graffiti", "Graffiti Spray",
         "Blobby spray-paint splats and overspray dots that pop into view on every beat. Raw street art.", "Urban",
         "#22d3ee", {"mood:gritty", "mood:playful", "energy:high", "format:music", "topic:street", "topic:city"}, 0.85,
         "blobs|Splat count|Style|14|4|28|1\npop|Pop snap|Motion|0.7|0|1|0.05\ncolA|Spray A|#22d3ee\n"
         "colB|Spray B|#f43f5e\ncolC|Spray C|#fde047\nwall|Wall top|#1a1626\nwallBot|Wall bottom|#0a0810"},
        {"bg-urb-brick", "Brick & Neon",
         "A brick wall lit by a neon spray tag that flickers and buzzes brighter on every beat.", "Urban", "#f472b6",
         {"mood:gritty", "mood:dark", "energy:mid", "format:music", "topic:street", "topic:city"}, 0.85,
         "rows|Brick rows|Style|16|6|30|1\nbuzz|Buzz amount|Motion|0.7|0|1|0.05\nbrick|Brick|#5a2a26\n"
         "brickDk|Brick shade|#37190f\nmortar|Mortar|#1c130e\nneon|Neon tag|#f472b6\nneon2|Neon glow|#22d3ee"},
        {"bg-urb-skyline", "Night Skyline",
         "A night city skyline silhouette whose lit windows blink in a beat-driven pattern.", "Urban", "#fbbf24",
         {"mood:dark", "mood:nostalgic", "energy:mid", "format:music", "format:podcast", "topic:city"}, 0.8,
         "count|Buildings|Style|26|8|48|1\nskyTop|Sky top|#1a0b2e\nskyBot|Sky horizon|#3b1d4e\n"
         "build|Buildings|#08060f\nwin|Windows|#fbbf24\nwinAlt|Windows alt|#22d3ee"},
        {"bg-urb-subway", "Subway Tunnel",
         "Station light strips receding to a vanishing point, streaking past and pulsing on the beat.", "Urban",
         "#38bdf8", {"mood:dark", "mood:mysterious", "energy:high", "format:music", "topic:city", "topic:street"}, 0.85,
         "strips|Light strips|Style|14|6|28|1\ntunnel|Tunnel|#0a1018\ntunnelDk|Tunnel far|#020407\n"
         "light|Lights|#38bdf8\nlight2|Lights warm|#fbbf24"},
        {"bg-urb-signs", "Neon Signs",
         "Stacked neon shop signboards hanging and swinging gently, buzzing brighter on every beat.", "Urban",
         "#f43f5e", {"mood:gritty", "mood:nostalgic", "energy:mid", "format:music", "topic:city", "topic:street"}, 0.8,
         "count|Sign count|Style|9|4|16|1\ncolA|Neon A|#f43f5e\ncolB|Neon B|#22d3ee\ncolC|Neon C|#a855f7\n"
         "board|Signboard|#0d0a14\nbg|Alley|#08060e"},
        {"bg-urb-drips", "Paint Drips",
         "Fresh paint drips run down from the top, a new set released on every beat. Wet and messy.", "Urban",
         "#34d399", {"mood:gritty", "mood:playful", "energy:mid", "format:music", "topic:street"}, 0.85,
         "drips|Drip count|Style|22|8|44|1\ncolA|Paint A|#34d399\ncolB|Paint B|#f472b6\ncolC|Paint C|#fbbf24\n"
         "wall|Wall top|#14121a\nwallBot|Wall bottom|#070610"},
        {"bg-urb-stencil", "Stencil Art",
         "A tiled stencil-art motif that strobes and flips colour on the beat. Pop-art street poster.", "Urban",
         "#fb7185", {"mood:aggressive", "mood:gritty", "energy:high", "format:music", "topic:street"}, 0.85,
         "cols|Tile columns|Style|6|2|12|1\ncolA|Ink A|#fb7185\ncolB|Ink B|#22d3ee\ncolC|Ink C|#fde047\n"
         "paper|Paper|#0e0b16"},
        {"bg-urb-trails", "Light Trails",
         "Long-exposure car light trails sweeping across the frame, surging brighter on every beat.", "Urban",
         "#ef4444", {"mood:gritty", "mood:epic", "energy:high", "format:music", "topic:city", "topic:street"}, 0.85,
         "trails|Trail count|Style|14|4|28|1\ncolA|Tail lights|#ef4444\ncolB|Head lights|#fef9c3\n"
         "colC|Cool streak|#38bdf8\nroad|Road top|#0a0810\nroadBot|Road bottom|#02020a"},
        {"bg-urb-billboard", "LED Billboard",
         "A glitchy LED billboard: a dot-matrix grid scrolling a block pattern and flashing on the beat.", "Urban",
         "#22d3ee", {"mood:gritty", "mood:aggressive", "energy:high", "format:music", "topic:city", "topic:tech"}, 0.85,
         "cols|Columns|Style|40|12|72|1\nrows|Rows|Style|22|6|40|1\ncolA|LED A|#22d3ee\ncolB|LED B|#f43f5e\n"
         "colC|LED C|#fde047\noff|Dark LED|#0d121c\nbg|Frame|#04060a"},
        {"bg-urb-steam", "Street Steam",
         "A gritty night street: manhole steam plumes rising, lit by a neon glow that pulses on the beat.", "Urban",
         "#a855f7", {"mood:gritty", "mood:mysterious", "energy:mid", "format:music", "topic:city", "topic:street"}, 0.7,
         "plumes|Steam plumes|Style|4|1|8|1\npuffs|Puffs / plume|Style|14|6|26|1\nglowA|Neon glow A|#a855f7\n"
         "glowB|Neon glow B|#22d3ee\nsteam|Steam|#cdd3e0\nstreet|Street top|#0a0a14\nstreetBot|Street ground|#020208"},
    };
    component::testing::expect_manifest(urban::members(), expected);
}

// Fills whose shape is a path (the stencil stars) with their solid colours.
std::vector<Color> path_fill_colours(const scene::Scene& s) {
    // Colours are collected in draw order, so index 0 is the first tile drawn and index 1 the one
    // after it. A filled path must have a solid brush, because the result of solid() is
    // dereferenced unchecked. That holds for the stencil, the only background this is used on. Its
    // star count is columns times rows: cols 0 counts as 1, the single tile is 1920 px wide, one
    // row covers the 1080 px height, and one star results.
    std::vector<Color> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<scene::Path>(f->shape)) out.push_back(*solid(f->brush));
    return out;
}

// Covers rounding and clamping of counts, colour choice and beat timing. Unless a case passes its
// own values, draws use 15 frames a beat, so frame 0 and frame 15 are both on a beat.
TEST(UrbanPackDraw, EdgeCases) {
    const auto& brick = component::testing::registered_background("bg-urb-brick");
    const auto& skyline = component::testing::registered_background("bg-urb-skyline");
    const auto& subway = component::testing::registered_background("bg-urb-subway");
    const auto& stencil = component::testing::registered_background("bg-urb-stencil");
    const auto& billboard = component::testing::registered_background("bg-urb-billboard");
    const auto& drips = component::testing::registered_background("bg-urb-drips");
    // Each call gives a fresh copy of the defaults, so the quarter-speed case can erase a key
    // without affecting the others.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // The stencil's default Ink A and Ink B. Ink B is #22d3ee, the same value as the billboard's
    // LED A, which is why the glitch row case compares with ink_b as well.
    const Color ink_a = Color::rgb8(0xfb, 0x71, 0x85), ink_b = Color::rgb8(0x22, 0xd3, 0xee);
    const Color brick_mortar = Color::rgb8(0x1c, 0x13, 0x0e);

    // The name is only used to label failures. The check holds the whole case, including its own
    // draw, so the cases share no scene and their order does not matter.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // 16.5 rows round to 17 (14 bricks a row plus one either side), 16.4 to 16.
        {"rows 16.5",
         [&] {
             const auto s = draw_background(brick, with(brick, {{"rows", 16.5}}), 0);
             // A row has 14 bricks plus one on either side, so 16. With 17 rows that makes 272
             // bricks, and the mortar and the vignette bring the total to 274.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Rect>(s)), 2u + 17 * 16);  // mortar, bricks, vignette
         }},
        {"rows 16.4",
         [&] {
             const auto s = draw_background(brick, with(brick, {{"rows", 16.4}}), 0);
             // The counterpart just below the rounding point: 16 rows of 16 bricks plus two, so
             // 258.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Rect>(s)), 2u + 16 * 16);
             // The mortar has to be the first fill, since it covers the wall and the bricks are
             // laid over it. Painted later it would hide them.
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), brick_mortar);
         }},
        // A 1920 × 1 frame: bricks far thinner than a pixel stay bounded.
        {"flat frame", [&] { EXPECT_LE(draw_background(brick, defaults(brick), 0, 15, 1920, 1).size(), 40u * 1030); }},
        // 6 columns of 320 px tiles on a 1080-high frame: 4 rows, 24 stars.
        {"stencil tiles", [&] { EXPECT_EQ(path_fill_colours(draw_background(stencil, defaults(stencil), 0)).size(), 24u); }},
        {"stencil cols 0 draws one column",
         [&] { EXPECT_EQ(path_fill_colours(draw_background(stencil, with(stencil, {{"cols", 0}}), 0)).size(), 1u); }},
        // On the beat even tiles are at full strobe (1.025 × 0.85 → 222) and
        // odd ones at 0.3 (1.025 × 0.5 → 131); every beat the colours advance.
        {"stencil strobe and colour flip",
         [&] {
             // Tile 0 takes Ink A and tile 1 takes Ink B, so neighbours differ. The alphas are
             // 1.025 × 0.85 × 255 = 222.2, stored as 222, and 1.025 × 0.5 × 255 = 130.7, stored as
             // 131.
             const auto first = path_fill_colours(draw_background(stencil, defaults(stencil), 0));
             EXPECT_EQ(first[0], ink_a.with_alpha(222 / 255.0f));
             EXPECT_EQ(first[1], ink_b.with_alpha(131 / 255.0f));
             // Fifteen frames are one full beat. The strobe is back at its peak, so the alpha is
             // again 222 and only the ink has moved on, from A to B for tile 0.
             const auto next = path_fill_colours(draw_background(stencil, defaults(stencil), 15));
             EXPECT_EQ(next[0], ink_b.with_alpha(222 / 255.0f));
         }},
        // A missing speed is 0.25: one pulse, and one colour step, every four beats.
        {"stencil at quarter speed",
         [&] {
             auto c = defaults(stencil);
             c.erase("speed");
             // One pulse now lasts 15 / 0.25 = 60 frames, so frame 15 is partway through it and
             // the alpha is not at its peak. Only red is compared, which is enough to tell the
             // inks apart: 0xfb for A, 0x22 for B and 0xfd for C.
             EXPECT_EQ(path_fill_colours(draw_background(stencil, c, 15))[0].r, ink_a.r);
             // Frame 60 starts the second pulse, so the full strobe alpha and the next ink can
             // both be checked.
             EXPECT_EQ(path_fill_colours(draw_background(stencil, c, 60))[0], ink_b.with_alpha(222 / 255.0f));
         }},
        // Frame 0: row 0 is the glitched row, completely lit in LED A.
        {"billboard glitch row",
         [&] {
             const auto s = draw_background(billboard, defaults(billboard), 0);
             // The height of a row with the default 22 rows, about 49.09 px. It has to be computed
             // just as the draw does it, because the row is picked by exact comparison of the
             // centres.
             const double rh = 1080.0 / 22;
             std::size_t lit = 0, dark = 0;
             for (const auto* f : all_of<scene::Fill>(s)) {
                 const auto* c = std::get_if<scene::Circle>(&f->shape);
                 // Keeps only the circles whose centre lies on the middle of row 0. If no centre
                 // matched exactly, lit would stay 0 and the count below would fail, so a mismatch
                 // cannot pass unnoticed.
                 if (!c || c->center.y != rh * 0.5) continue;
                 (*solid(f->brush) == Color::rgb8(0x0d, 0x12, 0x1c) ? dark : lit) += 1;
                 if (solid(f->brush)->r != Color::rgb8(0x0d, 0x12, 0x1c).r) {
                     // Green alone identifies the LED colour: 0xd3 for LED A, 0x3f for LED B and
                     // 0xe0 for LED C. Alpha is left out of the comparison.
                     EXPECT_EQ(solid(f->brush)->g, ink_b.g);
                 }
             }
             // Forty is the default number of columns, so every light in the row is lit and none
             // is left in the dark colour.
             EXPECT_EQ(lit, 40u);
             EXPECT_EQ(dark, 0u);
         }},
        // Strip 1 is too faint at frame 0, strip 2 uses Lights, strip 3 Lights warm.
        {"subway colours",
         [&] {
             const auto s = draw_background(subway, defaults(subway), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // Each visible strip makes four strokes. Strokes 0 to 3 belong to strip 2 and 4 to 7
             // to strip 3, so eight are needed before index 4 can be read as the start of strip 3.
             ASSERT_GE(strokes.size(), 8u);
             // Red separates the two lamp colours clearly, 0x38 against 0xfb. Alpha is not
             // compared.
             EXPECT_EQ(solid(strokes[0]->brush)->r, Color::rgb8(0x38, 0xbd, 0xf8).r);
             EXPECT_EQ(solid(strokes[4]->brush)->r, Color::rgb8(0xfb, 0xbf, 0x24).r);
         }},
        // Counts below the draw range take its minimum: two buildings.
        {"skyline count 0",
         [&] {
             const auto s = draw_background(skyline, with(skyline, {{"count", 0}}), 0);
             std::size_t buildings = 0;
             // A building is a rectangle in the default colour #08060f that reaches the bottom
             // edge and starts right of x = 0. The last condition leaves out rectangles that begin
             // at the left edge. solid() is tested before it is dereferenced, because some
             // rectangles may carry a gradient instead.
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* r = std::get_if<scene::Rect>(&f->shape);
                     r && r->y1 == 1080 && r->x0 > 0 && solid(f->brush) && *solid(f->brush) == Color::rgb8(8, 6, 15))
                     ++buildings;
             EXPECT_EQ(buildings, 2u);
         }},
        // Drips beyond the slider stop at 60; at frame 0 no drip of age 0 is drawn.
        {"drips 100",
         [&] {
             const auto many = draw_background(drips, with(drips, {{"drips", 100}}), 40);
             const auto most = draw_background(drips, with(drips, {{"drips", 60}}), 40);
             // Compares whole scenes, so a 61st drip would show up wherever it was drawn. Frame 40
             // is more than two beats in, well past the start when some drips are not drawn yet.
             // The limit of 60 lies above the slider's maximum of 44.
             EXPECT_EQ(many, most);
             const auto first = draw_background(drips, defaults(drips), 0);
             for (const auto* f : all_of<scene::Fill>(first))
                 if (const auto* c = std::get_if<scene::Circle>(&f->shape)) {
                     // A drip of age 0 would still have its round end at the top edge. All circles
                     // being lower than y = 1 shows that such drips are skipped and not drawn as
                     // dots along the top.
                     EXPECT_GT(c->center.y, 1);
                 }
         }},
        // fpb 0.5 behaves as 1.
        {"fpb below 1",
         [&] { EXPECT_EQ(draw_background(stencil, defaults(stencil), 7, 0.5f), draw_background(stencil, defaults(stencil), 7, 1)); }},
    };
    for (const auto& c : cases) {
        // Names the case in every failure raised while its check runs. The name goes out of scope
        // before the next case starts.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
