// The motion pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_motion.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "component/backgrounds/frame_pattern.h"
#include "pack_manifest.h"
#include "scene_query.h"
#include "util/numeric.h"

namespace {

namespace motion = component::backgrounds::bgpack_motion;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Covers the texts, tags and settings only. The limits that the drawing itself applies are
// separate and are tested in the draw cases below.
TEST(MotionPackManifest, MembersMatchTheTables) {
    // The bounds in these strings are those of the settings, and the drawing may accept more. Line
    // count is declared as 16 to 120, yet the draw cases get 13 lines from 12.5 and 160 from 200;
    // likewise spokes end at 60 here and at 80 in the drawing. A change to one range does not move
    // the other.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-mot-moire", "Moiré Interference",
         "Two overlapping line grids drift in and out of phase as their relative angle shifts on the beat — a "
         "hypnotic moiré shimmer.",
         "Motion", "#22d3ee", {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music"}, 0.8,
         "lines|Line count|Style|60|16|120|1\nthick|Line weight|Style|0.4|0.1|1|0.05\n"
         "twist|Beats / twist|Motion|16|4|48|1\ncolA|Grid A|#22d3ee\ncolB|Grid B|#f472b6\nbg|Backdrop|#05030f"},
        {"bg-mot-op-circles", "Op-Art Circles",
         "Concentric rings in alternating colour bands, their thickness and scale throbbing outward on every beat. "
         "Pure optical pulse.",
         "Motion", "#f59e0b", {"mood:euphoric", "energy:high", "format:music"}, 0.85,
         "rings|Ring count|Style|26|6|60|1\nwarp|Centre offset|Style|0.18|0|0.45|0.01\ncolA|Band A|#f59e0b\n"
         "colB|Band B|#1e1b4b\nglow|Pulse glow|#fde047\nbg|Backdrop|#0a0712"},
        {"bg-mot-checker", "Warped Checker",
         "A bold checkerboard whose cells swell, shrink and skew under a radial wave that ripples out from the "
         "centre on every beat.",
         "Motion", "#ef4444", {"mood:aggressive", "mood:playful", "energy:high", "format:music"}, 0.85,
         "cols|Columns|Style|14|4|32|1\nrows|Rows|Style|9|3|24|1\ncolA|Square A|#ef4444\ncolB|Square B|#0f172a\n"
         "accent|Wave accent|#fde047\nbg|Backdrop|#0f172a"},
        {"bg-mot-stripes", "Kinetic Stripes",
         "A field of bold diagonal stripes that rotates and scrolls in beat-locked steps, snapping forward on every "
         "kick. Loud and rhythmic.",
         "Motion", "#a855f7", {"mood:aggressive", "mood:gritty", "energy:high", "format:music"}, 0.8,
         "stripes|Stripe count|Style|22|6|60|1\nspin|Beats / turn|Motion|24|4|64|1\ncolA|Stripe A|#a855f7\n"
         "colB|Stripe B|#06b6d4\ncolC|Stripe C|#f472b6\nbg|Backdrop|#0a0518"},
        {"bg-mot-spin-shapes", "Spinning Shapes",
         "A tidy grid of polygons, each spinning with beat-locked rotation and popping bigger on the kick. Crisp "
         "kinetic motion-graphics.",
         "Motion", "#10b981", {"mood:playful", "mood:euphoric", "energy:high", "format:music"}, 0.85,
         "cols|Columns|Style|8|2|16|1\nrows|Rows|Style|5|2|12|1\nsides|Polygon sides|Style|3|3|8|1\n"
         "spin|Beats / turn|Motion|4|1|16|1\ncolA|Shape A|#10b981\ncolB|Shape B|#f59e0b\nbg|Backdrop|#071018"},
        {"bg-mot-wave-grid", "Wave Grid",
         "A precise grid of dots rippled by a travelling sine wave whose amplitude leaps and phase jumps on the "
         "beat. Clean, tech, hypnotic.",
         "Motion", "#3b82f6", {"mood:focused", "mood:dreamy", "energy:mid", "format:music", "topic:tech"}, 0.85,
         "cols|Columns|Style|26|6|60|1\nrows|Rows|Style|16|4|40|1\namp|Wave height|Motion|0.6|0.1|1|0.05\n"
         "colA|Crest|#3b82f6\ncolB|Trough|#0ea5e9\nhot|Beat flash|#ffffff\nbg|Backdrop|#040814"},
        {"bg-mot-zoom-rings", "Zoom Rings",
         "Concentric rings forever scaling inward, looping once per beat for a seamless endless-zoom hypnosis. "
         "Great for trance and focus.",
         "Motion", "#8b5cf6", {"mood:mysterious", "mood:focused", "energy:mid", "format:music"}, 0.85,
         "rings|Ring count|Style|12|4|28|1\nthick|Ring weight|Style|0.5|0.1|1|0.05\ninward|Zoom inward|Motion|true\n"
         "colA|Near|#8b5cf6\ncolB|Far|#06b6d4\nglow|Glow|#f0abfc\nbg|Backdrop|#070314"},
        {"bg-mot-pendulum", "Pendulum Wave",
         "A row of pendulums swinging in a phase-offset travelling wave, locked to the beat. The mesmerising "
         "pendulum-wave illusion.",
         "Motion", "#f43f5e", {"mood:playful", "mood:focused", "energy:mid", "format:music"}, 0.8,
         "count|Pendulum count|Style|18|4|40|1\nswing|Swing angle|Motion|0.7|0.2|1|0.05\n"
         "spread|Wave spread|Motion|1|0.2|3|0.1\ncolA|Bob A|#f43f5e\ncolB|Bob B|#22d3ee\ncord|Cords|#475569\n"
         "bg|Backdrop|#080a14"},
        {"bg-mot-rotor", "Colour Rotor",
         "A radial wheel of coloured spokes spinning with beat-locked speed, the wedges strobing brighter on every "
         "kick. Carnival energy.",
         "Motion", "#eab308", {"mood:euphoric", "mood:playful", "energy:high", "format:music", "topic:party"}, 0.85,
         "spokes|Spoke count|Style|24|6|60|1\nspin|Beats / turn|Motion|8|1|32|1\ncolA|Wedge A|#eab308\n"
         "colB|Wedge B|#db2777\ncolC|Wedge C|#2563eb\nbg|Backdrop|#0a0610"},
        {"bg-mot-tunnel", "Twisting Tunnel",
         "Nested polygons receding to a vanishing point, each ring twisted a little more, the whole tunnel rotating "
         "and pulsing on the beat. Deep and trippy.",
         "Motion", "#06b6d4", {"mood:mysterious", "mood:dreamy", "energy:high", "format:music"}, 0.85,
         "rings|Tunnel depth|Style|18|6|36|1\nsides|Polygon sides|Style|4|3|8|1\n"
         "twist|Twist per ring|Motion|0.12|0|0.4|0.01\ncolA|Near|#06b6d4\ncolB|Far|#7c3aed\nglow|Core glow|#f0abfc\n"
         "bg|Backdrop|#04030c"},
    };
    component::testing::expect_manifest(motion::members(), expected);
}

// Counts stroked straight lines of both moiré grids together, so the expected totals are 2 × (n +
// 1).
std::size_t line_strokes(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Line>(s); }
// A rotor wedge is one filled path, so this count equals the number of spokes drawn.
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
// Counts pendulum bobs, wave grid dots and op-art discs, which are all filled circles.
std::size_t circle_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }
// Keeps the solid rectangles in drawing order and drops those with another kind of brush, such as
// a gradient. For the checker this yields the backdrop at index 0 and the squares from index 1 on.
std::vector<const scene::Fill*> rect_fills(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<scene::Rect>(f->shape) && solid(f->brush)) out.push_back(f);
    return out;
}

TEST(MotionPackDraw, EdgeCases) {
    const auto& moire = component::testing::registered_background("bg-mot-moire");
    const auto& circles = component::testing::registered_background("bg-mot-op-circles");
    const auto& checker = component::testing::registered_background("bg-mot-checker");
    const auto& stripes = component::testing::registered_background("bg-mot-stripes");
    const auto& spin = component::testing::registered_background("bg-mot-spin-shapes");
    const auto& wave = component::testing::registered_background("bg-mot-wave-grid");
    const auto& zoom = component::testing::registered_background("bg-mot-zoom-rings");
    const auto& pendulums = component::testing::registered_background("bg-mot-pendulum");
    const auto& rotor = component::testing::registered_background("bg-mot-rotor");
    const auto& tunnel = component::testing::registered_background("bg-mot-tunnel");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // The canvas diagonal, about 2202.9 pixels. A square with this side, centred on the canvas,
    // covers it at any angle, which is why the turning line grids are laid out on it.
    const double D = std::sqrt(1920.0 * 1920.0 + 1080.0 * 1080.0);

    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // Worked totals for the moiré rows: 12.5 rounds to 13, which gives 14 lines per grid and 28 in
    // all; 200 is cut to 160, which gives 161 per grid and 322 in all.
    const Case cases[] = {
        // Counts are rounded half away from zero, then clamped to the drawing range: n + 1 lines per grid.
        {"lines 12.5 draws 13", [&] { EXPECT_EQ(line_strokes(draw_background(moire, with(moire, {{"lines", 12.5}}), 2)), 28u); }},
        {"lines 200 draws 160", [&] { EXPECT_EQ(line_strokes(draw_background(moire, with(moire, {{"lines", 200}}), 2)), 322u); }},
        {"spokes 100 draws 80", [&] { EXPECT_EQ(path_fills(draw_background(rotor, with(rotor, {{"spokes", 100}}), 2)), 80u); }},
        {"count 100 draws 60 bobs",
         [&] { EXPECT_EQ(circle_fills(draw_background(pendulums, with(pendulums, {{"count", 100}}), 2)), 60u); }},
        {"wave grid 64 × 44 at most",
         [&] {
             // Both settings are far over their limits, so the product checks the two limits at
             // once: 64 × 44 = 2816 dots.
             EXPECT_EQ(circle_fills(draw_background(wave, with(wave, {{"cols", 100}, {"rows", 100}}), 2)), 64u * 44u);
         }},
        // sides 12 draws decagons.
        {"tunnel sides 12",
         [&] {
             // The setting itself stops at 8 sides, while the drawing stops at 10. A value of 12
             // reaches the second limit and shows that it is cut down and not refused.
             const auto s = draw_background(tunnel, with(tunnel, {{"sides", 12}}), 4);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // Without this line a tunnel that drew no rings would pass, as the loop below would
             // have nothing to check.
             ASSERT_FALSE(strokes.empty());
             for (const auto* st : strokes) EXPECT_EQ(std::get<scene::Path>(st->shape).points.size(), 10u);
         }},
        // The first line of grid A at frame 0 (no turn yet): across the top of the diagonal's square.
        {"moire first line",
         [&] {
             // Frame 0 is chosen because the grid has not turned yet, so the end points are plain
             // sums. The line runs at y = 540 - 1101.5 = -561.5, above the visible canvas, where
             // it waits to be turned into view.
             const auto s = draw_background(moire, defaults(moire), 0);
             const auto* first = all_of<scene::StrokeCmd>(s).at(0);
             EXPECT_EQ(std::get<scene::Line>(first->shape),
                       (scene::Line{{960 - D / 2, 540 - D / 2}, {960 + D / 2, 540 - D / 2}}));
             // Half the line spacing times the weight: 2202.9 / 60 = 36.7, and 36.7 × 0.5 × 0.4 =
             // 7.34 pixels. The 60 and the 0.4 are the defaults of lines and thick.
             EXPECT_DOUBLE_EQ(first->style.width, 0.5 * (D / 60) * 0.4);
             // Grid A's colour at alpha 153 / 255 = 0.6.
             EXPECT_EQ(*solid(first->brush), Color::rgba8(0x22, 0xd3, 0xee, 153));
         }},
        // Missing, zero or negative speed runs at 0.25.
        {"missing speed",
         [&] {
             // The key is removed, not set to a value, so this is what a configuration written
             // without a speed leads to.
             auto c = defaults(stripes);
             c.erase("speed");
             const auto slow = draw_background(stripes, with(stripes, {{"speed", 0.25}}), 23);
             EXPECT_EQ(draw_background(stripes, c, 23), slow);
             EXPECT_EQ(draw_background(stripes, with(stripes, {{"speed", -1}}), 23), slow);
             // The default speed must look different at this frame; otherwise the equalities above
             // could come from a drawing that ignores speed.
             EXPECT_NE(draw_background(stripes, defaults(stripes), 23), slow);
         }},
        // spin or twist 0 turns once per tempo beat, as 1 does.
        {"spin and twist 0",
         [&] {
             // The settings count beats per turn, so a smaller number turns faster, and 0 has no
             // meaning as a divisor. It is raised to 1, the fastest turn allowed.
             for (const auto* bg : {&stripes, &rotor}) {
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"spin", 0}}), 7),
                           draw_background(*bg, with(*bg, {{"spin", 1}}), 7));
             }
             // Same floor for the moiré's own setting, which is named twist and so cannot share
             // the loop.
             EXPECT_EQ(draw_background(moire, with(moire, {{"twist", 0}}), 7),
                       draw_background(moire, with(moire, {{"twist", 1}}), 7));
         }},
        // A missing or non-boolean inward zooms outward.
        {"zoom inward missing",
         [&] {
             // The manifest declares inward as true, but the drawing does not go back to that
             // default when the key is absent: it acts as if the value were false.
             auto c = defaults(zoom);
             c.erase("inward");
             const auto outward = draw_background(zoom, with(zoom, {{"inward", false}}), 5);
             EXPECT_EQ(draw_background(zoom, c, 5), outward);
             // The number 1 is not read as true; only a real boolean turns the inward zoom on.
             EXPECT_EQ(draw_background(zoom, with(zoom, {{"inward", 1}}), 5), outward);
             // The default, inward zoom must look different at frame 5, or the comparisons above
             // would prove nothing about direction.
             EXPECT_NE(draw_background(zoom, defaults(zoom), 5), outward);
         }},
        // rings 1 draws with n = 2; at frame 0 the innermost disc has radius 0 and is skipped.
        {"op circles two rings",
         [&] {
             // The setting 1 is raised to two discs. One of them has no size yet at frame 0, so a
             // single circle is recorded; by frame 5 it has grown and both are counted.
             EXPECT_EQ(circle_fills(draw_background(circles, with(circles, {{"rings", 1}}), 0)), 1u);
             EXPECT_EQ(circle_fills(draw_background(circles, with(circles, {{"rings", 1}}), 5)), 2u);
         }},
        // warp 0 keeps every disc on the canvas centre.
        {"op circles warp 0",
         [&] {
             const auto s = draw_background(circles, with(circles, {{"warp", 0}}), 11);
             // Checks the glow as well as the bands if it is a circle, and passes over fills of
             // other shapes such as the backdrop.
             for (const auto* f : all_of<scene::Fill>(s)) {
                 if (const auto* c = std::get_if<scene::Circle>(&f->shape)) {
                     EXPECT_EQ(c->center, (scene::Point{960, 540}));
                 }
             }
         }},
        // Intensity 0: plain squares, only moved to their centres; the crests are still tinted on the pulse.
        {"checker intensity 0",
         [&] {
             const auto drawn = draw_background(checker, with(checker, {{"intensity", 0}}), 0);
             const auto cells = rect_fills(drawn);
             // One backdrop plus 14 × 9 = 126 squares. It is fatal because the loop below takes
             // index 1 onwards to be squares.
             ASSERT_EQ(cells.size(), 1u + 14u * 9u);
             const double cw = 1920.0 / 14, ch = 1080.0 / 9;
             bool tinted = false;
             for (std::size_t i = 1; i < cells.size(); ++i) {
                 const auto& t = cells[i]->transform;
                 EXPECT_EQ(t.b, 0);
                 EXPECT_EQ(t.c, 0);
                 // Each square is described around its own origin, from -68.57 to 68.57 across and
                 // from -60 to 60 down, and its transform carries it to its place. That keeps
                 // scale and shear centred on the square; a rectangle given in canvas coordinates
                 // would slide away when sheared.
                 EXPECT_EQ(std::get<scene::Rect>(cells[i]->shape), (scene::Rect{-cw / 2, -ch / 2, cw / 2, ch / 2}));
                 const Color c = *solid(cells[i]->brush);
                 // Set once a square has neither of the two plain colours. The wave accent is thus
                 // shown to be independent of intensity, which governs only size and shear.
                 tinted |= !(c == Color::rgb8(0xef, 0x44, 0x44) || c == Color::rgb8(0x0f, 0x17, 0x2a));
             }
             EXPECT_TRUE(tinted);
         }},
        // Counts below the clamp give a 2 × 2 board; intensity beyond 1 acts as 1.
        {"checker clamps",
         [&] {
             // Two columns by two rows make four squares, and the backdrop is the fifth rectangle.
             EXPECT_EQ(rect_fills(draw_background(checker, with(checker, {{"cols", 0}, {"rows", 0}}), 3)).size(), 5u);
             EXPECT_EQ(draw_background(checker, with(checker, {{"intensity", 5}}), 3),
                       draw_background(checker, with(checker, {{"intensity", 1}}), 3));
         }},
        // The top-left cell at frame 0: scaled and sheared by the wave at its distance from the centre.
        {"checker first cell",
         [&] {
             const auto drawn = draw_background(checker, defaults(checker), 0);
             const auto cells = rect_fills(drawn);
             const double cw = 1920.0 / 14, ch = 1080.0 / 9, xc = cw / 2, yc = ch / 2;
             // The distance is divided by that of a canvas corner, so it runs from 0 at the centre
             // to 1 in the corners. For this square it is 1012.4 / 1101.5 = 0.919.
             const double d = std::hypot(xc - 960, yc - 540) / std::hypot(960.0, 540.0);
             // Two full waves fit between centre and corner. At 0.919 the sine is about -0.85, so
             // the size factor is 1 + 0.34 × -0.85 = 0.71 and the shear is 0.2975 × -0.85 = -0.25:
             // a square in a trough, shrunk and leaning.
             const double v = std::sin(2 * std::numbers::pi * (2 * d)), k = 1 + 0.4 * 0.85 * v, kappa = 0.35 * 0.85 * v;
             const auto& cell = *cells.at(1);
             // The diagonal stays at 1 because the size change is put into the rectangle below,
             // not into the matrix. The second shear is half the first.
             EXPECT_EQ(cell.transform, (scene::Affine{1, kappa, 0.5 * kappa, 1, xc, yc}));
             EXPECT_EQ(std::get<scene::Rect>(cell.shape), (scene::Rect{-0.5 * cw * k, -0.5 * ch * k, 0.5 * cw * k, 0.5 * ch * k}));
             // The sine is moved from -1..1 to 0..1 before it is weighted, so a trough is hardly
             // tinted: 0.7 × 0.075 = 0.05. The clamp holds the range against rounding.
             const double tint = 0.7 * num::clamp((v + 1) / 2, 0.0, 1.0);
             EXPECT_EQ(*solid(cell.brush), component::backgrounds::frame::mix8(Color::rgb8(0xef, 0x44, 0x44),
                                                                               Color::rgb8(0xfd, 0xe0, 0x47), tint));
         }},
        // Counts at 0 give one cell; intensity 0 leaves the radius at 0.33 × the cell's shorter side. The
        // outline is at alpha 128/255 at the start of a period and gone once the pulse is 0.05 or less.
        {"spin shapes single cell",
         [&] {
             // With one cell the shape sits in the middle of the canvas, so its corner distance
             // can be measured from 960, 540.
             const auto s = draw_background(spin, with(spin, {{"cols", 0}, {"rows", 0}, {"intensity", 0}}), 0);
             const auto bodies = all_of<scene::Fill>(s);
             const auto& body = std::get<scene::Path>(bodies.at(1)->shape);
             ASSERT_EQ(body.points.size(), 3u);
             // The distance from the centre to a corner does not depend on how far the shape has
             // turned. The shorter side is 1080, so it is 356.4 pixels; the tolerance absorbs the
             // rounding of sine and cosine.
             EXPECT_NEAR(std::hypot(body.points[0].x - 960, body.points[0].y - 540), 0.33 * 1080, 1e-9);
             EXPECT_EQ(solid(bodies.at(1)->brush)->a, 235 / 255.0f);
             const auto outlines = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(outlines.size(), 1u);
             EXPECT_EQ(solid(outlines[0]->brush)->a, 128 / 255.0f);
             // This draw uses the defaults, so none of the 8 × 5 shapes may keep an outline at
             // frame 10 of the beat.
             EXPECT_TRUE(all_of<scene::StrokeCmd>(draw_background(spin, defaults(spin), 10)).empty());
         }},
        // Frame 0: the first pendulum hangs straight down, its bob 1.5 × its resting size (q = 1, p = 1).
        {"pendulum at rest",
         [&] {
             const auto s = draw_background(pendulums, defaults(pendulums), 0);
             std::vector<scene::Circle> bobs;
             // Picks out the circles in drawing order, so bobs[0] is the leftmost pendulum.
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* c = std::get_if<scene::Circle>(&f->shape)) bobs.push_back(*c);
             ASSERT_EQ(bobs.size(), 18u);
             const double sx = 1920.0 / 18;
             // Each pendulum hangs in the middle of its own column: the columns are 1920 / 18 =
             // 106.67 wide, and the first pivot is at 53.33.
             EXPECT_DOUBLE_EQ(bobs[0].center.x, sx * 0.5);
             // The pivots are 0.12 of the height down and the cord is 0.72 long, so a bob at rest
             // hangs at 129.6 + 777.6 = 907.2, still inside the frame.
             EXPECT_DOUBLE_EQ(bobs[0].center.y, 0.12 * 1080 + 0.72 * 1080);
             // The resting radius follows the column width, 0.34 × 106.67 = 36.27, and grows to
             // 54.4 here.
             EXPECT_DOUBLE_EQ(bobs[0].radius, 0.34 * sx * 1.5);
         }},
        // Intensity 0: wedges keep their plain colours.
        {"rotor intensity 0",
         [&] {
             // Six spokes give two rounds of the three wedge colours, enough to see the cycle
             // repeat.
             const auto s = draw_background(rotor, with(rotor, {{"intensity", 0}, {"spokes", 6}}), 0);
             std::vector<Color> wedges;
             for (const auto* f : all_of<scene::Fill>(s))
                 if (std::holds_alternative<scene::Path>(f->shape)) wedges.push_back(*solid(f->brush));
             ASSERT_EQ(wedges.size(), 6u);
             EXPECT_EQ(wedges[0], Color::rgb8(0xea, 0xb3, 0x08));
             // The colours repeat every three wedges, so wedge 4 has the colour of wedge 1, which
             // is Wedge B.
             EXPECT_EQ(wedges[4], Color::rgb8(0xdb, 0x27, 0x77));
         }},
        // A missing backdrop: black ground and a black vignette.
        {"missing bg",
         [&] {
             auto c = defaults(tunnel);
             // The tunnel's declared backdrop is a very dark blue, not black, so the check can
             // tell the fallback from the default.
             c.erase("bg");
             component::testing::expect_black_backdrop(draw_background(tunnel, c, 0), 184);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace

// A tall frame keeps the cord its width allows (0.72 of a 16:9 frame's
// height), so its pendulums swing as a 16:9 frame's do scaled to its width:
// no more bobs leave it. Landscape frames keep 0.72 of their height.
TEST(MotionPackDraw, PendulumsSwingWithinTheWidth) {
    // The cases cover the cord length for several frame shapes, then one whole beat of swinging in
    // a tall and a wide frame of the same pixel count.
    const auto& pendulums = component::testing::registered_background("bg-mot-pendulum");
    const auto config = pendulums.schema().default_config();
    // Pivot-to-bob offsets of the cords (the strokes after the pivot bar).
    const auto cords = [&](std::uint32_t frame, std::uint32_t w, std::uint32_t h) {
        std::vector<scene::Point> out;
        const auto strokes = all_of<scene::StrokeCmd>(draw_background(pendulums, config, frame, 15, w, h));
        // Starts at 1 because the first stroke is the pivot bar. A stroke drawn before it or
        // between the cords would break this reading.
        for (std::size_t i = 1; i < strokes.size(); ++i) {
            // The difference of the end points removes the pivot's position, so cords from frames
            // of different sizes can be compared directly.
            const auto& line = std::get<scene::Line>(strokes[i]->shape);
            out.push_back({line.p1.x - line.p0.x, line.p1.y - line.p0.y});
        }
        return out;
    };
    const auto length = [](scene::Point d) { return std::hypot(d.x, d.y); };
    // The widest frame shows that extra width does not lengthen the cord: 2560 × 1080 and 1920 ×
    // 1080 both give 777.6, and 1280 × 720 gives 518.4. Cord length does not change while
    // swinging, so one frame is enough.
    for (auto [w, h] : {std::pair{1920u, 1080u}, {2560u, 1080u}, {1280u, 720u}})
        EXPECT_NEAR(length(cords(5, w, h).at(0)), 0.72 * h, 1e-9) << w << "x" << h;
    // A 16:9 frame 1080 wide is 607.5 high, so the cord is 0.72 × 607.5 = 437.4 pixels. Taken from
    // the real height it would be 1382.4, longer than the frame is wide.
    EXPECT_NEAR(length(cords(5, 1080, 1920).at(0)), 0.72 * 1080 * 9 / 16, 1e-9);

    // Over a beat: bobs outside the frame, tall against wide.
    const auto outside = [&](std::uint32_t frame, std::uint32_t w, std::uint32_t h) {
        int n = 0;
        for (const auto* f : all_of<scene::Fill>(draw_background(pendulums, config, frame, 15, w, h)))
            if (const auto* bob = std::get_if<scene::Circle>(&f->shape))
                n += bob->center.x < 0 || bob->center.x > w || bob->center.y > h;
        return n;
    };
    // Fifteen frames make one beat at the rate passed to both draws.
    for (std::uint32_t frame = 0; frame < 15; ++frame) {
        SCOPED_TRACE(frame);
        const auto tall = cords(frame, 1080, 1920), wide = cords(frame, 1920, 1080);
        // Fatal, so that the loop does not index one list by the length of another.
        ASSERT_EQ(tall.size(), 18u);
        ASSERT_EQ(wide.size(), 18u);
        // Divided by its own frame's width, the sideways swing must agree: the cords are 437.4 /
        // 1080 and 777.6 / 1920, both 0.405 of the width.
        for (std::size_t i = 0; i < tall.size(); ++i) EXPECT_NEAR(tall[i].x / 1080, wide[i].x / 1920, 1e-12);
        EXPECT_EQ(outside(frame, 1080, 1920), outside(frame, 1920, 1080));
    }
}
