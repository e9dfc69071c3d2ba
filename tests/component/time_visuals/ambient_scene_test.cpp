// The ambient pack on the recorded scene: shadow offsets, minute ticks, mote
// counts, closing rings, clips that grow with progress and the screen layer.
#include <gtest/gtest.h>

#include <algorithm>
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

// Draws single frames of the ambient time visuals and checks the recorded drawing commands against
// geometry and opacity worked out by hand in each test. A test names a visual by its id, overrides
// some of its settings, and picks out strokes, fills, glyph runs or layers from the resulting
// scene by their position in drawing order. Expected positions come from the layout helpers in
// conventions.h, so a change to those moves both sides of a comparison, while the numeric factors
// are written out here. Fallbacks for missing, out-of-range or unmatched settings are checked
// beside the ordinary cases.
constexpr double kPi = std::numbers::pi;

class AmbientScene : public ::testing::Test {
protected:
    // Shared by the drawn frames and by the reference layouts the tests make themselves, so both
    // measure text with the same fonts.
    text::FontCtx fonts;

    // Looks the visual up by id, merges the overrides into its configuration and draws one frame;
    // an empty override object leaves the configuration at its defaults.
    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
};

scene::Line line_of(const scene::StrokeCmd& s) { return shape<scene::Line>(s); }

// Expects the copies in drawing order: four fading ones from nearest to farthest, then the
// stronger core at index 4.
TEST_F(AmbientScene, ShadowTimeDrawsFiveOffsetCopies) {
    const double size = 64, o = 0.4, Pb = 0.05 * size;
    const double E = static_cast<float>(1920 / 2.0);
    const struct {
        std::string position;
        double spread;
    } cases[] = {{"bottom-right", 0}, {"bottom-right", 1}, {"top-right", 0.5}, {"bottom-center", 0}, {"top-left", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position + " " + std::to_string(c.spread));
        const bool right = c.position.ends_with("right");
        const auto t = tvs::lay_out(fonts, "0:00",
                                    {"oswald", right ? text::Align::End : text::Align::Start, size, 1, 0.04 * size, E});
        const auto at = tvs::place(c.position, t.width, t.height, 1920, 1080, 0.05);
        // End-aligned text is laid out in a box E = 960 wide, so its run starts at the box's left
        // edge. Subtracting E from the right edge of the placed text gives that origin;
        // start-aligned text needs no shift.
        const double x = right ? at.x + t.width - E : at.x;
        // Spread stretches only the four fading copies: Pb is 3.2, so spread 1 gives P = 9.6 and
        // offsets of 2.4, 4.8, 7.2 and 9.6. The core stays at 0.6·Pb = 1.92 whatever the spread.
        const double P = Pb * (1 + 2 * c.spread);

        const auto s = frame("tvam-shadow-time", {{"position", c.position}, {"spread", c.spread}}, {});
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 5u);
        EXPECT_EQ(s.commands().size(), 5u);  // nothing but the shadow
        for (int j = 1; j <= 4; ++j) {
            const double k = j / 4.0;
            EXPECT_NEAR(g[j - 1].run.transform.e, x + k * P, 1e-9);
            EXPECT_NEAR(g[j - 1].run.transform.f, at.y + k * P, 1e-9);
            EXPECT_EQ(solid(g[j - 1].run.brush).a, tvs::qa(0.25 * o * (1 - 0.7 * k)));
        }
        EXPECT_NEAR(g[4].run.transform.e, x + 0.6 * Pb, 1e-9);
        EXPECT_NEAR(g[4].run.transform.f, at.y + 0.6 * Pb, 1e-9);
        EXPECT_EQ(solid(g[4].run.brush).a, tvs::qa(0.6 * o));
    }
    // A missing size: font size 0 and a base offset of 1.
    const auto g = glyphs(frame("tvam-shadow-time", {{"size", nullptr}, {"spread", 0}}, {}));
    if (!g.empty()) {
        // The difference cancels the placement: the core lies at 0.6 times the base offset and the
        // farthest copy at 1 times it, which leaves -0.4.
        EXPECT_NEAR(g[4].run.transform.e - g[3].run.transform.e, 0.6 - 1, 1e-9);
    }
}

// With 5400 seconds, or 90 minutes, a limit of 6 gives steps of 15 and seven ticks, as the one at
// zero comes on top. A limit of 1 still gives steps of 45 and three ticks.
TEST_F(AmbientScene, WhisperTicksSpaceWholeMinutes) {
    const double mW = 0.06 * 1920, L = 1920 - 2 * mW;
    const struct {
        double duration;
        Json max_ticks;
        std::vector<double> minutes;
    } cases[] = {
        {30, 24, {0}},
        {200, 24, {0, 1, 2, 3}},
        {5400, 6, {0, 15, 30, 45, 60, 75, 90}},
        {5400, 1, {0, 45, 90}},
        {0, 24, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        const auto st = strokes(frame("tvam-whisper-ticks", {{"maxTicks", c.max_ticks}},
                                      {.t = 0, .duration = c.duration, .progress = 0.5}));
        // One stroke more than there are minutes: the now-tick is drawn last, which is why it is
        // read from the back.
        ASSERT_EQ(st.size(), c.minutes.size() + 1);
        // A duration of 0 counts as one second, which keeps the division below finite.
        const double D = std::fmax(c.duration, 1);
        for (std::size_t i = 0; i < c.minutes.size(); ++i) {
            const double f = std::fmin(1.0, c.minutes[i] * 60 / D);
            const auto l = line_of(st[i]);
            EXPECT_NEAR(l.p0.x, mW + L * f, 1e-9);
            EXPECT_NEAR(l.p0.y - l.p1.y, 12.96, 1e-9);  // upwards from 0.9·H by 0.012·H
            // A tick exactly at the current progress counts as passed: minute 45 of 90 has f = 0.5
            // and takes the dimmer 0.3 factor.
            EXPECT_EQ(solid(st[i].brush).a, tvs::qa((f <= 0.5 ? 0.3 : 0.7) * 0.45));
        }
        EXPECT_NEAR(line_of(st.back()).p0.x, mW + L * 0.5, 1e-9);
    }
    // The remaining time reads the whole duration at t = 0 and -0:00 past the end.
    const auto text_of = [&](std::string_view s) {
        // Compares glyph ids and not positions, so only the characters shown matter here. The
        // sizes follow the frame: 21.6 is 0.02 of 1080 and 384 is 0.2 of 1920.
        return ids(tvs::lay_out(fonts, s, {"montserrat", text::Align::End, 21.6, 1, 0.864, 384}));
    };
    EXPECT_EQ(ids(glyphs(frame("tvam-whisper-ticks", {}, {.t = 0, .duration = 200}))[0].run), text_of("-3:20"));
    EXPECT_EQ(ids(glyphs(frame("tvam-whisper-ticks", {}, {.t = 250, .duration = 200}))[0].run), text_of("-0:00"));
    // Below one frame per beat the now-tick's period is four frames: frame 1 is its peak.
    const auto now = line_of(strokes(frame("tvam-whisper-ticks", {}, {.duration = 30, .frame = 1, .fpb = 0.5}))[1]);
    // A 30-second song has a single minute tick, so stroke 1 is the now-tick; at its peak it
    // stands three times as tall as a minute tick, 38.88 pixels.
    EXPECT_NEAR(now.p0.y - now.p1.y, 12.96 * 3, 1e-9);
}

// Each mote is two fills, hence 2·n. The count is made whole and kept within limits: 2.5 gives 3,
// 40 is cut to 16 and a null gives 1.
TEST_F(AmbientScene, MoteClockCountsAndPlacesItsMotes) {
    const struct {
        Json motes;
        std::size_t n;
    } cases[] = {{nullptr, 1}, {2.5, 3}, {40, 16}, {7, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(fills(frame("tvam-mote-clock", {{"motes", c.motes}}, {.frame = 40})).size(), 2 * c.n) << c.motes;
    // The same configuration and frame always give the same motes.
    EXPECT_EQ(frame("tvam-mote-clock", {}, {.frame = 99}).commands(),
              frame("tvam-mote-clock", {}, {.frame = 99}).commands());
    // A missing size: every mote at the box centre with radius 1 and a glow of 3.
    const auto at = tvs::place("bottom-right", 0, 0, 1920, 1080, 0.05);
    const auto f = fills(frame("tvam-mote-clock", {{"size", nullptr}}, {.frame = 40}));
    for (std::size_t i = 0; i < f.size(); ++i) {
        const auto c = shape<scene::Circle>(f[i]);
        EXPECT_EQ(c.center, at);
        // Within each pair the glow comes first, so even indices have radius 3 and odd ones, the
        // motes themselves, radius 1.
        EXPECT_EQ(c.radius, i % 2 == 0 ? 3 : 1);
    }
}

// The gap shrinks in step with 1 - progress: with s = 180 it is 23.04 at the start, 11.52 halfway
// and 0 at the end. At 0.9 there is still no glow, so an early one would fail the test.
TEST_F(AmbientScene, HaloRingGapClosesAndGlowsAtTheEnd) {
    const double s = 180, Ro = 0.4 * s;
    const struct {
        double progress;
        double gap;
        std::size_t glows;
    } cases[] = {{0, 0.128 * s, 0}, {0.5, 0.064 * s, 0}, {0.9, 0.0128 * s, 0}, {1, 0, 1}};
    for (const auto& c : cases) {
        const auto s0 = frame("tvam-halo-ring", {}, {.progress = c.progress, .frame = 0});
        const auto st = strokes(s0);
        ASSERT_EQ(st.size(), 2u);
        EXPECT_EQ(shape<scene::Circle>(st[0]).radius, Ro);
        EXPECT_NEAR(Ro - shape<scene::Circle>(st[1]).radius, c.gap, 1e-9) << c.progress;
        EXPECT_EQ(fills(s0).size(), c.glows) << c.progress;
    }
    const auto glow = fills(frame("tvam-halo-ring", {}, {.progress = 1}))[0];
    EXPECT_EQ(std::get<scene::RadialGradient>(glow.brush).stops[1].color.a, tvs::qa(0.25 * 0.45));
    const auto none = strokes(frame("tvam-halo-ring", {{"size", nullptr}}, {.progress = 0.3}));
    // Without a size the inner radius comes out as 0, not negative, and the stroke width as 1.
    EXPECT_EQ(shape<scene::Circle>(none[1]).radius, 0);
    EXPECT_EQ(none[1].style.width, 1);
}

// The angles run from -135 to -45 degrees; y grows downwards, so negative sines lie above the
// centre.
TEST_F(AmbientScene, FaintArcSweepsTheTopQuarter) {
    const double s = 200, r = 0.42 * s;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080, 0.05);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    for (const auto& [p, end] : {std::pair{0.0, -3 * kPi / 4}, std::pair{1.0, -kPi / 4}}) {
        const auto s0 = frame("tvam-faint-arc", {}, {.progress = p});
        const auto st = strokes(s0);
        ASSERT_EQ(st.size(), 2u);
        const auto track = shape<scene::Path>(st[0]).points;
        const auto arc = shape<scene::Path>(st[1]).points;
        // The arc has 49 points at both ends of the progress range, so its point count does not
        // shrink with the sweep.
        ASSERT_EQ(arc.size(), 49u);
        EXPECT_NEAR(track.front().x, cx + r * std::cos(-3 * kPi / 4), 1e-9);
        EXPECT_NEAR(arc.back().x, cx + r * std::cos(end), 1e-9);
        EXPECT_NEAR(arc.back().y, cy + r * std::sin(end), 1e-9);
        if (p == 0) {
            // At progress 0 the sweep has no length, and all the points fall together at the
            // track's start.
            for (const auto& pt : arc) EXPECT_NEAR(pt.x, arc.front().x, 1e-9);
        }
        // The tip glow follows the arc's end; the timecode stays in the box.
        EXPECT_NEAR(shape<scene::Circle>(fills(s0)[0]).center.x, arc.back().x, 1e-9);
        const auto g = glyphs(s0);
        ASSERT_FALSE(g.empty());
        EXPECT_GE(g[0].run.transform.f, at.y);
    }
}

// The edge name is matched by exact case: "Top" is treated like "bottom" and puts the 90-pixel
// band at y = 990, while "top" puts it at 0.
TEST_F(AmbientScene, EdgeGlowClipGrowsFromTheLeft) {
    for (const auto& [edge, y0] : {std::pair{Json("bottom"), 1080 - 90.0}, std::pair{Json("Top"), 1080 - 90.0},
                                   std::pair{Json("top"), 0.0}}) {
        const auto s = frame("tvam-edge-glow", {{"edge", edge}}, {.progress = 0});
        const auto layer = all<scene::PushLayer>(s);
        ASSERT_EQ(layer.size(), 1u);
        const auto clip = std::get<scene::Rect>(layer[0].clip);
        EXPECT_EQ(clip.x1, 0);
        EXPECT_EQ(clip.y0, y0) << edge;
        // The clock stands at x = 12 while the front is behind it.
        const auto g = glyphs(s);
        ASSERT_FALSE(g.empty());
        const auto t = tvs::lay_out(fonts, "0:00", {"montserrat", text::Align::Center, 36, 1, 2.16, 1920});
        // The text is centred in a 1920-wide layout, so the run's origin alone is not where the
        // letters begin; adding the line's own offset gives their left edge.
        EXPECT_NEAR(g[0].run.transform.e + t.lines[0].offset, 12, 1e-3);
    }
    const auto full = all<scene::PushLayer>(frame("tvam-edge-glow", {}, {.progress = 1}));
    EXPECT_EQ(std::get<scene::Rect>(full[0].clip).x1, 1920);
}

TEST_F(AmbientScene, GhostNumeralsScreenALayer) {
    // Opacity is held to the range 0 to 1, so 3 becomes 1 and -1 becomes 0. Even at 0 the layer
    // and its text are still recorded.
    for (const auto& [opacity, alpha] : {std::pair{0.18, 0.18f}, std::pair{3.0, 1.0f}, std::pair{-1.0, 0.0f}}) {
        const auto s = frame("tvam-ghost-numerals", {{"opacity", opacity}}, {});
        const auto layer = all<scene::PushLayer>(s);
        ASSERT_EQ(layer.size(), 1u);
        EXPECT_EQ(layer[0].blend.mix, scene::Mix::Screen);
        EXPECT_EQ(layer[0].alpha, alpha);
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 1u);
        // The opacity sits on the layer alone; the glyphs stay opaque, or it would be applied
        // twice.
        EXPECT_EQ(solid(g[0].run.brush).a, 1.0f);
        const auto t = tvs::lay_out(fonts, "0:00", {"anton", text::Align::Center, 200, 0.9, -6, 1920});
        // The layout box is as wide as the frame, so centring happens inside it and the run starts
        // at 0.
        EXPECT_EQ(g[0].run.transform.e, 0);
        EXPECT_NEAR(g[0].run.transform.f, 0.8 * 1080 - 0.5 * t.height, 1e-6);
    }
}

TEST_F(AmbientScene, GradientMeterAtProgressZero) {
    const struct {
        Json side;
        Json size;
        double x0, x1;
    } cases[] = {{"left", 60, 0, 60}, {"Left", 60, 1860, 1920}, {"right", 2, 1916, 1920}};
    for (const auto& c : cases) {
        const auto s = frame("tvam-gradient-meter", {{"side", c.side}, {"size", c.size}}, {.progress = 0});
        const auto clip = std::get<scene::Rect>(all<scene::PushLayer>(s)[0].clip);
        EXPECT_EQ(clip.x0, c.x0) << c.side;
        EXPECT_EQ(clip.x1, c.x1) << c.side;
        EXPECT_EQ(clip.y0, clip.y1);  // no strip shows
        // The clock's bottom is held 12 pixels above the frame's bottom edge.
        const double fs = std::clamp(0.5 * std::fmax(c.size.get<double>(), 4), 14.0, 48.0);
        const auto t = tvs::lay_out(fonts, "0:00", {"montserrat", text::Align::Start, fs, 1, 0.04 * fs, 576});
        EXPECT_NEAR(glyphs(s)[0].run.transform.f, 1080 - t.height - 12, 1e-9);
    }
}

TEST_F(AmbientScene, BreathingLineWithoutText) {
    const auto at = tvs::place("bottom-center", 320, 4, 1920, 1080, 0.05);
    const auto st = strokes(frame("tvam-breathing-line", {{"showText", false}}, {.progress = 0, .frame = 0}));
    ASSERT_EQ(st.size(), 2u);
    // The line runs through the middle of its 4-pixel-high box.
    EXPECT_EQ(line_of(st[0]).p0.y, at.y + 2);
    // Progress 0: a reach of 0.05·l; at frame 0 the breath is at its middle.
    EXPECT_NEAR(line_of(st[0]).p1.x - line_of(st[0]).p0.x, 16, 1e-9);
    // The second stroke follows the breath: at its middle it is 0.775 of the reach, 12.4 of 16
    // pixels.
    EXPECT_NEAR(line_of(st[1]).p1.x - line_of(st[1]).p0.x, 16 * 0.775, 1e-9);
    // A size below 20 gives a 20-pixel greatest length.
    const auto guide = line_of(strokes(frame("tvam-breathing-line", {{"size", 3}, {"showText", false}}, {.progress = 1}))[0]);
    EXPECT_NEAR(guide.p1.x - guide.p0.x, 20, 1e-9);
}

// Brightness is o at the midpoint and a quarter of that, 0.1375, at both ends. The clock's opacity
// stays at 0.8·o = 0.44 throughout.
TEST_F(AmbientScene, DimOrbPeaksAtTheMidpoint) {
    const double o = 0.55;
    for (const auto& [p, b] : {std::pair{0.0, 0.25 * o}, std::pair{0.5, o}, std::pair{1.0, 0.25 * o}}) {
        const auto f = fills(frame("tvam-dim-orb", {}, {.progress = p}));
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(std::get<scene::RadialGradient>(f[1].brush).stops[0].color.a, tvs::qa(b)) << p;
        EXPECT_EQ(solid(glyphs(frame("tvam-dim-orb", {}, {.progress = p}))[0].run.brush).a, tvs::qa(0.8 * o));
    }
}

}  // namespace
