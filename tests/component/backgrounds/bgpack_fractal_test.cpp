// The fractal pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_fractal.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace fractal = component::backgrounds::bgpack_fractal;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Compares the pack's ten members with a second copy of their data, so a changed id, text, tag,
// default or range in the pack has to be changed here too. Several defaults also carry the draw
// cases below, such as 180 spiral dots or koch depth 4 with 4 layers, so one new default can fail
// both tests.
TEST(FractalPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Shared by the spiral and the snowflake rows, so an edit here changes what both must carry.
    // The views point at string literals, which live as long as the program.
    const T science = {"mood:mysterious", "mood:elegant", "energy:mid", "format:music", "topic:science",
                       "topic:abstract"};
    // The last string of a row holds the settings, one per line, with fields split by a bar. A
    // numeric line gives key, label, group, default, lowest, highest and step: dots at
    // 180|40|280|1 starts at 180 and runs from 40 to 280 by 1. A colour line has just key, label
    // and default. The number before that string is the default intensity, the 0.7 that the ring
    // pulse case multiplies by.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-frc-mandala", "Mandala Bloom",
         "A rotating mandala of petal rings, each ring counter-spinning and pulsing in size on the beat.", "Fractal",
         "#f472b6",
         {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music", "topic:abstract", "topic:faith"}, 0.7,
         "rings|Petal rings|Style|5|2|8|1\npetals|Petals / ring|Style|12|4|24|1\nspin|Beats / turn|Motion|24|4|64|1\n"
         "colA|Inner|#fde047\ncolB|Mid|#f472b6\ncolC|Outer|#8b5cf6\nbg|Backdrop|#0a0316"},
        {"bg-frc-kaleido", "Beat Kaleidoscope",
         "Mirrored wedges of dots and lines, the whole pattern recolouring and shifting on every beat.", "Fractal",
         "#22d3ee", {"mood:euphoric", "mood:dreamy", "energy:high", "format:music", "topic:abstract"}, 0.8,
         "wedges|Wedge count|Style|12|4|24|2\ndots|Shards / wedge|Style|7|3|14|1\nspin|Beats / turn|Motion|32|4|64|1\n"
         "colA|Color A|#22d3ee\ncolB|Color B|#f472b6\ncolC|Color C|#fde047\nbg|Backdrop|#05040d"},
        {"bg-frc-spiral", "Golden Spiral",
         "A fibonacci phyllotaxis spiral of glowing dots at the 137.5° angle, advancing and brightening on the beat.",
         "Fractal", "#fbbf24", science, 0.7,
         "dots|Dot count|Style|180|40|280|1\nspin|Beats / turn|Motion|40|4|80|1\ncolA|Core|#fde047\n"
         "colB|Mid|#fb923c\ncolC|Edge|#7c3aed\nbg|Backdrop|#0b0612"},
        {"bg-frc-tree", "Fractal Tree",
         "A recursive branching tree swaying in the wind, its branches lengthening and spreading on the beat.",
         "Fractal", "#34d399",
         {"mood:dreamy", "mood:calm", "energy:low", "format:music", "topic:nature", "topic:abstract"}, 0.6,
         "depth|Recursion depth|Style|5|2|5|1\nspread|Branch spread|Style|0.5|0.2|0.9|0.05\nleaf|Leaf|#a3e635\n"
         "wood|Wood|#7c2d12\nbgTop|Sky top|#091226\nbgBot|Sky bottom|#02030a"},
        {"bg-frc-koch", "Koch Snowflake",
         "A recursive Koch-snowflake outline rotating slowly and breathing its fractal bumps on the beat.", "Fractal",
         "#67e8f9", science, 0.7,
         "depth|Recursion depth|Style|4|1|4|1\nlayers|Nested copies|Style|4|1|8|1\nspin|Beats / turn|Motion|48|4|96|1\n"
         "colA|Inner|#a5f3fc\ncolB|Outer|#6366f1\nbg|Backdrop|#04060f"},
        {"bg-frc-bloom", "Escape Bloom",
         "Concentric escape-time colour bands rippling outward and breathing on the beat. Trippy and warm.", "Fractal",
         "#fb7185", {"mood:dreamy", "mood:warm", "energy:mid", "format:music", "topic:abstract"}, 0.7,
         "bands|Colour bands|Style|26|6|60|1\nwarp|Edge warp|Style|0.4|0|1|0.05\ncolA|Band A|#fde047\n"
         "colB|Band B|#fb7185\ncolC|Band C|#6366f1\ncolD|Band D|#22d3ee\nbg|Core|#05030a"},
        {"bg-frc-flower", "Flower of Life",
         "The sacred flower-of-life grid of overlapping circles, glowing in a ripple that radiates on the beat.",
         "Fractal", "#c084fc",
         {"mood:mysterious", "mood:dreamy", "energy:low", "format:music", "topic:faith", "topic:abstract"}, 0.8,
         "rings|Grid rings|Style|4|2|7|1\nradius|Circle radius|Style|9|4|16|0.5\ncolA|Glow A|#c084fc\n"
         "colB|Glow B|#22d3ee\ncolC|Glow C|#fde047\nbg|Backdrop|#06030f"},
        {"bg-frc-sierpinski", "Sierpinski Shimmer",
         "A field of Sierpinski triangles shimmering with per-cell pseudo-random light, flashing as one on the beat.",
         "Fractal", "#f59e0b",
         {"mood:mysterious", "mood:euphoric", "energy:mid", "format:music", "topic:science", "topic:abstract"}, 0.85,
         "depth|Recursion depth|Style|5|2|5|1\nspin|Beats / turn|Motion|80|8|128|1\ncolA|Fill A|#f59e0b\n"
         "colB|Fill B|#ec4899\ncolC|Fill C|#22d3ee\nbg|Backdrop|#070310"},
        {"bg-frc-rings", "Nested Polygons",
         "Concentric regular polygons each rotated a little more, counter-spinning and pulsing on the beat.",
         "Fractal", "#a78bfa", {"mood:mysterious", "mood:elegant", "energy:mid", "format:music", "topic:abstract"},
         0.7,
         "count|Polygon count|Style|16|4|40|1\nsides|Sides|Style|6|3|10|1\nspin|Beats / turn|Motion|36|4|80|1\n"
         "colA|Inner|#a78bfa\ncolB|Outer|#22d3ee\ncolC|Accent|#f472b6\nbg|Backdrop|#05040e"},
        {"bg-frc-tunnel", "Fractal Tunnel",
         "An endless zoom tunnel of nested shapes pulling inward, surging with each beat. Hypnotic descent.",
         "Fractal", "#2dd4bf",
         {"mood:euphoric", "mood:mysterious", "energy:high", "format:music", "topic:space", "topic:abstract"}, 0.8,
         "rings|Ring count|Style|22|8|40|1\nsides|Sides|Style|6|3|12|1\ntwist|Twist|Motion|0.4|0|1.5|0.05\n"
         "colA|Near|#2dd4bf\ncolB|Mid|#6366f1\ncolC|Far|#db2777\nbg|Vanishing point|#04060c"},
    };
    component::testing::expect_manifest(fractal::members(), expected);
}

// Each bloom band and each Sierpinski triangle is one filled path, while the ground under them is
// not, so this count is the number drawn: 3^5 = 243 triangles at depth 5 and 3^0 = 1 at depth 0.
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
std::size_t radial_fills(const scene::Scene& s) {
    std::size_t n = 0;
    // Adds the bool as 0 or 1, so fills with a solid or another gradient brush count nothing.
    for (const auto* f : all_of<scene::Fill>(s)) n += std::holds_alternative<scene::RadialGradient>(f->brush);
    return n;
}
// The points of every stroked path, in order.
std::vector<std::vector<scene::Point>> stroked_paths(const scene::Scene& s) {
    // The points are copied out, so the result stays valid when the caller passes a temporary
    // scene. Strokes of other shapes, such as circles, are skipped, so an index here counts paths
    // and not strokes.
    std::vector<std::vector<scene::Point>> out;
    for (const auto* c : all_of<scene::StrokeCmd>(s))
        if (const auto* p = std::get_if<scene::Path>(&c->shape)) out.push_back(p->points);
    return out;
}

// Runs a table of named checks against the drawn scenes. Several settings lie outside the
// manifest's ranges on purpose, since the draws keep their own limits: the manifest stops bands at
// 60, yet 200 of them draw 80.
TEST(FractalPackDraw, EdgeCases) {
    const auto& bloom = component::testing::registered_background("bg-frc-bloom");
    const auto& rings = component::testing::registered_background("bg-frc-rings");
    const auto& koch = component::testing::registered_background("bg-frc-koch");
    const auto& sierpinski = component::testing::registered_background("bg-frc-sierpinski");
    const auto& tree = component::testing::registered_background("bg-frc-tree");
    const auto& tunnel = component::testing::registered_background("bg-frc-tunnel");
    const auto& flower = component::testing::registered_background("bg-frc-flower");
    const auto& spiral = component::testing::registered_background("bg-frc-spiral");
    const auto& mandala = component::testing::registered_background("bg-frc-mandala");
    // Gives a complete config from which a case can erase one key, which is how a missing value is
    // told apart from one set to 0.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };

    // The check is a void function, which ASSERT_* needs. A failed ASSERT leaves that one lambda,
    // so the cases after it still run.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Counts rounded half away from zero, then kept to the drawing range.
        {"bands 25.5 draws 26", [&] { EXPECT_EQ(path_fills(draw_background(bloom, with(bloom, {{"bands", 25.5}}), 3)), 26u); }},
        {"bands 200 draws 80", [&] { EXPECT_EQ(path_fills(draw_background(bloom, with(bloom, {{"bands", 200}}), 3)), 80u); }},
        {"sides 2 draws triangles",
         [&] {
             // Count 3 is below the manifest's lowest of 4 and is drawn as it stands, while sides
             // 2 is raised to 3. A closed triangle has 3 points: the first corner is not repeated
             // at the end.
             const auto polys = stroked_paths(draw_background(rings, with(rings, {{"sides", 2}, {"count", 3}}), 0));
             ASSERT_EQ(polys.size(), 3u);
             for (const auto& p : polys) EXPECT_EQ(p.size(), 3u);
         }},
        // Frame 0 is a full pulse: the centre dot at 1.5 × its resting size.
        {"rings pulse at frame 0",
         [&] {
             // The scene stays in a local because all_of hands out pointers to its commands. Index
             // 2 relies on paint order, with the dot as the third fill; a new fill painted before
             // it would shift the index.
             const auto s = draw_background(rings, defaults(rings), 0);
             const auto dot = std::get<scene::Circle>(all_of<scene::Fill>(s).at(2)->shape);
             // The full pulse also widens the outer radius by 0.08 × the default intensity 0.7:
             // 518.4 × 1.056 = 547.4304. The dot's radius is then 0.04 × 547.4304 × 1.5, about
             // 32.85.
             const double R = 0.48 * 1080 * (1 + 0.08 * 0.7);
             EXPECT_DOUBLE_EQ(dot.radius, 0.04 * R * 1.5);
             EXPECT_EQ(*solid(all_of<scene::Fill>(s).at(2)->brush), Color::rgba8(0xf4, 0x72, 0xb6, 230));
         }},
        // Koch at depth 0 strokes plain triangles; one copy sits at 0.28 R, its first corner straight up.
        {"koch depth 0, one layer",
         [&] {
             // Depth 0 is below the manifest's lowest of 1 and is not raised, so no edge is
             // divided and the three corners are the whole outline.
             const auto polys = stroked_paths(draw_background(koch, with(koch, {{"depth", 0}, {"layers", 1}}), 0));
             ASSERT_EQ(polys.size(), 1u);
             ASSERT_EQ(polys[0].size(), 3u);
             EXPECT_DOUBLE_EQ(polys[0][0].x, 960);
             // The radius is 0.28 × 453.6 = 127.008, which puts the top corner at y = 412.992
             // because y grows downward.
             EXPECT_DOUBLE_EQ(polys[0][0].y, 540 - 0.28 * 0.42 * 1080);
         }},
        // Each edge at depth 4 yields 4^4 points: 768 per copy.
        {"koch depth 4",
         [&] {
             // The defaults give four copies. Three edges of 4^4 = 256 points make 768, as each
             // edge leaves its end corner to the next one.
             const auto polys = stroked_paths(draw_background(koch, defaults(koch), 5));
             ASSERT_EQ(polys.size(), 4u);
             EXPECT_EQ(polys[0].size(), 768u);
         }},
        // At bump 1 (intensity 0) the peak of a depth-1 edge points inward, one third of an equilateral bump.
        {"koch bumps point inward",
         [&] {
             const auto polys = stroked_paths(
                 draw_background(koch, with(koch, {{"depth", 1}, {"layers", 1}, {"intensity", 0}}), 0));
             // One division turns an edge into 4 points, so 3 edges give 12. Point 0 is a corner,
             // 1 and 3 are the thirds, 2 is the peak and 4 is the next corner.
             ASSERT_EQ(polys.at(0).size(), 12u);
             const double r = 0.28 * 0.42 * 1080;
             // The first edge runs from the top corner clockwise; its peak is nearer the centre than the edge.
             const auto peak = polys[0][2];
             const auto a = polys[0][0], b = polys[0][4];
             const scene::Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
             // The distance checked further down would be the same for an outward bump, so the
             // direction needs this check of its own. The edge's middle lies r / 2 = 63.504 from
             // the centre and the peak 42.336.
             EXPECT_LT(std::hypot(peak.x - 960, peak.y - 540), std::hypot(m.x - 960, m.y - 540));
             const double third = std::sqrt(3.0) * r / 3;
             // The factor is √3 / 6, a third of the √3 / 2 height of an equilateral triangle. With
             // third at about 73.33 the peak stands 21.168 off the edge, which is r / 6.
             EXPECT_NEAR(std::hypot(peak.x - m.x, peak.y - m.y), 0.28867513459481287 * third, 1e-9);
         }},
        {"sierpinski 243 triangles",
         [&] { EXPECT_EQ(path_fills(draw_background(sierpinski, defaults(sierpinski), 0)), 243u); }},
        {"sierpinski depth 0",
         [&] { EXPECT_EQ(path_fills(draw_background(sierpinski, with(sierpinski, {{"depth", 0}}), 0)), 1u); }},
        // Depth 1: each tree is one stroke with two leaf glows at its tip (plus the vignette's gradient).
        {"tree depth 1",
         [&] {
             // Two trees are drawn, and the hanging one keeps one stroke even here, where one
             // level less would leave it nothing. That gives 2 strokes, and 2 × 2 glows with the
             // vignette make 5 radial fills.
             const auto s = draw_background(tree, with(tree, {{"depth", 1}}), 0);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 2u);
             EXPECT_EQ(radial_fills(s), 4u + 1u);
             const auto layers = all_of<scene::PushLayer>(s);
             ASSERT_EQ(layers.size(), 2u);
             // The layers come in the order they were pushed, so this reads the second one. 0.5 is
             // exact in a float, which makes plain equality sound.
             EXPECT_EQ(layers[1]->alpha, 0.5f);
         }},
        // Depth 5: 94 strokes and 108 glows, the hanging tree at depth 4: 31 and 36.
        {"tree depth 5",
         [&] {
             const auto s = draw_background(tree, defaults(tree), 0);
             // The counts fit a trunk that carries three trees of depth 4: 1 + 3 × 31 = 94 strokes
             // and 3 × 36 = 108 glows.
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 94u + 31u);
             EXPECT_EQ(radial_fills(s), 108u + 36u + 1u);
         }},
        // The Part's 1 + 3 n (n + 1) circles.
        {"flower circles",
         [&] {
             // The extra parentheses keep the comma between the template arguments from splitting
             // the macro's arguments. Seven rings give 1 + 3 × 7 × 8 = 169.
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Circle>(
                           draw_background(flower, with(flower, {{"rings", 7}}), 4))),
                       169u);
         }},
        // A missing speed runs at 0.25, not at 1; a slower one is raised to 0.25.
        {"missing speed",
         [&] {
             auto c = defaults(tunnel);
             c.erase("speed");
             // Compared at frame 23, well away from the start, so that different speeds have had
             // time to move the picture apart.
             const auto slow = draw_background(tunnel, with(tunnel, {{"speed", 0.25}}), 23);
             EXPECT_EQ(draw_background(tunnel, c, 23), slow);
             EXPECT_EQ(draw_background(tunnel, with(tunnel, {{"speed", 0.01}}), 23), slow);
             // Without this line, a draw that ignored speed altogether would pass the two
             // equalities above.
             EXPECT_NE(draw_background(tunnel, defaults(tunnel), 23), slow);
         }},
        // spin 0 turns once per tempo beat, as spin 1 does.
        {"spin floor",
         [&] {
             // Spin is the number of beats per turn, so 0 can't be used as a divisor as it stands.
             // Frame 7 is 7/15 of a beat, where the turn is under way and a different rate would
             // show.
             EXPECT_EQ(draw_background(mandala, with(mandala, {{"spin", 0}}), 7),
                       draw_background(mandala, with(mandala, {{"spin", 1}}), 7));
         }},
        // Spin 2 turns the spiral by π in one tempo beat: frames 0 and 15 both start a period (the same
        // dots, the same shades), so every dot of frame 15 mirrors its frame-0 place through the centre.
        {"spiral turn",
         [&] {
             // Collects the dots in paint order, so the same index names the same dot in both
             // frames.
             const auto centres = [&](std::uint32_t frame) {
                 std::vector<scene::Point> out;
                 const auto s = draw_background(spiral, with(spiral, {{"spin", 2}}), frame);
                 for (const auto* f : all_of<scene::Fill>(s))
                     if (const auto* c = std::get_if<scene::Circle>(&f->shape)) out.push_back(c->center);
                 return out;
             };
             // A beat lasts 15 frames here, so frame 15 is one beat and, at spin 2, half a turn.
             const auto a = centres(0), b = centres(15);
             ASSERT_EQ(a.size(), 180u);
             ASSERT_EQ(b.size(), a.size());
             for (std::size_t i : {1u, 50u, 179u}) {
                 // Half a turn about (960, 540) sends x to 2 × 960 − x and y to 2 × 540 − y. The
                 // three samples come from the start, the middle and the end of the list.
                 EXPECT_NEAR(b[i].x, 1920 - a[i].x, 1e-9);
                 EXPECT_NEAR(b[i].y, 1080 - a[i].y, 1e-9);
             }
         }},
        // A missing backdrop colour: black ground and black vignette.
        {"missing bg",
         [&] {
             auto c = defaults(bloom);
             c.erase("bg");
             const auto s = draw_background(bloom, c, 0);
             // The ground is the first fill and the vignette the last, so front and back find them
             // however many bands lie between.
             EXPECT_EQ(*solid(all_of<scene::Fill>(s).front()->brush), Color::black());
             const auto& vig = std::get<scene::RadialGradient>(all_of<scene::Fill>(s).back()->brush);
             EXPECT_EQ(vig.stops.back().color, Color::rgba8(0, 0, 0, 179));
         }},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure message, since the lambdas all report from the same
        // test.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
