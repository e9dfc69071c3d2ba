// The stand-alone time visuals on the recorded scene: placement, geometry,
// colours and the clock values they show.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../registered.h"
#include "component/time_visuals/conventions.h"
#include "component/time_visuals/minimal_corner.h"
#include "ink_check.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

// Draws each stand-alone visual from its registered component, with its default config plus
// overrides, and compares the recorded commands with geometry worked out for a 1920 × 1080 frame.
// Text sizes are not written down as numbers: the tests lay out the expected string themselves and
// use its width, height and glyph ids. Fills, strokes and glyph runs are found by index, so the
// checks also fix the drawing order. The margin of 76.8 px that recurs in the positions is 4 % of
// the frame width, used on both axes.
constexpr double kPi = std::numbers::pi;

class TimeVisualScene : public ::testing::Test {
protected:
    // Shared by drawing and by layout(), so the expected text is measured with the same fonts as
    // the drawn text. GoogleTest builds a new fixture for each test, so the tests do not share
    // this context.
    text::FontCtx fonts;
    text::Layout layout(std::string_view s, const tvs::TextStyle& style) { return tvs::lay_out(fonts, s, style); }
};

TEST_F(TimeVisualScene, BigClockCentresItsLineAndDropsTheShadowStraightDown) {
    const auto& c = component::testing::registered_time_visual("big-clock");
    const auto s = draw(c, config(c, {{"shadowAlpha", 0.45}}), fonts, {.t = 61.25});
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 2u);
    // The line is laid out centred over the full 1920 px, which is why both runs below have a
    // horizontal offset of 0. The spacing is −0.03 · 280 = −8.4 px.
    const auto block = layout("1:01.25", {"anton", text::Align::Center, 280, 0.9, -0.03 * 280, 1920});
    EXPECT_EQ(ids(g[1].run), ids(block));
    // yOffset 35 puts the text's vertical centre at 0.85 H.
    const double y = 1080 * 0.85 - block.height * 0.5;
    EXPECT_DOUBLE_EQ(g[1].run.transform.e, 0);
    EXPECT_NEAR(g[1].run.transform.f, y, 1e-9);
    EXPECT_DOUBLE_EQ(g[0].run.transform.e, 0);
    // The shadow is the first run, so it lies beneath the text, 0.04 · 280 = 11.2 px lower and not
    // shifted sideways. Its alpha is 0.45 · 255 = 114.75, stored as 115.
    EXPECT_NEAR(g[0].run.transform.f, y + 11.2, 1e-9);
    EXPECT_EQ(solid(g[0].run.brush), (scene::Color{0, 0, 0, 115 / 255.0f}));
    EXPECT_EQ(solid(g[1].run.brush), scene::Color::rgb8(0xfa, 0xfa, 0xf9));

    // Out-of-range strengths are clamped; −50 centres the text on the top edge.
    const auto top = draw(c, config(c, {{"shadowAlpha", 3}, {"yOffset", -50}}), fonts, {});
    const auto tg = glyphs(top);
    EXPECT_EQ(solid(tg[0].run.brush).a, 1.0f);
    EXPECT_EQ(ids(tg[1].run), ids(layout("0:00.00", {"anton", text::Align::Center, 280, 0.9, -8.4, 1920})));
    // Half of the block is above the frame, so its top has a negative y.
    EXPECT_LT(tg[1].run.transform.f, 0);
}

TEST_F(TimeVisualScene, MinimalCornerReservesItsBarInTheBox) {
    const auto& c = component::testing::registered_time_visual("minimal-corner");
    // Centiseconds are cut off, not rounded into the seconds, when they are hidden, and a negative
    // time shows as zero.
    EXPECT_EQ(tvs::minimal_corner::fmt(65.2, true), "1:05.20");
    EXPECT_EQ(tvs::minimal_corner::fmt(65.2, false), "1:05");
    EXPECT_EQ(tvs::minimal_corner::fmt(-1, false), "0:00");

    const auto block = layout("1:05.20  /  3:41.00", {"montserrat", text::Align::Start, 32, 1.1, 0.64, 1920});
    const auto with_bar = draw(c, config(c), fonts, {.t = 65.2, .duration = 221, .progress = 0.25});
    const auto g = glyphs(with_bar);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(ids(g[0].run), ids(block));
    // The box is the text plus 10 px, made up of an 8 px gap and a 2 px bar. Being anchored at the
    // bottom right, it pushes the text up by those 10 px.
    const double x0 = 1920 - 76.8 - block.width, y0 = 1080 - 76.8 - (block.height + 10);
    EXPECT_NEAR(g[0].run.transform.e, x0, 1e-9);
    EXPECT_NEAR(g[0].run.transform.f, y0, 1e-9);
    const auto f = fills(with_bar);
    ASSERT_EQ(f.size(), 2u);
    const auto track = shape<scene::Rect>(f[0]), fill = shape<scene::Rect>(f[1]);
    EXPECT_NEAR(track.y0, y0 + block.height + 8, 1e-9);
    EXPECT_NEAR(track.height(), 2, 1e-9);
    EXPECT_NEAR(track.width(), block.width, 1e-4);
    EXPECT_NEAR(fill.width(), 0.25 * block.width, 1e-4);
    // The track takes the duration text's colour at 20 % opacity: 0.2 · 255 = 51.
    EXPECT_EQ(solid(f[0].brush), (scene::Color{0xa8 / 255.0f, 0xa2 / 255.0f, 0x9e / 255.0f, 51 / 255.0f}));
    EXPECT_EQ(solid(f[1].brush), scene::Color::rgb8(0xf5, 0x9e, 0x0b));

    // Without the bar the text sits 10 px lower and nothing else is drawn.
    const auto bare = draw(c, config(c, {{"showProgress", false}}), fonts, {.t = 65.2, .duration = 221});
    EXPECT_TRUE(fills(bare).empty());
    EXPECT_NEAR(glyphs(bare)[0].run.transform.f, y0 + 10, 1e-9);

    // An unreadable track colour is black at 20 %; progress past 1 fills the text width.
    const auto odd = draw(c, config(c, {{"dimColor", "nope"}, {"position", "top-left"}, {"showCentis", false}}), fonts,
                          {.duration = 0, .progress = 1.5});
    const auto of = fills(odd);
    EXPECT_EQ(solid(of[0].brush), (scene::Color{0, 0, 0, 51 / 255.0f}));
    // Progress 1.5 is held at 1, so the widths match exactly and need no tolerance.
    EXPECT_EQ(shape<scene::Rect>(of[1]).width(), shape<scene::Rect>(of[0]).width());
    EXPECT_EQ(glyphs(odd)[0].run.transform, scene::Affine::translate(76.8, 76.8));
    EXPECT_EQ(ids(glyphs(odd)[0].run),
              ids(layout("0:00  /  0:00", {"montserrat", text::Align::Start, 32, 1.1, 0.64, 1920})));
}

TEST_F(TimeVisualScene, CinematicBarSitsFlushOnItsEdge) {
    const auto& c = component::testing::registered_time_visual("cinematic-bar");
    // 4503 s is 75 min 3 s, chosen so that the total passes an hour and must still read 75:03.
    const auto s = draw(c, config(c), fonts, {.t = 30, .duration = 4503, .progress = 0.5});
    const auto f = fills(s);
    // The fills are, in order, the bar, the centre dot, the progress track and the played part.
    // The bar is 96 px high, so it starts at 984 and its middle, where the dot sits, is at 1032.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(shape<scene::Rect>(f[0]), (scene::Rect{0, 984, 1920, 1080}));
    EXPECT_EQ(shape<scene::Circle>(f[1]), (scene::Circle{{960, 1032}, 4}));
    EXPECT_EQ(shape<scene::Rect>(f[2]), (scene::Rect{0, 984, 1920, 987}));
    EXPECT_EQ(solid(f[2].brush), (scene::Color{0xfa / 255.0f, 0xfa / 255.0f, 0xf9 / 255.0f, 31 / 255.0f}));
    EXPECT_EQ(shape<scene::Rect>(f[3]), (scene::Rect{0, 984, 960, 987}));

    // Letter spacing is the default tracking 0.3 times the font size 32, that is 9.6 px.
    const tvs::TextStyle style{"montserrat", text::Align::Start, 32, 1, 9.6, 1920, true};
    const auto elapsed = layout("0:30", style), total = layout("75:03", style);
    const auto g = glyphs(s);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(ids(g[1].run), ids(total));
    EXPECT_DOUBLE_EQ(g[0].run.transform.e, 57.6);
    EXPECT_DOUBLE_EQ(g[0].run.transform.f, 1032 - 0.5 * elapsed.height);
    // The total is aligned by its right edge: 3 % of the width, 57.6 px, is left on either side.
    EXPECT_NEAR(g[1].run.transform.e + total.width, 1862.4, 1e-9);
    EXPECT_EQ(solid(g[1].run.brush), scene::Color::rgb8(0xa8, 0xa2, 0x9e));

    struct Case {
        const char* edge;
        double bar_y, line_y;
    };
    // Only the exact "bottom" selects the lower edge; "Bottom" goes to the top. The 3 px line
    // stays on the side of the bar that faces the picture: y = 93 in a top bar of 96 px, and y =
    // 984 in a bottom one.
    for (const Case& k : {Case{"top", 0, 93}, Case{"Bottom", 0, 93}, Case{"", 0, 93}, Case{"bottom", 984, 984}}) {
        SCOPED_TRACE(k.edge);
        const auto e = fills(draw(c, config(c, {{"edge", k.edge}}), fonts, {.progress = 0}));
        EXPECT_EQ(shape<scene::Rect>(e[0]).y0, k.bar_y);
        EXPECT_EQ(shape<scene::Rect>(e[2]).y0, k.line_y);
        // Zero progress still records the played part as an empty rectangle, so index 3 is valid
        // here.
        EXPECT_EQ(shape<scene::Rect>(e[3]).width(), 0);
    }
    // The dot stays without the progress line.
    EXPECT_EQ(fills(draw(c, config(c, {{"showProgress", false}}), fonts, {})).size(), 2u);
}

TEST_F(TimeVisualScene, BeatDotsFillStepsAndTheActiveDot) {
    const auto& c = component::testing::registered_time_visual("beat-dots");
    struct Case {
        double progress;
        std::uint32_t frame;
        std::size_t active;     // index of the active dot
        double partial;         // width of the partial fill, 0 for none
        double radius;          // the active dot's radius
    };
    // 16 dots of 18 px, gap 14, pulse 0.5, fpb 15.
    const Case cases[] = {
        {0, 0, 0, 0, 9 * 1.35},                  // on the beat: swollen by 0.7 × 0.5
        {0.5, 0, 8, 0, 9 * 1.35},
        {0.53, 0, 8, 2 * 9 * 1.35 * 0.48, 9 * 1.35},
        {1, 0, 15, 2 * 9 * 1.35, 9 * 1.35},      // the last dot is active and full
        {0.5, 7, 8, 0, 9 * (1 + 0.35 * std::pow(1 - 7.0 / 15, 3))},
    };
    const auto cfg = config(c, {{"showText", false}});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.progress);
        const auto s = draw(c, cfg, fonts, {.progress = k.progress, .frame = k.frame});
        const auto f = fills(s);
        // The row is 498 px wide, centred at the bottom margin.
        const double x0 = (1920 - 498) / 2.0, cy = 1080 - 76.8 - 18 + 9;
        // Two counters are needed because the active dot takes up two or three fills (glow, body
        // and perhaps the partial fill) and the others one each. At the end both must have run out
        // together.
        std::size_t i = 0, dot = 0;
        while (i < f.size() && dot < 16) {
            const auto circle = shape<scene::Circle>(f[i]);
            const double cx = x0 + 32 * dot + 9;
            if (dot == k.active) {
                // The glow keeps its 21.6 px radius even while the body swells with the beat.
                EXPECT_EQ(circle.radius, 1.2 * 18);  // the glow
                EXPECT_TRUE(std::holds_alternative<scene::RadialGradient>(f[i].brush));
                const auto body = shape<scene::Circle>(f[i + 1]);
                EXPECT_DOUBLE_EQ(body.radius, k.radius);
                EXPECT_EQ(body.center, (scene::Point{cx, cy}));
                EXPECT_EQ(solid(f[i + 1].brush), scene::Color::rgb8(0xfb, 0xbf, 0x24));
                i += 2;
                if (k.partial > 0) {
                    const auto r = shape<scene::Rect>(f[i]);
                    EXPECT_NEAR(r.width(), k.partial, 1e-9);
                    // The partial fill grows from the left edge of the swollen body, not from that
                    // of the resting dot.
                    EXPECT_DOUBLE_EQ(r.x0, cx - k.radius);
                    ++i;
                }
            } else {
                EXPECT_EQ(circle.center, (scene::Point{cx, cy}));
                EXPECT_EQ(circle.radius, 9);
                EXPECT_EQ(solid(f[i].brush), dot < k.active ? scene::Color::rgb8(0xf5, 0x9e, 0x0b)
                                                            : scene::Color::rgb8(0x3f, 0x3f, 0x46));
                ++i;
            }
            ++dot;
        }
        EXPECT_EQ(dot, 16u);
        EXPECT_EQ(i, f.size());
        // A partial fill brings exactly one layer with it; without one the visual must not open a
        // layer.
        EXPECT_EQ(layers(s), k.partial > 0 ? 1u : 0u);
    }

    // No pulse: the active dot keeps D/2. A missing count is a single dot.
    const auto calm = fills(draw(c, config(c, {{"pulse", 0}, {"showText", false}}), fonts, {}));
    EXPECT_EQ(shape<scene::Circle>(calm[1]).radius, 9);
    EXPECT_EQ(fills(draw(c, config(c, {{"count", nullptr}, {"showText", false}}), fonts, {})).size(), 2u);
    EXPECT_EQ(fills(draw(c, config(c, {{"count", 7.5}, {"showText", false}}), fonts, {})).size(), 9u);

    // With text the row moves up by 0.6 D plus the text height; the text is centred under it.
    const auto label = layout("0:00  /  0:10", {"montserrat", text::Align::Center, 25.2, 1, 0.06 * 25.2, 1920});
    const auto texty = draw(c, config(c), fonts, {});
    const double y0 = 1080 - 76.8 - (18 + 0.6 * 18 + label.height);
    // With the first dot active, fills 0 and 1 belong to it; fill 2 is the second dot, whose
    // centre shares the row's height.
    EXPECT_NEAR(shape<scene::Circle>(fills(texty)[2]).center.y, y0 + 9, 1e-4);
    // The label is centred in a 1920 px wide layout, so its offset is the row's centre minus 960:
    // 711 + 249 − 960 = 0.
    EXPECT_NEAR(glyphs(texty)[0].run.transform.e, (1920 - 498) / 2.0 + 249 - 960, 1e-9);
    EXPECT_NEAR(glyphs(texty)[0].run.transform.f, y0 + 1.6 * 18, 1e-4);
}

TEST_F(TimeVisualScene, SpectrumBarsFollowTheBeatClock) {
    const auto& c = component::testing::registered_time_visual("spectrum-bars");
    const auto s = draw(c, config(c), fonts, {});
    const auto f = fills(s);
    ASSERT_EQ(f.size(), 28u);
    const double bw = (540 - 4 * 27) / 28.0;
    const auto clock = layout("0:00.00", {"anton", text::Align::Center, 0.32 * 140, 1, 0.06 * 0.32 * 140, 1920});
    // The box is as wide as the bars or the clock, whichever is wider. The bars are then centred
    // inside it, which accounts for the (w − 540) / 2 below.
    const double w = std::max(540.0, static_cast<double>(clock.width));
    const double x0 = (1920 - w) / 2, y0 = 1080 - 76.8 - (140 + 14 + clock.height);
    // The bars share this bottom line and grow upwards: clock, 14 px gap, then up to 140 px of
    // bar.
    const double yb = y0 + clock.height + 14 + 140;
    for (int i = 0; i < 28; ++i) {
        SCOPED_TRACE(i);
        const double r = i / 28.0;
        // On the first frame of a beat the level is a slope falling from bass to treble times a
        // sine over the bar index, with a floor of 0.06. Bar 0 gives 1.2 · 0.5 = 0.6, or 84 px;
        // the floor keeps a bar at least 8.4 px high.
        const double level = std::max(1.2 * (1 - 0.5 * r) * (0.5 + 0.5 * std::sin(0.7 * i)), 0.06);
        const auto rect = shape<scene::Rect>(f[i]);
        EXPECT_NEAR(rect.x0, x0 + (w - 540) / 2 + i * (bw + 4), 1e-9);
        EXPECT_NEAR(rect.width(), bw, 1e-9);
        EXPECT_NEAR(rect.y1, yb, 1e-4);
        EXPECT_NEAR(rect.height(), 140 * level, 1e-4);
        const auto& g = std::get<scene::LinearGradient>(f[i].brush);
        ASSERT_EQ(g.stops.size(), 3u);
        EXPECT_EQ(g.stops[2].color, (scene::Color{1, 1, 1, 128 / 255.0f}));
        EXPECT_EQ(g.stops[1].offset, 0.7f);
    }
    EXPECT_NEAR(glyphs(s)[0].run.transform.f, y0, 1e-4);

    // Bands by relative position: three bars give low, low, mid; four reach treble.
    const auto band = [&](int n, int i) { return std::get<scene::LinearGradient>(fills(draw(c, config(c, {{"bars", n}}), fonts, {}))[i].brush).stops[0].color; };
    const auto low = scene::Color::rgb8(0xf4, 0x3f, 0x5e), mid = scene::Color::rgb8(0xf5, 0x9e, 0x0b),
               high = scene::Color::rgb8(0x22, 0xd3, 0xee);
    // A bar's band depends on i / n: 1/3 is still bass, 2/3 is mid and 3/4 is treble. With three
    // bars no position reaches the treble band.
    EXPECT_EQ(band(3, 1), low);
    EXPECT_EQ(band(3, 2), mid);
    EXPECT_EQ(band(4, 3), high);

    // Gaps wider than the row give negative bar widths, drawn as given.
    const auto crowded = fills(draw(c, config(c, {{"bars", 80}, {"gap", 20}, {"width", 200}}), fonts, {}));
    // 79 gaps of 20 px take 1580 of 200 px, so each bar comes out at −1380 / 80 = −17.25 px.
    EXPECT_LT(shape<scene::Rect>(crowded[0]).width(), 0);
}

TEST_F(TimeVisualScene, WaveformScrollSplitsPlayedBars) {
    const auto& c = component::testing::registered_time_visual("waveform-scroll");
    const auto s = draw(c, config(c), fonts, {.t = 1, .progress = 0.5});
    const auto f = fills(s);
    // 120 bars and the playhead, which is drawn last and so has index 120.
    ASSERT_EQ(f.size(), 121u);
    // The padding is 6 % of 1920 on each side, which leaves 1689.6 px. The 238 px are 119 gaps of
    // 2 px.
    const double P = 115.2, S = 1689.6, bw = (S - 238) / 120;
    const auto first = shape<scene::Rect>(f[0]);
    EXPECT_DOUBLE_EQ(first.x0, P);
    EXPECT_NEAR(first.x1, P + bw, 1e-9);
    // The strip ends 6 % above the bottom, at 1015.2, and starts 160 px higher, at 855.2.
    // Comparing the sum of both edges with twice the middle avoids needing the bar's height.
    EXPECT_NEAR(first.y0 + first.y1, 2 * (855.2 + 80), 1e-9);  // centred on the middle line
    for (int i = 0; i < 120; ++i) {
        const auto r = shape<scene::Rect>(f[i]);
        const double a = (r.y1 - r.y0) / 2;
        // Half heights stay between 35 % and 100 % of the 80 px half strip, so even the lowest bar
        // is 56 px high.
        EXPECT_GE(a, 0.35 * 80 - 1e-9);
        EXPECT_LE(a, 80 + 1e-9);
        const scene::Color played = scene::Color::rgb8(0xfb, 0x92, 0x3c);
        const scene::Color unplayed{0x52 / 255.0f, 0x52 / 255.0f, 0x5b / 255.0f, 179 / 255.0f};
        EXPECT_EQ(solid(f[i].brush), i < 60 ? played : unplayed);
    }
    const auto head = shape<scene::Rect>(f[120]);
    // The playhead is centred on the exact progress, not on a bar, hence the 1 px to the left for
    // half its width. It sticks out 8 px above and below the strip.
    EXPECT_NEAR(head.x0, P + 0.5 * S - 1, 1e-9);
    EXPECT_NEAR(head.y0, 855.2 - 8, 1e-9);
    EXPECT_NEAR(head.y1, 1015.2 + 8, 1e-9);
    const auto clock = layout("0:01.00", {"montserrat", text::Align::Start, 35.2, 1, 0, 1920});
    EXPECT_EQ(ids(glyphs(s)[0].run), ids(clock));
    EXPECT_NEAR(glyphs(s)[0].run.transform.f, 855.2 - clock.height - 19.2, 1e-4);

    // The shape depends on the seed only, never on the frame.
    const auto later = fills(draw(c, config(c), fonts, {.t = 7, .progress = 0.5, .frame = 210}));
    // Time and frame differ but progress is the same; the rectangles must match exactly, without a
    // tolerance.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(shape<scene::Rect>(later[i]), shape<scene::Rect>(f[i]));
    EXPECT_NE(shape<scene::Rect>(fills(draw(c, config(c, {{"seed", 18}}), fonts, {}))[3]), shape<scene::Rect>(f[3]));

    // Counts include the playhead: 30.5 becomes 31 bars, and −3 is raised to a single bar.
    EXPECT_EQ(fills(draw(c, config(c, {{"bars", 30.5}}), fonts, {})).size(), 32u);
    EXPECT_EQ(fills(draw(c, config(c, {{"bars", -3}}), fonts, {})).size(), 2u);
    // Too many bars for the strip: half-pixel bars run past it; the playhead stays on it.
    const auto narrow = fills(draw(c, config(c, {{"bars", 400}, {"paddingPct", 30}}), fonts, {.progress = 1}));
    // With 30 % padding 768 px remain, but 399 gaps of 2 px already need 798. The width would turn
    // negative and is held at 0.5 px.
    EXPECT_DOUBLE_EQ(shape<scene::Rect>(narrow[0]).width(), 0.5);
    EXPECT_NEAR(shape<scene::Rect>(narrow[400]).x0, 576 + 768 - 1, 1e-9);
}

TEST_F(TimeVisualScene, FlipClockCardsAndSeam) {
    const auto& c = component::testing::registered_time_visual("flip-clock");
    struct Case {
        double t;
        const char* position;
        std::size_t cards;
        double x, y_top;  // -1: bottom
    };
    const double sub = layout("/ 00:10", {"anton", text::Align::Center, 21.6, 1, 5.4, 1920}).height;
    // Four cards, the 32 px colon slot and four gaps of 8 px add up to 320 + 32 + 32 = 384. 6000 s
    // is 100 minutes, whose third digit adds a card and a gap: 384 + 88 = 472.
    const Case cases[] = {
        {0, "bottom-center", 4, (1920 - 384) / 2.0, -1},
        {65.9, "top-right", 4, 1920 - 76.8 - 384, 76.8},
        {6000, "bottom-center", 5, (1920 - 472) / 2.0, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t);
        const auto s = draw(c, config(c, {{"position", k.position}}), fonts, {.t = k.t});
        const auto f = fills(s);
        ASSERT_EQ(f.size(), k.cards);
        // The box is the card height, a gap of 9.6 px and the sub-label, so at the bottom the
        // cards move up to make room for the label.
        const double y = k.y_top >= 0 ? k.y_top : 1080 - 76.8 - (120 + 9.6 + sub);
        const auto first = shape<scene::RoundedRect>(f[0]);
        EXPECT_NEAR(first.rect.x0, k.x, 1e-9);
        EXPECT_NEAR(first.rect.y0, y, 1e-4);
        EXPECT_EQ(first.rect.width(), 80);
        EXPECT_EQ(first.radii, scene::RoundedRectRadii::uniform(8));
        const auto& g = std::get<scene::LinearGradient>(f[0].brush);
        // Two stops at the same offset make a hard edge. The pairs at 0.495 and 0.505 enclose the
        // seam, a black band 1 % of the card high, which is 1.2 px here.
        const std::vector<float> offsets = {0, 0.495f, 0.495f, 0.505f, 0.505f, 1};
        ASSERT_EQ(g.stops.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(g.stops[i].offset, offsets[i]);
        EXPECT_EQ(g.stops[2].color, scene::Color::black());
        EXPECT_EQ(g.stops[4].color, scene::Color::rgb8(0x18, 0x18, 0x1b));
        // The colon slot: 0.4 cw between the second and third cards, gaps of 8.
        EXPECT_NEAR(shape<scene::RoundedRect>(f[k.cards - 2]).rect.x0 - shape<scene::RoundedRect>(f[k.cards - 3]).rect.x0,
                    80 + 8 + 32 + 8, 1e-9);
        EXPECT_EQ(glyphs(s).size(), k.cards + 2);  // digits, the colon and the sub-label
    }
    // Gap 0: cards and the colon slot touch.
    const auto tight = fills(draw(c, config(c, {{"gap", 0}}), fonts, {}));
    EXPECT_DOUBLE_EQ(shape<scene::RoundedRect>(tight[1]).rect.x0, shape<scene::RoundedRect>(tight[0]).rect.x1);
}

TEST_F(TimeVisualScene, NixieTubesGlowAndHalo) {
    const auto& c = component::testing::registered_time_visual("nixie-tubes");
    const auto s = draw(c, config(c, {{"position", "bottom-left"}}), fonts, {});
    const auto f = fills(s);
    // Four tubes of two fills each, two colon dots of two fills each.
    ASSERT_EQ(f.size(), 12u);
    const double y = 1080 - 76.8 - 130;
    EXPECT_EQ(shape<scene::RoundedRect>(f[0]).rect, (scene::Rect{76.8, y, 76.8 + 84, y + 130}));
    EXPECT_NEAR(shape<scene::RoundedRect>(f[0]).radii.top_left, 25.2, 1e-12);
    const auto& glow = std::get<scene::RadialGradient>(f[1].brush);
    EXPECT_EQ(glow.end_radius, 42.0f);
    EXPECT_EQ(glow.stops[0].color.a, 115 / 255.0f);
    // The colon after two tubes and two gaps: dots at 38 % and 62 % of the tube.
    const double cx = 76.8 + 2 * 94 + 12.6;
    const auto halo = shape<scene::Circle>(f[4]), core = shape<scene::Circle>(f[5]);
    EXPECT_NEAR(halo.center.x, cx, 1e-9);
    EXPECT_NEAR(halo.center.y, y + 49.4, 1e-9);
    // The halo is three times as wide as its core.
    EXPECT_NEAR(halo.radius, 22.68, 1e-9);
    EXPECT_NEAR(core.radius, 7.56, 1e-9);
    EXPECT_NEAR(shape<scene::Circle>(f[6]).center.y, y + 80.6, 1e-9);
    // The last tube ends at 76.8 + 401.2.
    EXPECT_NEAR(shape<scene::RoundedRect>(f[10]).rect.x1, 76.8 + 401.2, 1e-9);

    // Each digit: six halo copies 2.6 px out at 60° steps, then the digit.
    const auto g = glyphs(s);
    // Four digits of seven runs each; the colon is made of circles and adds no glyphs.
    ASSERT_EQ(g.size(), 4u * 7);
    // The seventh run is the sharp digit. It comes after its halo copies so that it lies on top,
    // and its offset is the reference for theirs.
    const auto base = g[6].run.transform;
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        EXPECT_NEAR(g[i].run.transform.e - base.e, 2.6 * std::cos(a), 1e-9);
        EXPECT_NEAR(g[i].run.transform.f - base.f, 2.6 * std::sin(a), 1e-9);
        EXPECT_EQ(solid(g[i].run.brush).a, 102 / 255.0f);
    }
    EXPECT_EQ(solid(g[6].run.brush), scene::Color::rgb8(0xfe, 0xd7, 0xaa));
    EXPECT_EQ(base.e, 76.8);
    // A fifth tube adds two fills to the twelve.
    EXPECT_EQ(fills(draw(c, config(c), fonts, {.t = 6000})).size(), 14u);
}

TEST_F(TimeVisualScene, SevenSegmentPlateAndSegments) {
    const auto& c = component::testing::registered_time_visual("seven-seg");
    // 59.99 s must show 00:59: the seconds are cut, not rounded up to the next minute.
    const auto s = draw(c, config(c), fonts, {.t = 59.99});
    const auto f = fills(s);
    ASSERT_EQ(f.size(), 1u + 4 * 7 + 2);
    const auto plate = shape<scene::RoundedRect>(f[0]);
    // Four digits of 54 px, a 12.6 px colon, four gaps of 14 px and 28 px of padding on both sides
    // make 340.6.
    EXPECT_NEAR(plate.rect.width(), 340.6, 1e-9);
    EXPECT_NEAR(plate.rect.height(), 146, 1e-9);
    EXPECT_NEAR(plate.rect.x0, 1920 - 76.8 - 340.6, 1e-9);
    EXPECT_DOUBLE_EQ(plate.radii.top_left, 13.5);
    EXPECT_EQ(solid(f[0].brush), scene::Color::rgb8(0x1a, 0x08, 0x08));

    const scene::Color on = scene::Color::rgb8(0xef, 0x44, 0x44);
    // Unlit segments keep the lit colour at the default offAlpha of 0.08: 0.08 · 255 = 20.4,
    // stored as 20.
    const scene::Color off = {0xef / 255.0f, 0x44 / 255.0f, 0x44 / 255.0f, 20 / 255.0f};
    // "00:59": order a f b g e c d; 0 has no g, 5 no b and e, 9 no e.
    const std::vector<std::vector<bool>> lit = {
        {1, 1, 1, 0, 1, 1, 1}, {1, 1, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 0, 1, 1}, {1, 1, 1, 1, 0, 1, 1}};
    const double x0 = plate.rect.x0 + 28, yt = plate.rect.y0 + 28;
    std::size_t i = 1;
    for (int d = 0; d < 4; ++d) {
        // The two colon dots come between the second and third digits in the recorded order, so
        // the fill index has to skip them.
        if (d == 2) {
            EXPECT_EQ(shape<scene::Circle>(f[i]).radius, 0.07 * 90);
            EXPECT_EQ(solid(f[i].brush), on);
            i += 2;
        }
        for (int k = 0; k < 7; ++k, ++i) EXPECT_EQ(solid(f[i].brush), lit[d][k] ? on : off) << d << " " << k;
    }
    // Segment a of the first digit; f spans the gap between a and g exactly.
    const auto a = shape<scene::RoundedRect>(f[1]), fseg = shape<scene::RoundedRect>(f[2]);
    EXPECT_EQ(a.rect, (scene::Rect{x0 + 9, yt, x0 + 54 - 9, yt + 9}));
    EXPECT_EQ(a.radii, scene::RoundedRectRadii::uniform(2));
    // f starts where a ends, at 9 px, and stops at 40.5, the upper edge of a 9 px bar centred on
    // the digit's middle at 45 px.
    EXPECT_DOUBLE_EQ(fseg.rect.y0 - yt, 9);
    EXPECT_DOUBLE_EQ(fseg.rect.y1 - yt, 40.5);

    // offAlpha 0 still draws the unlit segments, fully transparent; above 1 counts as 1.
    EXPECT_EQ(solid(fills(draw(c, config(c, {{"offAlpha", 0}}), fonts, {}))[4].brush).a, 0.0f);
    EXPECT_EQ(solid(fills(draw(c, config(c, {{"offAlpha", 3}}), fonts, {}))[4].brush).a, 1.0f);
    // 100 minutes: one more digit cell and gap.
    const auto wide = fills(draw(c, config(c), fonts, {.t = 6000}));
    EXPECT_EQ(wide.size(), 1u + 5 * 7 + 2);
    EXPECT_NEAR(shape<scene::RoundedRect>(wide[0]).rect.width(), 340.6 + 54 + 14, 1e-9);
}

TEST_F(TimeVisualScene, AnalogWatchHandsFollowTheSong) {
    const auto& c = component::testing::registered_time_visual("analog-watch");
    const auto cfg = config(c, {{"position", "top-left"}});
    const double R = 130, cx = 206.8, cy = 206.8;
    // The last four lines drawn, after the 60 ticks: beat, hour, minute, second.
    const auto hands = [&](const Frame& f) {
        std::vector<scene::Line> lines;
        for (const auto& st : strokes(draw(c, cfg, fonts, f)))
            if (const auto* l = std::get_if<scene::Line>(&st.shape)) lines.push_back(*l);
        return std::vector<scene::Line>(lines.end() - 4, lines.end());
    };
    // Measures from twelve o'clock, clockwise positive; dy is negated because y grows downwards.
    // The result lies between −π and π, and rounding may give a half turn either sign, so those
    // checks take the absolute value.
    const auto angle = [](const scene::Line& l) { return std::atan2(l.p1.x - l.p0.x, -(l.p1.y - l.p0.y)); };

    const auto start = hands({.t = 0, .progress = 0});
    EXPECT_EQ(start[1].p0, (scene::Point{cx, cy}));
    for (const auto& h : start) EXPECT_NEAR(angle(h), 0, 1e-12);
    // The beat hand turns about the subdial's centre, 52 px below the middle of the watch; the
    // other hands start at the middle.
    EXPECT_EQ(start[0].p0, (scene::Point{cx, cy + 0.4 * R}));
    EXPECT_NEAR(start[1].p1.y, cy - 0.5 * R, 1e-12);

    const auto quarter = hands({.t = 15, .progress = 0.5});
    EXPECT_NEAR(angle(quarter[3]), kPi / 2, 1e-9);   // second hand at three
    // The hour hand makes one turn over the whole song and follows progress, not t. The second and
    // minute hands follow t, with turns of 60 s and 3600 s.
    EXPECT_NEAR(std::fabs(angle(quarter[1])), kPi, 1e-9);  // hour hand at six at half the song
    EXPECT_NEAR(std::fabs(angle(hands({.t = 1800})[2])), kPi, 1e-9);  // minute hand at six after 30 min

    // 60 fps, 120 bpm: fpb 30, half a turn at 0.25 s; at 30 fps (fpb 15) a full turn.
    EXPECT_NEAR(std::fabs(angle(hands({.t = 0.25, .fps = 60, .fpb = 30})[0])), kPi, 1e-9);
    EXPECT_NEAR(angle(hands({.t = 0.25, .fps = 30, .fpb = 15})[0]), 0, 1e-9);

    const auto s = draw(c, cfg, fonts, {.t = 4503});
    const auto g = glyphs(s);
    // Four numerals and the timecode, which is drawn last.
    ASSERT_EQ(g.size(), 5u);
    const auto clock = layout("75:03", {"anton", text::Align::Center, 13, 1, 2.6, 260});
    EXPECT_EQ(ids(g[4].run), ids(clock));
    // Centred in the upper half of the face (the 6 sits below the subdial).
    EXPECT_DOUBLE_EQ(g[4].run.transform.f, 76.8 + 130 - 0.4 * 130 - clock.height / 2.0);
    // The timecode is drawn at 60 % opacity: 0.6 · 255 = 153.
    EXPECT_EQ(solid(g[4].run.brush).a, 153 / 255.0f);
    const auto watch = fills(s);
    const auto& bezel = std::get<scene::LinearGradient>(watch[0].brush);
    EXPECT_EQ(bezel.start, (scene::Point{76.8, 76.8}));
    EXPECT_EQ(bezel.stops[1].color, scene::Color::rgb8(0xa8, 0xa2, 0x9e));
}

// Wherever the hands stand, the timecode lies whole on a plate of the face's
// colour drawn over them: at the start (every hand up, through the digits),
// at 1:39, a quarter in and past the hour.
TEST_F(TimeVisualScene, AnalogWatchTimecodeLiesOnAPlateOverTheHands) {
    const auto& c = component::testing::registered_time_visual("analog-watch");
    const auto cfg = config(c);
    // The plate is recognised by its colour, read from the same config that the watch is drawn
    // with, so a changed default does not affect the test.
    const auto face = tvs::color(cfg, "faceColor");
    for (const auto& f : {Frame{.t = 0, .progress = 0}, Frame{.t = 99, .duration = 100, .progress = 0.99},
                          Frame{.t = 900, .duration = 3600, .progress = 0.25}, Frame{.t = 4503, .duration = 4600}}) {
        SCOPED_TRACE(f.t);
        const auto s = draw(c, cfg, fonts, f);
        const auto& commands = s.commands();
        // Both become command indexes: the last straight line stroked, and the last text. The loop
        // keeps overwriting them, so the final match wins.
        std::size_t last_hand = 0, clock = 0;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (const auto* st = std::get_if<scene::StrokeCmd>(&commands[i]); st && std::holds_alternative<scene::Line>(st->shape))
                last_hand = i;
            if (std::holds_alternative<scene::DrawGlyphs>(commands[i])) clock = i;  // the timecode is the last text
        }
        // Only fills after the last hand and before the timecode can be the plate: an earlier one
        // would have hands drawn across it, a later one would cover the digits. A share of 0 means
        // that no ink of the timecode lies outside it. std::get throws if a fill passed to it has
        // a gradient brush, so the plate must remain a plain colour.
        EXPECT_EQ(component::testing::ink::share_off(s, clock, last_hand + 1, clock, [&](const scene::Fill& fill) {
                      return std::get<scene::Color>(fill.brush) == face;
                  }),
                  0.0);
    }
}

}  // namespace
