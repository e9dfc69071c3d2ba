// Kaleidoscope: its descriptor and settings, and the slice layers it records.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "../registered.h"
#include "component/backgrounds/kit.h"
#include "component/registry.h"
#include "scene_query.h"

namespace {

using component::testing::draw_background;
using component::testing::registered_background;
using scene::Color;

constexpr double kPi = std::numbers::pi;

TEST(KaleidoscopeManifest, MetaSchemaAndPosition) {
    const auto& bg = registered_background("kaleidoscope");
    EXPECT_EQ(bg.meta(),
              component::ComponentMeta::create(
                  "kaleidoscope", "Kaleidoscope",
                  "Mirrored slices of shifting color rotating in time with the song. Hypnotic geometric trip.")
                  .with_category("Abstract")
                  .with_accent("#22d3ee")
                  .with_tags({"mood:dreamy", "mood:mysterious", "energy:mid", "format:music", "topic:abstract"}));
    EXPECT_FALSE(bg.meta().preview_text);
    const auto want = schema::SchemaBuilder::create()
                          .color("colorA", "Color A", "#22d3ee", "Colors")
                          .color("colorB", "Color B", "#f472b6", "Colors")
                          .color("colorC", "Color C", "#facc15", "Colors")
                          .color("bgColor", "Backdrop", "#06040b", "Colors")
                          .slider("slices", "Slices", "Layout", 10, 4, 24, 2)
                          .slider("beatsPerTurn", "Beats / turn", "Motion", 16, 4, 64, 1)
                          .build();
    EXPECT_EQ(bg.schema(), want);
    EXPECT_EQ(bg.schema().default_config(), nlohmann::json::parse(R"({"colorA": "#22d3ee", "colorB": "#f472b6",
        "colorC": "#facc15", "bgColor": "#06040b", "slices": 10, "beatsPerTurn": 16})"));
}

// What one frame should record, written out from the description.
struct Expected {
    double w = 1920, h = 1080;
    int n = 10;
    // Rotation of the whole ring in radians, 2π × beats / beatsPerTurn. Frame 60 at 15 frames per
    // beat is 4 beats, and 4 of 16 give π/2.
    double turn = 0;
    std::array<Color, 3> palette = {Color::rgb8(0x22, 0xd3, 0xee), Color::rgb8(0xf4, 0x72, 0xb6),
                                    Color::rgb8(0xfa, 0xcc, 0x15)};
    Color backdrop = Color::rgb8(0x06, 0x04, 0x0b);

    scene::Scene scene() const {
        scene::Scene s;
        // The backdrop has to come before the slices, since their Screen and Lighten layers blend
        // with what is already there.
        s.fill(scene::FillRule::NonZero, scene::Affine::identity(), backdrop, std::nullopt, scene::Rect{0, 0, w, h});
        // r is one and a half times the distance from the centre to a corner (1652 against 1101 px
        // at 1920 × 1080), so the ring covers the corners at any rotation. a is the angle of one
        // slice.
        const double r = 0.75 * std::hypot(w, h), a = 2 * kPi / n;
        scene::Path wedge;
        wedge.move_to(0, 0);
        // Seven points in six equal steps stand in for the arc. Even at two slices, where a step
        // is 30°, the chords stay well outside the canvas corners.
        for (int k = 0; k <= 6; ++k) wedge.line_to(r * std::cos(a * k / 6), r * std::sin(a * k / 6));
        wedge.close();
        // Each slice records four commands: push, two fills and pop. With the backdrop and the
        // vignette, 10 slices make 42 commands and the cap of 96 makes 386.
        for (int i = 0; i < n; ++i) {
            const double t = turn + a * i, c = std::cos(t), sn = std::sin(t);
            // A rotation by t followed by a move to the middle of the canvas, so the wedge's tip
            // at (0, 0) lands on the centre for every slice.
            const scene::Affine slice{c, sn, -sn, c, w / 2, h / 2};
            // The wedge is the layer's clip and turns with the slice. Blend modes alternate by
            // index, which closes evenly round the ring for even counts; with three slices,
            // numbers 2 and 0 are neighbours and both use Screen.
            s.push_layer(i % 2 ? scene::Mix::Lighten : scene::Mix::Screen, 0.85f, slice, wedge);
            auto blob = [&](const Color& col, float alpha, double x, double y, double radius) {
                // Gradient and rectangle are both given in the slice's own coordinates, so one
                // transform turns them together. The rectangle holds the whole wedge once that
                // spans a quarter turn or less, which is from four slices up.
                s.fill(scene::FillRule::NonZero, slice,
                       scene::RadialGradient::centered(
                           {x, y}, static_cast<float>(radius),
                           {{0, col.with_alpha(alpha)}, {1, col.with_alpha(0)}}),
                       std::nullopt, scene::Rect{0, -r, r, r});
            };
            // The two blobs take neighbouring palette entries: slice 0 has A and B, slice 1 B and
            // C, slice 2 C and A. Their centres sit about 24° and 23° into the slice, so at 24
            // slices, each 15° wide, both lie outside the clip and only their flanks show.
            blob(palette[i % 3], 230 / 255.0f, 0.4 * r, 0.18 * r, 0.5 * r);
            blob(palette[(i + 1) % 3], 217 / 255.0f, 0.7 * r, 0.3 * r, 0.35 * r);
            s.pop_layer();
        }
        // Drawn after the last pop, so it darkens the finished ring towards the backdrop colour
        // and is not clipped to a wedge. It calls the shared helper, whose own numbers are checked
        // in kit_test.cpp.
        component::backgrounds::vignette(s, backdrop, w, h, 0.85);
        return s;
    }
};

TEST(KaleidoscopeDraw, Frames) {
    const auto& bg = registered_background("kaleidoscope");
    // A null value means the key is removed, which is how the "missing" cases are built; a key
    // holding JSON null cannot be expressed through this helper.
    const auto config = [&](const char* key, nlohmann::json value) {
        auto c = bg.schema().default_config();
        if (value.is_null())
            c.erase(key);
        else
            c[key] = std::move(value);
        return c;
    };
    const auto defaults = bg.schema().default_config();
    const Color black = Color::black();
    struct Case {
        const char* name;
        nlohmann::json config;
        std::uint32_t frame;
        float fpb;
        std::uint32_t w, h;
        Expected want;
    };
    // A slice count that is missing or text reads as 0 and is then raised to 2. The cap keeps a
    // huge setting from recording billions of layers.
    const Case cases[] = {
        {"first frame", defaults, 0, 15, 1920, 1080, {}},
        // 60 frames at 15 per beat: 4 of the 16 beats of a turn.
        {"a quarter turn", defaults, 60, 15, 1920, 1080, {.turn = kPi / 2}},
        {"portrait", defaults, 60, 15, 1080, 1920, {.w = 1080, .h = 1920, .turn = kPi / 2}},
        {"fewer beats per turn", config("beatsPerTurn", 4), 30, 15, 1920, 1080, {.turn = kPi}},
        // Taken as read: a negative count turns the ring the other way.
        {"negative beats per turn", config("beatsPerTurn", -8), 60, 15, 1920, 1080, {.turn = -kPi}},
        // Without beats per turn the ring stands still instead of dividing by zero.
        {"zero beats per turn", config("beatsPerTurn", 0), 60, 15, 1920, 1080, {}},
        {"missing beats per turn", config("beatsPerTurn", nullptr), 60, 15, 1920, 1080, {}},
        // Slices: at least 2 (below the slider's 4), halves rounded away from zero, at most 96.
        {"one slice", config("slices", 1), 0, 15, 1920, 1080, {.n = 2}},
        {"missing slices", config("slices", nullptr), 0, 15, 1920, 1080, {.n = 2}},
        {"three slices", config("slices", 3), 0, 15, 1920, 1080, {.n = 3}},
        {"half a slice", config("slices", 4.5), 0, 15, 1920, 1080, {.n = 5}},
        {"most slices on the slider", config("slices", 24), 0, 15, 1920, 1080, {.n = 24}},
        {"a billion slices", config("slices", 1e9), 0, 15, 1920, 1080, {.n = 96}},
        {"slices as text", config("slices", "12"), 0, 15, 1920, 1080, {.n = 2}},
        // Colours are taken to 8 bits; ones that do not parse are black.
        {"missing colour", config("colorB", nullptr), 0, 15, 1920, 1080,
         {.palette = {Color::rgb8(0x22, 0xd3, 0xee), black, Color::rgb8(0xfa, 0xcc, 0x15)}}},
        {"bad backdrop", config("bgColor", "#06040"), 0, 15, 1920, 1080, {.backdrop = black}},
        {"empty configuration", nlohmann::json::object(), 60, 15, 1920, 1080,
         {.n = 2, .palette = {black, black, black}, .backdrop = black}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the full command list, so order, blend modes, clips and stops all have to
        // match, not just the number of slices.
        EXPECT_EQ(draw_background(bg, c.config, c.frame, c.fpb, c.w, c.h), c.want.scene());
    }
}

TEST(KaleidoscopeDraw, NoCanvasNoCommands) {
    const auto& bg = registered_background("kaleidoscope");
    const auto defaults = bg.schema().default_config();
    // One side of 0 is enough to record nothing, not even the backdrop.
    EXPECT_TRUE(draw_background(bg, defaults, 0, 15, 0, 1080).empty());
    EXPECT_TRUE(draw_background(bg, defaults, 0, 15, 1920, 0).empty());
    EXPECT_FALSE(draw_background(bg, defaults, 0, 15, 1, 1).empty());
}

}  // namespace
