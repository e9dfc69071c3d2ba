// The podcast pack on the recorded scene: clock texts, the boxes that rise
// with their text rows, and the meters, pips and arcs the beat and the
// progress drive.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;

namespace {

scene::Color hex(const char* text) { return tvs::color({{"c", text}}, "c"); }

class PodcastScene : public PackScene {};

TEST_F(PodcastScene, ClockTexts) {
    expect_clock_texts({
        // mm:ss keeps counting minutes past an hour.
        {"tvpd-mic-meter", "oswald", 6000, 7000, "100:00"},
        {"tvpd-on-air-timer", "teko", 6000, 7000, "100:00"},
        {"tvpd-on-air-timer", "teko", 5, 10, "00:05"},
        {"tvpd-episode-bar", "montserrat", 3725, 4000, "62:05"},
        {"tvpd-episode-bar", "montserrat", 5, 10, "0:05"},
        {"tvpd-episode-bar", "montserrat", 5, 187.9, "3:07"},
        // The hundredths are cut, not rounded.
        {"tvpd-waveform-scrub", "oswald", 65.257, 100, "1:05.25"},
        {"tvpd-waveform-scrub", "oswald", -2, 100, "0:00.00"},
        // Past the end the remaining time is a minus sign and zero.
        {"tvpd-dual-time", "montserrat", 100, 90, "-0:00"},
        {"tvpd-dual-time", "montserrat", 3, 130.5, "-2:07"},
        {"tvpd-chapter-pips", "montserrat", 65, 220, "1:05  /  3:40"},
        {"tvpd-player-chip", "montserrat", 65, 220, "1:05  /  3:40"},
    });
}

TEST_F(PodcastScene, TextRowsRaiseBottomBoxes) {
    // Default sizes at bottom placements on 1920 × 1080 (margin 76.8), with
    // the row shown and hidden.
    const auto pip_top = [&](bool on) {
        const auto s = frame("tvpd-chapter-pips", {{"showText", on}}, {});
        return shape<scene::RoundedRect>(fills(s)[0]).rect.y0;
    };
    const auto ring_y = [&](bool on) {
        const auto s = frame("tvpd-ring-mic", {{"showText", on}}, {});
        return shape<scene::Circle>(strokes(s)[0]).center.y;
    };
    const auto scrub_label_y = [&](const char* position) {
        const auto s = frame("tvpd-waveform-scrub", {{"position", position}}, {});
        return glyphs(s)[0].run.transform.f;
    };
    // ChapterPips, S = 360: the row adds 0.09 S.
    EXPECT_NEAR(pip_top(true), 1080 - 76.8 - 0.13 * 360, 1e-9);
    EXPECT_NEAR(pip_top(false), 1080 - 76.8 - 0.04 * 360, 1e-9);
    // RingMic, S = 220: the row adds 0.16 S.
    EXPECT_NEAR(ring_y(true), 1080 - 76.8 - 1.16 * 220 + 110, 1e-9);
    EXPECT_NEAR(ring_y(false), 1080 - 76.8 - 220 + 110, 1e-9);
    // WaveformScrub, S = 540: its label sits on the box's top, which holds the row.
    EXPECT_NEAR(scrub_label_y("bottom-center"), 1080 - 76.8 - 0.23 * 540, 1e-9);
    EXPECT_NEAR(scrub_label_y("top-left"), 76.8, 1e-9);
    // The bars do not move with the row: it is added above them.
    const auto bar = [&](bool on) {
        return shape<scene::RoundedRect>(fills(frame("tvpd-waveform-scrub", {{"showText", on}}, {}))[0]).rect;
    };
    EXPECT_EQ(bar(true), bar(false));
    EXPECT_TRUE(glyphs(frame("tvpd-waveform-scrub", {{"showText", false}}, {})).empty());
}

TEST_F(PodcastScene, OnAirLabelAndLampPulse) {
    const auto on = glyphs(frame("tvpd-on-air-timer", {}, {}));
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(ids(on[0].run), text_ids("teko", "ON AIR"));
    EXPECT_FLOAT_EQ(on[1].run.font_size, static_cast<float>(0.36 * 90));
    const auto off = glyphs(frame("tvpd-on-air-timer", {{"showLabel", false}}, {}));
    ASSERT_EQ(off.size(), 1u);
    EXPECT_FLOAT_EQ(off[0].run.font_size, static_cast<float>(0.5 * 90));
    // The lamp: opaque on the beat, 0.6 + 0.4 × 0.5^4 half a beat later (fpb 16).
    EXPECT_EQ(solid(fills(frame("tvpd-on-air-timer", {}, {.frame = 0, .fpb = 16}))[2].brush).a, 1.0f);
    EXPECT_EQ(solid(fills(frame("tvpd-on-air-timer", {}, {.frame = 8, .fpb = 16}))[2].brush).a, 159 / 255.0f);
}

TEST_F(PodcastScene, ChapterPipsFillAndPulse) {
    const scene::Color filled = hex("#38bdf8");
    const double S = 360, g = 0.02 * S, pw = (S - g * 7) / 8, ph = 0.04 * S, X = (1920 - S) / 2;
    // Half way: pips 0–3 full, pip 4 current with nothing to show.
    {
        const auto f = fills(frame("tvpd-chapter-pips", {}, {.progress = 0.5}));
        ASSERT_EQ(f.size(), 8u + 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(solid(f[2 * i + 1].brush), filled) << i;
    }
    // The end, half a beat past the beat: pips 0–6 full, pip 7 full width at the pulsing alpha.
    const auto f = fills(frame("tvpd-chapter-pips", {}, {.progress = 1, .frame = 7}));
    ASSERT_EQ(f.size(), 8u + 8u);
    const auto last = shape<scene::RoundedRect>(f.back());
    EXPECT_NEAR(last.rect.x0, X + 7 * (pw + g), 1e-9);
    EXPECT_NEAR(last.rect.x1, X + 7 * (pw + g) + pw, 1e-9);
    EXPECT_EQ(solid(f.back().brush), tvs::at_alpha(filled, 0.7 + 0.3 * std::pow(8 / 15.0, 5)));
    // A sliver of the current pip is never narrower than its height.
    const auto sliver = fills(frame("tvpd-chapter-pips", {}, {.progress = 0.5 + 0.01 / 8}));
    ASSERT_EQ(sliver.size(), 8u + 4u + 1u);
    EXPECT_NEAR(shape<scene::RoundedRect>(sliver[9]).rect.width(), ph, 1e-9);
    // Counts outside the schema are clamped to 2 … 32 pips.
    EXPECT_EQ(fills(frame("tvpd-chapter-pips", {{"pips", 1}}, {})).size(), 2u);
    EXPECT_EQ(fills(frame("tvpd-chapter-pips", {{"pips", 1000}}, {})).size(), 32u);
}

TEST_F(PodcastScene, MicMeterLevelsOnTheBeat) {
    const scene::Color meter = hex("#fb7185"), amber = hex("#fbbf24"), off = tvs::at_alpha(hex("#27272a"), 0.9);
    // Frame 0: the left meter at 0.45 lights 4, the right at about 0.804 lights 7.
    const auto f = fills(frame("tvpd-mic-meter", {}, {.frame = 0}));
    ASSERT_EQ(f.size(), 1u + 18u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(solid(f[1 + i].brush), i < 4 ? meter : off) << "left " << i;
        EXPECT_EQ(solid(f[10 + i].brush), i < 6 ? meter : i == 6 ? amber : off) << "right " << i;
    }
    // Segments stack upwards from the bottom pad.
    const double S = 200, h = 0.62 * S, Y = 1080 - 76.8 - h;
    EXPECT_NEAR(shape<scene::RoundedRect>(f[1]).rect.y1, Y + h - 0.16 * h, 1e-9);
    // With fpb at most 1 every frame is on the beat: the left meter stays at 4.
    const auto beat = fills(frame("tvpd-mic-meter", {}, {.frame = 5, .fpb = 0.5f}));
    EXPECT_EQ(solid(beat[4].brush), meter);
    EXPECT_EQ(solid(beat[5].brush), off);
}

TEST_F(PodcastScene, RingMicArcSteps) {
    struct Case {
        double p;
        std::size_t points;  // 0: no arc
    };
    for (const auto& c : {Case{0, 0}, Case{0.0078, 0}, Case{1 / 128.0, 2}, Case{0.5, 33}, Case{1, 65}}) {
        const auto st = strokes(frame("tvpd-ring-mic", {}, {.progress = c.p}));
        // Ring, the arc, four grill lines, stand and base.
        ASSERT_EQ(st.size(), (c.points ? 8u : 7u)) << c.p;
        if (!c.points) continue;
        const auto arc = shape<scene::Path>(st[1]);
        ASSERT_EQ(arc.points.size(), c.points) << c.p;
        const double S = 220, cx = 1920 - 76.8 - S / 2, cy = 1080 - 76.8 - 1.16 * S + S / 2;
        EXPECT_NEAR(arc.points[0].x, cx, 1e-9);
        EXPECT_NEAR(arc.points[0].y, cy - 0.44 * S, 1e-9);
        if (c.points == 65) {
            EXPECT_NEAR(arc.points.back().x, arc.points[0].x, 1e-9);
            EXPECT_NEAR(arc.points.back().y, arc.points[0].y, 1e-9);
        }
    }
}

TEST_F(PodcastScene, WaveformBarsArePatternedAndClamped) {
    const double S = 540, hw = 0.18 * S;
    const auto f = fills(frame("tvpd-waveform-scrub", {}, {.progress = 0}));
    ASSERT_EQ(f.size(), 56u);
    const double factors[] = {0.25, 0.556, 0.739, 0.641, 0.610, 0.304};
    for (std::size_t i = 0; i < std::size(factors); ++i)
        EXPECT_NEAR(shape<scene::RoundedRect>(f[i]).rect.height() / (0.92 * hw), factors[i], 1e-3) << i;
    // Played bars swell on the beat and take the fill colour.
    const auto played = fills(frame("tvpd-waveform-scrub", {}, {.progress = 0.5, .frame = 0}));
    EXPECT_NEAR(shape<scene::RoundedRect>(played[0]).rect.height(), 0.92 * hw * 0.25 * 1.12, 1e-9);
    EXPECT_EQ(solid(played[27].brush), hex("#34d399"));
    EXPECT_EQ(solid(played[28].brush), tvs::at_alpha(hex("#3f3f46"), 0.85));
    EXPECT_EQ(fills(frame("tvpd-waveform-scrub", {{"bars", 1000}}, {})).size(), 200u);
    EXPECT_EQ(fills(frame("tvpd-waveform-scrub", {{"bars", 1}}, {})).size(), 4u);
}

TEST_F(PodcastScene, SoundbarLevelsAtFrameZero) {
    const double S = 170, h = 0.55 * S;
    const auto f = fills(frame("tvpd-soundbar-corner", {}, {.frame = 0}));
    ASSERT_EQ(f.size(), 10u);
    const double levels[] = {0.625, 0.959, 0.928, 0.566, 0.268};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(shape<scene::RoundedRect>(f[2 * i + 1]).rect.height() / (0.8 * h), levels[i], 1e-3) << i;
}

TEST_F(PodcastScene, KnobsSitAtTheStartWhenNothingHasPlayed) {
    // EpisodeBar: track only, then glow and knob at the bar's start.
    {
        const auto s = frame("tvpd-episode-bar", {}, {.progress = 0});
        EXPECT_EQ(strokes(s).size(), 1u);
        const double S = 520, x0 = (1920 - S) / 2 + 0.16 * S;
        EXPECT_NEAR(shape<scene::Circle>(fills(s)[1]).center.x, x0, 1e-9);
        EXPECT_EQ(strokes(frame("tvpd-episode-bar", {}, {.progress = 0.3})).size(), 2u);
    }
    // DualTime: the rule alone, the dot at its left end.
    {
        const auto s = frame("tvpd-dual-time", {}, {.progress = 0});
        EXPECT_EQ(strokes(s).size(), 1u);
        EXPECT_NEAR(shape<scene::Circle>(fills(s)[0]).center.x, (1920 - 560) / 2.0, 1e-9);
    }
    // PlayerChip: outline and slit track, the knob at the slit's start.
    {
        const auto s = frame("tvpd-player-chip", {}, {.progress = 0});
        EXPECT_EQ(strokes(s).size(), 2u);
        const double h = 0.34 * 300, X = 1920 - 76.8 - 300;
        EXPECT_NEAR(shape<scene::Circle>(fills(s).back()).center.x, X + 0.9 * h, 1e-9);
    }
}

TEST_F(PodcastScene, TalkMeterRibbonOnTheBeat) {
    const double S = 500, h = 0.14 * S, X = (1920 - S) / 2, ym = 1080 - 76.8 - h + h / 2;
    const auto st = strokes(frame("tvpd-talk-meter", {}, {.frame = 0}));
    ASSERT_EQ(st.size(), 2u);
    const auto ribbon = shape<scene::Path>(st[1]);
    ASSERT_EQ(ribbon.points.size(), 97u);
    // φ = 0: e = 0.7; at u = 1/36 the first sine peaks.
    const double u = 2 / 96.0;
    const double want =
        ym - 0.7 * 0.42 * h * (0.6 * std::sin(18 * std::numbers::pi * u) + 0.4 * std::sin(8 * std::numbers::pi * u));
    EXPECT_NEAR(ribbon.points[2].x, X + 0.8 * S * u, 1e-9);
    EXPECT_NEAR(ribbon.points[2].y, want, 1e-9);
}

}  // namespace
