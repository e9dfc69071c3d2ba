// The study pack: its manifest, its motion rules and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_study.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "clamped_motion.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace study = component::backgrounds::bgpack_study;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Each entry pins one member's published data word for word, so any change to a label,
// description, colour, tag or slider range in the pack has to be repeated here.
TEST(StudyPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Shared by the notebook and scantron entries, whose tags are identical; a change here alters
    // the expectation for both.
    const T calm = {"mood:focused", "mood:calm", "energy:low", "format:podcast", "topic:study"};
    // The last string of an entry lists the controls, one per line, with fields split by a bar. A
    // slider gives its default before its limits: cells at 22, 8, 44 starts at 22, which is why
    // the default notebook below has 22 + 1 columns. Colour controls carry just a label and a hex
    // value.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-stu-chalkboard", "Chalkboard",
         "A deep green-black classroom board with faint chalk smudges and drifting chalk dust that breathes on the "
         "beat.",
         "Study", "#9fcaa6", {"mood:focused", "mood:nostalgic", "energy:low", "format:podcast", "topic:study"}, 0.4,
         "motes|Dust motes|Style|60|0|140|1\nboardTop|Board top|#13322a\nboardBot|Board bottom|#0a1f1a\n"
         "chalk|Chalk|#dfeee2\nframe|Frame|#3a2a1c"},
        {"bg-stu-notebook", "Notebook Grid",
         "Pale ruled grid paper with a red margin line, the grid softly pulsing and drifting with the beat.", "Study",
         "#7c93c9", calm, 0.4,
         "cells|Grid cells|Style|22|8|44|1\npaperTop|Paper top|#f3f0e7\npaperBot|Paper bottom|#e7e2d4\n"
         "line|Grid line|#9fb0d4\nmargin|Margin line|#d98a8a"},
        {"bg-stu-library", "Library Shelves",
         "Dark warm silhouetted bookshelf rows with soft lamp pools breathing gently between the shelves.", "Study",
         "#caa46a", {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast", "topic:study"}, 0.4,
         "shelves|Shelf rows|Style|5|3|9|1\nbgTop|Wall top|#1a130c\nbgBot|Wall bottom|#0b0805\nbooks|Books|#2c1f14\n"
         "lamp|Lamp glow|#e8b974"},
        {"bg-stu-desk-lamp", "Desk Lamp",
         "A warm lamplight pool spilling from a corner over a dark desk, with slow dust drifting in the beam.",
         "Study", "#f0c074", {"mood:warm", "mood:focused", "energy:low", "format:podcast", "topic:study"}, 0.45,
         "motes|Dust in beam|Style|36|0|90|1\ndeskTop|Desk top|#15110a\ndeskBot|Desk bottom|#070503\n"
         "lamp|Lamp glow|#f0c074"},
        {"bg-stu-blueprint", "Blueprint",
         "Deep blueprint blue with a fine white technical grid and slow measurement arcs that draw in on the beat.",
         "Study", "#bcd6ff",
         {"mood:focused", "mood:mysterious", "energy:low", "format:podcast", "topic:study", "topic:business"}, 0.4,
         "cells|Grid cells|Style|26|8|50|1\narcs|Arcs|Style|4|0|8|1\nbgTop|Blue top|#0d2a55\n"
         "bgBot|Blue bottom|#071d3d\ngrid|Grid ink|#bcd6ff"},
        {"bg-stu-index-cards", "Index Cards",
         "A few large soft pastel index cards tilted across the frame, bobbing gently with the beat.", "Study",
         "#f4d29c", {"mood:playful", "mood:calm", "energy:low", "format:podcast", "topic:study"}, 0.4,
         "count|Cards|Style|5|2|9|1\nbgTop|Felt top|#1d2420\nbgBot|Felt bottom|#10140f\ncardA|Card A|#f4ead2\n"
         "cardB|Card B|#dfe9d6\nrule|Card rule|#c8b48a"},
        {"bg-stu-graph-curve", "Graph Curve",
         "Graph paper with a slow curve being plotted across it and soft data dots that pulse with the beat.", "Study",
         "#7fd1c4", {"mood:focused", "energy:low", "format:podcast", "topic:study", "topic:science"}, 0.45,
         "cells|Grid cells|Style|24|8|48|1\npaperTop|Paper top|#f1f4ee\npaperBot|Paper bottom|#e3e8dd\n"
         "grid|Grid|#aebfb4\ncurve|Curve|#2c8b7c"},
        {"bg-stu-highlighter", "Highlighter",
         "A muted paper tone crossed by broad translucent highlighter strokes that sweep slowly with the beat.",
         "Study", "#f6e15a", {"mood:playful", "mood:focused", "energy:low", "format:podcast", "topic:study"}, 0.45,
         "strokes|Strokes|Style|5|2|10|1\npaperTop|Paper top|#23231d\npaperBot|Paper bottom|#161611\n"
         "hiA|Highlight A|#f6e15a\nhiB|Highlight B|#6fe3a8\nhiC|Highlight C|#f6a0d0"},
        {"bg-stu-pencil-hatch", "Pencil Hatch",
         "Graphite-toned diagonal hatching bands drifting slowly under a soft paper-grain vignette.", "Study",
         "#9aa0a8", {"mood:calm", "mood:focused", "energy:low", "format:podcast", "topic:study"}, 0.4,
         "lines|Hatch lines|Style|60|16|120|1\npaperTop|Paper top|#dedcd6\npaperBot|Paper bottom|#c9c7bf\n"
         "graphite|Graphite|#5b5d63"},
        {"bg-stu-scantron", "Scantron Dots",
         "A calm exam-sheet bubble grid where bubbles fill and unfill in slow waves that travel on the beat.", "Study",
         "#5b8def", calm, 0.45,
         "cols|Columns|Style|10|4|20|1\nrows|Rows|Style|14|6|28|1\npaperTop|Paper top|#1c2230\n"
         "paperBot|Paper bottom|#11151f\nbubble|Bubble ring|#41557a\nfill|Fill|#5b8def"},
    };
    component::testing::expect_manifest(study::members(), expected);
}

// The pack's whole member list is passed on, so no ids are written out here.
TEST(StudyPackDraw, SpeedFloorAndIntensityBounds) { component::testing::expect_clamped_motion(study::members()); }

// Unlike the test above, this one names its members by hand, one pair for each of the ten ids in
// the manifest. A new background needs its own pair to be covered.
TEST(StudyPackDraw, UnparsableColoursPaintBlack) {
    component::testing::expect_black_when_unparsable({
        {"bg-stu-chalkboard", 153},  {"bg-stu-notebook", 102},    {"bg-stu-library", 204},
        {"bg-stu-desk-lamp", 230},   {"bg-stu-blueprint", 179},   {"bg-stu-index-cards", 153},
        {"bg-stu-graph-curve", 102}, {"bg-stu-highlighter", 179}, {"bg-stu-pencil-hatch", 140},
        {"bg-stu-scantron", 153}});
}

// Matches on both command and shape, so a curve stroked as a path does not add to the grid lines
// of the graph or the blueprint.
std::size_t lines(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Line>(s); }
std::size_t paths(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Path>(s); }
// Scantron outlines are counted rather than fills because each bubble has exactly one ring,
// whatever the wave does: columns × rows.
std::size_t rings(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Circle>(s); }
std::size_t dots(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }
// Counts filled rounded rectangles of either kind: a card with its shadow, or a highlighter
// stroke's body with its tip. Expected values are therefore twice the item count.
std::size_t cards(const scene::Scene& s) { return count_shapes<scene::Fill, scene::RoundedRect>(s); }
// Selects by brush, not by shape, so a vignette painted with a radial gradient counts too. That is
// the + 1 in the expected sums.
std::size_t glows(const scene::Scene& s) { return component::testing::count_brushes<scene::RadialGradient>(s); }
// Shelf boards: full-width rectangles that do not start at the top.
std::size_t boards(const scene::Scene& s) {
    // The edge test compares with exactly 1920, so this works only on scenes drawn at that width.
    // Books fail it because they are narrow, and a full-frame fill fails it because it starts at y
    // 0.
    std::size_t n = 0;
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* r = std::get_if<scene::Rect>(&f->shape)) n += r->x0 == 0 && r->x1 == 1920 && r->y0 > 0;
    return n;
}

// Counts are rounded half away from zero, then kept to the draw's own bounds;
// a missing count takes the lower bound.
TEST(StudyPackDraw, CountsAndClamps) {
    // One row is one draw: a background, the settings that differ from its defaults, the counter
    // to apply and the number it must return.
    struct Case {
        const char* name;
        const char* id;
        // JSON values let one row hold an integer, a fraction such as 21.5, or null.
        std::vector<std::pair<const char*, nlohmann::json>> settings;
        // A plain function pointer is enough because the counters above capture nothing.
        std::size_t (*measure)(const scene::Scene&);
        std::size_t want;
        std::uint32_t w = 1920, h = 1080;
    };
    // Assigning null overwrites the default under that key, so the draw finds no number there.
    // Leaving the key out of a row would keep the default instead.
    const nlohmann::json none = nullptr;
    // The draw's bounds are wider than the sliders: notebook cells slide from 8 to 44, yet 100 is
    // kept to 60 and null becomes 4. With 60 cells a cell is 32 pixels wide, 1080 ÷ 32 = 33.75
    // rounds up to 34, giving 61 columns and 35 rows. With 21.5 rounded to 22, a cell is about
    // 87.3 pixels and 13 rows of cells need 14 lines.
    const Case cases[] = {
        // Smudges, motes and the vignette.
        {"chalk motes none", "bg-stu-chalkboard", {{"motes", none}}, glows, 18 + 0 + 1},
        {"chalk motes many", "bg-stu-chalkboard", {{"motes", 500}}, glows, 18 + 160 + 1},
        // n + 1 columns, m + 1 rows (m = ceil(h ÷ (w ÷ n))) and the margin line.
        {"notebook defaults", "bg-stu-notebook", {}, lines, 23 + 14 + 1},
        {"notebook 21.5", "bg-stu-notebook", {{"cells", 21.5}}, lines, 23 + 14 + 1},
        {"notebook 21.4", "bg-stu-notebook", {{"cells", 21.4}}, lines, 22 + 13 + 1},
        {"notebook many", "bg-stu-notebook", {{"cells", 100}}, lines, 61 + 35 + 1},
        {"notebook missing", "bg-stu-notebook", {{"cells", none}}, lines, 5 + 4 + 1},
        {"shelves few", "bg-stu-library", {{"shelves", 1}}, boards, 2},
        {"shelves many", "bg-stu-library", {{"shelves", 20}}, boards, 12},
        {"lamp motes none", "bg-stu-desk-lamp", {{"motes", none}}, glows, 2 + 1},
        {"blueprint many", "bg-stu-blueprint", {{"cells", 100}}, lines, 65 + 37},
        {"blueprint missing", "bg-stu-blueprint", {{"cells", none}, {"arcs", none}}, lines, 5 + 4},
        // At frame 0 the first arc has not begun; the other eleven have.
        {"arcs many", "bg-stu-blueprint", {{"arcs", 20}}, paths, 11},
        {"arcs none", "bg-stu-blueprint", {{"arcs", none}}, paths, 0},
        // A shadow and a card each.
        {"cards many", "bg-stu-index-cards", {{"count", 30}}, cards, 24},
        {"cards missing", "bg-stu-index-cards", {{"count", none}}, cards, 2},
        {"graph missing", "bg-stu-graph-curve", {{"cells", none}}, lines, 5 + 4},
        {"graph many", "bg-stu-graph-curve", {{"cells", 100}}, lines, 61 + 35},
        {"graph dots", "bg-stu-graph-curve", {}, dots, 16},
        // A body and a tip each.
        {"strokes many", "bg-stu-highlighter", {{"strokes", 40}}, cards, 32},
        {"strokes missing", "bg-stu-highlighter", {{"strokes", none}}, cards, 2},
        {"hatch 59.5", "bg-stu-pencil-hatch", {{"lines", 59.5}}, lines, 60},
        {"hatch many", "bg-stu-pencil-hatch", {{"lines", 1000}}, lines, 160},
        {"hatch missing", "bg-stu-pencil-hatch", {{"lines", none}}, lines, 4},
        {"scantron many", "bg-stu-scantron", {{"cols", 50}, {"rows", 50}}, rings, 28 * 40},
        {"scantron missing", "bg-stu-scantron", {{"cols", none}, {"rows", none}}, rings, 2 * 2},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message; without it, a failed comparison in this loop
        // would not say which row it came from.
        SCOPED_TRACE(c.name);
        const auto& bg = registered_background(c.id);
        // A fresh copy for each row, so one row's settings cannot leak into the next.
        auto config = bg.schema().default_config();
        for (const auto& [k, v] : c.settings) config[k] = v;
        // Frame 0 holds the animation still, which the arc counts rely on. The 15 frames per beat
        // must be written out to reach the size arguments after it.
        EXPECT_EQ(c.measure(draw_background(bg, config, 0, 15, c.w, c.h)), c.want);
    }
}

// Many checks below pick commands by index, so they also pin the paint order. In several of these
// backgrounds two fills come first, which is why the interesting ones start at index 2. Adding a
// fill before them shifts every such index.
TEST(StudyPackDraw, EdgeCases) {
    const auto& chalk = registered_background("bg-stu-chalkboard");
    const auto& library = registered_background("bg-stu-library");
    const auto& blueprint = registered_background("bg-stu-blueprint");
    // Calling this just cards would hide the counting helper of that name.
    const auto& cards_bg = registered_background("bg-stu-index-cards");
    const auto& graph = registered_background("bg-stu-graph-curve");
    const auto& highlighter = registered_background("bg-stu-highlighter");
    const auto& scantron = registered_background("bg-stu-scantron");
    // The checks capture local variables, which a plain function pointer cannot hold, hence
    // std::function here and not in the table above.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // The smudges (the first 18 glows) do not depend on the intensity.
        {"chalk smudges",
         [&] {
             // Both scenes use the same frame, so intensity is the one thing that can make them
             // differ.
             const auto dim = draw_background(chalk, with(chalk, {{"intensity", 0}}), 40);
             const auto bright = draw_background(chalk, with(chalk, {{"intensity", 1}}), 40);
             // The lists hold pointers to commands, so both scenes are kept in named variables
             // while the lists are read.
             const auto a = all_of<scene::Fill>(dim), b = all_of<scene::Fill>(bright);
             for (int i = 2; i < 2 + 18; ++i) EXPECT_EQ(*a[i], *b[i]);
             // Fill 20, the first after the smudges, must change. This shows that the intensity
             // setting does reach the draw, so the equalities above mean something.
             EXPECT_NE(*a[2 + 18], *b[2 + 18]);
         }},
        // Every row of books reaches the right edge; a board covers its feet.
        {"library rows",
         [&] {
             const auto s = draw_background(library, with(library, {{"shelves", 3}}), 0);
             // A book of width bw fills 0.92 bw; the last of each row ends at or past w.
             double right = 0;
             // Anything narrower than 5 % of the width, 96 pixels, is taken for a book. Dividing
             // its drawn width by 0.92 restores the full slot: a 46 pixel book stands in a 50
             // pixel slot.
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* r = std::get_if<scene::Rect>(&f->shape); r && r->x1 - r->x0 < 0.05 * 1920)
                     right = std::max(right, r->x0 + (r->x1 - r->x0) / 0.92);
             // The small tolerance absorbs the rounding of that division.
             EXPECT_GE(right, 1920 - 1e-9);
             EXPECT_EQ(boards(s), 3u);
         }},
        // Major lines (every fifth from the first) and minor lines.
        {"blueprint inks",
         [&] {
             // Without arcs the grid lines are the only strokes, so the indexes below count grid
             // lines alone.
             const auto s = draw_background(blueprint, with(blueprint, {{"arcs", 0}}), 0);
             const auto grid = all_of<scene::StrokeCmd>(s);
             // A unit is 1080 ÷ 100 = 10.8 pixels, so major lines are 2.16 pixels wide and minor
             // ones 1.08.
             EXPECT_DOUBLE_EQ(grid[0]->style.width, 0.2 * 10.8);
             // Both kinds of line use the default grid ink #bcd6ff; apart from width, only the
             // alpha sets them apart, 71 against 31.
             EXPECT_EQ(*solid(grid[0]->brush), Color::rgba8(0xbc, 0xd6, 0xff, 71));
             EXPECT_DOUBLE_EQ(grid[1]->style.width, 0.1 * 10.8);
             EXPECT_EQ(*solid(grid[1]->brush), Color::rgba8(0xbc, 0xd6, 0xff, 31));
             EXPECT_EQ(*solid(grid[5]->brush), Color::rgba8(0xbc, 0xd6, 0xff, 71));
         }},
        // An arc of progress 0.024 is a single point: only its pen tip shows.
        {"blueprint single point",
         [&] {
             // Frame 6 at 100 frames per beat is 0.06 of a beat. Frame 0 would not do, since the
             // first arc has not begun there and leaves no path to inspect.
             const auto s = draw_background(blueprint, with(blueprint, {{"arcs", 1}, {"speed", 1}}), 6, 100);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // The arc is stroked after the grid, so it is the last stroke. std::get throws if
             // that stroke is not a path.
             const auto& arc = std::get<scene::Path>(strokes.back()->shape);
             // One verb means a starting point with no segment after it, so the stroke has no
             // length.
             EXPECT_EQ(arc.verbs.size(), 1u);
             EXPECT_EQ(dots(s), 1u);
         }},
        // The shadow is the card moved by (0.8, 1.2) units; cards turn and scale
        // their rules and header band with them.
        {"card transform",
         [&] {
             // A single card fixes the order of the fills: 2 is the shadow, 3 the card and 4 its
             // header band.
             const auto s = draw_background(cards_bg, with(cards_bg, {{"count", 1}}), 0);
             const auto fills = all_of<scene::Fill>(s);
             const auto& shadow = fills[2]->transform;
             const auto& card = fills[3]->transform;
             // Subtracting the card's own position leaves just the shadow's shift, 8.64 pixels
             // here and 12.96 in the next check, wherever the card has bobbed to.
             EXPECT_NEAR(shadow.e - card.e, 0.8 * 10.8, 1e-9);
             EXPECT_NEAR(shadow.f - card.f, 1.2 * 10.8, 1e-9);
             EXPECT_EQ(*solid(fills[2]->brush), Color::rgba8(0, 0, 0, 56));
             // The band must share the card's transform exactly; otherwise it would slide off as
             // the card tilts.
             EXPECT_EQ(fills[4]->transform, card);
             // Measured in the card's own coordinates, hence negative: 0.32 × 1920 = 614.4, 0.62
             // of that is 380.928, and −0.42 of that is about −159.99.
             EXPECT_DOUBLE_EQ(std::get<scene::Rect>(fills[4]->shape).y1, -0.42 * (0.62 * (0.32 * 1920)));
             // With one card in the scene every stroke is one of its rules, so all can be held to
             // the same transform.
             for (const auto* rule : all_of<scene::StrokeCmd>(s)) EXPECT_EQ(rule->transform, card);
         }},
        // Frame 0: the amplitude is 0.18 h × (0.7 + 0.3 × ic); the dots sit in a
        // Multiply layer.
        {"graph amplitude",
         [&] {
             // The two ends of the intensity range: 0.18 × 1080 = 194.4, so the peak lies 136.08
             // below the midline at 0 and 194.4 at 1, that is at y 676.08 and 734.4.
             for (const double ic : {0.0, 1.0}) {
                 const auto s = draw_background(graph, with(graph, {{"intensity", ic}}), 0);
                 const auto& curve = std::get<scene::Path>(all_of<scene::StrokeCmd>(s).back()->shape);
                 // 121 points make 120 equal steps, so point 20 is t = 20 ÷ 120 = 1/6. This is an
                 // ASSERT because the lines after it index into the points.
                 ASSERT_EQ(curve.points.size(), 121u);
                 // At t = 0 the curve is on the midline, half of 1080, at either intensity.
                 EXPECT_DOUBLE_EQ(curve.points[0].y, 540);
                 // At t = 1/6 the first sine peaks and the second crosses zero.
                 EXPECT_NEAR(curve.points[20].y, 540 + 0.18 * 1080 * (0.7 + 0.3 * ic), 1e-9);
             }
             const auto s = draw_background(graph, with(graph, {}), 0);
             const auto layers = all_of<scene::PushLayer>(s);
             ASSERT_EQ(layers.size(), 1u);
             // Multiply can only darken what lies beneath, which suits dots on pale paper.
             EXPECT_EQ(layers[0]->blend.mix, scene::Mix::Multiply);
         }},
        // Four strokes take hiA, hiB, hiC, then hiA again.
        {"highlighter colours",
         [&] {
             const auto s = draw_background(highlighter, with(highlighter, {{"strokes", 4}}), 0);
             // Collects bodies and tips alike, two per stroke, so the even indexes step from one
             // stroke to the next.
             std::vector<Color> bodies;
             for (const auto* f : all_of<scene::Fill>(s))
                 if (std::holds_alternative<scene::RoundedRect>(f->shape)) bodies.push_back(*solid(f->brush));
             ASSERT_EQ(bodies.size(), 8u);
             // The strokes are translucent while the expected colours are opaque, so alpha is set
             // to 1 before comparing.
             const auto rgb = [](const Color& c) { return Color{c.r, c.g, c.b, 1}; };
             EXPECT_EQ(rgb(bodies[0]), Color::rgb8(0xf6, 0xe1, 0x5a));
             EXPECT_EQ(rgb(bodies[2]), Color::rgb8(0x6f, 0xe3, 0xa8));
             EXPECT_EQ(rgb(bodies[4]), Color::rgb8(0xf6, 0xa0, 0xd0));
             // Index 6 belongs to the fourth stroke, number 3 from zero, and 3 mod 3 = 0 brings
             // back the first colour.
             EXPECT_EQ(rgb(bodies[6]), Color::rgb8(0xf6, 0xe1, 0x5a));
         }},
        // Frame 0: the wave peaks at the top-left bubble (fill A = 0.6 + 0.4 × ic).
        // At intensity 0 a bubble glows only where the wave passes 2/3.
        {"scantron wave",
         [&] {
             const auto s = draw_background(scantron, with(scantron, {{"intensity", 1}}), 0);
             const auto bubbles = all_of<scene::Fill>(s);
             const auto* first = bubbles[2];
             const auto centre = std::get<scene::Circle>(first->shape).center;
             // The sheet keeps an 8 % margin and shares the middle 84 % among 10 columns and 14
             // rows. The first centre is half a cell in: x = 153.6 + 80.64 = 234.24 and y = 86.4 +
             // 32.4 = 118.8.
             EXPECT_NEAR(centre.x, 0.08 * 1920 + 0.84 * 1920 / 10 / 2, 1e-9);
             EXPECT_NEAR(centre.y, 0.08 * 1080 + 0.84 * 1080 / 14 / 2, 1e-9);
             // The 0.85 is a cap, not a factor: 0.6 + 0.4 = 1 is cut to 0.85, or 217 of 255, while
             // the 0.6 of the dim scene below stays whole at 153.
             EXPECT_EQ(solid(first->brush)->a, 217 / 255.0f);  // min(1, 0.85)
             // Fill 0.6 there, and a glow of (0.6 − 0.4) × 0.25.
             const auto dim = draw_background(scantron, with(scantron, {{"intensity", 0}}), 0);
             const auto fills = all_of<scene::Fill>(dim);
             EXPECT_EQ(solid(fills[2]->brush)->a, 153 / 255.0f);
             // A bubble's glow follows its fill, hence index 3. Its alpha is 0.2 × 0.25 = 0.05,
             // which is 12.75 of 255 and rounds to 13. The 2/3 limit comes from the same formula:
             // 0.6 × 2/3 = 0.4, where the glow reaches zero.
             EXPECT_EQ(std::get<scene::RadialGradient>(fills[3]->brush).stops[0].color.a, 13 / 255.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a check returns from that lambda alone, so the remaining cases
        // still run.
        c.check();
    }
}

}  // namespace
