// The doodle pack: its manifest, its burst builder and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_doodle.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "component/backgrounds/kit.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace doodle = component::backgrounds::bgpack_doodle;
using component::backgrounds::at_alpha;
using component::backgrounds::cell_hash;
using component::testing::all_of;
using component::testing::count_brushes;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;


// Holds the pack's published data to a literal table, so changing a name, tag, default or range in
// the pack means changing it here as well. The two rows that leave out nothing but a trailing
// number still compile because omitted trailing fields take the defaults of ExpectedBackground.
TEST(DoodlePackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Shared by the first and the faces row, whose tags are identical; editing it changes what
    // both rows expect.
    const T high = {"mood:playful", "mood:euphoric", "energy:high", "format:music"};
    // The long string in a row lists the settings, one per line. A number reads key, label, group,
    // default, minimum, maximum, step, so "spikes|Spikes|Style|14|6|24|1" starts at 14 within
    // 6..24. A switch ends with its default after the group, and a colour has just key, label and
    // hex value.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-doo-comic-pow", "Comic POW",
         "A bold comic-book burst star that snaps huge on every beat over a flat pop colour. Loud and fun.", "Doodle",
         "#fbbf24", high, 0.85,
         "spikes|Spikes|Style|14|6|24|1\nsize|Burst size|Style|30|16|46|1\nrings|Echo rings|Style|true\n"
         "burst|Burst|#fbbf24\nburst2|Inner|#f43f5e\noutline|Outline|#1a1207\nbg|Backdrop|#22d3ee"},
        {"bg-doo-halftone", "Halftone Pop",
         "A pop-art halftone dot field whose dots swell along a sweeping gradient and slam larger on the beat.",
         "Doodle", "#f43f5e", {"mood:playful", "mood:uplifting", "energy:high", "format:music", "topic:retro"}, 0.85,
         "cols|Columns|Style|28|10|48|1\nangle|Sweep angle|Motion|0.6|0|1|0.05\ndot|Dots|#f43f5e\n"
         "dot2|Dots 2|#1a1207\nbgA|Backdrop A|#fde68a\nbgB|Backdrop B|#fca5a5"},
        {"bg-doo-speed-lines", "Manga Speed Lines",
         "Radial manga speed-lines streaking from the edges toward centre, zooming and extending on every beat.",
         "Doodle", "#1a1207", {"mood:aggressive", "mood:playful", "energy:high", "format:music"}, 0.85,
         "lines|Line count|Style|120|40|240|1\nhole|Centre hole|Style|18|4|40|1\nline|Lines|#1a1207\n"
         "flash|Flash|#ffffff\nbgA|Centre|#fde68a\nbgB|Edge|#fca5a5"},
        {"bg-doo-scribble", "Pencil Scribbles",
         "Loopy animated pencil scribbles spiralling and wiggling across the page, snapping on every beat.", "Doodle",
         "#6366f1", {"mood:playful", "mood:focused", "energy:mid", "format:music", "format:podcast", "topic:study"},
         0.8,
         "count|Scribbles|Style|7|3|16|1\nloops|Loops each|Style|5|2|10|1\ninkA|Ink A|#6366f1\ninkB|Ink B|#ec4899\n"
         "paper|Paper|#faf7ef\npaper2|Paper edge|#e7e1d3"},
        {"bg-doo-bounce", "Doodle Bounce",
         "A row of outlined doodle balls bouncing in time, squashing and hopping on the beat. Playful and springy.",
         "Doodle", "#22c55e", {"mood:playful", "mood:uplifting", "energy:mid", "format:music"}, 0.85,
         "count|Balls|Style|7|3|16|1\nhop|Hop height|Motion|0.5|0.1|1|0.05\nballA|Ball A|#22c55e\n"
         "ballB|Ball B|#f59e0b\noutline|Outline|#1a1207\nbgA|Sky|#bae6fd\nbgB|Floor|#7dd3fc"},
        {"bg-doo-marker", "Marker Stripes",
         "Thick wavy hand-drawn marker stripes that wobble and shift their palette on every beat. Bold and casual.",
         "Doodle", "#0ea5e9", {"mood:playful", "mood:warm", "energy:mid", "format:music", "format:podcast"}, 0.8,
         "stripes|Stripes|Style|9|4|20|1\nwave|Waviness|Motion|0.5|0|1|0.05\ncolA|Marker A|#0ea5e9\n"
         "colB|Marker B|#f43f5e\ncolC|Marker C|#fbbf24\nbg|Paper|#faf7ef"},
        {"bg-doo-thoughts", "Thought Bubbles",
         "Doodled clouds and little stars drifting gently upward, twinkling and pulsing on every beat. Dreamy and "
         "light.",
         "Doodle", "#a78bfa", {"mood:dreamy", "mood:playful", "energy:low", "format:music", "format:podcast"}, 0.8,
         "clouds|Clouds|Style|9|4|18|1\nstars|Sparkles|Style|28|8|60|1\ncloud|Clouds|#ffffff\n"
         "outline|Outline|#6d5bd0\nstar|Sparkles|#fde047\nbgA|Sky top|#c4b5fd\nbgB|Sky bottom|#a78bfa",
         0.75},
        {"bg-doo-zigzag", "Crayon Zigzag",
         "Rows of chunky crayon zigzags scrolling across the frame, jolting forward a step on every beat.", "Doodle",
         "#fb923c", {"mood:playful", "mood:uplifting", "energy:high", "format:music"}, 0.85,
         "rows|Rows|Style|10|4|20|1\nteeth|Teeth / row|Style|12|5|28|1\ncolA|Crayon A|#fb923c\n"
         "colB|Crayon B|#ec4899\ncolC|Crayon C|#22d3ee\nbg|Backdrop|#1f2937"},
        {"bg-doo-faces", "Doodle Faces",
         "Simple cartoon circle-faces with dot eyes raining down and bobbing on the beat. Cute and energetic.",
         "Doodle", "#34d399", high, 0.85,
         "count|Faces|Style|22|8|48|1\nfaceA|Face A|#34d399\nfaceB|Face B|#f472b6\nink|Ink|#1a1207\n"
         "bgA|Backdrop A|#fef08a\nbgB|Backdrop B|#fdba74",
         0.9},
        {"bg-doo-chalkboard", "Chalkboard Doodles",
         "A green chalkboard scrawled with chalky doodle shapes and drifting chalk dust that glows on every beat.",
         "Doodle", "#4ade80",
         {"mood:playful", "mood:nostalgic", "energy:mid", "format:music", "format:podcast", "topic:study"}, 0.8,
         "shapes|Doodles|Style|12|5|24|1\ndust|Chalk dust|Style|60|0|160|1\nchalk|Chalk|#f5f5f0\n"
         "chalk2|Accent chalk|#fde047\nboardA|Board top|#0f3d2e\nboardB|Board bottom|#06281d",
         0.8},
    };
    component::testing::expect_manifest(doodle::members(), expected);
}

// Measured from {0, 0} this gives a vertex's length, which lets the tests check a star's radii
// without knowing its angles.
double distance(scene::Point a, scene::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Checks the star outline on its own, away from any canvas, beat or colour, so a failure here
// points at the geometry and not at a draw that uses it.
TEST(DoodlePackDraw, BurstStar) {
    // Fewer than 3 spikes draw 3; odd vertices sit at the inner length
    // exactly, with no floor; with no jitter every spike reaches R.
    const auto p = doodle::burst_star(1, 10, 0.01, 0, 4);
    using V = scene::Path::Verb;
    // One spike is asked for and three are built. A spike has an outer and an inner vertex, so six
    // vertices give one Move, five Lines and the Close.
    EXPECT_EQ(p.verbs, (std::vector<V>{V::Move, V::Line, V::Line, V::Line, V::Line, V::Line, V::Close}));
    // Fatal, because the loop below indexes six points.
    ASSERT_EQ(p.points.size(), 6u);
    // Even vertices are the tips at R = 10, odd ones the valleys at 0.01. So small an inner length
    // would show up any minimum applied to it.
    for (std::size_t v = 0; v < 6; ++v) EXPECT_NEAR(distance(p.points[v], {0, 0}), v % 2 ? 0.01 : 10, 1e-12);
    // The tolerance absorbs the rounding of the trigonometry at the top of the circle.
    EXPECT_NEAR(p.points[0].x, 0, 1e-12);  // straight up, then clockwise
    EXPECT_LT(p.points[0].y, 0);
    // Canvas y grows downwards, so a negative y is up, and a second vertex to the right of the
    // first means clockwise.
    EXPECT_GT(p.points[1].x, 0);
    // Jitter gives each spike its own fixed length, seeded: hash(v, 311.7 × seed).
    const auto j = doodle::burst_star(5, 10, 4, 0.3, 2);
    // Five spikes at two vertices apiece.
    ASSERT_EQ(j.points.size(), 10u);
    // The hash takes the vertex index 0, 2, 4 and so on, not the spike's own number. A hash of 0.5
    // leaves the tip at 10, while 0 would give 8.5 and 1 would give 11.5.
    for (int v = 0; v < 10; v += 2)
        EXPECT_NEAR(distance(j.points[v], {0, 0}), 10 * (1 + 0.3 * (cell_hash(v, 2) - 0.5)), 1e-12);
}

// Runs a table of named checks against recorded scenes. A check draws one or more frames and then
// picks commands out by kind and position, so it relies on the draw order as well as on the
// values.
TEST(DoodlePackDraw, EdgeCases) {
    const auto& pow = component::testing::registered_background("bg-doo-comic-pow");
    const auto& halftone = component::testing::registered_background("bg-doo-halftone");
    const auto& lines = component::testing::registered_background("bg-doo-speed-lines");
    const auto& bounce = component::testing::registered_background("bg-doo-bounce");
    const auto& zigzag = component::testing::registered_background("bg-doo-zigzag");
    const auto& chalk = component::testing::registered_background("bg-doo-chalkboard");
    const auto& marker = component::testing::registered_background("bg-doo-marker");
    const auto& faces = component::testing::registered_background("bg-doo-faces");
    // Builds the untouched settings from the schema, so expectations below that use 14 spikes or
    // 120 lines follow the defaults in the manifest table.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // One hundredth of the 1080 height. Sizes given as settings are multiplied by it: a burst size
    // of 30 is 324 pixels before the beat scales it.
    const double u = 10.8;  // 1920 × 1080

    struct Case {
        const char* name;
        // A std::function, since the checks capture the locals above by reference. They run before
        // this test returns, so those references stay valid.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0: the burst at its largest, three echo rings fading out.
        {"pow frame 0 with rings",
         [&] {
             const auto s = draw_background(pow, defaults(pow), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // Three rings and the burst itself. The rings come first in the scene, which is why
             // the burst is at index 3 below.
             ASSERT_EQ(strokes.size(), 4u);
             // With the default intensity 0.85 and a full beat pulse of 1 this is 324 × (0.78 +
             // 0.79) = 508.68.
             const double R = u * 30 * (0.78 + (0.45 + 0.4 * 0.85) * 1);
             const Color ink = Color::rgb8(0x1a, 0x12, 0x07);
             for (int j = 0; j < 3; ++j) {
                 // The alphas run 0.5, then about 0.333, then about 0.167, so the outermost ring
                 // is the faintest.
                 EXPECT_EQ(*solid(strokes[j]->brush), at_alpha(ink, 0.5 * (1 - j / 3.0)));
                 EXPECT_DOUBLE_EQ(strokes[j]->style.width, 0.5 * u);
                 const auto& ring = std::get<scene::Path>(strokes[j]->shape);
                 // The default 14 spikes, two vertices to a spike.
                 EXPECT_EQ(ring.points.size(), 28u);
                 // Vertex 1 is an inner one, which jitter does not touch, so its length is exact.
                 // The rings scale by 1, about 1.533 and about 2.067 from R / 2 = 254.34.
                 EXPECT_NEAR(distance(ring.points[1], {0, 0}), (1 + 1.6 * (j / 3.0)) * R / 2, 1e-9);
             }
             const auto& main = std::get<scene::Path>(strokes[3]->shape);
             EXPECT_NEAR(distance(main.points[1], {0, 0}), 0.5 * R, 1e-9);
             EXPECT_EQ(*solid(strokes[3]->brush), ink);
             // At frame 0 the burst is not turned or scaled by its transform, just moved to the
             // middle of the 1920 × 1080 canvas. Its size is already in the path's points.
             EXPECT_EQ(strokes[3]->transform, (scene::Affine{1, 0, -0.0, 1, 960, 540}));
         }},
        // Rings off: only the main burst is stroked.
        {"pow rings off",
         [&] {
             const auto s = draw_background(pow, with(pow, {{"rings", false}}), 0);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 1u);
         }},
        // Spike counts are rounded and kept to 5..32.
        {"pow spikes",
         [&] {
             // Rings are switched off so that stroke 0 is the burst. One spike becomes 5, hence 10
             // points.
             const auto few = draw_background(pow, with(pow, {{"spikes", 1}, {"rings", false}}), 0);
             EXPECT_EQ(std::get<scene::Path>(all_of<scene::StrokeCmd>(few)[0]->shape).points.size(), 10u);
             // 99 spikes become 32, hence 64 points. This limit is wider than the schema's maximum
             // of 24, because the draw keeps its own bounds for settings that bypass the schema.
             const auto many = draw_background(pow, with(pow, {{"spikes", 99}, {"rings", false}}), 0);
             EXPECT_EQ(std::get<scene::Path>(all_of<scene::StrokeCmd>(many)[0]->shape).points.size(), 64u);
         }},
        // On a canvas too narrow for a dot, no dot is drawn (and none visited).
        {"halftone thin canvas",
         [&] {
             // Three pixels of width are to be shared among 60 requested columns, on a canvas of
             // full height.
             const auto s = draw_background(halftone, with(halftone, {{"cols", 60}}), 0, 15, 3, 1080);
             EXPECT_EQ(all_of<scene::Fill>(s).size(), 3u);  // backdrop (2) and vignette
         }},
        // Frame 0: the hole at its smallest, line 0 starting from it.
        {"speed lines frame 0",
         [&] {
             const auto s = draw_background(lines, defaults(lines), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // One stroke for each of the default 120 lines; fatal because stroke 0 is read next.
             ASSERT_EQ(strokes.size(), 120u);
             // 10.8 × 18 = 194.4, and the full pulse takes away 55 %, leaving 87.48.
             const double rh = u * 18 * (1 - 0.55 * 1);
             const auto& line = std::get<scene::Line>(strokes[0]->shape);
             // The start is scattered around the hole's edge: a hash of 0.5 puts it exactly on rh,
             // lower values inside and higher ones outside.
             EXPECT_NEAR(distance(line.p0, {960, 540}), rh * (0.7 + 0.6 * cell_hash(0, 3)), 1e-9);
             // 1000 lines are cut to 360, the draw's own ceiling, which lies above the schema's
             // 240.
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Line>(
                           draw_background(lines, with(lines, {{"lines", 1000}}), 0))),
                       360u);
         }},
        // A hop below 0.1 hops as 0.1; balls land twice per beat at any speed.
        {"bounce hop floor",
         [&] {
             // Whole scenes are compared at frame 11, between beats, where a different hop height
             // would move the balls.
             EXPECT_EQ(draw_background(bounce, with(bounce, {{"hop", 0}}), 11),
                       draw_background(bounce, with(bounce, {{"hop", 0.1}}), 11));
             // The balls follow plain beats: only the impact flash follows the tempo.
             const auto slow = draw_background(bounce, with(bounce, {{"speed", 0.5}}), 11);
             const auto fast = draw_background(bounce, with(bounce, {{"speed", 4}}), 11);
             // The vectors hold pointers into the two scenes, so both scenes need names that
             // outlive them.
             const auto a = all_of<scene::StrokeCmd>(slow), b = all_of<scene::StrokeCmd>(fast);
             ASSERT_EQ(a.size(), 7u);
             ASSERT_EQ(b.size(), 7u);
             // Dereferenced on purpose: the pointers differ by nature, and it is the shape, brush,
             // style and transform that have to match.
             for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i], *b[i]);
             // The outline is stroked under the squash, so its pen squashes too.
             EXPECT_NE(a[0]->transform.a, a[0]->transform.d);
         }},
        // Odd rows scroll the other way and keep the remainder's sign: at two
        // tempo beats row 1 starts 0.9 of a tooth further left.
        {"zigzag remainder sign",
         [&] {
             const auto s = draw_background(zigzag, defaults(zigzag), 30);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // Ten rows with two strokes apiece, so row 1 begins at stroke 2.
             ASSERT_EQ(strokes.size(), 20u);
             // A tooth is 160 wide. Two beats at 15 frames scroll 192 and add steps of 160, so o
             // is 352.
             const double TW = 1920.0 / 12, o = 0.6 * TW * 2 + 0.5 * TW * 2;
             // For row 1 this is fmod(-352 + 48, 160) = fmod(-304, 160) = -144. std::fmod takes
             // the sign of its first argument; a remainder wrapped to positive would be 16 and
             // shift the row by a whole tooth.
             const double off = std::fmod(-1 * o + 0.3 * TW * 1, TW);
             EXPECT_LT(off, 0);
             const auto& row1 = std::get<scene::Path>(strokes[2]->shape);
             // The five points beyond the 12 teeth carry the row past both sides of the canvas, so
             // scrolling does not bare an edge.
             ASSERT_EQ(row1.points.size(), 12u + 5u);
             // -320 - 144 - 160 = -624, well outside the left edge.
             EXPECT_DOUBLE_EQ(row1.points[0].x, TW * -2 + off - TW);
             // Frame 0: full amplitude, A = RH × (0.32 + 0.2 I) × 1.35.
             const auto first = draw_background(zigzag, defaults(zigzag), 0);
             // The temporary vector is gone after this line, but the path belongs to the scene
             // `first`, so the reference remains good.
             const auto& row0 = std::get<scene::Path>(all_of<scene::StrokeCmd>(first)[0]->shape);
             // Row 0 is centred at 54, half of the row height 108. The amplitude is 108 × 0.49 ×
             // 1.35 = 71.442, so the first peak lies at -17.442, above the canvas.
             EXPECT_DOUBLE_EQ(row0.points[0].y, 54 - 108 * (0.32 + 0.2 * 0.85) * (1 + 0.35 * 1));
         }},
        // The marker palette steps one place along the stripes on every tempo beat.
        {"marker palette step",
         [&] {
             const auto s0 = draw_background(marker, defaults(marker), 0);
             // Frame 15 is exactly one beat later at the default 15 frames per beat.
             const auto s1 = draw_background(marker, defaults(marker), 15);
             // The first stripe goes from colA to colB, which fixes the direction of the step as
             // well as its size.
             EXPECT_EQ(*solid(all_of<scene::StrokeCmd>(s0)[0]->brush), Color::rgb8(0x0e, 0xa5, 0xe9));
             EXPECT_EQ(*solid(all_of<scene::StrokeCmd>(s1)[0]->brush), Color::rgb8(0xf4, 0x3f, 0x5e));
         }},
        // Frame 0: the doodles at full glow; no dust draws no dust.
        {"chalkboard glow and dust",
         [&] {
             const auto s = draw_background(chalk, with(chalk, {{"dust", 0}}), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // Twelve doodles, stroked twice: a faint wide-open glow at an even index, then the
             // opaque chalk line at the odd one after it.
             ASSERT_EQ(strokes.size(), 24u);
             EXPECT_EQ(solid(strokes[0]->brush)->a, component::backgrounds::qa(0.12));
             EXPECT_EQ(solid(strokes[1]->brush)->a, 1.0f);
             EXPECT_EQ(*solid(strokes[0]->brush), at_alpha(Color::rgb8(0xfd, 0xe0, 0x47), 0.12));  // doodle 0: accent
             // Backdrop (2), the layer with nothing in it, the vignette.
             EXPECT_EQ(count_brushes<scene::RadialGradient>(s), 1u);
             // The layer is pushed even when there is no dust to put in it.
             EXPECT_EQ(all_of<scene::PushLayer>(s).size(), 1u);
             const auto dusty = draw_background(chalk, with(chalk, {{"dust", 1e9}}), 0);
             // A speck of dust is one radial gradient and the vignette is another: 240 specks at
             // the draw's limit, plus 1.
             EXPECT_EQ(count_brushes<scene::RadialGradient>(dusty), 241u);
         }},
        // Intensity does not reach Faces, Bounce or Chalkboard.
        {"intensity unread",
         [&] {
             // Frame 7 is off the beat, and the two ends of the intensity range must give equal
             // scenes. Pointers are used because an initializer list cannot hold references.
             for (const auto* bg : {&faces, &bounce, &chalk})
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"intensity", 0}}), 7),
                           draw_background(*bg, with(*bg, {{"intensity", 1}}), 7));
         }},
        // Speed below 0.25 behaves as 0.25, frames per beat below 1 as 1.
        {"speed floor",
         [&] {
             // Both floors are tested at once: speed 0 with 0 frames per beat has to equal speed
             // 0.25 with 1 frame per beat.
             EXPECT_EQ(draw_background(faces, with(faces, {{"speed", 0}}), 37, 0),
                       draw_background(faces, with(faces, {{"speed", 0.25}}), 37, 1));
         }},
    };
    for (const auto& c : cases) {
        // Adds the case name to failure messages, which would otherwise show just a line inside a
        // lambda.
        SCOPED_TRACE(c.name);
        // A failed ASSERT returns from the lambda alone, so the remaining cases still run.
        c.check();
    }
}

}  // namespace
