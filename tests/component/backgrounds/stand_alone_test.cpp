// The stand-alone backgrounds nebula, lava lamp, matrix rain, spiral galaxy,
// cassette tape, disco ball, starfield warp and aurora: their manifests and
// the edge cases of their draws on the recorded scene.
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

using component::testing::all_of;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

constexpr double kPi = std::numbers::pi;

// One row of the manifest table. Its views point at string literals, which live for the whole
// program, so copying a row is cheap and leaves nothing dangling. Unlike `ExpectedBackground`, it
// has no separate speed or intensity: members differ in which of these they have, so every slider
// must be spelled out in `fields`.
struct Expected {
    std::string_view id, name, description, category, accent;
    std::vector<std::string_view> tags;
    // Every setting, one per line: "key|Label|#colour" (group "Colors") or
    // "key|Label|Group|default|min|max|step".
    std::string_view fields;
};

// Compares one registered background with its row. It uses only EXPECT checks, so a mismatch in
// the metadata does not hide one in the schema, and the trace puts the member's id on each
// failure.
void expect_member(const Expected& e) {
    SCOPED_TRACE(std::string(e.id));
    const auto& bg = component::testing::registered_background(e.id);
    EXPECT_EQ(bg.meta(), component::ComponentMeta::create(e.id, e.name, e.description)
                             .with_category(e.category)
                             .with_accent(e.accent)
                             .with_tags(std::span<const std::string_view>(e.tags)));
    EXPECT_FALSE(bg.meta().preview_text);
    // The builder starts empty, whereas `expected_schema` presets the speed and intensity sliders.
    // The expected schema therefore holds only what the rows of `fields` add to it.
    auto b = schema::SchemaBuilder::create();
    component::testing::add_field_lines(b, e.fields);
    // `build` is called on an rvalue, so `b` counts as used up from here on.
    const auto want = std::move(b).build();
    EXPECT_EQ(bg.schema(), want);
    // The defaults are derived a second time from the expected schema, so a member passes only if
    // its schema and the config it hands to `draw` both agree with the table.
    EXPECT_EQ(bg.schema().default_config(), want.default_config());
}

TEST(StandAloneBackgroundManifest, MembersMatchTheTables) {
    // Adjacent string literals join into one, so each `fields` text needs its own \n at the end of
    // every setting but the last. Without it two settings would run together into one malformed
    // row.
    const Expected expected[] = {
        {"nebula", "Deep-Space Nebula",
         "Soft layered gas clouds drifting in deep space, pinprick stars in front. Vast and calm.", "Cosmic",
         "#ec4899", {"mood:dreamy", "mood:mysterious", "energy:low", "format:music", "format:podcast", "topic:space"},
         "gasA|Gas A|#0ea5e9\ngasB|Gas B|#ec4899\ngasC|Gas C|#7c3aed\nstarColor|Stars|#ffffff\nbgColor|Void|#020210\n"
         "breath|Breath|Motion|0.3|0|1|0.05\nspeed|Drift|Motion|1|0.25|4|0.25"},
        {"lava-lamp", "Lava Lamp",
         "Fat color blobs drift and merge in slow tempo. Trippy and warm — perfect for psychedelia and dreampop.",
         "Abstract", "#f43f5e",
         {"mood:dreamy", "mood:warm", "energy:low", "format:music", "format:podcast", "topic:retro", "topic:abstract"},
         "blobA|Blob A|#f43f5e\nblobB|Blob B|#a855f7\nblobC|Blob C|#f59e0b\nbgColor|Backdrop|#0c0414\n"
         "size|Blob size|Layout|55|20|100|1\nspeed|Drift speed|Motion|1|0.25|4|0.25"},
        {"matrix-rain", "Matrix Rain",
         "Cascading green glyphs falling in tempo. Pure hacker-cinema vibes for anything dark and digital.", "Cyber",
         "#22c55e", {"mood:dark", "mood:gritty", "energy:high", "format:music", "topic:tech"},
         "trailColor|Trail|#22c55e\nleadColor|Lead glyph|#f0fdf4\nbgColor|Backdrop|#020807\n"
         "speed|Speed|Motion|1|0.25|4|0.25\ndensity|Density|Layout|0.85|0.3|1|0.05"},
        {"galaxy-spiral", "Spiral Galaxy",
         "A spiral galaxy turning slowly, with a glowing core that throbs on the beat. Massive cosmic backdrop.",
         "Cosmic", "#bfdbfe",
         {"mood:epic", "mood:mysterious", "energy:mid", "format:music", "format:podcast", "topic:space"},
         "armColor|Arms|#bfdbfe\ncoreHot|Core hot|#fef3c7\ncoreWarm|Core warm|#f59e0b\ndustColor|Dust|#a855f7\n"
         "bgColor|Deep space|#000003\nbeatsPerTurn|Beats / turn|Motion|48|8|128|1\n"
         "corePulse|Core pulse|Motion|0.4|0|1|0.05"},
        {"cassette-tape", "Cassette Tape",
         "A cassette playing center-frame, spools turning in tempo. Pure mixtape nostalgia.", "Retro", "#fef3c7",
         {"mood:nostalgic", "mood:playful", "energy:mid", "format:music", "format:podcast", "topic:retro"},
         "shellColor|Shell|#1e293b\nlabelColor|Label|#fef3c7\nspoolColor|Spool|#0f172a\ntapeColor|Tape|#3f3f46\n"
         "ledColor|LED|#ef4444\nbgColor|Backdrop|#0a0a14\nbeatsPerTurn|Beats / turn|Motion|4|1|16|1"},
        {"disco-ball", "Disco Ball",
         "A spinning mirror ball flinging shards of light around the room. Saturday night fever.", "Retro", "#fde047",
         {"mood:euphoric", "mood:playful", "energy:high", "format:music", "topic:party", "topic:retro"},
         "ballColor|Ball facet|#e2e8f0\nfacetHi|Facet hi|#ffffff\nlightHot|Light hot|#fde047\n"
         "lightCool|Light cool|#22d3ee\nbgColor|Backdrop|#0a0010\nbeatsPerTurn|Beats / spin|Motion|16|4|64|1\n"
         "flashes|Flash punch|Motion|0.5|0|1|0.05"},
        {"starfield-warp", "Starfield Warp",
         "Hyperdrive starfield streaking past the camera, surging forward on every beat. Wide-open cosmic energy for "
         "anthemic tracks.",
         "Cosmic", "#a5b4fc", {"mood:epic", "mood:euphoric", "energy:high", "format:music", "topic:space"},
         "starColor|Star|#ffffff\ntrailColor|Trail|#a5b4fc\nbgInner|Backdrop center|#070612\n"
         "bgOuter|Backdrop edge|#000003\nwarp|Warp punch|Motion|0.4|0|1|0.05\nspeed|Speed|Motion|1|0.25|4|0.25\n"
         "beatsPerCycle|Beats / cycle|Motion|4|1|16|1"},
        {"aurora", "Aurora Borealis",
         "Curtains of green and violet aurora drift over a starry sky. Wide, cinematic, and serene.", "Cosmic",
         "#22c55e",
         {"mood:calm", "mood:dreamy", "energy:low", "format:music", "format:podcast", "topic:nature", "topic:space"},
         "auroraA|Aurora A|#22c55e\nauroraB|Aurora B|#a855f7\nauroraC|Aurora C|#06b6d4\nskyTop|Sky top|#020812\n"
         "skyBottom|Sky bottom|#0a0418\nstarColor|Stars|#e5e7eb\nspeed|Sway speed|Motion|1|0.25|4|0.25\n"
         "intensity|Glow|Style|0.7|0.2|1|0.05"},
    };
    // A failing row does not end the loop, so one run reports the mismatches of all members.
    for (const auto& e : expected) expect_member(e);
}

const component::Background& bg(const char* id) { return component::testing::registered_background(id); }
// The config with every setting at its schema default. Cases that change a setting use `with`,
// which starts from the same config and overwrites keys.
nlohmann::json defaults(const component::Background& b) { return b.schema().default_config(); }

// Picks fills by shape, in drawing order; many checks below index the result, so a change in a
// member's draw order shifts what they look at. The pointers refer into `s`, so the scene must
// outlive them: keep it in a named variable, or finish with the pointers within the same
// expression.
template <class Shape>
std::vector<const scene::Fill*> fills_of(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<Shape>(f->shape)) out.push_back(f);
    return out;
}

// Throws `std::bad_variant_access` if the brush is not a radial gradient, which ends the running
// test as a failure. The reference points into the fill and so into its scene.
const scene::RadialGradient& radial(const scene::Fill& f) { return std::get<scene::RadialGradient>(f.brush); }

// A named edge case. The checks capture locals of the test by reference, which works because `run`
// calls them before the test body returns.
struct Case {
    const char* name;
    std::function<void()> check;
};

// Runs the cases in order. A failed ASSERT returns only from its own lambda, so the later cases
// still run; an exception, in contrast, leaves this loop and skips them.
void run(std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(DiscoBallDraw, EdgeCases) {
    const auto& disco = bg("disco-ball");
    // The strokes of the scene, which for this member are the lines of the ball's grid.
    const auto grid = [](const scene::Scene& s) { return all_of<scene::StrokeCmd>(s); };
    run({
        // Frame 0: unturned grid, shards at q(0.4 + 0.5 × 0.5), halo at q(0.7).
        {"frame 0",
         [&] {
             const auto s = draw_background(disco, defaults(disco), 0);
             const auto lines = grid(s);
             ASSERT_EQ(lines.size(), 18u);
             // A pure translation to the centre of the 1920 × 1080 canvas means that the angle is
             // exactly 0.
             EXPECT_EQ(lines[0]->transform, scene::Affine::translate(960, 540));
             // 162 is 15 × 10.8, where 10.8 px is one hundredth of the canvas height. The line is
             // 0.02 of that, or 3.24 px wide.
             EXPECT_DOUBLE_EQ(lines[0]->style.width, 0.02 * 162);
             EXPECT_EQ(*solid(lines[0]->brush), Color::black().with_alpha(115 / 255.0f));
             const auto discs = fills_of<scene::Circle>(s);
             // Guards the index below, and sets a lower bound only, since the circles found here
             // are not just the shards.
             ASSERT_GE(discs.size(), 160u);
             // q rounds an alpha to a step of 1/255: 0.4 + 0.5 × 0.5 = 0.65, times 255 is 165.75,
             // which gives 166. The halo's 0.7 gives 178.5, which rounds up to 179.
             EXPECT_EQ(solid(discs[1]->brush)->a, 166 / 255.0f);
             const auto halo = all_of<scene::BlurredRoundedRect>(s);
             ASSERT_EQ(halo.size(), 1u);
             EXPECT_EQ(halo[0]->color.a, 179 / 255.0f);
             EXPECT_DOUBLE_EQ(halo[0]->std_dev, 0.4 * 162);
             const auto layers = all_of<scene::PushLayer>(s);
             // Both layers are indexed below, and their order matters: the multiply layer has to
             // be pushed before the screen layer.
             ASSERT_EQ(layers.size(), 2u);
             EXPECT_EQ(layers[0]->blend, scene::BlendMode(scene::Mix::Multiply));
             EXPECT_EQ(layers[0]->alpha, 0.45f);
             EXPECT_EQ(layers[1]->blend, scene::BlendMode(scene::Mix::Screen));
         }},
        // The grid and the glints turn with θ: a quarter turn after one beat at 4 beats per spin.
        {"grid turns",
         [&] {
             // Frame 15 at 15 frames per beat is one beat, and one beat of a four-beat spin is θ =
             // π/2. In the transform, `a` is cos θ and `b` is sin θ, so they become 0 and 1. In
             // floating point cos(π/2) is a tiny non-zero number, hence the tolerance.
             const auto s = draw_background(disco, with(disco, {{"beatsPerTurn", 4}}), 15);
             const auto& t = grid(s)[0]->transform;
             EXPECT_NEAR(t.a, 0, 1e-12);
             EXPECT_NEAR(t.b, 1, 1e-12);
             EXPECT_EQ(t.e, 960);
             // The sweep gradient has to be the last circle drawn for this to find it. The
             // temporary list is gone after this statement, but the pointer stays valid because it
             // refers into `s`.
             const auto sweep = fills_of<scene::Circle>(s).back();
             ASSERT_TRUE(std::holds_alternative<scene::SweepGradient>(sweep->brush));
             // An exact comparison, so the draw must reach the same double for the angle as `kPi /
             // 2`.
             EXPECT_EQ(*sweep->brush_transform, scene::Affine::rotate_about(kPi / 2, {960, 540}));
         }},
        // Flashes 0 keeps every shard at 102/255; a spin of 0 beats does not turn.
        {"flashes 0 and no spin",
         [&] {
             // `with` writes values straight into the config, with no clamping to the slider
             // range. So 0 beats reaches the draw although the slider starts at 4, and it must
             // mean no turn, not a division by zero. Frame 22 lies between beats, about 1.47 beats
             // in, where a default spin would already show an angle.
             const auto s = draw_background(disco, with(disco, {{"flashes", 0}, {"beatsPerTurn", 0}}), 22);
             const auto discs = fills_of<scene::Circle>(s);
             // With no flash only the base alpha is left: 0.4 × 255 = 102.
             EXPECT_EQ(solid(discs[1]->brush)->a, 102 / 255.0f);
             EXPECT_EQ(grid(s)[0]->transform, scene::Affine::translate(960, 540));
         }},
    });
}

TEST(CassetteTapeDraw, EdgeCases) {
    const auto& tape = bg("cassette-tape");
    // The first spoke of the left spool: its transform holds the angle.
    const auto left_spoke = [](const scene::Scene& s) {
        // `at` throws if there are too few fills, so a missing spoke fails the test. The transform
        // is returned by value, so the lambda may be given a temporary scene.
        return fills_of<scene::RoundedRect>(s).at(3)->transform;  // shell, label, window, then the spokes
    };
    run({
        {"frame 0",
         [&] {
             const auto s = draw_background(tape, defaults(tape), 0);
             // The LED is found by position: its glow and its dot must be the first two circles
             // drawn.
             const auto circles = fills_of<scene::Circle>(s);
             // The LED's glow and dot at full alpha.
             EXPECT_EQ(radial(*circles[0]).stops[0].color.a, 1.0f);
             EXPECT_EQ(*solid(circles[1]->brush), Color::rgb8(0xef, 0x44, 0x44));
             // The spool sits 28 % of the way across a centred span 59 units wide, at 10.8 px per
             // unit: 960 − 318.6 + 178.416 = 819.816. It lies 7 units, or 75.6 px, below the
             // centre. At angle 0 nothing but this translation remains.
             EXPECT_EQ(left_spoke(s), scene::Affine::translate(960 - 29.5 * 10.8 + 0.28 * 59 * 10.8, 540 + 7 * 10.8));
             // The shell, the label and the window, then twelve spokes, six for each spool. This
             // is why the right spool's first spoke is at index 3 + 6 = 9.
             EXPECT_EQ(fills_of<scene::RoundedRect>(s).size(), 3u + 12);
         }},
        // One turn per beat at the minimum; half a beat is half a turn, the right spool the other way.
        {"one turn per beat",
         [&] {
             // Frame 6 at 12 frames per beat is half a beat, so half a turn. The cosine of that
             // angle is −1, and it is the same for π and −π, so both spools show it in `a`.
             const auto s = draw_background(tape, with(tape, {{"beatsPerTurn", 1}}), 6, 12);
             const auto t = left_spoke(s);
             EXPECT_NEAR(t.a, -1, 1e-12);
             const auto right = fills_of<scene::RoundedRect>(s).at(9)->transform;
             EXPECT_NEAR(right.a, -1, 1e-12);
             // Just before the beat the LED is near q(0.5).
             const auto before_beat = draw_background(tape, defaults(tape), 14);
             const auto late = fills_of<scene::Circle>(before_beat);
             // 0.5 × 255 = 127.5, which rounds up to 128. One frame before the beat, what is left
             // of the pulse is too small to reach the next step.
             EXPECT_EQ(solid(late[1]->brush)->a, 128 / 255.0f);
         }},
        {"no turn at 0 beats",
         [&] {
             const auto s = draw_background(tape, with(tape, {{"beatsPerTurn", 0}}), 7);
             // Compares with the default tape at frame 0, whose angle is 0 whatever the turn
             // length.
             EXPECT_EQ(left_spoke(s), left_spoke(draw_background(tape, defaults(tape), 0)));
         }},
    });
}

TEST(GalaxySpiralDraw, EdgeCases) {
    const auto& galaxy = bg("galaxy-spiral");
    // The core must be the last circle drawn. It is returned as a copy, so the lambda may be given
    // a temporary scene.
    const auto core = [](const scene::Scene& s) { return std::get<scene::Circle>(fills_of<scene::Circle>(s).back()->shape); };
    // Every circle but the core: the particles' solid dots and the glows that some of them have.
    const auto dots = [](const scene::Scene& s) {
        auto all = fills_of<scene::Circle>(s);
        all.pop_back();
        return all;
    };
    run({
        // corePulse 0 keeps the core at 15 × unit; on the beat it swells by 0.2 × pulse.
        {"core",
         [&] {
             // Frame 0 is on a beat, where the pulse is at its full 1. With `corePulse` at 1 the
             // radius is 162 × 1.2 = 194.4 px.
             EXPECT_DOUBLE_EQ(core(draw_background(galaxy, with(galaxy, {{"corePulse", 0}}), 0)).radius, 162);
             EXPECT_DOUBLE_EQ(core(draw_background(galaxy, with(galaxy, {{"corePulse", 1}}), 0)).radius, 162 * 1.2);
         }},
        // Frame 0 has the unturned layout; a turn of 0 beats keeps it on every frame.
        {"turn",
         [&] {
             // The three scenes need names because the lists taken from them below hold pointers
             // into them.
             const auto s0 = draw_background(galaxy, defaults(galaxy), 0);
             const auto s1 = draw_background(galaxy, with(galaxy, {{"beatsPerTurn", 0}}), 97);
             // Frame 97 is about 6.47 beats in, or roughly 0.13 of the default 48-beat turn, far
             // enough for a particle to have clearly moved.
             const auto s2 = draw_background(galaxy, defaults(galaxy), 97);
             const auto first = dots(s0), still = dots(s1), turned = dots(s2);
             ASSERT_EQ(first.size(), still.size());
             // Only shapes are compared, so this pins the layout and says nothing about colours or
             // alphas.
             for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->shape, still[i]->shape);
             EXPECT_NE(first[0]->shape, turned[0]->shape);
         }},
        // Hot particles (c > 0.6) are coreHot; 0.55 < c ≤ 0.6 arm-coloured with a glow; the rest without.
        {"particle kinds",
         [&] {
             const auto s = draw_background(galaxy, defaults(galaxy), 0);
             std::size_t glows = 0, plain = 0;
             for (const auto* f : dots(s)) {
                 if (std::holds_alternative<scene::RadialGradient>(f->brush)) {
                     ++glows;
                 } else {
                     ++plain;
                     const auto c = *solid(f->brush);
                     // Setting the alpha to 1 on both sides leaves only the hue to compare, as the
                     // dots may be translucent. The two colours are the defaults of `coreHot` and
                     // `armColor`.
                     EXPECT_TRUE(c.with_alpha(1) == Color::rgb8(0xfe, 0xf3, 0xc7) ||
                                 c.with_alpha(1) == Color::rgb8(0xbf, 0xdb, 0xfe));
                 }
             }
             // Every one of the 280 particles has one solid dot. A glow is an extra fill, so it
             // adds to `glows` without lowering this count, and the bounds below say that some
             // particles have one but not all.
             EXPECT_EQ(plain, 280u);
             EXPECT_GT(glows, 0u);
             EXPECT_LT(glows, 280u);
         }},
    });
}

TEST(StarfieldWarpDraw, EdgeCases) {
    const auto& stars = bg("starfield-warp");
    const auto streaks = [](const scene::Scene& s) { return fills_of<scene::RoundedRect>(s); };
    run({
        // warp 0: streaks 8 × z × unit long; the depth comes back with the transform.
        {"warp 0",
         [&] {
             const auto s = draw_background(stars, with(stars, {{"warp", 0}}), 0);
             const auto all = streaks(s);
             // Without this an empty scene would pass, as the loop below would check nothing.
             ASSERT_FALSE(all.empty());
             for (const auto* f : all) {
                 const auto& r = std::get<scene::RoundedRect>(f->shape);
                 // Each streak has its own depth z, which the test recovers from the streak's
                 // length and then uses to predict its width. For z = 0.5 the top edge is at
                 // −43.2, so the width must be (0.6 + 0.25) × 10.8 = 9.18 px.
                 const double z = -r.rect.y0 / (8 * 10.8);
                 EXPECT_NEAR(r.rect.width(), (1.2 * z + 0.25) * 10.8, 1e-9);
                 // A corner radius may not exceed half the shorter side, which matters for short,
                 // distant streaks.
                 EXPECT_LE(r.radii.top_left, std::fmin(r.rect.width(), r.rect.height()) / 2);
             }
         }},
        // A cycle of 0 beats stands still: frames one beat apart (same pulse) match.
        {"no depth cycle",
         [&] {
             const auto c = with(stars, {{"beatsPerCycle", 0}});
             EXPECT_EQ(draw_background(stars, c, 0), draw_background(stars, c, 15));
             // The counterpart with the default cycle of 4 beats: one beat is a quarter of the
             // cycle, so the scenes must differ. It shows that the equality above comes from the
             // setting and not from a scene that never moves.
             EXPECT_NE(draw_background(stars, defaults(stars), 0), draw_background(stars, defaults(stars), 15));
         }},
        // A zero-area frame draws nothing.
        {"empty canvas", [&] { EXPECT_TRUE(draw_background(stars, defaults(stars), 0, 15, 0, 1080).empty()); }},
    });
}

TEST(MatrixRainDraw, EdgeCases) {
    const auto& rain = bg("matrix-rain");
    // The x of every glyph run: which columns fall.
    const auto columns = [](const scene::Scene& s) {
        // A set, because a column may draw several glyph runs; they count once as long as their x
        // is exactly the same double.
        std::set<double> xs;
        for (const auto* g : all_of<scene::DrawGlyphs>(s)) xs.insert(g->run.transform.e);
        return xs;
    };
    run({
        {"density 1",
         [&] { EXPECT_EQ(columns(draw_background(rain, with(rain, {{"density", 1}}), 3)).size(), 48u); }},
        // The active columns depend on the index alone: fixed across frames and sizes.
        {"fixed columns",
         [&] {
             // At density 0.3 about 14 of the 48 columns are expected to fall. Which ones is fixed
             // by a per-index choice, so the bounds below are wide instead of naming a number.
             const auto c = with(rain, {{"density", 0.3}});
             const auto a = columns(draw_background(rain, c, 0)), b = columns(draw_background(rain, c, 51));
             EXPECT_EQ(a, b);
             EXPECT_GT(a.size(), 5u);
             EXPECT_LT(a.size(), 30u);
             std::set<double> scaled;
             // A canvas of half the size halves every x, and doubling a double is exact, so the
             // two sets can be compared without a tolerance.
             for (double x : columns(draw_background(rain, c, 9, 15, 960, 540))) scaled.insert(2 * x);
             EXPECT_EQ(scaled, a);
         }},
        // No vignette and no layer: the backdrop, then glyphs only.
        {"glyphs only",
         [&] {
             const auto s = draw_background(rain, defaults(rain), 0);
             // A vignette would be a second fill, so a count of one leaves the backdrop alone.
             EXPECT_EQ(all_of<scene::Fill>(s).size(), 1u);
             EXPECT_TRUE(all_of<scene::PushLayer>(s).empty());
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), Color::rgb8(0x02, 0x08, 0x07));
         }},
    });
}

TEST(AuroraDraw, EdgeCases) {
    const auto& aurora = bg("aurora");
    // The curtains are the only fills of this member with a path shape; its stars are circles.
    const auto curtains = [](const scene::Scene& s) { return fills_of<scene::Path>(s); };
    run({
        // Speed 0 freezes the curtains while the stars keep twinkling.
        {"speed 0",
         [&] {
             const auto c = with(aurora, {{"speed", 0}});
             const auto a = draw_background(aurora, c, 0), b = draw_background(aurora, c, 5);
             ASSERT_EQ(curtains(a).size(), 4u);
             // Whole fills are compared, so the gradient must stand still as well as the outline.
             for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(*curtains(a)[k], *curtains(b)[k]);
             std::size_t changed = 0;
             const auto sa = fills_of<scene::Circle>(a), sb = fills_of<scene::Circle>(b);
             ASSERT_EQ(sa.size(), 90u);
             for (std::size_t i = 0; i < sa.size(); ++i) changed += !(*sa[i] == *sb[i]);
             // More than half of the 90 stars must change, not all, which leaves room for a star
             // that looks the same in both frames.
             EXPECT_GT(changed, 45u);
         }},
        // Glow 0.2 peaks at 28/255, 1 at 140/255, 40 % of the way down.
        {"glow",
         [&] {
             // The peak alpha is the glow times 140: 0.2 × 140 = 28 and 1 × 140 = 140.
             for (const auto& [glow, peak] : {std::pair{0.2, 28}, std::pair{1.0, 140}}) {
                 const auto s = draw_background(aurora, with(aurora, {{"intensity", glow}}), 0);
                 const auto& g = std::get<scene::LinearGradient>(curtains(s)[0]->brush);
                 EXPECT_EQ(g.stops[1].offset, 0.4f);
                 EXPECT_EQ(g.stops[1].color, Color::rgb8(0x22, 0xc5, 0x5e).with_alpha(peak / 255.0f));
                 // Heights are given in units of 1/600 of the canvas, 1.8 px here, so the gradient
                 // starts at 100 × 1.8 = 180 px, level with the start of the crest checked in the
                 // next case.
                 EXPECT_EQ(g.start, (scene::Point{0, 100 * 1080 / 600.0}));
             }
         }},
        // Frame 0: curtain 0's crest starts at base + a × sin(0) = 200, lifted by 100 units.
        {"frame 0 crest",
         [&] {
             const auto s = draw_background(aurora, defaults(aurora), 0);
             const auto& p = std::get<scene::Path>(curtains(s)[0]->shape);
             EXPECT_DOUBLE_EQ(p.points[0].y, 100 * 1080 / 600.0);
             // The outline ends at the bottom left corner, so the curtain fills everything from
             // its crest to the lower edge.
             EXPECT_EQ(p.points.back(), (scene::Point{0, 1080}));
         }},
        // Stars never shrink below 0.4 px.
        {"tiny stars",
         [&] {
             const auto s = draw_background(aurora, defaults(aurora), 0, 15, 40, 30);
             for (const auto* f : fills_of<scene::Circle>(s))
                 EXPECT_GE(std::get<scene::Circle>(f->shape).radius, 0.4);
         }},
    });
}

TEST(NebulaAndLavaLampDraw, EdgeCases) {
    const auto& nebula = bg("nebula");
    const auto& lava = bg("lava-lamp");
    // The blobs: radial fills of a square (the vignette covers the frame from (0, 0)).
    const auto blobs = [](const scene::Scene& s) {
        std::vector<const scene::Fill*> out;
        for (const auto* f : fills_of<scene::Rect>(s))
            if (std::holds_alternative<scene::RadialGradient>(f->brush) && std::get<scene::Rect>(f->shape).x0 != 0)
                out.push_back(f);
        return out;
    };
    run({
        // Speed 0 freezes the clouds at drift 0; breath 1 swells them by 5 % on the beat.
        {"nebula frozen",
         [&] {
             const auto s = draw_background(nebula, with(nebula, {{"speed", 0}, {"breath", 0}}), 40);
             const auto clouds = blobs(s);
             ASSERT_EQ(clouds.size(), 5u);
             EXPECT_DOUBLE_EQ(radial(*clouds[0]).end_center.x, 0.40 * 1920);
             // With the drift at 0 only the cloud's phase of 1 is left: 45 + 6 × cos(1) ≈ 48.24 %
             // of the height, about 521 px.
             EXPECT_DOUBLE_EQ(radial(*clouds[0]).end_center.y, (45 + 6 * std::cos(1.0)) / 100 * 1080);
             EXPECT_FLOAT_EQ(radial(*clouds[2]).end_radius, 540);
             // Frame 0 is on a beat, so a breath of 1 gives the full swell: 540 × 1.05 = 567 px.
             const auto beat = draw_background(nebula, with(nebula, {{"breath", 1}}), 0);
             const auto swell = blobs(beat);
             EXPECT_FLOAT_EQ(radial(*swell[2]).end_radius, 540 * 1.05);
             EXPECT_EQ(radial(*swell[0]).stops[0].color, Color::rgb8(0x0e, 0xa5, 0xe9).with_alpha(140 / 255.0f));
         }},
        // Stars are fixed in time and at least 0.5 px on a thumbnail.
        {"nebula stars",
         [&] {
             const auto s0 = draw_background(nebula, defaults(nebula), 0, 15, 40, 30);
             const auto s1 = draw_background(nebula, defaults(nebula), 77, 15, 40, 30);
             const auto a = fills_of<scene::Circle>(s0), b = fills_of<scene::Circle>(s1);
             ASSERT_EQ(a.size(), 140u);
             for (std::size_t i = 0; i < a.size(); ++i) {
                 EXPECT_EQ(*a[i], *b[i]);
                 // On a canvas this small every star falls to the minimum, so the radius can be
                 // compared exactly.
                 EXPECT_EQ(std::get<scene::Circle>(a[i]->shape).radius, 0.5);
             }
         }},
        {"lava frame 0",
         [&] {
             const auto s = draw_background(lava, defaults(lava), 0);
             const auto all = blobs(s);
             ASSERT_EQ(all.size(), 7u);
             for (int i = 0; i < 7; ++i) {
                 // The blobs start evenly spread over one full turn. Blob 0 has a = 0, so its x is
                 // the middle, 960, and its y is 1080 × (0.5 + 0.28 × cos(1.7)), about 501 px.
                 const double a = 2 * kPi * i / 7;
                 EXPECT_NEAR(radial(*all[i]).end_center.x, 1920 * (0.5 + 0.28 * std::sin(a)), 1e-9);
                 EXPECT_NEAR(radial(*all[i]).end_center.y, 1080 * (0.5 + 0.28 * std::cos(a + 1.7)), 1e-9);
                 // The default size of 55 is a diameter in percent of the height, so the radius is
                 // 0.275 × 1080 = 297 px.
                 EXPECT_FLOAT_EQ(radial(*all[i]).end_radius, 0.275 * 1080);
             }
             // Blob 3 has colour A again and blob 1 has colour B, as when three colours repeat in
             // turn. The alpha 217 is 0.85 × 255 = 216.75 rounded, and 102 is 0.4 × 255.
             EXPECT_EQ(radial(*all[3]).stops[0].color, Color::rgb8(0xf4, 0x3f, 0x5e).with_alpha(217 / 255.0f));
             EXPECT_EQ(radial(*all[1]).stops[1].color, Color::rgb8(0xa8, 0x55, 0xf7).with_alpha(102 / 255.0f));
         }},
        // Size 0 draws no blobs; the backdrop and the vignette remain.
        {"lava size 0",
         [&] {
             const auto s = draw_background(lava, with(lava, {{"size", 0}}), 0);
             EXPECT_TRUE(blobs(s).empty());
             // Counts all fills, because `blobs` leaves the vignette out and could not show that
             // it is still drawn.
             EXPECT_EQ(all_of<scene::Fill>(s).size(), 2u);
         }},
    });
}

}  // namespace
