// The lecture pack on the recorded scene: the texts it prints, the rows,
// chapters, tabs and flags that progress passes, and the beat ring.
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

// Fixture for tests that draw one registered visual at a chosen moment and read back the recorded
// strokes, fills and glyph runs. The tests address these by position in the list, so a change in
// drawing order breaks them even when the picture looks the same.
class LectureScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const Json& overrides, const Frame& f) {
        const auto& c = component::testing::registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
    // The recorded scene holds glyph ids rather than characters, so an expected string is laid out
    // with the same fonts and reduced to ids before comparing. Ids carry no position, which is why
    // placement has its own tests.
    std::vector<std::uint32_t> text_of(std::string_view s, const tvs::TextStyle& style) {
        return ids(tvs::lay_out(fonts, s, style));
    }
};

// Each case names the glyph run to read, since a visual may print several: the page count draws
// its label as run 0 and the number as run 1. Times are whole minutes and seconds without hours,
// so 3725 s reads 62:05. Negative, NaN and infinite times print as zero, and so does a negative
// duration.
TEST_F(LectureScene, PrintedTexts) {
    const struct {
        std::string_view id;
        Frame frame;
        std::size_t run;
        std::string_view want;
        tvs::TextStyle style;
    } cases[] = {
        // Page j + 1 from p = j / P on: 12 pages at 0.5 show page 7; page 1 at the start, page P at the end.
        {"tvlc-page-count", {.progress = 0.5}, 1, "7 / 12", {"oswald", text::Align::Start, 57.6, 1, 0, 180}},
        {"tvlc-page-count", {.progress = 0}, 1, "1 / 12", {"oswald", text::Align::Start, 57.6, 1, 0, 180}},
        {"tvlc-page-count", {.progress = 1}, 1, "12 / 12", {"oswald", text::Align::Start, 57.6, 1, 0, 180}},
        {"tvlc-page-count", {}, 0, "PAGE", {"oswald", text::Align::Start, 19.8, 1, 0.18 * 19.8, 180, true}},
        // Halves round away from zero.
        {"tvlc-percent-dial", {.progress = 0.125}, 0, "13%", {"oswald", text::Align::Start, 40, 1, 0, 200}},
        {"tvlc-percent-dial", {.progress = 1}, 0, "100%", {"oswald", text::Align::Start, 40, 1, 0, 200}},
        {"tvlc-percent-dial", {.t = -4}, 1, "0:00", {"oswald", text::Align::Start, 24, 1, 0, 200}},
        // Both clock fields padded; minutes never wrap.
        {"tvlc-timer-slab", {.t = 6000}, 0, "100:00", {"bebas", text::Align::Start, 68, 1, 1.36, 300}},
        {"tvlc-timer-slab", {.t = NAN}, 0, "00:00", {"bebas", text::Align::Start, 68, 1, 1.36, 300}},
        {"tvlc-checklist-ticks", {.t = -3}, 0, "00:00", {"oswald", text::Align::Start, 32, 1, 1.92, 200, true}},
        {"tvlc-checklist-ticks", {.t = 3725}, 0, "62:05", {"oswald", text::Align::Start, 32, 1, 1.92, 200, true}},
        {"tvlc-lesson-ruler", {.t = 65, .duration = 210}, 0, "1:05 / 3:30",
         {"oswald", text::Align::Start, 25.2, 1, 0.04 * 25.2, 360}},
        {"tvlc-lesson-ruler", {.t = 3725, .duration = -1}, 0, "62:05 / 0:00",
         {"oswald", text::Align::Start, 25.2, 1, 0.04 * 25.2, 360}},
        {"tvlc-tab-progress", {.t = INFINITY}, 0, "0:00", {"oswald", text::Align::Center, 24, 1, 0.48, 272.32}},
    };
    for (const auto& c : cases) {
        const auto g = glyphs(frame(c.id, {}, c.frame));
        // Stops before the index below could run past the recorded glyph runs.
        ASSERT_GT(g.size(), c.run) << c.id;
        EXPECT_EQ(ids(g[c.run].run), text_of(c.want, c.style)) << c.id << " " << c.want;
    }
}

// Ticked rows are the whole part of progress × rows: 0.8 × 5 gives 4, and 0.5 with 4.5 items,
// rounded to 5 rows, gives 2. There is no tolerance near a boundary, so 0.9999999 leaves the fifth
// row open, unlike the chapter ring and the milestone flags, which accept a progress a hair short.
TEST_F(LectureScene, ChecklistTicksARowOnceProgressReachesIt) {
    const struct {
        double progress;
        Json items;
        std::size_t ticked;
    } cases[] = {
        {0, 5, 0}, {0.2, 5, 1}, {0.8, 5, 4}, {0.9999999, 5, 4}, {1, 5, 5}, {0.5, 4.5, 2}, {1, nullptr, 1}, {0.99, -2, 0},
    };
    for (const auto& c : cases) {
        const auto s = frame("tvlc-checklist-ticks", {{"items", c.items}}, {.progress = c.progress});
        // Mirrors how the item count is resolved: halves round away from zero (4.5 gives 5),
        // anything below one is raised to one (-2 gives 1), and a value that is no number gives a
        // single row. The literal is 1L because lround returns long and std::max needs both
        // arguments of one type.
        const std::size_t rows = c.items.is_number() ? std::max(std::lround(c.items.get<double>()), 1L) : 1;
        // A box per row, a tick per ticked row; a bar per row.
        EXPECT_EQ(strokes(s).size(), rows + c.ticked) << c.progress << " " << c.items;
        EXPECT_EQ(fills(s).size(), rows);
    }
    // The box of a ticked row dims; the bar turns to the tick colour.
    const auto s = strokes(frame("tvlc-checklist-ticks", {}, {.progress = 0.2}));
    // A row's tick is stroked right after its box. With one row ticked, stroke 0 is the first box,
    // 1 its tick and 2 the box of the second, unticked row.
    EXPECT_EQ(solid(s[0].brush), scene::Color::rgba8(0x78, 0x71, 0x6c, 140));
    EXPECT_EQ(solid(s[2].brush), scene::Color::rgb8(0x78, 0x71, 0x6c));
    // Without the text the box loses its band: 5 rows of 32 with gaps of 17.6.
    const double r = 32, bh = 5 * r + 0.55 * r * 4;
    const auto at = tvs::place("bottom-right", 200, bh, 1920, 1080, 0.05);
    const auto quiet = strokes(frame("tvlc-checklist-ticks", {{"showText", "yes"}}, {}));
    EXPECT_NEAR(shape<scene::RoundedRect>(quiet[0]).rect.y0, at.y, 1e-9);
    EXPECT_TRUE(glyphs(frame("tvlc-checklist-ticks", {{"showText", "yes"}}, {})).empty());
}

// A ruler has four ticks per division and one to close it: 10 divisions give 41, and 4.5 rounds to
// 5 and gives 21. Zero, null and a string all end at two divisions, hence 9 ticks.
TEST_F(LectureScene, LessonRulerTicksAndMarker) {
    const struct {
        Json divisions;
        std::size_t ticks;
    } cases[] = {{10, 41}, {4.5, 21}, {nullptr, 9}, {0, 9}, {"many", 9}};
    for (const auto& c : cases) {
        // The strip, the ticks, the marker.
        EXPECT_EQ(fills(frame("tvlc-lesson-ruler", {{"divisions", c.divisions}}, {})).size(), c.ticks + 2)
            << c.divisions;
    }
    // The box height adds up to 18 + 7.2 + 30.24 + 6 = 61.44. It has to match the visual's own
    // sum, because the bottom anchor derives the top edge from it.
    const double s = 360, M = 18, fs = 25.2, bh = M + 0.4 * M + 1.2 * fs + 6;
    const auto at = tvs::place("bottom-center", s, bh, 1920, 1080, 0.05);
    for (const double p : {0.0, 0.25, 1.0}) {
        const auto f = fills(frame("tvlc-lesson-ruler", {}, {.progress = p}));
        // The marker is the last fill, and its first point is the tip, which travels the full 360
        // px: at 0.25 it stands 90 px from the left edge, one pixel above the bottom of the box.
        const auto tip = shape<scene::Path>(f.back()).points[0];
        EXPECT_NEAR(tip.x, at.x + s * p, 1e-9);
        EXPECT_NEAR(tip.y, at.y + bh - 1, 1e-9);
        // Major ticks every fourth, at 242/255; minor ticks half as tall at 0.6.
        EXPECT_EQ(solid(f[1].brush).a, 242 / 255.0f);
        // Fill 0 is the strip and fill 1 the first major tick, so fill 2 is a minor one, 9 px
        // tall.
        EXPECT_NEAR(shape<scene::Rect>(f[2]).height(), 0.5 * M, 1e-9);
    }
    // The text floats over the marker but never leaves the ruler.
    const auto start = glyphs(frame("tvlc-lesson-ruler", {}, {.progress = 0}));
    EXPECT_NEAR(start[0].run.transform.e, at.x, 1e-9);
    EXPECT_NEAR(start[0].run.transform.f, at.y, 1e-9);
    // At the end the text is held back so that its right edge meets the ruler's. Its left edge is
    // therefore the ruler's right end less the measured width of the laid-out text.
    const auto end = glyphs(frame("tvlc-lesson-ruler", {}, {.progress = 1}));
    const auto t = tvs::lay_out(fonts, "0:00 / 0:10", {"oswald", text::Align::Start, fs, 1, 0.04 * fs, s});
    EXPECT_NEAR(end[0].run.transform.e, at.x + s - t.width, 1e-9);
}

TEST_F(LectureScene, PartPipsRingPulsesOnTheActivePart) {
    const double s = 220, d = 0.09 * s;
    // At the start of a beat the ring is widest and faintest; later in the beat it settles.
    const struct {
        std::uint32_t frame;
        float fpb;
        double progress;
        std::size_t active;
        double radius;
        float alpha;
    } cases[] = {
        {0, 15, 0, 0, d * 1.2, 166 / 255.0f},
        {30, 15, 0.5, 2, d * 1.2, 166 / 255.0f},
        {5, 10, 1, 4, d * (0.95 + 0.25 * 0.0625), 249 / 255.0f},
        // Below one frame a beat, the pulse is 1 on every frame.
        {7, 0.5f, 0.99, 4, d * 1.2, 166 / 255.0f},
    };
    for (const auto& c : cases) {
        const auto sc = frame("tvlc-part-pips", {}, {.progress = c.progress, .frame = c.frame, .fpb = c.fpb});
        const auto ring = strokes(sc);
        ASSERT_EQ(ring.size(), 1u);
        EXPECT_NEAR(shape<scene::Circle>(ring[0]).radius, c.radius, 1e-9) << c.frame;
        EXPECT_EQ(solid(ring[0].brush).a, c.alpha);
        const auto f = fills(sc);
        // Five pips and one overlay. The overlay is recorded directly after the pip it covers, so
        // it sits at index active + 1 and pushes the later pips back by one.
        ASSERT_EQ(f.size(), 6u);
        // Pips before the active one are passed; the active one is drawn over in the ring colour.
        const double ring_x = shape<scene::Circle>(ring[0]).center.x;
        // Neighbouring pips are 2.4 × d = 47.52 px apart, so with part 2 active the ring is 95.04
        // px right of the first pip.
        EXPECT_NEAR(ring_x - shape<scene::Circle>(f[0]).center.x, 2.4 * d * c.active, 1e-9);
        for (std::size_t i = 0; i < c.active; ++i) EXPECT_EQ(solid(f[i].brush), scene::Color::rgb8(0x22, 0xc5, 0x5e));
        EXPECT_EQ(solid(f[c.active + 1].brush), scene::Color::rgb8(0x86, 0xef, 0xac));
    }
}

// A chapter counts as passed slightly before its exact end: 0.4999995 × 8 is 3.999996, yet four
// are filled. The margin is small, as 0.99 of a single chapter still fills none.
TEST_F(LectureScene, ChapterRingFillsPassedChapters) {
    const scene::Color track = scene::Color::rgba8(0x44, 0x40, 0x3c, 217), fill = scene::Color::rgb8(0xf5, 0x9e, 0x0b);
    const struct {
        double progress;
        Json chapters;
        std::size_t passed, n;
    } cases[] = {{0, 8, 0, 8}, {0.5, 8, 4, 8}, {0.4999995, 8, 4, 8}, {1, 8, 8, 8}, {0.999999, 1, 1, 1}, {0.99, 1, 0, 1}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvlc-chapter-ring", {{"chapters", c.chapters}}, {.progress = c.progress}));
        ASSERT_EQ(st.size(), c.n);
        for (std::size_t i = 0; i < c.n; ++i) EXPECT_EQ(solid(st[i].brush), i < c.passed ? fill : track) << c.progress;
    }
    // One chapter: an arc of 0.84 of the circle from 0.08 of a turn past twelve.
    const double s = 180;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080, 0.05);
    const auto pts = shape<scene::Path>(strokes(frame("tvlc-chapter-ring", {{"chapters", 1}}, {}))[0]).points;
    ASSERT_EQ(pts.size(), 15u);
    // Angles start at three o'clock and y points down, so -π/2 is twelve o'clock. The gap of 0.08
    // of a turn is 0.16π, left on both sides of the arc.
    const auto first = tvs::polar(at.x + s / 2, at.y + s / 2, 0.42 * s, -kPi / 2 + 0.16 * kPi);
    EXPECT_NEAR(pts[0].x, first.x, 1e-9);
    EXPECT_NEAR(pts[0].y, first.y, 1e-9);
    // The clock is centred on the ring's centre.
    const auto g = glyphs(frame("tvlc-chapter-ring", {}, {}));
    const auto t = tvs::lay_out(fonts, "0:00", {"oswald", text::Align::Center, 32.4, 1, 0.648, s});
    // The text is centred within a layout as wide as the ring, so its origin is the ring's left
    // edge and not the left edge of the digits.
    EXPECT_NEAR(g[0].run.transform.e, at.x, 1e-9);
    EXPECT_NEAR(g[0].run.transform.f, at.y + s / 2 - t.height / 2, 1e-9);
}

// At progress 0 the third stroke, the progress line, is missing altogether.
TEST_F(LectureScene, ChalkLineRetracesTheTrack) {
    EXPECT_EQ(strokes(frame("tvlc-chalk-line", {}, {.progress = 0})).size(), 2u);
    // 380 wide: L = 326.8, so 40 segments.
    for (const double p : {0.001, 0.5, 1.0}) {
        const auto st = strokes(frame("tvlc-chalk-line", {}, {.progress = p}));
        ASSERT_EQ(st.size(), 3u);
        const auto track = shape<scene::Path>(st[1]).points, line = shape<scene::Path>(st[2]).points;
        ASSERT_EQ(track.size(), 41u);
        // The line takes in the segment it is partly through: 0.001 gives 1 segment, 0.5 gives 20
        // and 1 gives all 40. The lower bound of 1 keeps at least two points.
        const std::size_t k = std::max<std::size_t>(std::ceil(p * 40), 1);
        ASSERT_EQ(line.size(), k + 1) << p;
        // The points before the last must equal the track's exactly, or the line would drift off
        // the track's shape. The last point is left out because it may fall inside a segment; the
        // next check places it by distance, 163.4 px along at 0.5.
        for (std::size_t i = 0; i < k; ++i) EXPECT_EQ(line[i], track[i]);
        EXPECT_NEAR(line.back().x, track[0].x + 326.8 * p, 1e-9);
    }
}

// The corner is fill 1, and its point order differs between odd and even pages, so one telling
// point is enough for each. With k = 39.6, the odd page has a point at the inner corner of the
// fold, the even page one on the top edge.
TEST_F(LectureScene, PageCornerFlipsEveryPage) {
    const double s = 180, k = 0.22 * s;
    const auto at = tvs::place("bottom-right", s, 0.7 * s, 1920, 1080, 0.05);
    const double x1 = at.x + s;
    // Page 1 (odd) at the start; page 2 (even) from 1/12 on.
    const auto odd = shape<scene::Path>(fills(frame("tvlc-page-count", {}, {.progress = 0}))[1]).points;
    EXPECT_EQ(odd[2], (scene::Point{x1 - k, at.y + k}));
    const auto even = shape<scene::Path>(fills(frame("tvlc-page-count", {}, {.progress = 1.0 / 12}))[1]).points;
    EXPECT_EQ(even[0], (scene::Point{x1 - k, at.y}));
}

// The rail empties towards its left edge, which stays put while the width shrinks to 1 - progress
// of the faint rail beneath. At the end the bright rail is not drawn at all, leaving two fills, so
// fill 2 may be read only when there are three.
TEST_F(LectureScene, TimerSlabRailDrains) {
    const struct {
        double progress;
        std::size_t fills;
    } cases[] = {{0, 3}, {0.5, 3}, {1, 2}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvlc-timer-slab", {}, {.progress = c.progress}));
        ASSERT_EQ(f.size(), c.fills);
        const auto rail = shape<scene::RoundedRect>(f[1]).rect;
        EXPECT_EQ(solid(f[1].brush).a, 51 / 255.0f);
        if (c.fills == 3) {
            const auto bright = shape<scene::RoundedRect>(f[2]).rect;
            EXPECT_EQ(bright.x0, rail.x0);
            EXPECT_NEAR(bright.width(), rail.width() * (1 - c.progress), 1e-9);
        }
    }
}

TEST_F(LectureScene, PercentDialArcOnlyOncePlaying) {
    EXPECT_EQ(strokes(frame("tvlc-percent-dial", {}, {.progress = 0})).size(), 1u);
    EXPECT_TRUE(fills(frame("tvlc-percent-dial", {}, {.progress = 0})).empty());
    const auto sc = frame("tvlc-percent-dial", {}, {.progress = 1});
    // At full progress the arc covers the whole track, so the dot at its head must sit on the
    // track's last point.
    const auto track = shape<scene::Path>(strokes(sc)[0]).points, arc = shape<scene::Path>(strokes(sc)[1]).points;
    ASSERT_EQ(arc.size(), 41u);
    EXPECT_NEAR(shape<scene::Circle>(fills(sc)[0]).center.x, track.back().x, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(fills(sc)[0]).radius, 0.7 * 12, 1e-9);
}

// Only the exact string "bottom" moves the row down, to 1080 - 43.2 - 60 = 976.8. Another case, a
// leading space, a number or null leaves it at the top.
TEST_F(LectureScene, TabRowMovesDownOnlyForBottom) {
    const double th = 60;
    const struct {
        Json anchor;
        double top;  // the row's top edge
    } cases[] = {{"bottom", 1080 - 43.2 - th}, {"top", 43.2}, {"Bottom", 43.2}, {" bottom", 43.2}, {5, 43.2},
                 {nullptr, 43.2}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvlc-tab-progress", {{"anchor", c.anchor}}, {}));
        ASSERT_EQ(f.size(), 6u);
        const auto pts = shape<scene::Path>(f[0]).points;
        // Takes the smaller y of the tab's first two points, so the check holds whichever of them
        // is the upper one.
        EXPECT_NEAR(std::min(pts[0].y, pts[1].y), c.top, 1e-9) << c.anchor;
    }
    // At the end the last tab is active and the others passed; one tab spans the margins.
    const auto end = fills(frame("tvlc-tab-progress", {}, {.progress = 1}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(solid(end[i].brush), scene::Color::rgba8(0x0e, 0xa5, 0xe9, 217));
    EXPECT_EQ(solid(end[5].brush), scene::Color::rgb8(0x38, 0xbd, 0xf8));
    // Zero tabs are raised to one, whose first and fourth points mark the left and right ends of
    // the row.
    const auto one = shape<scene::Path>(fills(frame("tvlc-tab-progress", {{"tabs", 0}}, {}))[0]).points;
    EXPECT_NEAR(one[0].x, 96, 1e-9);
    EXPECT_NEAR(one[3].x, 1920 - 96, 1e-9);
}

// Flag k rises once progress reaches (k + 1) / 5, with a small allowance: 5e-7 short of 0.6 still
// raises three. Flags are the even fills from 2 to 10. Measured up from the lower edge of fill 0,
// a raised flag starts at 46.8 px and a waiting one at 74 % of that, 34.632 px.
TEST_F(LectureScene, MilestoneFlagsRiseAsPassed) {
    const double s = 360;
    const struct {
        double progress;
        int raised;
    } cases[] = {{0, 0}, {0.2, 1}, {0.6 - 5e-7, 3}, {0.999999, 5}, {1, 5}};
    for (const auto& c : cases) {
        const auto f = fills(frame("tvlc-milestone-flags", {{"showText", false}}, {.progress = c.progress}));
        ASSERT_EQ(f.size(), 11u);
        const double B = shape<scene::Rect>(f[0]).y1;
        for (int k = 0; k < 5; ++k) {
            const auto flag = shape<scene::Path>(f[2 + 2 * k]).points;
            EXPECT_NEAR(flag[0].y, k < c.raised ? B - 0.13 * s : B - 0.74 * 0.13 * s, 1e-9) << c.progress;
        }
    }
    // Without the clock the box is exactly s wide.
    const auto f = fills(frame("tvlc-milestone-flags", {{"showText", false}}, {}));
    EXPECT_NEAR(shape<scene::Rect>(f[0]).x0, (1920 - s) / 2, 1e-9);
    // Below one frame a beat the wave is sin(2π·frame): raised flags stand still.
    const auto still = fills(frame("tvlc-milestone-flags", {}, {.progress = 1, .frame = 7, .fpb = 0.5f}));
    // Frame 7 gives sin(14π) = 0, so the tip lies its plain 0.06 × 360 = 21.6 px from the flag's
    // first point, with no sway added.
    const auto tip = shape<scene::Path>(still[2]).points[1];
    EXPECT_NEAR(tip.x - shape<scene::Path>(still[2]).points[0].x, 0.06 * s, 1e-9);
}

}  // namespace
