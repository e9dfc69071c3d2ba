// The audio pack: its manifest, the arc helper and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_audio.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "component/config_read.h"
#include "util/numeric.h"

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace audio = component::backgrounds::bgpack_audio;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Each row gives, in order, the id, name, description, category, accent colour, tags, default
// intensity and the parameter table as one string. That string has a line per parameter: a slider
// reads key|label|group|default|min|max|step, a toggle ends after its default, and a colour has
// just key|label|value. So "gap|Bar gap|Style|0.3|0|0.8|0.05" is a slider starting at 0.3 that
// runs from 0 to 0.8 in steps of 0.05. A changed default must be changed here and in the draw
// cases below that spell the number out.
TEST(AudioPackManifest, MembersMatchTheTables) {
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-aud-spectrum", "Spectrum Bars",
         "A classic bottom equalizer: a row of coloured bars leaping on every beat. Pure music energy.", "Audio",
         "#f43f5e", {"mood:euphoric", "mood:uplifting", "energy:high", "format:music", "topic:party"}, 0.8,
         "bars|Bar count|Style|48|8|96|1\ngap|Bar gap|Style|0.3|0|0.8|0.05\n"
         "sens|Beat sensitivity|Motion|0.8|0|1|0.05\nlow|Bass|#f43f5e\nmid|Mid|#f59e0b\nhigh|Treble|#22d3ee\n"
         "bgTop|Sky|#11071c\nbgBot|Floor|#02010a"},
        {"bg-aud-mirror-eq", "Mirrored Equalizer",
         "Bars growing symmetrically up and down from a glowing center line, slamming on the beat.", "Audio",
         "#a855f7", {"mood:euphoric", "mood:epic", "energy:high", "format:music", "topic:party"}, 0.85,
         "bars|Bar count|Style|56|8|96|1\ngap|Bar gap|Style|0.25|0|0.8|0.05\n"
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\ncolA|Edge|#a855f7\ncolB|Core|#22d3ee\n"
         "line|Center line|#fde047\nbg|Backdrop|#060011"},
        {"bg-aud-radial-ring", "Radial Visualizer",
         "A ring of spectrum bars radiating outward from a pulsing core, exploding on every beat.", "Audio",
         "#22d3ee", {"mood:euphoric", "mood:epic", "energy:high", "format:music", "topic:party"}, 0.85,
         "bars|Bar count|Style|72|12|96|1\nradius|Ring radius|Style|26|12|42|1\n"
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\nspin|Beats / spin|Motion|24|4|64|1\ncolA|Inner|#22d3ee\n"
         "colB|Outer|#a855f7\ncore|Core|#ffffff\nbg|Backdrop|#050010"},
        {"bg-aud-scope", "Oscilloscope",
         "A glowing waveform line tracing across the screen, its amplitude leaping with every beat.", "Audio",
         "#4ade80",
         {"mood:focused", "mood:mysterious", "energy:mid", "format:music", "format:podcast", "topic:tech"}, 0.8,
         "amp|Amplitude|Style|0.6|0.1|1|0.05\ndetail|Detail|Style|64|16|96|1\n"
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\ngrid|Show grid|Style|true\nwave|Wave|#4ade80\n"
         "glow|Glow|#22d3ee\ngridC|Grid|#123018\nbg|Screen|#020a05"},
        {"bg-aud-vu", "VU Meters",
         "A pair of warm analog VU meters, needles swinging into the red on the beat. Vintage hi-fi.", "Audio",
         "#f59e0b",
         {"mood:nostalgic", "mood:warm", "energy:mid", "format:music", "format:podcast", "topic:retro"}, 0.8,
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\ndial|Dial|#f4e8c1\nneedle|Needle|#1a1207\n"
         "safe|Safe arc|#3f9c4a\nred|Red arc|#e11d48\nbg|Panel|#1a1208"},
        {"bg-aud-circular", "Circular Spectrum",
         "A liquid radial blob whose rippling outline is driven by the spectrum, swelling on the beat.", "Audio",
         "#ec4899", {"mood:euphoric", "mood:dreamy", "energy:high", "format:music", "topic:party"}, 0.85,
         "points|Resolution|Style|80|24|96|1\nradius|Base radius|Style|30|14|46|1\n"
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\nspin|Beats / spin|Motion|32|4|64|1\ninner|Inner|#fde047\n"
         "outer|Outer|#ec4899\nring|Outline|#ffffff\nbg|Backdrop|#0a0118"},
        {"bg-aud-pillars", "Bar Pillars",
         "Faux-3D pillars marching toward a horizon, heights leaping with the beat. A digital cityscape.", "Audio",
         "#38bdf8", {"mood:epic", "mood:focused", "energy:high", "format:music", "topic:city", "topic:tech"}, 0.85,
         "bars|Pillar count|Style|40|8|80|1\ngap|Pillar gap|Style|0.2|0|0.7|0.05\n"
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\ntop|Pillar top|#38bdf8\nside|Pillar side|#1e3a8a\n"
         "sky|Sky|#0b1736\nground|Ground|#040814"},
        {"bg-aud-pulse-rings", "Pulse Rings",
         "Concentric shockwaves born on every beat, racing outward and fading. Sonar for sound.", "Audio", "#06b6d4",
         {"mood:focused", "mood:euphoric", "energy:high", "format:music", "topic:tech"}, 0.8,
         "rings|Live rings|Style|6|2|12|1\nthick|Ring thickness|Style|0.5|0.1|1|0.05\ncolA|Near|#06b6d4\n"
         "colB|Far|#7c3aed\ncore|Core flash|#ffffff\nbg|Backdrop|#02040c"},
        {"bg-aud-dot-grid", "Frequency Dot Grid",
         "A grid of dots lighting up column by column to a fake spectrum, the whole field flashing on beat.", "Audio",
         "#f472b6",
         {"mood:playful", "mood:euphoric", "energy:high", "format:music", "topic:tech", "topic:party"}, 0.85,
         "cols|Columns|Style|32|8|64|1\nrows|Rows|Style|18|4|40|1\nsens|Beat sensitivity|Motion|0.85|0|1|0.05\n"
         "lo|Low|#1e293b\nhi|Lit|#f472b6\npeak|Peak|#fde047\nbg|Backdrop|#060010"},
        {"bg-aud-ribbon", "Waveform Ribbon",
         "A thick liquid waveform band scrolling sideways and swelling on the beat. Smooth and hypnotic.", "Audio",
         "#8b5cf6", {"mood:dreamy", "mood:focused", "energy:mid", "format:music", "topic:abstract"}, 0.8,
         "detail|Detail|Style|72|24|96|1\nthick|Band thickness|Style|0.5|0.1|1|0.05\n"
         "sens|Beat sensitivity|Motion|0.85|0|1|0.05\ncolA|Band A|#8b5cf6\ncolB|Band B|#ec4899\n"
         "bgTop|Top|#0a0518\nbgBot|Bottom|#02010a"},
    };
    component::testing::expect_manifest(audio::members(), expected);
}

// The arc is a polyline of 48 segments, hence 49 points. Radius 0 puts them all on the centre (10,
// 20), and the count must not shrink for it.
TEST(AudioPackArc, FortyNinePointsEvenAtZeroSize) {
    for (const double r : {0.0, 50.0}) {
        scene::Scene s;
        // The arguments after the radius are the start angle 1, the end angle 0 and the stroke
        // width 0. With r = 50 the path starts at x = 10 + 50 cos 1 ≈ 37.02 and ends at y = 20.
        audio::stroke_arc(s, Color::white(), 10, 20, r, 1, 0, 0);
        const auto strokes = all_of<scene::StrokeCmd>(s);
        // This has to be an ASSERT because strokes[0] is read next; an EXPECT would carry on and
        // index an empty vector.
        ASSERT_EQ(strokes.size(), 1u);
        const auto& path = std::get<scene::Path>(strokes[0]->shape);
        ASSERT_EQ(path.points.size(), 49u);
        EXPECT_EQ(path.verbs.front(), scene::Path::Verb::Move);
        EXPECT_EQ(path.verbs.back(), scene::Path::Verb::Line);
        // a1 below a0 runs back from angle 1 to angle 0.
        EXPECT_DOUBLE_EQ(path.points[0].x, 10 + r * std::cos(1.0));
        EXPECT_DOUBLE_EQ(path.points[48].y, 20 + r * std::sin(0.0));
        // A zero width is recorded as given: the stroke is neither dropped nor widened.
        EXPECT_EQ(strokes[0]->style.width, 0);
    }
}

// The rectangle fills whose brush is a linear gradient, but for the
// backdrop (the bar bodies and reflections of SpectrumBars, the bars of
// MirrorEq).
std::vector<scene::Rect> gradient_rects(const scene::Scene& s) {
    // The rectangles are copied out, so callers can pass a temporary scene and keep the result.
    // They stay in the order all_of gives them, which the cases rely on when they take index 0 as
    // the bar and index 1 as its reflection. The backdrop is told apart by its corner at (0, 0)
    // alone, so a bar starting exactly there would be left out as well.
    std::vector<scene::Rect> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* r = std::get_if<scene::Rect>(&f->shape);
            r && std::holds_alternative<scene::LinearGradient>(f->brush) && !(r->x0 == 0 && r->y0 == 0))
            out.push_back(*r);
    return out;
}

// The level of element 0 at position 0 on frame 0: pulse 1, wave 0.5 and
// the noise cell_hash(0, 0), in the order the draw multiplies them.
double level_at_frame0(double sens) {
    // The hash of cell (0, 0) is written as its plain seed 13, so a change to how cells are hashed
    // shows up as a wrong bar height in the cases that use this level.
    const double n = component::hash01(13);
    // The literal 1 and 0 hold the place of terms that change with time or position, so the
    // factors can be compared with the draw one by one. For sens 0.8 the first four give 1.18 ×
    // 1.38 × 1 × 0.725 ≈ 1.181; a noise of 0.5 would then give a level of about 0.59.
    const double L = (0.7 + 0.6 * sens) * (0.35 + 1 * (0.55 + 0.6 * sens)) * (1 - 0.45 * 0) * (0.45 + 0.55 * 0.5) *
                     (0.25 + 0.5 * n);
    // The floor of 0.04 is what keeps a silent bar visible, and the ceiling of 1 keeps a bar
    // within the height its draw allots.
    return num::clamp(L, 0.04, 1.0);
}

// Adds one for each fill whose brush is a radial gradient, whatever its shape. The VU case reads
// the number of lit lamps from this total, so a new radial fill in that draw shifts its expected
// counts.
std::size_t radial_fills(const scene::Scene& s) {
    std::size_t n = 0;
    for (const auto* f : all_of<scene::Fill>(s)) n += std::holds_alternative<scene::RadialGradient>(f->brush);
    return n;
}

double distance(scene::Point a, scene::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Silences every level: 0.7 + 0.6 × sens is (about) 0, so each level sits at its floor 0.04.
constexpr double kSilent = -7.0 / 6.0;

// Most expected numbers here assume the default canvas of 1920 × 1080, the default 15 frames per
// beat, and the manifest defaults for each key a case leaves alone. Where a case depends on
// another beat length or size, it passes them after the frame number.
TEST(AudioPackDraw, EdgeCases) {
    // The backgrounds are looked up by id in the registry, so these cases also depend on the pack
    // being registered. The references are captured by the lambdas below, which run before this
    // function returns.
    const auto& spectrum = component::testing::registered_background("bg-aud-spectrum");
    const auto& mirror = component::testing::registered_background("bg-aud-mirror-eq");
    const auto& radial = component::testing::registered_background("bg-aud-radial-ring");
    const auto& scope = component::testing::registered_background("bg-aud-scope");
    const auto& vu = component::testing::registered_background("bg-aud-vu");
    const auto& circular = component::testing::registered_background("bg-aud-circular");
    const auto& pillars = component::testing::registered_background("bg-aud-pillars");
    const auto& rings = component::testing::registered_background("bg-aud-pulse-rings");
    const auto& dots = component::testing::registered_background("bg-aud-dot-grid");
    // Returns the default configuration with one key removed, to show what the draw does when a
    // value is absent. The schema default is not put back: without "bars" a single bar is drawn
    // although the default is 48, and without "grid" the grid is off although its default is true.
    const auto without = [](const component::Background& bg, const char* key) {
        auto c = bg.schema().default_config();
        c.erase(key);
        return c;
    };

    struct Case {
        const char* name;
        // The check returns void because the ASSERT macros leave the enclosing function with a
        // plain return. Here that function is the lambda, so a fatal failure ends its own case and
        // the rest still run.
        std::function<void()> check;
    };
    const Case cases[] = {
        // No `bars`: one bar over (1 − gap) of the width, at the frame-0 level.
        {"spectrum without bars",
         [&] {
             const auto rects = gradient_rects(draw_background(spectrum, without(spectrum, "bars"), 0));
             ASSERT_EQ(rects.size(), 2u);  // the body and its reflection
             // The bar is 1920 × 0.7 = 1344 wide and centred, from x = 288 to 1632. Its foot is at
             // 0.94 × 1080 = 1015.2, which leaves room beneath for the reflection.
             const double bw = 1920 * (1 - 0.3), yb = 0.94 * 1080;
             EXPECT_DOUBLE_EQ(rects[0].x0, (1920 - bw) / 2);
             EXPECT_DOUBLE_EQ(rects[0].x1, (1920 - bw) / 2 + bw);
             EXPECT_DOUBLE_EQ(rects[0].y1, yb);
             EXPECT_DOUBLE_EQ(rects[0].y0, yb - 0.78 * 1080 * level_at_frame0(0.8));
         }},
        {"mirror without bars",
         [&] {
             const auto rects = gradient_rects(draw_background(mirror, without(mirror, "bars"), 0));
             ASSERT_EQ(rects.size(), 1u);
             EXPECT_DOUBLE_EQ(rects[0].x1 - rects[0].x0, 1920 * (1 - 0.25));
             // The mirrored bar reaches the same distance above and below the middle line at 540,
             // so e is half its height, at most 0.44 × 1080 = 475.2.
             const double e = 0.44 * 1080 * level_at_frame0(0.85);
             EXPECT_DOUBLE_EQ(rects[0].y0, 540 - e);
             EXPECT_DOUBLE_EQ(rects[0].y1, 540 + e);
         }},
        // A gap beyond its clamp behaves as the clamp; at 0.8 a bar is a fifth of its slot.
        {"gap beyond the clamp",
         [&] {
             // Comparing whole scenes proves the clamp without knowing where any bar lies. The
             // draw applies this limit itself, since the configuration passed in still holds 0.95.
             EXPECT_EQ(draw_background(spectrum, with(spectrum, {{"gap", 0.95}}), 4),
                       draw_background(spectrum, with(spectrum, {{"gap", 0.8}}), 4));
             EXPECT_EQ(draw_background(pillars, with(pillars, {{"gap", 0.9}}), 4),
                       draw_background(pillars, with(pillars, {{"gap", 0.7}}), 4));
             // Below the limit the gap must change the picture; without this check, the equality
             // above would also hold for a draw that ignored the gap.
             EXPECT_NE(draw_background(pillars, with(pillars, {{"gap", 0.6}}), 4),
                       draw_background(pillars, with(pillars, {{"gap", 0.7}}), 4));
             // Ten bars give slots of 1920 / 10 = 192, and a gap of 0.8 leaves a bar 38.4 wide.
             const auto rects = gradient_rects(draw_background(spectrum, with(spectrum, {{"gap", 0.8}, {"bars", 10}}), 0));
             EXPECT_DOUBLE_EQ(rects[0].x1 - rects[0].x0, 192 * (1 - 0.8));
         }},
        // A silent bar is 0.0312 H tall with a reflection; on a short frame it
        // is 2 px and its reflection (0.8 px) is not drawn.
        {"bar at the floor level",
         [&] {
             // With one bar at the floor level the height is 842.4 × 0.04 = 33.696, and the
             // reflection is 0.4 of that, about 13.48.
             const auto tall = gradient_rects(
                 draw_background(spectrum, with(spectrum, {{"bars", 1}, {"sens", kSilent}}), 0));
             ASSERT_EQ(tall.size(), 2u);
             EXPECT_DOUBLE_EQ(tall[0].y1 - tall[0].y0, 0.78 * 1080 * 0.04);
             EXPECT_NEAR(tall[1].y1 - tall[1].y0, 0.4 * (0.78 * 1080 * 0.04), 1e-9);
             // On a canvas 40 high the same bar would be 31.2 × 0.04 = 1.248 tall, so the 2 px
             // minimum takes over. Its reflection would be 0.4 × 2 = 0.8 and is left out, which is
             // why one rectangle remains.
             const auto flat = gradient_rects(
                 draw_background(spectrum, with(spectrum, {{"bars", 1}, {"sens", kSilent}}), 0, 15, 1920, 40));
             ASSERT_EQ(flat.size(), 1u);
             EXPECT_DOUBLE_EQ(flat[0].y1 - flat[0].y0, 2);
         }},
        // The left needle at exactly 0.72 lights no lamp; just above, it does.
        // Radial fills: two halos, the lamps, the vignette.
        {"vu lamp at 0.72",
         [&] {
             // At frame 0 the needle is 0.18 + 0.175 + 0.45 + 0.4 × sens = 0.805 + 0.4 × sens, so
             // −0.2125 gives 0.72 on paper. In doubles the sum may land a hair beside it.
             double sens = -0.2125;
             // This repeats the left needle's formula at frame 0, zero terms included. It has to
             // round as the draw does, because the case tests a strict comparison at one exact
             // value.
             const auto needle = [](double s) {
                 return num::clamp(0.18 + 0.35 * (0.5 + 0.5 * std::sin(0.0 + 0.5 * 0)) + 1 * (0.45 + 0.4 * s), 0.0, 1.0);
             };
             // Moves sens by one representable double at a time until the needle equals 0.72
             // exactly. The bound of eight steps keeps the loop finite, and the ASSERT after it
             // stops the case if no such value was found.
             for (int step = 0; step < 8 && needle(sens) != 0.72; ++step)
                 sens = std::nextafter(sens, needle(sens) < 0.72 ? 1.0 : -1.0);
             ASSERT_EQ(needle(sens), 0.72);
             // Four fills are two halos, the vignette and one lamp, which belongs to the right
             // meter. Raising sens by 0.01 lifts the left needle to about 0.724 and adds the
             // fifth.
             EXPECT_EQ(radial_fills(draw_background(vu, with(vu, {{"sens", sens}}), 0)), 4u);
             EXPECT_EQ(radial_fills(draw_background(vu, with(vu, {{"sens", sens + 0.01}}), 0)), 5u);
             // Late in the beat the lamp's radius 0.4 S × p is 0.3 or less: nothing.
             EXPECT_EQ(radial_fills(draw_background(vu, with(vu, {{"sens", 1e4}}), 14, 15)), 3u);
         }},
        // One ring crosses from the centre to 0.75 × max(W, H) once per period.
        {"one pulse ring",
         [&] {
             // Collects the radii of all strokes at a given frame, with a beat of 10 frames so
             // that half a period falls on a whole frame.
             const auto at = [&](std::uint32_t frame) {
                 std::vector<double> radii;
                 for (const auto* c : all_of<scene::StrokeCmd>(draw_background(rings, with(rings, {{"rings", 1}}), frame, 10)))
                     radii.push_back(std::get<scene::Circle>(c->shape).radius);
                 return radii;
             };
             // At the start of its period the ring has radius 0, and neither it nor its halo is
             // drawn.
             EXPECT_TRUE(at(0).empty());
             // Halfway through, the radius is 0.5 × 0.75 × 1920 = 720. Frame 15 is one full period
             // later and must give the same radii, which shows that the ring starts again from the
             // centre.
             EXPECT_EQ(at(5), (std::vector<double>{720, 720}));  // the ring and its halo
             EXPECT_EQ(at(15), (std::vector<double>{720, 720}));
         }},
        // Radius 0: spokes start at the centre, the core ring has radius 0, the disc 0.4.
        {"radial ring radius 0",
         [&] {
             // Radius 0 lies below the slider's minimum of 12, and the draw takes it as it is. The
             // scene must still hold 72 spokes, the default bar count, followed by the core ring
             // as the last stroke.
             const auto s = draw_background(radial, with(radial, {{"radius", 0}}), 3);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 73u);
             for (std::size_t i = 0; i < 72; ++i) {
                 const auto line = std::get<scene::Line>(strokes[i]->shape);
                 EXPECT_DOUBLE_EQ(line.p0.x, 960);
                 EXPECT_DOUBLE_EQ(line.p0.y, 540);
                 // Spokes on a ring without circumference have no arc to share, yet each keeps a
                 // width of 1.5.
                 EXPECT_EQ(strokes[i]->style.width, 1.5);
             }
             EXPECT_EQ(std::get<scene::Circle>(strokes[72]->shape).radius, 0);
             const auto fills = all_of<scene::Fill>(s);
             // The core disc is found by counting back from the end, as the second to last fill,
             // so anything drawn after it moves this index.
             EXPECT_EQ(std::get<scene::Circle>(fills[fills.size() - 2]->shape).radius, 0.4);
         }},
        // Counts below their floor: a 2 × 2 dot grid; a silent grid still holds every dot.
        {"dot grid floors",
         [&] {
             // Both counts are raised to 2 by the draw, whether they are too small or negative, so
             // 1 × −5 becomes 2 × 2.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(
                           draw_background(dots, with(dots, {{"cols", 1}, {"rows", -5}}), 0))),
                       4u);
             const auto silent = draw_background(dots, with(dots, {{"sens", kSilent}}), 0);
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(silent)), 32u * 18u);
         }},
        // The ring index mirrors: element i and N − i take the same level.
        {"circular mirror",
         [&] {
             // Three points are raised to 12. Frame 21 lies inside the second beat, away from the
             // start, where time terms could cancel and hide a difference.
             const auto s = draw_background(circular, with(circular, {{"points", 3}}), 21);
             // Keeps a pointer to the last filled path, which is the blob. It points into s, so s
             // must stay alive for the rest of the case.
             const scene::Path* outline = nullptr;
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* p = std::get_if<scene::Path>(&f->shape)) outline = p;
             ASSERT_TRUE(outline);
             ASSERT_EQ(outline->points.size(), 12u);
             const scene::Point c{960, 540};
             // Points 0 and 6 are their own mirror images, so the pairs are 1 with 11 up to 5 with
             // 7. Distances from the centre are compared because the blob turns, which moves the
             // points but not their radii.
             for (std::size_t i = 1; i < 6; ++i)
                 EXPECT_NEAR(distance(outline->points[i], c), distance(outline->points[12 - i], c), 1e-9);
         }},
        // The grid is 17 + 10 lines, drawn only when the toggle is on.
        {"scope grid",
         [&] {
             // The 27 grid lines and the two strokes of the wave make 29; with the grid off those
             // two remain.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(scope, scope.schema().default_config(), 0)).size(), 29u);
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(scope, with(scope, {{"grid", false}}), 0)).size(), 2u);
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(scope, without(scope, "grid"), 0)).size(), 2u);
         }},
        // Speed 0 or below behaves as 0.25; intensity is not read.
        {"speed floor and intensity",
         [&] {
             // The draw limits speed itself, so a negative value neither runs the rings backwards
             // nor stops them. Frame 37 is well into the motion, where a different speed would
             // show.
             EXPECT_EQ(draw_background(rings, with(rings, {{"speed", -1}}), 37),
                       draw_background(rings, with(rings, {{"speed", 0.25}}), 37));
             EXPECT_EQ(draw_background(scope, with(scope, {{"intensity", 0}}), 37),
                       draw_background(scope, with(scope, {{"intensity", 1}}), 37));
         }},
        // A bad colour draws black.
        {"bad colour",
         [&] {
             // A colour name is not accepted as a colour value here. The backdrop is the first
             // fill, so its brush shows the fallback.
             const auto s = draw_background(radial, with(radial, {{"bg", "navy"}}), 0);
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), Color::black());
         }},
    };
    for (const auto& c : cases) {
        // The trace adds the case's name to any failure message, since the checks share this one
        // call site.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace

// The two dial faces sit side by side inside the frame at any shape: in a
// tall frame they shrink to 0.18 of the width instead of overlapping; where
// 0.3 of the height already fits (16:9 and wider) they keep it.
TEST(AudioPackDraw, VuDialsSitSideBySide) {
    const auto& vu = component::testing::registered_background("bg-aud-vu");
    struct Case {
        std::uint32_t w, h;
        double radius;
    };
    // The radius is the smaller of 0.3 H and 0.18 W, but at least 40. The two limits meet at W / H
    // = 5 / 3: 1920 × 1080 takes 324 rather than 345.6, while 1440 × 1080 takes 259.2 rather than
    // 324. For 120 × 200 they give 60 and 21.6, so the minimum of 40 applies.
    const Case cases[] = {
        {1920, 1080, 0.3 * 1080}, {2560, 1080, 0.3 * 1080}, {1080, 1920, 0.18 * 1080},
        {1080, 1080, 0.18 * 1080}, {1440, 1080, 0.18 * 1440}, {120, 200, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        std::vector<scene::Circle> faces;
        for (const auto* f : all_of<scene::Fill>(draw_background(vu, vu.schema().default_config(), 3, 15, c.w, c.h)))
            if (const auto* circle = std::get_if<scene::Circle>(&f->shape); circle && circle->radius > 0.5 * c.radius)
                faces.push_back(*circle);  // not the needles' pivots
        // Unlike in the case table above, this ASSERT sits in the test body itself, so a wrong
        // number of faces ends the loop and the remaining shapes are not checked.
        ASSERT_EQ(faces.size(), 2u);
        for (const scene::Circle& f : faces) EXPECT_DOUBLE_EQ(f.radius, c.radius);
        EXPECT_DOUBLE_EQ(faces[0].center.x, 0.3 * c.w);
        EXPECT_DOUBLE_EQ(faces[1].center.x, 0.7 * c.w);
        // With centres at 0.3 W and 0.7 W and a radius of at most 0.18 W, the faces stay at least
        // 0.04 W apart and 0.12 W from the sides. The minimum of 40 breaks that: at width 120 the
        // centres are 36 and 84, so the faces overlap and the left one starts at −4.
        if (c.radius > 40) {  // above the smallest size
            EXPECT_LE(faces[0].center.x + faces[0].radius, faces[1].center.x - faces[1].radius);
            EXPECT_GE(faces[0].center.x - faces[0].radius, 0);
        }
    }
}
