// The luxe pack on the recorded scene: the edge positions of each mechanism.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "component/time_visuals/conventions.h"
#include "component/time_visuals/tvpack_luxe.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
namespace luxe = component::time_visuals::tvpack_luxe;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

constexpr double kPi = std::numbers::pi;

class LuxeScene : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

// Points of a stroked polyline arc.
std::size_t points(const scene::StrokeCmd& s) { return shape<scene::Path>(s).points.size(); }

TEST_F(LuxeScene, ArcsAreSegmentedByTheirSweep) {
    // The signet seal's track is a full turn: 64 segments; at 1 % progress the fill arc takes the minimum of 2.
    const auto& c = component::testing::registered_time_visual("tvl-signet-seal");
    const auto st = strokes(draw(c, config(c), fonts, {.progress = 0.01}));
    // 36 ticks, the monogram ring, the track, the fill.
    ASSERT_EQ(st.size(), 39u);
    EXPECT_EQ(points(st[36]), 65u);
    EXPECT_EQ(points(st[37]), 65u);
    EXPECT_EQ(points(st[38]), 3u);
    EXPECT_EQ(solid(st[37].brush).a, 64 / 255.0f);
    const auto first = shape<scene::Path>(st[38]).points.front();
    const auto box = tvs::place("bottom-right", 220, 220, 1920, 1080);
    EXPECT_NEAR(first.x, box.x + 110, 1e-9);  // from twelve o'clock
    EXPECT_NEAR(first.y, box.y + 110 - 0.47 * 220, 1e-9);
}

TEST_F(LuxeScene, ProgressZeroDrawsOnlyTracks) {
    const auto& disc = component::testing::registered_time_visual("tvl-guilloche-disc");
    const auto d = strokes(draw(disc, config(disc), fonts, {.progress = 0}));
    EXPECT_EQ(d.size(), 18u + 1);  // engraved arcs and the track
    const auto& seal = component::testing::registered_time_visual("tvl-signet-seal");
    const auto s = draw(seal, config(seal), fonts, {.progress = 0});
    EXPECT_EQ(strokes(s).size(), 36u + 2);
    EXPECT_EQ(fills(s).size(), 2u);  // shadow and wax, no end dot

    const auto& flute = component::testing::registered_time_visual("tvl-champagne-gauge");
    const auto f = draw(flute, config(flute), fonts, {.progress = 0});
    EXPECT_EQ(layers(f), 0u);  // no wine, no bubbles
    const double Hh = 300, y0 = 1080 - 76.8 - Hh;
    EXPECT_NEAR(glyphs(f)[0].run.transform.f, y0 + 0.52 * Hh - 0.04 * Hh, 1e-9);
    EXPECT_NEAR(glyphs(f)[0].run.transform.e, 76.8 + 0.7 * 96 + 0.5 * 96 + 12, 1e-9);

    const auto& bottle = component::testing::registered_time_visual("tvl-perfume-bottle");
    const auto b = draw(bottle, config(bottle), fonts, {.progress = 0});
    ASSERT_EQ(layers(b), 1u);
    // Full: the liquid starts at the shoulder, y0 + 0.34 Hh.
    EXPECT_NEAR(shape<scene::Rect>(fills(b)[0]).y0, 1080 - 76.8 - 300 + 0.34 * 300, 1e-9);
}

TEST_F(LuxeScene, ProgressOneEmptiesTheBottleAndFillsTheBracelet) {
    const auto& bottle = component::testing::registered_time_visual("tvl-perfume-bottle");
    EXPECT_EQ(layers(draw(bottle, config(bottle), fonts, {.progress = 1})), 0u);

    const auto& bracelet = component::testing::registered_time_visual("tvl-bracelet-links");
    // Progress 1: links 0..10 filled (fill + outline), link 11 the newest, scaled by the pulse.
    const auto s = draw(bracelet, config(bracelet, {{"showText", false}}), fonts, {.progress = 1, .frame = 0});
    const auto f = fills(s);
    const auto st = strokes(s);
    ASSERT_EQ(st.size(), 12u);
    ASSERT_EQ(f.size(), 12u + 1);  // twelve links and the glint
    const double pitch = 35, K = 0.5 * 0.7 * pitch;
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(solid(f[i].brush).a, 64 / 255.0f);
        EXPECT_NEAR(f[i].transform.a, 0.45 * pitch / K, 1e-12);
        EXPECT_NEAR(st[i].style.width, 0.16 * 0.7 * pitch, 1e-12);
    }
    const double s1 = 1.15;  // on the beat
    EXPECT_NEAR(shape<scene::Circle>(f[11]).radius, K * s1, 1e-12);
    EXPECT_NEAR(f[11].transform.d, s1, 1e-12);
    EXPECT_NEAR(f[11].transform.a * K * s1, 0.45 * pitch, 1e-12);  // keeps its width
    EXPECT_EQ(f[12].transform, scene::Affine::identity());

    // Progress 0: every link a dim outline.
    const auto empty = draw(bracelet, config(bracelet, {{"showText", false}}), fonts, {.progress = 0});
    EXPECT_TRUE(fills(empty).empty());
    for (const auto& o : strokes(empty)) EXPECT_EQ(solid(o.brush).a, 204 / 255.0f);

    // Link counts round half away from zero, at least 2.
    EXPECT_EQ(strokes(draw(bracelet, config(bracelet, {{"count", 2.5}}), fonts, {})).size(), 3u);
    EXPECT_EQ(strokes(draw(bracelet, config(bracelet, {{"count", 1}}), fonts, {})).size(), 2u);
}

TEST_F(LuxeScene, PendantHangsByItsHorizontalAnchorOnly) {
    const auto& c = component::testing::registered_time_visual("tvl-pendant-drop");
    const auto chain = [&](const Json& over, const Frame& f) {
        return shape<scene::Line>(strokes(draw(c, config(c, over), fonts, f))[0]);
    };
    const auto a = chain({{"position", "top-left"}}, {.progress = 1});
    const auto b = chain({{"position", "bottom-left"}}, {.progress = 1});
    EXPECT_EQ(a, b);
    EXPECT_DOUBLE_EQ(a.p0.x, 0.12 * 1920);
    EXPECT_DOUBLE_EQ(a.p0.y, 0.06 * 1080);
    EXPECT_DOUBLE_EQ(chain({{"position", "right"}}, {}).p0.x, 0.88 * 1920);
    EXPECT_DOUBLE_EQ(chain({{"position", nullptr}}, {}).p0.x, 960);
    // Full travel at the end of the song: the jewel 360 px below the chain's top.
    EXPECT_DOUBLE_EQ(a.p1.y, 0.06 * 1080 + 360 - 0.42 * 160);
    // A short frame limits the travel to 0.94 H − S, below the floor of 40 here.
    const auto low = chain({}, {.progress = 1, .height = 190});
    EXPECT_NEAR(low.p1.y - 0.06 * 190 + 0.42 * 160, 0.94 * 190 - 160, 1e-9);
}

TEST_F(LuxeScene, BeatLockedMotionRepeats) {
    // fpb 15: sixteen beats turn the tourbillon's cage once; twenty-five the sunray sheen.
    const auto& t = component::testing::registered_time_visual("tvl-tourbillon");
    const auto cage = [&](std::uint32_t frame) {
        return strokes(draw(t, config(t), fonts, {.frame = frame})).back().transform;
    };
    const auto start = cage(0), turned = cage(16 * 15), half = cage(8 * 15);
    for (double d : {start.a - turned.a, start.b - turned.b, start.c - turned.c, start.d - turned.d})
        EXPECT_NEAR(d, 0, 1e-12);
    EXPECT_NEAR(half.a, -1, 1e-12);
    EXPECT_EQ(start.e, turned.e);

    const auto& d = component::testing::registered_time_visual("tvl-sunray-dial");
    const auto rays = [&](std::uint32_t frame) {
        std::vector<float> a;
        for (const auto& s : strokes(draw(d, config(d), fonts, {.frame = frame}))) a.push_back(solid(s.brush).a);
        return a;
    };
    EXPECT_EQ(rays(0), rays(25 * 15));
    EXPECT_NE(rays(0), rays(12 * 15));
    // The ray under the sheen is the brightest: 0.78 → 199/255.
    EXPECT_EQ(rays(0)[0], 199 / 255.0f);
}

TEST_F(LuxeScene, VelvetRopeTagsAndBead) {
    const auto& c = component::testing::registered_time_visual("tvl-velvet-rope");
    const auto s = draw(c, config(c), fonts, {.t = 100, .duration = 90, .progress = 1});
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 2u);
    const tvs::TextStyle style{"oswald", text::Align::Center, 0.16 * 147.2, 1, 0.01 * 147.2, 184};
    EXPECT_EQ(ids(g[0].run), ids(tvs::lay_out(fonts, "1:40", style)));
    EXPECT_EQ(ids(g[1].run), ids(tvs::lay_out(fonts, "-0:00", style)));  // past the end
    // At progress 1 the bead sits on the right post's rope end.
    const auto box = tvs::place("bottom-center", 460, 1.4 * 147.2, 1920, 1080);
    const auto bead = shape<scene::Circle>(fills(s).back());
    EXPECT_NEAR(bead.center.x, box.x + 0.9 * 460, 1e-9);
    EXPECT_NEAR(bead.center.y, box.y + 0.18 * 147.2 + 0.02 * 460, 1e-9);
    EXPECT_NEAR(bead.radius, 0.022 * 460 * 1.2, 1e-12);
}

TEST_F(LuxeScene, MoonWindowRisesAboveItsBox) {
    const auto& c = component::testing::registered_time_visual("tvl-moon-complication");
    const auto s = draw(c, config(c), fonts, {.progress = 0.5});
    const auto window = shape<scene::Path>(fills(s)[0]);
    ASSERT_EQ(window.points.size(), 41u);
    const double Wm = 260, hm = 0.46 * Wm;
    const auto box = tvs::place("bottom-center", Wm, 1.6 * hm, 1920, 1080);
    double top = 1e9;
    for (const auto& p : window.points) top = std::min(top, p.y);
    EXPECT_NEAR(top, box.y - 0.4 * hm, 1e-9);
    // Halfway: the moon at the top of its arc, in the middle.
    const auto moon = shape<scene::Circle>(fills(s)[1]);
    EXPECT_NEAR(moon.center.x, box.x + 0.5 * Wm, 1e-9);
    EXPECT_NEAR(moon.center.y, box.y + 0.5 * hm - 0.5 * hm, 1e-9);
    EXPECT_EQ(layers(s), 1u);
}

TEST_F(LuxeScene, HiddenTextHidesThePerfumeLabelToo) {
    const auto& c = component::testing::registered_time_visual("tvl-perfume-bottle");
    const auto shown = draw(c, config(c), fonts, {.progress = 0.5});
    const auto hidden = draw(c, config(c, {{"showText", nullptr}}), fonts, {.progress = 0.5});
    EXPECT_EQ(glyphs(shown).size(), 1u);
    EXPECT_TRUE(glyphs(hidden).empty());
    EXPECT_EQ(fills(shown).size(), fills(hidden).size() + 1);
    EXPECT_EQ(solid(glyphs(shown)[0].run.brush), scene::Color::rgb8(0x3a, 0x2e, 0x20));
}

}  // namespace
