// The playful pack on the recorded scene: hearts and blocks at half time,
// clock digits on the reels and counters, the rocket's heading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "component/time_visuals/conventions.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class PlayfulScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
    std::vector<std::uint32_t> text_ids(std::string_view s) {
        return ids(tvs::lay_out(fonts, s, {"poppins", text::Align::Start, 40, 1, 0, 1920}));
    }
};

TEST_F(PlayfulScene, HealthHeartsAtHalfTime) {
    // Five hearts, L = 2.5: two full, one half full that does not beat, two empty.
    const auto s = frame("tvp-health-hearts", {{"showText", false}}, {.progress = 0.5, .frame = 0});
    EXPECT_EQ(layers(s), 3u);
    const auto f = fills(s);
    ASSERT_EQ(f.size(), 5u + 3u);
    // Heart 2: its empty heart, then the clipped left half, unscaled.
    const auto& half = f[5];
    EXPECT_EQ(half.transform.a, 1);
    const auto rect = shape<scene::Rect>(half);
    EXPECT_NEAR((rect.x1 - rect.x0) / (rect.y1 - rect.y0), 0.5, 1e-12);
    // At the start every heart is full and none beats.
    const auto start = fills(frame("tvp-health-hearts", {}, {.progress = 0, .frame = 0}));
    for (const auto& fill : start) EXPECT_EQ(fill.transform.a, 1);
}

TEST_F(PlayfulScene, LoadingBlocksAtHalfTime) {
    // 12 blocks at p = 0.5 (fl = 6): blocks 0–4 opaque, block 5 blinks; mid-beat the blink is 0.6 + 0.4/64.
    const auto s = frame("tvp-loading-blocks", {}, {.progress = 0.5, .frame = 7, .fpb = 14});
    const auto f = fills(s);
    ASSERT_EQ(f.size(), 1u + 6u);  // the frame's fill, then the blocks
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(solid(f[i].brush).a, 1) << i;
    EXPECT_EQ(solid(f[6].brush).a, tvs::qa(0.6 + 0.4 / 64));
    EXPECT_EQ(fills(frame("tvp-loading-blocks", {}, {.progress = 0})).size(), 1u);
    const auto label = glyphs(frame("tvp-loading-blocks", {}, {.progress = 1}))[0];
    EXPECT_EQ(ids(label.run), text_ids("LOADING  100%"));
}

TEST_F(PlayfulScene, SlotWindowReels) {
    struct Case {
        double t, duration;
        std::string digits;  // one per reel
        std::size_t runs;
    };
    // An infinite t reads 0:00. At 0.02 s into a second the reels bounce more
    // than half a pixel and show the previous digits above. The minutes get
    // as many reels as the song's length needs, or the time if it runs past it.
    const Case cases[] = {{99, 100, "139", 3},         {kInf, 10, "000", 3},       {std::nan(""), 10, "000", 3},
                          {12.02, 10, "012", 6},       {2400, 3900, "4000", 4},    {3899, 3900, "6459", 4},
                          {30, 3900, "0030", 4},       {754.1, 10, "1234", 4},     {6000, 6000, "10000", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        SCOPED_TRACE(c.duration);
        const auto s = frame("tvp-slot-window", {}, {.t = c.t, .duration = c.duration});
        const auto g = glyphs(s);
        const std::size_t reels = c.digits.size();
        ASSERT_EQ(g.size(), c.runs);
        EXPECT_EQ(layers(s), reels);
        const std::size_t step = c.runs / reels;
        for (std::size_t j = 0; j < reels; ++j)
            EXPECT_EQ(ids(g[j * step].run), text_ids(c.digits.substr(j, 1))) << j;
        // Every reel inside the plate, with the plate's margin on both sides.
        const auto plate = shape<scene::RoundedRect>(fills(s)[0]).rect;
        for (const auto& layer : all<scene::PushLayer>(s)) {
            const auto reel = std::get<scene::RoundedRect>(layer.clip).rect;
            EXPECT_GE(reel.x0, plate.x0 + 0.03 * 200 - 1e-9);
            EXPECT_LE(reel.x1, plate.x1 - 0.03 * 200 + 1e-9);
        }
    }
    // size 200 at 0.02 s: d = 12 e^−0.96 sin(0.16 π) ≈ 2.2 px.
    const auto bounced = glyphs(frame("tvp-slot-window", {}, {.t = 12.02}));
    const auto still = glyphs(frame("tvp-slot-window", {}, {.t = 12.5}));
    const double d = 12 * std::exp(-12 * 0.08) * std::sin(2 * std::numbers::pi * 0.08);
    EXPECT_NEAR(bounced[0].run.transform.f - still[0].run.transform.f, d, 1e-6);
    EXPECT_NEAR(d, 2.2, 0.05);
}

TEST_F(PlayfulScene, CountersReadClockSeconds) {
    struct Case {
        double t;
        std::string number, level;
    };
    const Case cases[] = {{125.7, "125", "2"}, {3600, "3600", "60"}, {kInf, "0", "0"}, {-4, "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const auto combo = glyphs(frame("tvp-combo-counter", {}, {.t = c.t}));
        ASSERT_EQ(combo.size(), 4u);  // x, number, COMBO, sub-score
        EXPECT_EQ(ids(combo[1].run), text_ids(c.number));
        const auto xp = glyphs(frame("tvp-xp-bar", {{"showText", false}}, {.t = c.t}));
        ASSERT_EQ(xp.size(), 1u);
        EXPECT_EQ(ids(xp[0].run), text_ids(c.level));
    }
    // Right-aligned: COMBO and the sub-score end at the box's right edge.
    const auto at = tvs::place("top-right", 2.6 * 160, 1.7 * 160, 1920, 1080);
    const auto g = glyphs(frame("tvp-combo-counter", {}, {.t = 125.7}));
    const auto combo_layout = tvs::lay_out(fonts, "COMBO", {"poppins", text::Align::Start, 0.3 * 160, 1, 0.06 * 160,
                                                           1920, true});
    EXPECT_NEAR(g[2].run.transform.e + combo_layout.width, at.x + 2.6 * 160, 1e-3);
    const auto left = glyphs(frame("tvp-combo-counter", {{"position", "top-center"}}, {.t = 125.7}));
    const auto centre = tvs::place("top-center", 2.6 * 160, 1.7 * 160, 1920, 1080);
    EXPECT_EQ(left[2].run.transform.e, centre.x);
    EXPECT_EQ(left[3].run.transform.e, centre.x);
}

TEST_F(PlayfulScene, XpBarFillsOncePerMinute) {
    EXPECT_EQ(layers(frame("tvp-xp-bar", {}, {.t = 0})), 0u);
    EXPECT_EQ(layers(frame("tvp-xp-bar", {}, {.t = 59.9})), 1u);
    EXPECT_EQ(layers(frame("tvp-xp-bar", {}, {.t = 60})), 0u);
    EXPECT_EQ(layers(frame("tvp-xp-bar", {}, {.t = kInf})), 0u);
}

TEST_F(PlayfulScene, RocketHeadingAndBalloonRadius) {
    const auto heading = [&](double p) {
        // The body is the first fill under the rocket's rotation.
        for (const auto& f : fills(frame("tvp-rocket-route", {}, {.progress = p, .frame = 7, .fpb = 14})))
            if (std::holds_alternative<scene::RoundedRect>(f.shape)) return std::atan2(f.transform.b, f.transform.a);
        return kInf;
    };
    EXPECT_NEAR(heading(0), -std::atan(1.28 * 0.02 * 0.98 / (0.88 * 0.02)), 1e-9);  // about 55° up the arc
    EXPECT_EQ(heading(1), 0);

    for (const auto& [p, r] : {std::pair{0.0, 0.114}, std::pair{1.0, 0.38}}) {
        const auto f = fills(frame("tvp-balloon-gauge", {{"showText", false}}, {.progress = p}));
        ASSERT_EQ(f.size(), 3u);  // balloon, highlight, knot: no tag
        EXPECT_NEAR(shape<scene::Circle>(f[0]).radius, r * 220, 1e-9);
    }
}

TEST_F(PlayfulScene, CandyProgressStripesOnlyOncePastOnePixel) {
    const auto start = frame("tvp-candy-progress", {}, {.progress = 0});
    EXPECT_EQ(layers(start), 0u);
    EXPECT_EQ(fills(start).size(), 1u + 4u);  // the track and the four end circles
    const auto half = frame("tvp-candy-progress", {}, {.progress = 0.5});
    EXPECT_EQ(layers(half), 1u);
    // One stripe period per beat: a whole beat later the scene repeats.
    EXPECT_EQ(fills(frame("tvp-candy-progress", {}, {.progress = 0.5, .frame = 3})),
              fills(frame("tvp-candy-progress", {}, {.progress = 0.5, .frame = 18})));
}

}  // namespace
