// The sci-fi pack on the recorded scene: segments, chevrons, blips, tags and
// corners at the edges of the song and of the beat.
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

class SciScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    const component::TimeVisual& member(std::string_view id) {
        return component::testing::registered_time_visual(id);
    }
    std::vector<std::uint32_t> text_ids(std::string_view s) { return ids(tvs::lay_out(fonts, s, {"teko"})); }
};

TEST_F(SciScene, SegmentArcActiveSegment) {
    const auto& c = member("tvs-segment-arc");
    const Json cfg = config(c, {{"showText", false}});
    // Progress 0: the first segment is active (wider, with its glow), the rest empty.
    const auto s0 = draw(c, cfg, fonts, {.progress = 0});
    auto st = strokes(s0);
    ASSERT_EQ(st.size(), 32u);
    EXPECT_EQ(st[0].style.width, 5);
    EXPECT_EQ(solid(st[0].brush).a, 1.0f);  // 0.4 + 0.6 on the beat
    for (std::size_t i = 1; i < 32; ++i) EXPECT_EQ(solid(st[i].brush).a, tvs::qa(0.9));
    ASSERT_EQ(fills(s0).size(), 1u);
    EXPECT_EQ(shape<scene::Circle>(fills(s0)[0]).radius, 9);
    // Each segment is a five-point arc over 0.7 of its pitch, from 135°.
    const auto first = shape<scene::Path>(st[0]).points;
    ASSERT_EQ(first.size(), 5u);
    const double m = 240, U = 0.88 * m / 2;
    const auto at = tvs::place("bottom-right", m, m, 1920, 1080);
    EXPECT_NEAR(first[0].x, at.x + m / 2 + U * std::cos(3 * kPi / 4), 1e-9);
    EXPECT_NEAR(first[4].y, at.y + m / 2 + U * std::sin(3 * kPi / 4 + 0.7 * 1.5 * kPi / 32), 1e-9);

    // Progress 1: every segment full but the last, which is the active one.
    st = strokes(draw(c, cfg, fonts, {.progress = 1, .frame = 7}));
    for (std::size_t i = 0; i < 31; ++i) EXPECT_EQ(solid(st[i].brush).a, tvs::qa(0.95));
    EXPECT_EQ(st[31].style.width, 5);
    EXPECT_EQ(solid(st[31].brush).a, tvs::qa(0.4 + 0.6 * std::pow(1 - 7 / 15.0, 6)));

    // Counts round half away from zero, at least 4.
    EXPECT_EQ(strokes(draw(c, config(c, {{"segments", 12.5}}), fonts, {})).size(), 13u);
    EXPECT_EQ(strokes(draw(c, config(c, {{"segments", nullptr}, {"showText", false}}), fonts, {})).size(), 4u);
}

TEST_F(SciScene, WarpGaugeLitCountRoundsHalfAway) {
    const auto& c = member("tvs-warp-gauge");
    struct Case {
        Json chevrons;
        double p;
        std::size_t total, lit;
    };
    for (const auto& tc : {Case{12, 0.5, 12, 6}, Case{5, 0.5, 5, 3}, Case{7.5, 0, 8, 0}, Case{7.5, 1, 8, 8},
                           Case{"many", 1, 3, 3}}) {
        SCOPED_TRACE(tc.chevrons.dump() + " " + std::to_string(tc.p));
        const auto s = draw(c, config(c, {{"chevrons", tc.chevrons}, {"showText", false}}), fonts, {.progress = tc.p});
        EXPECT_EQ(strokes(s).size(), tc.total);
        EXPECT_EQ(fills(s).size(), tc.lit);  // a glow per lit chevron
    }
    // On the beat a lit chevron's apex lifts by 0.05 w; the bottom chevron is chevron 0.
    const double H = 320, w = 0.32 * H, P = 0.84 * H / 12;
    const auto at = tvs::place("bottom-right", w, H, 1920, 1080);
    const auto st = strokes(draw(c, config(c, {{"showText", false}}), fonts, {.progress = 0.5}));
    const double y0 = at.y + P * 11 + 0.5 * P;
    EXPECT_NEAR(shape<scene::Path>(st[0]).points[1].y, y0 - 0.31 * P - 0.05 * w, 1e-9);
    EXPECT_NEAR(shape<scene::Path>(st[11]).points[1].y, at.y + 0.5 * P - 0.31 * P, 1e-9);
}

TEST_F(SciScene, RadarBlipsBrightenUnderTheBeam) {
    const auto& c = member("tvs-radar-sweep");
    const Json cfg = config(c, {{"showText", false}});
    // Put the beam on blip 0: fract(frame / 4F) = (θ0 + π/2) / 2π.
    const double theta = 2 * kPi * tvs::hash01(1);
    const double x = std::fmod(theta + kPi / 2, 2 * kPi) / (2 * kPi);
    const auto under = fills(draw(c, cfg, fonts, {.frame = 1000, .fpb = static_cast<float>(250 / x)}));
    EXPECT_NEAR(shape<scene::Circle>(under[0]).radius, 12, 1e-4);  // the glow
    EXPECT_NEAR(shape<scene::Circle>(under[1]).radius, 3.5, 1e-4);
    EXPECT_EQ(solid(under[1].brush).a, 1.0f);
    // The beam half a turn away: a small faint dot and no glow.
    const double away = std::fmod(x + 0.5, 1.0);
    const auto far = fills(draw(c, cfg, fonts, {.frame = 1000, .fpb = static_cast<float>(250 / away)}));
    EXPECT_NEAR(shape<scene::Circle>(far[0]).radius, 2, 1e-12);
    EXPECT_EQ(solid(far[0].brush).a, tvs::qa(0.35));
    // The same blips on every frame: only the beam and the brightness move.
    const auto a = fills(draw(c, cfg, fonts, {.frame = 3}));
    const auto b = fills(draw(c, cfg, fonts, {.progress = 0.7, .frame = 3}));
    EXPECT_EQ(a, b);
    // Frame 0: the beam points straight up.
    const auto st = strokes(draw(c, cfg, fonts, {.frame = 0}));
    const auto beam = shape<scene::Line>(st[3 + 4 + 1 + 10]);
    EXPECT_NEAR(beam.p1.x, beam.p0.x, 1e-9);
    EXPECT_NEAR(beam.p0.y - beam.p1.y, 0.9 * 115, 1e-9);
}

TEST_F(SciScene, ReadoutTexts) {
    struct Case {
        std::string_view id;
        Json over;
        Frame frame;
        std::size_t run;
        std::string text;
    };
    const Case cases[] = {
        {"tvs-hex-readout", {}, {.frame = 12347, .fpb = 10}, 1, "T234"},
        {"tvs-hex-readout", {}, {.progress = 0.995}, 2, "100%"},
        {"tvs-hex-readout", {}, {.progress = 0.05}, 2, "05%"},
        {"tvs-hex-readout", {}, {.t = 65}, 0, "01:05"},
        {"tvs-holo-dial", {}, {.progress = 0.995}, 0, "99.5%"},
        {"tvs-segment-arc", {}, {.progress = 0.07}, 1, "07%"},
        {"tvs-telemetry-stack", {}, {.progress = 0.07}, 5, "007%"},
        {"tvs-telemetry-stack", {}, {.t = 1, .duration = 0}, 3, "00:00"},
        {"tvs-reticle", {}, {.t = 65.42}, 0, "1:05.42"},
        {"tvs-crosshair-corners", {}, {.duration = 210}, 1, "3:30"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.id) + " " + tc.text);
        const auto& c = member(tc.id);
        Json over = tc.over;
        over["font"] = "teko";
        const auto g = glyphs(draw(c, config(c, over), fonts, tc.frame));
        ASSERT_GT(g.size(), tc.run);
        EXPECT_EQ(ids(g[tc.run].run), text_ids(tc.text));
    }
}

TEST_F(SciScene, TelemetryWithZeroDuration) {
    const auto& c = member("tvs-telemetry-stack");
    const double Wd = 300, g = 0.085 * Wd;
    const auto f = fills(draw(c, config(c), fonts, {.t = 1, .duration = 0, .progress = 0, .frame = 0}));
    // Track + full elapsed fill, track alone for the remaining time, track for
    // progress 0, then the cursor square on the first half of the beat.
    ASSERT_EQ(f.size(), 5u);
    const auto elapsed = shape<scene::Rect>(f[1]);
    EXPECT_NEAR(elapsed.x1 - elapsed.x0, 0.62 * Wd, 1e-9);
    const auto cursor = shape<scene::Rect>(f[4]);
    EXPECT_NEAR(cursor.x1 - cursor.x0, 0.28 * g, 1e-12);
    EXPECT_EQ(fills(draw(c, config(c), fonts, {.t = 1, .duration = 0, .frame = 8})).size(), 4u);
}

TEST_F(SciScene, ScanlineBandOnANarrowFrame) {
    const auto& c = member("tvs-scanline-band");
    const auto s = draw(c, config(c), fonts, {.progress = 0, .width = 150, .height = 100});
    const auto base = shape<scene::Line>(strokes(s)[0]);
    EXPECT_NEAR(base.p1.x - base.p0.x, 144, 1e-9);
    // The timecode is centred at x0 + I, not at the cursor.
    const double v = 144, I = 0.06 * v, x0 = (150 - v) / 2;
    EXPECT_NEAR(glyphs(s)[0].run.transform.e, x0 + I - v / 2, 1e-9);
}

TEST_F(SciScene, CrosshairCornersFromTheFrameWidth) {
    const auto& c = member("tvs-crosshair-corners");
    const auto corner = [&](double p) {
        const auto s = draw(c, config(c), fonts, {.progress = p});
        return std::pair{shape<scene::Line>(strokes(s)[0]).p0, glyphs(s)[0].run.font_size};
    };
    const auto [start, size] = corner(0);
    EXPECT_NEAR(start.x, 134.4, 1e-9);
    EXPECT_NEAR(start.y, 134.4, 1e-9);
    EXPECT_FLOAT_EQ(size, 23.76f);
    EXPECT_NEAR(corner(1).first.x, 134.4 + 32.4, 1e-9);
    // Without the key no text; the arms point inwards from every corner.
    const auto bare = draw(c, config(c, {{"showText", nullptr}}), fonts, {});
    EXPECT_TRUE(glyphs(bare).empty());
    const auto st = strokes(bare);
    ASSERT_EQ(st.size(), 8u);
    EXPECT_NEAR(shape<scene::Line>(st[7]).p1.y, 1080 - 134.4 - 90, 1e-9);
    EXPECT_NEAR(shape<scene::Line>(st[6]).p1.x, 1920 - 134.4 - 90, 1e-9);
}

TEST_F(SciScene, UnparsableColourDrawsBlackGlowsIncluded) {
    const auto& c = member("tvs-holo-dial");
    const auto f = fills(draw(c, config(c, {{"needleColor", "teal"}}), fonts, {}));
    const auto& glow = std::get<scene::RadialGradient>(f[0].brush);
    EXPECT_EQ(glow.stops[0].color, scene::Color::rgba8(0, 0, 0, 15));  // 0.06 of 255
    EXPECT_EQ(glow.stops[1].color.a, 0.0f);
}

}  // namespace
