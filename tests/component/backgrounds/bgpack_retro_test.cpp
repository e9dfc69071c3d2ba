// The retro pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_retro.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "component/backgrounds/kit.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace retro = component::backgrounds::bgpack_retro;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Draws the retro backgrounds onto a recorded scene and checks the fills and strokes that come
// out, so a change in geometry shows up as a wrong count, radius or offset rather than as a
// changed picture. One test compares the registered members with a literal manifest; the others
// run tables of cases through draw_background at chosen frames and settings. Small helpers pick
// the drawn elements out of the scene by shape, brush and alpha. Several checks take a fill or
// stroke by its index, so they also fix the order in which a member draws.
constexpr double kPi = std::numbers::pi;

TEST(RetroPackManifest, MembersMatchTheTables) {
    // Each row ends in a string with one setting per newline, its fields split by bars. A colour
    // has key, label and default; a slider has key, label, group, default, minimum, maximum and
    // one more number. "rows|Grid rows|Style|16|6|28|1" is thus a slider that starts at 16 and
    // runs from 6 to 28. The draw tests below lean on these defaults and minimums, so a change to
    // a row here may call for new numbers there too.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-ret-neon-grid-horizon", "Neon Grid Horizon",
         "A glowing perspective grid floor scrolling toward a setting sun. Peak synthwave for driving anthems.",
         "Retro", "#ff2db7",
         {"mood:nostalgic", "mood:epic", "energy:high", "format:music", "topic:retro", "topic:city"}, 0.6,
         "gridColor|Grid|#ff2db7\nsunTop|Sun top|#ffe14d\nsunBot|Sun bottom|#ff2d7a\nskyTop|Sky top|#1a0033\n"
         "skyBot|Sky bottom|#3a0a52\nrows|Grid rows|Style|16|6|28|1"},
        {"bg-ret-vaporwave-sunset", "Vaporwave Sunset",
         "A gradient sun sliced by horizontal cutout stripes, glow pulsing on the beat. Dreamy vaporwave wash.",
         "Retro", "#ff5fa2", {"mood:nostalgic", "mood:dreamy", "energy:mid", "format:music", "topic:retro"}, 0.7,
         "sunHi|Sun top|#fff04d\nsunLo|Sun bottom|#ff2d8e\nskyTop|Sky top|#2a0a4a\nskyBot|Sky bottom|#ff7eb3\n"
         "stripes|Stripe count|Style|9|3|18|1"},
        {"bg-ret-starburst", "Retro Starburst",
         "Radiating rays bursting from the center, spinning in lock-step with the beat. Bold 70s/80s pop energy.",
         "Retro", "#ffcf4d", {"mood:playful", "mood:uplifting", "energy:high", "format:music", "topic:retro"}, 0.6,
         "rayA|Ray A|#ff2d7a\nrayB|Ray B|#ffcf4d\nbgInner|Center|#3a0a52\nbgOuter|Edge|#12001f\n"
         "rays|Ray count|Style|24|8|48|2\nbeatsPerTurn|Beats / turn|Motion|8|2|32|1"},
        {"bg-ret-chevron-march", "Chevron March",
         "Rows of bold chevrons that snap forward one notch on every beat. Punchy retro motion graphics.", "Retro",
         "#22d3ee", {"mood:playful", "mood:aggressive", "energy:high", "format:music", "topic:retro"}, 0.6,
         "chevA|Chevron A|#22d3ee\nchevB|Chevron B|#ff2d8e\nbgTop|Backdrop top|#10021f\n"
         "bgBot|Backdrop bottom|#27063f\nrows|Rows|Style|9|3|18|1"},
        {"bg-ret-vhs-scanlines", "VHS Scanlines",
         "Color-shifted CRT scanlines with tracking jitter that snaps on the beat. Lo-fi analog nostalgia.", "Retro",
         "#ff3b6b", {"mood:nostalgic", "mood:gritty", "energy:mid", "format:music", "topic:retro", "topic:tech"}, 0.6,
         "tintR|Red shift|#ff3b6b\ntintB|Blue shift|#3bd9ff\nbgTop|Backdrop top|#140018\n"
         "bgBot|Backdrop bottom|#001018\njitter|Tracking jitter|Motion|0.5|0|1|0.05"},
        {"bg-ret-outrun-road", "Outrun Road",
         "A neon road receding to a glowing horizon, dashed centre-lines streaming by on tempo. Late-night cruise.",
         "Retro", "#ff2d8e",
         {"mood:nostalgic", "mood:epic", "energy:mid", "format:music", "topic:retro", "topic:city"}, 0.6,
         "roadColor|Road|#1a0a2e\nedgeColor|Edge neon|#ff2d8e\ndashColor|Centre dash|#ffe14d\n"
         "skyTop|Sky top|#1a0033\nskyBot|Sky horizon|#ff5fa2\ndashes|Dash count|Style|10|4|24|1"},
        {"bg-ret-checkerboard-floor", "Checkerboard Floor",
         "A perspective checkerboard floor scrolling toward the camera in lock-step with the beat. Classic "
         "dance-floor vibe.",
         "Retro", "#ff2d8e",
         {"mood:playful", "mood:nostalgic", "energy:high", "format:music", "topic:retro", "topic:party"}, 0.6,
         "tileA|Tile A|#ff2d8e\ntileB|Tile B|#10021f\nskyTop|Sky top|#1a0033\nskyBot|Sky horizon|#7a1fb0\n"
         "cols|Columns|Style|10|4|20|1\nrows|Depth rows|Style|14|6|26|1"},
        {"bg-ret-arcade-pixel-glow", "Arcade Pixel Glow",
         "A grid of glowing arcade pixels flickering in beat-driven patterns. Coin-op energy for upbeat tracks.",
         "Retro", "#39ff14",
         {"mood:playful", "mood:euphoric", "energy:high", "format:music", "topic:retro", "topic:tech"}, 0.7,
         "pixA|Pixel A|#39ff14\npixB|Pixel B|#ff2d8e\npixC|Pixel C|#22d3ee\nbgColor|Backdrop|#070010\n"
         "cols|Columns|Style|22|8|40|1"},
        {"bg-ret-laser-rays", "80s Laser Rays",
         "Sweeping coloured laser beams fanning from a point, snapping to a new spread on every beat. Concert-stage "
         "drama.",
         "Retro", "#ff00d4",
         {"mood:euphoric", "mood:epic", "energy:high", "format:music", "topic:party", "topic:retro"}, 0.7,
         "laserA|Laser A|#ff00d4\nlaserB|Laser B|#00f0ff\nlaserC|Laser C|#b026ff\nbgInner|Haze|#1a0026\n"
         "bgOuter|Edge|#05000a\nbeams|Beam count|Style|7|3|16|1"},
        {"bg-ret-synthwave-sun-bars", "Synthwave Sun Bars",
         "A huge circular sun split by horizontal bars that pulse and breathe with the tempo. The definitive "
         "synthwave emblem.",
         "Retro", "#ff6a3d", {"mood:nostalgic", "mood:warm", "energy:mid", "format:music", "topic:retro"}, 0.7,
         "sunTop|Sun top|#ffe14d\nsunMid|Sun mid|#ff6a3d\nsunBot|Sun bottom|#ff2d8e\nskyTop|Sky top|#160029\n"
         "skyBot|Sky bottom|#3d0a52\nbars|Bar count|Style|12|4|24|1"},
    };
    // Both the texts and the numbers are literals here, so any edit to a member's name, tags or
    // sliders has to be made in this table as well.
    component::testing::expect_manifest(retro::members(), expected);
}

const component::Background& bg(const char* id) { return component::testing::registered_background(id); }

// Starburst rays, checkerboard tiles and laser beams are recorded as filled paths, not rectangles,
// so this one count serves all three members in the slider table.
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }

// Opaque solid rectangles other than the full-frame backdrop.
std::size_t opaque_rects(const scene::Scene& s) {
    // Finds the sun's stripes and bars by what sets them apart: a solid brush, a rectangle, and an
    // alpha of exactly 1. A gradient fill gives no solid colour and drops out, as does anything
    // translucent.
    std::size_t n = 0;
    for (const auto* f : all_of<scene::Fill>(s)) {
        const auto* c = solid(f->brush);
        const auto* r = std::get_if<scene::Rect>(&f->shape);
        // The backdrop is recognised by its exact corners, so the count holds for a 1920 × 1080
        // frame only; at another size an opaque solid backdrop would be counted as one more
        // stripe.
        if (c && r && c->a == 1 && !(*r == scene::Rect{0, 0, 1920, 1080})) ++n;
    }
    return n;
}

// The solid rectangles in exactly `color`, or of the given alpha in any colour.
std::vector<scene::Rect> rects_of(const scene::Scene& s, const Color& color, bool any_colour = false) {
    // Matching is exact in both modes, with no tolerance on the channels. A caller must therefore
    // build the wanted colour or alpha by the same arithmetic as the drawing code, or the result
    // is empty.
    std::vector<scene::Rect> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* c = solid(f->brush);
            c && (any_colour ? c->a == color.a : *c == color) && std::holds_alternative<scene::Rect>(f->shape))
            out.push_back(std::get<scene::Rect>(f->shape));
    return out;
}
// The black passed here only carries the alpha; the last argument makes rects_of ignore the red,
// green and blue parts.
std::vector<scene::Rect> rects_at(const scene::Scene& s, float alpha) { return rects_of(s, {0, 0, 0, alpha}, true); }

// At each member's slider minimum (and below it) the counts the pack gives.
TEST(RetroPackDraw, SliderMinimums) {
    // One row sets one slider of one member and names the counter to apply. The counter is a
    // std::function so that plain helpers and the lambdas below fit the same field.
    struct Case {
        const char* id;
        const char* key;
        double value;
        std::function<std::size_t(const scene::Scene&)> measure;
        std::size_t expected;
    };
    // Counts strokes of any shape, so a member measured with it must have every stroke it draws
    // included in the expected number.
    const auto strokes = [](const scene::Scene& s) { return all_of<scene::StrokeCmd>(s).size(); };
    // The dashes are told from the road's other rectangles by their alpha alone. The division is
    // done in float because the stored alpha is compared for equality.
    const auto dashes = [](const scene::Scene& s) { return rects_at(s, 230 / 255.0f).size(); };
    // Counts the lit pixels and checks their placement on the way. EXPECT is used because a gtest
    // ASSERT cannot stand in a function that returns a value.
    const auto pixels = [](const scene::Scene& s) {
        // Every lit pixel is a square of side 0.84 × 240 in its cell.
        std::size_t n = 0;
        // The width test leaves out a full-width solid backdrop, which is a rectangle too.
        for (const auto* f : all_of<scene::Fill>(s))
            if (const auto* r = std::get_if<scene::Rect>(&f->shape); r && solid(f->brush) && r->x1 - r->x0 < 1920) {
                // A cell is 240 px wide, with a margin of 0.08 × 240 = 19.2 px on either side of a
                // pixel 201.6 px wide: 19.2 + 201.6 + 19.2 = 240.
                EXPECT_DOUBLE_EQ(r->x1 - r->x0, 0.84 * 240);
                // Undoes the placement to get the column back. A pixel whose left edge is at 739.2
                // gives (739.2 − 19.2) / 240 = 3, and anything off the grid gives a fraction that
                // the next check rejects.
                const double col = (r->x0 - 0.08 * 240) / 240;
                EXPECT_NEAR(col, std::round(col), 1e-9);
                // Columns run from 0 to 7; an 8 would start at the right edge of the frame.
                EXPECT_LT(col, 8);
                ++n;
            }
        return n;
    };
    // Rows with a value under the slider's minimum show the draw code's own lower limit, which
    // need not equal the slider's. Stripes, dashes and beams give the same count at 0 or −2 as at
    // their minimum. Starburst goes lower: 8 rays make 16 paths, two for each, while a setting of
    // 2 still makes 12, the number for six rays. The neon grid at 1 keeps five floor lines where 6
    // gives seven.
    const Case cases[] = {
        // Seven floor lines at frame 0 (the eighth lies below the frame) and 29 converging ones.
        {"bg-ret-neon-grid-horizon", "rows", 6, strokes, 7 + 29},
        {"bg-ret-neon-grid-horizon", "rows", 1, strokes, 5 + 29},
        {"bg-ret-vaporwave-sunset", "stripes", 3, opaque_rects, 3},
        {"bg-ret-vaporwave-sunset", "stripes", 0, opaque_rects, 3},
        {"bg-ret-starburst", "rays", 8, path_fills, 16},
        {"bg-ret-starburst", "rays", 2, path_fills, 12},
        // Rows of 360 px, chevrons 396 px apart: C = 4, eight chevrons of two strokes a row.
        {"bg-ret-chevron-march", "rows", 3, strokes, 3 * 8 * 2},
        {"bg-ret-outrun-road", "dashes", 4, dashes, 4},
        {"bg-ret-outrun-road", "dashes", -2, dashes, 4},
        // Six rows of eight tiles, half of them filled.
        {"bg-ret-checkerboard-floor", "rows", 6, path_fills, 6 * 4},
        {"bg-ret-laser-rays", "beams", 3, path_fills, 3},
        {"bg-ret-laser-rays", "beams", 0, path_fills, 3},
        {"bg-ret-synthwave-sun-bars", "bars", 4, opaque_rects, 4},
    };
    for (const auto& c : cases) {
        // The expectation below is one source line shared by the whole table, so the trace is what
        // tells which row failed.
        SCOPED_TRACE(::testing::Message() << c.id << " " << c.key << " " << c.value);
        const auto& member = bg(c.id);
        auto config = with(member, {{c.key, c.value}});
        // The table has room for one setting a row, and the checkerboard needs two. Four columns
        // give the eight tiles a row that the expected 6 × 4 assumes; the default of 10 would not.
        // The string_view makes this a comparison of text instead of pointers.
        if (std::string_view(c.id) == "bg-ret-checkerboard-floor") config["cols"] = 4;
        EXPECT_EQ(c.measure(draw_background(member, config, 0)), c.expected);
    }
    // Eight columns of 240 px: five rows (the last partly below), lit cells only.
    const auto& arcade = bg("bg-ret-arcade-pixel-glow");
    // Which cells are lit depends on the frame, so only the ceiling of 8 × 5 = 40 is fixed; 1080 /
    // 240 = 4.5 is what makes the fifth row partial. The call also runs the placement checks
    // inside pixels for three different frames.
    for (std::uint32_t frame : {0u, 9u, 31u}) EXPECT_LE(pixels(draw_background(arcade, with(arcade, {{"cols", 8}}), frame)), 40u);
}

TEST(RetroPackDraw, EdgeCases) {
    // A check returns nothing, which lets it use ASSERT. A failed ASSERT leaves just that lambda,
    // and the loop at the end goes on with the next case.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0: the pulse is 1, so the sun's radius is 26u × (1 + 0.06 × intensity) and its glow 1.9 times that.
        {"neon sun at frame 0",
         [&] {
             const auto& grid = bg("bg-ret-neon-grid-horizon");
             const auto fills = all_of<scene::Fill>(draw_background(grid, with(grid, {{"intensity", 0.5}}), 0));
             // The unit u is a hundredth of the frame's height, 10.8 px at 1080p. With intensity
             // 0.5 the radius is 280.8 × 1.03 = 289.224.
             const double R = 26 * 10.8 * (1 + 0.06 * 0.5);
             // Index 2 is the glow and index 3 the disc over it. A fill added earlier in the draw
             // shifts both, and std::get then throws or the radius differs.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(fills[2]->shape).radius, 1.9 * R);
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(fills[3]->shape).radius, R);
         }},
        // With intensity 0 and speed 0 the beat changes nothing in these members.
        {"intensity 0",
         [&] {
             // These six members are listed by hand; a member belongs here only if nothing but
             // intensity and speed ties its picture to the frame number.
             for (const char* id : {"bg-ret-neon-grid-horizon", "bg-ret-vaporwave-sunset", "bg-ret-outrun-road",
                                    "bg-ret-checkerboard-floor", "bg-ret-arcade-pixel-glow",
                                    "bg-ret-synthwave-sun-bars"}) {
                 SCOPED_TRACE(id);
                 const auto& member = bg(id);
                 const auto still = with(member, {{"intensity", 0}, {"speed", 0}});
                 EXPECT_EQ(draw_background(member, still, 0), draw_background(member, still, 7));
                 // The counterpart of the check above: with intensity back at its default and
                 // speed still 0, the same two frames must differ. Without it, a draw that ignored
                 // the beat altogether would pass.
                 const auto lit = with(member, {{"speed", 0}});
                 EXPECT_NE(draw_background(member, lit, 0), draw_background(member, lit, 7));
             }
         }},
        // beatsPerTurn 2 at speed 4 turns twice a beat: half a turn after a quarter beat.
        {"starburst turn",
         [&] {
             const auto& burst = bg("bg-ret-starburst");
             const auto fills = all_of<scene::Fill>(
                 draw_background(burst, with(burst, {{"beatsPerTurn", 2}, {"speed", 4}}), 4, 16));
             // With 16 as the last argument a beat lasts 16 frames, so frame 4 is 0.25 beats in,
             // and 0.25 × 4 / 2 = 0.5 turns, or π radians. The third fill is the first to carry
             // the rotation, and its matrix entry a is the cosine of the angle.
             EXPECT_DOUBLE_EQ(fills[2]->transform.a, std::cos(kPi));
             // The entry e is the horizontal shift, half of 1920, so the rays turn about the
             // middle of the frame and not about its corner.
             EXPECT_DOUBLE_EQ(fills[2]->transform.e, 960);
             // Below 0.5 beats a turn behaves as 0.5.
             EXPECT_EQ(draw_background(burst, with(burst, {{"beatsPerTurn", 0.1}}), 5),
                       draw_background(burst, with(burst, {{"beatsPerTurn", 0.5}}), 5));
         }},
        // Jitter 0: no colour separation and a steady bar at 0.12; intensity 0:
        // no separation, but the bar still flashes with the jitter.
        {"vhs jitter and intensity",
         [&] {
             const auto& vhs = bg("bg-ret-vhs-scanlines");
             const auto steady = draw_background(vhs, with(vhs, {{"jitter", 0}}), 0);
             const double u = 10.8;
             // The tint is the default of tintR in the manifest above. It goes through at_alpha
             // because rects_of compares exactly, and a colour rounded in another way would match
             // nothing.
             const auto red = [](double a) { return component::backgrounds::at_alpha(Color::rgb8(0xff, 0x3b, 0x6b), a); };
             const auto white = [](double a) { return component::backgrounds::at_alpha(Color::white(), a); };
             const auto reds = rects_of(steady, red(0.1));
             // An empty list would let the loop below pass without checking anything, hence the
             // ASSERT.
             ASSERT_FALSE(reds.empty());
             for (const auto& r : reds) {
                 // With no separation the red lines start 2u = 21.6 px left of the frame and end
                 // at its right edge; a shift would move these ends.
                 EXPECT_DOUBLE_EQ(r.x0, -2 * u);
                 EXPECT_DOUBLE_EQ(r.x1, 1920);
             }
             EXPECT_EQ(rects_of(steady, white(0.12)).size(), 1u);
             const auto flat = draw_background(vhs, with(vhs, {{"intensity", 0}}), 0);
             for (const auto& r : rects_of(flat, red(0.1))) EXPECT_DOUBLE_EQ(r.x0, -2 * u);
             // Jitter is left at its default of 0.5 here, so the bar's alpha is 0.12 + 0.125 =
             // 0.245 although intensity is 0.
             EXPECT_EQ(rects_of(flat, white(0.12 + 0.25 * 0.5)).size(), 1u);
             // 40 colour lines and H / 2u scanlines at 1080p.
             EXPECT_EQ(rects_of(flat, Color::rgba8(0, 0, 0, 46)).size(), 50u);
         }},
        // The chevron rows stand at the beat and ease one notch on, odd rows the other way.
        {"chevron offset",
         [&] {
             const auto& chevrons = bg("bg-ret-chevron-march");
             // Returns where the first stroke of row 0 and the first of row 1 begin. A row has
             // eight chevrons of two strokes, so index 16 opens the second row; with another row
             // count the index would have to change.
             const auto tips = [&](std::uint32_t frame) {
                 const auto s = draw_background(chevrons, with(chevrons, {{"rows", 3}}), frame, 16);
                 const auto lines = all_of<scene::StrokeCmd>(s);
                 return std::pair{std::get<scene::Line>(lines[0]->shape).p1.x,
                                  std::get<scene::Line>(lines[16]->shape).p1.x};
             };
             // The spacing is 1.1 times the row height of 360 px, which is 396 px.
             const double sp = 1.1 * 360;
             EXPECT_DOUBLE_EQ(tips(0).first, -sp);
             EXPECT_DOUBLE_EQ(tips(0).second, -sp);
             // Frame 8 of 16 is half a beat, and the ease-out has by then covered 1 − 0.5⁴ =
             // 0.9375 of the notch, or 371.25 px. Row 0 is then at −767.25 and row 1 at −24.75.
             const double eased = sp * (1 - std::pow(0.5, 4));
             EXPECT_DOUBLE_EQ(tips(8).first, -sp - eased);
             EXPECT_DOUBLE_EQ(tips(8).second, -sp + eased);
             // A full beat later the offset starts again from nothing, so the row is back at its
             // first position.
             EXPECT_DOUBLE_EQ(tips(16).first, -sp);
         }},
        // A colour that does not parse draws black; the black sky still gets its vignette.
        {"bad colour",
         [&] {
             const auto& grid = bg("bg-ret-neon-grid-horizon");
             const auto fills = all_of<scene::Fill>(draw_background(grid, with(grid, {{"skyTop", "dusk"}}), 0));
             // The sky is the first fill. Because the bad text stands in for skyTop, the test also
             // shows that it neither throws nor falls back to the default purple.
             EXPECT_EQ(*solid(fills.front()->brush), Color::black());
             // The vignette is the last fill, painted over everything else. If another kind of
             // brush came last, std::get would throw and fail the test.
             const auto& rim = std::get<scene::RadialGradient>(fills.back()->brush);
             EXPECT_EQ(rim.stops.back().color, Color::rgba8(0, 0, 0, 179));
         }},
        // Settings beyond any slider stay bounded: the chevrons and the arcade cells.
        {"huge counts",
         [&] {
             const auto& chevrons = bg("bg-ret-chevron-march");
             // A row count of 1e9 taken literally would never finish in reasonable time. The limit
             // is 65,536 chevrons of two strokes, 131,072 in all; only the ceiling is checked, not
             // the exact number.
             EXPECT_LE(all_of<scene::StrokeCmd>(draw_background(chevrons, with(chevrons, {{"rows", 1e9}}), 0)).size(),
                       2u * 65536u);
             const auto& arcade = bg("bg-ret-arcade-pixel-glow");
             // Here size counts every recorded command, not just fills, and the ceiling is
             // 196,608.
             EXPECT_LE(draw_background(arcade, with(arcade, {{"cols", 1e9}}), 0).size(), 3u * 65536u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
