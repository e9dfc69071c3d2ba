// The retro pack on the recorded scene: rolling digit wheels, spools, needles,
// holes and blinks at the edges of the song and of the beat.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

constexpr double kPi = std::numbers::pi;

class RetroScene : public PackScene {
protected:
    // The digits the wheels show, two per wheel (the current and the next).
    std::vector<std::string> wheel_digits(const scene::Scene& s) {
        std::vector<std::string> out;
        for (const auto& g : glyphs(s)) {
            std::string digit = "?";
            for (char d = '0'; d <= '9'; ++d)
                if (ids(g.run) == text_ids("oswald", std::string(1, d))) digit = std::string(1, d);
            out.push_back(digit);
        }
        return out;
    }
    // A strip of wheels in cells of height e from yt: the digits it shows, the
    // first wheel standing still and the last one rolled up by `fraction` of
    // a cell, each wheel clipped in a layer of its own.
    void expect_wheels(const scene::Scene& s, std::size_t wheels, const std::vector<std::string>& digits, double yt,
                       double e, double fraction) {
        EXPECT_EQ(layers(s), wheels);
        EXPECT_EQ(wheel_digits(s), digits);
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 2 * wheels);
        EXPECT_NEAR(g[0].run.transform.f, yt + 0.09 * e, 1e-9);
        EXPECT_NEAR(g[2 * wheels - 2].run.transform.f, yt + 0.09 * e - fraction * e, 1e-9);
        EXPECT_NEAR(g[2 * wheels - 1].run.transform.f, yt + 0.09 * e - fraction * e + e, 1e-9);
    }
};

scene::Rect rect_of(const scene::Fill& f) {
    if (const auto* r = std::get_if<scene::RoundedRect>(&f.shape)) return r->rect;
    return std::get<scene::Rect>(f.shape);
}

TEST_F(RetroScene, OdometerRollsItsLastWheelThroughEverySecond) {
    const double s = 280, c = s / 5, e = 1.5 * c, m = 0.14 * c;
    const auto at = tvs::place("bottom-left", s + 2 * m, e + 2 * m, 1920, 1080);
    const double yt = at.y + m;
    struct Case {
        double t;
        std::vector<std::string> digits;
        double fraction;  // how far the last wheel has rolled
    };
    const Case cases[] = {
        {1234.5, {"0", "1", "1", "2", "2", "3", "3", "4", "4", "5"}, 0.5},
        {1234.0, {"0", "1", "1", "2", "2", "3", "3", "4", "4", "5"}, 0},
        {123456.25, {"2", "3", "3", "4", "4", "5", "5", "6", "6", "7"}, 0.25},  // seconds modulo 10^5
        {-3, {"0", "1", "0", "1", "0", "1", "0", "1", "0", "1"}, 0},
        {std::numeric_limits<double>::quiet_NaN(), {"0", "1", "0", "1", "0", "1", "0", "1", "0", "1"}, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.t);
        const auto sc = frame("tvr-odometer", {{"lastColor", "#c0392b"}}, {.t = tc.t});
        expect_wheels(sc, 5, tc.digits, yt, e, tc.fraction);
        const auto g = glyphs(sc);
        EXPECT_NEAR(g[6].run.transform.f, yt + 0.09 * e, 1e-9);  // the wheels before the last stand still
        EXPECT_EQ(solid(g[8].run.brush), scene::Color::rgb8(0xc0, 0x39, 0x2b));
        EXPECT_NE(solid(g[6].run.brush), scene::Color::rgb8(0xc0, 0x39, 0x2b));
    }
    // Each wheel is clipped to its own cell.
    const auto sc = frame("tvr-odometer", {}, {.t = 1234.5});
    const auto clip = std::get<scene::Rect>(all<scene::PushLayer>(sc)[4].clip);
    EXPECT_NEAR(clip.x0, at.x + m + 4 * c, 1e-9);
    EXPECT_NEAR(clip.y1, yt + e, 1e-9);
}

TEST_F(RetroScene, OdometerWheelCountIsRoundedAndClamped) {
    struct Case {
        Json digits;
        std::size_t wheels;
    };
    for (const auto& tc : {Case{9, 7}, Case{4.5, 5}, Case{4.4, 4}, Case{2, 3}, Case{nullptr, 3}, Case{"7", 3}}) {
        SCOPED_TRACE(tc.digits.dump());
        const auto sc = frame("tvr-odometer", {{"digits", tc.digits}}, {.t = 7});
        EXPECT_EQ(layers(sc), tc.wheels);
        EXPECT_EQ(glyphs(sc).size(), 2 * tc.wheels);
    }
}

TEST_F(RetroScene, TapeCounterShowsSecondsModuloTenThousand) {
    const double w = 240, h = 0.55 * w, e = 0.56 * h;
    const auto at = tvs::place("bottom-right", w, h, 1920, 1080);
    const double yt = at.y + 0.22 * h;
    struct Case {
        double t;
        std::vector<std::string> digits;
        double fraction;
    };
    const Case cases[] = {
        {125.3, {"0", "1", "1", "2", "2", "3", "5", "6"}, 0.3},
        {10000, {"0", "1", "0", "1", "0", "1", "0", "1"}, 0},
        {9.5, {"0", "1", "0", "1", "0", "1", "9", "0"}, 0.5},  // 9 moving out, 0 moving in
        {0, {"0", "1", "0", "1", "0", "1", "0", "1"}, 0},
        // Whole seconds saturate (…775807 s); the units wheel's fmod(∞, 10) is
        // not a number and reads 0.
        {std::numeric_limits<double>::infinity(), {"5", "6", "8", "9", "0", "1", "0", "1"}, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.t);
        const auto sc = frame("tvr-tape-counter", {}, {.t = tc.t});
        expect_wheels(sc, 4, tc.digits, yt, e, tc.fraction);
        EXPECT_NEAR(glyphs(sc)[4].run.transform.f, yt + 0.09 * e, 1e-9);
    }
    // Housing, window, three separators at the cell boundaries, the lamp.
    const auto f = fills(frame("tvr-tape-counter", {}, {}));
    ASSERT_EQ(f.size(), 6u);
    EXPECT_NEAR(rect_of(f[2]).x0, at.x + 0.08 * w + 0.21 * w - 1, 1e-9);
    EXPECT_EQ(solid(f[2].brush).a, 64 / 255.0f);
}

TEST_F(RetroScene, VuNeedleKicksOnTheBeatAndStopsAtTheEnd) {
    const double w = 260, h = 0.66 * w, R = 0.78 * h;
    const auto at = tvs::place("bottom-right", w, h, 1920, 1080);
    const double cx = at.x + 0.5 * w, cy = at.y + 1.02 * h;
    struct Case {
        double p;
        std::uint32_t frame;
        double v;
    };
    const Case cases[] = {
        {1, 0, 1},                                   // the kick is clamped at the end of the scale
        {0, 0, 0.06},                                // 6 % into the scale on the beat
        {0, 14, 0.06 * std::pow(1 / 15.0, 5)},       // fallen back before the next
        {0.5, 0, 0.56},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.v);
        const auto st = strokes(frame("tvr-vu-needle", {}, {.progress = tc.p, .frame = tc.frame}));
        ASSERT_EQ(st.size(), 2u + 11 + 1);
        EXPECT_EQ(shape<scene::Path>(st[0]).points.size(), 41u);
        EXPECT_EQ(shape<scene::Path>(st[1]).points.size(), 9u);
        const auto needle = shape<scene::Line>(st[13]);
        const double a = -3 * kPi / 4 + tc.v * kPi / 2;
        EXPECT_NEAR(needle.p1.x, cx + 0.96 * R * std::cos(a), 1e-9);
        EXPECT_NEAR(needle.p1.y, cy + 0.96 * R * std::sin(a), 1e-9);
    }
}

TEST_F(RetroScene, CassetteSpoolsSwapFullness) {
    const double r = 0.22 * 0.62 * 300;
    struct Case {
        double p, left, right;
    };
    for (const auto& tc : {Case{0, 0.92, 0.3}, Case{0.5, 0.61, 0.61}, Case{1, 0.3, 0.92}}) {
        SCOPED_TRACE(tc.p);
        const auto sc = frame("tvr-cassette-window", {}, {.progress = tc.p});
        const auto f = fills(sc);
        ASSERT_EQ(f.size(), 2u + 4);  // shell, window, then pack and hub of each spool
        EXPECT_NEAR(shape<scene::Circle>(f[2]).radius, tc.left * r, 1e-9);
        EXPECT_NEAR(shape<scene::Circle>(f[3]).radius, 0.28 * r, 1e-9);
        EXPECT_NEAR(shape<scene::Circle>(f[4]).radius, tc.right * r, 1e-9);
        // Flange, six spokes, for each spool; then the tape run.
        EXPECT_EQ(strokes(sc).size(), 2u * 7 + 1);
    }
    // The spokes turn a quarter turn per beat, the spools in opposite senses.
    const auto st = strokes(frame("tvr-cassette-window", {}, {.frame = 15}));
    const auto left = shape<scene::Line>(st[1]), right = shape<scene::Line>(st[8]);
    EXPECT_NEAR(std::atan2(left.p1.y - left.p0.y, left.p1.x - left.p0.x), kPi / 2, 1e-9);
    EXPECT_NEAR(std::atan2(right.p1.y - right.p0.y, right.p1.x - right.p0.x), -kPi / 2, 1e-9);
    EXPECT_TRUE(shows(frame("tvr-cassette-window", {{"font", "oswald"}}, {.t = 65, .duration = 210}), "oswald",
                      "1:05 / 3:30"));
}

TEST_F(RetroScene, PunchCardPunchesRowByRow) {
    const double w = 280, d = 0.9 * w / 12, rho = 0.3 * d;
    struct Case {
        double p;
        std::uint32_t frame;
        Json cols, rows;
        std::size_t punched, pending;
        bool current;
    };
    const Case cases[] = {
        {0.5, 0, 12, 6, 36, 35, true},   // the 37th hole pulses
        {1, 0, 12, 6, 72, 0, false},     // all punched, none pulses
        {0, 0, 12, 6, 0, 71, true},
        {1, 0, 30, 1, 48, 0, false},     // the draw's own bounds: 24 columns, 2 rows
        {1, 0, nullptr, nullptr, 8, 0, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.p);
        const auto sc = frame("tvr-punch-card", {{"cols", tc.cols}, {"rows", tc.rows}}, {.progress = tc.p});
        EXPECT_EQ(fills(sc).size(), 1 + tc.punched + (tc.current ? 2 : 0));
        EXPECT_EQ(strokes(sc).size(), tc.pending);
    }
    // The current hole swells to 1.1 ρ on the beat and shrinks to 0.5 ρ.
    const auto beat = fills(frame("tvr-punch-card", {}, {.progress = 0.5, .frame = 0}));
    EXPECT_NEAR(shape<scene::Circle>(beat[38]).radius, 1.1 * rho, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(beat[37]).radius, 0.6 * d, 1e-9);
    const auto late = fills(frame("tvr-punch-card", {}, {.progress = 0.5, .frame = 14}));
    EXPECT_NEAR(shape<scene::Circle>(late[38]).radius, rho * (0.5 + 0.6 * std::pow(1 / 15.0, 5)), 1e-9);
    // Hole 36 is row 3, column 0.
    const auto at = tvs::place("bottom-right", w, d * 8.4, 1920, 1080);
    EXPECT_NEAR(shape<scene::Circle>(beat[38]).center.x, at.x + 0.05 * w + 0.5 * d, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(beat[38]).center.y, at.y + 0.7 * d + 3.5 * d, 1e-9);
}

TEST_F(RetroScene, PagerColonBlinksAndTheBatteryDrains) {
    struct Case {
        std::uint32_t frame;
        float alpha;
    };
    for (const auto& tc : {Case{0, 1}, Case{49, 1}, Case{50, 38 / 255.0f}, Case{99, 38 / 255.0f}}) {
        SCOPED_TRACE(tc.frame);
        const auto sc = frame("tvr-pager-lcd", {{"font", "teko"}}, {.t = 65, .frame = tc.frame, .fpb = 100});
        const auto g = glyphs(sc);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(ids(g[0].run), text_ids("teko", "01"));
        EXPECT_EQ(ids(g[1].run), text_ids("teko", ":"));
        EXPECT_EQ(ids(g[2].run), text_ids("teko", "05"));
        EXPECT_EQ(solid(g[1].run.brush).a, tc.alpha);
        EXPECT_EQ(solid(g[0].run.brush).a, 1.0f);
    }
    // Case, display, terminal, and the charge while it is over half a pixel.
    const double w = 240, h = 0.42 * w, bw = 0.16 * w;
    EXPECT_EQ(fills(frame("tvr-pager-lcd", {}, {.progress = 0.99})).size(), 3u);  // 0.344 px: not drawn
    const auto full = fills(frame("tvr-pager-lcd", {}, {.progress = 0}));
    ASSERT_EQ(full.size(), 4u);
    const auto charge = rect_of(full[3]);
    EXPECT_NEAR(charge.x1 - charge.x0, bw - 4, 1e-9);
    EXPECT_NEAR(charge.y1 - charge.y0, 0.3 * h - 4, 1e-9);
}

TEST_F(RetroScene, MetronomeSwingsOneSidePerBeat) {
    const double s = 260, L = 0.74 * s;
    const auto at = tvs::place("bottom-center", 0.7 * s, s, 1920, 1080);
    const double cx = at.x + 0.35 * s, py = at.y + 0.84 * s;
    struct Case {
        Json swing;
        std::uint32_t frame;
        double degrees;
    };
    const Case cases[] = {
        {80, 5, 60},  {80, 15, -60}, {80, 10, 0}, {80, 0, 0},  // upright on every beat frame
        {32, 5, 32},  {nullptr, 5, 2}, {1, 5, 2},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.swing.dump() + " " + std::to_string(tc.frame));
        const auto st = strokes(frame("tvr-metronome-wand", {{"swing", tc.swing}}, {.frame = tc.frame, .fpb = 10}));
        ASSERT_EQ(st.size(), 1u);
        const auto wand = shape<scene::Line>(st[0]);
        const double theta = tc.degrees * kPi / 180;
        EXPECT_NEAR(wand.p0.x, cx, 1e-9);
        EXPECT_NEAR(wand.p0.y, py, 1e-9);
        EXPECT_NEAR(wand.p1.x, cx + L * std::sin(theta), 1e-9);
        EXPECT_NEAR(wand.p1.y, py - L * std::cos(theta), 1e-9);
    }
}

TEST_F(RetroScene, ScopeTraceIsClippedToTheScreenAndJumpsOnTheBeat) {
    const double s = 240, R = 0.43 * s;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    const auto sc = frame("tvr-oscilloscope", {}, {.progress = 0, .frame = 0});
    ASSERT_EQ(layers(sc), 1u);
    const auto clip = std::get<scene::Circle>(all<scene::PushLayer>(sc)[0].clip);
    EXPECT_NEAR(clip.radius, R, 1e-12);
    const auto st = strokes(sc);
    ASSERT_EQ(st.size(), 10u + 2);
    const auto wave = shape<scene::Path>(st[10]).points;
    ASSERT_EQ(wave.size(), 81u);
    EXPECT_NEAR(wave[0].x, cx - 0.85 * R, 1e-9);
    EXPECT_NEAR(wave[0].y, cy, 1e-9);
    // 1.5 cycles at progress 0; amplitude 0.5 R on the beat.
    EXPECT_NEAR(wave[80].y, cy + 0.5 * R * std::sin(2 * kPi * 1.5), 1e-9);
    EXPECT_NEAR(wave[40].y, cy + 0.5 * R * std::sin(2 * kPi * 0.75), 1e-9);
    EXPECT_EQ(st[10].style.width, 0.05 * s);
    EXPECT_EQ(st[11].style.width, 0.012 * s);
    EXPECT_EQ(shape<scene::Path>(st[11]).points, wave);
}

TEST_F(RetroScene, NeedlesAndArmsFollowProgress) {
    // Radio dial: the needle at x_a + L p; the glow's centre alpha between 105 and 140 / 255.
    {
        const double w = 420, h = 0.3 * w;
        const auto at = tvs::place("bottom-center", w, h, 1920, 1080);
        struct Case {
            double p;
            std::uint32_t frame;
            float glow;
        };
        for (const auto& tc : {Case{0, 0, 105 / 255.0f}, Case{0.5, 0, 105 / 255.0f}, Case{1, 4, 140 / 255.0f}}) {
            SCOPED_TRACE(tc.p);
            const auto sc = frame("tvr-radio-dial", {}, {.progress = tc.p, .frame = tc.frame, .fpb = 16});
            const auto st = strokes(sc);
            ASSERT_EQ(st.size(), 1u + 25 + 1);
            EXPECT_NEAR(shape<scene::Line>(st[26]).p0.x, at.x + 0.04 * w + 0.74 * w * tc.p, 1e-9);
            const auto f = fills(sc);
            ASSERT_EQ(f.size(), 4u);
            EXPECT_EQ(std::get<scene::RadialGradient>(f[2].brush).stops[0].color.a, tc.glow);
        }
    }
    // Vinyl deck: the stylus from the outer groove to just outside the label.
    {
        const double s = 280, R = 0.45 * s, l = 0.32 * R;
        const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
        for (const double p : {0.0, 1.0}) {
            const auto f = fills(frame("tvr-vinyl-deck", {}, {.progress = p}));
            const auto stylus = shape<scene::Circle>(f.back());
            EXPECT_NEAR(stylus.center.x, at.x + s / 2 + (p == 0 ? 0.95 * R : 1.05 * l), 1e-9);
            EXPECT_NEAR(stylus.radius, 0.022 * s, 1e-12);
        }
    }
}

}  // namespace
