// The live pack on the recorded scene: the clocks, the boxes and the banner's
// own edge rule, the two-beat blinks, and the beat-lit bars and segments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

// Draws single frames of the live visuals and compares the recorded fills, strokes and glyph runs
// with geometry and colours worked out by hand. A test draws a frame from an id, config overrides
// and a moment, then filters the scene by kind and picks commands by index, so the expected
// indices depend on the drawing order. The numbers assume a 1920 by 1080 canvas and 15 frames per
// beat. Positions are compared within 1e-9, while colours must match exactly, which is why
// expected alphas are written as n/255.
scene::Color hex(const char* text) { return tvs::color({{"c", text}}, "c"); }

void expect_near(const scene::Rect& got, const scene::Rect& want) {
    EXPECT_NEAR(got.x0, want.x0, 1e-9);
    EXPECT_NEAR(got.y0, want.y0, 1e-9);
    EXPECT_NEAR(got.x1, want.x1, 1e-9);
    EXPECT_NEAR(got.y1, want.y1, 1e-9);
}
// Packs the two end points into a Rect to reuse the overload above. Direction counts: a line drawn
// from the other end fails, even though it looks the same.
void expect_near(const scene::Line& got, const scene::Line& want) {
    expect_near(scene::Rect{got.p0.x, got.p0.y, got.p1.x, got.p1.y},
                scene::Rect{want.p0.x, want.p0.y, want.p1.x, want.p1.y});
}

// Adds nothing to PackScene; it gives these tests a suite name of their own.
class LiveScene : public PackScene {};

TEST_F(LiveScene, ClockTexts) {
    // Columns are id, font, elapsed seconds, duration and expected text. Minutes run past 59
    // instead of turning into hours, so 6000 s reads 100:00. Fractions are cut, not rounded:
    // 61.257 gives 1:01.25 and 75.9 gives 01:15. Negative and NaN times read as zero, and a time
    // past the end (100 of 90) leaves the remaining row at -00:00.
    expect_clock_texts({
        {"tvlv-live-bug", "oswald", 6000, 7000, "100:00"},
        {"tvlv-uptime-chip", "montserrat", 6000, 7000, "100:00"},
        {"tvlv-watermark-time", "archivo", 6000, 7000, "100:00"},
        {"tvlv-signal-bars", "teko", 6000, 7000, "100:00"},
        {"tvlv-banner-slot", "oswald", 6000, 7000, "100:00"},
        {"tvlv-slate-corner", "teko", 6000, 7000, "100:00"},
        {"tvlv-pulse-ring-bug", "montserrat", 6000, 7000, "100:00"},
        {"tvlv-stream-meter", "teko", 6000, 7000, "100:00"},
        {"tvlv-pulse-ring-bug", "montserrat", -4, 10, "00:00"},
        {"tvlv-watermark-time", "archivo", std::nan(""), 10, "00:00"},
        {"tvlv-mono-uptime", "oswald", 61.257, 100, "1:01.25"},
        {"tvlv-mono-uptime", "oswald", 600, 700, "10:00.00"},
        {"tvlv-mono-uptime", "oswald", -1, 100, "0:00.00"},
        {"tvlv-slate-corner", "teko", 75.9, 100, "01:15"},
        {"tvlv-slate-corner", "teko", 100, 90, "-00:00"},
        {"tvlv-ticker-clock", "teko", 0, 0, "0:00 / 0:00"},
        {"tvlv-ticker-clock", "teko", 65, 220, "1:05 / 3:40"},
        {"tvlv-stream-meter", "teko", 0, 10, "4500 KBPS"},
    });
}

TEST_F(LiveScene, StreamMeterFigureStaysInItsBand) {
    for (double t = 0; t < 40; t += 1.5) {
        // The figure depends on the whole second alone, so it holds still between seconds: t = 1.5
        // hashes 5.3 × 1. The bounds apply to v before it is rounded to a whole number for
        // display.
        const double v = 4500 + 2000 * component::hash01(5.3 * std::floor(t));
        EXPECT_GE(v, 4500);
        EXPECT_LT(v, 6500);
        EXPECT_TRUE(shows(frame("tvlv-stream-meter", {}, {.t = t}), "teko", tvs::fixed(v, 0, tvs::Ties::Even) + " KBPS"))
            << t;
    }
    // At the end every segment is lit, the last three hot and the three before them warm.
    const auto f = fills(frame("tvlv-stream-meter", {}, {.progress = 1}));
    ASSERT_EQ(f.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        const scene::Color want = i >= 13 ? hex("#f97316") : i >= 10 ? hex("#facc15") : hex("#84cc16");
        EXPECT_EQ(solid(f[i].brush), want) << i;
    }
    // At the start the first segment is still lit.
    EXPECT_EQ(solid(fills(frame("tvlv-stream-meter", {}, {.progress = 0}))[0].brush), hex("#84cc16"));
}

TEST_F(LiveScene, LiveBugBoxWithAndWithoutClock) {
    // The margin is 76.8 on both axes, so y = 1080 - 76.8 - 56 = 947.2.
    const double g = 56, m = 76.8, y = 1080 - m - g;
    // Off: the tag alone ends at the margin.
    const auto off = frame("tvlv-live-bug", {{"position", "bottom-right"}, {"showClock", false}}, {});
    expect_near(shape<scene::RoundedRect>(fills(off)[0]).rect, {1920 - m - 2.7 * g, y, 1920 - m, y + g});
    // With the clock off, the word LIVE is the one run left.
    EXPECT_EQ(glyphs(off).size(), 1u);
    // On: the box is 4.9 g wide and the clock starts 0.4 g right of the tag.
    const auto on = frame("tvlv-live-bug", {{"position", "bottom-right"}}, {});
    // The wider box moves the tag left, to x = 1920 - 76.8 - 274.4 = 1568.8, because a right-hand
    // position anchors the box's right edge.
    const double x = 1920 - m - 4.9 * g;
    EXPECT_NEAR(shape<scene::RoundedRect>(fills(on)[0]).rect.x0, x, 1e-9);
    const auto g2 = glyphs(on);
    ASSERT_EQ(g2.size(), 2u);
    EXPECT_NEAR(g2[1].run.transform.e, x + 3.1 * g, 1e-9);
    // The cast to float repeats the rounding of the run's float font size; in plain double the
    // result could differ by more than 1e-9.
    EXPECT_NEAR(g2[1].run.transform.f, y + 0.5 * g - 0.64 * static_cast<float>(0.46 * g), 1e-9);
}

TEST_F(LiveScene, BannerSlotKeepsItsOwnEdgeRule) {
    struct Case {
        Json edge;
        double y0, sliver;
    };
    const double h = 60, mx = 96;
    // The match is exact: "Top" with a capital and null both fall back to the bottom edge. The
    // sliver hugs the banner's screen-side edge, so at the top it starts at 54 with the banner,
    // and at the bottom at 1080 - 54 - 3 = 1023.
    const Case cases[] = {{"top", 54, 54},
                          {"Top", 1080 - 54 - h, 1080 - 54 - 0.05 * h},
                          {"bottom", 1080 - 54 - h, 1080 - 54 - 0.05 * h},
                          {nullptr, 1080 - 54 - h, 1080 - 54 - 0.05 * h}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge.dump());
        const auto f = fills(frame("tvlv-banner-slot", {{"edge", c.edge}}, {.progress = 0.25}));
        ASSERT_EQ(f.size(), 4u);
        expect_near(shape<scene::Rect>(f[0]), {mx, c.y0, mx + 960, c.y0 + h});
        expect_near(shape<scene::Rect>(f[1]), {mx, c.y0, mx + 2.4 * h, c.y0 + h});
        EXPECT_NEAR(shape<scene::Rect>(f[2]).y0, c.sliver, 1e-9);
        // The progress fill covers a quarter of the 960 px banner: 0.25 × 960 = 240.
        EXPECT_NEAR(shape<scene::Rect>(f[3]).x1, mx + 240, 1e-9);
    }
}

TEST_F(LiveScene, TwoBeatBlinks) {
    // fpb 15: frame 0 is in the first, brighter half of the two-beat phase; frame 15 in the second.
    struct Case {
        std::uint32_t frame;
        float dot, word, rec;
    };
    // Frames 14 and 15 straddle the switch, and frame 30 shows the cycle starting again after two
    // beats of 15 frames.
    for (const auto& c : {Case{0, 1, 1, 217 / 255.0f}, Case{14, 1, 1, 217 / 255.0f},
                          Case{15, 115 / 255.0f, 153 / 255.0f, 77 / 255.0f}, Case{30, 1, 1, 217 / 255.0f}}) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(solid(fills(frame("tvlv-live-bug", {}, {.frame = c.frame}))[2].brush).a, c.dot);
        EXPECT_EQ(solid(glyphs(frame("tvlv-banner-slot", {}, {.frame = c.frame}))[1].run.brush).a, c.word);
        EXPECT_EQ(solid(fills(frame("tvlv-mono-uptime", {}, {.frame = c.frame}))[0].brush).a, c.rec);
    }
    // The recording dot is this visual's sole fill, so hiding it leaves none.
    EXPECT_TRUE(fills(frame("tvlv-mono-uptime", {{"showDot", false}}, {})).empty());
}

TEST_F(LiveScene, SignalBarsLightWithTheBeat) {
    const scene::Color dim = tvs::at_alpha(hex("#3f3f46"), 0.8);
    struct Case {
        std::uint32_t frame;  // fpb 15
        int lit;
    };
    // The cases fit 1 + floor(3 × phase): frame 6 has phase 0.4 and lights two bars, frame 11 has
    // 0.733 and lights three.
    for (const auto& c : {Case{0, 1}, Case{4, 1}, Case{6, 2}, Case{11, 3}, Case{14, 3}}) {
        const auto f = fills(frame("tvlv-signal-bars", {}, {.frame = c.frame}));
        ASSERT_EQ(f.size(), 4u);
        const double phase = c.frame / 15.0;
        // Lit bars flash on the beat and decay quickly: alpha is 1 at frame 0 and about 0.869 at
        // frame 6, where 0.6 to the fourth power is 0.1296.
        const scene::Color on = tvs::at_alpha(hex("#22d3ee"), 0.85 + 0.15 * std::pow(1 - phase, 4));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(solid(f[i].brush), i < c.lit ? on : dim) << c.frame << " " << i;
    }
}

TEST_F(LiveScene, TickerDriftsInsideItsWindow) {
    // The window starts at x0 = 76.8 + 95.2 = 172. The text rests 11.2 px inside it, and the drift
    // at the cycle's start is -0.5 × 34.272, which would put it at 166.064.
    const double g = 56, x = 76.8, x0 = x + 1.7 * g, e = 0.18 * 3.4 * g;
    const auto s = frame("tvlv-ticker-clock", {}, {.duration = 0, .frame = 0});
    EXPECT_EQ(layers(s), 1u);
    const auto g0 = glyphs(s);
    ASSERT_EQ(g0.size(), 1u);
    // At the start of the cycle the drift would take the first digit past the
    // window's left edge: the text stops at the edge.
    EXPECT_LT(x0 + 0.2 * g - 0.5 * e, x0);
    EXPECT_NEAR(g0[0].run.transform.e, x0, 1e-9);
    // Half way through the two-beat cycle the text rests; the lit dot moves by thirds of a beat.
    EXPECT_NEAR(glyphs(frame("tvlv-ticker-clock", {}, {.frame = 15}))[0].run.transform.e, x0 + 0.2 * g, 1e-9);
    // A third of a beat is 5 frames, so frames 0, 6 and 11 light dots 0, 1 and 2, and frame 15
    // begins again at dot 0. The dots are fills 2 to 4.
    for (const auto& [n, lit] : {std::pair{0u, 0}, std::pair{6u, 1}, std::pair{11u, 2}, std::pair{15u, 0}}) {
        const auto f = fills(frame("tvlv-ticker-clock", {}, {.frame = n}));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(solid(f[2 + k].brush).a, k == lit ? 1.0f : 77 / 255.0f) << n << k;
    }
}

TEST_F(LiveScene, WatermarkFrameAndCornerTicks) {
    const double s = 130, x = 1920 - 76.8 - s, y = 76.8, i0 = 0.16 * s, i1 = 0.84 * s, a = 0.14 * s;
    // Opacity at its minimum: 0.6 × 0.0925 on the beat rounds to 14/255.
    const auto st = strokes(frame("tvlv-watermark-time", {{"opacity", 0.1}}, {.frame = 0}));
    ASSERT_EQ(st.size(), 9u);
    EXPECT_EQ(solid(st[0].brush).a, 14 / 255.0f);
    // Two ticks per corner, horizontal before vertical, with corners in the order top left, top
    // right, bottom left, bottom right. Both start at the corner and run 18.2 px inwards, hence
    // the sign changes on a.
    const scene::Line want[] = {{{x + i0, y + i0}, {x + i0 + a, y + i0}}, {{x + i0, y + i0}, {x + i0, y + i0 + a}},
                                {{x + i1, y + i0}, {x + i1 - a, y + i0}}, {{x + i1, y + i0}, {x + i1, y + i0 + a}},
                                {{x + i0, y + i1}, {x + i0 + a, y + i1}}, {{x + i0, y + i1}, {x + i0, y + i1 - a}},
                                {{x + i1, y + i1}, {x + i1 - a, y + i1}}, {{x + i1, y + i1}, {x + i1, y + i1 - a}}};
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        expect_near(shape<scene::Line>(st[1 + k]), want[k]);
    }
}

TEST_F(LiveScene, SlateBracketsFollowTheBox) {
    const double g = 150, h = 0.46 * g, a = 0.12 * g, x = 76.8, y = 76.8;
    const auto st = strokes(frame("tvlv-slate-corner", {}, {}));
    ASSERT_EQ(st.size(), 9u);
    // Stroke 2 is the top right corner's horizontal arm, from x = 226.8 back to 208.8; stroke 7 is
    // the bottom right corner's vertical arm, from y = 145.8 up to 127.8. Between them they tie
    // the brackets to the box's width and height.
    expect_near(shape<scene::Line>(st[2]), {{x + g, y}, {x + g - a, y}});
    expect_near(shape<scene::Line>(st[7]), {{x + g, y + h}, {x + g, y + h - a}});
    EXPECT_NEAR(st[0].style.width, 1.8, 1e-12);
}

TEST_F(LiveScene, UptimeRingShowsTheRemainingFraction) {
    struct Case {
        double p;
        std::size_t points;  // 0: track only
    };
    // The point counts fit 48 steps for a full circle plus the starting point: 49 at p = 0 and 48
    // × 0.5 + 1 = 25 at half. A remainder as small as 0.0015 draws no arc, so only the track
    // stroke is left.
    for (const auto& c : {Case{0, 49}, Case{0.5, 25}, Case{0.9985, 0}, Case{1, 0}}) {
        const auto st = strokes(frame("tvlv-uptime-chip", {}, {.progress = c.p}));
        ASSERT_EQ(st.size(), c.points ? 2u : 1u) << c.p;
        if (!c.points) continue;
        const auto arc = shape<scene::Path>(st[1]);
        ASSERT_EQ(arc.points.size(), c.points);
        // A full ring has to close, so its last point falls on its first.
        if (c.p == 0) {
            EXPECT_NEAR(arc.points.back().x, arc.points[0].x, 1e-9);
            EXPECT_NEAR(arc.points.back().y, arc.points[0].y, 1e-9);
        }
    }
}

}  // namespace
