// The neon pack: its manifest, its neon tube and the edge cases of its draws
// on the recorded scene.
#include "component/backgrounds/bgpack_neon.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace neon = component::backgrounds::bgpack_neon;
using component::testing::all_of;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

TEST(NeonPackManifest, MembersMatchTheTables) {
    // Fields stand in the same order as in the nature pack's table. The slider limits matter
    // beyond this test: the capped-counts case below repeats the maximums, such as 240 drops, so a
    // changed range has to be changed in both places.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-neo-tunnel", "Neon Tunnel",
         "Glowing concentric neon rings rushing toward the viewer, advancing on every beat. Hypnotic hi-tech drive "
         "for electronic tracks.",
         "Neon", "#22d3ee", {"mood:euphoric", "mood:mysterious", "energy:high", "format:music", "topic:tech"}, 0.7,
         // "#f0f" is kept as the default although it does not parse.
         "ringA|Ring cyan|#22d3ee\nringB|Ring magenta|#f0f\nbgColor|Backdrop|#05010f\n"
         "rings|Ring count|Style|18|6|28|1\nwarp|Warp punch|Motion|0.5|0|1|0.05"},
        {"bg-neo-laser-grid", "Laser Grid",
         "A glowing wireframe floor and ceiling grid scrolling on tempo into a neon horizon. Pure synthwave hi-tech.",
         "Neon", "#ff2bd6",
         {"mood:nostalgic", "mood:epic", "energy:high", "format:music", "topic:tech", "topic:retro"}, 0.7,
         "gridColor|Grid|#ff2bd6\nhorizonColor|Horizon glow|#22d3ee\nbgTop|Sky top|#10001f\n"
         "bgBottom|Floor base|#02000a\nlines|Depth lines|Style|16|8|26|1\ncols|Lanes|Style|14|6|24|1"},
        {"bg-neo-circuit", "Circuit Board",
         "Glowing circuit traces with bright data pulses racing along them on the beat. Hi-tech motherboard energy.",
         "Neon", "#39ff14", {"mood:focused", "mood:dark", "energy:mid", "format:music", "topic:tech"}, 0.7,
         "traceColor|Traces|#0e7a4f\npulseColor|Pulse|#39ff14\npadColor|Solder pads|#22d3ee\n"
         "bgColor|Board|#02100a\ntraces|Trace count|Style|40|16|80|2"},
        {"bg-neo-holo-foil", "Holographic Foil",
         "Shifting iridescent diagonal holo bands whose hues cycle with the tempo. Trading-card sheen for slick "
         "modern visuals.",
         "Neon", "#b388ff",
         {"mood:dreamy", "mood:elegant", "energy:mid", "format:music", "topic:luxury", "topic:abstract"}, 0.8,
         "bgColor|Backdrop|#06030f\nbands|Bands|Style|14|6|24|1\nsat|Saturation|Style|0.85|0.3|1|0.05\n"
         "hueSpread|Hue spread|Style|0.6|0.1|1.5|0.05"},
        {"bg-neo-glitch-skyline", "Glitch Skyline",
         "A neon city skyline silhouette that tears and jitters with RGB-split glitches on the beat. Cyberpunk noir "
         "at night.",
         "Neon", "#ff2bd6", {"mood:dark", "mood:gritty", "energy:high", "format:music", "topic:city", "topic:tech"},
         0.7,
         "cityColor|City glow|#ff2bd6\nskyTop|Sky top|#0a021a\nskyHorizon|Sky horizon|#3a0a4a\n"
         "windowColor|Windows|#22d3ee\nbuildings|Buildings|Style|26|12|44|1\nglitch|Glitch punch|Motion|0.6|0|1|0.05"},
        {"bg-neo-rain", "Neon Rain",
         "Blade-Runner neon streaks falling through wet city air, speeding with tempo and flickering on the beat. "
         "Moody cyberpunk downpour.",
         "Neon", "#22d3ee",
         {"mood:dark", "mood:melancholy", "energy:mid", "format:music", "format:podcast", "topic:city", "topic:tech"},
         0.7,
         "rainA|Streak cyan|#22d3ee\nrainB|Streak magenta|#ff2bd6\nbgTop|Air top|#04030f\nbgBottom|Street|#0a0418\n"
         "drops|Drops|Style|120|40|240|10"},
        {"bg-neo-terrain", "Wireframe Terrain",
         "A scrolling neon wireframe mountain landscape flying past beat-locked under a synth sun. Retro-futurist "
         "flythrough.",
         "Neon", "#00ffd5",
         {"mood:epic", "mood:nostalgic", "energy:high", "format:music", "topic:retro", "topic:tech"}, 0.7,
         "wireColor|Wireframe|#00ffd5\nsunColor|Sun|#ff5ea8\nskyTop|Sky top|#1a0633\nskyBottom|Sky mid|#3a0a5a\n"
         "rows|Depth rows|Style|14|8|22|1\ncols|Mesh width|Style|18|8|30|1"},
        {"bg-neo-light-trails", "Light Trails",
         "Long glowing light-streak trails sweeping across the frame in arcs, surging on the beat. Long-exposure "
         "traffic-light energy.",
         "Neon", "#ff8a00", {"mood:epic", "mood:euphoric", "energy:high", "format:music", "topic:city", "topic:tech"},
         0.7,
         "trailA|Trail warm|#ff8a00\ntrailB|Trail cool|#2bd6ff\nbgColor|Backdrop|#04040c\n"
         "trails|Trail count|Style|9|4|18|1\nsegments|Smoothness|Style|26|12|48|2"},
        {"bg-neo-sign", "Neon Sign Flicker",
         "Abstract neon tube shapes that buzz and flicker in beat patterns against a dark brick wall. Late-night bar "
         "signage.",
         "Neon", "#ff2bd6",
         {"mood:gritty", "mood:nostalgic", "energy:mid", "format:music", "topic:city", "topic:retro"}, 0.8,
         "tubeA|Tube pink|#ff2bd6\ntubeB|Tube cyan|#22d3ee\ntubeC|Tube lime|#aaff00\nbgColor|Wall|#0a060c\n"
         "signs|Sign shapes|Style|7|3|14|1"},
        {"bg-neo-data-stream", "Data Stream",
         "Vertical streams of glowing data blocks flowing downward, surging brighter and faster on every beat. "
         "Server-room data-flow vibe.",
         "Neon", "#39ff14", {"mood:dark", "mood:focused", "energy:high", "format:music", "topic:tech"}, 0.7,
         "blockA|Block green|#39ff14\nblockB|Block cyan|#22d3ee\nbgColor|Backdrop|#01080a\n"
         "streams|Streams|Style|26|10|48|1\nblocks|Blocks / stream|Style|10|4|20|1"},
    };
    component::testing::expect_manifest(neon::members(), expected);
}

TEST(NeonGlowLine, ThreeStrokesOrNone) {
    // The alpha of 10 is deliberately far from the expected ones, so a version that multiplied it
    // in would fail.
    const Color orange = Color::rgba8(255, 138, 0, 10);  // its alpha is ignored
    scene::Scene s;
    // The two last arguments are the width w = 0.5 and the alpha a = 0.8. This width is small
    // enough to reach the core's minimum of 0.6, while the halo and the glow simply scale: 3.2 ×
    // 0.5 = 1.6 and 1.8 × 0.5 = 0.9.
    neon::glow_line(s, orange, 1, 2, 30, 40, 0.5, 0.8);
    const auto strokes = all_of<scene::StrokeCmd>(s);
    ASSERT_EQ(strokes.size(), 3u);
    // Halo, glow, core: widths 3.2 w, 1.8 w and at least 0.6; alphas 0.22 a, 0.45 a, a.
    const double widths[] = {1.6, 0.9, 0.6};
    // Alphas are rounded to steps of 1/255: 0.22 × 0.8 × 255 = 44.88 gives 45, 0.45 × 0.8 × 255 =
    // 91.8 gives 92 and 0.8 × 255 is 204.
    const float alphas[] = {45 / 255.0f, 92 / 255.0f, 204 / 255.0f};
    // The order matters as much as the values: later strokes cover earlier ones, so the wide faint
    // halo has to come first and the narrow bright core last.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(strokes[i]->style.width, widths[i]);
        EXPECT_EQ(strokes[i]->style.start_cap, scene::Cap::Round);
        EXPECT_EQ(*solid(strokes[i]->brush), Color::rgb8(255, 138, 0).with_alpha(alphas[i]));
        // The three strokes share one segment; the glow comes from width and alpha alone.
        EXPECT_EQ(strokes[i]->shape, scene::Shape(scene::Line{{1, 2}, {30, 40}}));
    }
    // An alpha above 1 is clamped; a width or alpha of 0 draws nothing.
    scene::Scene bright;
    // Here the width is 2 and the alpha 7.
    neon::glow_line(bright, orange, 0, 0, 1, 1, 2, 7);
    EXPECT_EQ(solid(all_of<scene::StrokeCmd>(bright)[2]->brush)->a, 1.0f);
    // The clamp comes before the scaling: 0.22 × 1 × 255 = 56.1 gives 56. Scaling first would give
    // 0.22 × 7 = 1.54 and a fully opaque halo.
    EXPECT_EQ(solid(all_of<scene::StrokeCmd>(bright)[0]->brush)->a, 56 / 255.0f);
    // The three calls share one scene, so a single stroke from one of them makes it non-empty. The
    // last call covers a negative width.
    scene::Scene none;
    neon::glow_line(none, orange, 0, 0, 1, 1, 0, 1);
    neon::glow_line(none, orange, 0, 0, 1, 1, 1, 0);
    neon::glow_line(none, orange, 0, 0, 1, 1, -1, 1);
    EXPECT_TRUE(none.empty());
}

// The path of a fill: its points.
const std::vector<scene::Point>& points(const scene::Fill& f) { return std::get<scene::Path>(f.shape).points; }

// Returns the path fills in drawing order as pointers into s, so the scene has to be kept in a
// variable while they are used. The same holds for the point lists read through them.
std::vector<const scene::Fill*> path_fills(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<scene::Path>(f->shape)) out.push_back(f);
    return out;
}

TEST(NeonPackDraw, EdgeCases) {
    // Looks a background up by id. The return type is spelled out because a lambda with a deduced
    // type would return a copy instead of the registered object.
    const auto& bg = [](const char* id) -> const component::Background& {
        return component::testing::registered_background(id);
    };
    const auto defaults = [](const component::Background& b) { return b.schema().default_config(); };
    // An object without keys, so each setting a draw asks for is missing and neither the defaults
    // nor the slider minimums help.
    const nlohmann::json empty = nlohmann::json::object();
    // One unit is 1080 / 100 pixels.
    const double u = 10.8;  // a 1920 × 1080 frame

    struct Case {
        const char* name;
        // Returns void because the ASSERT macros leave a check by a plain return.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0 is a beat: the glitch is active and the ghosts tear apart by
        // u × glitch × (4 + 14) to either side.
        {"skyline tears on frame 0",
         [&] {
             const auto& sky = bg("bg-neo-glitch-skyline");
             // The scene stays in a variable because fills holds pointers into it.
             const auto s = draw_background(sky, defaults(sky), 0);
             const auto fills = path_fills(s);
             // The ghosts are drawn first and the silhouette over them, so they show only where
             // they stick out at its sides.
             ASSERT_EQ(fills.size(), 3u);  // two ghosts, the silhouette
             // With the default glitch of 0.6 and the full 4 + 14 = 18 units the shift is 10.8 ×
             // 0.6 × 18 = 116.64 pixels.
             const double tear = u * 0.6 * 18;
             // Point 2 lies at x = 0 on the silhouette, so on a ghost its x is the shift itself:
             // the first ghost goes left, the second right.
             EXPECT_NEAR(points(*fills[0])[2].x, -tear, 1e-9);
             EXPECT_NEAR(points(*fills[1])[2].x, tear, 1e-9);
             EXPECT_EQ(points(*fills[2])[2].x, 0);
             // The ghosts have fixed red and blue tints at half opacity that do not come from the
             // configuration.
             EXPECT_EQ(*solid(fills[0]->brush), Color::rgba8(255, 40, 80, 128));
             EXPECT_EQ(*solid(fills[1]->brush), Color::rgba8(40, 120, 255, 128));
             EXPECT_EQ(*solid(fills[2]->brush), Color::rgb8(2, 1, 8));
             // Past the bursts (φ = 0.2 at frame 3) the ghosts lie on the silhouette.
             const auto later = draw_background(sky, defaults(sky), 3);
             const auto calm = path_fills(later);
             EXPECT_EQ(points(*calm[0]), points(*calm[2]));
         }},
        {"skyline glitch 0",
         [&] {
             const auto& sky = bg("bg-neo-glitch-skyline");
             // Frame 0 is used again because the tear is active there; the shift is 10.8 × 0 × 18
             // = 0, so the ghosts are still drawn but coincide exactly with the silhouette.
             const auto s = draw_background(sky, with(sky, {{"glitch", 0}}), 0);
             const auto fills = path_fills(s);
             ASSERT_EQ(fills.size(), 3u);
             EXPECT_EQ(points(*fills[0]), points(*fills[2]));
             EXPECT_EQ(points(*fills[1]), points(*fills[2]));
         }},
        // Only lit windows glow: every window dot is brighter than 0.7 × 0.55 × 0.6.
        {"skyline lit windows",
         [&] {
             const auto& sky = bg("bg-neo-glitch-skyline");
             const auto s = draw_background(sky, defaults(sky), 0);
             std::size_t dots = 0;
             // A window dot is a small radial gradient; the radius limit of 100 leaves larger
             // glows out of the count.
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* g = std::get_if<scene::RadialGradient>(&f->brush); g && g->end_radius < 100) {
                     ++dots;
                     // The bound is 0.231.
                     EXPECT_GT(g->stops[0].color.a, 0.7 * 0.55 * 0.6);
                 }
             // The lower limit keeps the alpha check above from passing on a scene without dots.
             // The upper one, 26 × 24 × 3 = 1872 with 26 as the default number of buildings, shows
             // that part of the windows stay dark.
             EXPECT_GT(dots, 100u);
             EXPECT_LT(dots, 26u * 24 * 3);
         }},
        // Counts of an empty configuration sit at their floors.
        {"empty config floors",
         [&] {
             const auto holo = draw_background(bg("bg-neo-holo-foil"), empty, 0);
             std::size_t bands = 0;
             // A band is recognised by its transform, since the bands are drawn in a turned frame
             // and the other fills are not. The comparison adds 1 for a band and 0 otherwise.
             for (const auto* f : all_of<scene::Fill>(holo)) bands += f->transform != scene::Affine::identity();
             // The draw's floor of 4 lies below the slider's minimum of 6, so a missing setting
             // gives a sparser picture than a user can choose.
             EXPECT_EQ(bands, 4u);
             // A missing colour is drawn as black, just like one that does not parse.
             EXPECT_EQ(*solid(all_of<scene::Fill>(holo)[0]->brush), Color::black());
             // Two signs with four strokes each; the slider starts at 3 signs.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(bg("bg-neo-sign"), empty, 0)).size(), 2u * 4);
             // Eight traces with 2 × 3 strokes each make 48. The factor 3 matches the three
             // strokes of one glow_line.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(bg("bg-neo-circuit"), empty, 0)).size(), 8u * 2 * 3);
         }},
        // Settings the schema never resolved stop at the sliders' maximums.
        {"counts capped",
         [&] {
             const auto& rain = bg("bg-neo-rain");
             // Comparing whole scenes shows that the huge value behaves exactly like the maximum
             // of 240. Uncapped, the draw would try to emit a billion drops.
             EXPECT_EQ(draw_background(rain, with(rain, {{"drops", 1e9}}), 4),
                       draw_background(rain, with(rain, {{"drops", 240}}), 4));
             const auto& data = bg("bg-neo-data-stream");
             // Both counts are raised together because they multiply: at their maximums there are
             // already 48 × 20 = 960 blocks.
             EXPECT_EQ(draw_background(data, with(data, {{"streams", 1e9}, {"blocks", 1e9}}), 4),
                       draw_background(data, with(data, {{"streams", 48}, {"blocks", 20}}), 4));
             const auto& grid = bg("bg-neo-laser-grid");
             EXPECT_EQ(draw_background(grid, with(grid, {{"lines", 1e9}, {"cols", 1e9}}), 4),
                       draw_background(grid, with(grid, {{"lines", 26}, {"cols", 24}}), 4));
         }},
        // frames_per_beat below 1 behaves as 1.
        {"fpb below 1",
         [&] {
             for (const char* id : {"bg-neo-data-stream", "bg-neo-tunnel", "bg-neo-light-trails"}) {
                 const auto& b = bg(id);
                 // Taken literally, half a frame per beat would put frame 7 at beat 14; raised to
                 // 1 it is beat 7.
                 EXPECT_EQ(draw_background(b, defaults(b), 7, 0.5f), draw_background(b, defaults(b), 7, 1)) << id;
             }
         }},
        // The tunnel's default "#f0f" does not parse: the rings shade to black.
        {"tunnel ringB default",
         [&] {
             const auto& tunnel = bg("bg-neo-tunnel");
             // Equality with black shows how the short form is treated. The inequality that
             // follows proves that ringB is visible at frame 9 and that "#f0f" is not read as
             // "#ff00ff"; without it the first check could pass for a colour that is never used.
             EXPECT_EQ(draw_background(tunnel, defaults(tunnel), 9),
                       draw_background(tunnel, with(tunnel, {{"ringB", "#000000"}}), 9));
             EXPECT_NE(draw_background(tunnel, defaults(tunnel), 9),
                       draw_background(tunnel, with(tunnel, {{"ringB", "#ff00ff"}}), 9));
         }},
        // A colour that does not parse draws black.
        {"bad colour",
         [&] {
             const auto& trails = bg("bg-neo-light-trails");
             // Five digits are not a valid length for a hex colour.
             const auto s = draw_background(trails, with(trails, {{"bgColor", "#12345"}}), 0);
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), Color::black());
         }},
        // Speed 0: the dark signs never change, and with intensity 0 the buzz
        // has nothing to scale, so the signs stand still.
        {"sign speed 0",
         [&] {
             const auto& sign = bg("bg-neo-sign");
             // Both settings have to be 0: speed stops the choice of dark signs from changing, and
             // intensity removes the buzz, which would otherwise go on.
             const auto c = with(sign, {{"speed", 0}, {"intensity", 0}});
             // The frames lie at different places in their beats, 0.2 and about 0.73, so a
             // leftover pulse would show as a difference.
             EXPECT_EQ(draw_background(sign, c, 3), draw_background(sign, c, 401));
         }},
        // The trails wobble with intensity; their head glows stay on the curve.
        {"trail wobble",
         [&] {
             const auto& trails = bg("bg-neo-light-trails");
             // Both scenes use the same frame, so the intensity is the sole difference between
             // them.
             const auto calm = draw_background(trails, with(trails, {{"intensity", 0}}), 5);
             const auto wobbly = draw_background(trails, with(trails, {{"intensity", 1}}), 5);
             // Collects the centres of the head glows as copies, so the lists can be compared
             // freely. The radius limit of 200 leaves larger gradients out.
             const auto heads = [](const scene::Scene& s) {
                 std::vector<scene::Point> out;
                 for (const auto* f : all_of<scene::Fill>(s))
                     if (const auto* g = std::get_if<scene::RadialGradient>(&f->brush); g && g->end_radius < 200)
                         out.push_back(g->end_center);
                 return out;
             };
             // One head per trail at the default of 9. The count also keeps the next comparison
             // from passing on two empty lists.
             EXPECT_EQ(heads(calm).size(), 9u);
             EXPECT_EQ(heads(calm), heads(wobbly));
             // The first stroke begins at the same x in both scenes but at another y: the wobble
             // pushes the curve up or down and does not shift it along its course.
             const auto a = std::get<scene::Line>(all_of<scene::StrokeCmd>(calm)[0]->shape);
             const auto b = std::get<scene::Line>(all_of<scene::StrokeCmd>(wobbly)[0]->shape);
             EXPECT_EQ(a.p0.x, b.p0.x);
             EXPECT_NE(a.p0.y, b.p0.y);
         }},
        // Rounded corners never exceed half the shorter side, even on a strip.
        {"corner radii",
         [&] {
             for (const char* id : {"bg-neo-data-stream", "bg-neo-rain"}) {
                 const auto& b = bg(id);
                 // The frame is 1920 wide and just 40 high, so twenty blocks per stream become
                 // very flat, and a radius derived from the width alone would exceed half their
                 // height. The rain has no blocks or streams control and is tested by the low
                 // frame itself.
                 const auto s = draw_background(b, with(b, {{"blocks", 20}, {"streams", 10}}), 6, 15, 1920, 40);
                 std::size_t n = 0;
                 for (const auto* f : all_of<scene::Fill>(s))
                     if (const auto* r = std::get_if<scene::RoundedRect>(&f->shape)) {
                         ++n;
                         const double half = std::fmin(r->rect.width(), r->rect.height()) / 2;
                         // The tolerance absorbs rounding in a radius that sits exactly at the
                         // limit.
                         EXPECT_LE(r->radii.top_left, half + 1e-12) << id;
                     }
                 // Makes sure rounded rectangles were found at all, so the check inside the loop
                 // has really run.
                 EXPECT_GT(n, 0u) << id;
             }
         }},
        // HoloFoil's bands turn by −0.7 radian about the centre.
        {"holo rotated frame",
         [&] {
             const auto& holo = bg("bg-neo-holo-foil");
             const auto s = draw_background(holo, defaults(holo), 0);
             const auto fills = all_of<scene::Fill>(s);
             // Fill 0 is the backdrop, so the first band is fill 1.
             const auto& band = *fills[1];
             // In the matrix of a rotation by t, a is cos(t) and b is sin(t). For t = -0.7 that is
             // cos(0.7) and -sin(0.7); the sign of b is what tells this turn from one the other
             // way.
             EXPECT_DOUBLE_EQ(band.transform.a, std::cos(0.7));
             EXPECT_DOUBLE_EQ(band.transform.b, -std::sin(0.7));
             // e and f are the translation. They place the origin of the turned frame at (960,
             // 540), so the bands are laid out around the centre and not around the corner.
             EXPECT_DOUBLE_EQ(band.transform.e, 960);
             EXPECT_DOUBLE_EQ(band.transform.f, 540);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT ends its own check, and the loop goes on with the next case.
        c.check();
    }
}

}  // namespace
