// The corporate pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_corporate.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace corporate = component::backgrounds::bgpack_corporate;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Pins the pack's table as literals, handed to expect_manifest together with members(). Changing a
// label, tag or default in the pack means repeating the change here, and renaming an id also
// breaks the lookups at the top of EdgeCases.
TEST(CorporatePackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Tag list shared by the Ribbon Waves and Horizon Line rows, so an edit here changes what is
    // expected of both.
    const T calm = {"mood:elegant", "mood:calm", "energy:low", "format:podcast", "topic:business"};
    // The last string of a row holds its settings, one per newline, with fields split by "|". A
    // colour is key, label and default; a number is key, label, group, default, minimum, maximum
    // and step. So "cols|Columns|Style|18|6|30|1" starts at 18 columns, which is the count the dot
    // matrix case below relies on when it draws with defaults.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-cor-slide-sweep", "Slide Sweep",
         "A soft brand-blue diagonal gradient with a gentle sheen sweeping across, like a clean title slide.",
         "Corporate", "#3b82f6", {"mood:elegant", "mood:focused", "energy:low", "format:podcast", "topic:business"},
         0.6, "light|Light|#eef4ff\nbrand|Brand|#3b82f6\nsheen|Sheen|#ffffff"},
        {"bg-cor-glass-panels", "Glass Panels",
         "Translucent overlapping rounded panels parallax-drifting at the edges for a frosted, premium slide feel.",
         "Corporate", "#60a5fa",
         {"mood:elegant", "mood:calm", "energy:low", "format:podcast", "topic:business", "topic:tech"}, 0.6,
         "panels|Panels|Style|6|2|12|1\nglass|Glass|#7dd3fc\naccent|Accent|#a78bfa\nbgTop|Top|#0d1424\n"
         "bgBot|Bottom|#070b14"},
        {"bg-cor-dot-matrix", "Dot Matrix",
         "A fine, even dot grid where a gentle brightness wave rolls through in time with the beat.", "Corporate",
         "#38bdf8", {"mood:focused", "mood:calm", "energy:mid", "format:podcast", "topic:business", "topic:tech"},
         0.7, "cols|Columns|Style|18|6|30|1\ndot|Dot|#38bdf8\nbgTop|Top|#0a1018\nbgBot|Bottom|#05080d"},
        {"bg-cor-ribbon-waves", "Ribbon Waves",
         "Two or three smooth flowing ribbon curves gliding along the bottom third, swaying gently with the beat.",
         "Corporate", "#22d3ee", calm, 0.6,
         "ribbons|Ribbons|Style|3|1|5|1\ncolA|Ribbon A|#22d3ee\ncolB|Ribbon B|#6366f1\nbgTop|Top|#0b1220\n"
         "bgBot|Bottom|#080d18"},
        {"bg-cor-iso-blocks", "Iso Blocks",
         "Faint isometric cubes stacked in a corner, one top face glinting softly on each beat. Architectural and "
         "calm.",
         "Corporate", "#818cf8",
         {"mood:focused", "mood:elegant", "energy:low", "format:podcast", "topic:business", "topic:tech"}, 0.6,
         "rows|Rows|Style|4|2|7|1\nface|Block|#818cf8\nglint|Glint|#e0e7ff\nbgTop|Top|#0c1020\nbgBot|Bottom|#070912"},
        {"bg-cor-beam-diag", "Beam Diagonals",
         "Wide soft light beams crossing the frame at an angle, slowly rebalancing their glow with the beat.",
         "Corporate", "#0ea5e9", {"mood:elegant", "mood:uplifting", "energy:mid", "format:podcast", "topic:business"},
         0.6,
         "beams|Beams|Style|5|2|9|1\nbeam|Beam|#0ea5e9\nwarm|Warm tint|#a855f7\nbgTop|Top|#0a0f1c\n"
         "bgBot|Bottom|#060912"},
        {"bg-cor-hex-lattice", "Hex Lattice",
         "A pale hexagon lattice with a few cells filling softly in sequence, like a network coming online on the "
         "beat.",
         "Corporate", "#2dd4bf",
         {"mood:focused", "mood:mysterious", "energy:mid", "format:podcast", "topic:business", "topic:tech"}, 0.65,
         "cols|Columns|Style|9|4|18|1\nline|Lattice|#1f3b3a\nfill|Fill|#2dd4bf\nbgTop|Top|#081413\n"
         "bgBot|Bottom|#040b0a"},
        {"bg-cor-mesh-drift", "Mesh Drift",
         "A modern multi-point gradient mesh of soft colour blobs slowly orbiting — the premium SaaS hero look.",
         "Corporate", "#8b5cf6",
         {"mood:elegant", "mood:dreamy", "energy:low", "format:podcast", "topic:business", "topic:tech"}, 0.6,
         "blobs|Blobs|Style|5|3|8|1\ncolA|Color A|#8b5cf6\ncolB|Color B|#3b82f6\ncolC|Color C|#ec4899\n"
         "base|Base|#0b0f1e"},
        {"bg-cor-rising-bars", "Rising Bars",
         "Abstract minimal bar-chart silhouettes along the footer, breathing upward gently in time with the beat.",
         "Corporate", "#34d399", {"mood:uplifting", "mood:focused", "energy:mid", "format:podcast", "topic:business"},
         0.65,
         "bars|Bars|Style|14|5|30|1\ncolA|Bar low|#34d399\ncolB|Bar high|#60a5fa\nbgTop|Top|#0a1018\n"
         "bgBot|Bottom|#070b12"},
        {"bg-cor-horizon", "Horizon Line",
         "A vast clean two-tone gradient split by a single glowing horizon line that pulses subtly with the beat.",
         "Corporate", "#38bdf8", calm, 0.6, "sky|Sky|#0b1d3a\nground|Ground|#060a14\nline|Horizon|#38bdf8"},
    };
    component::testing::expect_manifest(corporate::members(), expected);
}

// Must equal the default of the "glint" setting in the Iso Blocks row (#e0e7ff). If that default
// changes and this does not, glints() finds nothing and the iso blocks cases fail.
constexpr Color kGlint = Color::rgb8(0xe0, 0xe7, 0xff);

// The IsoBlocks fills in the glint colour (at any alpha): the glinting top face.
std::vector<const scene::Fill*> glints(const scene::Scene& s) {
    // The result points at fills inside s, so it is valid only while that scene is alive.
    std::vector<const scene::Fill*> out;
    // A brush that is not a plain colour gives null and is passed over. Raising the alpha to 1
    // before comparing lets a face at 179/255 and one at 240/255 both match the opaque constant.
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* c = solid(f->brush); c && c->with_alpha(1) == kGlint) out.push_back(f);
    return out;
}

// The top-face centre of a glinting face: its third vertex.
scene::Point glint_centre(const scene::Fill* f) { return std::get<scene::Path>(f->shape).points.at(2); }

// Runs a table of named checks that draw with hand-picked settings and frames, then count or
// measure the recorded commands. The cases share just the constant references above the table and
// draw their own scenes, so their order does not matter.
TEST(CorporatePackDraw, EdgeCases) {
    const auto& sweep = component::testing::registered_background("bg-cor-slide-sweep");
    const auto& dots = component::testing::registered_background("bg-cor-dot-matrix");
    const auto& ribbons = component::testing::registered_background("bg-cor-ribbon-waves");
    const auto& blocks = component::testing::registered_background("bg-cor-iso-blocks");
    const auto& beams = component::testing::registered_background("bg-cor-beam-diag");
    const auto& hex = component::testing::registered_background("bg-cor-hex-lattice");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // Cube scale for a frame 1080 pixels high: 75.6 pixels. The expected glint positions are built
    // from it, so they hold for the default 1920 × 1080 canvas.
    const double S = 0.07 * 1080;

    struct Case {
        const char* name;
        // Returns void because the ASSERT macros need a void function. A failed ASSERT leaves its
        // own lambda, and the cases after it still run.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0 glints the top cube at clamp(0.7 + 0.4 I) = 0.94 → 240/255; intensity 0 gives 0.7 → 179/255.
        {"iso blocks at frame 0",
         [&] {
             // Before rounding the alphas are 0.94 × 255 = 239.7 and 0.7 × 255 = 178.5. The exact
             // float comparison below works because the drawn alpha is already a whole number of
             // 255ths.
             const std::pair<double, float> table[] = {{0.6, 240 / 255.0f}, {0, 179 / 255.0f}};
             for (const auto& [intensity, alpha] : table) {
                 // The arguments after the configuration are frame, frames per beat, width and
                 // height; left out, the last three are 15, 1920 and 1080.
                 const auto s = draw_background(blocks, with(blocks, {{"intensity", intensity}}), 0);
                 const auto g = glints(s);
                 ASSERT_EQ(g.size(), 1u);
                 EXPECT_EQ(solid(g[0]->brush)->a, alpha);
                 // Four rows put the top cube three levels above the base, each level 1.7 S high:
                 // x = 1574.4 and y = 885.6 − 385.56 = 500.04.
                 EXPECT_EQ(glint_centre(g[0]), (scene::Point{0.82 * 1920, 0.82 * 1080 - 1.7 * S * 3}));
             }
         }},
        // Rows 4: the glint walks the ten cubes (step 9 is the bottom row's leftmost) and rests for six steps.
        {"iso blocks glint walk and pause",
         [&] {
             // One step lasts a beat of 15 frames, so step 9 begins at frame 135. The rows hold 4
             // + 3 + 2 + 1 = 10 cubes, numbered 0 to 9 from the top.
             const auto last = draw_background(blocks, defaults(blocks), 9 * 15);
             ASSERT_EQ(glints(last).size(), 1u);
             // The bottom row starts 3 S right of the corner axis and its last cube lies three
             // widths of 2 S further left: 1574.4 + 226.8 − 453.6 = 1347.6.
             EXPECT_EQ(glint_centre(glints(last)[0]), (scene::Point{0.82 * 1920 + S * 3 - 2 * S * 3, 0.82 * 1080}));
             // First, middle and last region of the rest, which spans steps 10 to 15.
             for (std::uint32_t step : {10u, 12u, 15u})
                 EXPECT_TRUE(glints(draw_background(blocks, defaults(blocks), step * 15)).empty()) << step;
             // The cycle is rows squared, 4² = 16 steps, so step 16 is step 0 again and the top
             // cube glints.
             EXPECT_EQ(glints(draw_background(blocks, defaults(blocks), 16 * 15)).size(), 1u);
             // One row: n² = 1, the single cube glints on every step.
             for (std::uint32_t step : {0u, 1u, 7u})
                 EXPECT_EQ(glints(draw_background(blocks, with(blocks, {{"rows", 1}}), step * 15)).size(), 1u);
         }},
        // Frame 0: the sweep centre is at −0.2 D, so no sheen line is drawn; later frames draw some.
        {"slide sweep at frame 0",
         [&] {
             // The sheen is recorded as strokes. Checking a later frame as well keeps the case
             // from passing for a member that never draws a sheen.
             EXPECT_TRUE(all_of<scene::StrokeCmd>(draw_background(sweep, defaults(sweep), 0)).empty());
             EXPECT_FALSE(all_of<scene::StrokeCmd>(draw_background(sweep, defaults(sweep), 40)).empty());
         }},
        // A missing speed reads 0 and is floored to 0.25; frames_per_beat below 1 counts as 1.
        {"speed floor",
         [&] {
             auto c = defaults(ribbons);
             // Erasing the key tests the path for an absent setting, which a stored value of 0
             // would not reach.
             c.erase("speed");
             EXPECT_EQ(draw_background(ribbons, c, 33), draw_background(ribbons, with(ribbons, {{"speed", 0.25}}), 33));
             EXPECT_EQ(draw_background(ribbons, defaults(ribbons), 33, 0),
                       draw_background(ribbons, defaults(ribbons), 33, 1));
         }},
        // Counts round half away from zero and clamp to the member's own range.
        {"beam counts",
         [&] {
             // 4.5 must become 5, where rounding half to even would give 4. The limits 1 and 14
             // are wider than the slider's 2 to 9, so they come from the draw itself.
             const std::pair<double, std::size_t> table[] = {{4.5, 5}, {0, 1}, {1e9, 14}};
             for (const auto& [setting, n] : table) {
                 // Beams are the fills with a rotated placement; the backdrop fills keep the
                 // identity transform and drop out of the count.
                 std::size_t turned = 0;
                 for (const auto* f : all_of<scene::Fill>(draw_background(beams, with(beams, {{"beams", setting}}), 3)))
                     turned += !(f->transform == scene::Affine::identity());
                 EXPECT_EQ(turned, n) << setting;
             }
         }},
        // Six ribbons: the last base line lies at 1.11 h or lower, below the frame.
        {"six ribbons",
         [&] {
             const auto fills = all_of<scene::Fill>(draw_background(ribbons, with(ribbons, {{"ribbons", 9}}), 0));
             // Ribbon bodies are the path-shaped fills. Reading the brush with std::get makes a
             // body without a linear gradient fail the case.
             std::vector<const scene::LinearGradient*> bodies;
             for (const auto* f : fills)
                 if (std::holds_alternative<scene::Path>(f->shape))
                     bodies.push_back(&std::get<scene::LinearGradient>(f->brush));
             ASSERT_EQ(bodies.size(), 6u);
             // The gradient stops at the frame's bottom edge, 1080, although the last base line is
             // at 1.11 × 1080 = 1198.8 or lower.
             EXPECT_EQ(bodies.back()->end.y, 1080);
         }},
        // The dot grid on a 3-pixel-wide canvas is held to 4 × 48 rows (830k dots unbounded); 16:9 and 9:16
        // are unchanged.
        {"dot matrix rows",
         [&] {
             // Columns are 3 / 48 = 0.0625 pixels apart, which would ask for 17,280 rows. The cap
             // of four rows per column leaves 192, or 9,216 dots.
             const auto thin = draw_background(dots, with(dots, {{"cols", 48}}), 0, 15, 3, 1080);
             // The extra parentheses keep the comma between the template arguments from splitting
             // the macro's arguments.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(thin)), 48u * 4 * 48);
             // 18 columns of 1920 / 18 px: ceil(1080 / 106.7) = 11 rows.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(draw_background(dots, defaults(dots), 0))), 18u * 11);
             // Spacing is 1080 / 48 = 22.5 pixels, and 1920 / 22.5 = 85.3 rounds up to 86 rows,
             // well under the cap of 192.
             const auto portrait = draw_background(dots, with(dots, {{"cols", 48}}), 0, 15, 1080, 1920);
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(portrait)), 48u * 86);
         }},
        // The hexagon lattice: rows past h + R and cells past w + √3 R / 2 are skipped; a thin canvas is bounded.
        {"hex lattice extent",
         [&] {
             // One stroke per hexagon: six rows of nine cells.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(hex, defaults(hex), 0)).size(), 6u * 9);
             const auto thin = all_of<scene::StrokeCmd>(draw_background(hex, with(hex, {{"cols", 24}}), 0, 15, 3, 1080));
             // Rows 0 … 4 × 25 of 22 cells each (the 23rd lies past w + √3 R / 2).
             EXPECT_EQ(thin.size(), 101u * 22);
         }},
    };
    for (const auto& c : cases) {
        // Names the running case in a failure message, since the checks share one test body.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
