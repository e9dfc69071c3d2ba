// The background family's conventions and drawing kit, read back from the
// recorded scene.
#include "component/backgrounds/kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include <nlohmann/json.hpp>

namespace {

namespace bg = component::backgrounds;
namespace bg_kit = component::backgrounds::bg_kit;

// Comparisons with NaN are false and converting it to an integer is undefined, so each guard has
// to send it to a defined result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A wrong count is only reported and the test goes on; at(0) then throws on an empty scene, and
// std::get on a command that is not a fill. The reference points into the scene, which has to
// outlive it.
const scene::Fill& only_fill(const scene::Scene& scene) {
    EXPECT_EQ(scene.size(), 1u);
    return std::get<scene::Fill>(scene.commands().at(0));
}

TEST(BackgroundConventions, BeatClock) {
    // Frames per beat never go below 1, and NaN also becomes 1, so dividing by the result is safe
    // from zero: beats(7, 0) is 7 / 1.
    EXPECT_EQ(bg::fpb(15), 15);
    EXPECT_EQ(bg::fpb(0.5f), 1);
    EXPECT_EQ(bg::fpb(0), 1);
    EXPECT_EQ(bg::fpb(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(bg::beats(30, 15), 2);
    EXPECT_EQ(bg::beats(7, 0), 7);
    EXPECT_EQ(bg::beats(45, 30), 1.5);

    // The audio pack's tempo: a higher speed pulses faster, never below the floor.
    EXPECT_EQ(bg::tempo_period(20, 2, 0.25), 10);
    // The period is frames per beat over the speed, with the speed raised to the floor in the
    // third argument: 20 / 0.25 = 80. Zero, negative and NaN speeds all end at that floor.
    EXPECT_EQ(bg::tempo_period(20, 0, 0.25), 80);
    EXPECT_EQ(bg::tempo_period(20, -3, 0.25), 80);
    EXPECT_EQ(bg::tempo_period(20, kNaN, 0.25), 80);
    EXPECT_EQ(bg::tempo_period(20, 0, 0.01), 2000);
    // Frames per beat of 0.5 count as 1: the period is 1 / s.
    EXPECT_EQ(bg::tempo_period(0.5f, 2, 0.25), 0.5);

    struct Case {
        double frame, period, k, want;
    };
    // The pulse is (1 - the fraction of the period gone by) to the power k. Frame 5 of 20 with k =
    // 4 gives 0.75⁴ = 0.31640625. Frame 7 with a period of 0.5 is exactly 14 periods in, so the
    // fraction is 0 and the pulse 1.
    const Case cases[] = {
        {0, 15, 3, 1},       {15, 15, 3, 1},   {7.5, 15, 1, 0.5}, {7.5, 15, 3, 0.125},
        {5, 20, 4, 0.31640625}, {15, 20, 2, 0.0625},
        // With a half-frame period the pulse is 1 on every frame.
        {1, 0.5, 3, 1},      {7, 0.5, 3, 1},   {3, 1, 6, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(bg::beat_pulse(c.frame, c.period, c.k), c.want) << c.frame << " " << c.period << " " << c.k;
}

TEST(BackgroundConventions, SineHashAndCellHash) {
    // Zero hashes to 0, and a negative input gives the same value as its positive twin, so inputs
    // of opposite sign are not independent.
    EXPECT_EQ(bg::hash01(0), 0);
    EXPECT_DOUBLE_EQ(bg::hash01(1), 0.5462073519520345);
    EXPECT_DOUBLE_EQ(bg::hash01(-1), 0.5462073519520345);
    EXPECT_DOUBLE_EQ(bg::cell_hash(0, 0), 0.8983145453348698);      // hash01(13)
    EXPECT_DOUBLE_EQ(bg::cell_hash(0, 5), 0.7746274643286597);      // stream 5 adds 1558.5
    EXPECT_DOUBLE_EQ(bg::cell_hash(1, 0), 0.4094269287015777);      // 127.1 + 13
    // The cell is scaled by 127.1, the stream by 311.7, and 13 is added. That offset keeps cell 0
    // of stream 0 away from hash01(0), which is 0.
    EXPECT_EQ(bg::cell_hash(3, 2), bg::hash01(3 * 127.1 + 2 * 311.7 + 13));
}

TEST(BackgroundConventions, EightBitQuantisation) {
    // Each channel is kept to 0..1, multiplied by 255, rounded and divided again: 0.5 becomes
    // 127.5, then 128, while 0.001 becomes 0.255, then 0. A value already on a step, such as
    // 10/255, comes back unchanged.
    const std::pair<float, float> channels[] = {
        {0, 0}, {1, 1}, {0.5f, 128 / 255.0f}, {2, 1}, {-0.1f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {10 / 255.0f, 10 / 255.0f}, {0.001f, 0},
    };
    for (const auto& [c, want] : channels) EXPECT_EQ(bg::q8(c), want) << c;

    // The same steps for an alpha given in double precision: 0.7 × 255 = 178.5 goes up to 179.
    const std::pair<double, float> alphas[] = {
        {0, 0}, {1, 1}, {0.5, 128 / 255.0f}, {0.7, 179 / 255.0f}, {1.7, 1}, {-1, 0}, {kNaN, 0}, {0.18, 46 / 255.0f},
    };
    for (const auto& [a, want] : alphas) EXPECT_EQ(bg::qa(a), want) << a;

    // The colour's own alpha of 0.3 is replaced, not multiplied, and the other channels are
    // quantised too.
    EXPECT_EQ(bg::at_alpha({0.5f, 1, 0, 0.3f}, 0.5), (scene::Color{128 / 255.0f, 1, 0, 128 / 255.0f}));
}

TEST(BackgroundConventions, ConfigurationReadsWithFallbacks) {
    const auto config = nlohmann::json::parse(R"({
        "c": "#B45309", "bare": " b45309 ", "bad": "#b4530", "num": 3, "u": 7, "neg": -2, "real": 0.75,
        "on": true, "off": false, "one": 1, "s": "x"
    })");
    // The leading # is optional, surrounding spaces are ignored and the case of the digits does
    // not matter.
    EXPECT_EQ(bg::config_color(config, "c"), scene::Color::rgb8(0xb4, 0x53, 0x09));
    EXPECT_EQ(bg::config_color(config, "bare"), scene::Color::rgb8(0xb4, 0x53, 0x09));
    // Five digits, a number and an absent key all fall back to black instead of failing.
    for (const char* key : {"bad", "num", "missing"}) EXPECT_EQ(bg::config_color(config, key), scene::Color::black());
    EXPECT_EQ(bg::config_number(config, "num"), 3);
    EXPECT_EQ(bg::config_number(config, "u"), 7);
    EXPECT_EQ(bg::config_number(config, "neg"), -2);
    EXPECT_EQ(bg::config_number(config, "real"), 0.75);
    // The stored type decides: true does not read as 1, nor does text read as a number.
    for (const char* key : {"c", "on", "missing"}) EXPECT_EQ(bg::config_number(config, key), 0);
    EXPECT_TRUE(bg::config_flag(config, "on"));
    // Only a JSON true sets a flag; the number 1 and text do not.
    for (const char* key : {"off", "one", "s", "missing"}) EXPECT_FALSE(bg::config_flag(config, key));
    EXPECT_EQ(bg::config_text(config, "s"), "x");
    EXPECT_EQ(bg::config_text(config, "num"), "");
    // The whole configuration may be something other than an object. Looking up a string key with
    // [] on a JSON array would throw, so the readers have to check the type first.
    EXPECT_EQ(bg::config_number(nlohmann::json::array(), "num"), 0);
    EXPECT_EQ(bg::config_color(nlohmann::json(), "c"), scene::Color::black());
}

TEST(BackgroundConventions, SliderCounts) {
    // Audio pack: round half away from zero, then clamp.
    EXPECT_EQ(bg::count_rounded(12.5, 4, 64), 13u);
    // Rounding comes before the clamp, so 12.49 gives 12 and 12.5 gives 13. The clamp in turn has
    // to precede the conversion to an integer, because 1e300 does not fit one.
    EXPECT_EQ(bg::count_rounded(12.49, 4, 64), 12u);
    EXPECT_EQ(bg::count_rounded(1, 4, 64), 4u);
    EXPECT_EQ(bg::count_rounded(-5, 4, 64), 4u);
    EXPECT_EQ(bg::count_rounded(1e300, 4, 64), 64u);
    EXPECT_EQ(bg::count_rounded(kNaN, 4, 64), 4u);
    // Retro pack: raised to the minimum, then truncated.
    EXPECT_EQ(bg::count_at_least(7.9, 2), 7u);
    EXPECT_EQ(bg::count_at_least(0, 2), 2u);
    // Truncation comes last, so a fractional minimum can give a count below it: 1.5 is raised to
    // 2.5 and then cut to 2.
    EXPECT_EQ(bg::count_at_least(1.5, 2.5), 2u);
    EXPECT_EQ(bg::count_at_least(kNaN, 3), 3u);
    // Values too large for 32 bits stop at the maximum instead of going through an undefined
    // conversion.
    EXPECT_EQ(bg::count_at_least(1e300, 3), UINT32_MAX);
}

TEST(BackgroundConventions, ScreenLayer) {
    scene::Scene scene;
    // Records only the push, at full opacity and clipped to the frame. The layer is still open
    // afterwards, so the caller has to pop it.
    bg::push_screen_layer(scene, 1920, 1080);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(std::get<scene::PushLayer>(scene.commands()[0]),
              (scene::PushLayer{scene::BlendMode(scene::Mix::Screen, scene::Compose::SrcOver), 1,
                                scene::Affine::identity(), scene::Rect{0, 0, 1920, 1080}}));
}

TEST(BackgroundKit, RadialBlob) {
    // Offsets out of order and channels off the 8-bit steps, so that sorting or quantising inside
    // radial_blob would show up.
    const scene::ColorStop stops[] = {{0.5f, scene::Color::white()}, {0.1f, {0.2f, 0.3f, 0.4f, 0.5f}}};
    // The limit itself, 0.5, draws nothing; 0.51 below is the first radius here that does.
    for (double r : {0.5, 0.0, -4.0, kNaN}) {
        scene::Scene none;
        bg::radial_blob(none, stops, 10, 20, r);
        EXPECT_TRUE(none.empty()) << r;
    }
    scene::Scene scene;
    bg::radial_blob(scene, stops, 10, 20, 0.51);
    const auto& fill = only_fill(scene);
    EXPECT_EQ(fill.rule, scene::FillRule::NonZero);
    EXPECT_EQ(fill.transform, scene::Affine::identity());
    EXPECT_FALSE(fill.brush_transform);
    EXPECT_EQ(std::get<scene::Rect>(fill.shape), (scene::Rect{10 - 0.51, 20 - 0.51, 10 + 0.51, 20 + 0.51}));
    // Stops as given: neither sorted nor quantised.
    EXPECT_EQ(std::get<scene::RadialGradient>(fill.brush),
              scene::RadialGradient::centered({10, 20}, 0.51f, {stops[0], stops[1]}));
}

TEST(BackgroundKit, SoftDot) {
    const scene::Color tint{0.5f, 1, 0.2f, 0.1f};  // its alpha is ignored
    const scene::Color q{128 / 255.0f, 1, 51 / 255.0f, 0};
    struct Case {
        const char* name;
        double radius, opacity;
        float a0, a1;  // stop alphas at 0 and 0.4; the rim is always 0
    };
    // The middle stop is half the opacity after limiting it to 0..1 but before rounding to 8 bits.
    // For 0.7 that is 0.35 × 255 = 89.25, so 89, where halving the rounded 179 would give 90. For
    // 1.7 the opacity is limited to 1 first, so the stop is 128/255.
    const Case cases[] = {
        {"full", 40, 1, 1, 128 / 255.0f},  // 127.5 rounds away from zero
        {"above 1", 40, 1.7, 1, 128 / 255.0f},
        {"below 0", 40, -1, 0, 0},
        {"NaN opacity", 40, kNaN, 0, 0},
        {"0.7", 40, 0.7, 179 / 255.0f, 89 / 255.0f},
        {"just above the blob's limit", 0.51, 1, 1, 128 / 255.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene::Scene scene;
        bg_kit::soft_dot(scene, tint, 100, 50, c.radius, c.opacity);
        const auto& fill = only_fill(scene);
        EXPECT_EQ(std::get<scene::Rect>(fill.shape),
                  (scene::Rect{100 - c.radius, 50 - c.radius, 100 + c.radius, 50 + c.radius}));
        EXPECT_EQ(std::get<scene::RadialGradient>(fill.brush),
                  scene::RadialGradient::centered({100, 50}, static_cast<float>(c.radius),
                                                  {{0.0f, q.with_alpha(c.a0)}, {0.4f, q.with_alpha(c.a1)},
                                                   {1.0f, q.with_alpha(0)}}));
    }
    // Nothing at 0.3 or below, nor at a radius the disc itself refuses (0.5 or below).
    for (double r : {0.3, 0.0, -1.0, kNaN, 0.31, 0.5}) {
        scene::Scene none;
        bg_kit::soft_dot(none, tint, 100, 50, r, 1);
        EXPECT_TRUE(none.empty()) << r;
    }
}

TEST(BackgroundKit, Vignette) {
    // The alpha of 0.25 must not reach any stop: the inner ones are at 0 and the rim follows the
    // strength alone.
    const scene::Color tint{0.5f, 0, 1, 0.25f};
    const scene::Color q{128 / 255.0f, 0, 1, 0};
    struct Case {
        double w, h, strength;
        float radius, rim;
    };
    // The radius is 0.72 × the longer side: 1920 gives 1382.4 in either orientation and 100 gives
    // 72. With a NaN width the height of 50 is used, giving 36.
    const Case cases[] = {
        {1920, 1080, 0.7, 1382.4f, 179 / 255.0f},
        {1920, 1080, 2, 1382.4f, 1},
        {1080, 1920, 1, 1382.4f, 1},
        {100, 50, 0.5, 72, 128 / 255.0f},
        {kNaN, 50, 0.5, 36, 128 / 255.0f},  // a NaN side is ignored by the maximum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.strength);
        scene::Scene scene;
        bg::vignette(scene, tint, c.w, c.h, c.strength);
        const auto& fill = only_fill(scene);
        // x1 is left out because it may be NaN in the last case, and NaN does not equal itself.
        // The centre's x is guarded below for the same reason.
        const auto& rect = std::get<scene::Rect>(fill.shape);
        EXPECT_EQ(rect.x0, 0);
        EXPECT_EQ(rect.y0, 0);
        EXPECT_EQ(rect.y1, c.h);
        const auto& g = std::get<scene::RadialGradient>(fill.brush);
        EXPECT_EQ(g.end_radius, c.radius);
        EXPECT_EQ(g.start_radius, 0);
        EXPECT_EQ(g.start_center.y, c.h / 2);
        EXPECT_EQ(g.end_center.y, c.h / 2);
        if (!std::isnan(c.w)) {
            EXPECT_EQ(g.end_center, (scene::Point{c.w / 2, c.h / 2}));
        }
        // Clear from the centre to 0.55 of the radius. The clear stops keep the tint's colour at
        // alpha 0 rather than using transparent black.
        EXPECT_EQ(g.stops, (scene::ColorStops{{0.0f, q}, {0.55f, q}, {1.0f, q.with_alpha(c.rim)}}));
    }
    for (double strength : {0.0, -1.0, kNaN}) {
        scene::Scene none;
        bg::vignette(none, tint, 1920, 1080, strength);
        EXPECT_TRUE(none.empty()) << strength;
    }
}

TEST(BackgroundKit, FullFrameGradients) {
    const scene::Color top{0.5f, 0.25f, 1, 0.5f};  // translucent and unquantised: kept as given
    const scene::Color bottom{0, 0.5f, 0.5f, 1};
    const scene::Rect frame{0, 0, 640, 360};
    struct Case {
        const char* name;
        // A pointer to either helper, so both run through the same checks; the gradient's end
        // point is all that sets them apart.
        void (*fill)(scene::Scene&, const scene::Color&, const scene::Color&, double, double);
        scene::Point end;
    };
    const Case cases[] = {
        {"vertical", bg_kit::fill_v_gradient, {0, 360}},
        {"diagonal", bg_kit::fill_diag_gradient, {640, 360}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene::Scene scene;
        c.fill(scene, top, bottom, 640, 360);
        ASSERT_EQ(scene.size(), 2u);
        // A flat fill in the top colour comes first and the ramp goes over it. With a translucent
        // top colour both fills affect the result, so neither their order nor their number is free
        // to change.
        const scene::Fill solid{scene::FillRule::NonZero, scene::Affine::identity(), top, std::nullopt, frame};
        const scene::Fill ramp{scene::FillRule::NonZero, scene::Affine::identity(),
                               scene::LinearGradient{{0, 0}, c.end, {{0.0f, top}, {1.0f, bottom}}, scene::Extend::Pad},
                               std::nullopt, frame};
        EXPECT_EQ(std::get<scene::Fill>(scene.commands()[0]), solid);
        EXPECT_EQ(std::get<scene::Fill>(scene.commands()[1]), ramp);
    }
}

}  // namespace
