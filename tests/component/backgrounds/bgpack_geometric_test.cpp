// The geometric pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_geometric.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "component/backgrounds/frame_pattern.h"
#include "pack_manifest.h"
#include "scene_query.h"
#include "util/numeric.h"

namespace {

namespace geometric = component::backgrounds::bgpack_geometric;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Holds a second copy of the ten members' data, to be changed together with the pack. The draw
// cases below lean on its defaults: 6 mesh columns with gap 0.05, 7 triangle columns, 16 squares
// and line weight 1 go straight into their expected numbers.
TEST(GeometricPackManifest, MembersMatchTheTables) {
    // The number before each settings string is the default intensity; the mesh cases calculate
    // with its 0.7. In the settings, a numeric line gives the default before its lowest and
    // highest value, so cells at 9|4|18|1 starts at 9 and runs from 4 to 18.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-geo-tessellation", "Tessellation Morph",
         "A tiled lattice of triangles and hexagons that morphs and rotates on every beat. Crisp, hypnotic, modern.",
         "Geometric", "#38bdf8", {"mood:focused", "mood:mysterious", "energy:mid", "format:music", "topic:abstract"},
         0.7,
         "bgColor|Backdrop|#0b1020\ntileA|Tile A|#38bdf8\ntileB|Tile B|#818cf8\ntileC|Tile C|#f472b6\n"
         "edge|Edge|#0b1020\ncells|Density|Style|9|4|18|1\nmorph|Morph amount|Motion|0.6|0|1|0.05"},
        {"bg-geo-iso-cubes", "Isometric Cube Field",
         "A grid of isometric cubes whose heights and face-shading rise and fall on the beat. Clean 2.5D geometry.",
         "Geometric", "#a78bfa",
         {"mood:focused", "mood:elegant", "energy:mid", "format:music", "format:podcast", "topic:tech",
          "topic:abstract"},
         0.8,
         "bgColor|Backdrop|#11131f\ntopFace|Top face|#c4b5fd\nleftFace|Left face|#7c3aed\n"
         "rightFace|Right face|#4c1d95\ncols|Columns|Style|8|4|14|1\nlift|Beat lift|Motion|0.7|0|1|0.05"},
        {"bg-geo-mondrian", "Mondrian Blocks",
         "De Stijl rectangles in primary colours whose fills shift and pulse with the beat. Bold, playful, graphic.",
         "Geometric", "#ef4444",
         {"mood:playful", "mood:uplifting", "energy:mid", "format:music", "topic:retro", "topic:abstract"}, 0.6,
         "bgColor|Canvas|#f4f4f0\nred|Red|#e11d48\nblue|Blue|#2563eb\nyellow|Yellow|#facc15\n"
         "line|Grid line|#111111\nlineW|Line weight|Style|1|0.3|2.5|0.1\nshift|Beat shift|Motion|0.7|0|1|0.05"},
        {"bg-geo-bauhaus", "Bauhaus Shapes",
         "Bold circles, triangles and bars in a primary palette drift across the frame and scale on the beat. "
         "Confident, poster-like.",
         "Geometric", "#f59e0b",
         {"mood:playful", "mood:elegant", "energy:mid", "format:music", "topic:retro", "topic:abstract"}, 0.7,
         "bgColor|Paper|#efe7d6\nc1|Shape 1|#e63946\nc2|Shape 2|#1d3557\nc3|Shape 3|#f4a261\nc4|Shape 4|#2a9d8f\n"
         "count|Shapes|Style|14|6|28|1\ndrift|Drift|Motion|0.6|0|1|0.05"},
        {"bg-geo-mandala", "Polygon Mandala",
         "Nested regular polygons spin in alternating directions, beat-locked, with a pulsing core. Symmetric and "
         "meditative.",
         "Geometric", "#22d3ee",
         {"mood:calm", "mood:mysterious", "energy:mid", "format:music", "format:podcast", "topic:abstract"}, 0.7,
         "bgColor|Backdrop|#06070f\nringA|Ring A|#22d3ee\nringB|Ring B|#a78bfa\nringC|Ring C|#f472b6\n"
         "rings|Rings|Style|9|3|16|1\nsides|Sides|Style|6|3|10|1\nbeatsPerTurn|Beats / turn|Motion|8|2|32|1"},
        {"bg-geo-concentric", "Concentric Squares",
         "Nested squares expand outward in a fresh ring on every beat. Op-art precision with a hypnotic pulse.",
         "Geometric", "#f97316", {"mood:focused", "mood:euphoric", "energy:high", "format:music", "topic:abstract"},
         0.8,
         "bgColor|Backdrop|#0a0a0a\nsqA|Square A|#f97316\nsqB|Square B|#fb7185\nsqC|Square C|#fde047\n"
         "count|Rings|Style|16|6|40|1\nrotate|Rotation|Motion|0.4|0|1|0.05"},
        {"bg-geo-hexwave", "Hex Grid Wave",
         "A honeycomb of hexagons lit by a diagonal brightness wave that sweeps across in time with the tempo. Sleek "
         "and techy.",
         "Geometric", "#06b6d4",
         {"mood:focused", "mood:elegant", "energy:mid", "format:music", "format:podcast", "topic:tech"}, 0.8,
         "bgColor|Backdrop|#06121a\ncellLo|Cell dim|#0e3a4a\ncellHi|Cell lit|#22d3ee\nedge|Edge|#08222c\n"
         "cols|Columns|Style|12|6|22|1\nwaveLen|Wave length|Motion|1.2|0.4|3|0.1"},
        {"bg-geo-tri-subdiv", "Triangle Subdivision",
         "A field of recursively subdivided triangles that flicker and recolour on the beat. Low-poly, kinetic, "
         "graphic.",
         "Geometric", "#34d399", {"mood:aggressive", "mood:gritty", "energy:high", "format:music", "topic:abstract"},
         0.7,
         "bgColor|Backdrop|#0c0f14\ntriA|Tri A|#34d399\ntriB|Tri B|#60a5fa\ntriC|Tri C|#f472b6\n"
         "edge|Edge|#0c0f14\ncols|Columns|Style|7|3|14|1\nflicker|Flicker|Motion|0.7|0|1|0.05"},
        {"bg-geo-deco-fan", "Art-Deco Fan",
         "Gold rays and stepped arcs radiate from the base like a Gatsby sunburst, shimmering on the beat. Glamorous "
         "and elegant.",
         "Geometric", "#d4af37",
         {"mood:elegant", "mood:nostalgic", "energy:mid", "format:music", "topic:luxury", "topic:retro"}, 0.7,
         "bgColor|Backdrop|#15110a\ngoldLo|Gold dim|#8a6d2f\ngoldHi|Gold bright|#f7e08a\naccent|Accent arc|#e6b422\n"
         "rays|Rays|Style|24|8|48|1\nshimmer|Shimmer|Motion|0.7|0|1|0.05"},
        {"bg-geo-mesh-blocks", "Gradient Mesh Blocks",
         "A tidy grid of cells, each its own soft diagonal gradient, with hues cycling and pulsing on the beat. Lush, "
         "modern, editorial.",
         "Geometric", "#8b5cf6",
         {"mood:elegant", "mood:dreamy", "energy:mid", "format:music", "format:podcast", "topic:abstract"}, 0.7,
         "bgColor|Backdrop|#0a0a12\ncols|Columns|Style|6|3|12|1\nsat|Saturation|Style|0.7|0.2|1|0.05\n"
         "val|Brightness|Style|0.85|0.3|1|0.05\ngap|Gap|Style|0.05|0|0.2|0.01\nhueSpread|Hue spread|Style|0.6|0|1|0.05"},
    };
    component::testing::expect_manifest(geometric::members(), expected);
}

// Counts rays and triangles, which are filled paths. The backdrop is not a path, so the expected
// numbers need no extra 1 for it.
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
// Mondrian blocks and concentric squares each have one outline, so this gives the number of blocks
// or squares without the backdrop, which is filled and not stroked.
std::size_t rect_strokes(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Rect>(s); }
// Each mesh cell is filled with one linear gradient, so this is columns × rows.
std::size_t linear_fills(const scene::Scene& s) { return component::testing::count_brushes<scene::LinearGradient>(s); }

// Each case draws a scene and reads its commands back. Unless a case says otherwise, the frame is
// 1920 × 1080 with 15 frames to a beat; the arguments after the frame number change the beat
// length, then width and height.
TEST(GeometricPackDraw, EdgeCases) {
    const auto& fan = component::testing::registered_background("bg-geo-deco-fan");
    const auto& mondrian = component::testing::registered_background("bg-geo-mondrian");
    const auto& triangles = component::testing::registered_background("bg-geo-tri-subdiv");
    const auto& mandala = component::testing::registered_background("bg-geo-mandala");
    const auto& concentric = component::testing::registered_background("bg-geo-concentric");
    const auto& mesh = component::testing::registered_background("bg-geo-mesh-blocks");
    const auto& hex = component::testing::registered_background("bg-geo-hexwave");
    const auto& iso = component::testing::registered_background("bg-geo-iso-cubes");
    // A full config to erase keys from. The cases for missing values need the key gone, because a
    // key set to 0 is a different input.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };

    // The checks return void so that ASSERT_* can leave one early; the loop at the end then goes
    // on with the next case.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Counts are clamped, then truncated: every ray is at least 0.3 opaque, so each one is a path.
        {"rays 100 draws 48", [&] { EXPECT_EQ(path_fills(draw_background(fan, with(fan, {{"rays", 100}}), 3)), 48u); }},
        {"rays 8.9 draws 8", [&] { EXPECT_EQ(path_fills(draw_background(fan, with(fan, {{"rays", 8.9}}), 3)), 8u); }},
        {"count 6.9 draws 6 squares",
         [&] {
             // Rounding would give 7 here. The fractional part is dropped, so the count changes at
             // whole numbers and not at halves.
             EXPECT_EQ(rect_strokes(draw_background(concentric, with(concentric, {{"count", 6.9}}), 0)), 6u);
         }},
        // A missing speed crawls at 0.01, a hundredth of the default; slower speeds are raised to it.
        {"missing speed",
         [&] {
             auto c = defaults(hex);
             c.erase("speed");
             // At speed 0.01, frame 37 is 37 / 15 × 0.01, about 0.025 beats in; at the default
             // speed it is about 2.47 beats in, far enough along the wave to look different.
             const auto slow = draw_background(hex, with(hex, {{"speed", 0.01}}), 37);
             EXPECT_EQ(draw_background(hex, c, 37), slow);
             // A negative speed is raised to the same floor, so it neither runs the wave backward
             // nor stops it.
             EXPECT_EQ(draw_background(hex, with(hex, {{"speed", -2}}), 37), slow);
             // Shows that speed matters at this frame; without it the two equalities would hold
             // even for a draw that did not read speed.
             EXPECT_NE(draw_background(hex, defaults(hex), 37), slow);
         }},
        // Below 180 × 180 the frame is one block: one fill over the backdrop and one outline.
        {"mondrian one block",
         [&] {
             // The blocks of the next case are at least 90 px on each side, so a cut needs 90 + 90
             // = 180 px, and a side of 170 cannot give two such parts.
             const auto s = draw_background(mondrian, defaults(mondrian), 0, 15, 170, 170);
             const auto fills = all_of<scene::Fill>(s);
             // The size is asserted before fills[1] is read, because indexing past the end of a
             // vector is undefined. Fill 0 is the backdrop and fill 1 the block, whose rectangle
             // is given by its two corners.
             ASSERT_EQ(fills.size(), 2u);
             EXPECT_EQ(std::get<scene::Rect>(fills[1]->shape), (scene::Rect{0, 0, 170, 170}));
             EXPECT_EQ(rect_strokes(s), 1u);
         }},
        // At most 16 blocks, which tile the frame exactly; the outline is max(u × lineW × 0.5, 1) wide. The
        // whole frame is always cut: at 1920 × 1080 its own hash (0.13) would stop at one block.
        {"mondrian tiles the frame",
         [&] {
             // The frames lie on a beat, inside the first beat and in the fifth one. The same 13
             // blocks in all three show that the cuts do not move with the beat, unlike the
             // colours.
             for (std::uint32_t frame : {0u, 9u, 61u}) {
                 const auto s = draw_background(mondrian, defaults(mondrian), frame);
                 const auto strokes = all_of<scene::StrokeCmd>(s);
                 EXPECT_EQ(strokes.size(), 13u);
                 double area = 0;
                 for (const auto* st : strokes) {
                     const auto r = std::get<scene::Rect>(st->shape);
                     // Neither side of a block may be shorter than 90 px, so the smaller of the
                     // two is what counts.
                     EXPECT_GE(num::min(r.width(), r.height()), 90);
                     area += r.width() * r.height();
                     // The unit u is 10.8 px at this size, so weight 1 gives 10.8 × 1 × 0.5 = 5.4,
                     // well above the floor of 1.
                     EXPECT_DOUBLE_EQ(st->style.width, 5.4);
                 }
                 // The blocks' areas add up to 2,073,600 px². A gap alone would make the sum
                 // smaller and an overlap alone would make it larger.
                 EXPECT_NEAR(area, 1920.0 * 1080.0, 1e-6);
             }
         }},
        // The block colours repeat every 997 beats, also past 2^32 beats (speed 4, one frame per beat).
        {"mondrian beat beyond 32 bits",
         [&] {
             // Frame 1 is beat 4. The second frame, 1,073,769,001, still fits in 32 bits, but four
             // times that does not: it is beat 4,295,076,004, a multiple of 997 further on. A beat
             // cut to 32 bits would come out as 108,708, which is 35 and not 4 modulo 997, and
             // would pick other colours.
             const auto config = with(mondrian, {{"speed", 4}});
             EXPECT_EQ(draw_background(mondrian, config, 1, 1),
                       draw_background(mondrian, config, 1 + 997u * 1077000u, 1));
         }},
        // With flicker 0 no cell splits: two triangles per cell, 7 columns of 5 rows (one beyond the height).
        {"flicker 0 splits nothing",
         [&] {
             // Cells are 1920 / 7, about 274 px, so 1080 px takes 4 rows, and the one beyond makes
             // 5: 7 × 5 × 2 = 70. The four frames are the starts of four beats in a row, which
             // covers different beats' choices.
             for (std::uint32_t frame : {0u, 15u, 30u, 45u})
                 EXPECT_EQ(path_fills(draw_background(triangles, with(triangles, {{"flicker", 0}}), frame)), 70u);
             // The other half of the rule: with full flicker some cells do split, so the 70 above
             // comes from the setting and not from a draw that cannot split.
             EXPECT_GT(path_fills(draw_background(triangles, with(triangles, {{"flicker", 1}}), 15)), 70u);
         }},
        // Cells of 24 px or less never split, whatever the flicker (36 px wide: 3 columns of 12 px, 91 rows).
        {"narrow cells never split",
         [&] {
             const auto s = draw_background(triangles, with(triangles, {{"flicker", 1}, {"cols", 3}}), 15, 15, 36, 1080);
             // 1080 / 12 = 90 rows and one beyond make 91, which gives 2 × 3 × 91 = 546 triangles.
             // The 12 px cells are under the limit, so full flicker adds none.
             EXPECT_EQ(path_fills(s), 2u * 3u * 91u);
         }},
        // The cell is floored at 1 px: a 2 × 4000 frame has 4000 rows of 6 cells, not 12,000.
        {"mesh rows bounded",
         [&] {
             // Six columns in 2 px would make cells a third of a pixel wide, and square cells that
             // small would need three times the rows. The floor bounds the work by the frame's
             // height in pixels.
             EXPECT_EQ(linear_fills(draw_background(mesh, defaults(mesh), 0, 15, 2, 4000)), 6u * 4000u);
             // At the normal size a cell is 1920 / 6 = 320 px. 1080 / 320 = 3.375, so a fourth,
             // partly hidden row is needed to cover the bottom.
             EXPECT_EQ(linear_fills(draw_background(mesh, defaults(mesh), 0)), 6u * 4u);
         }},
        // The glow layer is drawn at min(0.25 p × intensity, 1) only while p × intensity > 0.05.
        {"mesh glow layer",
         [&] {
             // The scene is kept in a local because the layers are read through pointers to its
             // commands.
             const auto drawn = draw_background(mesh, defaults(mesh), 0);
             const auto layers = all_of<scene::PushLayer>(drawn);
             ASSERT_EQ(layers.size(), 1u);
             // At frame 0 p is 1, so the alpha is 0.25 × 0.7 = 0.175. It is rounded to an 8-bit
             // step, 0.175 × 255 = 44.6 to 45, which is why the expected value is a fraction of
             // 255.
             EXPECT_EQ(layers[0]->alpha, 45 / 255.0f);
             EXPECT_TRUE(all_of<scene::PushLayer>(draw_background(mesh, with(mesh, {{"intensity", 0}}), 0)).empty());
             // By frame 14, the last before the next beat, p × 0.7 has fallen to 0.05 or less, so
             // the layer is left out altogether instead of being pushed with a faint alpha.
             EXPECT_TRUE(all_of<scene::PushLayer>(draw_background(mesh, defaults(mesh), 14)).empty());
         }},
        // First cell at frame 0: hue 0.05 × hash01(324.7), value 0.85 × 0.99, the second colour 0.08 turn on.
        {"mesh cell gradient",
         [&] {
             // The gradient below is a reference into this scene, so the scene has to stay alive
             // as a local. Fill 0 is the backdrop, which puts the first cell at index 1.
             const auto s = draw_background(mesh, defaults(mesh), 0);
             const auto& g = std::get<scene::LinearGradient>(all_of<scene::Fill>(s).at(1)->brush);
             // The cell is 320 px wide and the gap of 0.05 takes 16 px, half on each side, so gi
             // is 8. The gradient runs from (8, 8) to (312, 312), corner to corner of the inset
             // cell.
             const double c = 1920.0 / 6, gi = 0.05 * c / 2, hue = 0.05 * component::hash01(127.1 * 0.0 + 311.7 + 13);
             EXPECT_EQ(g.start, (scene::Point{gi, gi}));
             EXPECT_EQ(g.end, (scene::Point{c - gi, c - gi}));
             // This comes to 0.8415 for the first stop and 0.7 × 0.8415 = 0.58905 for the second.
             // The expected colours go through the same hsv8 helper, so both sides round alike and
             // can be compared exactly.
             const double v = 0.85 * (0.7 + 0.15 + 0.2 * 0.7);
             EXPECT_EQ(g.stops[0].color, component::backgrounds::frame::hsv8(hue, 0.7, v));
             EXPECT_EQ(g.stops[1].color, component::backgrounds::frame::hsv8(hue + 0.08, 0.7, 0.7 * v));
         }},
        // beatsPerTurn 0 or missing turns once per beat, as 1 does.
        {"mandala beatsPerTurn 0",
         [&] {
             // The value is a divisor, so 0 and a missing key both need the floor of 1. At frame 7
             // that is 7/15 of a turn, against 7/120 with the default of 8, which the last check
             // tells apart.
             auto missing = defaults(mandala);
             missing.erase("beatsPerTurn");
             const auto one = draw_background(mandala, with(mandala, {{"beatsPerTurn", 1}}), 7);
             EXPECT_EQ(draw_background(mandala, with(mandala, {{"beatsPerTurn", 0}}), 7), one);
             EXPECT_EQ(draw_background(mandala, missing, 7), one);
             EXPECT_NE(draw_background(mandala, defaults(mandala), 7), one);
         }},
        // Frame 0: the innermost square has half side 1 at full strength (outermost first, so last).
        {"concentric frame 0",
         [&] {
             const auto drawn = draw_background(concentric, defaults(concentric), 0);
             const auto strokes = all_of<scene::StrokeCmd>(drawn);
             ASSERT_EQ(strokes.size(), 16u);
             // The squares are drawn around the origin and moved to the frame's centre by the
             // transform. Half side 1 is therefore the rectangle from (-1, -1) to (1, 1).
             EXPECT_EQ(std::get<scene::Rect>(strokes.back()->shape), (scene::Rect{-1, -1, 1, 1}));
             // A pure translation: at frame 0 no rotation has built up yet, although the default
             // rotate is 0.4.
             EXPECT_EQ(strokes.back()->transform, scene::Affine::identity().then_translate(960, 540));
             EXPECT_EQ(solid(strokes.back()->brush)->a, 1.0f);
         }},
        // Intensity is not read by the cube field and the Mondrian blocks.
        {"intensity unread",
         [&] {
             // Whole scenes are compared at the two ends of the intensity range, so a draw that
             // starts to read the setting at this frame fails here.
             EXPECT_EQ(draw_background(iso, with(iso, {{"intensity", 0}}), 4),
                       draw_background(iso, with(iso, {{"intensity", 1}}), 4));
             EXPECT_EQ(draw_background(mondrian, with(mondrian, {{"intensity", 0}}), 4),
                       draw_background(mondrian, with(mondrian, {{"intensity", 1}}), 4));
         }},
        // At frame 0 the coloured blocks are brightened toward white by 0.25 × shift; backdrop blocks are not.
        {"mondrian beat brightening",
         [&] {
             // With shift 1 the mix toward white is the full 0.25; the default of 0.7 would give
             // 0.175. The expected colours use mix8 as well, so its rounding cannot cause a
             // mismatch.
             const auto s = draw_background(mondrian, with(mondrian, {{"shift", 1}}), 0);
             const Color bg = Color::rgb8(0xf4, 0xf4, 0xf0);
             const Color red = component::backgrounds::frame::mix8(Color::rgb8(0xe1, 0x1d, 0x48), Color::white(), 0.25);
             const Color blue = component::backgrounds::frame::mix8(Color::rgb8(0x25, 0x63, 0xeb), Color::white(), 0.25);
             const Color yellow = component::backgrounds::frame::mix8(Color::rgb8(0xfa, 0xcc, 0x15), Color::white(), 0.25);
             const auto fills = all_of<scene::Fill>(s);
             // Starts at 1 to pass over the backdrop fill. Which block gets which colour is left
             // open; the check is that a block has the plain canvas colour or one of the three
             // brightened ones, so an unbrightened red would fail.
             for (std::size_t i = 1; i < fills.size(); ++i) {
                 const Color c = *solid(fills[i]->brush);
                 EXPECT_TRUE(c == bg || c == red || c == blue || c == yellow);
             }
         }},
        // A missing colour draws black, and the vignette turns black with a black backdrop.
        {"missing bgColor",
         [&] {
             auto c = defaults(hex);
             c.erase("bgColor");
             // The key is erased and not set to black, so the black comes from the draw's own
             // fallback for a missing colour.
             component::testing::expect_black_backdrop(draw_background(hex, c, 0), 140);
         }},
    };
    for (const auto& c : cases) {
        // Puts the case name in the message of a failure inside the lambda. The trace ends with
        // each pass of the loop, so names do not pile up.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
