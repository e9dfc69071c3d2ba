// The abstract pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_abstract.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "component/backgrounds/frame_pattern.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace abstract = component::backgrounds::bgpack_abstract;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// The last string of a row holds one setting per newline, its fields split by '|': three for a
// colour (key, label, default) and seven for a number (key, label, group, default, lower end,
// upper end, step). So `lines|Line count|Style|60|20|120|2` starts at 60, which is why the default
// moire draw further down counts 2 × 121 lines.
TEST(AbstractPackManifest, MembersMatchTheTables) {
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-abs-moire", "Moire Interference",
         "Two overlapping line grids drifting into shifting moire bands that snap on the beat. Hypnotic op-art.",
         "Abstract", "#38bdf8", {"mood:mysterious", "mood:focused", "energy:mid", "format:music", "topic:abstract"},
         0.7,
         "lineA|Grid A|#38bdf8\nlineB|Grid B|#f472b6\nbgColor|Backdrop|#070912\nlines|Line count|Style|60|20|120|2\n"
         "twist|Twist|Motion|0.12|0|0.4|0.01"},
        {"bg-abs-voronoi", "Voronoi Cells",
         "A drifting field of cells shaded by their nearest seed, each cell pulsing brighter on the beat. "
         "Crystalline and organic.",
         "Abstract", "#a78bfa", {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music", "topic:abstract"},
         0.6,
         "c1|Color 1|#a78bfa\nc2|Color 2|#22d3ee\nc3|Color 3|#f472b6\nbgColor|Backdrop|#0a0712\n"
         "seeds|Seed count|Style|16|6|28|1\ngrid|Resolution|Style|36|16|44|2"},
        {"bg-abs-spirograph", "Spirograph",
         "Nested rotating circles tracing glowing hypotrochoid curves, the whole pattern rotating in lock with the "
         "beat. Mathematical lace.",
         "Abstract", "#facc15",
         {"mood:elegant", "mood:mysterious", "energy:mid", "format:music", "topic:abstract", "topic:science"}, 0.7,
         "c1|Curve A|#facc15\nc2|Curve B|#22d3ee\nc3|Curve C|#f472b6\nbgColor|Backdrop|#080610\n"
         "ratio|Gear ratio|Style|7|2|13|1\nbeatsPerTurn|Beats / turn|Motion|16|4|48|1"},
        {"bg-abs-flowfield", "Flow Field",
         "Hundreds of short strokes streaming along a smooth, evolving vector field that advances with the tempo. "
         "Generative wind.",
         "Abstract", "#34d399",
         {"mood:dreamy", "mood:calm", "energy:mid", "format:music", "topic:abstract", "topic:nature"}, 0.6,
         "c1|Stroke A|#34d399\nc2|Stroke B|#60a5fa\nbgColor|Backdrop|#060a0c\ncount|Strokes|Style|320|80|400|10\n"
         "scale|Field scale|Style|3|1|7|0.5"},
        {"bg-abs-contours", "Contour Rings",
         "Topographic concentric contour lines that warp and breathe with the tempo, like an animated elevation "
         "map. Cartographic and calm.",
         "Abstract", "#fb923c",
         {"mood:calm", "mood:focused", "energy:low", "format:music", "format:podcast", "topic:abstract"}, 0.6,
         "lineColor|Contours|#fb923c\naccentColor|Accent line|#fde68a\nbgColor|Backdrop|#0b0805\n"
         "rings|Ring count|Style|22|8|36|1\nwarp|Warp amount|Motion|0.5|0|1|0.05"},
        {"bg-abs-ripples", "Interference Ripples",
         "Overlapping circular wave ripples emitted from several sources on each beat, crossing into shimmering "
         "interference. Pond-on-the-downbeat.",
         "Abstract", "#2dd4bf",
         {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music", "topic:abstract", "topic:water"}, 0.7,
         "c1|Wave A|#2dd4bf\nc2|Wave B|#818cf8\nbgColor|Backdrop|#05080a\nsources|Sources|Style|4|2|7|1\n"
         "waves|Rings / source|Style|9|4|16|1"},
        {"bg-abs-truchet", "Truchet Tiles",
         "A grid of quarter-arc tiles whose orientations flip in rolling beat patterns, weaving endless maze-like "
         "paths. Generative tilework.",
         "Abstract", "#f97316", {"mood:playful", "mood:focused", "energy:mid", "format:music", "topic:abstract"}, 0.6,
         "lineColor|Arcs|#f97316\naltColor|Alt arcs|#fb7185\nbgColor|Backdrop|#0c0a08\ncols|Columns|Style|14|6|28|1\n"
         "flip|Flip chance|Motion|0.35|0|0.9|0.05"},
        {"bg-abs-constellation", "Particle Constellation",
         "Drifting points linked by thin lines whenever they pass close, the whole web flashing brighter on every "
         "beat. Networked and alive.",
         "Abstract", "#60a5fa",
         {"mood:mysterious", "mood:focused", "energy:mid", "format:music", "topic:tech", "topic:space"}, 0.6,
         "dotColor|Nodes|#e0f2fe\nlineColor|Links|#60a5fa\nbgColor|Backdrop|#060810\ncount|Nodes|Style|60|20|110|2\n"
         "linkDist|Link distance|Style|16|6|30|1"},
        {"bg-abs-stripes", "Kinetic Stripes",
         "Bold op-art stripes that bend, slide, and breathe their width with the tempo, throbbing on the beat. "
         "Loud, graphic, retro-poster energy.",
         "Abstract", "#ef4444",
         {"mood:aggressive", "mood:playful", "energy:high", "format:music", "topic:retro", "topic:abstract"}, 0.7,
         "c1|Stripe A|#ef4444\nc2|Stripe B|#fafafa\nc3|Stripe C|#1d4ed8\nbgColor|Backdrop|#111111\n"
         "stripes|Stripe count|Style|18|6|40|1\nbend|Bend|Motion|0.5|0|1|0.05"},
        {"bg-abs-warpgrid", "Warped Grid",
         "A clean square grid pinched and rippled by a travelling sine warp that pumps on every beat. Digital "
         "fabric in motion.",
         "Abstract", "#22d3ee",
         {"mood:mysterious", "mood:focused", "energy:mid", "format:music", "topic:tech", "topic:abstract"}, 0.6,
         "lineColor|Grid|#22d3ee\naccentColor|Crossings|#f0abfc\nbgColor|Backdrop|#06070d\n"
         "cells|Cells across|Style|18|6|36|1\nwarp|Warp depth|Motion|0.6|0|1|0.05"},
    };
    // The ranges in these rows are not the limits the draws keep: moire's `lines` starts at 20 in
    // its row, while its draw takes 1 and raises it to 4. The two have to be looked after
    // separately.
    component::testing::expect_manifest(abstract::members(), expected);
}

// Every member opens with its backdrop and closes with its own vignette.
TEST(AbstractPackDraw, BackdropFirstVignetteLast) {
    // Written by hand, one row per id of the manifest table above: a new member is not picked up
    // by the loop until it gets a row. The number is that member's vignette strength and must
    // match it, since the last command is compared whole.
    const std::pair<const char*, double> strengths[] = {
        {"bg-abs-moire", 0.75},   {"bg-abs-voronoi", 0.6},        {"bg-abs-spirograph", 0.7},
        {"bg-abs-flowfield", 0.6}, {"bg-abs-contours", 0.7},      {"bg-abs-ripples", 0.65},
        {"bg-abs-truchet", 0.6},  {"bg-abs-constellation", 0.6}, {"bg-abs-stripes", 0.5},
        {"bg-abs-warpgrid", 0.65}};
    for (const auto& [id, strength] : strengths) {
        SCOPED_TRACE(id);
        const auto& bg = registered_background(id);
        const auto config = bg.schema().default_config();
        const auto s = draw_background(bg, config, 37);
        const Color backdrop = component::config_color(config, "bgColor");
        scene::Scene want;
        component::backgrounds::fill_frame(want, backdrop, 1920, 1080);
        // With a single command the backdrop and the vignette could be one and the same, and an
        // empty scene has no front or back to read.
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s.commands().front(), want.commands().front());
        // Emptied before reuse, otherwise the front command would still be the backdrop when the
        // vignette is compared.
        want.reset();
        component::backgrounds::vignette(want, backdrop, 1920, 1080, strength);
        // The vignette must stay a single command for the next line to cover it whole; were it to
        // record more, one comparison would no longer be enough.
        ASSERT_EQ(want.size(), 1u);
        EXPECT_EQ(s.commands().back(), want.commands().front());
        // The two commands demanded above do not apply to a canvas of zero width: there the scene
        // stays empty, backdrop included.
        EXPECT_TRUE(draw_background(bg, config, 37, 15, 0, 1080).empty());
    }
}

// Lines and paths are counted apart because members stroke different shapes: moire grids are
// `Line`, while contours, truchet arcs and the warped grid are `Path`. Named functions let the
// case table point at them and other tests call them directly.
std::size_t lines(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Line>(s); }
std::size_t paths_stroked(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Path>(s); }
std::size_t layers(const scene::Scene& s) { return all_of<scene::PushLayer>(s).size(); }

// Counts of what each member records, across its clamps and skip tests.
TEST(AbstractPackDraw, CountsAndClamps) {
    struct Case {
        const char* name;
        const char* id;
        std::vector<std::pair<const char*, nlohmann::json>> settings;
        // A plain function pointer takes the helpers above and the lambdas below alike. A lambda
        // converts to it only while it captures nothing, so one that needs a local variable would
        // not compile here.
        std::size_t (*measure)(const scene::Scene&);
        std::size_t want;
    };
    // `circles` and `rects` look at filled shapes of one kind, `fills` and `strokes` at the
    // command whatever its shape. The totals of `fills` and `rects` include the backdrop and the
    // vignette, hence the 1 + … + 1 in the table.
    const auto circles = [](const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); };
    const auto rects = [](const scene::Scene& s) { return count_shapes<scene::Fill, scene::Rect>(s); };
    const auto strokes = [](const scene::Scene& s) { return all_of<scene::StrokeCmd>(s).size(); };
    const auto fills = [](const scene::Scene& s) { return all_of<scene::Fill>(s).size(); };
    // Voronoi's rows follow the frame's shape, 36 × 1080 / 1920 = 20.25 → 20 and 44 columns →
    // 24.75 → 25, but 8 columns would give 4.5 and draw 6, so the rows have a lower limit of their
    // own. Truchet with 1 column is raised to 4: tiles are 480 wide, and 1080 / 480 = 2.25 goes up
    // to 3 rows. For the spirograph, −1.5 and −1.4 lie on the two sides of the skip test.
    const Case cases[] = {
        // Moiré: 2n + 1 lines per grid, n at least 4 and (mended) at most 480.
        {"moire defaults", "bg-abs-moire", {}, lines, 2 * 121},
        {"moire few lines", "bg-abs-moire", {{"lines", 1}}, lines, 2 * 9},
        {"moire lines unbounded", "bg-abs-moire", {{"lines", 1e9}}, lines, 2 * 961},
        {"moire no light", "bg-abs-moire", {{"intensity", -1}}, lines, 0},
        {"moire layer kept", "bg-abs-moire", {{"intensity", -1}}, layers, 1},
        // Voronoi: cols × rows rectangles between the backdrop and the vignette.
        {"voronoi defaults", "bg-abs-voronoi", {}, rects, 1 + 36 * 20 + 1},
        {"voronoi coarse", "bg-abs-voronoi", {{"grid", 2}}, rects, 1 + 8 * 6 + 1},
        {"voronoi fine", "bg-abs-voronoi", {{"grid", 99}}, rects, 1 + 44 * 25 + 1},
        {"voronoi no layer", "bg-abs-voronoi", {}, layers, 0},
        // Spirograph: three curves, skipped when their alpha is not above 0.
        {"spiro curves", "bg-abs-spirograph", {}, paths_stroked, 3},
        {"spiro dim", "bg-abs-spirograph", {{"intensity", -1.5}}, paths_stroked, 0},
        {"spiro faint", "bg-abs-spirograph", {{"intensity", -1.4}}, paths_stroked, 3},
        // Flow field: strokes clamped to 20..400, none at intensity ≤ −5/6.
        {"flow defaults", "bg-abs-flowfield", {}, paths_stroked, 320},
        {"flow few", "bg-abs-flowfield", {{"count", 3}}, paths_stroked, 20},
        {"flow many", "bg-abs-flowfield", {{"count", 1e9}}, paths_stroked, 400},
        {"flow dark", "bg-abs-flowfield", {{"intensity", -0.9}}, paths_stroked, 0},
        // Contours: one ring each, at least 4.
        {"contours defaults", "bg-abs-contours", {}, paths_stroked, 22},
        {"contours few", "bg-abs-contours", {{"rings", 0}}, paths_stroked, 4},
        {"contours many", "bg-abs-contours", {{"rings", 99}}, paths_stroked, 36},
        // Ripples: one glow per source, 1..7 sources.
        {"ripples glows", "bg-abs-ripples", {}, fills, 1 + 4 + 1},
        {"ripples one source", "bg-abs-ripples", {{"sources", 0}}, fills, 1 + 1 + 1},
        {"ripples many", "bg-abs-ripples", {{"sources", 50}}, fills, 1 + 7 + 1},
        // Truchet: two arcs per tile, 14 × ceil(1080 / (1920 / 14)) = 14 × 8 tiles.
        {"truchet defaults", "bg-abs-truchet", {}, paths_stroked, 2 * 14 * 8},
        {"truchet few", "bg-abs-truchet", {{"cols", 1}}, paths_stroked, 2 * 4 * 3},
        {"truchet dark", "bg-abs-truchet", {{"intensity", -1.5}}, paths_stroked, 0},
        // Constellation: one glow per particle, 8..110; no links at distance 0.
        {"constellation nodes", "bg-abs-constellation", {}, fills, 1 + 60 + 1},
        {"constellation few", "bg-abs-constellation", {{"count", 0}}, fills, 1 + 8 + 1},
        {"constellation many", "bg-abs-constellation", {{"count", 1e9}}, fills, 1 + 110 + 1},
        {"constellation unlinked", "bg-abs-constellation", {{"linkDist", 0}}, lines, 0},
        // Stripes: one band each, 3..40.
        {"stripes defaults", "bg-abs-stripes", {}, fills, 1 + 18 + 1},
        {"stripes few", "bg-abs-stripes", {{"stripes", 0}}, fills, 1 + 3 + 1},
        // Warped grid: (R + 1) + (C + 1) lines and (R + 1)(C + 1) crossings; R = round(1080 × 18 / 1920) = 10.
        {"warpgrid lines", "bg-abs-warpgrid", {}, paths_stroked, 11 + 19},
        {"warpgrid crossings", "bg-abs-warpgrid", {}, circles, 11 * 19},
        {"warpgrid coarse", "bg-abs-warpgrid", {{"cells", 0}}, paths_stroked, 5 + 5},
        {"warpgrid dark", "bg-abs-warpgrid", {{"intensity", -0.8}}, strokes, 0},
        {"warpgrid dark dots", "bg-abs-warpgrid", {{"intensity", -0.8}}, circles, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& bg = registered_background(c.id);
        // A fresh copy per case, so settings from one row do not leak into the next.
        auto config = bg.schema().default_config();
        // Written straight into the JSON, past the manifest's ranges, so the draw's own clamps
        // have to stop extreme values: 1e9 moire lines come down to n = 480, hence 961 per grid.
        for (const auto& [k, v] : c.settings) config[k] = v;
        EXPECT_EQ(c.measure(draw_background(bg, config, 0)), c.want);
    }
}

// A configuration without keys does not fall back to the schema's defaults. A missing count ends
// at the draw's lower clamp: moire gives n = 4 and 2 × 9 lines, just as with `lines` set to 1.
// Flow field strokes still appear, so a missing `intensity` is not read as a value low enough to
// hide them.
TEST(AbstractPackDraw, EmptyConfigurationKeepsTheLowerClamps) {
    const auto empty = nlohmann::json::object();
    const auto draw = [&](const char* id) { return draw_background(registered_background(id), empty, 0); };
    EXPECT_EQ(lines(draw("bg-abs-moire")), 2u * 9);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((count_shapes<scene::Fill, scene::Rect>(draw("bg-abs-voronoi"))), 1u + 8 * 6 + 1);
    EXPECT_EQ(paths_stroked(draw("bg-abs-flowfield")), 20u);
    EXPECT_EQ(paths_stroked(draw("bg-abs-contours")), 4u);
    EXPECT_EQ(all_of<scene::Fill>(draw("bg-abs-constellation")).size(), 1u + 8 + 1);
    EXPECT_EQ(all_of<scene::Fill>(draw("bg-abs-stripes")).size(), 1u + 3 + 1);
    // Grid: 4 columns, rows round(1080 × 4 / 1920) = 2 → 4.
    EXPECT_EQ(paths_stroked(draw("bg-abs-warpgrid")), 5u + 5);
}

// Moiré grid A turns by twist × sway about the centre; with no twist it stands
// upright, its first line one spacing-fraction right of −n spacings.
TEST(AbstractPackDraw, MoireGridsAtRest) {
    const auto& bg = registered_background("bg-abs-moire");
    // Twenty lines give 2 × 20 + 1 = 41 per grid. Grid A is recorded in full before grid B, so A
    // starts at index 0 and B at 41; the checks below rest on that order.
    const auto s = draw_background(bg, with(bg, {{"twist", 0}, {"lines", 20}}), 0);
    const auto strokes = all_of<scene::StrokeCmd>(s);
    ASSERT_EQ(strokes.size(), 2u * 41);
    // The frame's diagonal d is about 2202.9 and the spacing g = d / 20 about 110.1. Lines reach d
    // to either side of the centre, enough to cross the frame at whatever angle the grid is
    // turned.
    const double d = std::hypot(1920.0, 1080.0), g = d / 20;
    const scene::Affine upright = scene::Affine::translate(960, 540) * scene::Affine::rotate(0);
    EXPECT_EQ(strokes[0]->transform, upright);
    EXPECT_EQ(std::get<scene::Line>(strokes[0]->shape), (scene::Line{{-20 * g, -d}, {-20 * g, d}}));
    // Grid B: 0.18 + 0.22 × 0.7 × pulse 1, half a spacing behind.
    const scene::Affine tilted = scene::Affine::translate(960, 540) * scene::Affine::rotate(0.18 + 0.22 * 0.7);
    // The angle is 0.18 + 0.154 = 0.334 radians even with `twist` at 0: that setting straightens
    // grid A alone.
    EXPECT_EQ(strokes[41]->transform, tilted);
    // B's first line lies 19.5 spacings left of the centre, at about −2147.8. The sum is left
    // unsimplified because the same value computed another way can differ in its last bit.
    EXPECT_EQ(std::get<scene::Line>(strokes[41]->shape), (scene::Line{{0.5 * g - 20 * g, -d}, {0.5 * g - 20 * g, d}}));
    EXPECT_EQ(*solid(strokes[0]->brush), Color::rgb8(0x38, 0xbd, 0xf8).with_alpha(119 / 255.0f));
}

// The stripes stand straight without bend; the warped grid is regular without warp.
TEST(AbstractPackDraw, StraightWithoutBendOrWarp) {
    {
        const auto& bg = registered_background("bg-abs-stripes");
        const auto s = draw_background(bg, with(bg, {{"bend", 0}}), 7);
        const auto bands = all_of<scene::Fill>(s);
        const auto& path = std::get<scene::Path>(bands[1]->shape);
        // Index 0 of the fills is the backdrop, so this is the first stripe. The first 15 of its
        // 30 points run down one edge, the last of them at the bottom of the frame. Equal x along
        // them means an upright edge, and frame 7 shows that this is not owed to time being zero.
        ASSERT_EQ(path.points.size(), 30u);
        for (int m = 1; m < 15; ++m) EXPECT_DOUBLE_EQ(path.points[m].x, path.points[0].x);
        EXPECT_DOUBLE_EQ(path.points[14].y, 1080);
    }
    {
        const auto& bg = registered_background("bg-abs-warpgrid");
        const auto s = draw_background(bg, with(bg, {{"warp", 0}}), 7);
        const auto dots = all_of<scene::Fill>(s);
        // Backdrop, then crossing (r, c) = (1, 2) at index 1 + 19 + 2.
        const auto& dot = std::get<scene::Circle>(dots[1 + 19 + 2]->shape);
        // Crossings are recorded row by row, 19 to a row. Without warp this one lies on the even
        // grid: 2 / 18 × 1920 ≈ 213.3 across and 1 / 10 × 1080 = 108 down.
        EXPECT_DOUBLE_EQ(dot.center.x, 2.0 / 18 * 1920);
        EXPECT_DOUBLE_EQ(dot.center.y, 1.0 / 10 * 1080);
    }
}

// Truchet: with no flip chance every tile keeps its base orientation; with a
// threshold above 1 every tile shows the other one.
TEST(AbstractPackDraw, TruchetFlipsEveryTileAboveOne) {
    const auto& bg = registered_background("bg-abs-truchet");
    const auto kept_scene = draw_background(bg, with(bg, {{"flip", 0}, {"intensity", 2}}), 0);
    // `flip` at 0.9 alone stays below 1 and could leave some tiles as they were; intensity 2 lifts
    // the threshold past 1. The other scene has the same intensity, so the two differ in `flip`
    // alone.
    const auto flipped_scene = draw_background(bg, with(bg, {{"flip", 0.9}, {"intensity", 2}}), 0);
    const auto kept = all_of<scene::StrokeCmd>(kept_scene);
    const auto flipped = all_of<scene::StrokeCmd>(flipped_scene);
    ASSERT_EQ(kept.size(), flipped.size());
    // Two arcs are recorded per tile, so steps of 2 visit the first arc of each.
    for (std::size_t i = 0; i < kept.size(); i += 2) {
        const auto& a = std::get<scene::Path>(kept[i]->shape);
        const auto& b = std::get<scene::Path>(flipped[i]->shape);
        // Both arcs start at the top side's midpoint but bend round opposite corners.
        EXPECT_DOUBLE_EQ(a.points[0].x, b.points[0].x);
        // The shared start cannot tell the orientations apart; a point further along the arc can.
        EXPECT_NE(a.points[10].x, b.points[10].x);
    }
}

// The flow field drifts: from one frame to the next a stroke's first step
// turns a little (the field evolves smoothly instead of being hashed anew
// every frame, which turns each step by a random angle).
TEST(AbstractPackDraw, FlowFieldEvolvesSmoothly) {
    const auto& bg = registered_background("bg-abs-flowfield");
    const auto config = with(bg, {{"intensity", 0}});
    double turned = 0;
    int steps = 0;
    // Thirty pairs of neighbouring frames, at the default 320 strokes a frame, give up to 9600
    // angles to average.
    for (std::uint32_t frame = 100; frame < 130; ++frame) {
        const auto scene_a = draw_background(bg, config, frame), scene_b = draw_background(bg, config, frame + 1);
        const auto a = all_of<scene::StrokeCmd>(scene_a);
        const auto b = all_of<scene::StrokeCmd>(scene_b);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto& pa = std::get<scene::Path>(a[i]->shape).points;
            const auto& pb = std::get<scene::Path>(b[i]->shape).points;
            // Strokes are matched by index. A start that moved more than 10 pixels in one frame
            // has reappeared elsewhere in the field, where its direction says nothing about smooth
            // change.
            if (std::hypot(pa[0].x - pb[0].x, pa[0].y - pb[0].y) > 10) continue;  // the start wrapped
            const double da = std::atan2(pa[1].y - pa[0].y, pa[1].x - pa[0].x);
            const double db = std::atan2(pb[1].y - pb[0].y, pb[1].x - pb[0].x);
            // Angles jump from π to −π, so a plain difference can be nearly a full turn for a tiny
            // change: 3.1 and −3.1 differ by 6.2, which `remainder` brings to about −0.083.
            turned += std::abs(std::remainder(da - db, 2 * std::numbers::pi));
            ++steps;
        }
    }
    // Guards the average below: with nearly every start skipped it would rest on too few strokes,
    // and with none left it would divide by zero.
    ASSERT_GT(steps, 1000);
    // An average of 0.2 radians is about 11 degrees. Directions drawn anew at random would average
    // a quarter turn, π / 2 ≈ 1.57, so the limit separates the two clearly.
    EXPECT_LT(turned / steps, 0.2);
}

}  // namespace
