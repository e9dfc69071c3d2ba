// Ember glow: its descriptor and settings, and the five fills it records.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "../registered.h"
#include "component/registry.h"
#include "text/font_ctx.h"

namespace {

using component::testing::registered_background;
using scene::Color;

TEST(EmberGlowManifest, MetaSchemaAndDefaults) {
    const auto& bg = registered_background("ember-glow");
    EXPECT_EQ(bg.meta(), component::ComponentMeta::create(
                             "ember-glow", "Ember Glow",
                             "Deep gradient with a drifting ember that breathes on the beat. Calm and unobtrusive — "
                             "the safe default behind any lyrics.")
                             .with_category("Ambient")
                             .with_accent("#b45309")
                             .with_tags({"mood:warm", "mood:calm", "energy:low", "format:music", "format:podcast"}));
    EXPECT_FALSE(bg.meta().preview_text);

    const auto want = schema::SchemaBuilder::create()
                          .color("baseColor", "Base", "#0a0608", "Colors")
                          .color("glowColor", "Glow", "#7c2d12", "Colors")
                          .color("haloColor", "Lower halo", "#b45309", "Colors")
                          .slider("glow", "Glow strength", "Motion", 0.18, 0, 0.6, 0.01)
                          .slider("speed", "Beat breath", "Motion", 1, 0.25, 3, 0.25)
                          .slider("vignette", "Vignette", "Style", 0.7, 0, 1, 0.05)
                          .build();
    EXPECT_EQ(bg.schema(), want);
    // JSON equality compares integers and floats by value, so the 1 parsed here for speed also
    // matches a default stored as 1.0.
    EXPECT_EQ(bg.schema().default_config(), nlohmann::json::parse(R"({"baseColor": "#0a0608",
        "glowColor": "#7c2d12", "haloColor": "#b45309", "glow": 0.18, "speed": 1, "vignette": 0.7})"));

    // ASSERT ends the test on an empty list, before first[0] is read. Moving another background
    // ahead of ember-glow in the registry fails here.
    const auto first = component::all_backgrounds();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0]->meta().id, "ember-glow");
}

// What one frame should record, from the Part's numbers.
struct Expected {
    // The member defaults describe frame 0 of the default settings at 1920 × 1080, so a case names
    // just the fields that differ. Designated initialisers have to follow declaration order, so
    // reordering these fields breaks the case table.
    double w = 1920, h = 1080;
    Color base = Color::rgb8(0x0a, 0x06, 0x08);
    Color glow = Color::rgb8(0x7c, 0x2d, 0x12);
    Color halo = Color::rgb8(0xb4, 0x53, 0x09);
    // A sine in -1..1, sin(frame / 240) in the cases below. It moves the ember sideways by up to
    // 0.08 of the width.
    double drift = 0;
    // 0.18 × 255 = 45.9, which rounds to 46.
    float ember = 46 / 255.0f;                   // the ember's centre alpha
    // 0.7 × 255 = 178.5, rounded up to 179. Without a value the frame has four fills instead of
    // five.
    std::optional<float> rim = 179 / 255.0f;  // the vignette's, when drawn

    scene::Scene scene() const {
        // Every radius scales with the longer side, so portrait and landscape frames of the same
        // size share the same radii.
        const double m = std::fmax(w, h);
        const scene::Rect frame{0, 0, w, h};
        scene::Scene s;
        auto fill = [&](scene::Brush brush) {
            s.fill(scene::FillRule::NonZero, scene::Affine::identity(), brush, std::nullopt, frame);
        };
        auto radial = [](double x, double y, double r, scene::ColorStops stops) {
            return scene::RadialGradient::centered({x, y}, static_cast<float>(r), std::move(stops));
        };
        fill(base);
        // The tint in the top left corner stays at 31/255 whatever the glow setting or the breath,
        // so the "no glow" case still expects it.
        fill(scene::LinearGradient{
            {0, 0}, {w, h}, {{0, glow.with_alpha(31 / 255.0f)}, {0.55f, base}, {1, Color::rgb8(6, 3, 5)}}});
        // At drift 0 on 1920 × 1080 the centre is (960, 194.4) and the radius 1056; the 0.6 stop
        // ends the light about 634 px out. Only this fill moves and breathes.
        fill(radial((0.5 + 0.08 * drift) * w, 0.18 * h, 0.55 * m, {{0, glow.with_alpha(ember)}, {0.6f, glow.with_alpha(0)}}));
        // The centre lies below the bottom edge, at y = 1134 on a 1080 canvas, so just the upper
        // part of the halo shows.
        fill(radial(0.7 * w, 1.05 * h, 0.7 * m, {{0, halo.with_alpha(26 / 255.0f)}, {0.55f, halo.with_alpha(0)}}));
        // Clear up to 0.6 of a radius of 1382.4, or 829 px. The corners of a 1920 × 1080 frame are
        // about 1101 px from the centre, so they reach roughly half of the rim alpha.
        if (rim)
            fill(radial(w / 2, h / 2, 0.72 * m,
                        {{0, Color::transparent()}, {0.6f, Color::transparent()}, {1, Color::black().with_alpha(*rim)}}));
        return s;
    }
};

class EmberGlowDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene draw(const nlohmann::json& config, std::uint32_t frame, float fpb = 15, std::uint32_t w = 1920,
                      std::uint32_t h = 1080) {
        // DrawCtx is filled by position. The frame goes in twice, as frame / 30.0 and as the plain
        // number, and both have to agree with the rate of 30 passed near the end.
        const component::DrawCtx ctx{config, fonts, frame / 30.0, 10, 0, w, h, frame, 30, fpb};
        scene::Scene scene;
        registered_background("ember-glow").draw(scene, ctx);
        return scene;
    }

    // Starts from the complete defaults, so a case differs from them in one key and a mismatch
    // points at that setting.
    nlohmann::json with(const char* key, nlohmann::json value) const {
        auto config = registered_background("ember-glow").schema().default_config();
        config[key] = std::move(value);
        return config;
    }
};

TEST_F(EmberGlowDraw, Frames) {
    const auto defaults = registered_background("ember-glow").schema().default_config();
    // An absent key is a separate case from a vignette of 0, though both expect no fifth fill.
    auto missing_vignette = defaults;
    missing_vignette.erase("vignette");
    struct Case {
        const char* name;
        nlohmann::json config;
        std::uint32_t frame;
        float fpb;
        std::uint32_t w, h;
        Expected want;
    };
    // The ember alphas fit glow × (1 + 0.35 × max(0, sin(2π × beats × speed))), rounded to 8 bits.
    // The "drift" case shows both motions: frame 377 is 2 frames into a 15-frame beat, so the sine
    // is 0.743 and 0.18 × 1.26 = 0.227 gives 58/255, while sin(377 / 240) is almost 1.
    const Case cases[] = {
        // Frame 0: no drift, no breath, the ember at exactly `glow` (0.18 → 46/255).
        {"first frame", defaults, 0, 15, 1920, 1080, {}},
        // A quarter beat in, the breath peaks: 0.18 + 0.18 × 0.35 = 0.243 → 62/255.
        {"breath peak", defaults, 5, 20, 1920, 1080, {.drift = std::sin(5 / 240.0), .ember = 62 / 255.0f}},
        // The second half of each beat has no breath.
        {"second half of the beat", defaults, 15, 20, 1920, 1080, {.drift = std::sin(15 / 240.0)}},
        // 0.6 at full breath: 0.81 → 207/255.
        {"strongest glow", with("glow", 0.6), 5, 20, 1920, 1080, {.drift = std::sin(5 / 240.0), .ember = 207 / 255.0f}},
        {"no glow", with("glow", 0), 5, 20, 1920, 1080, {.drift = std::sin(5 / 240.0), .ember = 0}},
        // Speed 2 breathes twice per beat: frame 25 of a 40-frame beat peaks again.
        {"speed 2", with("speed", 2), 25, 40, 1920, 1080, {.drift = std::sin(25 / 240.0), .ember = 62 / 255.0f}},
        {"speed 1 at the same frame", defaults, 25, 40, 1920, 1080, {.drift = std::sin(25 / 240.0)}},
        // Frames per beat below 1 count as 1.
        {"fpb 0", defaults, 3, 0, 1920, 1080, {.drift = std::sin(3 / 240.0)}},
        // The drift ignores the beat: a quarter sway after 377 frames.
        {"drift", defaults, 377, 15, 1920, 1080, {.drift = std::sin(377 / 240.0), .ember = 58 / 255.0f}},
        {"portrait", defaults, 0, 15, 1080, 1920, {.w = 1080, .h = 1920}},
        {"no vignette", with("vignette", 0), 0, 15, 1920, 1080, {.rim = std::nullopt}},
        {"vignette missing", missing_vignette, 0, 15, 1920, 1080, {.rim = std::nullopt}},
        {"vignette above 1", with("vignette", 1.5), 0, 15, 1920, 1080, {.rim = 1}},
        // Colours that do not parse are black; the stops keep their alphas.
        {"bad colours", with("glowColor", "#7c2d1"), 0, 15, 1920, 1080, {.glow = Color::black()}},
        {"number as colour", with("baseColor", 5), 0, 15, 1920, 1080, {.base = Color::black()}},
        // An unresolved configuration: no ember, no breath, no vignette, black colours.
        {"empty configuration", nlohmann::json::object(), 5, 20, 1920, 1080,
         {.base = Color::black(), .glow = Color::black(), .halo = Color::black(), .drift = std::sin(5 / 240.0),
          .ember = 0, .rim = std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto want = c.want;
        EXPECT_EQ(draw(c.config, c.frame, c.fpb, c.w, c.h), want.scene());
    }
}

TEST_F(EmberGlowDraw, BreathNeverExceedsItsPeakAndDriftStaysWithinEightPercent) {
    const auto defaults = registered_background("ember-glow").schema().default_config();
    // A step of 7 shares no factor with the 15-frame beat, so the samples visit all 15 positions
    // within a beat. One sway takes 2π × 240, about 1508 frames, so 3200 frames cover two of them.
    for (std::uint32_t frame = 0; frame < 3200; frame += 7) {
        const auto scene = draw(defaults, frame);
        ASSERT_EQ(scene.size(), 5u);
        // Command 2 is the ember, after the base colour and the diagonal gradient. Reordering the
        // fills would make this read another brush, or throw if it is not a radial gradient.
        const auto& ember = std::get<scene::RadialGradient>(std::get<scene::Fill>(scene.commands()[2]).brush);
        EXPECT_GE(ember.stops[0].color.a, 46 / 255.0f);
        EXPECT_LE(ember.stops[0].color.a, 62 / 255.0f);
        // 0.5 ± 0.08 of the width, so 806.4 to 1113.6; the 1e-9 allows for rounding in the
        // multiplication.
        EXPECT_GE(ember.end_center.x, 0.42 * 1920 - 1e-9);
        EXPECT_LE(ember.end_center.x, 0.58 * 1920 + 1e-9);
    }
}

TEST_F(EmberGlowDraw, NoCanvasNoCommands) {
    const auto defaults = registered_background("ember-glow").schema().default_config();
    EXPECT_TRUE(draw(defaults, 0, 15, 0, 0).empty());
    EXPECT_TRUE(draw(defaults, 0, 15, 0, 1080).empty());
    EXPECT_TRUE(draw(defaults, 0, 15, 1920, 0).empty());
    // The ember's radius is just 0.55 px here, yet no fill may be dropped: only a side of 0
    // empties the scene.
    EXPECT_EQ(draw(defaults, 0, 15, 1, 1).size(), 5u);
}

}  // namespace
