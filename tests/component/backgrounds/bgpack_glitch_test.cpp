// The glitch pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_glitch.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace glitch = component::backgrounds::bgpack_glitch;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Holds a second, hand-written copy of the pack's ten entries and hands it to expect_manifest
// together with what members() returns. A changed text, default, range or tag in the pack
// therefore needs the same change here.
TEST(GlitchPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Shared by three entries: RGB Split, Datamosh and Corrupt Bars. The views point at string
    // literals, which live for the whole program, so copying the vector into the entries leaves
    // nothing dangling.
    const T harsh = {"mood:aggressive", "mood:gritty", "energy:high", "format:music", "topic:tech"};
    // The long string in each entry has one parameter per line. Numeric rows read key, label,
    // group, default, minimum, maximum, step, so "dots|Dot count|Style|240|60|300|10" starts at
    // 240; colour rows have just key, label and default. The number after the tags is the default
    // intensity. Glitch Cascade alone adds a last value, its default speed of 1.2.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-glx-rgb-split", "RGB Split",
         "A colour field shattered into offset red, green and blue layers that jump apart on every beat. Pure "
         "channel-split glitch.",
         "Glitch", "#ff0040", harsh, 0.8,
         "split|Split amount|Style|0.6|0|1|0.05\nbands|Tear bands|Style|7|1|16|1\nred|Red|#ff0040\n"
         "green|Green|#00ff88\nblue|Blue|#3060ff\nbg|Backdrop|#040008"},
        {"bg-glx-scanlines", "CRT Scanlines",
         "A glowing colour wash behind tight CRT scanlines and a rolling sync bar, flicker spiking on every beat. "
         "Retro-tube energy.",
         "Glitch", "#22ffcc",
         {"mood:dark", "mood:nostalgic", "energy:mid", "format:music", "topic:tech", "topic:retro"}, 0.7,
         "lines|Scanline density|Style|0.5|0.1|1|0.05\nwashTop|Wash top|#0a2f33\nwashBot|Wash bottom|#13063a\n"
         "glow|Glow|#22ffcc\nsyncBar|Sync bar|#ff2e88\nscan|Scanline|#000000"},
        {"bg-glx-datamosh", "Datamosh",
         "A grid of blocky cells with whole rows torn sideways, the displacement slamming hard on every beat. "
         "Compression-artifact chic.",
         "Glitch", "#ff5e00", harsh, 0.85,
         "cols|Columns|Style|22|6|40|1\nrows|Rows|Style|14|4|28|1\nshift|Displacement|Style|0.7|0|1|0.05\n"
         "c1|Colour A|#ff5e00\nc2|Colour B|#00e5ff\nc3|Colour C|#b026ff\nbg|Backdrop|#08020c"},
        {"bg-glx-vhs", "VHS Tracking",
         "A worn VHS tape: horizontal tracking-noise bands, smeared colour bleed and the whole frame jolting "
         "vertically on the beat.",
         "Glitch", "#ff66cc",
         {"mood:gritty", "mood:nostalgic", "energy:mid", "format:music", "topic:retro", "topic:tech"}, 0.75,
         "noise|Noise bands|Style|18|4|40|1\ntapeTop|Tape top|#1a0a2e\ntapeBot|Tape bottom|#06121f\n"
         "bleedA|Bleed A|#ff66cc\nbleedB|Bleed B|#33e6ff\ntrack|Tracking|#fff4e6"},
        {"bg-glx-pixel-sort", "Pixel Sort",
         "Tall vertical streaks of sorted colour, dripping and re-shuffling their lengths on every beat. The classic "
         "pixel-sort glitch.",
         "Glitch", "#00ffd5",
         {"mood:dark", "mood:gritty", "energy:mid", "format:music", "topic:tech", "topic:abstract"}, 0.8,
         "cols|Streak columns|Style|60|16|120|1\nc1|Colour A|#00ffd5\nc2|Colour B|#ff2e88\nc3|Colour C|#ffd000\n"
         "bg|Backdrop|#05030a"},
        {"bg-glx-static", "TV Static",
         "A field of flickering snow dots over a dim wash; density and brightness surge on every beat then settle. "
         "Dead-channel hiss.",
         "Glitch", "#e6f0ff",
         {"mood:gritty", "mood:dark", "energy:high", "format:music", "topic:tech", "topic:retro"}, 0.8,
         "dots|Dot count|Style|240|60|300|10\nsnow|Snow|#e6f0ff\ntint|Beat tint|#3affd0\nbgTop|Wash top|#0a0a12\n"
         "bgBot|Wash bottom|#020205"},
        {"bg-glx-corrupt-bars", "Corrupt Bars",
         "Stacked horizontal data bars flashing through corrupted colours, shifting and re-rolling their pattern on "
         "every beat. Memory-dump aesthetic.",
         "Glitch", "#ff0066", harsh, 0.85,
         "rows|Bar rows|Style|28|8|60|1\nc1|Colour A|#ff0066\nc2|Colour B|#00ddff\nc3|Colour C|#aaff00\n"
         "c4|Colour D|#aa44ff\nbg|Backdrop|#050007"},
        {"bg-glx-wireframe", "Broken Wireframe",
         "Neon wireframe polygons spinning slowly, their edges tearing apart and snapping back into place on every "
         "beat. Glitched vector graphics.",
         "Glitch", "#00ffea",
         {"mood:dark", "mood:mysterious", "energy:mid", "format:music", "topic:tech", "topic:retro"}, 0.8,
         "shapes|Polygon count|Style|7|2|14|1\nsides|Sides|Style|5|3|8|1\nc1|Neon A|#00ffea\nc2|Neon B|#ff00aa\n"
         "c3|Neon C|#ffe600\nbg|Backdrop|#04010a"},
        {"bg-glx-cascade", "Glitch Cascade",
         "Descending columns of character blocks (not real text) that surge, recolour and tear sideways on every "
         "beat. A corrupted code-rain.",
         "Glitch", "#39ff14", {"mood:dark", "mood:gritty", "energy:high", "format:music", "topic:tech"}, 0.85,
         "cols|Columns|Style|36|12|64|1\nrows|Rows|Style|24|8|40|1\nlead|Lead glyph|#eafff0\ntrail|Trail|#39ff14\n"
         "glitch|Glitch tint|#ff2e88\nbg|Backdrop|#02060a",
         1.2},
        {"bg-glx-chroma-pulse", "Chroma Pulse",
         "Concentric rings of split red/green/blue racing outward from the centre on every beat, smearing into "
         "chromatic aberration. Hypnotic glitch sonar.",
         "Glitch", "#ff2e6e",
         {"mood:aggressive", "mood:mysterious", "energy:high", "format:music", "topic:tech", "topic:space"}, 0.85,
         "rings|Live rings|Style|7|2|14|1\naberr|Aberration|Style|0.6|0|1|0.05\nred|Red|#ff2e6e\n"
         "green|Green|#2effa6\nblue|Blue|#2e7bff\nbg|Backdrop|#030008"},
    };
    component::testing::expect_manifest(glitch::members(), expected);
}

// The solid rectangles filled inside Screen layers, in order.
std::vector<scene::Rect> layer_rects(const scene::Scene& s) {
    // Rectangles are copied out, so the result stays valid after a temporary scene is gone; the
    // tear-band case below relies on that.
    std::vector<scene::Rect> out;
    // A counter rather than a flag, so that a fill drawn after an inner layer is popped still
    // counts while the outer one is open. Every pushed layer raises it, whatever its blend mode.
    int depth = 0;
    for (const auto& c : s.commands()) {
        if (std::holds_alternative<scene::PushLayer>(c)) ++depth;
        if (std::holds_alternative<scene::PopLayer>(c)) --depth;
        const auto* f = std::get_if<scene::Fill>(&c);
        if (depth > 0 && f && solid(f->brush))
            if (const auto* r = std::get_if<scene::Rect>(&f->shape)) out.push_back(*r);
    }
    return out;
}

// Takes filled circles of any brush, in drawing order, and copies their centres. Stroked circles
// are not included.
std::vector<scene::Point> circle_centres(const scene::Scene& s) {
    std::vector<scene::Point> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* c = std::get_if<scene::Circle>(&f->shape)) out.push_back(c->center);
    return out;
}

// Solid rectangles of height `height` (to 1e-9).
std::size_t rects_of_height(const scene::Scene& s, double height) {
    // Each test below is a bool, so it adds 0 or 1. The tolerance is needed because height() comes
    // from subtracting two computed edges and may differ from the expected product in its last
    // bits.
    std::size_t n = 0;
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* r = std::get_if<scene::Rect>(&f->shape)) n += solid(f->brush) && std::fabs(r->height() - height) < 1e-9;
    return n;
}

// Runs a table of named checks, each of which redraws a background with a changed configuration
// and queries the recorded scene. Most look for a boundary: the first frame of a beat, a missing
// key, or a value below the schema's minimum that the draw itself has to raise.
TEST(GlitchPackDraw, EdgeCases) {
    const auto& rgb = component::testing::registered_background("bg-glx-rgb-split");
    const auto& scan = component::testing::registered_background("bg-glx-scanlines");
    const auto& mosh = component::testing::registered_background("bg-glx-datamosh");
    const auto& vhs = component::testing::registered_background("bg-glx-vhs");
    const auto& statik = component::testing::registered_background("bg-glx-static");
    const auto& bars = component::testing::registered_background("bg-glx-corrupt-bars");
    const auto& chroma = component::testing::registered_background("bg-glx-chroma-pulse");
    const auto& cascade = component::testing::registered_background("bg-glx-cascade");
    // The lambda returns by value, so a case may erase keys from its configuration without
    // touching the defaults another case sees.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };

    struct Case {
        const char* name;
        // Must return void, because the ASSERT macros leave a failing function with a plain
        // return. A failed ASSERT therefore ends just its own case, and the loop goes on with the
        // next.
        std::function<void()> check;
    };
    const Case cases[] = {
        // The tear bands' places are per-beat decisions: fixed within a tempo period, re-rolled at the next.
        {"K changes only at tempo beats",
         [&] {
             // Their tops and heights (the sideways offset follows the pulse).
             const auto bands = [&](double speed, std::uint32_t frame) {
                 // Left and right edges are left out on purpose: they move with the pulse on every
                 // frame and would make equal beats look different.
                 std::vector<std::pair<double, double>> out;
                 for (const auto& r : layer_rects(draw_background(rgb, with(rgb, {{"speed", speed}}), frame)))
                     out.emplace_back(r.y0, r.y1);
                 return out;
             };
             // K is the whole number of tempo beats passed, frame × speed / 15. Frames 0 and 14
             // both give 0, and frame 15 gives 1.
             EXPECT_EQ(bands(1, 0), bands(1, 14));
             EXPECT_NE(bands(1, 14), bands(1, 15));
             // Speed 2: two tempo beats per song beat (frames 0–7, then 8–14).
             EXPECT_EQ(bands(2, 0), bands(2, 7));
             // 7 × 2 / 15 = 0.93 is still beat 0, while 8 × 2 / 15 = 1.07 is beat 1.
             EXPECT_NE(bands(2, 7), bands(2, 8));
             // Different frames and speeds with the same K give the same bands, so the roll
             // depends on K and not on the frame number.
             EXPECT_EQ(bands(1, 15), bands(2, 8));  // both at K = 1
         }},
        // Frame 0 is a full pulse: with intensity 0 and `dots` 5 (raised to 10) every dot is live.
        {"static at frame 0, dots 5",
         [&] {
             // The schema's minimum for `dots` is 60, but the draw has its own lower bound of 10,
             // which is what takes effect for a value that did not pass through the schema.
             EXPECT_EQ(circle_centres(draw_background(statik, with(statik, {{"dots", 5}, {"intensity", 0}}), 0)).size(),
                       10u);
             EXPECT_EQ(circle_centres(draw_background(statik, with(statik, {{"intensity", 0}}), 0)).size(), 240u);
         }},
        // The snow re-rolls every second frame: frames 2m and 2m + 1 place the same dots.
        {"static snow steps",
         [&] {
             // Frames 4 and 5 share snow step 2; frame 6 begins step 3.
             const auto a = circle_centres(draw_background(statik, defaults(statik), 4));
             const auto b = circle_centres(draw_background(statik, defaults(statik), 5));
             const auto c = circle_centres(draw_background(statik, defaults(statik), 6));
             // The pulse fades between the two frames, so they can have different numbers of live
             // dots. Only the common prefix is compared, and taking the smaller size also keeps
             // std::equal from reading past the end of b.
             const std::size_t n = std::min(a.size(), b.size());
             // Without a lower bound, the comparison would pass on two empty lists.
             ASSERT_GT(n, 100u);
             EXPECT_TRUE(std::equal(a.begin(), a.begin() + n, b.begin()));
             EXPECT_NE(a.front(), c.front());
         }},
        // A missing `rows` reads 0 and is raised to the drawing range: 2 rows of Datamosh, 4 of CorruptBars.
        {"missing rows",
         [&] {
             auto m = defaults(mosh);
             m.erase("rows");
             // Two rows over 1080 px are 540 px each, and a cell fills 0.92 of its row, 496.8 px.
             EXPECT_GT(rects_of_height(draw_background(mosh, m, 3), 0.92 * 540), 0u);
             // Cells of the default 14 rows would be about 71 px high. Finding none shows that a
             // missing key does not fall back to the schema's default.
             EXPECT_EQ(rects_of_height(draw_background(mosh, m, 3), 0.92 * 1080 / 14), 0u);
             auto b = defaults(bars);
             b.erase("rows");
             // Four rows are 270 px each and a bar takes 0.88 of that, 237.6 px. The schema's own
             // minimum is 8 rows, so this bound too belongs to the draw.
             EXPECT_GT(rects_of_height(draw_background(bars, b, 3), 0.88 * 270), 0u);
         }},
        // Every Datamosh cell is drawn twice, one frame width apart.
        {"datamosh wraps",
         [&] {
             const auto s = draw_background(mosh, defaults(mosh), 0);
             std::size_t pairs = 0;
             const auto fills = all_of<scene::Fill>(s);
             // Writing i + 1 < size() rather than i < size() - 1 avoids unsigned wrap-around when
             // there are no fills.
             for (std::size_t i = 0; i + 1 < fills.size(); ++i) {
                 const auto* a = std::get_if<scene::Rect>(&fills[i]->shape);
                 const auto* b = std::get_if<scene::Rect>(&fills[i + 1]->shape);
                 // Relies on a cell and its copy being recorded one directly after the other. The
                 // exact comparison expects the copy's left edge to be the first one's plus 1920
                 // in the same double arithmetic. Neighbours that are not such a pair are skipped.
                 if (!a || !b || a->y0 != b->y0 || b->x0 != a->x0 + 1920) continue;
                 EXPECT_EQ(fills[i]->brush, fills[i + 1]->brush);
                 ++pairs;
             }
             // The default grid has 22 × 14 = 308 cells. The low bound just makes sure that the
             // brush check ran on many pairs.
             EXPECT_GT(pairs, 50u);
         }},
        // One ring: born at the centre on the beat (radius 0, not drawn), grown to 0.8 R × the beat's fraction.
        {"chroma pulse, one ring",
         [&] {
             // One ring is below the schema's minimum of 2, yet the draw accepts it, which leaves
             // a single birth time to reason about.
             const auto cfg = with(chroma, {{"rings", 1}});
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(chroma, cfg, 0)).size(), 0u);
             const auto s = draw_background(chroma, cfg, 7);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // One stroke per colour channel. Index 1 is the green one, recognisable below by the
             // default #2effa6, and it has the ring's plain radius.
             ASSERT_EQ(strokes.size(), 3u);
             // Frame 7 is 7/15 of the beat, so the radius is 1536 × 7/15 = 716.8 px.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(strokes[1]->shape).radius, 0.8 * 1920 * (7 / 15.0));
             EXPECT_EQ(*solid(strokes[1]->brush), Color::rgba8(0x2e, 0xff, 0xa6, 58));  // 0.8 × (8/15)² × 255 = 58.03
         }},
        // A missing `lines` reads 0.1: rows every 3.14 units (33.912 px), half as thick, in `scan` at 82/255.
        {"scanlines density floor",
         [&] {
             auto c = defaults(scan);
             c.erase("lines");
             const auto s = draw_background(scan, c, 0);
             // 1080 / 33.912 = 31.85, so a 32nd row starts at 1051.3 px, still inside the frame.
             // The extra parentheses keep the macro from splitting its argument at the comma
             // between the template arguments.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Rect>(s, Color::rgba8(0, 0, 0, 82))), 32u);
             EXPECT_EQ(rects_of_height(s, 0.5 * 3.14 * 10.8), 32u);
         }},
        // Intensity 0 still jolts: both layers clip to the frame moved by dy, the contents stay.
        {"vhs jolt",
         [&] {
             const auto s = draw_background(vhs, with(vhs, {{"intensity", 0}}), 0);
             const auto layers = all_of<scene::PushLayer>(s);
             ASSERT_EQ(layers.size(), 2u);
             // f is the vertical translation of the affine transform. Comparing with a pure
             // translate below also rules out scaling and sideways movement.
             const double dy = layers[0]->transform.f;
             EXPECT_NE(dy, 0);
             EXPECT_EQ(layers[0]->transform, scene::Affine::translate(0, dy));
             EXPECT_EQ(layers[1]->transform, layers[0]->transform);
             // The clip is given in the layer's own coordinates as the unmoved frame; the
             // transform is what shifts it by dy.
             EXPECT_EQ(layers[0]->clip, scene::Shape(scene::Rect{0, 0, 1920, 1080}));
         }},
        // Cascade starts at tempo speed 1.2; a missing speed runs at 0.25.
        {"cascade speed",
         [&] {
             auto c = defaults(cascade);
             c.erase("speed");
             // Compares whole scenes at frame 20, since at frame 0 no time has passed and speed
             // would make no difference.
             EXPECT_EQ(draw_background(cascade, c, 20), draw_background(cascade, with(cascade, {{"speed", 0.25}}), 20));
             // By frame 20 speed 1.2 has passed 1.6 tempo beats and speed 1 has passed 1.33. Both
             // are in the second beat, so the scenes differ by their place within it.
             EXPECT_NE(draw_background(cascade, defaults(cascade), 20),
                       draw_background(cascade, with(cascade, {{"speed", 1}}), 20));
         }},
    };
    for (const auto& c : cases) {
        // Adds the case's name to each failure message, which would otherwise show just a line
        // inside a lambda.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
