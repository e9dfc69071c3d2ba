// The timeline pack on the recorded scene: clock texts, stations, cells,
// ticks and chevrons lit by progress, the profile's fill, and the label
// clamps on narrow figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

scene::Color hex(const char* text) { return tvs::color({{"c", text}}, "c"); }

std::vector<scene::Fill> circles(const scene::Scene& s) {
    std::vector<scene::Fill> out;
    for (const auto& f : fills(s))
        if (std::holds_alternative<scene::Circle>(f.shape)) out.push_back(f);
    return out;
}

class TimelineScene : public PackScene {};

TEST_F(TimelineScene, ClockTexts) {
    expect_clock_texts({
        {"tvtl-dot-line", "montserrat", 187, 300, "3:07"},
        {"tvtl-segment-blocks", "oswald", 187, 300, "3:07"},
        {"tvtl-metro-stops", "poppins", 187, 300, "3:07"},
        {"tvtl-film-frames", "bebas", 187, 300, "3:07"},
        {"tvtl-route-path", "poppins", 187, 300, "3:07"},
        {"tvtl-breadcrumbs", "oswald", 187, 300, "3:07"},
        {"tvtl-slider-knob", "montserrat", 187, 300, "3:07"},
        {"tvtl-peaks-profile", "oswald", 187, 300, "3:07"},
        {"tvtl-orbit-map", "poppins", 187, 300, "03:07"},
        {"tvtl-orbit-map", "poppins", 4500, 5000, "75:00"},
        {"tvtl-orbit-map", "poppins", 6000, 7000, "100:00"},
        {"tvtl-dot-line", "montserrat", 4500, 5000, "75:00"},
        {"tvtl-slider-knob", "montserrat", 9.5, 10, "-0:00"},
        {"tvtl-slider-knob", "montserrat", 0, 187.4, "-3:07"},
        {"tvtl-year-line", "teko", 187, 245.9, "3:07 / 4:05"},
    });
    for (const auto& [p, text] : {std::pair{0.0, "0%"}, std::pair{0.125, "13%"}, std::pair{1.0, "100%"}})
        EXPECT_TRUE(shows(frame("tvtl-year-line", {}, {.progress = p}), "teko", text)) << text;
}

TEST_F(TimelineScene, MetroStationsAtHalfWay) {
    // 7 stations, p = 0.5: q = 4; stations 0–3 lit (3 under the train), 4 pulses, 5 and 6 ahead.
    const double R = 0.016 * 600;
    const scene::Color line = hex("#34d399"), ahead = hex("#3f3f46");
    const auto c = circles(frame("tvtl-metro-stops", {}, {.progress = 0.5, .frame = 0}));
    ASSERT_EQ(c.size(), 2u * 7u + 1u);
    std::size_t k = 0;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        double radius = R;
        if (i == 4) {
            EXPECT_EQ(solid(c[k].brush), tvs::at_alpha(line, 0.22));
            EXPECT_NEAR(shape<scene::Circle>(c[k]).radius, 1.5 * 1.35 * R, 1e-9);
            ++k;
            radius = 1.35 * R;
        }
        EXPECT_EQ(solid(c[k].brush), i <= 4 ? line : ahead);
        EXPECT_NEAR(shape<scene::Circle>(c[k]).radius, radius, 1e-9);
        EXPECT_EQ(solid(c[k + 1].brush), hex("#0a0a0a"));
        k += 2;
    }
    // At the end nothing pulses.
    EXPECT_EQ(circles(frame("tvtl-metro-stops", {}, {.progress = 1})).size(), 14u);
}

TEST_F(TimelineScene, FilmFramesCellsAndSprockets) {
    struct Case {
        Json frames;
        std::size_t holes;  // per row
    };
    for (const auto& c : {Case{9, 18}, Case{20, 40}, Case{30, 48}, Case{0, 2}}) {
        EXPECT_EQ(circles(frame("tvtl-film-frames", {{"frames", c.frames}}, {})).size(), 2 * c.holes)
            << c.frames.dump();
    }
    // 9 frames at p = 0.5: cells 0–3 lit, cell 4 pulses, the rest keep the shade.
    const scene::Color lit = hex("#fbbf24");
    std::vector<scene::Fill> cells;
    for (const auto& f : fills(frame("tvtl-film-frames", {}, {.progress = 0.5, .frame = 0})))
        if (std::holds_alternative<scene::Rect>(f.shape)) cells.push_back(f);
    ASSERT_EQ(cells.size(), 9u + 4u + 1u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(solid(cells[2 * i + 1].brush), lit) << i;
    EXPECT_EQ(solid(cells[9].brush), tvs::at_alpha(lit, 0.6));
}

TEST_F(TimelineScene, YearLineTicks) {
    struct Case {
        Json majors;
        std::size_t ticks;
    };
    for (const auto& c : {Case{2, 5}, Case{6, 21}, Case{16, 61}}) {
        const auto st = strokes(frame("tvtl-year-line", {{"majors", c.majors}}, {}));
        EXPECT_EQ(st.size(), 1u + c.ticks) << c.majors.dump();
    }
    // At p = 0 the first major tick is passed, the minor after it is not.
    const auto st = strokes(frame("tvtl-year-line", {}, {.progress = 0}));
    EXPECT_EQ(solid(st[1].brush), tvs::at_alpha(hex("#22d3ee"), 0.9));
    EXPECT_EQ(st[1].style.width, 2.5);
    EXPECT_EQ(solid(st[2].brush), tvs::at_alpha(hex("#52525b"), 0.7));
    EXPECT_EQ(solid(st[5].brush), hex("#52525b"));
}

TEST_F(TimelineScene, PeaksFillFollowsTheOutline) {
    // n = 14 and p n = 1.5: samples at u = 0, p/2 and p, with vertex 1 passed between them.
    const double p = 1.5 / 14;
    const auto s = frame("tvtl-peaks-profile", {}, {.progress = p});
    const auto area = shape<scene::Path>(fills(s)[0]);
    const auto ridge = shape<scene::Path>(strokes(s)[0]);
    ASSERT_EQ(ridge.points.size(), 1u + 15u);
    const double w = 620, x = (1920 - w) / 2, by = ridge.points[0].y;
    ASSERT_EQ(area.points.size(), 6u);
    EXPECT_EQ(area.points[0], (scene::Point{x, by}));
    EXPECT_EQ(area.points[1], ridge.points[1]);  // vertex 0
    EXPECT_NEAR(area.points[2].x, x + w * p / 2, 1e-9);
    EXPECT_EQ(area.points[3], ridge.points[2]);  // vertex 1, which the samples alone would cut across
    EXPECT_NEAR(area.points[4].x, x + w * p, 1e-9);
    EXPECT_NEAR(area.points[5].x, x + w * p, 1e-9);
    EXPECT_EQ(area.points[5].y, by);
    // Every top point lies on the outline.
    const auto on_outline = [&](const scene::Point& q) {
        const double v = (q.x - x) / w * 14;
        const auto j = static_cast<std::size_t>(std::floor(v));
        const auto a = ridge.points[1 + j], b = ridge.points[1 + std::min<std::size_t>(j + 1, 14)];
        return a.y + (v - j) * (b.y - a.y);
    };
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_NEAR(area.points[i].y, on_outline(area.points[i]), 1e-6) << i;
    // At the end the fill runs along every vertex to the far corner; at the start there is none.
    const auto full = shape<scene::Path>(fills(frame("tvtl-peaks-profile", {}, {.progress = 1}))[0]);
    EXPECT_NEAR(full.points.back().x, x + w, 1e-9);
    EXPECT_EQ(full.points.back().y, by);
    EXPECT_EQ(fills(frame("tvtl-peaks-profile", {}, {.progress = 0})).size(), 2u);  // the climber only
}

TEST_F(TimelineScene, LabelsStayInsideTheirFigures) {
    // DotLine at 560 px: R < 30, so the label's centre is held 30 px inside both ends.
    const double w = 560, x = (1920 - w) / 2;
    EXPECT_NEAR(glyphs(frame("tvtl-dot-line", {}, {.progress = 0}))[0].run.transform.e, x + 30 - 960, 1e-9);
    EXPECT_NEAR(glyphs(frame("tvtl-dot-line", {}, {.progress = 1}))[0].run.transform.e, x + w - 30 - 960, 1e-9);
    // On a canvas 50 px wide the bounds cross (w = 47): the upper one wins, and drawing goes on.
    struct Case {
        const char* id;
        double inset;
    };
    for (const auto& c : {Case{"tvtl-dot-line", 30}, Case{"tvtl-peaks-profile", 24}}) {
        const double nw = 0.94 * 50, nx = (50 - nw) / 2;
        const auto g = glyphs(frame(c.id, {}, {.progress = 0, .width = 50, .height = 400}));
        ASSERT_EQ(g.size(), 1u) << c.id;
        EXPECT_NEAR(g[0].run.transform.e, nx + nw - c.inset - 25, 1e-9) << c.id;
    }
}

TEST_F(TimelineScene, OrbitSweepAndOuterComet) {
    const double s = 260, cx = 1920 - 76.8 - s / 2, cy = 1080 - 76.8 - s / 2, R = 0.43 * s;
    // p = 0: four rings, no sweep; the outer comet's head points up.
    const auto start = frame("tvtl-orbit-map", {}, {.progress = 0});
    EXPECT_EQ(strokes(start).size(), 4u);
    const auto head = shape<scene::Circle>(fills(start)[6 * 3 + 5]);
    EXPECT_NEAR(head.center.x, cx, 1e-9);
    EXPECT_NEAR(head.center.y, cy - R, 1e-9);
    // p = 1: a full circle of 96 segments.
    const auto end = strokes(frame("tvtl-orbit-map", {}, {.progress = 1}));
    ASSERT_EQ(end.size(), 5u);
    const auto sweep = shape<scene::Path>(end[4]);
    ASSERT_EQ(sweep.points.size(), 97u);
    EXPECT_NEAR(sweep.points.back().x, cx, 1e-9);
    EXPECT_NEAR(sweep.points.back().y, cy - R, 1e-9);
    // A tiny progress still draws a sweep of two segments.
    EXPECT_EQ(shape<scene::Path>(strokes(frame("tvtl-orbit-map", {}, {.progress = 0.001}))[4]).points.size(), 3u);
}

TEST_F(TimelineScene, BreadcrumbsLightAndPulse) {
    struct Case {
        double p;
        int lit;
        int hot;  // -1: none
    };
    for (const auto& c : {Case{0, 0, -1}, Case{0.3, 3, 2}, Case{1, 8, 7}}) {
        const auto st = strokes(frame("tvtl-breadcrumbs", {}, {.progress = c.p, .frame = 0}));
        ASSERT_EQ(st.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            const bool lit = i < c.lit;
            EXPECT_EQ(st[i].style.width, lit ? 3 : 2) << c.p << " " << i;
            const auto path = shape<scene::Path>(st[i]);
            const double half = (path.points[2].x - path.points[0].x) / 2, c0 = 0.07 * 300;
            EXPECT_NEAR(half, i == c.hot ? 1.25 * c0 / 2 : c0 / 2, 1e-9) << c.p << " " << i;
        }
    }
}

TEST_F(TimelineScene, SegmentBlocksShareTheBar) {
    // Two chapters without the clock: the blocks and one gap take the whole width.
    const double w = 560, x = (1920 - w) / 2, bh = 0.045 * w, g = 0.18 * bh;
    const auto f = fills(frame("tvtl-segment-blocks", {{"chapters", 2}, {"showText", false}}, {.progress = 0}));
    ASSERT_EQ(f.size(), 2u);
    const auto a = shape<scene::RoundedRect>(f[0]).rect, b = shape<scene::RoundedRect>(f[1]).rect;
    EXPECT_NEAR(a.x0, x, 1e-9);
    EXPECT_NEAR(b.x0 - a.x1, g, 1e-9);
    EXPECT_NEAR(b.x1, x + w, 1e-9);
    EXPECT_NEAR(a.width() / b.width(), (component::hash01(1) + 0.6) / (component::hash01(8.31) + 0.6), 1e-9);
}

TEST_F(TimelineScene, SliderAndRouteAtTheStart) {
    // SliderKnob: the buffered tint covers the first 12 % of the rail.
    const double w = 640, t = 0.006 * w, K = 2.6 * t, x0 = (1920 - w) / 2 + K, L = w - 2 * K;
    const auto rails = fills(frame("tvtl-slider-knob", {}, {.progress = 0}));
    EXPECT_NEAR(shape<scene::RoundedRect>(rails[1]).rect.x1, x0 + 0.12 * L, 1e-9);
    // RoutePath: only the first dot is travelled, and the marker sits at the route's start.
    const double s = 320, x = 76.8, y = 1080 - 76.8 - 0.6 * s;
    const auto c = circles(frame("tvtl-route-path", {}, {.progress = 0}));
    ASSERT_EQ(c.size(), 41u + 3u);
    EXPECT_EQ(solid(c[0].brush), hex("#f472b6"));
    EXPECT_EQ(solid(c[1].brush), hex("#52525b"));
    EXPECT_NEAR(shape<scene::Circle>(c[41]).center.x, x, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(c[41]).center.y, y + 0.55 * s, 1e-9);
}

}  // namespace
