// Neon sign: descriptor and settings, and the halo, tube and flicker it records.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "anim/spring.h"
#include "../registered.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "line_fixture.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

TEST(NeonSignManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template("neon-sign");
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            "neon-sign", "Neon Sign",
                            "Cursive neon-tube text with a colored glow halo and a brief warm-up flicker on entrance.")
                            .with_category("Retro")
                            .with_accent("#ec4899")
                            .with_preview_text("neon")
                            .with_tags({"mood:dreamy", "mood:romantic", "energy:mid", "format:music", "topic:retro",
                                        "topic:city"}));
    // The first number of each slider is its default, followed by the lowest value, the highest
    // and the step: glowSize starts at 30 and runs from 6 to 80 by 2. Changing a default here
    // means changing the JSON below as well.
    const auto want = schema::SchemaBuilder::create()
                          .color("tubeColor", "Tube", "#ffffff", "Colors")
                          .color("glowColor", "Glow", "#ec4899", "Colors")
                          .color("sectionColor", "Section label", "#fbcfe8", "Colors")
                          .select("font", "Font", "pacifico", template_test::kFontChoices, "Type")
                          .toggle("uppercase", "Uppercase", false, "Type")
                          .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                          .slider("flickerFrames", "Warm-up flicker", "Motion", 20, 0, 80, 2)
                          .slider("glowSize", "Glow size", "Style", 30, 6, 80, 2)
                          .build();
    EXPECT_EQ(t.schema(), want);
    EXPECT_EQ(t.schema().default_config(), nlohmann::json::parse(R"({
        "tubeColor": "#ffffff", "glowColor": "#ec4899", "sectionColor": "#fbcfe8", "font": "pacifico",
        "uppercase": false, "fontScale": 1, "flickerFrames": 20, "glowSize": 30})"));

    const auto list = component::all_templates();
    // Stops the test before list[3] would read past the end of a shorter list.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[3]->meta().id, "neon-sign");  // after letter-dance, fade-slide and typewriter
}

// Builds lines and records them for the tests below. The one font context serves both the line
// drawn and the scene rebuilt by expected(), so the two are laid out with the same fonts.
class NeonSignDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;
    const nlohmann::json defaults = registered_template("neon-sign").schema().default_config();

    // Each call records into a new scene, so a count of commands is the count for that one line on
    // that one frame.
    scene::Scene draw(const Line& l) const {
        scene::Scene scene;
        registered_template("neon-sign").draw_line(scene, l.ctx());
        return scene;
    }

    // The one frame count goes to the timed line and to line_frames, which keeps the two in step.
    // The config is a copy, so a test may change a setting without touching the defaults of the
    // next line.
    Line line(const char* text, LineKind kind, std::uint32_t frame, std::uint32_t frames = 120) {
        Line l{fonts, timed(text, kind, frames)};
        l.config = defaults;
        l.frame_in_line = frame;
        l.line_frames = frames;
        return l;
    }
};

// The scene rebuilt from the numbers: sixteen halo copies, then the tube.
scene::Scene expected(text::FontCtx& fonts, const char* text, bool upper, float size, float spacing, double box,
                      std::uint32_t w, std::uint32_t h, double glow_size, scene::Color tube, double opacity) {
    const auto layout = fonts.layout(text, "pacifico", upper, text::Align::Center, size, 1.1f, spacing,
                                     static_cast<float>(box));
    // The box is centred across the frame and the text by its laid-out height. A 1920 px frame
    // with a box of 1760 gives x = 960 - 880 = 80, and a 1080 px frame with a box of 920 gives 80
    // too.
    const double x = w / 2.0 - box / 2, y = h / 2.0 - layout.height / 2.0;
    const scene::Color glow = scene::Color::rgb8(0xec, 0x48, 0x99);
    scene::Scene s;
    // Two rings of eight copies, 45 degrees apart, the inner ring first. With a glow size of 30
    // they stand 13.5 and 27 px from the tube, at alphas of 77 and 41 out of 255.
    for (auto [radius, alpha] : {std::pair{0.45, 77}, std::pair{0.9, 41}})
        for (int k = 0; k < 8; ++k)
            text::draw(s, layout,
                       scene::Affine::translate(x + radius * glow_size * std::cos(k * std::numbers::pi / 4),
                                                y + radius * glow_size * std::sin(k * std::numbers::pi / 4)),
                       glow.with_alpha(alpha / 255.0f));
    // The tube comes last so that it lies over the halo. Only its alpha follows the entrance and
    // exit; the halo's are constants.
    text::draw(s, layout, scene::Affine::translate(x, y), tube.with_alpha(kit::quantize_opacity(opacity)));
    return s;
}

TEST_F(NeonSignDraw, HaloAndTubeBySizeKindAndFrame) {
    const scene::Color white = scene::Color::white(), pink = scene::Color::rgb8(0xfb, 0xcf, 0xe8);
    // Letter spacing is given as a share of the size: 0.02 × 130 = 2.6 px for a verse, 0.4 × 46 =
    // 18.4 px for a section.
    struct Case {
        const char* name;
        LineKind kind;
        std::uint32_t w, h, frame;
        double glow_size;
        bool upper;
        float size, spacing_factor;
        double box;
        scene::Color tube;
    };
    // Frames 30 and 40 lie past the 20 warm-up frames and before 0.86 × 120 = 103.2, so the
    // expected opacity needs no flicker term. The section is upper-cased by its kind, as the
    // uppercase setting stays false.
    const Case cases[] = {
        {"landscape verse", LineKind::Verse, 1920, 1080, 30, 30, false, 130, 0.02f, 1760, white},
        {"chorus takes the same size", LineKind::Chorus, 1920, 1080, 30, 30, false, 130, 0.02f, 1760, white},
        {"portrait", LineKind::Adlib, 1080, 1920, 40, 30, false, 130 * 0.74f, 0.02f, 920, white},
        {"square", LineKind::Verse, 1080, 1080, 40, 12, false, 130 * 0.86f, 0.02f, 920, white},
        {"section: centred, upper-cased, spaced", LineKind::Section, 1920, 1080, 30, 30, true, 46, 0.4f, 1760, pink},
        {"no glow: every copy under the tube", LineKind::Verse, 1920, 1080, 30, 0, false, 130, 0.02f, 1760, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line("Neon nights", c.kind, c.frame);
        l.width = c.w;
        l.height = c.h;
        l.config["glowSize"] = c.glow_size;
        const double s = anim::spring({1, 22, 130, false}, c.frame, 30);
        // A damping of 22 is just under the critical 2√130 ≈ 22.8, so the spring may pass 1 by a
        // hair; the clamp keeps the opacity in range.
        const double opacity = num::clamp(s * (1 - kit::exit_fade(c.frame, 120, 0.86)), 0.0, 1.0);
        const auto got = draw(l);
        EXPECT_EQ(got, expected(fonts, "Neon nights", c.upper, c.size, c.spacing_factor * c.size, c.box, c.w, c.h,
                                c.glow_size, c.tube, opacity));
        // Sixteen halo copies and one tube. The count also rules out two empty scenes passing as
        // equal.
        EXPECT_EQ(got.size(), 17u);
    }
}

TEST_F(NeonSignDraw, FirstFrameDrawsNothingHaloIncluded) {
    // The spring is 0 here, which hides the tube, but the halo's fixed alphas would still show:
    // the member has to leave the halo out as well.
    EXPECT_TRUE(draw(line("Neon", LineKind::Verse, 0)).empty());
    EXPECT_TRUE(draw(line("Neon", LineKind::Section, 0)).empty());
    // By frame 5 the spring is under way, so an empty scene can only come from the zero width.
    auto l = line("Neon", LineKind::Verse, 5);
    l.width = 0;
    EXPECT_TRUE(draw(l).empty());
}

// During the warm-up the tube alternates between full and 15 % of its opacity
// while the halo stays at its fixed alphas.
TEST_F(NeonSignDraw, WarmUpFlickersTheTubeOnly) {
    int dim = 0, lit = 0;
    // Starts at 1 because frame 0 draws nothing, and goes on to 23 to see the tube stay lit once
    // the 20 warm-up frames are over.
    for (std::uint32_t f = 1; f < 24; ++f) {
        SCOPED_TRACE(f);
        const auto runs = glyph_runs(draw(line("Neon", LineKind::Verse, f)));
        ASSERT_EQ(runs.size(), 17u);
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(std::get<scene::Color>(runs[i].brush).a, (i < 8 ? 77 : 41) / 255.0f);
        const double s = anim::spring({1, 22, 130, false}, f, 30);
        // The hash depends on the frame number alone, so a frame looks the same however often it
        // is drawn.
        const bool on = f >= 20 || kit::hash01(f * 12.9898) > 0.4;
        (on ? lit : dim) += f < 20;
        EXPECT_EQ(std::get<scene::Color>(runs[16].brush).a, kit::quantize_opacity(s * (on ? 1 : 0.15)));
    }
    // Without both counts, a hash that kept the tube at one level through the warm-up would pass
    // the checks above.
    EXPECT_GT(dim, 0);
    EXPECT_GT(lit, 0);

    // flickerFrames 0 switches it off; a line shorter than the warm-up flickers throughout.
    for (std::uint32_t f = 1; f < 20; ++f) {
        // The same frames that flicker by default, now expected at the spring's plain opacity with
        // no 0.15 on any of them.
        auto off = line("Neon", LineKind::Verse, f);
        off.config["flickerFrames"] = 0;
        const auto runs = glyph_runs(draw(off));
        ASSERT_EQ(runs.size(), 17u);
        const double s = anim::spring({1, 22, 130, false}, f, 30);
        EXPECT_EQ(std::get<scene::Color>(runs[16].brush).a, kit::quantize_opacity(s)) << f;
    }
}

}  // namespace
