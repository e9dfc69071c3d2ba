// The shared time-visual rules: reads, colours, placement, clock texts, the
// beat pulse and text centred on a point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "component/time_visuals/conventions.h"
#include "text/font_ctx.h"
#include "util/numeric.h"

namespace tv = component::time_visuals;

namespace {

// NaN compares false with every number, so a plain min or max clamp can let it through. The tests
// feed it to the counts, alphas, clock texts, percentages and arcs, which must each give a fixed
// result for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A key that is absent or holds the wrong kind of value doesn't throw. It reads as the neutral
// value of the asked type: 0, empty text, false or black.
TEST(TimeVisualConventions, ConfigurationReadsFallBack) {
    // The library stores 7, -3 and 2.5 as three different number kinds (unsigned, signed and
    // floating), so the three numeric reads below each take a different path to a double.
    const auto cfg = nlohmann::json::parse(
        R"({"u": 7, "i": -3, "f": 2.5, "s": "top-left", "n": null, "t": true, "o": 1, "c": " ##0A0b0C ", "bad": "#fff"})");
    EXPECT_EQ(tv::number(cfg, "u"), 7);
    EXPECT_EQ(tv::number(cfg, "i"), -3);
    EXPECT_EQ(tv::number(cfg, "f"), 2.5);
    EXPECT_EQ(tv::number(cfg, "s"), 0);
    EXPECT_EQ(tv::number(cfg, "missing"), 0);
    EXPECT_EQ(tv::text(cfg, "s"), "top-left");
    EXPECT_EQ(tv::text(cfg, "u"), "");
    EXPECT_TRUE(tv::flag(cfg, "t"));
    EXPECT_FALSE(tv::flag(cfg, "o"));  // only JSON true counts
    EXPECT_FALSE(tv::flag(cfg, "missing"));
    // Surrounding blanks, a doubled hash and mixed letter case are all tolerated: 0A, 0b and 0C
    // read as 10, 11 and 12.
    EXPECT_EQ(tv::color(cfg, "c"), scene::Color::rgb8(10, 11, 12));
    // The three-digit short form isn't expanded to six digits. It counts as unreadable and gives
    // black.
    EXPECT_EQ(tv::color(cfg, "bad"), scene::Color::black());
    EXPECT_EQ(tv::color(cfg, "u"), scene::Color::black());
    // A configuration that isn't an object at all reads like one without the key.
    EXPECT_EQ(tv::number(nlohmann::json::array(), "u"), 0);
}

// A count is the value rounded to the nearest whole number, then held between the given lower
// bound and kMaxCount.
TEST(TimeVisualConventions, CountsRoundHalfAwayAndAreBounded) {
    // The tie goes up to 3. Rounding to even would give 2, which the lower bound of 2 would also
    // let pass, so the expected 3 tells the two apart.
    EXPECT_EQ(tv::count(2.5, 2), 3u);
    EXPECT_EQ(tv::count(1, 2), 2u);
    EXPECT_EQ(tv::count(30.5, 1), 31u);
    // Negative and NaN values must be caught before the conversion to unsigned, since neither has
    // a meaningful unsigned value. Both end at the lower bound.
    EXPECT_EQ(tv::count(-4, 1), 1u);
    EXPECT_EQ(tv::count(kNaN, 1), 1u);
    // 1e12 doesn't fit 32 bits, so the upper bound too has to be applied while the value is still
    // a double.
    EXPECT_EQ(tv::count(1e12, 1), component::kMaxCount);
}

// An alpha is clamped to 0..1 and snapped to the nearest of the 256 byte levels. For 0.7 that is
// 0.7 × 255 = 178.5, which rounds up to 179, and the result is 179 / 255 as a float. The
// comparisons are exact, so the division has to be done in float as well.
TEST(TimeVisualConventions, AlphasAreQuantised) {
    EXPECT_EQ(tv::qa(0.7), 179 / 255.0f);
    EXPECT_EQ(tv::qa(0.45), 115 / 255.0f);
    EXPECT_EQ(tv::qa(0.12), 31 / 255.0f);
    EXPECT_EQ(tv::qa(1.3), 1.0f);
    EXPECT_EQ(tv::qa(-0.2), 0.0f);
    EXPECT_EQ(tv::qa(kNaN), 0.0f);
    // The colour channels are quantised along with the alpha: 0.5 gives 127.5 and so 128, 0.2
    // gives 51, and 1.2 is cut to 1. The asked alpha 0.2 also lands on 51.
    const auto c = tv::at_alpha(scene::Color{0.5f, 0.2f, 1.2f, 1}, 0.2);
    EXPECT_EQ(c, (scene::Color{128 / 255.0f, 51 / 255.0f, 1, 51 / 255.0f}));
}

// One placement on a 1920 by 1080 surface: the position word, the size of the box, the margin as a
// fraction of the surface width, and the expected top-left corner of the box.
struct PlaceCase {
    const char* position;
    double w, h, margin;
    double x, y;
};

// With margin 0.04 the inset is 0.04 × 1920 = 76.8 on both axes. A right-hand box of width 220
// starts at 1920 - 76.8 - 220 = 1623.2, and a bottom one of height 220 at 1080 - 76.8 - 220 =
// 783.2. A centred box ignores the margin across: (1920 - 400) / 2 = 760. Words that match nothing
// fall to bottom centre.
TEST(TimeVisualConventions, PlacementByPosition) {
    const PlaceCase cases[] = {
        {"top-left", 100, 50, 0.04, 76.8, 76.8},  // the vertical margin comes from the width
        {"bottom-right", 220, 220, 0.04, 1623.2, 783.2},
        {"bottom-center", 400, 100, 0.04, 760, 903.2},
        {"top-right", 400, 100, 0.04, 1443.2, 76.8},
        {"top-center", 400, 100, 0.04, 760, 76.8},
        {"left", 100, 100, 0.04, 76.8, 903.2},       // a bare word counts by its end
        {"right", 400, 100, 0.04, 1443.2, 903.2},
        {"top", 400, 100, 0.04, 760, 76.8},
        {"TOP-LEFT", 400, 100, 0.04, 760, 903.2},    // case-sensitive: bottom centre
        {"", 400, 100, 0.04, 760, 903.2},
        {"middle", 400, 100, 0.04, 760, 903.2},
        {"top-left", 100, 50, 0.05, 96, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const auto p = tv::place(c.position, c.w, c.h, 1920, 1080, c.margin);
        // The expected corners are decimal fractions reached through several subtractions, so they
        // are compared to within a few units in the last place and not bit for bit.
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
}

// A time in seconds and its expected text in each of the four clock formats.
struct ClockCase {
    double v;
    const char *m_ss, *mm_ss, *m_ss_cc, *h_mm_ss;
};

// Times are cut down, not rounded: 59.999 stays at 0:59 and 0:59.99, so a clock doesn't show a
// second before it is reached. The minute formats have no hour to carry into, so 4503.999 s is
// 75:03 there and 1:15:03 only in the hour format. Negative and non-finite times read as zero.
TEST(TimeVisualConventions, ClockTexts) {
    const ClockCase cases[] = {
        {0, "0:00", "00:00", "0:00.00", "0:00:00"},
        {-5, "0:00", "00:00", "0:00.00", "0:00:00"},
        {kNaN, "0:00", "00:00", "0:00.00", "0:00:00"},
        {kInf, "0:00", "00:00", "0:00.00", "0:00:00"},
        {4503.999, "75:03", "75:03", "75:03.99", "1:15:03"},
        {61.25, "1:01", "01:01", "1:01.25", "0:01:01"},
        {3725.5, "62:05", "62:05", "62:05.50", "1:02:05"},
        {59.999, "0:59", "00:59", "0:59.99", "0:00:59"},
        {65.378, "1:05", "01:05", "1:05.37", "0:01:05"},
        {65.9, "1:05", "01:05", "1:05.90", "0:01:05"},
        {6000, "100:00", "100:00", "100:00.00", "1:40:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(tv::m_ss(c.v), c.m_ss);
        EXPECT_EQ(tv::mm_ss(c.v), c.mm_ss);
        EXPECT_EQ(tv::m_ss_cc(c.v), c.m_ss_cc);
        EXPECT_EQ(tv::h_mm_ss(c.v), c.h_mm_ss);
    }
    // Past the end of the song the remaining time is zero, not negative.
    EXPECT_EQ(tv::minus(tv::m_ss(tv::remaining(100, 90))), "-0:00");
    // The last argument picks the spacing around the slash, one blank on each side or two.
    EXPECT_EQ(tv::pair("1:05", "3:40", false), "1:05 / 3:40");
    // Percentages round to the nearest whole, unlike the clock texts: 12.5 goes away from zero to
    // 13. The fraction is held to 0..1, so 1.7 gives 100, and NaN gives 0.
    EXPECT_EQ(tv::percent(0.125), 13);
    EXPECT_EQ(tv::percent(1.7), 100);
    EXPECT_EQ(tv::percent(kNaN), 0);
    EXPECT_EQ(tv::pair("1:05", "3:40", true), "1:05  /  3:40");
}

// Ties go away from zero unless Ties::Even is asked for. 12.5, 13.5 and 0.25 are exact in binary,
// so they are true ties and the two modes can be told apart. 13.5 goes to 14 in both. With one
// decimal 12.5 isn't a tie at all and stays as it is.
TEST(TimeVisualConventions, FixedNumbersRoundTiesAsAsked) {
    EXPECT_EQ(tv::fixed(12.5, 0), "13");
    EXPECT_EQ(tv::fixed(12.5, 0, tv::Ties::Even), "12");
    EXPECT_EQ(tv::fixed(13.5, 0, tv::Ties::Even), "14");
    EXPECT_EQ(tv::fixed(0.25, 1), "0.3");
    EXPECT_EQ(tv::fixed(0.25, 1, tv::Ties::Even), "0.2");
    EXPECT_EQ(tv::fixed(12.5, 1, tv::Ties::Even), "12.5");
}

// The pulse is (1 - phase) raised to the last argument, where phase is how far the frame lies into
// a period of fpb times the number of beats. It starts at 1 on the first frame of a period and
// falls towards 0. Frame 7 at 14 frames a beat has phase 0.5, hence 0.5 to the 4th = 0.0625.
TEST(TimeVisualConventions, BeatPulse) {
    // fpb 0.5 gives a period of one frame: every frame is a pulse's first.
    for (std::uint32_t f : {0u, 1u, 7u}) EXPECT_EQ(tv::beat_pulse(f, 0.5f, 1, 4), 1.0);
    EXPECT_EQ(tv::beat_pulse(0, 15, 1, 4), 1.0);
    // Frame 30 is exactly two beats of 15, so the phase has wrapped to 0 and the pulse is full
    // again.
    EXPECT_DOUBLE_EQ(tv::beat_pulse(30, 15, 1, 4), 1.0);
    EXPECT_DOUBLE_EQ(tv::beat_pulse(7, 14, 1, 4), 0.0625);  // half a beat later
    EXPECT_DOUBLE_EQ(tv::beat_pulse(30, 15, 4, 1), 0.5);     // once a bar: halfway through it
    EXPECT_DOUBLE_EQ(tv::pulse_period(0.5f, 4), 2.0);        // the floor of 1 applies after the beats
    // A zero or NaN beat length becomes 1, which keeps the divisions by it finite.
    EXPECT_EQ(tv::fpb(0), 1.0);
    EXPECT_EQ(tv::fpb(std::numeric_limits<float>::quiet_NaN()), 1.0);
    EXPECT_DOUBLE_EQ(tv::beats(45, 15), 3.0);
}

// The hash is the fractional part of |sin(x) × 43758.5453|. The expected value is worked out from
// the formula, with the absolute value taken before the floor. Since the result depends on x
// alone, drawings built on it look the same at each render.
TEST(TimeVisualConventions, HashIsTheSineHash) {
    EXPECT_DOUBLE_EQ(tv::hash01(0), 0);
    const double v = std::fabs(std::sin(1.7) * 43758.5453);
    EXPECT_DOUBLE_EQ(tv::hash01(1.7), v - std::floor(v));
}

// Laying text out with centre alignment already puts an offset of half the spare measure before
// the line. The x given to the drawing must therefore take off half the measure, not half the
// text: 300 - 1920 / 2 = -660.
TEST(TimeVisualConventions, TextCentredOnAPoint) {
    text::FontCtx fonts;
    const tv::TextStyle style{"anton", text::Align::Center, 40, 1, 0, 1920};
    const auto clock = tv::lay_out(fonts, "3:07", style);
    ASSERT_EQ(clock.lines.size(), 1u);
    const auto& line = clock.lines[0];
    // A measure far wider than the text: the line's middle still lands on c.
    const double x = tv::centred_x(clock, 300, 1920);
    EXPECT_NEAR(x + line.offset + line.width / 2, 300, 1e-3);

    // A line wider than its measure stays whole; the clock family still centres it.
    const auto wide = tv::lay_out(fonts, "3:07", {"anton", text::Align::Center, 40, 1, 0, 10});
    // The cases below only mean something if the line really overflows its measure of 10, so the
    // test stops here if it doesn't.
    ASSERT_GT(wide.width, 10);
    EXPECT_NEAR(tv::centred_x(wide, 300, 10) + wide.lines[0].offset + wide.width / 2, 300, 1e-3);
    // AtStart keeps the plain rule of centre minus half the measure, 300 - 10 / 2 = 295, and
    // ignores how far the line sticks out.
    EXPECT_EQ(tv::centred_x(wide, 300, 10, tv::WideLine::AtStart), 295);

    scene::Scene s;
    tv::draw_centred(s, clock, 300, 20, 1920, scene::Color::white());
    // The scene must hold a command before the first one is taken, and std::get throws if that
    // command isn't a glyph run.
    ASSERT_FALSE(s.empty());
    const auto& run = std::get<scene::DrawGlyphs>(s.commands()[0]).run;
    // The exact comparison shows that the transform is a pure translation by centre minus half the
    // measure, with y passed through as given.
    EXPECT_EQ(run.transform, scene::Affine::translate(300 - 960, 20));
    EXPECT_EQ(std::get<scene::Color>(run.brush), scene::Color::white());
}

// The corner radius is the smaller of the asked one and half the shorter side. At 80 by 10 that is
// min(8, 5) = 5. Sides count by their absolute value, so a width of -80 gives the same 5, and an
// empty box gives 0.
TEST(TimeVisualConventions, RoundedCornersStayWithinHalfTheShorterSide) {
    EXPECT_EQ(tv::rounded(0, 0, 80, 120, 8).radii.top_left, 8);
    EXPECT_EQ(tv::rounded(0, 0, 80, 10, 8).radii.top_left, 5);
    EXPECT_EQ(tv::rounded(0, 0, -80, 10, 8).radii.top_left, 5);
    EXPECT_EQ(tv::rounded(0, 0, 0, 0, 8).radii.top_left, 0);
}

}  // namespace

namespace {

// The width is a minimum that counts the sign and the decimals. -42 at width 5 gets two zeros
// after its minus, and 1234.5, already six characters long, stays whole. Rounding comes before
// padding: 12.25 at one decimal is a tie that goes to the even 12.2, then gets one blank to reach
// five. For infinity only the first character is compared.
TEST(TimeVisualConventions, PaddedAndWidthFormats) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {tv::padded(42, 5), "00042"},                                          // "{:05}"
        {tv::padded(-42, 5), "-0042"},                                         // zeros after the sign
        {tv::padded(123456, 5), "123456"},                                     // never cut
        {tv::padded(7, 3, tv::Fill::Blanks), "  7"},                           // "{:>3}"
        {tv::fixed(12.5, 0, tv::Ties::Even, 4, tv::Fill::Zeros), "0012"},     // "{:04.0}", tie to even
        {tv::fixed(13.5, 0, tv::Ties::Even, 4, tv::Fill::Zeros), "0014"},
        {tv::fixed(-3.4, 0, tv::Ties::Even, 4, tv::Fill::Zeros), "-003"},
        {tv::fixed(12.25, 1, tv::Ties::Even, 5, tv::Fill::Blanks), " 12.2"},  // "{:>5.1}"
        {tv::fixed(1234.5, 1, tv::Ties::Even, 5, tv::Fill::Blanks), "1234.5"},
        {tv::fixed(std::numeric_limits<double>::infinity(), 0, tv::Ties::Even, 4, tv::Fill::Zeros).substr(0, 1),
         " "},  // no zeros before an infinity
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// phase is the part of the current beat already passed, index the number of whole beats before it,
// and bar the length of four beats in frames. Frame 31 at 15 frames a beat is two whole beats and
// one frame, so index 2 and phase 1/15.
TEST(TimeVisualConventions, BeatPhaseIndexAndPeriodsOnF) {
    struct Case {
        std::uint32_t frame;
        float fpb;
        double phase, index, bar;
    };
    // F = max(fpb, 1): at fpb 0.5 every frame is a beat and a bar is 4 frames,
    // where pulse_period's floor after the product would give 2.
    const Case cases[] = {
        {0, 0.5f, 0, 0, 4},    {1, 0.5f, 0, 1, 4},        {7, 0.5f, 0, 7, 4},
        {0, 15, 0, 0, 60},     {7, 15, 7 / 15.0, 0, 60},  {31, 15, 1 / 15.0, 2, 60},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tv::beat_phase(c.frame, c.fpb), c.phase) << c.frame << " " << c.fpb;
        EXPECT_EQ(tv::beat_index(c.frame, c.fpb), c.index) << c.frame << " " << c.fpb;
        EXPECT_EQ(tv::beat_period(c.fpb, 4), c.bar);
    }
    // The two periods differ in where the floor of 1 is applied. pulse_period takes max(0.5 × 4,
    // 1) = 2, while beat_period takes max(0.5, 1) × 4 = 4. They agree once a beat lasts at least
    // one frame.
    EXPECT_EQ(tv::pulse_period(0.5f, 4), 2.0);
    EXPECT_EQ(tv::beat_period(0.5f, 2), 2.0);  // a blink every other beat
}

TEST(TimeVisualConventions, CountsWithinTheirOwnBounds) {
    struct Case {
        double value;
        std::uint32_t lo, hi, want;
    };
    const Case cases[] = {
        {2.5, 3, 24, 3},  {9.5, 3, 24, 10}, {1e9, 3, 24, 24}, {-3, 1, 8, 1},
        {std::nan(""), 2, 12, 2}, {6, 2, 12, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::count(c.value, c.lo, c.hi), c.want) << c.value;
}

// The editorial inset is 96 on a 1920 wide surface, again taken from the width on both axes.
TEST(TimeVisualConventions, EditorialMarginAndNarrowedSizes) {
    EXPECT_EQ(tv::place("top-left", 400, 100, 1920, 1080, tv::kEditorialMargin), (scene::Point{96, 96}));
    EXPECT_EQ(tv::place("bottom-right", 400, 100, 1920, 1080, tv::kEditorialMargin),
              (scene::Point{1920 - 96 - 400, 1080 - 96 - 100}));
    // f32 passes a double through float and back, so 0.1 comes out as the float nearest to it,
    // which isn't the double 0.1. Values beyond the float range become infinity with their sign
    // kept.
    EXPECT_EQ(tv::f32(0.1), static_cast<double>(0.1f));
    EXPECT_EQ(tv::f32(1e300), std::numeric_limits<double>::infinity());
    EXPECT_EQ(tv::f32(-1e300), -std::numeric_limits<double>::infinity());
}

// n segments give n + 1 points, both ends included. From 0 to pi in two steps around (10, 20) with
// radius 5 the points are (15, 20), (10, 25) and (5, 20).
TEST(TimeVisualConventions, ArcPointsAndPolylines) {
    const auto pts = tv::arc_points(10, 20, 5, 0, std::numbers::pi, 2);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0].x, 15, 1e-12);
    EXPECT_NEAR(pts[1].y, 25, 1e-12);
    EXPECT_NEAR(pts[2].x, 5, 1e-12);
    // Zero segments are raised to one, so there are still two end points and no division by zero.
    // The huge count on the next line is cut to kMaxCount, which bounds the memory taken.
    EXPECT_EQ(tv::arc_points(0, 0, 1, 0, 1, 0).size(), 2u);
    EXPECT_EQ(tv::arc_points(0, 0, 1, 0, 1, 1u << 30).size(), component::kMaxCount + 1);
    const auto path = tv::polyline(pts, true);
    // Three points give a move and two lines, and closing adds a fourth verb.
    EXPECT_EQ(path.verbs.size(), 4u);
    EXPECT_EQ(path.verbs.back(), scene::Path::Verb::Close);
    // Without points there is no move to close back to, so asking for a closed path still gives an
    // empty one.
    EXPECT_TRUE(tv::polyline({}, true).empty());
}

}  // namespace

namespace {

// Each channel is a + (e - a) × k, rounded and held to 0..255. From black to 0xf9 at one half it
// is 124.5, which goes to 125. At k = 2 the channels overshoot to 510 or -255 and stop at 255 or
// 0, so they don't wrap round the byte.
TEST(TimeVisualConventions, RoundedColourMix) {
    const anim::Rgb black{}, dusk{0xf9, 0x73, 0x16}, dawn{0xfb, 0xbf, 0x24};
    struct Case {
        anim::Rgb a, e;
        double k;
        scene::Color want;
    };
    const Case cases[] = {
        {dawn, dusk, 0, scene::Color::rgb8(0xfb, 0xbf, 0x24)},
        {dawn, dusk, 1, scene::Color::rgb8(0xf9, 0x73, 0x16)},
        // A bad dawn colour reads black: the mix fades up from black; 0.5 × 0x73 = 57.5 rounds away to 58.
        {black, dusk, 0.5, scene::Color::rgb8(125, 58, 11)},
        {black, {255, 255, 255}, 0.5, scene::Color::rgb8(128, 128, 128)},
        // Beyond the ends the channels stay within a byte; NaN gives 0.
        {black, {255, 255, 255}, 2, scene::Color::rgb8(255, 255, 255)},
        {{255, 255, 255}, black, 2, scene::Color::rgb8(0, 0, 0)},
        {dawn, dusk, std::nan(""), scene::Color::rgb8(0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::mix_rounded(c.a, c.e, c.k), c.want) << c.k;
}

// frac cuts towards zero and fract takes the floor. For -0.25 the whole parts are 0 and -1, which
// leaves -0.25 and 0.75. Only fract can serve as a phase for negative input, because its result
// isn't negative.
TEST(TimeVisualConventions, FracKeepsTheSignWhereFractDoesNot) {
    const struct {
        double x, frac, fract;
    } cases[] = {{-0.25, -0.25, 0.75}, {2.75, 0.75, 0.75}, {-3, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tv::frac(c.x), c.frac) << c.x;
        EXPECT_DOUBLE_EQ(tv::fract(c.x), c.fract) << c.x;
    }
}

// Both helpers answer where to put the translation. Start-aligned text needs only its own width,
// while centred text carries an offset that depends on the measure and has to be taken off again.
TEST(TimeVisualConventions, StartAlignedAndBoxedLines) {
    text::FontCtx fonts;
    const auto start = tv::lay_out(fonts, "12:05", {"oswald", text::Align::Start, 30, 1, 0, 600});
    ASSERT_GT(start.width, 0);
    // A start-aligned line begins at the translation, so centring it on 200 shifts by half its width alone.
    EXPECT_DOUBLE_EQ(tv::start_centred_x(start, 200), 200 - start.width / 2.0);
    EXPECT_NEAR(tv::start_centred_x(start, 200) + start.lines[0].offset + start.width / 2.0, 200, 1e-3);

    // A centred line whose box is put at x = 50 begins at 50 whatever its measure.
    const auto centred = tv::lay_out(fonts, "12:05", {"oswald", text::Align::Center, 30, 1, 0, 600});
    EXPECT_NEAR(tv::boxed_x(centred, 50, 600) + centred.lines[0].offset, 50, 1e-3);
    const auto wide = tv::lay_out(fonts, "12:05", {"oswald", text::Align::Center, 30, 1, 0, 10});
    ASSERT_GT(wide.width, 10);
    // The line overflows its measure here, so there is no spare room to take off and the asked x
    // comes back as it is.
    EXPECT_DOUBLE_EQ(tv::boxed_x(wide, 50, 10), 50);
}

}  // namespace

namespace {

TEST(TimeVisualConventions, ArcSegmentsFollowTheSweep) {
    // 64 segments a full turn, at least 2 and at most 96; nothing without a radius or a width.
    const double turn = 2 * std::numbers::pi;
    const struct {
        double radius, start, end, width;
        std::size_t points;  // 0: nothing drawn
    } cases[] = {
        {10, 0, turn, 2, 65},          {10, -turn / 4, 3 * turn / 4, 2, 65}, {10, 0, 1e-6, 2, 3},
        {10, 0, 0, 2, 3},              {10, turn, 0, 2, 65},                 {10, 0, 0.34 * turn, 1, 23},
        {10, 0, 3 * turn, 2, 97},      {0, 0, turn, 2, 0},                   {-1, 0, turn, 2, 0},
        {10, 0, turn, 0, 0},           {kNaN, 0, turn, 2, 0},
    };
    for (const auto& c : cases) {
        scene::Scene s;
        tv::arc(s, scene::Color::white(), 5, 6, c.radius, c.start, c.end, c.width);
        // A radius that is zero, negative or NaN, or a width of zero, must leave the scene without
        // any command, not with an empty stroke.
        if (c.points == 0) {
            EXPECT_TRUE(s.commands().empty()) << c.radius << " " << c.width;
            continue;
        }
        ASSERT_EQ(s.commands().size(), 1u);
        const auto& st = std::get<scene::StrokeCmd>(s.commands()[0]);
        const auto& pts = std::get<scene::Path>(st.shape).points;
        ASSERT_EQ(pts.size(), c.points) << c.start << " " << c.end;
        // The first and last points must lie on the asked angles about the centre (5, 6), however
        // the sweep was divided.
        EXPECT_NEAR(pts.front().x, 5 + c.radius * std::cos(c.start), 1e-12);
        EXPECT_NEAR(pts.back().y, 6 + c.radius * std::sin(c.end), 1e-12);
        EXPECT_EQ(st.style, scene::Stroke::make(c.width));
    }
}

}  // namespace

namespace {

// Closing adds a verb but no point, so three corners give four verbs and the last point is still
// the last corner.
TEST(TimeVisualConventions, PolygonClosesItsPoints) {
    const auto p = tv::polygon({{0, 0}, {4, 0}, {2, 3}});
    using V = scene::Path::Verb;
    EXPECT_EQ(p.verbs, (std::vector<V>{V::Move, V::Line, V::Line, V::Close}));
    EXPECT_EQ(p.points.back(), (scene::Point{2, 3}));
    EXPECT_TRUE(tv::polygon({}).empty());
}

}  // namespace

namespace {

// The width of `s` on one row in `style`, whatever its measure.
double row_width(text::FontCtx& fonts, std::string_view s, tv::TextStyle style) {
    // The style was passed by value, so widening its measure here leaves the caller's style alone.
    // At this measure the texts used below stay on one row, so the width is that of the whole
    // text.
    style.max_width = 1e9;
    return tv::lay_out(fonts, s, style).width;
}

// Wrapped lines can each be narrower than the measure, so a check on the wrapped layout would find
// nothing to shrink. The fit has to come from the width of the text on a single row.
TEST(TimeVisualConventions, FittedShrinksARowItsMeasureWouldWrap) {
    text::FontCtx fonts;
    // A measure narrower than the row: the row, not its wrapped lines, is
    // what must fit, and the fitted style sets it on one line.
    const std::string clock = tv::pair("120:00", "125:00", true);
    const tv::TextStyle style{"oswald", text::Align::Center, 40, 1, 0.8, 180};
    // This makes sure the text does wrap at its first size. Without that the shrinking below
    // wouldn't be put to the test.
    ASSERT_GT(tv::lay_out(fonts, clock, style).lines.size(), 1u);
    const auto fit = tv::fitted(fonts, clock, style, 180);
    EXPECT_LT(fit.size, style.size);
    // Letter spacing shrinks in step with the size, keeping the ratio 0.8 / 40 = 0.02. If it
    // stayed fixed, the text would look looser as it got smaller.
    EXPECT_DOUBLE_EQ(fit.letter_spacing / fit.size, style.letter_spacing / style.size);
    EXPECT_LE(row_width(fonts, clock, fit), 180);
    // The lower limit, 0.95 × 180 = 171, keeps the fit from shrinking the text much further than
    // it needs to.
    EXPECT_GT(row_width(fonts, clock, fit), 0.95 * 180);
    EXPECT_EQ(tv::lay_out(fonts, clock, fit).lines.size(), 1u);
    // A row that fits keeps its style to the pixel.
    const auto kept = tv::fitted(fonts, "3:07", style, 180);
    EXPECT_EQ(kept.size, style.size);
    EXPECT_EQ(kept.letter_spacing, style.letter_spacing);
    EXPECT_EQ(kept.max_width, style.max_width);
}

// Digits can differ in width, so the end time of a song needn't be its widest text. The size is
// chosen once from the end time, yet has to hold for the times before it. Otherwise the size would
// have to change while the clock runs.
TEST(TimeVisualConventions, ATimeFittedForTheSongFitsOnEveryFrame) {
    text::FontCtx fonts;
    struct Case {
        std::string (*format)(double);
        double song;
    };
    for (const char* font : {"oswald", "poppins", "pacifico"})
        for (const auto& c : {Case{tv::m_ss, 4}, Case{tv::m_ss, 630}, Case{tv::m_ss, 65 * 60}, Case{tv::m_ss_cc, 7500},
                              Case{tv::m_ss, 36000}, Case{tv::h_mm_ss, 36000}}) {
            const tv::TextStyle style{font, text::Align::Center, 30, 1, 1.2, 400};
            const double room = 80;
            const auto fit = tv::fitted_time(fonts, c.format(c.song), style, room);
            // Every time of the song, at each whole second of its last ten
            // minutes and of its first, and at the end.
            double widest = 0;
            // The step is one second near both ends and a 97th of the song in between, about 371 s
            // for ten hours, which keeps the loop short.
            for (double t = 0; t <= c.song; t += t < 600 || t >= c.song - 600 ? 1 : c.song / 97)
                widest = num::max(widest, row_width(fonts, c.format(t), fit));
            // After the coarse steps t may jump past the exact end, so the end time is measured on
            // its own.
            widest = num::max(widest, row_width(fonts, c.format(c.song), fit));
            EXPECT_LE(widest, room) << font << " " << c.song;
            // The width used for planning must itself fit the room after the shrink, not just the
            // times that were sampled.
            EXPECT_LE(tv::widest_time_width(fonts, c.format(c.song), fit), room) << font << " " << c.song;
        }
    // A short song's time that fits keeps the size it was given.
    const tv::TextStyle big{"oswald", text::Align::Center, 30, 1, 1.2, 400};
    EXPECT_EQ(tv::fitted_time(fonts, tv::m_ss(4), big, 200).size, 30);
    EXPECT_LT(tv::fitted_time(fonts, tv::m_ss(36000), big, 60).size, 30);
}

// Each digit is replaced by the widest one of the font and the other characters keep their places.
// The result has the shape of the original text and is an upper limit for the width of times of
// that shape.
TEST(TimeVisualConventions, WidestDigitsTakeTheFontsWidestDigit) {
    text::FontCtx fonts;
    const tv::TextStyle style{"poppins", text::Align::Start, 40, 1, 0, 400};
    const auto widest = tv::widest_digits(fonts, "10:07.5%", style);
    ASSERT_EQ(widest.size(), 8u);
    EXPECT_EQ(widest.substr(2, 1), ":");
    EXPECT_EQ(widest.substr(5, 1), ".");
    EXPECT_EQ(widest.substr(7, 1), "%");
    const char d = widest[0];
    // These are the places of the digits in 10:07.5%, and all of them must hold the same
    // character.
    for (const std::size_t i : {0, 1, 3, 4, 6}) EXPECT_EQ(widest[i], d);
    // Letter spacing is 0 in this style, so the widths compare the digits alone.
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_LE(row_width(fonts, std::string(1, c), style), row_width(fonts, std::string(1, d), style)) << c;
}

}  // namespace
