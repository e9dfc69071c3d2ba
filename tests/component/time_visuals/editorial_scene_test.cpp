// The editorial pack on the recorded scene: clock digits, rows, captions and
// the clip of the versal, with exact positions.
#include <gtest/gtest.h>

#include <limits>

#include "component/time_visuals/conventions.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

class EditorialScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
    std::vector<std::uint32_t> text_ids(std::string_view s, std::string_view font, bool upper = false) {
        return ids(tvs::lay_out(fonts, s, {font, text::Align::Start, 40, 1, 0, 1920, upper}));
    }
};

TEST_F(EditorialScene, DropCapSplitsMinutesAndStacksTheSecondDigits) {
    struct Case {
        double t;
        std::string cap, tens, ones;
    };
    // An infinite t reads as 0 like the other clocks, not as a meaningless number.
    const Case cases[] = {{754.3, "12", "3", "4"},
                          {3725, "62", "0", "5"},
                          {0, "0", "0", "0"},
                          {std::numeric_limits<double>::infinity(), "0", "0", "0"},
                          {-5, "0", "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const auto g = glyphs(frame("tve-drop-cap", {}, {.t = c.t}));
        ASSERT_EQ(g.size(), 4u);  // label, cap, tens, ones
        EXPECT_EQ(ids(g[1].run), text_ids(c.cap, "anton"));
        EXPECT_EQ(ids(g[2].run), text_ids(c.tens, "anton"));
        EXPECT_EQ(ids(g[3].run), text_ids(c.ones, "anton"));
        // The tens above the ones, both right of the cap.
        EXPECT_EQ(g[2].run.transform.e, g[3].run.transform.e);
        EXPECT_LT(g[2].run.transform.f, g[3].run.transform.f);
        EXPECT_GT(g[2].run.transform.e, g[1].run.transform.e);
        EXPECT_EQ(g[0].run.transform.e, 96);  // bottom-left with the editorial margin
    }
}

TEST_F(EditorialScene, IndexRowsAndStates) {
    // 1080 px high at size 40: ten rows 60 px apart from y = 240.
    const auto s = frame("tve-index", {{"size", 40}}, {.progress = 0.995});
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 10u);
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_DOUBLE_EQ(g[i].run.transform.f, 240 + 60.0 * i);
    EXPECT_EQ(ids(g[9].run), text_ids("100", "archivo"));
    // P = 99: marks 10 to 90 struck through, then 100's marker bar.
    const auto rects = fills(s);
    ASSERT_EQ(rects.size(), 10u);
    const auto done = solid(rects[0].brush), bar = solid(rects[9].brush);
    EXPECT_EQ(done.a, 230 / 255.0f);
    EXPECT_EQ(bar, scene::Color::rgb8(0xf5, 0x9e, 0x0b));
    // On the right edge the bar stands 10 px left of the mark.
    EXPECT_NEAR(shape<scene::Rect>(rects[9]).x1 - shape<scene::Rect>(rects[9]).x0, 3, 1e-9);
    EXPECT_NEAR(g[9].run.transform.e - shape<scene::Rect>(rects[9]).x0, 10, 1e-9);

    // At the end every mark is passed and none is current; "Left" is not "left".
    EXPECT_EQ(fills(frame("tve-index", {}, {.progress = 1})).size(), 10u);
    EXPECT_GT(glyphs(frame("tve-index", {{"anchor", "Left"}}, {}))[0].run.transform.e, 1920 / 2);
    EXPECT_EQ(glyphs(frame("tve-index", {{"anchor", "left"}}, {}))[0].run.transform.e, 0.04 * 1920);
}

TEST_F(EditorialScene, CaptionBoxFigureNumbers) {
    struct Case {
        double progress;
        std::string figure;
    };
    const Case cases[] = {{0, "FIG. 1"}, {0.09, "FIG. 1"}, {0.5, "FIG. 6"}, {0.95, "FIG. 10"}, {1, "FIG. 10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        const auto s = frame("tve-caption-box", {}, {.progress = c.progress});
        EXPECT_EQ(ids(glyphs(s)[0].run), text_ids(c.figure, "archivo", true));
        ASSERT_EQ(strokes(s).size(), 1u);  // the box rule
        EXPECT_EQ(strokes(s)[0].style.width, 1.5);
    }
}

TEST_F(EditorialScene, MastheadAnchorIsExact) {
    for (const auto& [anchor, y0] : {std::pair{"top", 43.2}, std::pair{"Bottom", 43.2}}) {
        const auto rules = fills(frame("tve-masthead", {{"anchor", anchor}}, {}));
        ASSERT_EQ(rules.size(), 2u);
        EXPECT_DOUBLE_EQ(shape<scene::Rect>(rules[0]).y0, y0) << anchor;
        EXPECT_EQ(shape<scene::Rect>(rules[0]).x0, 96);
    }
    const auto bottom = fills(frame("tve-masthead", {{"anchor", "bottom"}}, {}));
    EXPECT_GT(shape<scene::Rect>(bottom[0]).y0, 540);
}

TEST_F(EditorialScene, VersalFillsThroughAClip) {
    const auto start = frame("tve-versal", {}, {.progress = 0});
    EXPECT_EQ(glyphs(start).size(), 1u);  // only the translucent copy
    EXPECT_EQ(layers(start), 0u);
    EXPECT_TRUE(fills(start).empty());
    EXPECT_EQ(solid(glyphs(start)[0].run.brush).a, 115 / 255.0f);

    const auto end = frame("tve-versal", {}, {.progress = 1});
    EXPECT_EQ(glyphs(end).size(), 2u);
    EXPECT_EQ(layers(end), 1u);
    EXPECT_TRUE(fills(end).empty());  // no caret at the end

    // A sliver below half a pixel draws the caret but no fill.
    const auto sliver = frame("tve-versal", {}, {.progress = 1e-4});
    EXPECT_EQ(layers(sliver), 0u);
    EXPECT_EQ(fills(sliver).size(), 1u);
}

TEST_F(EditorialScene, KickerShearAndPullQuoteScale) {
    const auto k = glyphs(frame("tve-kicker", {{"skew", 0.5}}, {}));
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[1].run.transform.c, -0.5);  // the top leans right by half the height
    EXPECT_EQ(k[1].run.transform.a, 1);

    const auto on_beat = glyphs(frame("tve-pull-quote", {{"pulse", 1}}, {.frame = 30}));
    EXPECT_NEAR(on_beat[0].run.transform.a, 1.18, 1e-12);
    EXPECT_NEAR(on_beat[2].run.transform.a, 1.18, 1e-12);
    EXPECT_EQ(on_beat[1].run.transform.a, 1);
    EXPECT_EQ(glyphs(frame("tve-pull-quote", {{"pulse", 0}}, {.frame = 30}))[0].run.transform.a, 1);
}

TEST_F(EditorialScene, BylineDashAndLedgerClocks) {
    const double s = 90;
    for (const auto& [p, length] : {std::pair{0.0, 0.5 * s}, std::pair{1.0, 2.6 * s}}) {
        const auto dash = shape<scene::Line>(strokes(frame("tve-byline", {}, {.progress = p}))[0]);
        EXPECT_NEAR(dash.p1.x - dash.p0.x, length, 1e-9);
    }
    // Beyond the end the remaining time reads 0:00; a song of length 0 totals 0:00.
    const auto g = glyphs(frame("tve-ledger", {}, {.t = 100, .duration = 0}));
    ASSERT_EQ(g.size(), 6u);
    const auto zero = ids(tvs::lay_out(fonts, "0:00", {"anton", text::Align::Start, 70, 1, 0, 1152}));
    EXPECT_EQ(ids(g[3].run), zero);
    EXPECT_EQ(ids(g[5].run), zero);
}

}  // namespace
