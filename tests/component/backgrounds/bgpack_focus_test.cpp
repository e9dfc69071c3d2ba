// The focus pack: its manifest, its motion rules and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_focus.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "clamped_motion.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace focus = component::backgrounds::bgpack_focus;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Compares the pack's members with a literal table of ids, texts, tags, numbers and settings.
// Settings lines use the same layout as in the doodle pack's test: a number ends with default,
// minimum, maximum and step, a colour with its hex value.
TEST(FocusPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Used by the first row alone. The other rows spell their tags out, even where they differ
    // from this list by a single topic.
    const T calm = {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music"};
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-foc-horizon", "Breathing Horizon",
         "A vast dark field with a faint band of horizon glow that very slowly inhales and exhales over several beats. "
         "Calm and grounding for long sessions.",
         "Focus", "#1e3a5f", calm, 0.5,
         "glow|Horizon glow|#2c5f8a\nsky|Sky|#05070d\nground|Ground|#020308\n"
         "level|Horizon height|Style|0.62|0.4|0.85|0.01",
         0.4},
        {"bg-foc-pool", "Color Pool",
         "A single deep radial pool of colour that very slowly shifts its hue and size, set in near-black. Hypnotic "
         "and steady for ambient long-form.",
         "Focus", "#3b2a6b",
         {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "format:music", "topic:abstract"}, 0.5,
         "colA|Pool A|#3b2a6b\ncolB|Pool B|#1e4f6b\ncolC|Pool C|#5a2a52\nbg|Field|#040409", 0.4},
        {"bg-foc-dunes", "Dune Layers",
         "Overlapping smooth dark dune curves with a faint rim light, parallax-drifting at glacial speeds. Layered "
         "depth that stays calm behind text.",
         "Focus", "#1b2a3a",
         {"mood:calm", "mood:mysterious", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.5,
         "layers|Dune layers|Style|5|3|8|1\nrim|Rim light|#3a5a7a\ndune|Dune|#0a121c\nsky|Sky|#070b14", 0.4},
        {"bg-foc-eclipse", "Eclipse",
         "A dark disc ringed by a thin corona of light that brightens only fractionally on the beat. Minimal, focused "
         "and atmospheric.",
         "Focus", "#5a4a7a",
         {"mood:dark", "mood:mysterious", "energy:low", "format:podcast", "format:music", "topic:space"}, 0.5,
         "corona|Corona|#8a7ab5\ndisc|Disc|#020205\nbg|Field|#06060c\nsize|Disc size|Style|0.5|0.3|0.7|0.01", 0.5},
        {"bg-foc-bands", "Band Drift",
         "Wide horizontal soft-edged tonal bands sliding past each other at different glacial speeds. Quiet, layered "
         "motion that never distracts.",
         "Focus", "#24405a",
         {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music", "topic:abstract"}, 0.5,
         "bands|Bands|Style|5|3|9|1\ncolA|Band A|#1c3450\ncolB|Band B|#2a2a52\nbg|Field|#04060c", 0.4},
        {"bg-foc-embers", "Ember Field",
         "A near-black field scattered with a handful of distant warm embers that slowly fade in and out. Sparse, "
         "cozy and very low-key.",
         "Focus", "#7a3a1a", {"mood:warm", "mood:calm", "energy:low", "format:podcast", "format:music"}, 0.5,
         "count|Embers|Style|18|6|40|1\nwarm|Ember warm|#c2682a\nhot|Ember hot|#e8a85a\nbg|Field|#060302", 0.5},
        {"bg-foc-rings", "Concentric Breath",
         "Extremely faint concentric rings expanding outward like very slow ripples on still water. Meditative and "
         "barely-there.",
         "Focus", "#1f4a4a",
         {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music", "topic:water"}, 0.5,
         "rings|Rings|Style|6|3|12|1\nring|Ring|#2f6a6a\nbg|Field|#04080a", 0.5},
        {"bg-foc-veil", "Veil",
         "A single soft curtain of light, aurora-like but dimmer and far slower, swaying gently at one edge of a dark "
         "field.",
         "Focus", "#2a6a5a", {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "format:music"}, 0.5,
         "veilA|Veil top|#2f7a6a\nveilB|Veil bottom|#3a4a8a\nbg|Field|#04060a", 0.4},
        {"bg-foc-tide", "Night Tide",
         "A barely-visible dark sea horizon with a slow specular moon-path shimmering on the water. Deeply calm for "
         "sleep and relax audio.",
         "Focus", "#2a4a6a",
         {"mood:calm", "mood:melancholy", "energy:low", "format:podcast", "format:music", "topic:water"}, 0.5,
         "moon|Moon path|#9ab2cc\nsea|Sea|#05101c\nsky|Sky|#070a14\nlevel|Horizon height|Style|0.5|0.35|0.7|0.01",
         0.5},
        {"bg-foc-orbit", "Slow Orbit",
         "Two dim soft orbs slowly orbiting each other over minutes, their rotation gently beat-locked. Quiet "
         "celestial motion for deep work.",
         "Focus", "#3a4a7a",
         {"mood:dreamy", "mood:mysterious", "energy:low", "format:podcast", "format:music", "topic:space"}, 0.5,
         "orbA|Orb A|#3a5a8a\norbB|Orb B|#6a3a7a\nbg|Field|#04050b\nradius|Orbit radius|Style|0.22|0.1|0.4|0.01",
         0.5},
    };
    // The member list is handed over whole, so a background added to the pack needs a row here
    // too.
    component::testing::expect_manifest(focus::members(), expected);
}

// Passes the pack's full member list to the shared check instead of naming ids, so the speed and
// intensity limits are asked of the pack as a whole.
TEST(FocusPackDraw, SpeedFloorAndIntensityBounds) { component::testing::expect_clamped_motion(focus::members()); }

// Unparsable colours paint black, the backdrop and the vignette included
// (the rings' backdrop starts from black lifted towards white).
TEST(FocusPackDraw, UnparsableColoursPaintBlack) {
    // Nine of the ten members are listed with a number of their own; bg-foc-rings is the one left
    // out, since its backdrop does not come out black.
    component::testing::expect_black_when_unparsable({
        {"bg-foc-horizon", 179}, {"bg-foc-pool", 217},  {"bg-foc-dunes", 179}, {"bg-foc-eclipse", 204},
        {"bg-foc-bands", 179},   {"bg-foc-embers", 217}, {"bg-foc-veil", 204},
        {"bg-foc-tide", 191},    {"bg-foc-orbit", 209}});
}

// This and the next three counters share one signature so that the table below can store them as
// plain function pointers. They count by command and shape, or by brush, and so do not depend on
// draw order.
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
std::size_t dots(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }
// Counts stroked circles, whereas `dots` counts filled ones, so a ring and an ember cannot be
// mistaken for each other.
std::size_t rings(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Circle>(s); }
// Goes by brush and not by shape, which is why a backdrop gradient is included in its totals.
std::size_t linear_fills(const scene::Scene& s) { return component::testing::count_brushes<scene::LinearGradient>(s); }

// Counts are rounded half away from zero, then kept to the draw's own bounds.
TEST(FocusPackDraw, CountsAndClamps) {
    // One row is one draw: which background, what to override, what to count and the count
    // expected.
    struct Case {
        const char* name;
        const char* id;
        // The values are JSON so that a row can pass the wrong type, such as null or the text
        // "five", as well as a number out of range.
        std::vector<std::pair<const char*, nlohmann::json>> settings;
        std::size_t (*measure)(const scene::Scene&);
        // Includes whatever else the counter picks up. Thirty bands are cut to 11 and the backdrop
        // makes 12. Null dune layers give 2, the draw's minimum, and not the schema's default of
        // 5.
        std::size_t want;
    };
    // The backdrop gradient is one linear fill; every band adds one.
    const Case cases[] = {
        {"dunes half", "bg-foc-dunes", {{"layers", 2.5}}, path_fills, 3},
        {"dunes many", "bg-foc-dunes", {{"layers", 20}}, path_fills, 10},
        {"dunes missing", "bg-foc-dunes", {{"layers", nullptr}}, path_fills, 2},
        {"bands none", "bg-foc-bands", {{"bands", 0}}, linear_fills, 2},
        {"bands missing", "bg-foc-bands", {{"bands", "five"}}, linear_fills, 2},
        {"bands many", "bg-foc-bands", {{"bands", 30}}, linear_fills, 12},
        {"embers few", "bg-foc-embers", {{"count", 1}}, dots, 2},
        {"embers half", "bg-foc-embers", {{"count", 6.5}}, dots, 7},
        {"embers many", "bg-foc-embers", {{"count", 100}}, dots, 60},
        // At the phase's wrap the innermost ring has radius 0 and is skipped.
        {"rings wrap", "bg-foc-rings", {{"rings", 3}, {"intensity", 1}}, rings, 2},
        {"rings none", "bg-foc-rings", {{"rings", 0}, {"intensity", 1}}, rings, 0},
        // Seven strands of eight glows and a core each.
        {"veil cores", "bg-foc-veil", {}, linear_fills, 1 + 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& bg = registered_background(c.id);
        // A fresh copy for each row, so one row's overrides cannot leak into the next.
        auto config = bg.schema().default_config();
        // Written straight into the JSON without passing through the schema, which is how 2.5
        // layers or 100 embers reach the draw. Settings not named keep their defaults.
        for (const auto& [k, v] : c.settings) config[k] = v;
        // Frame 0 is where the ring phase wraps, which the ring rows depend on: of three rings,
        // the one with radius 0 is skipped and two are counted.
        EXPECT_EQ(c.measure(draw_background(bg, config, 0)), c.want);
    }
}

// The reference points into the scene, which must outlive it. std::get throws if the fill has
// another kind of brush, so a changed draw order fails the test instead of reading the wrong data.
const scene::LinearGradient& linear(const scene::Fill* f) { return std::get<scene::LinearGradient>(f->brush); }
const scene::RadialGradient& radial(const scene::Fill* f) { return std::get<scene::RadialGradient>(f->brush); }

// Checks single commands at chosen frames, mostly at the limits of a setting or at intensity 0,
// where alphas are down to their fixed base. Fills are found by position: backdrop first, vignette
// last.
TEST(FocusPackDraw, EdgeCases) {
    const auto& horizon = registered_background("bg-foc-horizon");
    const auto& pool = registered_background("bg-foc-pool");
    const auto& dunes = registered_background("bg-foc-dunes");
    const auto& eclipse = registered_background("bg-foc-eclipse");
    const auto& rings_bg = registered_background("bg-foc-rings");
    const auto& veil = registered_background("bg-foc-veil");
    const auto& tide = registered_background("bg-foc-tide");
    const auto& orbit = registered_background("bg-foc-orbit");
    // Takes the canvas size too, because the line's width depends on it while the level is a
    // fraction of the height.
    const auto horizon_line = [&](nlohmann::json level, std::uint32_t w = 1920, std::uint32_t h = 1080) {
        const auto s = draw_background(horizon, with(horizon, {{"level", level}}), 0, 15, w, h);
        const auto strokes = all_of<scene::StrokeCmd>(s);
        // An EXPECT because this lambda returns a value; the fatal ASSERT macros can be used in
        // void functions only.
        EXPECT_EQ(strokes.size(), 1u);
        // Both numbers are copied into the pair, since the scene they come from ends with this
        // call.
        return std::pair{std::get<scene::Line>(strokes[0]->shape).p0.y, strokes[0]->style.width};
    };
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // The level is kept to 0.3..0.9 of the height; the line is never thinner than 0.5.
        {"horizon level",
         [&] {
             // 0.1 is raised to 0.3, giving y = 324. The draw's limits are wider than the schema's
             // 0.4..0.85, so both are tested from outside the schema's range.
             EXPECT_DOUBLE_EQ(horizon_line(0.1).first, 0.3 * 1080);
             EXPECT_DOUBLE_EQ(horizon_line(0.95).first, 0.9 * 1080);
             EXPECT_DOUBLE_EQ(horizon_line(0.5).first, 540);
             // On a height of 1080 the line is 1.296 wide, above the minimum.
             EXPECT_DOUBLE_EQ(horizon_line(0.5).second, 0.12 * 10.8);
             // On 100 × 40 the same share comes to far less than half a pixel, so the minimum of
             // 0.5 takes over.
             EXPECT_DOUBLE_EQ(horizon_line(0.5, 100, 40).second, 0.5);
         }},
        // At intensity 0 the horizon band keeps a peak of 0.1 at frame 0 (breath 0.5).
        {"horizon band at intensity 0",
         [&] {
             const auto s = draw_background(horizon, with(horizon, {{"intensity", 0}}), 0);
             const auto fills = all_of<scene::Fill>(s);
             // The third fill is the glow band, drawn over the first two.
             const auto& band = linear(fills[2]);
             // An alpha of 0.1 is 25.5 of 255 and rounds to 26.
             EXPECT_EQ(band.stops[1].color, Color::rgba8(0x2c, 0x5f, 0x8a, 26));
             // The band starts fully transparent, so its edge does not show as a line across the
             // sky.
             EXPECT_EQ(band.stops[0].color.a, 0.0f);
             // Half-height 0.16 + 0.12 × 0.5 of the frame around the horizon.
             EXPECT_DOUBLE_EQ(band.start.y, 0.62 * 1080 - 1080 * (0.16 + 0.12 * 0.5));
         }},
        // The pool is colA at frame 0; half-way from colB to colC the red
        // channel truncates to 127.
        {"pool colours",
         [&] {
             const auto first = draw_background(pool, with(pool, {{"intensity", 0}}), 0);
             // Fill 0 is the backdrop and fill 1 the pool. The pointer stays valid because `first`
             // is a named scene.
             const auto blob = all_of<scene::Fill>(first)[1];
             // 0.18 × 255 = 45.9, which rounds to 46.
             EXPECT_EQ(radial(blob).stops[0].color, Color::rgba8(0x3b, 0x2a, 0x6b, 46));  // 0.18
             const auto mixed =
                 draw_background(pool, with(pool, {{"speed", 1}, {"colB", "#000000"}, {"colC", "#ff0000"}}), 150);
             // Frame 150 is ten beats at speed 1. Half of 255 is 127.5, and rounding it would give
             // 128; pure black and pure red make that half step visible.
             EXPECT_EQ(radial(all_of<scene::Fill>(mixed)[1]).stops[0].color.r, 127 / 255.0f);
         }},
        // The front layer is pure `dune`; at intensity 0 every rim has alpha 0.06.
        {"dunes front and rims",
         [&] {
             const auto s = draw_background(dunes, with(dunes, {{"intensity", 0}}), 0);
             const auto bodies = all_of<scene::Fill>(s);
             // The last fill lies over the dunes, so the front dune is the one before it. Its
             // exact match with `dune` shows that no other colour is mixed into the front layer.
             EXPECT_EQ(*solid(bodies[bodies.size() - 2]->brush), Color::rgb8(0x0a, 0x12, 0x1c));
             // 0.06 × 255 = 15.3, stored as 15. The loop covers all the strokes, so a rim whose
             // alpha varied with depth would fail.
             for (const auto* rim : all_of<scene::StrokeCmd>(s))
                 EXPECT_EQ(*solid(rim->brush), Color::rgba8(0x3a, 0x5a, 0x7a, 15));
         }},
        // The disc size is kept to 0.2..0.8; the rim stroke is at least 1 wide.
        {"eclipse disc",
         [&] {
             // The radius is half of size × 1080: size 0 is raised to 0.2 and gives 108, size 1 is
             // lowered to 0.8 and gives 432, and 0.5 passes unchanged as 270.
             for (const auto& [size, radius] : {std::pair{0.0, 108.0}, std::pair{1.0, 432.0}, std::pair{0.5, 270.0}}) {
                 const auto s = draw_background(eclipse, with(eclipse, {{"size", size}}), 0);
                 const auto fills = all_of<scene::Fill>(s);
                 // The disc is the last fill but one, drawn after the corona so that it covers the
                 // middle of the glow.
                 EXPECT_DOUBLE_EQ(std::get<scene::Circle>(fills[fills.size() - 2]->shape).radius, radius);
             }
             // The empty list leaves the defaults alone; the small canvas is what pushes the rim
             // down to its minimum width.
             const auto small = draw_background(eclipse, with(eclipse, {}), 0, 15, 100, 60);
             EXPECT_EQ(all_of<scene::StrokeCmd>(small).front()->style.width, 1.0);
         }},
        // Ring k of n at frame 0 lies at k ÷ n of 0.85 × the longer side.
        {"ring radii",
         [&] {
             const auto s = draw_background(rings_bg, with(rings_bg, {{"rings", 3}, {"intensity", 1}}), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // The full reach is 0.85 × 1920 = 1632. Ring 0 has radius 0 and is not stroked, so
             // stroke 0 is ring 1, at 544.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(strokes[0]->shape).radius, 1632.0 / 3);
             // Ring 2, at 1088. Intensity is 1 here so that faintness is no reason for a ring to
             // be missing.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(strokes[1]->shape).radius, 1632.0 * 2 / 3);
         }},
        // With intensity 0 the middle strand keeps the alpha base 0.05.
        {"veil never vanishes",
         [&] {
             const auto s = draw_background(veil, with(veil, {{"intensity", 0}}), 0);
             const auto cores = all_of<scene::Fill>(s);
             // Gathers the linear gradients alone, because the glows around a strand are fills too
             // and would upset the indexing.
             std::vector<const scene::LinearGradient*> linear_cores;
             for (const auto* f : cores)
                 if (const auto* g = std::get_if<scene::LinearGradient>(&f->brush)) linear_cores.push_back(g);
             // The backdrop and seven cores; fatal because index 4 is read next.
             ASSERT_EQ(linear_cores.size(), 8u);
             // Index 0 is the backdrop, so index 4 is the fourth of seven strands, the middle one.
             // 0.05 × 255 = 12.75 rounds to 13.
             EXPECT_EQ(linear_cores[4]->stops[0].color, Color::rgba8(0x2f, 0x7a, 0x6a, 13));
         }},
        // The horizon is kept to 0.3..0.75; at intensity 0 the moon glow keeps 0.1
        // and the glints at most 0.06.
        {"tide level and glints",
         [&] {
             // The draw's limits lie outside the schema's 0.35..0.7, so 0.9 and 0.1 test the
             // draw's own clamp.
             for (const auto& [level, at] : {std::pair{0.9, 0.75}, std::pair{0.1, 0.3}}) {
                 const auto s = draw_background(tide, with(tide, {{"level", level}}), 0);
                 const auto fills = all_of<scene::Fill>(s);
                 // Gradient offsets are floats, and 0.3 as a float is not equal to 0.3 as a
                 // double, so the expected value is narrowed first.
                 EXPECT_EQ(linear(fills[1]).stops[2].offset, static_cast<float>(at));
                 // The moon glow is centred on the same clamped horizon, at y = 810 or 324; were
                 // it to use the raw level, glow and waterline would part.
                 EXPECT_DOUBLE_EQ(radial(fills[2]).start_center.y, at * 1080);
             }
             const auto dim = draw_background(tide, with(tide, {{"intensity", 0}}), 37);
             const auto fills = all_of<scene::Fill>(dim);
             // 0.1 × 255 = 25.5, rounded to 26, as for the horizon band.
             EXPECT_EQ(radial(fills[2]).stops[0].color.a, 26 / 255.0f);
             const auto glints = all_of<scene::StrokeCmd>(dim);
             // Without this the loop below would pass on a scene that had no glints at all.
             EXPECT_FALSE(glints.empty());
             // 0.06 × 255 = 15.3, stored as 15. A bound and not an exact value, because the glints
             // shimmer and many are dimmer at a given frame.
             for (const auto* g : glints) EXPECT_LE(solid(g->brush)->a, 15 / 255.0f);
         }},
        // The orbit radius is kept to 0.05 × min(w, h); the ellipse squash is
        // 1 in portrait and 0.5 on a frame more than twice as wide as tall.
        {"orbit",
         [&] {
             // Returns the centre of orb A, the third fill, as a copy that outlives the scene.
             // Speed is set to 1 so that 15 frames are one beat.
             const auto orb_a = [&](nlohmann::json radius, std::uint32_t frame, std::uint32_t w, std::uint32_t h) {
                 const auto s = draw_background(orbit, with(orbit, {{"radius", radius}, {"speed", 1}}), frame, 15, w, h);
                 return radial(all_of<scene::Fill>(s)[2]).start_center;
             };
             // Radius 0 is raised to 0.05, which is 54 on a shorter side of 1080. At frame 0 the
             // orb lies directly to the right of the centre, so x shows the whole radius.
             EXPECT_DOUBLE_EQ(orb_a(0, 0, 1920, 1080).x, 960 + 54);
             // A quarter turn: 12 beats at speed 1.
             EXPECT_NEAR(orb_a(0.22, 180, 1080, 1920).y, 960 + 0.22 * 1080, 1e-9);
             // The shorter side is 1000, so the radius is 220 and the squash of 0.5 leaves 110: y
             // is 610. A quarter turn is used because there the orb is straight below the centre
             // and y alone shows the squash.
             EXPECT_NEAR(orb_a(0.22, 180, 4000, 1000).y, 500 + 0.5 * 220, 1e-9);
         }},
    };
    // The cases share just the read-only locals above and draw their own scenes, so they can be
    // reordered or removed one by one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
