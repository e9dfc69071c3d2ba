// The minimal pack on the recorded scene: edges, tick rulers, dot rows,
// rails and rings at the ends of the song and on the beat.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "component/time_visuals/conventions.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

class MinimalScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
    // The glyph ids of `s` set in `font` at `size`, to tell which text a run shows.
    std::vector<std::uint32_t> text_ids(std::string_view s, std::string_view font, double size, double spacing) {
        return ids(tvs::lay_out(fonts, s, {font, text::Align::Start, size, 1, spacing, 1920}));
    }
};

scene::Line line_of(const scene::StrokeCmd& s) { return shape<scene::Line>(s); }

TEST_F(MinimalScene, HairlineSitsAtTheTopOnlyForExactlyTop) {
    const struct {
        Json edge;
        double y;
    } cases[] = {{"top", 0.08 * 1080}, {"bottom", 0.92 * 1080}, {"Top", 0.92 * 1080}, {" top", 0.92 * 1080},
                 {5, 0.92 * 1080}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvm-hairline", {{"edge", c.edge}}, {.progress = 0}));
        ASSERT_EQ(st.size(), 3u) << c.edge;
        EXPECT_EQ(line_of(st[0]).p0.y, c.y) << c.edge;
        // At progress 0 the progress line has zero length and is still drawn.
        EXPECT_EQ(line_of(st[1]).p0, line_of(st[1]).p1);
        EXPECT_EQ(line_of(st[1]).p0.x, 0.06 * 1920);
        EXPECT_EQ(solid(st[0].brush).a, 89 / 255.0f);
    }
    // At progress 1 the playhead reaches the track's end; the timecode keeps inside the track.
    const auto s = frame("tvm-hairline", {}, {.progress = 1});
    const auto st = strokes(s);
    EXPECT_DOUBLE_EQ(line_of(st[1]).p1.x, 0.06 * 1920 + (1920 - 2 * 0.06 * 1920));
    const auto g = glyphs(s);
    ASSERT_FALSE(g.empty());
    const auto t = tvs::lay_out(fonts, "0:00", {"montserrat", text::Align::Center, 22, 1, 0.88, 1920});
    const double track_end = 0.94 * 1920;
    EXPECT_NEAR(g[0].run.transform.e + t.lines[0].offset + t.width, track_end, 1e-3);
    EXPECT_NEAR(g[0].run.transform.f, 0.92 * 1080 - 13 - t.height, 1e-9);
}

TEST_F(MinimalScene, TickerTapeCountsTicksFromItsSetting) {
    const double m = 0.06 * 1920, L = 1920 - 2 * m;
    const struct {
        Json ticks;
        std::size_t count;
        std::size_t longs;
    } cases[] = {{nullptr, 3, 1}, {"many", 3, 1}, {2.5, 4, 1}, {96, 97, 20}, {40, 41, 9}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvm-ticker-tape", {{"ticks", c.ticks}}, {.progress = 0}));
        ASSERT_EQ(st.size(), c.count + 1) << c.ticks;
        std::size_t longs = 0;
        for (std::size_t i = 0; i < c.count; ++i) {
            const auto l = line_of(st[i]);
            EXPECT_NEAR(l.p0.x, m + L * i / (c.count - 1), 1e-9);
            EXPECT_EQ(l.p0.y, 0.9 * 1080);
            if (std::fabs(l.p0.y - l.p1.y - 10.2) < 1e-9) ++longs;
        }
        EXPECT_EQ(longs, c.longs) << c.ticks;
        // The current-time tick stands on the first tick at progress 0.
        const auto now = line_of(st[c.count]);
        EXPECT_EQ(now.p0.x, m);
        EXPECT_DOUBLE_EQ(now.p1.y, 0.9 * 1080 - 19.2);
    }
    const auto top = strokes(frame("tvm-ticker-tape", {{"edge", "top"}}, {.progress = 1}));
    EXPECT_DOUBLE_EQ(line_of(top.back()).p0.x, m + L);
    EXPECT_DOUBLE_EQ(line_of(top.back()).p1.y, 0.1 * 1080 + 19.2);
}

TEST_F(MinimalScene, BaselineDotMarksPassedTenths) {
    const double L = 240, g = 0.012 * L;
    const struct {
        double progress;
        int passed;
    } cases[] = {{0, 1}, {4.0 / 9, 5}, {0.5, 5}, {1, 10}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvm-baseline-dot", {}, {.progress = c.progress}));
        ASSERT_EQ(f.size(), 10u);
        int passed = 0;
        for (const auto& dot : f) {
            const auto circle = shape<scene::Circle>(dot);
            if (circle.radius == g) {
                ++passed;
                EXPECT_EQ(solid(dot.brush).a, 1.0f);
            } else {
                EXPECT_DOUBLE_EQ(circle.radius, 0.7 * g);
                EXPECT_EQ(solid(dot.brush).a, 179 / 255.0f);
            }
        }
        EXPECT_EQ(passed, c.passed) << c.progress;
    }
    // Without the timecode the block below the dots is 10 pixels; a tiny size gives a 20-pixel row.
    const auto st = strokes(frame("tvm-baseline-dot", {{"showText", false}, {"size", 5}}, {.progress = 0}));
    const double y = 1080 - 0.04 * 1920 - (2 * 2 + 10);
    EXPECT_DOUBLE_EQ(line_of(st[0]).p0.y, y + 2 * 2 + 6);
    EXPECT_DOUBLE_EQ(line_of(st[0]).p1.x - line_of(st[0]).p0.x, 20);
}

TEST_F(MinimalScene, PulseRingSwellsAndGlowsOnTheBeat) {
    const double s = 150;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
    // Pulse 1 on the beat's first frame: the glow at 102/255 and the ring at 0.416·s.
    auto st = strokes(frame("tvm-pulse-ring", {{"pulse", 1}, {"showText", false}}, {.progress = 0.25, .frame = 0}));
    ASSERT_EQ(st.size(), 3u);
    EXPECT_DOUBLE_EQ(shape<scene::Circle>(st[0]).radius, 0.4 * s * 1.04);
    EXPECT_EQ(solid(st[1].brush).a, 102 / 255.0f);
    EXPECT_NEAR(st[1].style.width, 2.6 * 3.75, 1e-6);
    const auto arc = shape<scene::Path>(st[2]).points;
    ASSERT_EQ(arc.size(), 65u);
    EXPECT_NEAR(arc.back().x, at.x + s / 2 + 0.416 * s, 1e-9);  // a quarter turn: three o'clock
    // Pulse 0 never swells or glows.
    st = strokes(frame("tvm-pulse-ring", {{"pulse", 0}, {"showText", false}}, {.progress = 0, .frame = 0}));
    ASSERT_EQ(st.size(), 2u);
    EXPECT_DOUBLE_EQ(shape<scene::Circle>(st[0]).radius, 0.4 * s);
    // Progress 0: every arc point at twelve o'clock, still stroked.
    for (const auto& p : shape<scene::Path>(st[1]).points) {
        EXPECT_NEAR(p.x, at.x + s / 2, 1e-9);
        EXPECT_NEAR(p.y, at.y + s / 2 - 0.4 * s, 1e-9);
    }
    // Late in the beat B falls to 0.01 or below and the glow is gone: (1/3)^4 ≈ 0.012 still glows, 0.2^4 does not.
    EXPECT_EQ(strokes(frame("tvm-pulse-ring", {{"pulse", 1}, {"showText", false}}, {.frame = 10})).size(), 3u);
    EXPECT_EQ(strokes(frame("tvm-pulse-ring", {{"pulse", 1}, {"showText", false}}, {.frame = 12})).size(), 2u);
}

TEST_F(MinimalScene, SideRailSideAndHead) {
    const struct {
        Json side;
        double x;
        double progress;
        double head;
    } cases[] = {{"left", 0.06 * 1920, 0, 0.14 * 1080}, {"Left", 0.94 * 1920, 1, 0.86 * 1080},
                 {7, 0.94 * 1920, 0.5, 0.5 * 1080}};
    for (const auto& c : cases) {
        const auto s = frame("tvm-side-rail", {{"side", c.side}}, {.progress = c.progress});
        const auto st = strokes(s);
        ASSERT_EQ(st.size(), 2u);
        EXPECT_EQ(line_of(st[0]).p0.x, c.x);
        EXPECT_NEAR(line_of(st[1]).p1.y, c.head, 1e-9);
        const auto head = shape<scene::Circle>(fills(s)[0]);
        EXPECT_NEAR(head.center.y, c.head, 1e-9);
        // The chip stays along the rail: its top never above the rail's head end.
        const auto g = glyphs(s);
        ASSERT_FALSE(g.empty());
        EXPECT_GE(g[0].run.transform.f, 0.14 * 1080);
    }
}

TEST_F(MinimalScene, CounterweightShowsRemainingTimeNeverBelowZero) {
    for (const auto& f : {Frame{.t = 12, .duration = 10, .progress = 1}, Frame{.t = 3, .duration = 0, .progress = 0}}) {
        const auto g = glyphs(frame("tvm-counterweight", {}, f));
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(ids(g[1].run), text_ids("-0:00", "montserrat", 24, 0.96));
    }
    const auto g = glyphs(frame("tvm-counterweight", {}, {.t = 61, .duration = 200, .progress = 0.3}));
    EXPECT_EQ(ids(g[0].run), text_ids("1:01", "montserrat", 24, 0.96));
    EXPECT_EQ(ids(g[1].run), text_ids("-2:19", "montserrat", 24, 0.96));
    EXPECT_EQ(g[0].run.transform.e, 0.06 * 1920);
}

TEST_F(MinimalScene, EclipseClosesOverTheSong) {
    const double s = 150, r = 0.3 * s;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
    const double cx = at.x + s / 2;
    const struct {
        double progress;
        double moving_x;
    } cases[] = {{0, cx - 2 * r}, {0.5, cx - r}, {1, cx}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvm-eclipse", {{"pulse", 0}}, {.progress = c.progress}));
        ASSERT_EQ(st.size(), 2u);
        const auto moving = shape<scene::Circle>(st[1]);
        EXPECT_DOUBLE_EQ(moving.center.x, c.moving_x);
        EXPECT_DOUBLE_EQ(moving.radius, r);
        EXPECT_DOUBLE_EQ(moving.center.y, at.y + 0.43 * s);
    }
    // On the beat with shimmer 1 the moving circle grows by 6 %.
    const auto st = strokes(frame("tvm-eclipse", {{"pulse", 1}}, {.progress = 1, .frame = 0}));
    EXPECT_DOUBLE_EQ(shape<scene::Circle>(st[1]).radius, r * 1.06);
}

TEST_F(MinimalScene, BracketCornerBreathesOnlyWithPulse) {
    const auto still = strokes(frame("tvm-bracket-corner", {{"pulse", 0}}, {.frame = 0}));
    const auto breath = strokes(frame("tvm-bracket-corner", {{"pulse", 1}}, {.frame = 0}));
    ASSERT_EQ(still.size(), 8u);
    ASSERT_EQ(breath.size(), 8u);
    // The first bracket's corner stands 0.12·s further out on the beat's first frame.
    EXPECT_NEAR(line_of(still[0]).p0.x - line_of(breath[0]).p0.x, 0.12 * 30, 1e-9);
    EXPECT_NEAR(line_of(still[0]).p0.y - line_of(breath[0]).p0.y, 0.12 * 30, 1e-9);
    // Without the duration the text is the elapsed time alone and the box shrinks to it.
    const auto short_box = strokes(frame("tvm-bracket-corner", {{"pulse", 0}, {"showDuration", false}}, {}));
    EXPECT_GT(line_of(short_box[0]).p0.x, line_of(still[0]).p0.x);
    const auto g = glyphs(frame("tvm-bracket-corner", {{"showDuration", false}}, {.t = 65}));
    EXPECT_EQ(ids(g[0].run), text_ids("1:05", "oswald", 30, 1.8));
}

TEST_F(MinimalScene, FractionAlignsToTheBoxSide) {
    const double M = 0.4 * 1920;
    for (const std::string pos : {"bottom-left", "top-left", "bottom-center", "top-center", "bottom-right", "top-right"}) {
        const bool right = pos.ends_with("right");
        const auto s = frame("tvm-fraction", {{"position", pos}}, {.t = 5, .duration = 100, .progress = 0.05});
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 2u);
        const auto divider = line_of(strokes(s)[0]);
        // Both texts share the box edge: the divider's left end, or its right end less the measure.
        const double want = right ? divider.p1.x - M : divider.p0.x;
        EXPECT_DOUBLE_EQ(g[0].run.transform.e, want) << pos;
        EXPECT_DOUBLE_EQ(g[1].run.transform.e, want) << pos;
        const auto progress = line_of(strokes(s)[1]);
        EXPECT_NEAR(progress.p1.x - progress.p0.x, 0.05 * (divider.p1.x - divider.p0.x), 1e-9);
    }
}

TEST_F(MinimalScene, DotOrbitStartsAtTwelveAndKeepsAOnePixelDot) {
    const double s = 150;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
    for (const double p : {0.0, 1.0}) {
        const auto dot = shape<scene::Circle>(fills(frame("tvm-dot-orbit", {}, {.progress = p}))[0]);
        EXPECT_NEAR(dot.center.x, at.x + s / 2, 1e-9);
        EXPECT_NEAR(dot.center.y, at.y + s / 2 - 0.39 * s, 1e-9);
    }
    const auto tiny = shape<scene::Circle>(fills(frame("tvm-dot-orbit", {{"size", 2}}, {}))[0]);
    EXPECT_EQ(tiny.radius, 1);
    // A missing size: a zero ring and font size 0, without failing.
    const auto s0 = frame("tvm-dot-orbit", {{"size", nullptr}}, {});
    EXPECT_EQ(shape<scene::Circle>(strokes(s0)[0]).radius, 0);
}

TEST_F(MinimalScene, ElapsedClockReadsZeroForBadTimes) {
    for (const double t : {0.0, -4.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        const auto g = glyphs(frame("tvm-hairline", {}, {.t = t}));
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(ids(g[0].run), text_ids("0:00", "montserrat", 22, 0.88)) << t;
    }
}

}  // namespace
