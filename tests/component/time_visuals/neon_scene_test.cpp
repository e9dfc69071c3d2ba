// The neon pack on the recorded scene: the layered tube helpers and each
// member at the edges of the song and of the beat.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "component/time_visuals/tvpack_neon.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
namespace neon = component::time_visuals::tvpack_neon;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

// Draws neon members into a recorded scene and reads back the strokes, fills and glyph runs in the
// order they were drawn. Two tests call the tube helpers directly and fix their layering: a neon
// stroke is three strokes and a neon dot three fills, widest first. The member tests build on
// that, so index 3 is the first layer of the second neon stroke, and fill 1 is the body of the
// first dot. A change in layer count or drawing order therefore shifts the indices throughout.
// Settings not overridden keep their defaults, and the expected positions are computed from those.
constexpr double kPi = std::numbers::pi;

// Gives each member test its own font context, as the framework builds a new fixture for every
// test.
class NeonScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    const component::TimeVisual& member(std::string_view id) {
        return component::testing::registered_time_visual(id);
    }
};

// A plain straight line is enough here, because the stroke test looks at widths and colours and
// not at the shape.
scene::Path two_points() {
    scene::Path p;
    p.move_to({0, 0}).line_to({10, 0});
    return p;
}

TEST(NeonHelpers, StrokeIsThreeLayersAndKeepsIntensityToOne) {
    const anim::Rgb c{0x22, 0xd3, 0xee};
    for (const double off : {0.0, -1.0}) {
        scene::Scene s;
        neon::neon_stroke(s, two_points(), c, 2, off);
        EXPECT_TRUE(s.commands().empty());
    }
    scene::Scene one, more;
    neon::neon_stroke(one, two_points(), c, 2, 1);
    neon::neon_stroke(more, two_points(), c, 2, 3);
    EXPECT_EQ(one.commands(), more.commands());
    const auto st = strokes(one);
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0].style.width, 8);
    EXPECT_NEAR(st[1].style.width, 4.4, 1e-12);
    EXPECT_EQ(st[2].style.width, 2);
    EXPECT_EQ(solid(st[0].brush), scene::Color::rgba8(0x22, 0xd3, 0xee, 26));
    EXPECT_EQ(solid(st[1].brush), scene::Color::rgba8(0x22, 0xd3, 0xee, 71));
    // The core 55 % of the way to white: 0x22 → round(34 + 221 × 0.55) = 156.
    EXPECT_EQ(solid(st[2].brush), scene::Color::rgba8(156, 235, 247, 242));
}

// A dot of size 0 draws nothing. Size 2 gives a glow of radius 3.2 × 2 = 6.4 and a core of 0.45 ×
// 2 = 0.9. The core goes 70 % of the way to white: 0 becomes 255 × 0.7 = 178.5, rounded to 179.
TEST(NeonHelpers, DotAndArcPath) {
    scene::Scene none;
    neon::neon_dot(none, {255, 0, 0}, 5, 5, 0);
    EXPECT_TRUE(none.commands().empty());
    scene::Scene dot;
    neon::neon_dot(dot, {255, 0, 0}, 5, 5, 2);
    const auto f = fills(dot);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_NEAR(shape<scene::Circle>(f[0]).radius, 6.4, 1e-12);
    EXPECT_EQ(std::get<scene::RadialGradient>(f[0].brush).stops.size(), 3u);
    EXPECT_EQ(solid(f[1].brush), scene::Color::rgba8(255, 0, 0, 217));
    EXPECT_EQ(solid(f[2].brush), scene::Color::rgba8(255, 179, 179, 242));
    EXPECT_NEAR(shape<scene::Circle>(f[2]).radius, 0.9, 1e-12);

    // Fewer than two segments are raised to two, so each of these counts gives three points. From
    // angle 0 to π at radius 10 the middle one is (0, 10), which is below the centre as y grows
    // downwards.
    for (const std::uint32_t n : {0u, 1u, 2u}) {
        const auto pts = neon::arc_path(n, 0, 0, 10, 0, kPi);
        ASSERT_EQ(pts.size(), 3u);
        EXPECT_NEAR(pts[1].y, 10, 1e-12);
        EXPECT_NEAR(pts[2].x, -10, 1e-12);
    }
}

// Up to progress 0.001 only the track's three strokes exist, with neither arc nor dot. Once the
// arc is drawn its layers follow at index 3, so the count doubles to six.
TEST_F(NeonScene, GlowRingTrackOnlyUntilProgressThenClosesAtTheTop) {
    const auto& c = member("tvx-glow-ring");
    const Json cfg = config(c, {{"showText", false}});
    for (const double p : {0.0, 0.001}) {
        const auto s = draw(c, cfg, fonts, {.progress = p});
        EXPECT_EQ(strokes(s).size(), 3u);
        EXPECT_TRUE(fills(s).empty());
    }
    const auto s = draw(c, cfg, fonts, {.progress = 1});
    const auto st = strokes(s);
    ASSERT_EQ(st.size(), 6u);
    const auto arc = shape<scene::Path>(st[3]).points;
    // A full turn is 64 segments, hence 65 points. The ring's radius is 0.42 × 200 = 84.
    ASSERT_EQ(arc.size(), 65u);
    const auto at = tvs::place("bottom-right", 200, 200, 1920, 1080);
    EXPECT_NEAR(arc.back().x, at.x + 100, 1e-9);
    EXPECT_NEAR(arc.back().y, at.y + 100 - 84, 1e-9);
    const auto dot = shape<scene::Circle>(fills(s)[1]);
    EXPECT_NEAR(dot.center.x, at.x + 100, 1e-9);
    EXPECT_NEAR(dot.center.y, at.y + 100 - 84, 1e-9);
    EXPECT_NEAR(dot.radius, 200 * (0.028 + 0.018), 1e-12);
    // A sliver of progress still takes two segments.
    EXPECT_EQ(shape<scene::Path>(strokes(draw(c, cfg, fonts, {.progress = 0.002}))[3]).points.size(), 3u);
}

TEST_F(NeonScene, TubeBarsLightInSequence) {
    const auto& c = member("tvx-tube-bars");
    const Json cfg = config(c, {{"showText", false}, {"count", 4}});
    // Picks the last of each tube's three strokes, the core, and returns its alpha. One number per
    // tube, left to right in drawing order, is enough to tell lit, dimmed and unlit apart.
    const auto cores = [&](const Frame& f) {
        std::vector<float> out;
        const auto st = strokes(draw(c, cfg, fonts, f));
        for (std::size_t i = 2; i < st.size(); i += 3) out.push_back(solid(st[i].brush).a);
        return out;
    };
    // An unlit tube is still drawn, at 0.7 of the core's usual 0.95 alpha.
    const float full = 242 / 255.0f, unlit = tvs::qa(0.95 * 0.7);
    // At the end no tube counts as the newest, so all four are full even at frame 5, off the beat.
    EXPECT_EQ(cores({.progress = 1, .frame = 5}), (std::vector<float>{full, full, full, full}));
    // Progress 0 on the beat: tube 0 at 1 × its buzz, the rest unlit.
    const double v = tvs::hash01(0 * 0.21 + 0), buzz = v <= 0.86 ? 1 : 1 - 0.5 * (v - 0.86) / 0.14;
    // The buzz is 1 for hash values up to 0.86, then falls in a line to 0.5 at 1; a value of 0.93
    // would give 0.75.
    EXPECT_EQ(cores({.progress = 0}), (std::vector<float>{tvs::qa(0.95 * buzz), unlit, unlit, unlit}));
    // Halfway through the beat the newest tube dims with the pulse.
    const double v7 = tvs::hash01(7 * 0.21 + 3 * 2), buzz7 = v7 <= 0.86 ? 1 : 1 - 0.5 * (v7 - 0.86) / 0.14;
    // A beat is 15 frames here. At frame 7 the pulse is (8/15)^6, about 0.023, so the newest tube
    // falls to about 0.56 before its buzz.
    const double pulse = std::pow(1 - 7 / 15.0, 6);
    // 0.6 × 4 = 2.4: tubes 0 and 1 are full, tube 2 is the newest and tube 3 is unlit.
    EXPECT_EQ(cores({.progress = 0.6, .frame = 7}),
              (std::vector<float>{full, full, tvs::qa(0.95 * ((0.55 + 0.45 * pulse) * buzz7)), unlit}));
}

TEST_F(NeonScene, NeonArrowChaseAndProgress) {
    const auto& c = member("tvx-neon-arrow");
    const Json cfg = config(c, {{"showText", false}});
    // Turns the row into a string, '#' for a lit chevron, judged by the width of its outermost
    // layer: 4 × 0.07 × 50 = 14. The comparison is exact and assumes the default size of 50; with
    // another size every chevron would read as unlit.
    const auto lit = [&](const Frame& f) {
        std::string out;
        const auto st = strokes(draw(c, cfg, fonts, f));
        for (std::size_t i = 0; i < st.size(); i += 3) out += st[i].style.width == 4 * (0.07 * 50) ? '#' : '.';
        return out;
    };
    EXPECT_EQ(lit({.progress = 0, .frame = 0}), "#.....");
    EXPECT_EQ(lit({.progress = 0, .frame = 7}), "###...");  // chase step floor(7/15 × 6) = 2
    // Progress alone does it here, as the chase is at step 0: floor(0.34 × 6) = 2 lights chevrons
    // 0 to 2.
    EXPECT_EQ(lit({.progress = 0.34, .frame = 0}), "###...");
    EXPECT_EQ(lit({.progress = 1, .frame = 0}), "######");
}

// Fills 1 and 4 are the bodies of the two dots, each inside its own three layers. Both must land
// on the same point, 0.3 × 220 = 66 below the centre at half time and 66 above it at the end.
TEST_F(NeonScene, TwinOrbitDotsMeetAtTheBottomThenTheTop) {
    const auto& c = member("tvx-twin-orbit");
    const double s = 220;
    const auto at = tvs::place("bottom-center", s, 0.7 * s, 1920, 1080);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.35 * s;
    for (const auto& [p, y] : {std::pair{0.5, cy + 0.3 * s}, std::pair{1.0, cy - 0.3 * s}}) {
        const auto f = fills(draw(c, config(c, {{"showText", false}}), fonts, {.progress = p}));
        ASSERT_EQ(f.size(), 6u);
        for (const std::size_t body : {1u, 4u}) {
            EXPECT_NEAR(shape<scene::Circle>(f[body]).center.x, cx, 1e-9);
            EXPECT_NEAR(shape<scene::Circle>(f[body]).center.y, y, 1e-9);
        }
    }
}

TEST_F(NeonScene, SmallFramesAndFrameSpanningMembers) {
    // PulseHeart's box is never narrower than 40 px.
    const auto& heart = member("tvx-pulse-heart");
    // The default width of 0.7 would give 0.7 × 50 = 35 px, so the floor of 40 takes over.
    const auto trace = shape<scene::Path>(strokes(draw(heart, config(heart), fonts, {.width = 50, .height = 200}))[0]);
    EXPECT_NEAR(trace.points.back().x - trace.points.front().x, 40, 1e-9);
    EXPECT_EQ(trace.points.size(), 121u);

    // ElectricBorder: the inset is kept to half the smaller side minus 2.
    const auto& border = member("tvx-electric-border");
    // The smaller side is 150, so an inset of 120 is cut to 150 / 2 - 2 = 73.
    const auto small = strokes(draw(border, config(border, {{"size", 120}}), fonts, {.width = 200, .height = 150}));
    EXPECT_EQ(shape<scene::Path>(small[0]).points[0], (scene::Point{73, 73}));
    // Halfway round a 1920 × 1080 frame: the top and right edges, ending at the bottom-right corner.
    const auto half = draw(border, config(border, {{"showText", false}}), fonts, {.progress = 0.5});
    const auto lit = shape<scene::Path>(strokes(half)[3]).points;
    // The framed rectangle is 1868 × 1028, so half its outline is exactly one long and one short
    // side.
    EXPECT_EQ(lit, (std::vector<scene::Point>{{26, 26}, {1894, 26}, {1894, 1054}}));
    EXPECT_EQ(shape<scene::Circle>(fills(half)[1]).center, (scene::Point{1894, 1054}));
}

TEST_F(NeonScene, VoltageMeterAndLaserAtTheStart) {
    const auto& meter = member("tvx-voltage-meter");
    const auto s = draw(meter, config(meter, {{"showText", false}}), fonts, {.progress = 0});
    const auto st = strokes(s);
    ASSERT_EQ(st.size(), 3u + 5 * 3 + 3);  // dial, five ticks, the needle; no progress arc
    const auto needle = shape<scene::Path>(st.back()).points;
    // atan2 answers within -π to π, so the needle's 7π/6 comes back as -5π/6: pointing left and
    // 30° above the horizontal.
    EXPECT_NEAR(std::atan2(needle[1].y - needle[0].y, needle[1].x - needle[0].x), 7 * kPi / 6 - 2 * kPi, 1e-9);

    const auto& laser = member("tvx-laser-baseline");
    // Only progress changes between the two runs and the time keeps its default, so one measured
    // string serves for both ends. Strokes 0 to 2 are the baseline, and 3 is the beam's first
    // layer.
    for (const auto& [p, x] : {std::pair{0.0, 0.06 * 1920}, std::pair{1.0, 0.94 * 1920}}) {
        const auto ls = draw(laser, config(laser), fonts, {.progress = p});
        EXPECT_NEAR(shape<scene::Path>(strokes(ls)[3]).points[0].x, x, 1e-9);
        // The label stays between the margins.
        const auto g = glyphs(ls);
        ASSERT_EQ(g.size(), 2u);
        const double size = 0.34 * 90;
        const auto block =
            tvs::lay_out(fonts, "0:00 / 0:10", {"oswald", text::Align::Center, size, 1, 0.04 * size, 1920, true});
        // The text is centred in a box 1920 wide whose left edge is transform.e, so it starts half
        // the unused width further in.
        const double left = g[0].run.transform.e + (1920 - block.width) / 2;
        EXPECT_GE(left, 0.06 * 1920 - 1e-3);
        EXPECT_LE(left + block.width, 0.94 * 1920 + 1e-3);
        EXPECT_EQ(g[0].run.transform, g[1].run.transform);  // underlay and text at one place
    }
}

// Each of the five characters has its own glow and glyph run, so index 2 is the colon. Its glow
// has two stops where a digit's has three, and is 1.4 times as wide.
TEST_F(NeonScene, HaloDigitsAndSign) {
    const auto& halo = member("tvx-halo-digits");
    const auto s = draw(halo, config(halo), fonts, {.t = 754});  // 12:34
    const auto f = fills(s);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(glyphs(s).size(), 5u);
    // The colon's glow is 0.7 of the text height on the beat, lightened textColor.
    const auto colon = std::get<scene::RadialGradient>(f[2].brush);
    ASSERT_EQ(colon.stops.size(), 2u);
    EXPECT_EQ(colon.stops[0].color, scene::Color::rgba8(255, 255, 255, 204));
    EXPECT_EQ(std::get<scene::RadialGradient>(f[0].brush).stops.size(), 3u);
    EXPECT_NEAR(shape<scene::Circle>(f[2]).radius, 1.4 * shape<scene::Circle>(f[0]).radius, 1e-9);

    const auto& sign = member("tvx-neon-sign-clock");
    // Without its text the sign records nothing, not even the unlit backing.
    EXPECT_TRUE(draw(sign, config(sign, {{"showText", false}}), fonts, {}).commands().empty());
    // With flicker at 0 the third run must hold alpha 0.3 on each of 30 frames, two whole beats.
    for (std::uint32_t frame = 0; frame < 30; ++frame) {
        const auto g = glyphs(draw(sign, config(sign, {{"flicker", 0}}), fonts, {.frame = frame}));
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(solid(g[2].run.brush).a, tvs::qa(0.3));
    }
}

}  // namespace
