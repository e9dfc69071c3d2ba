// The book pack on the recorded scene: where each widget hangs or stands,
// its counts, the sand of the hourglass, and the texts it reads out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "component/time_visuals/tvpack_book.h"
#include "pack_checks.h"
#include "util/numeric.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

constexpr double kPi = std::numbers::pi;

class BookScene : public PackScene {};

std::vector<scene::Point> points(const scene::StrokeCmd& s) { return std::get<scene::Path>(s.shape).points; }
std::vector<scene::Point> points(const scene::Fill& f) { return std::get<scene::Path>(f.shape).points; }

TEST_F(BookScene, BookmarkRibbonHangsAtItsAnchorAndGrowsWithProgress) {
    // size 360: rw = 57.6, hw = 28.8; the length is min(0.66·H, s) = 360 scaled by 0.12 + 0.88·p.
    const double rw = 57.6, hw = 28.8;
    const struct {
        Json position;
        double progress, cx, L;
    } cases[] = {
        {"top-left", 0, 192, 43.2},    {"top-center", 1, 960, 360}, {"top-right", 0.5, 1728, 201.6},
        {"bottom-left", 0, 192, 43.2}, {"middle", 0, 960, 43.2},    {3, 0, 960, 43.2},
    };
    for (const auto& c : cases) {
        const auto sc =
            frame("tvbk-bookmark-ribbon", {{"position", c.position}, {"showText", false}}, {.progress = c.progress});
        const auto body = points(fills(sc)[0]);
        ASSERT_EQ(body.size(), 5u);
        EXPECT_NEAR(body[0].x, c.cx - hw, 1e-9) << c.position;
        EXPECT_EQ(body[0].y, 0);
        // Frame 0: no sway; the tip lies 0.32·rw below the lower corners.
        EXPECT_NEAR(body[2].y, c.L - hw, 1e-9) << c.position;
        EXPECT_NEAR(body[3].y - body[2].y, 0.32 * rw, 1e-9);
    }
    // A low frame: the ribbon is 0.66·H long at most, and its lower corners rise above the top edge.
    const auto low = frame("tvbk-bookmark-ribbon", {{"showText", false}}, {.progress = 0, .height = 40});
    EXPECT_NEAR(points(fills(low)[0])[2].y, 0.66 * 40 * 0.12 - hw, 1e-9);
    // With the time, the ribbon is never shorter than what carries it: at
    // the start its lower corners hang below the time's baseline.
    for (const double p : {0.0, 0.05}) {
        const auto shown = frame("tvbk-bookmark-ribbon", {}, {.progress = p});
        const auto run = glyphs(shown).back().run;
        EXPECT_GT(points(fills(shown)[0])[2].y, run.transform.f + run.glyphs.front().y) << p;
    }
}

TEST_F(BookScene, BookmarkRibbonCreaseBrightensOnTheBeat) {
    const struct {
        std::uint32_t frame;
        float fpb;
        int alpha;
    } cases[] = {{0, 15, 77}, {30, 15, 77}, {14, 15, 46}, {3, 0.5f, 77}};
    for (const auto& c : cases) {
        const auto st = strokes(frame("tvbk-bookmark-ribbon", {}, {.frame = c.frame, .fpb = c.fpb}));
        ASSERT_EQ(st.size(), 3u);  // crease, then the two edges
        EXPECT_EQ(solid(st[0].brush), scene::Color::rgba8(255, 255, 255, c.alpha)) << c.frame;
        EXPECT_EQ(st[0].style.width, 1.2);
    }
    // Half a beat in, the sway is at its widest: 0.12·rw to the right.
    const auto st = strokes(frame("tvbk-bookmark-ribbon", {}, {.frame = 15, .fpb = 30}));
    EXPECT_NEAR(shape<scene::Line>(st[0]).p1.x, 1728 + 0.12 * 57.6, 1e-9);
}

TEST_F(BookScene, PageOfCountsPagesAndKeepsItsNumbersWithoutTheClock) {
    const struct {
        Json pages;
        double progress;
        std::string page, total;
    } cases[] = {
        {320, 0, "1", "of 320"},    {320, 1, "320", "of 320"},  {320, 0.5, "161", "of 320"},
        {320.5, 1, "321", "of 321"}, {1, 0.7, "1", "of 1"},      {nullptr, 0.5, "1", "of 1"},
        {-4, 0.5, "1", "of 1"},      {5000, 0.9999, "5000", "of 5000"},
    };
    for (const auto& c : cases) {
        const auto sc = frame("tvbk-page-of", {{"pages", c.pages}}, {.progress = c.progress});
        EXPECT_TRUE(shows(sc, "montserrat", c.page)) << c.pages << " " << c.progress;
        EXPECT_TRUE(shows(sc, "montserrat", c.total)) << c.pages;
    }
    const auto quiet = frame("tvbk-page-of", {{"showText", false}}, {.t = 65, .progress = 0.5});
    EXPECT_EQ(glyphs(quiet).size(), 2u);
    EXPECT_FALSE(shows(quiet, "montserrat", "1:05"));
    EXPECT_TRUE(shows(frame("tvbk-page-of", {}, {.t = 65}), "montserrat", "1:05"));
}

TEST_F(BookScene, TimeToFinishDrainsWithoutAGrainAtTheEnds) {
    // Inside the glass: the upper sand, the pile, the grain (fills) and its trail (a stroke).
    const struct {
        double progress;
        bool upper, pile, grain;
    } cases[] = {
        {0, true, false, false},    {0.005, true, false, false}, {0.01, true, false, false},
        {0.0101, true, true, true}, {0.5, true, true, true},     {0.9899, true, true, true},
        {0.99, false, true, false}, {0.995, false, true, false}, {1, false, true, false},
    };
    const double s = 180;
    const auto at = tvs::place("bottom-left", 1.24 * s, 0.7 * s, 1920, 1080);
    for (const auto& c : cases) {
        const auto sc = frame("tvbk-time-to-finish", {{"showText", false}}, {.progress = c.progress, .frame = 3});
        EXPECT_EQ(layers(sc), 1u);
        const auto fl = fills(sc);
        ASSERT_EQ(fl.size(), std::size_t{c.upper} + c.pile + c.grain) << c.progress;
        EXPECT_EQ(strokes(sc).size(), 3u + c.grain) << c.progress;  // outline and two caps
        if (c.upper) {
            EXPECT_NEAR(points(fl[0])[0].y, at.y + 0.35 * s * c.progress, 1e-9);
        }
    }
    // At the end the pile reaches the waist, its top as wide as the glass.
    const auto pile = points(fills(frame("tvbk-time-to-finish", {}, {.progress = 1}))[0]);
    EXPECT_NEAR(pile[2].y, at.y + 0.35 * s, 1e-9);
    EXPECT_NEAR(pile[2].x - pile[3].x, 0.34 * s, 1e-9);

    const struct {
        double t, duration;
        std::string text;
    } clocks[] = {{5, 70, "-1:05"}, {12, 10, "-0:00"}, {-5, 10, "-0:15"}, {NAN, 10, "-0:00"}};
    for (const auto& c : clocks) {
        const auto sc = frame("tvbk-time-to-finish", {}, {.t = c.t, .duration = c.duration});
        EXPECT_TRUE(shows(sc, "oswald", c.text)) << c.t;
        EXPECT_TRUE(shows(sc, "oswald", "LEFT"));
    }
}

TEST_F(BookScene, ChapterOrnamentCountsChaptersInDots) {
    // size 460: bh = 73.6, dot radius 4.416; frame 0, so the current dot is 1.4 times larger.
    const double bh = 73.6, r = 4.416;
    const auto at = tvs::place("bottom-center", 460, bh, 1920, 1080);
    const double cx = at.x + 230;
    const struct {
        Json chapters;
        double progress;
        std::uint32_t C, k;
        std::string label;
    } cases[] = {
        {8, 0, 8, 1, "Ch. 1 / 8   0:00"}, {8, 0.5, 8, 5, "Ch. 5 / 8   0:00"}, {8, 1, 8, 8, "Ch. 8 / 8   0:00"},
        {1, 0.3, 1, 1, "Ch. 1 / 1   0:00"}, {7.5, 0.99, 8, 8, "Ch. 8 / 8   0:00"},
    };
    const auto dot = scene::Color::rgb8(0xe7, 0xd4, 0xa4), dim = scene::Color::rgba8(0xcb, 0xb2, 0x7e, 89);
    for (const auto& c : cases) {
        const auto sc = frame("tvbk-chapter-ornament", {{"chapters", c.chapters}}, {.progress = c.progress});
        const auto fl = fills(sc);
        ASSERT_EQ(fl.size(), 1 + c.C) << c.chapters;  // the diamond, then the dots
        for (std::uint32_t i = 0; i < c.C; ++i) {
            const auto d = shape<scene::Circle>(fl[1 + i]);
            EXPECT_EQ(solid(fl[1 + i].brush), i < c.k ? dot : dim) << i;
            EXPECT_NEAR(d.radius, i + 1 == c.k ? 1.4 * r : r, 1e-9) << i;
            EXPECT_NEAR(d.center.x, cx - 1.3 * r * (c.C - 1.0) + 2.6 * r * i, 1e-9);
        }
        EXPECT_TRUE(shows(sc, "montserrat", c.label)) << c.label;
        EXPECT_EQ(strokes(sc).size(), 2u);  // the two flourishes
    }
}

TEST_F(BookScene, ReadingRibbonTabSlidesBetweenTheRailEnds) {
    const struct {
        Json size;
        double progress, s, tw;
    } cases[] = {{560, 0, 560, 72.8}, {560, 1, 560, 72.8}, {nullptr, 0.5, 120, 60}, {980, 1, 980, 127.4}};
    for (const auto& c : cases) {
        const double bh = num::clamp(0.07 * c.s, 22.0, 70.0);
        const auto at = tvs::place("bottom-center", c.s, bh, 1920, 1080);
        const auto sc = frame("tvbk-reading-ribbon", {{"size", c.size}}, {.progress = c.progress});
        const auto tab = points(fills(sc)[0]);
        EXPECT_NEAR(tab[0].x, at.x + (c.s - c.tw) * c.progress, 1e-9) << c.size;
        EXPECT_NEAR(tab[1].x - tab[0].x, c.tw, 1e-9);
    }
}

TEST_F(BookScene, CandleBurnKeepsAStubAndFlickersFromFrameZero) {
    const double s = 280, cw = 0.22 * s;
    const auto at = tvs::place("bottom-left", 1.17 * s, s, 1920, 1080);
    const double cx = at.x + 0.11 * s, yb = at.y + s;
    for (const double p : {0.0, 1.0}) {
        const auto sc = frame("tvbk-candle-burn", {}, {.t = 5, .duration = 75, .progress = p});
        const auto body = shape<scene::RoundedRect>(fills(sc)[0]);
        const double yt = yb - (p == 0 ? 0.78 * s : 0.0156 * s);
        EXPECT_NEAR(body.rect.y0, yt, 1e-9) << p;
        // Frame 0: f1 = 0, f2 = sin 1.
        const double fh = 0.16 * s * (1 + 0.04 * std::sin(1.0)), dx = 0.06 * cw * std::sin(1.0);
        const auto flame = std::get<scene::Path>(fills(sc)[2].shape);
        EXPECT_NEAR(flame.points[3].x, cx + dx, 1e-9);
        EXPECT_NEAR(flame.points[3].y, yt - 0.03 * s - fh, 1e-9);
        EXPECT_TRUE(shows(sc, "oswald", "0:05 / 1:15"));
    }
}

TEST_F(BookScene, InkLineEndsOnTheNextGridPointPastItsHead) {
    const double s = 540, bh = 54;
    const auto at = tvs::place("bottom-center", s, bh, 1920, 1080);
    const double yl = at.y + 0.62 * bh;
    const auto waver = [&](int i) {
        return yl + 0.12 * bh * (0.6 * (tvs::hash01(0.37 * i) - 0.5) + 0.4 * (tvs::hash01(1.9 * i + 3) - 0.5));
    };
    const struct {
        double progress;
        std::size_t strokes, points;
    } cases[] = {{0, 1, 0}, {0.3, 2, 21}, {0.5, 2, 33}, {1, 2, 65}};
    for (const auto& c : cases) {
        const auto sc = frame("tvbk-ink-line", {}, {.progress = c.progress});
        const auto st = strokes(sc);
        ASSERT_EQ(st.size(), c.strokes) << c.progress;  // the guide, then the ink
        const int n = c.points ? static_cast<int>(c.points) - 1 : 0;
        if (c.points) {
            EXPECT_EQ(points(st[1]).size(), c.points);
            EXPECT_NEAR(points(st[1]).back().x, at.x + s * n / 64, 1e-9);
        }
        // The head sits at the progress point, at the height of the path's last point.
        const auto head = shape<scene::Circle>(fills(sc)[0]);
        EXPECT_NEAR(head.center.x, at.x + s * c.progress, 1e-9);
        EXPECT_NEAR(head.center.y, waver(n), 1e-9);
    }
}

TEST_F(BookScene, SpineFillStandsAtItsSideWithItsChapters) {
    const double W = 1920, H = 1080;
    const struct {
        Json position;
        bool right, top;
    } cases[] = {{"bottom-left", false, false}, {"top-left", false, true}, {"bottom-right", true, false},
                 {"top-right", true, true},     {"right", true, false},    {nullptr, false, false}};
    const double hh = 420, rw = 35.7, m = 96;
    for (const auto& c : cases) {
        const auto sc = frame("tvbk-spine-fill", {{"position", c.position}}, {.t = 65, .progress = 1});
        const double rx = c.right ? W - m - rw : m, ry = (H - hh) / 2;
        EXPECT_NEAR(shape<scene::RoundedRect>(fills(sc)[0]).rect.x0, rx, 1e-9) << c.position;
        // Progress 1: the marker beside the last of the seven chapters, pointing into the frame.
        const auto marker = points(fills(sc).back());
        EXPECT_NEAR(marker[1].y, ry + hh * 6.5 / 7, 1e-9);
        // Frame 0: the apex reaches 0.5·rw·1.2 beyond the inner edge.
        EXPECT_NEAR(marker[1].x, c.right ? rx - 0.6 * rw : rx + 1.6 * rw, 1e-9);
        const auto runs = runs_of(sc, "oswald", "01:05");
        ASSERT_EQ(runs.size(), 1u) << c.position;
        const auto clock = tvs::lay_out(fonts, "01:05", {"oswald", text::Align::Start, 0.7 * rw, 1, 0.02 * rw, W});
        EXPECT_NEAR(runs[0].transform.e, c.right ? rx + rw - clock.width : m, 1e-4);
        EXPECT_NEAR(runs[0].transform.f, c.top ? ry - 0.6 * rw : ry + hh + 0.1 * rw, 1e-9);
        EXPECT_EQ(strokes(sc).size(), 6u);  // ticks between the chapters
    }
    // One chapter: no ticks and the marker at the middle; a low frame caps the rail at 0.86·H.
    const auto one = frame("tvbk-spine-fill", {{"chapters", 1}}, {.progress = 0.7, .height = 400});
    EXPECT_TRUE(strokes(one).empty());
    const auto rail = shape<scene::RoundedRect>(fills(one)[0]).rect;
    EXPECT_NEAR(rail.y1 - rail.y0, 344, 1e-9);
    EXPECT_NEAR(points(fills(one).back())[1].y, 200, 1e-9);
}

TEST_F(BookScene, QuillArcAtTheStartDrawsOnlyItsTrack) {
    // The pack's arc is the one the luxe pack uses.
    EXPECT_EQ(&component::time_visuals::tvpack_book::arc, &tvs::arc);

    const double s = 280;
    const auto at = tvs::place("bottom-right", s, s, 1920, 1080);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.62 * s, r = 0.46 * s;
    const auto start = tvs::polar(cx, cy, r, 1.16 * kPi);
    const auto sc = frame("tvbk-quill-arc", {}, {.progress = 0});
    const auto st = strokes(sc);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(points(st[0]).size(), 23u);  // 0.34 of a turn: ceil(21.76) segments
    EXPECT_TRUE(fills(sc).empty());
    // The clock centred above the arc's start point.
    const auto g = glyphs(sc);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].run.transform.e, start.x - s / 2, 1e-9);
    EXPECT_NEAR(g[0].run.transform.f, start.y - 0.2 * s, 1e-9);
    // Past the start: the track, three strokes, the glow and the nib.
    const auto mid = frame("tvbk-quill-arc", {}, {.progress = 0.5});
    EXPECT_EQ(strokes(mid).size(), 4u);
    EXPECT_EQ(fills(mid).size(), 2u);
}

TEST_F(BookScene, PocketWatchHandAndSecondDot) {
    const double s = 220, R = 0.46 * s;
    const auto at = tvs::place("bottom-right", s, 1.18 * s, 1920, 1080);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.52 * s;
    const struct {
        double progress;
        std::uint32_t frame;
        double hand, second;  // angles
        double dot_radius;
    } cases[] = {
        {0, 0, -kPi / 2, -kPi / 2, 0.0375 * R},
        {1, 30, 1.5 * kPi, -kPi / 2, 0.0375 * R},
        {0.25, 0, 0, -kPi / 2, 0.0375 * R},
        {0.5, 5, kPi / 2, 2 * kPi / 3 - kPi / 2, 0.025 * R * (1 + 0.5 * std::pow(2.0 / 3, 6))},
    };
    for (const auto& c : cases) {
        const auto sc = frame("tvbk-pocket-watch", {}, {.progress = c.progress, .frame = c.frame});
        const auto st = strokes(sc);
        ASSERT_EQ(st.size(), 1u + 60 + 1 + 1);  // the bow, 60 ticks, the hand, the sub-dial
        const auto hand = shape<scene::Line>(st[61]);
        EXPECT_NEAR(hand.p1.x, cx + 0.64 * R * std::cos(c.hand), 1e-9) << c.progress;
        EXPECT_NEAR(hand.p1.y, cy + 0.64 * R * std::sin(c.hand), 1e-9) << c.progress;
        const auto dot = shape<scene::Circle>(fills(sc).back());
        EXPECT_NEAR(dot.center.x, cx + 0.16 * R * std::cos(c.second), 1e-9) << c.frame;
        EXPECT_NEAR(dot.center.y, cy + 0.42 * R + 0.16 * R * std::sin(c.second), 1e-9) << c.frame;
        EXPECT_NEAR(dot.radius, c.dot_radius, 1e-12);
        // Full rings are 64 segments.
        EXPECT_EQ(points(st[0]).size(), 65u);
    }
}

TEST_F(BookScene, ShowTextRemovesOnlyTheTexts) {
    for (const auto& m : component::time_visuals::tvpack_book::members()) {
        SCOPED_TRACE(m.meta.id);
        const Frame f{.t = 65, .duration = 300, .progress = 0.4, .frame = 7};
        const auto with = frame(m.meta.id, {}, f), without = frame(m.meta.id, {{"showText", false}}, f);
        EXPECT_FALSE(glyphs(with).empty());
        std::vector<scene::Command> rest;
        for (const auto& c : with.commands())
            if (!std::holds_alternative<scene::DrawGlyphs>(c)) rest.push_back(c);
        std::vector<scene::Command> quiet(without.commands().begin(), without.commands().end());
        // PageOf keeps its page number and total.
        if (m.meta.id == "tvbk-page-of") {
            EXPECT_EQ(glyphs(without).size(), 2u);
            std::erase_if(quiet, [](const scene::Command& c) { return std::holds_alternative<scene::DrawGlyphs>(c); });
        }
        EXPECT_EQ(rest, quiet);
    }
}

}  // namespace
