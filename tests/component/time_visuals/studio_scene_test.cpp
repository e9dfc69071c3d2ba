// The studio pack on the recorded scene: counters, pads, meters, ticks and
// moving parts at the edges of the song and of the beat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

// Draws single frames of the studio visuals and takes the recorded fills, strokes and glyph runs
// apart, comparing them with geometry worked out again here from the default size and position on
// a 1920 by 1080 canvas. Commands are picked by index, so the draw order is part of what is
// tested, and many tests assert the count first because one extra command shifts all that follow.
// The inputs are set independently: the frame number and fpb drive the beat, progress drives
// sliders, rings and reels, and t drives the clock texts. An input left out keeps the default of
// frame(), which puts 15 frames in a beat.
constexpr double kPi = std::numbers::pi;

class StudioScene : public PackScene {};

// A box can be recorded as a rounded or a plain rectangle, and both are reduced to the plain one.
// With any other shape std::get throws, so a wrong index ends the test instead of comparing
// unrelated numbers.
scene::Rect rect_of(const scene::Fill& f) {
    if (const auto* r = std::get_if<scene::RoundedRect>(&f.shape)) return r->rect;
    return std::get<scene::Rect>(f.shape);
}
std::vector<scene::Point> points(const scene::StrokeCmd& s) { return shape<scene::Path>(s).points; }

// The beat is frame / fpb, shown in bars of four that count from 1: frame 75 at 15 frames a beat
// is beat 5, hence bar 2, beat 2. A fraction is dropped, so beat 7.5 still reads as the fourth
// beat of bar 2. The timecode follows t alone and stays the same in every case.
TEST_F(StudioScene, TransportCounterShowsBarAndBeat) {
    struct Case {
        std::uint32_t frame;
        float fpb;
        std::string counter;
    };
    const Case cases[] = {
        {0, 15, "001.1"},  {75, 15, "002.2"},   {15, 2, "002.4"},  // b = 7.5
        {800, 2, "101.1"}, {8000, 2, "1001.1"},  // a width is a minimum, never a cut
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.counter);
        const auto s = frame("tvu-transport-bar", {}, {.t = 7.5, .frame = tc.frame, .fpb = tc.fpb});
        const auto g = glyphs(s);
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(ids(g[0].run), text_ids("teko", tc.counter));
        EXPECT_EQ(ids(g[1].run), text_ids("teko", "0:07.50"));
        // The timecode follows the counter's laid-out width by half the bar's height.
        const double H = 0.16 * 460, size = 0.5 * H;
        // Laying out the same string in the same font and size yields the width to expect, so the
        // check also holds where the counter grows from three bar digits to four and pushes the
        // timecode to the right.
        const auto counter = tvs::lay_out(fonts, tc.counter, {"teko", text::Align::Start, size, 1, 0.04 * size, 460});
        EXPECT_NEAR(g[1].run.transform.e, g[0].run.transform.e + counter.width + 0.5 * H, 1e-9);
    }
}

// H is 73.6, so the triangle's unit a is 0.42 H = 30.9 at rest and 34.6 with the 1.12 swell of
// frame 0. At progress 1 the knob stops 0.28 H = 20.6 short of the right edge of the box.
TEST_F(StudioScene, TransportTriangleSwellsOnTheBeatAndTheKnobTracksProgress) {
    const double s = 460, H = 0.16 * s;
    const auto at = tvs::place("bottom-center", s, H, 1920, 1080);
    const auto beat = frame("tvu-transport-bar", {}, {.progress = 1, .frame = 0});
    const auto f = fills(beat);
    ASSERT_EQ(f.size(), 3u);  // panel, triangle, knob
    const auto tri = shape<scene::Path>(f[1]).points;
    const double a = 0.42 * H * 1.12;
    EXPECT_NEAR(tri[1].x - tri[0].x, 1.1 * a, 1e-9);
    EXPECT_NEAR(tri[2].y - tri[0].y, 1.2 * a, 1e-9);
    const auto knob = shape<scene::Circle>(f[2]);
    EXPECT_NEAR(knob.center.x, at.x + s - 0.28 * H, 1e-9);
    EXPECT_NEAR(knob.center.y, at.y + 0.82 * H, 1e-9);
    // At progress 0 the accent line is a dot at the start.
    const auto st = strokes(frame("tvu-transport-bar", {}, {.progress = 0}));
    // The accent line is the third stroke. Exact equality fits here, since a line of no length
    // must have the very same point at both ends.
    const auto fill_line = shape<scene::Line>(st[2]);
    EXPECT_EQ(fill_line.p0, fill_line.p1);
}

// The y axis points down, so climbing means a smaller y: with s = 280 the cap's centre goes from
// 224 below the top of the box at progress 0 to 22.4 at progress 1.
TEST_F(StudioScene, FaderCapClimbsWithProgressAndTheTimecodeNeedsATrueToggle) {
    const double s = 280, W = 0.6 * s;
    const auto at = tvs::place("bottom-right", W, s, 1920, 1080);
    for (const double p : {0.0, 1.0}) {
        SCOPED_TRACE(p);
        const auto f = fills(frame("tvu-channel-fader", {}, {.progress = p}));
        ASSERT_EQ(f.size(), 2u + 24);  // slot, cap, two meter columns
        const auto cap = rect_of(f[1]);
        EXPECT_NEAR((cap.y0 + cap.y1) / 2, at.y + (p == 0 ? 0.8 : 0.08) * s, 1e-9);
    }
    // Frame 0: the left column at level 0.5 (6 lit), the right at 0.5 + 0.5 sin 1 (11 lit: one red).
    const auto f = fills(frame("tvu-channel-fader", {{"meterColor", "#a3e635"}, {"trackColor", "#3f3f46"}}, {}));
    // The colours are passed in above, so these expectations do not hang on the defaults. Fills 2
    // to 13 are the left column and 14 to 25 the right, each counted from its first lit segment.
    // The right level is 0.92, and 12 × 0.92 gives 11 lit, so index 10 is the last lit one and 11
    // is dark.
    const scene::Color unlit = tvs::at_alpha(scene::Color::rgb8(0x3f, 0x3f, 0x46), 0.7);
    const scene::Color meter = scene::Color::rgb8(0xa3, 0xe6, 0x35), hot = scene::Color::rgb8(0xf4, 0x3f, 0x5e);
    EXPECT_EQ(solid(f[2 + 5].brush), meter);
    EXPECT_EQ(solid(f[2 + 6].brush), unlit);
    EXPECT_EQ(solid(f[2 + 12 + 8].brush), scene::Color::rgb8(0xf5, 0x9e, 0x0b));
    EXPECT_EQ(solid(f[2 + 12 + 10].brush), hot);
    EXPECT_EQ(solid(f[2 + 12 + 11].brush), unlit);

    struct Case {
        Json show;
        std::size_t texts;
    };
    // The JSON string "true" and null both hide the timecode: only a real boolean true turns it
    // on, with no conversion from other types.
    for (const auto& tc : {Case{true, 1}, Case{false, 0}, Case{"true", 0}, Case{nullptr, 0}}) {
        SCOPED_TRACE(tc.show.dump());
        EXPECT_EQ(glyphs(frame("tvu-channel-fader", {{"showText", tc.show}}, {})).size(), tc.texts);
    }
}

TEST_F(StudioScene, SequencerLightsOnePadPerBeat) {
    // The grid takes 0.7 of the size: G = 168 leaves gaps of 10.08 and pads of 34.44, and four
    // pads with three gaps fill G again. The press on the beat moves each edge in by 0.09 a, about
    // 3.1.
    const double s = 240, G = 0.7 * s, g = 0.06 * G, a = (G - 3 * g) / 4;
    const auto at = tvs::place("bottom-right", s, 1.16 * s, 1920, 1080);
    const double ox = at.x + 0.5 * s - 0.35 * s, oy = at.y + 0.5 * s - 0.35 * s;
    const scene::Color lit = scene::Color::rgb8(0xfb, 0x71, 0x85);
    struct Case {
        std::uint32_t frame;
        int pad;
        double inset;
    };
    const Case cases[] = {
        {0, 0, 0.09 * a},                                   // beat 0, first frame: pressed in
        {14, 0, 0.09 * a * std::pow(1 / 15.0, 5)},          // just before beat 1: nearly full size
        {75, 5, 0.09 * a},                                  // beat 5: second row, second column
        {240, 0, 0.09 * a},                                 // beat 16 wraps to pad 0
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.frame);
        const auto f = fills(frame("tvu-step-sequencer", {{"litColor", "#fb7185"}}, {.frame = tc.frame}));
        ASSERT_EQ(f.size(), 17u);  // 16 pads and the glow after the lit one
        EXPECT_EQ(solid(f[tc.pad].brush), lit);
        // The glow is drawn directly after the lit pad, so the pads behind it sit one index higher
        // in the list. Reading the lit pad by its own number works because nothing is inserted
        // before it.
        EXPECT_TRUE(std::holds_alternative<scene::RadialGradient>(f[tc.pad + 1].brush));
        const auto r = rect_of(f[tc.pad]);
        // Pads run row by row: pad 5 has column 5 % 4 = 1 and row 5 / 4 = 1, each one pad and gap,
        // 44.52, from the grid's corner.
        const double px = ox + (a + g) * (tc.pad % 4), py = oy + (a + g) * (tc.pad / 4);
        EXPECT_NEAR(r.x0, px + tc.inset, 1e-9);
        EXPECT_NEAR(r.y1, py + a - tc.inset, 1e-9);
    }
    // Without the timecode the box is square, so it sits 0.16 s lower.
    for (const Json& show : {Json(false), Json(nullptr)}) {
        const auto ring = shape<scene::Circle>(strokes(frame("tvu-step-sequencer", {{"showText", show}}, {}))[0]);
        EXPECT_NEAR(ring.center.y, tvs::place("bottom-right", s, s, 1920, 1080).y + 0.5 * s, 1e-9);
    }
    // Leaving showText out is not the same as null: the missing key takes the default and shows
    // the timecode, while null above hides it. With the text the box is 1.16 s high, which is the
    // height at was placed with.
    const auto shown = frame("tvu-step-sequencer", {}, {});
    EXPECT_NEAR(shape<scene::Circle>(strokes(shown)[0]).center.y, at.y + 0.5 * s, 1e-9);
    EXPECT_EQ(glyphs(shown).size(), 1u);
}

// The first stroke is the full ring and the second the progress arc. The arc has round(64 p)
// segments and one point more than that, so p = 0.5 gives 33 points and p = 1 gives 65. When the
// count rounds to 0 the arc is not drawn at all, which leaves a single stroke.
TEST_F(StudioScene, ProgressRingsHaveRound64pSteps) {
    struct Case {
        std::string_view id;
        double radius;
    };
    for (const auto& tc : {Case{"tvu-step-sequencer", 0.46 * 240}, Case{"tvu-sidechain-pump", 0.4 * 240}}) {
        SCOPED_TRACE(tc.id);
        EXPECT_EQ(strokes(frame(tc.id, {}, {.progress = 0})).size(), 1u);
        EXPECT_EQ(strokes(frame(tc.id, {}, {.progress = 0.007})).size(), 1u);  // 0.448 rounds to 0
        EXPECT_EQ(points(strokes(frame(tc.id, {}, {.progress = 0.5}))[1]).size(), 33u);
        const auto full = points(strokes(frame(tc.id, {}, {.progress = 1}))[1]);
        ASSERT_EQ(full.size(), 65u);
        EXPECT_NEAR(full.front().x, full.back().x, 1e-9);  // closes on itself at the top
        EXPECT_NEAR(full.front().y, full.back().y, 1e-9);
        const auto ring = shape<scene::Circle>(strokes(frame(tc.id, {}, {}))[0]);
        EXPECT_NEAR(full.front().y, ring.center.y - tc.radius, 1e-9);
    }
}

// The channel count is rounded, 2.5 giving 3, then held between 1 and 12; null counts as the
// lowest value. The master row comes on top of that, so 3 channels make 4 rows of 20 segments, or
// 80 fills.
TEST_F(StudioScene, MeterBridgeRowsFollowTheChannelCount) {
    const double s = 360, r = 0.07 * s;
    struct Case {
        Json channels;
        std::uint32_t rows;
    };
    const Case cases[] = {{2.5, 3}, {0, 1}, {20, 12}, {nullptr, 1}, {-3, 1}, {8, 8}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.channels.dump());
        const auto sc = frame("tvu-meter-bridge", {{"channels", tc.channels}}, {});
        const auto f = fills(sc);
        ASSERT_EQ(f.size(), 20u * (tc.rows + 1));
        EXPECT_EQ(glyphs(sc).size(), tc.rows + 2u);  // the labels, "M" and the timecode
        // The height is a header of 1.1 r, a gap of 0.5 r for each channel and r for each row
        // including the master. With 3 channels that is 6.6 r = 166.32. The box is anchored at the
        // bottom, so a wrong height would move the first row as well as the last.
        const double h = 1.1 * r + 0.5 * r * tc.rows + r * (tc.rows + 1);
        const auto at = tvs::place("bottom-left", s, h, 1920, 1080);
        EXPECT_NEAR(rect_of(f[0]).y0, at.y + 1.1 * r, 1e-9);
        EXPECT_NEAR(rect_of(f.back()).y1, at.y + h, 1e-9);  // the master row ends the box
    }
    // The master row: 20 × 0.5 = 10 lit at progress 0.5, the last two of a full row red.
    const auto f = fills(frame("tvu-meter-bridge", {{"channels", 2}, {"masterColor", "#fbbf24"}}, {.progress = 0.5}));
    const scene::Color off = tvs::at_alpha(scene::Color::rgb8(0x27, 0x27, 0x2a), 0.9);
    // Two channels use up fills 0 to 39, so the master row starts at 40. Ten lit segments are
    // indices 0 to 9, and these two checks sit on either side of the boundary.
    EXPECT_EQ(solid(f[40 + 9].brush), scene::Color::rgb8(0xfb, 0xbf, 0x24));
    EXPECT_EQ(solid(f[40 + 10].brush), off);
    const auto full = fills(frame("tvu-meter-bridge", {{"channels", 2}, {"masterColor", "#fbbf24"}}, {.progress = 1}));
    // These indices bracket the colour zones of a full master row: its own colour up to 13, amber
    // from 14 to 17, red from 18.
    EXPECT_EQ(solid(full[40 + 13].brush), scene::Color::rgb8(0xfb, 0xbf, 0x24));
    EXPECT_EQ(solid(full[40 + 14].brush), scene::Color::rgb8(0xf5, 0x9e, 0x0b));
    EXPECT_EQ(solid(full[40 + 17].brush), scene::Color::rgb8(0xf5, 0x9e, 0x0b));
    EXPECT_EQ(solid(full[40 + 18].brush), scene::Color::rgb8(0xf4, 0x3f, 0x5e));
}

// The box is wider than the wheel, s + 0.252 s = 350.56, to hold the pitch slider. The platter
// fills the left square, so its centre is R from the left edge and not in the middle of the box.
TEST_F(StudioScene, JogWheelStrobeAndMarker) {
    const double s = 280, R = 0.5 * s;
    const auto at = tvs::place("bottom-right", s + 1.4 * 0.18 * s, s, 1920, 1080);
    const double cx = at.x + R, cy = at.y + R;
    struct Case {
        std::uint32_t frame;
        double angle;
    };
    // A quarter turn per beat, straight up on every fourth.
    for (const auto& tc : {Case{0, -kPi / 2}, Case{15, 0}, Case{60, -kPi / 2}, Case{75, 0}}) {
        SCOPED_TRACE(tc.frame);
        const auto f = fills(frame("tvu-jog-wheel", {}, {.frame = tc.frame}));
        ASSERT_EQ(f.size(), 1u + 24 + 1 + 1 + 1 + 1);  // platter, strobe, marker dot, hub, the time's plate, thumb
        // The strobe's alpha is 0.25 plus 0.7 times a term that is 1 on the beat and falls with
        // the sixth power of what is left of it. The comparison is exact, so the expected alpha
        // has to go through tvs::qa too.
        EXPECT_EQ(solid(f[1].brush).a, tvs::qa(0.95));
        // Index 25 is the marker: one platter and 24 strobe fills come before it. Beat 1 turns it
        // from the top to angle 0, which places it 0.7 R = 98 to the right of the centre.
        const auto dot = shape<scene::Circle>(f[25]);
        EXPECT_NEAR(dot.center.x, cx + 0.7 * R * std::cos(tc.angle), 1e-9);
        EXPECT_NEAR(dot.center.y, cy + 0.7 * R * std::sin(tc.angle), 1e-9);
    }
    // Late in the beat the strobe settles towards 0.25.
    EXPECT_EQ(solid(fills(frame("tvu-jog-wheel", {}, {.frame = 14}))[1].brush).a,
              tvs::qa(0.25 + 0.7 * std::pow(1 / 15.0, 6)));
    // The pitch thumb moves down with progress.
    const auto thumb = rect_of(fills(frame("tvu-jog-wheel", {}, {.progress = 1})).back());
    EXPECT_NEAR((thumb.y0 + thumb.y1) / 2, at.y + 0.9 * s, 1e-9);
}

// u is the hub's share of the full reel radius Q and D the tape around it. The left pack has 1 - p
// of D and the right one p of D, neither below 0.05 D, so an empty reel keeps a thin rim: 14.45 +
// 2.56 = 17.01 against 65.69 when full.
TEST_F(StudioScene, TapeTransportPacksSwapOverTheSong) {
    const double s = 420, H = 0.46 * s, Q = 0.34 * H, u = 0.22 * Q, D = Q - u;
    struct Case {
        double p, left, right;
    };
    for (const auto& tc : {Case{0, D, 0.05 * D}, Case{1, 0.05 * D, D}, Case{0.5, 0.5 * D, 0.5 * D}}) {
        SCOPED_TRACE(tc.p);
        const auto f = fills(frame("tvu-tape-transport", {}, {.progress = tc.p}));
        // Each reel draws three fills with the tape pack first, which puts the left pack at index
        // 2 and the right one at 5.
        ASSERT_EQ(f.size(), 2u + 3 + 3);  // deck, head, two reels of pack, hub and cap
        EXPECT_NEAR(shape<scene::Circle>(f[2]).radius, u + tc.left, 1e-9);
        EXPECT_NEAR(shape<scene::Circle>(f[5]).radius, u + tc.right, 1e-9);
    }
    // The reels turn in opposite senses, a quarter turn per beat.
    const auto st = strokes(frame("tvu-tape-transport", {}, {.frame = 15}));
    ASSERT_EQ(st.size(), 3u + 6);
    // Each reel has three spokes after the first three strokes; these are the first of each. atan2
    // reads the direction from p0 to p1, so a spoke recorded with its ends swapped would come out
    // half a turn off.
    const auto left = shape<scene::Line>(st[3]), right = shape<scene::Line>(st[6]);
    EXPECT_NEAR(std::atan2(left.p1.y - left.p0.y, left.p1.x - left.p0.x), -kPi / 2, 1e-9);
    EXPECT_NEAR(std::atan2(right.p1.y - right.p0.y, right.p1.x - right.p0.x), kPi / 2, 1e-9);
}

// The number of intervals is duration × fps / fpb, truncated and held between 1 and 64, with one
// tick more than intervals: 4.3 × 30 / 15 = 8.6 gives 8 intervals and 9 ticks. An fpb or fps of 0
// falls back to the single interval. Past 64 beats the ticks no longer mark single beats, as 360
// beats share 64 intervals.
TEST_F(StudioScene, LoopBraceTicksOnePerBeatUpToSixtyFour) {
    const double s = 560, H = 0.13 * s;
    const auto at = tvs::place("top-center", s, H, 1920, 1080);
    // Y is the horizontal position of the right end, not a vertical coordinate; X and Y are the
    // two ends of the timeline.
    const double X = at.x + 0.06 * s, Y = at.x + 0.94 * s;
    struct Case {
        double duration;
        std::uint32_t fps;
        float fpb;
        std::uint32_t ticks;
    };
    const Case cases[] = {
        {180, 30, 15, 65},  // 360 beats, clamped to 64 intervals
        {4, 30, 15, 9},     // 8 beats
        {4.3, 30, 15, 9},   // 8.6 beats, truncated
        {180, 30, 0, 2},    // no beat length: one interval
        {180, 0, 15, 2},
        {0, 30, 15, 2},     // at least one interval
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.duration);
        const auto st = strokes(frame("tvu-loop-brace", {}, {.duration = tc.duration, .fps = tc.fps, .fpb = tc.fpb}));
        ASSERT_EQ(st.size(), 1u + tc.ticks + 2 + 1 + 1);
        // Stroke 0 comes before the ticks, so they occupy indices 1 to tc.ticks. Checking the
        // outer two ensures that the ticks span the whole line whatever their number.
        const auto first = shape<scene::Line>(st[1]), last = shape<scene::Line>(st[tc.ticks]);
        EXPECT_NEAR(first.p0.x, X, 1e-9);
        EXPECT_NEAR(last.p0.x, Y, 1e-9);
        // Every fourth tick is twice as wide, counted from the start of the line, so the first
        // tick is always a wide one.
        for (std::uint32_t i = 0; i < tc.ticks; ++i) EXPECT_EQ(st[1 + i].style.width, i % 4 == 0 ? 1.4 : 0.7) << i;
        EXPECT_NEAR(first.p1.y - first.p0.y, 0.32 * H, 1e-9);
    }
    // The texts: "0:00" at the start, the total ending at Y.
    const auto sc = frame("tvu-loop-brace", {{"font", "oswald"}}, {.duration = 180});
    const auto g = glyphs(sc);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(ids(g[0].run), text_ids("oswald", "0:00"));
    EXPECT_NEAR(g[0].run.transform.e, X, 1e-9);
    EXPECT_EQ(ids(g[1].run), text_ids("oswald", "3:00"));
    const double size = 0.26 * H;
    // The total is aligned by its end, so its first glyph must start one text width before Y. That
    // start is the run's translation plus the glyph's own offset, which is why both are added.
    const auto total = tvs::lay_out(fonts, "3:00", {"oswald", text::Align::End, size, 1, 0.04 * size, 0.3 * s});
    EXPECT_NEAR(g[1].run.transform.e + g[1].run.glyphs[0].x, Y - total.width, 1e-3);
}

// On the beat the core shrinks to 1 - depth and recovers as 1 - depth + depth × phase^0.45. At
// depth 0.8 the radius is 59.52 × 0.2 = 11.9 on frame 0 and about 41 a third of a beat later. Null
// acts as depth 0, and the cap at 0.9 keeps the core from vanishing.
TEST_F(StudioScene, SidechainCoreDucksByTheDepthOnTheBeat) {
    const double R = 0.4 * 240;
    struct Case {
        Json depth;
        std::uint32_t frame;
        double scale;
    };
    const Case cases[] = {
        {0, 0, 1},      {0, 7, 1},          {0.8, 0, 0.2},     {nullptr, 0, 1},
        {5, 0, 0.1},    // clamped to 0.9
        {0.8, 5, 0.2 + 0.8 * std::pow(5 / 15.0, 0.45)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.depth.dump() + " " + std::to_string(tc.frame));
        const auto f = fills(frame("tvu-sidechain-pump", {{"depth", tc.depth}}, {.frame = tc.frame}));
        ASSERT_EQ(f.size(), 1u);
        EXPECT_NEAR(shape<scene::Circle>(f[0]).radius, 0.62 * R * tc.scale, 1e-9);
        const auto& grad = std::get<scene::RadialGradient>(f[0].brush);
        // The gradient has to shrink with the circle, or its edge colour would be cut off. Its
        // radius is a float, so the expected double is narrowed in the same way before the exact
        // comparison.
        EXPECT_EQ(grad.end_radius, static_cast<float>(0.62 * R * tc.scale));
    }
}

TEST_F(StudioScene, PatchSignalTravelsTheCableOncePerBeat) {
    const double s = 480, H = 0.34 * s;
    const auto at = tvs::place("bottom-center", s, H, 1920, 1080);
    // Both jacks sit at the same height, 0.4 H down the box, so the halfway point of the cable
    // lies midway between them in x and differs from them only by the sag: 0.5 H = 81.6 at half a
    // beat.
    const double yj = at.y + 0.4 * H;
    const scene::Point A{at.x + 0.12 * s, yj}, Z{at.x + 0.88 * s, yj};
    struct Case {
        std::uint32_t frame;
        float fpb;
        scene::Point dot;
    };
    // Beat 0 starts at A; halfway through beat 0 the dot is on the sag point
    // (sin(π/2) lowers the sag by 0.08 H); beat 1 starts at A again.
    const Case cases[] = {
        {0, 10, A},
        {5, 10, {(A.x + Z.x) / 2, yj + 0.42 * H + 0.08 * H}},
        {10, 10, A},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.frame);
        const auto f = fills(frame("tvu-patch-cable", {}, {.frame = tc.frame, .fpb = tc.fpb}));
        ASSERT_EQ(f.size(), 1u + 6 + 2);
        // The signal is the last fill, drawn over the cable's other parts, so it is taken from the
        // back.
        const auto dot = shape<scene::Circle>(f.back());
        EXPECT_NEAR(dot.center.x, tc.dot.x, 1e-9);
        EXPECT_NEAR(dot.center.y, tc.dot.y, 1e-9);
        EXPECT_NEAR(dot.radius, 0.06 * H, 1e-12);
    }
    const auto sc = frame("tvu-patch-cable", {{"font", "teko"}}, {.t = 65, .duration = 190});
    EXPECT_TRUE(shows(sc, "teko", "1:05"));
    EXPECT_TRUE(shows(sc, "teko", "-2:05"));
    // Once t passes the duration the remaining time stays at zero, still with its minus sign, and
    // does not count on.
    EXPECT_TRUE(shows(frame("tvu-patch-cable", {{"font", "teko"}}, {.t = 200, .duration = 190}), "teko", "-0:00"));
}

// The notes of the roll by the pack's formula, for notes first .. last - 1 at beat b.
struct Note {
    // The ends are already cut to the panel, as in the recorded rectangles; y0 is the top edge.
    double x0, x1, y0;
    // True while the playhead lies on the note, ends included.
    bool under;
};
// Recomputes the notes independently of the scene, so a change to the pack's note formula has to
// be made here too. One beat is B = 52.5 wide and the playhead stands 0.3 s in, so the panel shows
// 2.4 beats behind it and 5.6 ahead. A larger b moves every note to the left.
std::vector<Note> roll_notes(double b, int first, int last) {
    const double s = 420, P = 0.42 * s, e = P / 10, B = s / 8;
    const auto at = tvs::place("top-center", s, P + 0.18 * P, 1920, 1080);
    const double X = at.x + 0.3 * s, yp = at.y + 0.18 * P;
    std::vector<Note> out;
    for (int j = first; j < last; ++j) {
        const double start = 1.3 * j + 0.8 * tvs::hash01(1.7 * j), length = 0.6 + 1.4 * tvs::hash01(3.1 * j);
        const double xs = X + B * start - B * b, xe = xs + B * length;
        // Only notes wholly outside are dropped; one that just touches an edge stays. The number
        // of notes is compared with the scene, so both must treat the edge alike.
        if (xs > at.x + s || xe < at.x) continue;
        // The remainder keeps the row within 0 to 9 even if the hash were exactly 1, which would
        // otherwise give row 10.
        const int k = static_cast<int>(std::floor(10 * tvs::hash01(5.3 * j))) % 10;
        out.push_back({std::max(xs, at.x), std::min(xe, at.x + s), yp + k * e + 0.18 * e, xs <= X && X <= xe});
    }
    return out;
}

TEST_F(StudioScene, PianoRollNotesScrollUnderTheClippedPanel) {
    const scene::Color head = scene::Color::rgb8(0xf4, 0x72, 0xb6);
    // Early in the song the roll shows exactly what the first 64 notes give;
    // later it goes on with the notes after them instead of running empty.
    struct Case {
        std::uint32_t frame;
        int first, last;
    };
    // The upper limit only has to reach past the right edge of the panel. At frame 6000 the beat
    // is 400 and notes start about 1.3 beats apart, so those in view are numbered near 307; the
    // first 64 have long scrolled away.
    for (const auto& tc : {Case{0, 0, 64}, Case{158, 0, 64}, Case{600, 0, 64}, Case{6000, 0, 400}}) {
        const double b = tc.frame / 15.0;
        SCOPED_TRACE(b);
        const auto sc = frame("tvu-piano-roll", {{"playheadColor", "#f472b6"}}, {.frame = tc.frame});
        EXPECT_EQ(layers(sc), 1u);
        const auto f = fills(sc);
        const auto want = roll_notes(b, tc.first, tc.last);
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(f.size(), 1u + 4 + want.size());  // panel, black keys, notes
        // Notes are matched by position in the list, so the scene must draw them in ascending
        // order, after the panel and the four black keys.
        for (std::size_t i = 0; i < want.size(); ++i) {
            const auto r = rect_of(f[5 + i]);
            EXPECT_NEAR(r.x0, want[i].x0, 1e-9);
            EXPECT_NEAR(r.x1, want[i].x1, 1e-9);
            EXPECT_NEAR(r.y0, want[i].y0, 1e-9);
            // Checks both directions: a note under the playhead takes the playhead's colour, and
            // any other note must not.
            EXPECT_EQ(solid(f[5 + i].brush) == head, want[i].under);
        }
    }
    // The playhead flashes on the beat.
    const auto st = strokes(frame("tvu-piano-roll", {}, {.frame = 0}));
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].style.width, 3.2);
    EXPECT_EQ(solid(st[0].brush).a, 1.0f);
}

}  // namespace
