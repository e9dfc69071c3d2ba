// The focus pack on the recorded scene: beats counted from seconds, rings and
// marks that accrue, ticks that fade, and the texts that end-align on the right.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "../registered.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

constexpr double kPi = std::numbers::pi;

class FocusScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
};

TEST_F(FocusScene, OrbitDotRingsAccrueUpToSix) {
    // 15 frames a beat at 30 fps: a beat is 0.5 s, an orbit of 4 beats 2 s.
    const double s = 160, R = 0.42 * (0.62 * s);
    const auto at = tvs::place("bottom-center", s, s, 1920, 1080);
    const double cx = at.x + s / 2, cy = at.y + 0.31 * s;
    const struct {
        double t;
        std::size_t rings;
        double turn;  // frac of the orbit count
    } cases[] = {{0, 0, 0}, {1.5, 0, 0.75}, {2, 1, 0}, {11, 5, 0.5}, {12, 6, 0}, {100, 6, 0},
                 // A non-finite time puts the dot at twelve with no rings.
                 {NAN, 0, 0}, {INFINITY, 0, 0}, {-3, 0, -0.5}};
    for (const auto& c : cases) {
        const auto sc = frame("tvfc-orbit", {{"showText", false}}, {.t = c.t});
        EXPECT_EQ(strokes(sc).size(), 1 + c.rings) << c.t;
        const auto dot = shape<scene::Circle>(fills(sc)[1]).center;
        const auto want = tvs::polar(cx, cy, R, 2 * kPi * c.turn - kPi / 2);
        EXPECT_NEAR(dot.x, want.x, 1e-9) << c.t;
        EXPECT_NEAR(dot.y, want.y, 1e-9) << c.t;
    }
    // With frames_per_beat 0 every moment after the start counts a huge number of beats.
    EXPECT_EQ(strokes(frame("tvfc-orbit", {}, {.t = 0.1, .fpb = 0})).size(), 7u);
}

TEST_F(FocusScene, TallyMarksAccrueInGroupsOfFive) {
    const double l = 200;
    const struct {
        double t;
        Json max_marks;
        std::size_t marks;
    } cases[] = {{0, 20, 0}, {8, 20, 4}, {10, 20, 5}, {13, 20, 6}, {1000, 20, 20}, {1000, 20.5, 21}, {NAN, 20, 0}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvfc-tally", {{"maxMarks", c.max_marks}, {"showText", false}}, {.t = c.t}));
        ASSERT_EQ(st.size(), c.marks) << c.t;
        if (c.marks >= 5) {
            // The fifth is the diagonal across the four before it.
            const auto first = shape<scene::Line>(st[0]), fifth = shape<scene::Line>(st[4]);
            const double k = 0.012 * l;  // above the 1.5 floor
            EXPECT_NEAR(fifth.p0.x, first.p0.x + 4 * 0.045 * l - 0.18 * l - k, 1e-9);
            EXPECT_NEAR(fifth.p1.x, first.p0.x + 4 * 0.045 * l + k, 1e-9);
        }
        if (c.marks >= 6) {
            EXPECT_NEAR(shape<scene::Line>(st[5]).p0.x - shape<scene::Line>(st[0]).p0.x, 5 * 0.045 * l + 0.05 * l,
                        1e-9);
        }
    }
    // At t = 0 the box is 0.3·l wide and the text stands a gap after the (empty) row.
    const auto at = tvs::place("bottom-left", 0.3 * l, 0.16 * l, 1920, 1080);
    const auto g = glyphs(frame("tvfc-tally", {}, {.t = 0}));
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].run.transform.e, at.x + 0.06 * l, 1e-9);
}

TEST_F(FocusScene, FadingTicksCountAndSpentTicks) {
    const struct {
        Json ticks;
        double progress;
        std::size_t n, spent;
    } cases[] = {{nullptr, 0, 24, 0}, {60.5, 0, 61, 0}, {60, 0.5, 60, 30}, {60, 1, 60, 60}, {500, 0.999, 120, 119},
                 {"x", 1, 24, 24}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvfc-fade-ticks", {{"ticks", c.ticks}}, {.progress = c.progress}));
        ASSERT_EQ(st.size(), c.n) << c.ticks;
        for (std::size_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(solid(st[i].brush).a, i < c.spent ? 41 / 255.0f : 1.0f) << c.ticks << " " << i;
        }
    }
    // The remaining time: the whole duration at the start, 0:00 past the end.
    const auto text_of = [&](std::string_view s) {
        return ids(tvs::lay_out(fonts, s, {"montserrat", text::Align::Center, 30.6, 1, 0.612, 180}));
    };
    EXPECT_EQ(ids(glyphs(frame("tvfc-fade-ticks", {}, {.t = 0, .duration = 6000}))[0].run), text_of("100:00"));
    EXPECT_EQ(ids(glyphs(frame("tvfc-fade-ticks", {}, {.t = 12, .duration = 10}))[0].run), text_of("0:00"));
}

TEST_F(FocusScene, TextsEndAlignOnTheRight) {
    const double s = 150;
    const struct {
        Json position;
        bool end;
    } cases[] = {{"bottom-right", true}, {"top-right", true}, {"bottom-left", false}, {"right ", false}, {3, false}};
    for (const auto& c : cases) {
        // Breath dot: the text ends at the box's right edge, or starts just right of the circle.
        const auto at = tvs::place(c.position.is_string() ? c.position.get<std::string>() : "", s, s / 2, 1920, 1080);
        const auto run = glyphs(frame("tvfc-breath", {{"position", c.position}}, {}))[0].run;
        const auto t = tvs::lay_out(fonts, "0:00",
                                    {"montserrat", c.end ? text::Align::End : text::Align::Start, 21, 1, 0.63, s / 2});
        EXPECT_EQ(ids(run), ids(t));
        EXPECT_NEAR(run.transform.e, c.end ? at.x + s / 2 : at.x + 0.54 * s, 1e-9) << c.position;

        // Session clock: both lines end at the box's right edge.
        const auto sc = glyphs(frame("tvfc-session", {{"position", c.position}}, {.t = 6000, .duration = 0}));
        ASSERT_EQ(sc.size(), 2u);
        const auto a = tvs::lay_out(fonts, "100:00", {"oswald", c.end ? text::Align::End : text::Align::Start, 34, 1,
                                                       1.7, 768});
        const auto b = tvs::lay_out(fonts, "00:00", {"oswald", c.end ? text::Align::End : text::Align::Start,
                                                      0.62 * 34, 1, 1.7, 768});
        EXPECT_EQ(ids(sc[0].run), ids(a));
        EXPECT_EQ(ids(sc[1].run), ids(b));
        const double bw = std::max(a.width, b.width);
        const auto box = tvs::place(c.position.is_string() ? c.position.get<std::string>() : "", bw,
                                    a.height + 0.44 * 34 + b.height, 1920, 1080);
        EXPECT_NEAR(sc[1].run.transform.e, c.end ? box.x + bw - 768 : box.x, 1e-9) << c.position;
    }
}

TEST_F(FocusScene, HairlineChipStaysInsideTheFrame) {
    const struct {
        Json edge;
        double progress;
        bool top;
    } cases[] = {{"top", 0, true}, {"top", 1, true}, {"Top", 0.5, false}, {nullptr, 0.5, false}};
    for (const auto& c : cases) {
        const auto sc = frame("tvfc-hairline", {{"edge", c.edge}}, {.progress = c.progress});
        const auto st = strokes(sc);
        ASSERT_EQ(st.size(), 3u);
        const double y = c.top ? 0.018 * 1080 : 0.982 * 1080;
        EXPECT_NEAR(shape<scene::Line>(st[0]).p0.y, y, 1e-9);
        const auto stem = shape<scene::Line>(st[2]);
        EXPECT_NEAR(stem.p0.x, 1920 * c.progress, 1e-9);
        const auto chip = shape<scene::RoundedRect>(fills(sc)[0]).rect;
        EXPECT_GE(chip.x0, 4 - 1e-9);
        EXPECT_LE(chip.x1, 1920 - 4 + 1e-9);
        if (c.progress == 0) {
            EXPECT_EQ(chip.x0, 4);
        }
        if (c.progress == 1) {
            EXPECT_NEAR(chip.x1, 1916, 1e-9);
        }
    }
    EXPECT_EQ(strokes(frame("tvfc-hairline", {{"showChip", false}}, {})).size(), 2u);
    EXPECT_TRUE(fills(frame("tvfc-hairline", {{"showChip", false}}, {})).empty());
}

TEST_F(FocusScene, SandGrainsRestOnTheTopWhenFull) {
    const double s = 130;
    const auto at = tvs::place("bottom-right", s, 0.78 * s, 1920, 1080);
    const auto full = fills(frame("tvfc-sand", {}, {.progress = 1, .frame = 37}));
    ASSERT_EQ(full.size(), 7u);
    for (std::size_t i = 1; i < 7; ++i) EXPECT_NEAR(shape<scene::Circle>(full[i]).center.y, at.y, 1e-9);
    // Grain 1 (speed 0.4, phase 0) at 2.5 s has fallen a quarter of the empty vial.
    const auto empty = fills(frame("tvfc-sand", {}, {.progress = 0, .frame = 75}));
    EXPECT_NEAR(shape<scene::Circle>(empty[1]).center.y, at.y + 0.78 * s * 0.25, 1e-9);
    EXPECT_EQ(layers(frame("tvfc-sand", {}, {})), 1u);
}

TEST_F(FocusScene, EclipseAndZenArcEnds) {
    const double s = 150, E = 0.3 * s;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
    for (const double p : {0.0, 0.5, 1.0}) {
        const auto f = fills(frame("tvfc-eclipse", {{"pulse", 0}}, {.progress = p}));
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(solid(f[0].brush).a, 31 / 255.0f);
        EXPECT_NEAR(shape<scene::Circle>(f[2]).center.x, at.x + s / 2 - 2 * E + 2 * E * p, 1e-9);
    }
    // The ink starts as a dot at the track's start and ends covering it.
    const auto zen0 = strokes(frame("tvfc-zen-arc", {}, {.progress = 0}));
    const auto track = shape<scene::Path>(zen0[0]).points, dot = shape<scene::Path>(zen0[2]).points;
    EXPECT_EQ(dot.size(), 73u);
    EXPECT_EQ(dot[0], track[0]);
    EXPECT_NEAR(dot.back().x, track[0].x, 0.5);
    const auto zen1 = strokes(frame("tvfc-zen-arc", {}, {.progress = 1}));
    EXPECT_EQ(shape<scene::Path>(zen1[2]), shape<scene::Path>(zen1[0]));
}

}  // namespace
