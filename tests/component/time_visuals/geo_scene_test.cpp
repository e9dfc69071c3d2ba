// The geometric pack on the recorded scene: the spiral's corner list, the
// diamonds' ranks, wedge segments and the bounded grid.
#include <gtest/gtest.h>

#include <numbers>

#include "component/lyric_area.h"
#include "component/time_visuals/conventions.h"
#include "../ink_reader.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

class GeoScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
};

TEST_F(GeoScene, SquareSpiralCornerList) {
    const Json cfg = {{"size", 100}, {"turns", 2}};
    const auto at = tvs::place("bottom-right", 100, 100, 1920, 1080);
    const double x = at.x, y = at.y;
    const auto track = shape<scene::Path>(strokes(frame("tvg-square-spiral", cfg, {.progress = 0}))[0]);
    const scene::Point want[] = {{x, y},           {x + 100, y},      {x + 100, y + 100}, {x, y + 100},
                                 {x, y + 20},      {x + 80, y + 20},  {x + 80, y + 20},   {x + 80, y + 80},
                                 {x + 20, y + 80}, {x + 20, y + 40}};
    ASSERT_GE(track.points.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_NEAR(track.points[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(track.points[i].y, want[i].y, 1e-9) << i;
    }
    EXPECT_EQ(strokes(frame("tvg-square-spiral", cfg, {.progress = 0})).size(), 1u);  // no progress line at 0

    // One list entry per share: q = 1 covers exactly the top edge.
    const double m = static_cast<double>(track.points.size());
    const auto line = shape<scene::Path>(strokes(frame("tvg-square-spiral", cfg, {.progress = 1 / (m - 1)}))[1]);
    EXPECT_NEAR(line.points.back().x, x + 100, 1e-6);
    EXPECT_NEAR(line.points.back().y, y, 1e-6);
    // At the end the line reaches the last point.
    const auto full = shape<scene::Path>(strokes(frame("tvg-square-spiral", cfg, {.progress = 1}))[1]);
    EXPECT_EQ(full.points.back(), track.points.back());
}

TEST_F(GeoScene, DiamondGridRanks) {
    // One row of two: the left diamond ranks 1, the right 0; at p = 0.5 only
    // the right one fills, and on the beat it grows by a quarter.
    const Json cfg = {{"cols", 2}, {"rows", 1}, {"size", 200}};
    const auto s = frame("tvg-diamond-grid", cfg, {.progress = 0.5});
    ASSERT_EQ(fills(s).size(), 1u);
    ASSERT_EQ(strokes(s).size(), 1u);
    const auto at = tvs::place("bottom-center", 200, 100 + 0.16 * 200, 1920, 1080);
    const auto filled = shape<scene::Path>(fills(s)[0]);
    EXPECT_NEAR(filled.points[0].x, at.x + 150, 1e-9);
    EXPECT_NEAR(filled.points[0].y, at.y + 50 - 0.4 * 100 * 1.25, 1e-9);
    const auto outlined = shape<scene::Path>(strokes(s)[0]);
    EXPECT_NEAR(outlined.points[0].x, at.x + 50, 1e-9);
    EXPECT_NEAR(outlined.points[0].y, at.y + 50 - 0.4 * 100, 1e-9);

    EXPECT_TRUE(fills(frame("tvg-diamond-grid", {}, {.progress = 0})).empty());
    EXPECT_EQ(fills(frame("tvg-diamond-grid", {}, {.progress = 1})).size(), 18u);
}

TEST_F(GeoScene, DiamondGridIsBoundedFromAbove) {
    // An unresolved configuration asking for 4096 × 4096 diamonds draws at most kMaxCount.
    const auto s = frame("tvg-diamond-grid", {{"cols", 1e9}, {"rows", 1e9}, {"showText", false}}, {.progress = 0.5});
    EXPECT_EQ(fills(s).size() + strokes(s).size(), component::kMaxCount);
}

TEST_F(GeoScene, PieWedgeSegmentsAndEmptyState) {
    EXPECT_TRUE(fills(frame("tvg-pie-wedge", {}, {.progress = 0})).empty());
    EXPECT_EQ(strokes(frame("tvg-pie-wedge", {}, {.progress = 0})).size(), 1u);  // the ring only
    // ceil(0.16) = 1 is raised to 2 segments: the centre and three rim points.
    EXPECT_EQ(shape<scene::Path>(fills(frame("tvg-pie-wedge", {}, {.progress = 0.001}))[0]).points.size(), 4u);
    const auto full = frame("tvg-pie-wedge", {}, {.progress = 1});
    EXPECT_EQ(shape<scene::Path>(fills(full)[0]).points.size(), 162u);
    // On the beat the edge is 6 wide and opaque.
    EXPECT_EQ(strokes(full)[0].style.width, 6);
    EXPECT_EQ(solid(strokes(full)[0].brush).a, 1);
}

TEST_F(GeoScene, TriangleStackSlices) {
    const auto s = fills(frame("tvg-triangle-stack", {{"slices", 3}}, {.progress = 0.5, .frame = 0}));
    ASSERT_EQ(s.size(), 3u);
    const auto amber = scene::Color::rgb8(0xf5, 0x9e, 0x0b);
    EXPECT_EQ(solid(s[0].brush), amber);
    EXPECT_EQ(solid(s[1].brush), tvs::at_alpha(amber, 0.675));  // breathing, mid-way on frame 0
    EXPECT_EQ(solid(s[2].brush), scene::Color::rgb8(0x3f, 0x3f, 0x46));
    for (const auto& f : fills(frame("tvg-triangle-stack", {{"slices", 3}}, {.progress = 0})))
        EXPECT_EQ(solid(f.brush), scene::Color::rgb8(0x3f, 0x3f, 0x46));
}

TEST_F(GeoScene, PixelBarAndGoldenArcGeometry) {
    // A 400 px canvas caps the bar at 376; 60 pixels with 12 px gaps fall to 2 px each.
    const auto bar = fills(frame("tvg-pixel-bar", {{"width", 1200}, {"pixels", 60}, {"pxGap", 12}, {"showText", false}},
                                 {.width = 400, .height = 300}));
    ASSERT_EQ(bar.size(), 60u);
    const auto first = shape<scene::Rect>(bar[0]);
    EXPECT_DOUBLE_EQ(first.x0, (400 - 376) / 2.0);
    EXPECT_DOUBLE_EQ(first.x1 - first.x0, 2);
    EXPECT_DOUBLE_EQ(first.y0, 300 - 0.04 * 400 - 1.85 * 2);  // no label band

    const auto arcs = strokes(frame("tvg-golden-arc", {}, {.progress = 0}));
    ASSERT_EQ(arcs.size(), 4u);  // the four tracks only
    const auto track = shape<scene::Path>(arcs[0]);
    EXPECT_EQ(track.points.size(), 41u);
    EXPECT_NEAR(track.points[0].x, 60 + 480, 1e-9);
    EXPECT_NEAR(track.points[0].y, 60, 1e-9);
    EXPECT_EQ(strokes(frame("tvg-golden-arc", {}, {.progress = 1})).size(), 12u);
}

TEST_F(GeoScene, SplitLineMarkerRunsTheDiagonal) {
    const auto marker_at = [&](double p) {
        return shape<scene::Circle>(fills(frame("tvg-split-line", {{"angle", 0}}, {.progress = p}))[0]);
    };
    EXPECT_DOUBLE_EQ(marker_at(0.5).center.x, 960);
    EXPECT_DOUBLE_EQ(marker_at(0.5).center.y, 540);
    // At the ends it stops on the diagonal with the whole disc (and its
    // outline, 3 px) inside the frame, where it would be three quarters off.
    const auto first = marker_at(0), last = marker_at(1);
    EXPECT_NEAR(first.center.y / first.center.x, 1080.0 / 1920, 1e-12);
    EXPECT_NEAR((1080 - last.center.y) / (1920 - last.center.x), 1080.0 / 1920, 1e-12);
    EXPECT_NEAR(first.center.y, first.radius + 3, 1e-9);
    EXPECT_NEAR(1080 - last.center.y, last.radius + 3, 1e-9);
    const auto st = strokes(frame("tvg-split-line", {{"angle", 0}}, {}));
    EXPECT_EQ(st[0].transform, scene::Affine::translate(0, 2));  // the shadow
    EXPECT_EQ(shape<scene::Line>(st[1]).p0.y, shape<scene::Line>(st[1]).p1.y);
}

TEST_F(GeoScene, SplitLinePassesBehindRowsThatOverlap) {
    // Two rows of a dense lyric whose boxes overlap by 20 px, and one apart.
    const component::LyricArea area({{100, 500, 1800, 560}, {100, 540, 1800, 600}, {400, 700, 1500, 760}});
    const auto s = frame("tvg-split-line", {}, {.progress = 0.1});
    const auto clip = std::get<scene::PushLayer>(s.commands().front());
    const auto shown = component::testing::ink::outline(clip.clip, clip.transform);
    // Nowhere on a row does the line show, the overlap included; beside them it does.
    for (const double y : {505.0, 530.0, 545.0, 550.0, 555.0, 580.0, 730.0})
        for (const double x : {450.0, 960.0, 1450.0})
            EXPECT_FALSE(component::testing::ink::inside(shown, {x, y})) << x << ", " << y;
    EXPECT_TRUE(component::testing::ink::inside(shown, {960, 650}));
    EXPECT_TRUE(component::testing::ink::inside(shown, {50, 550}));
}

}  // namespace
