// The frame pattern's clock, colour mixing and bounds, and the spool and
// trace helpers, read back from their results and the recorded scene.
#include "component/backgrounds/frame_pattern.h"
#include "component/member_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "component/backgrounds/spool_traces.h"
#include "text/font_ctx.h"

namespace {

namespace frame = component::backgrounds::frame;
using scene::Color;
using scene::Point;

frame::Tempo clock_at(std::uint32_t frame_number, float fpb, double speed) {
    static text::FontCtx fonts;
    static const nlohmann::json config = nlohmann::json::object();
    const component::DrawCtx ctx{config, fonts, 0, 0, 0, 1920, 1080, frame_number, 30, fpb};
    return frame::tempo(ctx, speed);
}

TEST(BackgroundFramePattern, TempoClock) {
    struct Case {
        std::uint32_t frame;
        float fpb;
        double speed, k, period, pulse;
    };
    const Case cases[] = {
        {0, 15, 1, 3, 15, 1},            // frame 0 starts a period
        {15, 15, 1, 3, 15, 1},           // and so does every beat
        {5, 20, 1, 2, 20, 0.5625},       // (1 − 5/20)²
        {5, 20, 2, 1, 10, 0.5},          // a faster speed, a shorter period
        {7, 0.5f, 1, 3, 1, 1},           // fpb below 1 counts as 1: every frame is a beat
        {7, 15, 0, 1, 1500, 1 - 7 / 1500.0},  // speed 0: the period divides by 0.01
        {7, 15, -2, 1, 1500, 1 - 7 / 1500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto t = clock_at(c.frame, c.fpb, c.speed);
        EXPECT_DOUBLE_EQ(t.period, c.period);
        EXPECT_DOUBLE_EQ(t.pulse(c.k), c.pulse);
        EXPECT_DOUBLE_EQ(t.beats, c.frame / std::fmax(static_cast<double>(c.fpb), 1.0));
    }
}

TEST(BackgroundFramePattern, NumbersAndColours) {
    EXPECT_EQ(frame::unit(1920, 1080), 10.8);
    EXPECT_EQ(frame::unit(0, 1080), 0);
    EXPECT_EQ(frame::wrap(-0.25, 1), 0.75);
    EXPECT_EQ(frame::wrap(2.5, 1.2), std::fmod(2.5, 1.2));
    EXPECT_EQ(frame::wrap(-1e-20, 1), 0);  // never m itself
    EXPECT_EQ(frame::wrap(3, 0), 0);
    EXPECT_EQ(frame::fract(-0.25), 0.75);

    // Mixed per 8-bit channel and truncated: 127.5 → 127, 100 darkened by 0.4 → 60.
    EXPECT_EQ(frame::mix8(Color::black(), Color::white(), 0.5), Color::rgb8(127, 127, 127));
    EXPECT_EQ(frame::darken(Color::rgb8(100, 0x37, 255), 0.4), Color::rgb8(60, 33, 153));
    EXPECT_EQ(frame::mix8(Color::rgb8(10, 20, 30), Color::rgb8(250, 0, 30), 1), Color::rgb8(250, 0, 30));
    // The alpha of a mix is opaque whatever the inputs carry.
    EXPECT_EQ(frame::mix8(Color::rgba8(0, 0, 0, 0), Color::rgba8(0, 0, 0, 0), 0.5).a, 1.0f);

    EXPECT_EQ(frame::pixel_bounds({-3.5, 10.2, 100.1, 2000}, 1920, 1080), (scene::Rect{0, 10, 101, 1080}));
    EXPECT_EQ(frame::pixel_bounds({2000, 5, 2100, 6}, 1920, 1080), (scene::Rect{1920, 5, 1920, 6}));
}

// One pass through the palette per unit of x, each colour mixed 8-bit
// towards the next, the last one back towards the first.
TEST(BackgroundFramePattern, PaletteCycle) {
    const Color pal[] = {Color::rgb8(0, 0, 0), Color::rgb8(200, 100, 0), Color::rgb8(0, 0, 255)};
    struct Case {
        double x;
        Color want;
    };
    const Case cases[] = {
        {0, Color::rgb8(0, 0, 0)},
        {0.5 / 3, Color::rgb8(100, 50, 0)},      // halfway from the first to the second
        {1.0 / 3, Color::rgb8(200, 100, 0)},
        {2.5 / 3, Color::rgb8(0, 0, 127)},       // the last towards the first: 255 − 127.5, truncated
        {1.5 / 3 + 7, Color::rgb8(100, 50, 127)},  // whole turns change nothing
        {-0.5 / 3, Color::rgb8(0, 0, 127)},      // below 0 wraps like above 1
        {std::nan(""), Color::rgb8(0, 0, 0)},
        {INFINITY, Color::rgb8(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(frame::palette_cycle(pal, c.x), c.want);
    }
    EXPECT_EQ(frame::palette_cycle({}, 0.3), Color::black());
}

TEST(BackgroundFramePattern, PackSchemaStartsWithSpeedAndIntensity) {
    constexpr auto rows = frame::pack_fields({0.65}, {component::slider_row("n", "N", "Style", 3, 1, 9, 1),
                                                        component::color_row("c", "C", "#010203")});
    const auto want = schema::SchemaBuilder::create()
                          .slider("speed", "Tempo speed", "Motion", 1, 0.25, 4, 0.25)
                          .slider("intensity", "Intensity", "Motion", 0.65, 0, 1, 0.05)
                          .slider("n", "N", "Style", 3, 1, 9, 1)
                          .color("c", "C", "#010203", "Colors")
                          .build();
    EXPECT_EQ(component::schema_of(rows), want);
    // A member may start at another tempo speed.
    EXPECT_EQ(frame::motion_rows({0.5, 2})[0].number_default, 2);
}

// Periods of 0 beats (unresolved settings only) turn nothing; capped counts
// and capsule corners stay inside their bounds.
TEST(BackgroundFramePattern, TurnsCountsAndCapsules) {
    struct TurnCase {
        double beats, per, want;
    };
    for (const auto& c : {TurnCase{6, 4, 1.5}, TurnCase{-2, 8, -0.25}, TurnCase{5, 0, 0}, TurnCase{5, -0.0, 0},
                          TurnCase{1e300, 1e-300, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.beats << " / " << c.per);
        EXPECT_EQ(frame::turns(c.beats, c.per), c.want);
    }

    static text::FontCtx fonts;
    struct CountCase {
        double value;
        std::uint32_t want;
    };
    for (const auto& c : {CountCase{0, 20}, CountCase{-3, 20}, CountCase{57.9, 57}, CountCase{1e9, 240}}) {
        const nlohmann::json config = {{"drops", c.value}};
        const component::DrawCtx ctx{config, fonts, 0, 0, 0, 1920, 1080, 0, 30, 15};
        EXPECT_EQ(frame::count_floor(ctx, "drops", 20, 240), c.want) << c.value;
    }

    EXPECT_EQ(frame::capsule({0, 0, 10, 4}, 3), scene::RoundedRect::make({0, 0, 10, 4}, 2));
    EXPECT_EQ(frame::capsule({0, 0, 10, 40}, 3), scene::RoundedRect::make({0, 0, 10, 40}, 3));
    EXPECT_EQ(frame::capsule({10, 0, 0, 4}, 9), scene::RoundedRect::make({10, 0, 0, 4}, 2));
}

TEST(TraceSegmentLengths, Table) {
    using component::backgrounds::bgpack_tech::trace_segment_lengths;
    using component::backgrounds::bgpack_tech::TracePoints;
    const TracePoints trace{Point{0, 0}, Point{3, 0}, Point{3, 4}, Point{10, 4}};
    const TracePoints still{Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}};
    const TracePoints bends_on_ends{Point{1, 2}, Point{1, 2}, Point{1, 7}, Point{1, 7}};
    struct Case {
        const char* name;
        TracePoints points;
        std::size_t start, end;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"three segments", trace, 0, 3, {3, 4, 7}},
        {"a middle range", trace, 1, 3, {4, 7}},
        {"empty range", trace, 2, 2, {}},
        {"reversed range", trace, 3, 1, {}},
        {"end beyond the trace is capped", trace, 0, 9, {3, 4, 7}},
        {"four equal points", still, 0, 3, {0, 0, 0}},
        {"bends on the ends", bends_on_ends, 0, 3, {0, 5, 0}},
        {"diagonal", TracePoints{Point{0, 0}, Point{1, 1}, Point{1, 1}, Point{1, 1}}, 0, 1, {std::sqrt(2.0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trace_segment_lengths(c.points, c.start, c.end), c.want);
    }
}

TEST(CassetteSpool, RecordsDiscSpokesHubAndRim) {
    using component::backgrounds::cassette_tape::draw_spool;
    const Color reel = Color::rgba8(200, 100, 50, 128), spoke = Color::rgb8(10, 20, 30);
    scene::Scene s;
    draw_spool(s, reel, spoke, 100, 200, 50, 0);
    ASSERT_EQ(s.size(), 9u);
    const auto& disc = std::get<scene::Fill>(s.commands()[0]);
    EXPECT_EQ(disc.shape, scene::Shape(scene::Circle{{100, 200}, 50}));
    EXPECT_EQ(disc.brush, scene::Brush(scene::RadialGradient::centered({100 - 0.3 * 50, 200 - 0.4 * 50}, static_cast<float>(1.4 * 50), {{0, reel}, {1, Color::black()}})));
    for (int j = 0; j < 6; ++j) {
        const auto& f = std::get<scene::Fill>(s.commands()[1 + j]);
        EXPECT_EQ(f.brush, scene::Brush(spoke));
        EXPECT_EQ(f.shape, scene::Shape(scene::RoundedRect::make({-0.05 * 50, 0, 0.05 * 50, 0.82 * 50}, 0.05 * 50)));
        // The spoke's tip: straight down for the first, straight up for the fourth.
        const Point tip = f.transform.apply({0, 0.82 * 50});
        const double a = j * std::numbers::pi / 3;
        EXPECT_NEAR(tip.x, 100 - 41 * std::sin(a), 1e-9);
        EXPECT_NEAR(tip.y, 200 + 41 * std::cos(a), 1e-9);
    }
    EXPECT_NEAR(std::get<scene::Fill>(s.commands()[4]).transform.apply({0, 0.82 * 50}).y, 159, 1e-9);
    const auto& hub = std::get<scene::Fill>(s.commands()[7]);
    EXPECT_EQ(hub.shape, scene::Shape(scene::Circle{{100, 200}, 0.16 * 50}));
    EXPECT_EQ(hub.brush, scene::Brush(Color::black()));
    const auto& rim = std::get<scene::StrokeCmd>(s.commands()[8]);
    EXPECT_EQ(rim.shape, hub.shape);
    EXPECT_EQ(rim.style, scene::Stroke::make(0.04 * 50));
    EXPECT_EQ(rim.brush, scene::Brush(spoke));

    // A thirty-degree turn: the first spoke points 30° clockwise from straight down.
    scene::Scene turned;
    draw_spool(turned, reel, spoke, 0, 0, 10, std::numbers::pi / 6);
    const Point tip = std::get<scene::Fill>(turned.commands()[1]).transform.apply({0, 8.2});
    EXPECT_NEAR(tip.x, -8.2 * 0.5, 1e-9);
    EXPECT_NEAR(tip.y, 8.2 * std::sqrt(3.0) / 2, 1e-9);
    // Radius 0: every shape collapses, nothing fails.
    scene::Scene none;
    draw_spool(none, reel, spoke, 5, 5, 0, 1);
    EXPECT_EQ(none.size(), 9u);
}

// HSV to 8-bit RGB: each channel × 255 truncated; the hue wraps, saturation
// and value are kept to 0..1.
TEST(BackgroundFramePattern, HsvToBytes) {
    struct Case {
        double h, s, v;
        Color want;
    };
    const Case cases[] = {
        {0, 1, 1, Color::rgb8(255, 0, 0)},          {1.0 / 3, 1, 1, Color::rgb8(0, 255, 0)},
        {2.0 / 3, 1, 1, Color::rgb8(0, 0, 255)},    {0.5, 0.5, 1, Color::rgb8(127, 255, 255)},
        {0.25, 0, 0.5, Color::rgb8(127, 127, 127)}, {-0.25, 1, 1, Color::rgb8(127, 0, 255)},
        {1.0, 1, 1, Color::rgb8(255, 0, 0)},        {0.1, 2, -1, Color::rgb8(0, 0, 0)},
        {0.9, 1, 1, Color::rgb8(255, 0, 152)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(frame::hsv8(c.h, c.s, c.v), c.want);
    }
    EXPECT_DOUBLE_EQ(frame::fr(-2.25), -0.25);
    EXPECT_DOUBLE_EQ(frame::fr(2.25), 0.25);
}

// The same mix in single and in double precision: 200 × 0.145 is just
// below 29 in double and rounds up to 29 in float.
TEST(FramePatternMix, PrecisionArgument) {
    const Color red = Color::rgb8(200, 0, 0);
    EXPECT_EQ(frame::mix8(Color::black(), red, 0.145, frame::MixPrecision::Double).r, 28 / 255.0f);
    EXPECT_EQ(frame::mix8(Color::black(), red, 0.145, frame::MixPrecision::Single).r, 29 / 255.0f);
    EXPECT_EQ(frame::mix8(Color::black(), red, 0.145, frame::MixPrecision::Single),
              frame::mix8(Color::black(), red, 0.145));
    // Opaque, and kept to 0..255 beyond the ends.
    EXPECT_EQ(frame::mix8(Color::black(), red, 2.0, frame::MixPrecision::Double), Color::rgb8(255, 0, 0));
    EXPECT_EQ(frame::mix8(red, Color::black(), -1.0, frame::MixPrecision::Double), Color::rgb8(255, 0, 0));
}

}  // namespace
