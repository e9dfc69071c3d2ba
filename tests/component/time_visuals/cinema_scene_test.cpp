// The cinema pack on the recorded scene: placement, the beat-driven parts,
// the counters and the edges of each widget.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

class CinemaScene : public PackScene {};

TEST_F(CinemaScene, TimecodeBurnBoxAndFrameTick) {
    const auto s = frame("tvc-timecode-burn", {}, {.t = 0});
    const auto slug = shape<scene::RoundedRect>(fills(s)[0]);
    EXPECT_NEAR(slug.rect.x0, 76.8, 1e-9);
    EXPECT_NEAR(slug.rect.y0, 958.2, 1e-9);
    EXPECT_NEAR(slug.rect.width(), 234.6, 1e-9);
    EXPECT_NEAR(slug.rect.height(), 45, 1e-9);
    EXPECT_EQ(solid(fills(s)[0].brush).a, 184 / 255.0f);
    ASSERT_EQ(runs_of(s, "teko", "00:00:00:00").size(), 1u);
    // The tick shows in the first half of every beat (fpb 15), never without `blink`.
    struct Case {
        std::uint32_t frame;
        bool blink;
        std::size_t fills;
    };
    for (const auto& c : {Case{0, true, 2}, Case{7, true, 2}, Case{8, true, 1}, Case{15, true, 2}, Case{0, false, 1}}) {
        const auto f = fills(frame("tvc-timecode-burn", {{"blink", c.blink}}, {.frame = c.frame}));
        EXPECT_EQ(f.size(), c.fills) << c.frame << " " << c.blink;
    }
}

TEST_F(CinemaScene, ClapperSlateSceneTakeAndStripes) {
    struct Case {
        double t;
        const char *scene_no, *take;
    };
    for (const auto& c : {Case{0, "01", "00"}, Case{61.25, "02", "01"}, Case{-5, "01", "00"}}) {
        const auto s = frame("tvc-clapper-slate", {}, {.t = c.t});
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 5u);  // SCENE, scene, TAKE, take, timecode
        EXPECT_EQ(ids(g[1].run), text_ids("oswald", c.scene_no)) << c.t;
        EXPECT_EQ(ids(g[3].run), text_ids("oswald", c.take)) << c.t;
        EXPECT_EQ(layers(s), 1u);
    }
    // The stripes move one period per beat: a beat later they lie where they were.
    EXPECT_EQ(fills(frame("tvc-clapper-slate", {}, {.frame = 4})), fills(frame("tvc-clapper-slate", {}, {.frame = 19})));
    // Size 240 at the beat: b = 38.4, sw = 53.76; x0 = x − 2 sw, stripes at even i while x0 + i sw < x + S + 2 sw.
    const auto f = fills(frame("tvc-clapper-slate", {}, {.frame = 0}));
    ASSERT_EQ(f.size(), 2u + 5u);  // slate, bar, stripes i = 0, 2, 4, 6, 8
    const auto first = shape<scene::Path>(f[2]);
    EXPECT_NEAR(first.points[0].x, 76.8 - 2 * 1.4 * 0.16 * 240, 1e-9);
}

TEST_F(CinemaScene, CountdownLeaderNumberAndWipe) {
    struct Case {
        double t;
        const char* number;
    };
    for (const auto& c : {Case{0, "60"}, Case{0.99, "60"}, Case{1, "59"}, Case{59.5, "1"}, Case{60, "60"}}) {
        const auto g = glyphs(frame("tvc-countdown-leader", {}, {.t = c.t}));
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(ids(g[0].run), text_ids("anton", c.number)) << c.t;
    }
    // On the beat there is no sector; a quarter beat in, 12 rim steps.
    EXPECT_TRUE(fills(frame("tvc-countdown-leader", {}, {.frame = 0, .fpb = 16})).empty());
    const auto wipe = fills(frame("tvc-countdown-leader", {}, {.frame = 4, .fpb = 16}));
    ASSERT_EQ(wipe.size(), 1u);
    EXPECT_EQ(shape<scene::Path>(wipe[0]).points.size(), 1u + 13u);
    EXPECT_EQ(solid(wipe[0].brush).a, 140 / 255.0f);
}

TEST_F(CinemaScene, FilmStripEdgeRowsAndEdges) {
    const auto s = frame("tvc-film-strip-edge", {}, {.t = 0});
    // Size 64 at the beat: P = 70.4, rows from y = −140.8 while below H + P: 19 of them.
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 19u + 1u);
    const char* numbers[] = {"006", "005", "004", "003", "002", "001", "000", "000", "000"};
    for (std::size_t j = 0; j < std::size(numbers); ++j) EXPECT_EQ(ids(g[j].run), text_ids("teko", numbers[j])) << j;
    EXPECT_NEAR(g[0].run.transform.f, -140.8 + 0.38 * 70.4, 1e-9);
    EXPECT_EQ(ids(glyphs(frame("tvc-film-strip-edge", {}, {.t = 10.5}))[0].run), text_ids("teko", "016"));
    // The timecode reads upwards: layout x runs up the canvas.
    const auto& tc = g.back().run;
    EXPECT_EQ(ids(tc), text_ids("teko", "00:00:00:00"));
    EXPECT_NEAR(tc.transform.b, -1, 1e-12);
    EXPECT_NEAR(tc.transform.c, 1, 1e-12);
    EXPECT_NEAR(tc.transform.e, 32 - 0.4 * 0.22 * 64, 1e-9);

    struct Edge {
        const char* edge;
        double x;
    };
    for (const auto& e : {Edge{"left", 0}, Edge{"right", 1920 - 64}, Edge{"middle", 0}, Edge{"Right", 0}}) {
        const auto strip = shape<scene::Rect>(fills(frame("tvc-film-strip-edge", {{"edge", e.edge}}, {}))[0]);
        EXPECT_EQ(strip, (scene::Rect{e.x, 0, e.x + 64, 1080})) << e.edge;
    }
    // A tall canvas with the narrowest strip still lays out a bounded number of rows.
    EXPECT_EQ(glyphs(frame("tvc-film-strip-edge", {{"size", 32}}, {.width = 1080, .height = 1920})).size(), 58u + 1u);
}

TEST_F(CinemaScene, ReelMarkerCuesOnTheFourthBeat) {
    // 30 fps, 60 bpm: F = 30; the cue lights on frames 90–119, 210–239, ….
    struct Case {
        std::uint32_t frame;
        bool cue;
    };
    for (const auto& c : {Case{0, false}, Case{89, false}, Case{90, true}, Case{119, true}, Case{120, false},
                          Case{209, false}, Case{210, true}}) {
        const auto s = frame("tvc-reel-marker", {}, {.frame = c.frame, .fpb = 30});
        EXPECT_EQ(fills(s).size(), c.cue ? 2u : 0u) << c.frame;
        EXPECT_EQ(strokes(s).size(), 1u);
        EXPECT_EQ(glyphs(s).size(), 2u);
    }
    // Remaining time: 100 s into a 90 s song shows a minus sign and zeros.
    const auto g = glyphs(frame("tvc-reel-marker", {}, {.t = 100, .duration = 90, .frame = 3000}));
    EXPECT_EQ(ids(g[1].run), text_ids("oswald", "-00:00:00:00"));
    EXPECT_EQ(g[1].run.brush, scene::Brush(tvs::at_alpha(tvs::color({{"c", "#a8a29e"}}, "c"), 0.85)));
}

TEST_F(CinemaScene, AnamorphicFlareFollowsProgress) {
    struct Case {
        double p;
        const char* edge;
        double core_x, cy, text_x;
    };
    const Case cases[] = {{0, "bottom", 0, 0.88 * 1080, 0.06 * 1920}, {1, "top", 1920, 0.12 * 1080, 0.94 * 1920},
                          {0.5, "center", 960, 540, 960}, {0.5, "left", 960, 0.88 * 1080, 960}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const auto s = frame("tvc-anamorphic-flare", {{"edge", c.edge}}, {.progress = c.p});
        const auto f = fills(s);
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(shape<scene::Circle>(f[1]).center, (scene::Point{c.core_x, c.cy}));
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].run.transform.e, c.text_x - 960);
    }
    EXPECT_TRUE(glyphs(frame("tvc-anamorphic-flare", {{"showText", false}}, {})).empty());
}

TEST_F(CinemaScene, StoryboardFramesFillInTurn) {
    const scene::Color active = tvs::color({{"c", "#f59e0b"}}, "c");
    struct Case {
        double p;
        std::size_t layers, slashes;
        std::size_t current;
        double filled;  // of the current panel's width
    };
    for (const auto& c : {Case{0, 1, 0, 0, 0}, Case{0.5, 4, 3, 3, 0}, Case{1, 6, 5, 5, 1}}) {
        SCOPED_TRACE(c.p);
        const auto s = frame("tvc-storyboard-frames", {}, {.progress = c.p});
        EXPECT_EQ(layers(s), c.layers);
        std::size_t slashes = 0, bright = 0, bright_at = 0;
        const auto st = strokes(s);
        for (std::size_t i = 0; i < st.size(); ++i) {
            if (std::holds_alternative<scene::Line>(st[i].shape)) ++slashes;
            if (std::holds_alternative<scene::Rect>(st[i].shape) && st[i].style.width == 2) {
                ++bright;
                bright_at = i - slashes;
                EXPECT_EQ(solid(st[i].brush), active);
            }
        }
        EXPECT_EQ(slashes, c.slashes);
        EXPECT_EQ(bright, 1u);
        EXPECT_EQ(bright_at, c.current);
        // The current panel's fill is the last fill inside a layer.
        const auto f = fills(s);
        const auto cur = shape<scene::Rect>(f[2 * c.current + 1]);
        EXPECT_NEAR(cur.width(), 70 * c.filled, 1e-9);
    }
}

TEST_F(CinemaScene, TitleSafeClosesInward) {
    for (const auto& [p, g] : {std::pair{0.0, 0.08}, std::pair{1.0, 0.14}}) {
        const auto st = strokes(frame("tvc-title-safe", {}, {.progress = p}));
        ASSERT_EQ(st.size(), 8u + 1u + 2u);
        const auto first = shape<scene::Line>(st[0]);
        EXPECT_NEAR(first.p0.x, g * 1920, 1e-9) << p;
        EXPECT_NEAR(first.p0.y, g * 1080, 1e-9) << p;
        EXPECT_NEAR(first.p1.x - first.p0.x, 54, 1e-9);  // L = 0.05 × 1080
    }
    const auto g = glyphs(frame("tvc-title-safe", {}, {.t = 1, .duration = 3, .frame = 30}));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(ids(g[1].run), text_ids("teko", "-00:00:02:00"));
}

TEST_F(CinemaScene, CreditCrawlBarTicksSidesAndShortFrames) {
    for (const auto& [ticks, lines] : {std::pair{0, 0u}, std::pair{1, 2u}, std::pair{8, 9u}, std::pair{24, 25u}}) {
        EXPECT_EQ(strokes(frame("tvc-credit-crawl-bar", {{"ticks", ticks}}, {})).size(), lines) << ticks;
    }
    // Right: the timecode ends left of the bar; left: it starts right of it.
    const double right_cx = 1920 - 0.025 * 1920 - 18, left_cx = 0.025 * 1920 + 18;
    const auto r = glyphs(frame("tvc-credit-crawl-bar", {}, {.progress = 0.5}));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_LT(r[0].run.transform.e, right_cx - 0.55 * 36 - 1);
    const auto l = glyphs(frame("tvc-credit-crawl-bar", {{"edge", "left"}}, {.progress = 0.5}));
    EXPECT_EQ(l[0].run.transform.e, left_cx + 0.55 * 36);
    // Mid-track the timecode rides the thumb: top at ty − 0.65 s.
    EXPECT_NEAR(l[0].run.transform.f, 0.08 * 1080 + 0.84 * 1080 * 0.5 - 0.65 * 0.36 * 36, 1e-9);
    // On a 30 px high frame at bar width 90 the bounds cross and the upper one wins.
    const auto s = frame("tvc-credit-crawl-bar", {{"size", 90}}, {.progress = 0.3, .height = 30});
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].run.transform.f, 0.92 * 30 - 0.36 * 90, 1e-9);
}

TEST_F(CinemaScene, DollyZoomRingScaleWobble) {
    // fpb 4: frame 1 is a quarter beat (sine +1), frame 3 three quarters (−1).
    const auto scale = [&](double p, std::uint32_t n) {
        const auto st = strokes(frame("tvc-dolly-zoom-ring", {}, {.progress = p, .frame = n, .fpb = 4}));
        const auto outer = shape<scene::Rect>(st[0]), inner = shape<scene::Rect>(st[5]);
        return inner.width() / outer.width();
    };
    EXPECT_NEAR(scale(1, 1), 0.362, 1e-12);
    EXPECT_NEAR(scale(1, 3), 0.338, 1e-12);
    EXPECT_NEAR(scale(0, 1), 1, 1e-12);
    EXPECT_NEAR(scale(0, 3), 0.988, 1e-12);
    // Guides run corner to corner; the inner ticks are the corner brackets.
    const auto st = strokes(frame("tvc-dolly-zoom-ring", {}, {.progress = 1}));
    ASSERT_EQ(st.size(), 1u + 4u + 1u + 8u);
    const auto inner = shape<scene::Rect>(st[5]);
    EXPECT_EQ(shape<scene::Line>(st[1]).p1, (scene::Point{inner.x0, inner.y0}));
    EXPECT_EQ(shape<scene::Line>(st[13]).p0, (scene::Point{inner.x1, inner.y1}));
    EXPECT_EQ(st[6].style.width, 2.5);
}

}  // namespace
