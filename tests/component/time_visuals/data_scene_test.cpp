// The data pack on the recorded scene: gauges, bars, readouts and cursors at
// the edges of the song and of the beat.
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

// Angles are in radians and y grows downwards, so an angle between 0 and pi lies below the centre
// of a dial.
constexpr double kPi = std::numbers::pi;

// Tests draw a registered visual into a scene and read back its strokes, fills and glyph runs in
// the order they were recorded. The framework builds a new fixture for each test, so the font
// context is shared by the draws and layouts of one test but not between tests.
class DataScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    const component::TimeVisual& member(std::string_view id) {
        return component::testing::registered_time_visual(id);
    }
    // The glyph ids of `s` in the default family.
    std::vector<std::uint32_t> text_ids(std::string_view s) { return ids(tvs::lay_out(fonts, s, {"oswald"})); }
};

// The points are returned by value, so they stay valid after the scene they were read from is
// gone.
std::vector<scene::Point> points(const scene::StrokeCmd& s) { return shape<scene::Path>(s).points; }

// The arc runs from 5 pi / 6 (150°) over 240° to 13 pi / 6 (390°), lower left to lower right by
// way of the top. At width 250 the radius is 105 and the centre lies 125 right of and below the
// corner of the box.
TEST_F(DataScene, GaugeDialFromADotAtTheStartToTheLowerRight) {
    const auto& c = member("tvdt-gauge-dial");
    const double w = 250, R = 0.42 * w;
    const auto at = tvs::place("bottom-left", w, 0.78 * w, 1920, 1080);
    const double cx = at.x + 0.5 * w, cy = at.y + 0.5 * w;
    for (const double p : {0.0, 1.0}) {
        SCOPED_TRACE(p);
        const auto st = strokes(draw(c, config(c, {{"showText", false}}), fonts, {.progress = p}));
        // Track, fill, 25 ticks, needle.
        ASSERT_EQ(st.size(), 28u);
        const auto fill = points(st[1]);
        // The fill has 48 segments at both ends of the song. At progress 0 its 49 points all fall
        // on the start angle, which makes the dot.
        ASSERT_EQ(fill.size(), 49u);
        EXPECT_NEAR(fill.front().x, cx + R * std::cos(5 * kPi / 6), 1e-9);
        const double end = p == 0 ? 5 * kPi / 6 : 13 * kPi / 6;
        EXPECT_NEAR(fill.back().x, cx + R * std::cos(end), 1e-9);
        EXPECT_NEAR(fill.back().y, cy + R * std::sin(end), 1e-9);
        EXPECT_EQ(st[1].style.width, 3.4);
        // Frame 0: no wobble, the needle is 0.82 R long along the fill's end.
        const auto needle = shape<scene::Line>(st[27]);
        EXPECT_NEAR(needle.p1.x, cx + 0.82 * R * std::cos(end), 1e-9);
        EXPECT_NEAR(needle.p1.y, cy + 0.82 * R * std::sin(end), 1e-9);
        // Major ticks every 40°, the minor ones fainter and shorter.
        EXPECT_EQ(st[2].style.width, 1.6);
        EXPECT_EQ(solid(st[3].brush).a, 153 / 255.0f);
        EXPECT_NEAR(shape<scene::Line>(st[3]).p0.x, cx + 0.91 * R * std::cos(5 * kPi / 6 + kPi / 18), 1e-9);
    }
}

// Cells are drawn in order, the track first and then its fill if the progress has reached it. Full
// progress therefore gives 40 rectangles with the fills at odd places. The label is in the fill
// colour while it stands over empty cells and in the text colour once it lies on filled ones.
TEST_F(DataScene, BarFillLabelRidesTheFillAndChangesColour) {
    const auto& c = member("tvdt-bar-fill");
    const double w = 520, h = 0.075 * w;
    const auto at = tvs::place("bottom-center", w, h, 1920, 1080);
    const Json cfg = config(c, {{"fillColor", "#22c55e"}, {"textColor", "#052e16"}});

    const auto empty = draw(c, cfg, fonts, {.progress = 0});
    EXPECT_EQ(fills(empty).size(), 20u);
    const auto g0 = glyphs(empty);
    ASSERT_EQ(g0.size(), 1u);
    EXPECT_NEAR(g0[0].run.transform.e, at.x + 0.2 * h, 1e-9);  // raised to the left bound
    EXPECT_EQ(solid(g0[0].run.brush), scene::Color::rgb8(0x22, 0xc5, 0x5e));

    const auto full = draw(c, cfg, fonts, {.progress = 1});
    const auto f1 = fills(full);
    ASSERT_EQ(f1.size(), 40u);
    for (std::size_t i = 1; i < 40; i += 2) EXPECT_EQ(solid(f1[i].brush).a, 1.0f);
    EXPECT_EQ(solid(glyphs(full)[0].run.brush), scene::Color::rgb8(0x05, 0x2e, 0x16));

    // Halfway into cell 8 on the beat: a partial cell at the head alpha 1.
    const auto mid = fills(draw(c, cfg, fonts, {.progress = 0.425, .frame = 7}));
    // 0.425 × 20 = 8.5, so eight cells are full and the ninth is half full: 20 tracks and 9 fills.
    // The partial fill follows eight pairs and its own track, which puts it at index 17.
    ASSERT_EQ(mid.size(), 20u + 9);
    const auto head = shape<scene::Rect>(mid[17]);
    const double g = 0.006 * w, k = (w - 19 * g) / 20;
    EXPECT_NEAR(head.x1 - head.x0, 0.5 * k, 1e-9);
    // The alpha of the leading cell falls with the fifth power of what is left of the beat. At
    // frame 7 of 15 that is 0.6 + 0.4 × (8/15)^5, about 0.617, or 157 / 255.
    EXPECT_EQ(solid(mid[17].brush).a, tvs::qa(0.6 + 0.4 * std::pow(1 - 7 / 15.0, 5)));
}

// Asking for 2 bars gives 4, the least the drawing accepts. At width 250 the gap is 1 and a bar is
// (250 - 3) / 4 = 61.75 wide, so the first centre lies at 30.875.
TEST_F(DataScene, HistogramCurrentBarAndMarker) {
    const auto& c = member("tvdt-histogram");
    const double w = 250, n = 4, g = 0.004 * w, k = (w - g * (n - 1)) / n;
    const Json cfg = config(c, {{"size", w}, {"bars", 2}, {"showText", false}, {"fillColor", "#ec4899"}});
    const auto alphas = [&](double p) {
        std::vector<float> out;
        for (const auto& f : fills(draw(c, cfg, fonts, {.progress = p}))) out.push_back(solid(f.brush).a);
        return out;
    };
    // Bar 0 is current at p = 0, pulsing at 0.9 on the beat; the rest inactive.
    const float current = tvs::qa(0.9), inactive = 217 / 255.0f;
    EXPECT_EQ(alphas(0), (std::vector<float>{current, inactive, inactive, inactive}));
    // Exactly on bar 0's centre it is active.
    double on_centre = (k / 2) / w;
    while (w * on_centre < k / 2) on_centre = std::nextafter(on_centre, 1.0);
    while (w * on_centre > k / 2) on_centre = std::nextafter(on_centre, 0.0);
    // The comparison with the centre includes equality, and a progress one step too low would
    // leave the bar current. The loops above move p by single floating-point steps until w × p
    // hits the centre exactly, and this stops the test if they couldn't.
    ASSERT_EQ(w * on_centre, k / 2);
    EXPECT_EQ(alphas(on_centre), (std::vector<float>{1.0f, inactive, inactive, inactive}));
    EXPECT_EQ(alphas(1), (std::vector<float>{1, 1, 1, 1}));

    // The current bar bounces by 0.08 c on the beat, never above the chart.
    const auto s = draw(c, cfg, fonts, {.progress = 0});
    const auto bar = shape<scene::Rect>(fills(s)[0]);
    // The height of bar 0 is a mix of two hash values held to 0.08..1, as a share of a chart 75
    // high. At the start of a beat the bounce adds 0.08 × 75 = 6, cut off at the top of the chart.
    const double v0 = std::clamp(0.7 * tvs::hash01(3) + 0.3 * tvs::hash01(1), 0.08, 1.0);
    EXPECT_NEAR(bar.y1 - bar.y0, std::min(v0 * 0.3 * w + 0.08 * 0.3 * w, 0.3 * w), 1e-9);
    EXPECT_NEAR(bar.x1 - bar.x0, k, 1e-12);
    // The marker at x + w p.
    const auto st = strokes(draw(c, cfg, fonts, {.progress = 1}));
    ASSERT_EQ(st.size(), 2u);
    const auto at = tvs::place("bottom-left", w, 0.3 * w, 1920, 1080);
    EXPECT_NEAR(shape<scene::Line>(st[1]).p0.x, at.x + w, 1e-9);
}

// The path is made of the samples passed so far plus the head. That gives two equal points at
// progress 0, and 48 samples plus the head, 49 points, at progress 1.
TEST_F(DataScene, SparklineGrowsFromSampleZeroToSampleFortySeven) {
    const auto& c = member("tvdt-sparkline");
    const double w = 460, h = 0.18 * w, A = 0.76 * h;
    const auto at = tvs::place("bottom-center", w, h, 1920, 1080);
    const double yb = at.y + 0.88 * h;
    const auto s0 = draw(c, config(c), fonts, {.progress = 0});
    const auto path0 = points(strokes(s0)[1]);
    ASSERT_EQ(path0.size(), 2u);
    EXPECT_EQ(path0[0], path0[1]);
    EXPECT_NEAR(path0[0].x, at.x, 1e-9);
    EXPECT_NEAR(path0[0].y, yb - A * 0.74514, 1e-3);
    const auto dot = shape<scene::Circle>(fills(s0)[0]);
    EXPECT_EQ(dot.center, path0[0]);
    // At frame 0 the beat pulse is full, so the head dot has its largest radius, 1.6 times the
    // base. The room kept free before the time is based on this size.
    EXPECT_NEAR(dot.radius, 0.07 * h * 1.6, 1e-9);

    const auto end = draw(c, config(c), fonts, {.progress = 1});
    const auto path1 = points(strokes(end)[1]);
    ASSERT_EQ(path1.size(), 49u);
    EXPECT_NEAR(path1.back().y, yb - A * 0.18454, 1e-3);
    // The line ends short of the time by the head dot at its largest, on at
    // most 0.8 of the width.
    const auto run = glyphs(end)[0].run;
    EXPECT_LE(path1.back().x, at.x + 0.8 * w + 1e-9);
    EXPECT_LE(path1.back().x + 0.07 * h * 1.6, run.transform.e + run.glyphs.front().x);
    // A ten-hour song's time takes more of the width, and the line less.
    const auto long_song = draw(c, config(c), fonts, {.t = 36000, .duration = 36000, .progress = 1});
    const auto long_run = glyphs(long_song)[0].run;
    const auto long_path = points(strokes(long_song)[1]);
    // The text takes its room first and the chart gets what is left, so a longer time must pull
    // the end of the line to the left.
    EXPECT_LT(long_path.back().x, path1.back().x);
    EXPECT_LE(long_path.back().x + 0.07 * h * 1.6, long_run.transform.e + long_run.glyphs.front().x);

    // Without the time the chart takes the whole width.
    const auto bare = draw(c, config(c, {{"showText", false}}), fonts, {.progress = 1});
    EXPECT_TRUE(glyphs(bare).empty());
    EXPECT_NEAR(shape<scene::Line>(strokes(bare)[0]).p1.x, at.x + w, 1e-9);
}

// run is the place of the readout among the glyph runs of the drawing. The tempo is 60 × fps /
// fpb, so 24 fps at 14.4 frames a beat gives 100, and a beat length of 0 reads 0BPM with no
// division. The beat number counts whole beats: frame 44 at 15 a beat is 2. Remaining time is cut
// down as well, so 210 - 65.9 = 144.1 s reads 02:24.
TEST_F(DataScene, ReadoutTexts) {
    struct Case {
        std::string_view id;
        Json over;
        Frame frame;
        std::size_t run;
        std::string text;
    };
    const Case cases[] = {
        {"tvdt-grid-coord", {}, {.progress = 0.425}, 1, "X:042.5"},
        {"tvdt-grid-coord", {}, {.progress = 0.001}, 1, "X:000.1"},
        {"tvdt-grid-coord", {}, {.frame = 44}, 2, "Y:0002"},
        {"tvdt-grid-coord", {}, {.duration = 210}, 3, "3:30"},
        {"tvdt-dial-cluster", {}, {.fps = 30, .fpb = 15}, 0, "120BPM"},
        {"tvdt-dial-cluster", {}, {.fps = 24, .fpb = 14.4f}, 0, "100BPM"},
        {"tvdt-dial-cluster", {}, {.fpb = 0}, 0, "0BPM"},
        {"tvdt-dial-cluster", {}, {.progress = 0.42}, 1, "42%"},
        {"tvdt-dial-cluster", {}, {.t = 65, .duration = 210}, 2, "1:05 / 3:30"},
        {"tvdt-stat-trio", {}, {.t = 20, .duration = 10}, 3, "00:00"},
        {"tvdt-stat-trio", {}, {.t = 65.9, .duration = 210}, 1, "01:05"},
        {"tvdt-stat-trio", {}, {.t = 65.9, .duration = 210}, 3, "02:24"},
        {"tvdt-percent-mono", {}, {.progress = 0.42}, 0, "42.0%"},
        {"tvdt-percent-mono", {}, {.t = 65, .duration = 210}, 1, "1:05 / 3:30"},
        {"tvdt-terminal-read", {}, {.t = 65.42}, 1, "1:05.42"},
        {"tvdt-tape-counter", {}, {.t = 3725}, 0, "62:05"},
        {"tvdt-gauge-dial", {}, {.t = 65}, 0, "01:05"},
        {"tvdt-histogram", {}, {.t = 65.42}, 0, "1:05.42"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.id) + " " + tc.text);
        const auto& c = member(tc.id);
        Json over = tc.over;
        // A scene holds glyph ids, not characters, and ids differ between fonts. The family is
        // forced to the one text_ids uses so that the two sides can be compared.
        over["font"] = "oswald";
        const auto g = glyphs(draw(c, config(c, over), fonts, tc.frame));
        ASSERT_GT(g.size(), tc.run);
        EXPECT_EQ(ids(g[tc.run].run), text_ids(tc.text));
    }
}

// Half of a 15-frame beat is 7.5, so the cursor shows on frames 0 to 7 and is gone on 8 to 14.
// Thirty frames cover two beats and so the wrap as well. The cursor is the only fill of this
// visual, which is why counting fills is enough.
TEST_F(DataScene, TerminalCursorBlinksInTheFirstHalfOfTheBeat) {
    const auto& c = member("tvdt-terminal-read");
    for (std::uint32_t frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(fills(draw(c, config(c), fonts, {.frame = frame, .fpb = 15})).size(), frame % 15 < 8 ? 1u : 0u);
    }
    // The cursor follows the clock by 0.03 w.
    const auto s = draw(c, config(c), fonts, {.t = 1});
    const auto g = glyphs(s);
    // The clock is laid out again at the size the drawing uses, 0.66 × 0.26 × 240 = 41.184 with
    // 0.06 of that as letter spacing. Its width, together with the start of the clock's run, tells
    // where the cursor belongs, 7.2 further on.
    const auto clock = tvs::lay_out(fonts, "0:01.00", {"oswald", text::Align::Start, 0.66 * 0.26 * 240, 1,
                                                       0.06 * 0.66 * 0.26 * 240, 240});
    EXPECT_NEAR(shape<scene::Rect>(fills(s)[0]).x0, g[1].run.transform.e + clock.width + 0.03 * 240, 1e-4);
}

// The slider starts at 120, but the drawing only enforces 80, so a stored size of 100 keeps its
// value. Null and -3 both end at 80. The height follows as 0.62 of the width, 49.6 in that case.
TEST_F(DataScene, SizesBelowTheSliderAreKeptDownToTheDrawsBound) {
    // Missing size: the bound; a size below the slider but above the bound: itself.
    const auto& c = member("tvdt-percent-mono");
    for (const auto& [size, w] : {std::pair<Json, double>{nullptr, 80}, {100, 100}, {-3, 80}}) {
        const auto st = strokes(draw(c, config(c, {{"size", size}}), fonts, {}));
        const auto r = shape<scene::Rect>(st[0]);
        EXPECT_NEAR(r.x1 - r.x0, w, 1e-9);
        EXPECT_NEAR(r.y1 - r.y0, 0.62 * w, 1e-9);
    }
    // The chart members never pass 0.96 W, even below their bound.
    const auto& bar = member("tvdt-bar-fill");
    // On a surface 100 wide the limit is 96, and centring leaves 2 on each side. The first cell
    // must start at 2 and the last end at 98.
    const auto f = fills(draw(bar, config(bar), fonts, {.width = 100, .height = 100}));
    EXPECT_NEAR(shape<scene::Rect>(f[0]).x0, 2, 1e-9);
    EXPECT_NEAR(shape<scene::Rect>(f[19]).x1, 98, 1e-9);
}

}  // namespace
