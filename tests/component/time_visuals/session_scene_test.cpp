// The session pack on the recorded scene: segment, dot and block counts, the
// turn chips, the warming pill, the rule's anchor, the dominant timer and the
// arc's corner.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

// Renders one frame of a session visual at a time through frame(id, config overrides, clock) and
// reads the recorded scene back. fills(), strokes() and glyphs() pick out commands in the order
// they were drawn, and the tests index into those lists, so a visual that draws its parts in
// another order breaks the checks even if it looks the same. Expected numbers are worked out in
// the tests from the default sizes. The tables mix ordinary config values with null, wrong types
// and out-of-range numbers, which pins the fallbacks along with the normal results.
constexpr double kPi = std::numbers::pi;

class SessionScene : public PackScene {};

// Returns a copy, so callers may pass a stroke taken from a temporary scene, as in
// points(strokes(frame(...))[0]). A stroke whose shape is not a Path throws
// std::bad_variant_access and fails the test.
std::vector<scene::Point> points(const scene::StrokeCmd& s) { return std::get<scene::Path>(s.shape).points; }

TEST_F(SessionScene, AgendaStripSegmentsAtTheStartAndTheEnd) {
    const auto track = scene::Color::rgb8(0x33, 0x41, 0x55), done = scene::Color::rgb8(0x0e, 0xa5, 0xe9),
               active = scene::Color::rgb8(0x38, 0xbd, 0xf8);
    // Each row pairs a raw config value with the count it must give: null and a string fall to the
    // lower bound 2, 20 is held at 12, and 4.5 goes up to 5, which plain truncation would miss.
    const struct {
        Json segments;
        std::uint32_t n;
    } counts[] = {{nullptr, 2}, {4.5, 5}, {20, 12}, {"x", 2}, {5, 5}};
    for (const auto& c : counts) {
        // Start: n tracks, no partial fill, the first segment outlined.
        const auto start = frame("tvsn-agenda-strip", {{"segments", c.segments}}, {.progress = 0});
        const auto fs = fills(start);
        ASSERT_EQ(fs.size(), c.n) << c.segments;
        for (const auto& f : fs) EXPECT_EQ(solid(f.brush), track);
        ASSERT_EQ(strokes(start).size(), 1u);
        EXPECT_EQ(shape<scene::RoundedRect>(strokes(start)[0]), shape<scene::RoundedRect>(fs[0]));

        // End: every earlier segment done, the last active, full and outlined.
        const auto end = frame("tvsn-agenda-strip", {{"segments", c.segments}}, {.progress = 1});
        const auto fe = fills(end);
        // Tracks and fills alternate once there is progress: fe[2i] is the track of segment i and
        // fe[2i + 1] its fill. With 5 segments, fe[9] is the last fill and fe[8] the track under
        // it.
        ASSERT_EQ(fe.size(), 2 * c.n) << c.segments;
        for (std::uint32_t i = 0; i + 1 < c.n; ++i) EXPECT_EQ(solid(fe[2 * i + 1].brush), done);
        EXPECT_EQ(solid(fe.back().brush), active);
        // Equality of the whole rounded rectangle shows that the active fill has reached the full
        // width of its track with the same radii.
        EXPECT_EQ(shape<scene::RoundedRect>(fe.back()), shape<scene::RoundedRect>(fe[2 * c.n - 2]));
        EXPECT_EQ(shape<scene::RoundedRect>(strokes(end)[0]), shape<scene::RoundedRect>(fe[2 * c.n - 2]));
    }
    // A sliver of 0.5 pixels or less is not filled: w = 260, 5 segments of 48.256 with gaps of 4.68.
    const double sw = (260 - 4 * 4.68) / 5;
    // Progress 0.4 completes exactly two of five segments. A segment spans 0.2 of the progress, so
    // adding x / sw / 5 pushes x pixels into the third one: 0.49 px leaves 5 tracks and 2 fills,
    // while 0.51 px adds an eighth fill.
    EXPECT_EQ(fills(frame("tvsn-agenda-strip", {}, {.progress = 0.4 + 0.49 / sw / 5})).size(), 5u + 2);
    EXPECT_EQ(fills(frame("tvsn-agenda-strip", {}, {.progress = 0.4 + 0.51 / sw / 5})).size(), 5u + 2 + 1);
}

TEST_F(SessionScene, SpeakerTimerHaloOnlyWithAStrongBeat) {
    const double cw = 220;
    // The dot's resting radius is 0.022 · 220 = 4.84 and a full pulse adds 90 %. Pulse 0.6 on the
    // beat gives 4.84 · 1.54 ≈ 7.45; null counts as 0, and 5 is held at 1. In the last row the dot
    // is still slightly swollen although the halo has gone, so the two must not share one cut-off.
    const struct {
        Json pulse;
        std::uint32_t frame;
        bool halo;
        double radius;
    } cases[] = {
        {0.6, 0, true, 0.022 * cw * (1 + 0.9 * 0.6)},
        {0, 0, false, 0.022 * cw},
        {nullptr, 0, false, 0.022 * cw},
        {5, 0, true, 0.022 * cw * 1.9},
        // (1 − 7/15)^4 · 0.6 ≈ 0.048: below the threshold.
        {0.6, 7, false, 0.022 * cw * (1 + 0.9 * 0.6 * std::pow(8.0 / 15, 4))},
    };
    for (const auto& c : cases) {
        const auto fl = fills(frame("tvsn-speaker-timer", {{"pulse", c.pulse}}, {.frame = c.frame}));
        // The halo is drawn between the card and the dot. The dot is therefore the last fill in
        // both cases, and fl[1] is the halo only when there are three.
        ASSERT_EQ(fl.size(), c.halo ? 3u : 2u) << c.pulse;
        EXPECT_NEAR(shape<scene::Circle>(fl.back()).radius, c.radius, 1e-12) << c.pulse;
        if (c.halo) {
            EXPECT_NEAR(shape<scene::Circle>(fl[1]).radius, 2 * c.radius, 1e-12);
        }
    }
    // The ring is 48 segments from twelve o'clock, a full circle at the end.
    const auto at = tvs::place("bottom-right", cw, 0.52 * cw, 1920, 1080, 0.05);
    // The ring's centre is measured from the card's top right corner: inwards by 0.22 of the card
    // height plus 0.04 of its width, that is 25.168 + 8.8 px on both axes.
    const double cr = 0.22 * 0.52 * cw, cx = at.x + cw - cr - 0.04 * cw, cy = at.y + cr + 0.04 * cw;
    const auto ring = points(strokes(frame("tvsn-speaker-timer", {}, {.progress = 1}))[0]);
    // A polyline of 48 segments needs 49 points. At full progress the last point comes back to the
    // first, so both ends are compared with the same height, one radius (15.4 px) above the
    // centre; y grows downwards.
    ASSERT_EQ(ring.size(), 49u);
    EXPECT_NEAR(ring.front().y, cy - 0.07 * cw, 1e-9);
    EXPECT_NEAR(ring.back().x, cx, 1e-9);
    EXPECT_NEAR(ring.back().y, cy - 0.07 * cw, 1e-9);
}

TEST_F(SessionScene, ClockTexts) {
    // Remaining time stops at zero when t passes the end (12 of 10 s), but a negative t is not
    // held at 0: −5 of 10 s leaves 15. Minutes run on past 59 without turning into hours, so 3725
    // s is 62:05. Rows with the same id and clock check different texts of the same frame.
    const struct {
        std::string_view id;
        double t, duration;
        std::string font, text;
    } cases[] = {
        {"tvsn-session-card", 12, 10, "oswald", "-0:00 REMAINING"},
        {"tvsn-session-card", -5, 10, "oswald", "-0:15 REMAINING"},
        {"tvsn-session-card", 3725, 4000, "oswald", "62:05"},
        {"tvsn-session-card", NAN, 10, "oswald", "00:00"},
        {"tvsn-session-card", 0, 10, "oswald", "SESSION"},
        {"tvsn-speaker-timer", 65, 100, "teko", "01:05"},
        {"tvsn-speaker-timer", 65, 100, "teko", "ON AIR"},
        {"tvsn-meeting-dots", 65, 600, "montserrat", "1:05 / 10:00"},
        {"tvsn-countdown-chip", 12, 10, "teko", "-00:00"},
        {"tvsn-countdown-chip", -5, 10, "teko", "-00:15"},
        {"tvsn-split-timers", 5, 70, "oswald", "00:05"},
        {"tvsn-split-timers", 5, 70, "oswald", "-01:05"},
        {"tvsn-topic-rule", 65, 600, "montserrat", "10:00"},
        {"tvsn-minute-blocks", 65, 600, "oswald", "MIN"},
        {"tvsn-turn-indicator", 3725, 4000, "oswald", "62:05"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(shows(frame(c.id, {}, {.t = c.t, .duration = c.duration}), c.font, c.text))
            << c.id << " " << c.text;
    }
}

TEST_F(SessionScene, MeetingDotsCountAndFill) {
    // The count is the minutes divided by minsPer, rounded up and kept within 1 to 30: 600 s at 3
    // is 3.33, hence 4 dots, and 2700 s at 1 is 45, hence 30. Zero and negative minsPer behave
    // like 1. Half a dot of progress rounds up as well: 0.5 · 5 = 2.5 fills 3.
    const struct {
        double duration;
        Json mins_per;
        double progress;
        std::uint32_t n, filled;
    } cases[] = {
        {0, 1, 0.5, 1, 1},       {2700, 1, 0, 30, 0},  {600, 3, 1, 4, 4},     {300, 1, 0.5, 5, 3},
        {600, 2.5, 0.5, 4, 2},   {600, 0, 0, 10, 0},   {600, -3, 0, 10, 0},   {NAN, 1, 0, 1, 0},
        {INFINITY, 1, 0.1, 30, 3},
    };
    const auto on = scene::Color::rgb8(0xfb, 0xbf, 0x24);
    for (const auto& c : cases) {
        const auto fl = fills(
            frame("tvsn-meeting-dots", {{"minsPer", c.mins_per}}, {.duration = c.duration, .progress = c.progress}));
        ASSERT_EQ(fl.size(), c.n) << c.duration << " " << c.mins_per;
        // Comparing the two truths checks both directions at once: the filled dots come first, and
        // no later dot carries the filled colour.
        for (std::uint32_t i = 0; i < c.n; ++i) EXPECT_EQ(solid(fl[i].brush) == on, i < c.filled) << i;
    }
}

TEST_F(SessionScene, TurnIndicatorAlternatesEveryFewBeats) {
    const auto on = scene::Color::rgb8(0xf4, 0x72, 0xb6);
    // A turn lasts everyBeats · fpb frames. 4 · 15 = 60, so frame 59 still belongs to the first
    // chip and 60 to the second. Fractions are kept: 2.5 · 15 = 37.5 puts the change between
    // frames 37 and 38. Zero and null act as one beat. In the last row an unclamped 0.5 would give
    // turns of 2 frames and hand frame 4 back to the first chip.
    const struct {
        Json every;
        std::uint32_t frame;
        float fpb;
        bool a_active;
    } cases[] = {
        {4, 0, 15, true},   {4, 59, 15, true},    {4, 60, 15, false}, {4, 120, 15, true},
        {2.5, 37, 15, true}, {2.5, 38, 15, false}, {0, 15, 15, false}, {nullptr, 14, 15, true},
        {4, 4, 0.5f, false},  // frames per beat below 1 count as 1
    };
    for (const auto& c : cases) {
        const auto sc = frame("tvsn-turn-indicator", {{"everyBeats", c.every}}, {.frame = c.frame, .fpb = c.fpb});
        const auto fl = fills(sc);
        ASSERT_EQ(fl.size(), 2u);
        EXPECT_EQ(solid(fl[0].brush) == on, c.a_active) << c.every << " " << c.frame;
        EXPECT_EQ(solid(fl[1].brush) == on, !c.a_active) << c.every << " " << c.frame;
        // Chip, letter, chip, letter, clock; the active letter is dark.
        const auto g = glyphs(sc);
        ASSERT_EQ(g.size(), 3u);
        // Runs 0 and 1 are the letters and run 2 is the clock. The idle letter is light at 70 %
        // opacity, 0.7 · 255 = 178.5 rounded to 179.
        EXPECT_EQ(solid(g[c.a_active ? 0 : 1].run.brush), scene::Color::rgb8(0x0f, 0x0f, 0x12));
        EXPECT_EQ(solid(g[c.a_active ? 1 : 0].run.brush), scene::Color::rgba8(0xf8, 0xfa, 0xfc, 179));
    }
    const auto sc = frame("tvsn-turn-indicator", {}, {});
    // Five commands with text in second place show that each letter follows its own chip; drawing
    // both chips first would give the same fills and glyphs but fail here.
    EXPECT_EQ(sc.commands().size(), 5u);
    EXPECT_TRUE(std::holds_alternative<scene::DrawGlyphs>(sc.commands()[1]));
}

TEST_F(SessionScene, CountdownChipWarmsFromCoolToHot) {
    // #22d3ee to #f87171 by k = p²; halves round away from zero.
    const struct {
        Json cool;
        double progress;
        scene::Color pill;
    } cases[] = {
        {"#22d3ee", 0, scene::Color::rgb8(0x22, 0xd3, 0xee)},
        {"#22d3ee", 0.5, scene::Color::rgb8(88, 187, 207)},  // 87.5, 186.5, 206.75
        {"#22d3ee", 1, scene::Color::rgb8(0xf8, 0x71, 0x71)},
        {"red", 0.5, scene::Color::rgb8(62, 28, 28)},  // black enters the mix
        {nullptr, 0, scene::Color::rgb8(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const auto fl = fills(frame("tvsn-countdown-chip", {{"coolColor", c.cool}}, {.progress = c.progress}));
        ASSERT_EQ(fl.size(), 1u);
        EXPECT_EQ(solid(fl[0].brush), c.pill) << c.cool << " " << c.progress;
        const auto pill = shape<scene::RoundedRect>(fl[0]);
        EXPECT_NEAR(pill.radii.top_left, pill.rect.height() / 2, 1e-9);
    }
}

TEST_F(SessionScene, TopicRuleAnchorAndKnot) {
    // The rule lies at 8 % or 92 % of the 1080 px height. Only the exact string "top" selects the
    // upper place; other case, a trailing space, a number and null all go to the bottom.
    const struct {
        Json anchor;
        double y;
    } anchors[] = {{"top", 86.4}, {"bottom", 993.6}, {"Top", 993.6}, {"top ", 993.6}, {1, 993.6}, {nullptr, 993.6}};
    for (const auto& c : anchors) {
        const auto st = strokes(frame("tvsn-topic-rule", {{"anchor", c.anchor}}, {}));
        ASSERT_EQ(st.size(), 1u);
        EXPECT_NEAR(shape<scene::Line>(st[0]).p0.y, c.y, 1e-9) << c.anchor;
    }
    for (const double p : {0.0, 1.0}) {
        const auto sc = frame("tvsn-topic-rule", {}, {.progress = p});
        const auto rule = shape<scene::Line>(strokes(sc)[0]);
        const auto knot = std::get<scene::Path>(fills(sc)[0].shape).points;
        // The knot's first point lies on its vertical axis, so its x must match the rule's start
        // at progress 0 and the rule's end at 1. The second point is 10.8 px to the right.
        EXPECT_NEAR(knot[0].x, p == 0 ? rule.p0.x : rule.p1.x, 1e-9);
        EXPECT_NEAR(knot[1].x - knot[0].x, 24 * 0.45, 1e-6);
    }
    // No room between the timecodes: only the texts.
    const auto narrow = frame("tvsn-topic-rule", {{"size", 64}}, {.t = 3600, .duration = 6000, .width = 300});
    EXPECT_TRUE(strokes(narrow).empty());
    EXPECT_TRUE(fills(narrow).empty());
    EXPECT_EQ(glyphs(narrow).size(), 2u);
}

TEST_F(SessionScene, SplitTimersMarkTheDominantTimer) {
    const auto lead = scene::Color::rgb8(0xf8, 0xfa, 0xfc), dim = scene::Color::rgb8(0x71, 0x71, 0x7a);
    for (const double p : {0.0, 0.4999, 0.5, 1.0}) {
        const auto sc = frame("tvsn-split-timers", {}, {.progress = p});
        const auto g = glyphs(sc);
        ASSERT_EQ(g.size(), 2u);
        // The change is inclusive: exactly 0.5 already makes the second timer dominant, while
        // 0.4999 does not.
        const bool rest = p >= 0.5;
        EXPECT_EQ(solid(g[0].run.brush), rest ? dim : lead) << p;
        EXPECT_EQ(solid(g[1].run.brush), rest ? lead : dim) << p;
        // The marker's apex points at the dominant row, 0.3825·fs right of the box.
        const auto marker = std::get<scene::Path>(fills(sc)[0].shape).points;
        EXPECT_NEAR(marker[1].x - marker[0].x, 0.3825 * 90, 1e-9);
        // transform.f is the vertical offset of a run, taken as the top of its row. The apex has
        // to fall below that top and above the next row, or, for the lower row, within 108 px of
        // it.
        const double row_top = g[rest ? 1 : 0].run.transform.f;
        EXPECT_GT(marker[1].y, row_top) << p;
        EXPECT_LT(marker[1].y, rest ? row_top + 90 * 1.2 : g[1].run.transform.f) << p;
    }
}

TEST_F(SessionScene, WrapArcCornersAndBlink) {
    const double w = 170, r = 0.85 * w;
    // The arc's centre is a corner of the box, and a0 is picked so that the quarter from a0 to a0
    // + π/2 opens into the box. With y downwards, 0 points right and π/2 down, which suits the top
    // left corner. The centred positions use the left corners, and a non-string position ends up
    // at the bottom left.
    const struct {
        Json position;
        bool right, bottom;
        double a0;
    } cases[] = {
        {"top-right", true, false, kPi / 2}, {"top-left", false, false, 0},
        {"bottom-right", true, true, kPi},   {"bottom-left", false, true, -kPi / 2},
        {"top-center", false, false, 0},     {"bottom-center", false, true, -kPi / 2},
        {7, false, true, -kPi / 2},
    };
    for (const auto& c : cases) {
        const std::string pos = c.position.is_string() ? c.position.get<std::string>() : "";
        const auto at = tvs::place(pos, w, w, 1920, 1080, 0.05);
        const double cx = c.right ? at.x + w : at.x, cy = c.bottom ? at.y + w : at.y;
        const auto sc = frame("tvsn-wrap-arc", {{"position", c.position}}, {.progress = 0});
        const auto st = strokes(sc);
        ASSERT_EQ(st.size(), 2u);
        const auto start = tvs::polar(cx, cy, r, c.a0), end = tvs::polar(cx, cy, r, c.a0 + kPi / 2);
        EXPECT_NEAR(points(st[0]).front().x, start.x, 1e-9) << c.position;
        EXPECT_NEAR(points(st[0]).front().y, start.y, 1e-9) << c.position;
        EXPECT_NEAR(points(st[0]).back().x, end.x, 1e-9) << c.position;
        EXPECT_NEAR(points(st[0]).back().y, end.y, 1e-9) << c.position;
        // Progress 0: the arc has no length and the dot sits at the quarter's start.
        EXPECT_NEAR(points(st[1]).back().x, start.x, 1e-9);
        const auto dot = shape<scene::Circle>(fills(sc)[0]);
        EXPECT_NEAR(dot.center.x, start.x, 1e-9);
        EXPECT_NEAR(dot.center.y, start.y, 1e-9);
        // The clock sits inside the quarter, off the centre by 0.32·r.
        const auto run = glyphs(sc)[0].run;
        // The run's origin must lie above the centre just when the arc hangs on a bottom corner,
        // and left of it just when it hangs on a right corner.
        EXPECT_EQ(run.transform.f < cy, c.bottom) << c.position;
        EXPECT_EQ(run.transform.e < cx, c.right) << c.position;
    }
    // The blink starts at 0.9 exactly: a halo (alpha 0.4) and a full dot on the beat.
    const auto arc = scene::Color::rgb8(0xfb, 0x71, 0x85);
    EXPECT_EQ(fills(frame("tvsn-wrap-arc", {}, {.progress = 0.8999})).size(), 1u);
    const auto blink = fills(frame("tvsn-wrap-arc", {}, {.progress = 0.9}));
    ASSERT_EQ(blink.size(), 2u);
    EXPECT_EQ(solid(blink[0].brush), arc.with_alpha(102 / 255.0f));
    EXPECT_EQ(solid(blink[1].brush), arc);
    // Late in the beat it dims towards 0.35: k = 0.35 + 0.65·(1/15)^5.
    const auto late = fills(frame("tvsn-wrap-arc", {}, {.progress = 1, .frame = 14}));
    // On the last frame of a 15-frame beat the pulse term is about 0.000001, so k is practically
    // 0.35. The dot gets 0.35 · 255 = 89.25, stored as 89, and the halo 0.4 · 0.35 · 255 = 35.7,
    // stored as 36.
    EXPECT_EQ(solid(late[1].brush), arc.with_alpha(89 / 255.0f));
    EXPECT_EQ(solid(late[0].brush), arc.with_alpha(36 / 255.0f));
}

TEST_F(SessionScene, MinuteBlocksCountFillAndTick) {
    const auto on = scene::Color::rgb8(0x2d, 0xd4, 0xbf);
    // Started minutes count as whole blocks, so 61 s gives 2, within 1 to 120. Columns are held
    // between 4 and 20. Partial blocks fill upwards: 0.5 · 45 = 22.5 lights 23, and 0.25 · 2
    // lights 1.
    const struct {
        double duration;
        Json cols;
        double progress;
        std::uint32_t n, c, filled;
    } cases[] = {
        {0, 10, 0.5, 1, 10, 1},      {10800, 10, 0, 120, 10, 0}, {2700, 10, 0.5, 45, 10, 23},
        {2700, 2, 1, 45, 4, 45},     {61, 10, 0.25, 2, 10, 1},   {NAN, 10, 1, 1, 10, 1},
        {-60, 25, 0, 1, 20, 0},
    };
    const double w = 200;
    for (const auto& c : cases) {
        // Frame 7 is inside the beat, where the tick is still visible, so the fill count is one
        // more than the blocks.
        const auto sc = frame("tvsn-minute-blocks", {{"cols", c.cols}},
                              {.duration = c.duration, .progress = c.progress, .frame = 7});
        const auto fl = fills(sc);
        ASSERT_EQ(fl.size(), c.n + 1) << c.duration;  // the blocks and the beat tick
        const double cs = 0.62 * w / c.c;
        const auto first = shape<scene::RoundedRect>(fl[0]).rect;
        for (std::uint32_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(solid(fl[i].brush) == on, i < c.filled) << i;
            const auto b = shape<scene::RoundedRect>(fl[i]).rect;
            // Blocks run row by row. With 10 columns the pitch is 12.4 px, so block 23 sits in
            // column 3 of row 2, 37.2 px right of and 24.8 px below the first.
            EXPECT_NEAR(b.x0 - first.x0, cs * (i % c.c), 1e-9);
            EXPECT_NEAR(b.y0 - first.y0, cs * (i / c.c), 1e-9);
        }
    }
    // The tick fades from alpha 0.5 on a beat's first frame and is gone once the pulse is 0.02 or less.
    const struct {
        std::uint32_t frame;
        float fpb;
        int alpha;  // 0: no tick
    } ticks[] = {{0, 15, 128}, {30, 15, 128}, {7, 15, 68}, {13, 15, 17}, {59, 60, 0}, {48, 50, 5}};
    for (const auto& t : ticks) {
        const auto fl = fills(frame("tvsn-minute-blocks", {}, {.frame = t.frame, .fpb = t.fpb}));
        ASSERT_EQ(fl.size(), t.alpha ? 2u : 1u) << t.frame;
        if (t.alpha) {
            EXPECT_EQ(solid(fl[1].brush), on.with_alpha(t.alpha / 255.0f)) << t.frame;
        }
    }
}

TEST_F(SessionScene, MissingSizesTakeTheLowerBounds) {
    // The cards at bottom-right: their right edge at W − 0.05·W, their width the lower bound.
    const struct {
        std::string_view id;
        std::size_t card;  // the card's fill
        double bound;
    } cases[] = {{"tvsn-speaker-timer", 0, 80}, {"tvsn-session-card", 1, 90}};
    for (const auto& c : cases) {
        const auto card =
            shape<scene::RoundedRect>(fills(frame(c.id, {{"size", nullptr}, {"position", "bottom-right"}}, {}))[c.card])
                .rect;
        EXPECT_NEAR(card.x1, 1920 - 96, 1e-9) << c.id;
        EXPECT_NEAR(card.width(), c.bound, 1e-9) << c.id;
    }
    // Wrap arc: r = 0.85·60 from the box's bottom-right corner.
    const auto st = strokes(frame("tvsn-wrap-arc", {{"size", nullptr}}, {}));
    // The arc starts at angle π, straight left of the corner at x = 1824, hence 1824 − 51 = 1773.
    EXPECT_NEAR(points(st[0]).front().x, 1920 - 96 - 51, 1e-9);
}

}  // namespace
