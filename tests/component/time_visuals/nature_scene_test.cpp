// The nature pack on the recorded scene: each illustration at the start and
// the end of the song, counts from settings, and the hourglass sand kept
// inside its glass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "component/time_visuals/conventions.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

class NatureScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
};

TEST_F(NatureScene, HourglassSandStaysInsideTheGlass) {
    const double s = 220, hw = 0.31 * s, n = 0.0372 * s, h2 = 0.5 * s;
    const auto at = tvs::place("bottom-right", 0.62 * s, 1.16 * s, 1920, 1080);
    const double cx = at.x + hw, ym = at.y + 0.5 * s, yb = at.y + s;
    // The lower bulb's half-width at height y.
    const auto bulb = [&](double y) { return n + (hw - n) * (y - ym) / h2; };
    for (const double p : {0.25, 0.53, 0.75, 1.0}) {
        const auto f = fills(frame("tvn-hourglass", {}, {.progress = p}));
        // Glass, the top sand while any is left, the pile, two caps.
        ASSERT_EQ(f.size(), p < 1 ? 5u : 4u) << p;
        const auto pile = shape<scene::Path>(f[f.size() - 3]).points;
        ASSERT_EQ(pile.size(), 4u);
        EXPECT_NEAR(pile[0].y, yb - h2 * p, 1e-9);
        for (const auto& pt : pile) EXPECT_LE(std::fabs(pt.x - cx), bulb(pt.y) + 1e-9) << p;
        // Below the glass's width the pile keeps its own, hw·p, at its top.
        if (p <= 0.5) {
            EXPECT_NEAR(pile[1].x - cx, hw * p, 1e-9);
        }
    }
    // At the end the pile fills the whole lower bulb: its top is the neck.
    const auto full = shape<scene::Path>(fills(frame("tvn-hourglass", {}, {.progress = 1}))[1]).points;
    EXPECT_NEAR(full[0].x, cx - n, 1e-9);
    EXPECT_NEAR(full[0].y, ym, 1e-9);
    // The stream runs only between the ends; at progress 0 there is no pile either.
    EXPECT_EQ(strokes(frame("tvn-hourglass", {}, {.progress = 0})).size(), 1u);
    EXPECT_EQ(fills(frame("tvn-hourglass", {}, {.progress = 0})).size(), 4u);
    EXPECT_EQ(strokes(frame("tvn-hourglass", {}, {.progress = 0.9995})).size(), 1u);
    EXPECT_EQ(strokes(frame("tvn-hourglass", {}, {.progress = 0.5})).size(), 2u);
}

TEST_F(NatureScene, SunColourMixesFromDawnToDusk) {
    const struct {
        Json dawn;
        double progress;
        scene::Color want;
    } cases[] = {
        {"#fbbf24", 0, scene::Color::rgb8(0xfb, 0xbf, 0x24)},
        {"#fbbf24", 1, scene::Color::rgb8(0xf9, 0x73, 0x16)},
        {"#fbbf24", 0.5, scene::Color::rgb8(250, 153, 29)},
        // A bad dawn colour reads black: the sun fades up from black to the dusk colour.
        {"#FFF", 0, scene::Color::rgb8(0, 0, 0)},
        {"sun", 0.5, scene::Color::rgb8(125, 58, 11)},
        {12, 1, scene::Color::rgb8(0xf9, 0x73, 0x16)},
    };
    for (const auto& c : cases) {
        const auto f = fills(frame("tvn-sun-arc", {{"sunColor", c.dawn}}, {.progress = c.progress}));
        // 29 arc dots, the halo, the disc.
        ASSERT_EQ(f.size(), 31u);
        EXPECT_EQ(solid(f.back().brush), c.want) << c.dawn << " " << c.progress;
    }
    // The halo grows from 0.15·s to 0.24·s; the sun rises at the arc's left end.
    const double s = 300;
    const auto at = tvs::place("bottom-center", s, 0.6 * s, 1920, 1080);
    const auto dawn = fills(frame("tvn-sun-arc", {}, {.progress = 0, .frame = 0}));
    EXPECT_NEAR(shape<scene::Circle>(dawn[29]).radius, 0.15 * s, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(dawn[30]).center.x, at.x + s / 2 - 0.46 * s, 1e-9);
    const auto dusk = fills(frame("tvn-sun-arc", {}, {.progress = 1, .frame = 0}));
    EXPECT_NEAR(shape<scene::Circle>(dusk[29]).radius, 0.24 * s, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(dusk[30]).center.x, at.x + s / 2 + 0.46 * s, 1e-9);
}

TEST_F(NatureScene, MoonShadowWanesFromNewToFull) {
    const double s = 200, R = 0.42 * s;
    const auto at = tvs::place("top-right", s, 1.18 * s, 1920, 1080);
    const double cx = at.x + s / 2;
    const struct {
        double progress;
        double k;  // the terminator's half-axis in units of R
    } cases[] = {{0, 1}, {0.5, 0}, {1, -1}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvn-moon-phase", {}, {.progress = c.progress, .frame = 0}));
        // 14 stars, the halo, the disc, the shadow.
        ASSERT_EQ(f.size(), 17u);
        const auto shadow = shape<scene::Path>(f[16]).points;
        ASSERT_EQ(shadow.size(), 99u);
        // The terminator's middle point (angle 0) lies k·R right of the centre.
        EXPECT_NEAR(shadow[1 + 49 + 24].x, cx + c.k * R, 1e-9);
        EXPECT_EQ(solid(f[16].brush).a, 235 / 255.0f);
    }
    // Star 0 lies at (cx + 1.35·R, cy).
    const auto star = shape<scene::Circle>(fills(frame("tvn-moon-phase", {}, {}))[0]);
    EXPECT_NEAR(star.center.x, cx + 1.35 * R, 1e-9);
    EXPECT_NEAR(star.center.y, at.y + s / 2, 1e-9);
}

TEST_F(NatureScene, VineGrowsInStepsAndSproutsLeaves) {
    const struct {
        double progress;
        std::size_t stem_points;
        std::size_t leaves;
    } cases[] = {{0, 2, 0}, {0.01, 2, 0}, {0.12, 8, 1}, {0.5, 33, 3}, {1, 65, 6}};
    for (const auto& c : cases) {
        const auto s = frame("tvn-growing-vine", {{"showText", false}}, {.progress = c.progress});
        EXPECT_EQ(shape<scene::Path>(strokes(s)[0]).points.size(), c.stem_points) << c.progress;
        // Leaves, the tip glow and the bud.
        EXPECT_EQ(fills(s).size(), c.leaves + 2) << c.progress;
    }
}

TEST_F(NatureScene, LotusPetalsFromTheSetting) {
    const struct {
        Json petals;
        std::size_t n;
    } cases[] = {{7.5, 8}, {20, 14}, {"many", 5}, {nullptr, 5}, {9, 9}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvn-lotus-bloom", {{"petals", c.petals}}, {.progress = 0}));
        ASSERT_EQ(f.size(), 2 * c.n + 2) << c.petals;
        // At progress 0 every outer petal is a faint bud, the inner ones at 102/255.
        EXPECT_EQ(solid(f[0].brush).a, 31 / 255.0f);
        EXPECT_EQ(solid(f[c.n].brush).a, 102 / 255.0f);
    }
    // As soon as p > 0 the first petal opens at 140/255; at 1 all are fully open.
    const auto early = fills(frame("tvn-lotus-bloom", {}, {.progress = 1e-6}));
    EXPECT_EQ(solid(early[0].brush).a, 140 / 255.0f);
    EXPECT_EQ(solid(early[1].brush).a, 31 / 255.0f);
    const auto full = fills(frame("tvn-lotus-bloom", {}, {.progress = 1}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(solid(full[i].brush).a, 242 / 255.0f);
    EXPECT_EQ(solid(full[8].brush).a, 204 / 255.0f);
}

TEST_F(NatureScene, SeasonRingLeafAndGlowSeason) {
    const double s = 220;
    const auto at = tvs::place("top-left", s, s, 1920, 1080);
    const struct {
        double progress;
        scene::Color season;
    } cases[] = {{0, scene::Color::rgb8(0x84, 0xcc, 0x16)},
                 {0.2499, scene::Color::rgb8(0x84, 0xcc, 0x16)},
                 {0.5, scene::Color::rgb8(0xea, 0x58, 0x0c)},
                 {1, scene::Color::rgb8(0x93, 0xc5, 0xfd)}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvn-season-ring", {}, {.progress = c.progress, .frame = 0}));
        ASSERT_EQ(f.size(), 2u);
        const auto& stops = std::get<scene::RadialGradient>(f[0].brush).stops;
        EXPECT_EQ(stops[0].color, c.season.with_alpha(179 / 255.0f)) << c.progress;
    }
    // At progress 0 and 1 the leaf sits at the top of the ring.
    for (const double p : {0.0, 1.0}) {
        const auto leaf = fills(frame("tvn-season-ring", {}, {.progress = p, .frame = 0}))[1];
        EXPECT_NEAR(leaf.transform.e, at.x + s / 2, 1e-9);
        EXPECT_NEAR(leaf.transform.f, at.y + s / 2 - 0.4 * s, 1e-9);
    }
}

TEST_F(NatureScene, FirefliesLightOneByOne) {
    const struct {
        double progress;
        std::size_t lit;
    } cases[] = {{0, 0}, {0.001, 1}, {0.5, 8}, {1, 16}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvn-firefly-jar", {}, {.progress = c.progress}));
        // The body, the fireflies (a lit one is a glow and a body), the lid.
        EXPECT_EQ(f.size(), 2 + 16 + c.lit) << c.progress;
    }
    EXPECT_EQ(fills(frame("tvn-firefly-jar", {{"count", nullptr}}, {})).size(), 2u + 6);
    EXPECT_EQ(fills(frame("tvn-firefly-jar", {{"count", 99}}, {})).size(), 2u + 36);
}

TEST_F(NatureScene, MountainTimeFollowsTheEdgeInsideTheRidge) {
    const double w = 520, bh = 0.34 * w;
    const auto at = tvs::place("bottom-center", w, bh, 1920, 1080);
    for (const auto& [p, anchor] : {std::pair{0.0, at.x + 0.08 * w}, std::pair{1.0, at.x + 0.92 * w}}) {
        const auto s = frame("tvn-mountain-dial", {}, {.progress = p});
        EXPECT_NEAR(glyphs(s)[0].run.transform.e, anchor - 960, 1e-9);
        EXPECT_NEAR(shape<scene::Line>(strokes(s)[0]).p0.x, at.x + w * p, 1e-9);
    }
}

TEST_F(NatureScene, RainGaugeTextAndDroplet) {
    const auto text_of = [&](std::string_view s) {
        const double gw = 0.22 * 340;
        return ids(tvs::lay_out(fonts, s, {"oswald", text::Align::Center, 0.46 * gw, 1, 0.01 * gw, 1920}));
    };
    EXPECT_EQ(ids(glyphs(frame("tvn-rain-gauge", {}, {.t = 0, .progress = 0}))[0].run),
              text_of("0%  \u00b7  0:00.00"));
    EXPECT_EQ(ids(glyphs(frame("tvn-rain-gauge", {}, {.t = 75.25, .progress = 0.625}))[0].run),
              text_of("63%  \u00b7  1:15.25"));
    // Tube, water, droplet; at progress 1 the level is at the top and no droplet falls.
    EXPECT_EQ(fills(frame("tvn-rain-gauge", {}, {.progress = 0.5, .frame = 3})).size(), 3u);
    EXPECT_EQ(fills(frame("tvn-rain-gauge", {}, {.progress = 1, .frame = 3})).size(), 2u);
}

TEST_F(NatureScene, TimecodesAreCentredOnTheirAnchor) {
    // At t = 3725.4 the minutes are not wrapped into hours.
    const auto s = frame("tvn-tide-line", {}, {.t = 3725.4, .progress = 0});
    const auto t = tvs::lay_out(fonts, "62:05", {"montserrat", text::Align::Center, 0.28 * 96, 1, 0.96, 1920});
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(ids(g[0].run), ids(t));
    const auto at = tvs::place("bottom-left", 96, 320, 1920, 1080);
    EXPECT_NEAR(g[0].run.transform.e, at.x + 48 - 960, 1e-9);
    EXPECT_NEAR(g[0].run.transform.f, at.y + 320 + 0.12 * 96, 1e-9);
    EXPECT_TRUE(glyphs(frame("tvn-tide-line", {{"showText", false}}, {})).empty());
}

}  // namespace
