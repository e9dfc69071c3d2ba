// The papercraft pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_paper.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "component/backgrounds/kit.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace paper = component::backgrounds::bgpack_paper;
using component::backgrounds::at_alpha;
using component::backgrounds::cell_hash;
using component::testing::all_of;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Checks the papercraft pack in two ways: its member list against a hand-written table, and its
// drawings against numbers worked out by hand. The draw test looks up registered backgrounds by
// id, draws them with a few settings overridden, and reads the fills and strokes back from the
// recorded scene. Two helpers narrow those strokes to straight segments and to full-height
// verticals. The expected values repeat the pack's own arithmetic, so a changed constant, hash
// index or drawing order there has to be changed here too.
TEST(PaperPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    const T craft = {"mood:playful", "mood:warm", "energy:mid", "format:music", "format:podcast"};
    // The last string of a row holds one setting per line: key, label, group, default, minimum,
    // maximum and step for numbers; key, label and colour for colours; a choice lists its options
    // as value=Label. Neighbouring literals are joined with nothing between them, so a space or \n
    // at the end of a piece is part of the expected text.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-pap-origami", "Origami Folds",
         "Folded origami triangles in two-tone paper, creasing and unfolding on every beat. Crisp and crafty.",
         "Papercraft", "#ef8354", craft, 0.8,
         "count|Triangle count|Style|40|8|90|1\nsize|Paper size|Style|16|6|30|1\npaperA|Paper A|#ef8354\n"
         "paperB|Paper B|#4f9da6\npaperC|Paper C|#ffd166\nbgTop|Backdrop top|#fdf3e3\nbgBot|Backdrop bottom|#f4d9b8"},
        {"bg-pap-cut-layers", "Cut-Paper Hills",
         "Overlapping rounded cut-paper hill ranges receding into a paper sky, each layer swaying on the beat.",
         "Papercraft", "#6a994e",
         {"mood:calm", "mood:warm", "energy:low", "format:music", "format:podcast", "topic:nature"}, 0.7,
         "layers|Hill layers|Style|5|2|7|1\nbumps|Bumps / layer|Style|5|2|10|1\nnear|Near hill|#386641\n"
         "far|Far hill|#a7c957\nskyTop|Sky top|#fefae0\nskyBot|Sky bottom|#ffd6a5\nsun|Sun|#f8961e"},
        {"bg-pap-confetti", "Paper Confetti",
         "Flat paper confetti tumbling down the frame, a fresh burst spilling out on every beat. Pure party.",
         "Papercraft", "#ff6b6b", {"mood:playful", "mood:euphoric", "energy:high", "format:music", "topic:party"},
         0.85,
         "count|Confetti count|Style|120|30|260|1\nfall|Fall speed|Motion|1|0.3|3|0.1\ncolA|Paper A|#ff6b6b\n"
         "colB|Paper B|#ffd93d\ncolC|Paper C|#6bcB77\ncolD|Paper D|#4d96ff\nbg|Backdrop|#2b2d42"},
        {"bg-pap-collage", "Torn Collage",
         "Layers of torn-paper collage shapes with ragged edges, jittering and breathing on the beat. Artsy and "
         "tactile.",
         "Papercraft", "#e07a5f",
         {"mood:warm", "mood:playful", "energy:mid", "format:music", "format:podcast", "topic:abstract"}, 0.75,
         "count|Scrap count|Style|16|4|36|1\nrough|Edge roughness|Style|0.4|0|1|0.05\ncolA|Scrap A|#e07a5f\n"
         "colB|Scrap B|#81b29a\ncolC|Scrap C|#f2cc8f\ncolD|Scrap D|#3d405b\nbg|Backdrop|#f4f1de"},
        {"bg-pap-popup", "Pop-Up Book",
         "A pop-up-book scene whose layered paper flats spring upright on the beat then settle back. Storybook "
         "charm.",
         "Papercraft", "#f25f5c",
         {"mood:playful", "mood:warm", "energy:mid", "format:music", "format:podcast", "topic:story"}, 0.85,
         "flats|Pop-up flats|Style|12|4|24|1\ncolA|Flat A|#f25f5c\ncolB|Flat B|#ffe066\ncolC|Flat C|#247ba0\n"
         "pageTop|Page top|#fff8e7\npageBot|Page bottom|#e6c79c"},
        {"bg-pap-quilt", "Patchwork Quilt",
         "A cosy patchwork quilt of fabric squares with alternating colours, a shimmer rippling across them on the "
         "beat.",
         "Papercraft", "#c44536", {"mood:warm", "mood:nostalgic", "energy:mid", "format:music", "format:podcast"},
         0.8,
         "cols|Columns|Style|10|4|20|1\nrows|Rows|Style|7|3|16|1\ncolA|Patch A|#c44536\ncolB|Patch B|#197278\n"
         "colC|Patch C|#e9c46a\ncolD|Patch D|#283d3b\nstitch|Stitch line|#fff4e6"},
        {"bg-pap-stitch", "Felt Stitches",
         "Soft felt shapes outlined by dashed running-stitch lines, the whole craft board pulsing on every beat.",
         "Papercraft", "#ff8fab", craft, 0.8,
         "count|Felt shapes|Style|18|6|40|1\ndashes|Stitches / shape|Style|22|8|48|1\ncolA|Felt A|#ff8fab\n"
         "colB|Felt B|#8ac926\ncolC|Felt C|#ffca3a\nthread|Thread|#ffffff\nbg|Board|#2d3142"},
        {"bg-pap-shapes", "Paper Shapes",
         "Construction-paper circles, triangles and squares floating and bobbing gently to the beat. Playful and "
         "clean.",
         "Papercraft", "#577590", craft, 0.7,
         "count|Shape count|Style|28|8|70|1\nsize|Shape size|Style|12|5|24|1\ncolA|Paper A|#577590\n"
         "colB|Paper B|#f3722c\ncolC|Paper C|#90be6d\ncolD|Paper D|#f9c74f\nbg|Backdrop|#f7ede2"},
        {"bg-pap-pinwheel", "Paper Pinwheels",
         "A field of paper pinwheels whose blades spin in time with the song and gust faster on every beat.",
         "Papercraft", "#06aed5", {"mood:playful", "mood:uplifting", "energy:mid", "format:music", "topic:nature"},
         0.85,
         "count|Pinwheels|Style|14|4|30|1\nblades|Blades each|Style|6|3|8|1\nturns|Beats / turn|Motion|6|1|24|1\n"
         "colA|Blade A|#06aed5\ncolB|Blade B|#dd2d4a\ncolC|Blade C|#f0a500\nbgTop|Sky top|#caf0f8\n"
         "bgBot|Sky bottom|#90e0ef"},
        {"bg-pap-notebook", "Notebook Page",
         "A ruled grid notebook page with little paper cut-outs pinned on, bobbing and tilting on the beat. Cosy and "
         "crafty.",
         "Papercraft", "#3a7ca5",
         {"mood:playful", "mood:warm", "energy:low", "format:music", "format:podcast", "topic:study"}, 0.7,
         "count|Cut-outs|Style|18|6|40|1\nruling|Line spacing|Style|5|2|12|0.5\n"
         "style|Page style|Style|ruled|ruled=Ruled,grid=Grid\npaper|Page|#fdfcf7\nline|Rule line|#bcd4e6\n"
         "margin|Margin line|#e76f51\ncutA|Cut-out A|#3a7ca5\ncutB|Cut-out B|#f4a259\ncutC|Cut-out C|#88a87b"},
    };
    component::testing::expect_manifest(paper::members(), expected);
}

// Strokes drawn as a straight segment, and of those the ones running the
// full height of the frame (the grid's verticals and the margin).
std::vector<const scene::StrokeCmd*> lines_of(const scene::Scene& s) {
    // The result points into the scene rather than copying from it, so the scene has to outlive
    // any use of the strokes. Callers that pass a temporary scene may read the size of the result
    // but not its elements.
    std::vector<const scene::StrokeCmd*> out;
    for (const auto* c : all_of<scene::StrokeCmd>(s))
        if (std::holds_alternative<scene::Line>(c->shape)) out.push_back(c);
    return out;
}
std::size_t verticals(const scene::Scene& s, double h) {
    std::size_t n = 0;
    for (const auto* c : lines_of(s)) {
        const auto& l = std::get<scene::Line>(c->shape);
        // The comparison is exact and expects the line to run from the top edge down to h, so h
        // must be the height the scene was drawn at. Horizontal rules fail the x test.
        if (l.p0.x == l.p1.x && l.p0.y == 0 && l.p1.y == h) ++n;
    }
    return n;
}

TEST(PaperPackDraw, EdgeCases) {
    const auto& shapes = component::testing::registered_background("bg-pap-shapes");
    const auto& quilt = component::testing::registered_background("bg-pap-quilt");
    const auto& stitch = component::testing::registered_background("bg-pap-stitch");
    const auto& notebook = component::testing::registered_background("bg-pap-notebook");
    const auto& origami = component::testing::registered_background("bg-pap-origami");
    // One hundredth of the shorter side, here 1080 / 100. The cases with another canvas size get
    // another unit: 10 at 1920 × 1000 and 0.03 at 3 × 1080.
    const double m = 10.8;  // 1920 × 1080

    // The checks are void functions because the ASSERT macros return from the function they stand
    // in. A failed ASSERT therefore ends its own case, and the loop below still runs the rest.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // The triangle of Shapes is poly_path(3, 1, −π/2): apex straight up.
        {"shapes triangle",
         [&] {
             // 70 is the top of the range in the table, which gives the draw plenty of shapes to
             // pick triangles from.
             const auto s = draw_background(shapes, with(shapes, {{"count", 70}}), 0);
             bool found = false;
             for (const auto* f : all_of<scene::Fill>(s)) {
                 const auto* p = std::get_if<scene::Path>(&f->shape);
                 // Fills that are not paths, and paths with another number of points such as
                 // squares, are passed over.
                 if (!p || p->points.size() != 3) continue;
                 found = true;
                 using V = scene::Path::Verb;
                 EXPECT_EQ(p->verbs, (std::vector<V>{V::Move, V::Line, V::Line, V::Close}));
                 // The corners lie on a unit circle at −90°, 30° and 150°, giving (0, −1), (0.866,
                 // 0.5) and (−0.866, 0.5) with y pointing down. Position and size are thus not
                 // part of the path's points. The looser x tolerance allows for 0.866 being a
                 // rounded √3/2.
                 EXPECT_NEAR(p->points[0].x, 0, 1e-12);
                 EXPECT_NEAR(p->points[0].y, -1, 1e-12);
                 EXPECT_NEAR(p->points[1].x, 0.866, 5e-4);
                 EXPECT_NEAR(p->points[1].y, 0.5, 1e-12);
                 EXPECT_NEAR(p->points[2].x, -0.866, 5e-4);
                 EXPECT_NEAR(p->points[2].y, 0.5, 1e-12);
             }
             // Without this the case would pass when no triangle was drawn, since the checks above
             // sit inside the loop.
             EXPECT_TRUE(found);
         }},
        // One column and one row: one patch covering the frame less the inset,
        // at full shimmer on frame 0 (φ = 0, pulse 1), six stitches top and bottom.
        {"quilt 1x1",
         [&] {
             const auto s = draw_background(quilt, with(quilt, {{"cols", 0}, {"rows", 0.4}}), 0);
             const auto fills = all_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 3u);  // backdrop, patch, vignette
             // The inset e is 64.8 px, taken from the shorter side of the single patch, and the
             // shimmer k is 0.64. The half sizes then grow by 1 + 0.06 × 0.64 = 1.0384, so hx =
             // 895.2 × 1.0384 ≈ 929.6 and hy = 475.2 × 1.0384 ≈ 493.4.
             const double e = 0.06 * 1080, k = 0.8 * 0.8;
             const double hx = (960 - e) * (1 + 0.06 * k), hy = (540 - e) * (1 + 0.06 * k);
             EXPECT_EQ(std::get<scene::Rect>(fills[1]->shape), (scene::Rect{960 - hx, 540 - hy, 960 + hx, 540 + hy}));
             const auto strokes = lines_of(s);
             // Six stitches on two edges make 12, which leaves none for the left and right sides.
             ASSERT_EQ(strokes.size(), 12u);
             // 204 / 255 is an opacity of 0.8 in 8-bit steps, and the colour is the stitch default
             // from the manifest table.
             EXPECT_EQ(*solid(strokes[0]->brush), at_alpha(Color::rgb8(0xff, 0xf4, 0xe6), 204 / 255.0));
             EXPECT_DOUBLE_EQ(strokes[0]->style.width, 0.3 * m);
             const auto& first = std::get<scene::Line>(strokes[0]->shape);
             EXPECT_DOUBLE_EQ(first.p0.x, 960 - hx);
             // A stitch is a tenth of the edge, about 186 px here, so six of that length cover 60
             // % of it and leave the rest as gaps.
             EXPECT_DOUBLE_EQ(first.p1.x, 960 - hx + 2 * hx * 0.1);
             // The second stroke already lies on the bottom edge: stitches are drawn in top and
             // bottom pairs, not one whole edge after the other.
             EXPECT_DOUBLE_EQ(std::get<scene::Line>(strokes[1]->shape).p0.y, 540 + hy);
         }},
        // Fewer than four stitches per shape draw four, each 55 % of its sector.
        {"stitch dashes below 4",
         [&] {
             const auto s = draw_background(stitch, with(stitch, {{"count", 1}, {"dashes", 1}}), 0);
             const auto strokes = lines_of(s);
             ASSERT_EQ(strokes.size(), 4u);
             // Size and centre are rebuilt from the same hashes as the draw, with cell 0 and
             // indexes 1, 2 and 3 for x, y and size. The last factor is the swelling on the beat
             // at frame 0, 1 + 0.088 = 1.088.
             const double R = m * (8 + 14 * cell_hash(0, 3)) * (1 + 0.22 * 0.8 * 0.5);
             const double cx = 1920 * cell_hash(0, 1), cy = 1080 * cell_hash(0, 2);
             // Four sectors of 90° with 55 % drawn give a dash of 49.5°.
             const double a = 0.55 * 2 * std::numbers::pi / 4;
             const auto& l = std::get<scene::Line>(strokes[0]->shape);
             EXPECT_NEAR(l.p0.x, cx + 0.86 * R, 1e-9);
             EXPECT_NEAR(l.p0.y, cy, 1e-9);
             EXPECT_NEAR(l.p1.x, cx + 0.86 * R * std::cos(a), 1e-9);
             // The stitches follow an ellipse at 0.86 R whose height is squeezed by 0.92. The
             // first dash starts at angle 0, where the sine is 0, so the squeeze shows only at its
             // far end.
             EXPECT_NEAR(l.p1.y, cy + 0.92 * 0.86 * R * std::sin(a), 1e-9);
             EXPECT_DOUBLE_EQ(strokes[0]->style.width, 0.35 * m * 1.4);
         }},
        // "grid" adds the verticals only when the text is exactly that.
        {"notebook grid",
         [&] {
             const double s = m * 5;
             // The spacing is 54 px and 1920 / 54 ≈ 35.6, so there are 36 − 1 = 35 verticals, from
             // x = 54 to 1890. Taking the ceiling less one, not the floor, leaves out a line that
             // would fall exactly on the right edge.
             const std::size_t grid = std::ceil(1920 / s) - 1;
             // The extra one is the margin line, which also runs the full height and is therefore
             // counted with the grid. In the other styles it is the one vertical left.
             EXPECT_EQ(verticals(draw_background(notebook, with(notebook, {{"style", "grid"}}), 0), 1080), grid + 1);
             for (const char* other : {"ruled", "Grid", "grid ", ""})
                 EXPECT_EQ(verticals(draw_background(notebook, with(notebook, {{"style", other}}), 0), 1080), 1u)
                     << other;
         }},
        // Rules step by m × max(ruling, 1); none when the step reaches the height.
        {"notebook ruling",
         [&] {
             // 1920 × 1000 with ruling 0: a step of 10 px, rules at 10 … 990, then the margin.
             const auto low = lines_of(draw_background(notebook, with(notebook, {{"ruling", 0}}), 0, 15, 1920, 1000));
             // 1000 / 10 is a whole 100, and the rule that would lie on the bottom edge is not
             // drawn, hence 99 and the margin.
             EXPECT_EQ(low.size(), 99u + 1);
             const auto none = lines_of(draw_background(notebook, with(notebook, {{"ruling", 100}}), 0));
             // The ruling of 100 is far above the table's maximum of 12 and still takes effect:
             // 10.8 × 100 = 1080. The draw bounds this setting from below but not at that maximum.
             EXPECT_EQ(none.size(), 1u);  // s = h: the margin only
             // A thin canvas stays bounded and terminates: about h ÷ s rules.
             const auto thin = lines_of(draw_background(notebook, with(notebook, {{"ruling", 0}}), 0, 15, 3, 1080));
             // The shorter side is 3 px, so the step is 0.03 px and 1080 / 0.03 = 36000. The
             // tolerance of 2 leaves room for rounding in so many small steps.
             EXPECT_NEAR(double(thin.size()), 36001, 2);
         }},
        // Frame 0: the crease alpha is q(0.65) = 166/255; a count of 0 draws one triangle.
        {"origami frame 0",
         [&] {
             const auto s = draw_background(origami, with(origami, {{"count", 0}}), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 1u);
             // 0.65 × 255 = 165.75, which rounds to 166.
             EXPECT_EQ(*solid(strokes[0]->brush), at_alpha(Color::white(), 166 / 255.0));
             // With one crease stroke per triangle, the stroke count gives the triangle count: 120
             // is cut to 90, the maximum in the table.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(origami, with(origami, {{"count", 120}}), 0)).size(),
                       90u);
         }},
    };
    for (const auto& c : cases) {
        // The name is attached to failures until the end of this pass, which tells the cases apart
        // although they share one test.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
