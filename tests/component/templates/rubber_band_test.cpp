// Rubber Band: descriptor and settings, the shape from the under-damped
// spring (stretched, normal above 1, stretched again on the undershoot), the
// beat tug and the transform about the frame centre.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/registry.h"
#include "every_frame.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using scene::Affine;
using template_test::draw_member;
using template_test::member_line;
using template_test::Line;
using template_test::timed;

constexpr const char* kId = "rubber-band";
constexpr anim::SpringConfig kSpring{0.8, 6, 120, false};

TEST(RubberBandManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Rubber Band",
                            "The whole line stretches and snaps like a rubber band, with a small tug on each beat.")
                            .with_category("Kinetic")
                            .with_accent("#c084fc")
                            .with_preview_text("stretch · snap")
                            .with_tags({"mood:playful", "mood:uplifting", "energy:high", "format:music"}));
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#fdf4ff", "Colors")
                              .color("sectionColor", "Section label", "#d8b4fe", "Colors")
                              .select("font", "Font", "anton", template_test::kFontChoices, "Type")
                              .toggle("uppercase", "Uppercase", true, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("stretch", "Stretch", "Motion", 0.5, 0, 1.2, 0.05)
                              .slider("beatTug", "Beat tug", "Motion", 0.08, 0, 0.3, 0.01)
                              .build());
}

TEST(RubberBandDraw, ShapeFollowsTheSpringAndTheBeat) {
    text::FontCtx fonts;
    // The spring's first frame above 1, and a later one back below it.
    std::uint32_t over = 1;
    while (over < 60 && !(anim::spring(kSpring, over, 30, 24.0) > 1)) ++over;
    std::uint32_t under = over;
    while (under < 60 && !(anim::spring(kSpring, under, 30, 24.0) < 1)) ++under;
    ASSERT_LT(under, 60u);
    struct Case {
        const char* name;
        std::uint32_t frame;
        double stretch, tug;
        float fpb = 15;
        std::uint32_t w = 1920, h = 1080;
        double scale = 1.0;
        double want_sx = -1, want_sy = -1;  // exact shape before the tug, when the case fixes it
    };
    const Case cases[] = {
        {"overshoot: the normal shape", over, 1.2, 0, 15, 1920, 1080, 1.0, 1, 1},
        {"undershoot: stretched again", under, 1.2, 0},
        {"entering", 2, 1.2, 0.3},
        {"beat tug, quarter beat", 45 + 15 / 4, 0.5, 0.3, 16},
        {"beat below one frame", 40, 0.5, 0.3, 0.5f},
        {"portrait", 10, 0.5, 0.08, 15, 1080, 1920, 0.74},
        {"square", 10, 0.5, 0.08, 15, 1080, 1080, 0.86},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = member_line(fonts, kId, "Snap back", c.frame, 120);
        l.config["stretch"] = c.stretch;
        l.config["beatTug"] = c.tug;
        l.frames_per_beat = c.fpb;
        l.width = c.w;
        l.height = c.h;
        const double s = anim::spring(kSpring, c.frame, 30, 24.0);
        const double sx0 = 1 + c.stretch, sy0 = 1 - 0.5 * c.stretch;
        const double sx = s < 0 ? sx0 : s > 1 ? 1 : sx0 + s * (1 - sx0);
        const double sy = s < 0 ? sy0 : s > 1 ? 1 : sy0 + s * (1 - sy0);
        if (c.want_sx >= 0) {
            EXPECT_EQ(sx, c.want_sx);
            EXPECT_EQ(sy, c.want_sy);
        }
        const double o = std::sin(2 * std::numbers::pi * c.frame / num::max(c.fpb, 1.0f)) * c.tug;
        const double X = sx * (1 + o), Y = sy * (1 - 0.6 * o);
        const auto size = static_cast<float>(138 * c.scale);
        const auto layout = fonts.layout("Snap back", "anton", true, text::Align::Center, size, 1.0f, 0.01f * size,
                                         static_cast<float>(c.w));
        const double a = num::clamp(s * (1 - kit::exit_fade(c.frame, 120, 0.86)), 0.0, 1.0);
        scene::Scene want;
        text::draw(want, layout,
                   Affine::translate(c.w / 2.0 * (1 - X), c.h / 2.0 - Y * layout.height / 2) * Affine::scale(X, Y),
                   scene::Color::rgb8(0xfd, 0xf4, 0xff).with_alpha(kit::quantize_opacity(a)));
        EXPECT_EQ(draw_member(kId, l), want);
    }
}

TEST(RubberBandDraw, WidestStretchAndTug) {
    text::FontCtx fonts;
    // Stretch 1.2 starts 2.2 wide and 0.4 tall; a tug of 0.3 at its peak gives 1.3 and 0.82 of that.
    auto l = member_line(fonts, kId, "Snap", 1, 120);
    l.config["stretch"] = 1.2;
    l.config["beatTug"] = 0.3;
    l.frames_per_beat = 4;  // frame 1 is a quarter beat: sin = 1
    const auto runs = template_test::glyph_runs(draw_member(kId, l));
    ASSERT_FALSE(runs.empty());
    const double s = anim::spring(kSpring, 1, 30, 24.0);
    EXPECT_NEAR(runs[0].transform.a, (2.2 + s * (1 - 2.2)) * 1.3, 1e-12);
    EXPECT_NEAR(runs[0].transform.d, (0.4 + s * (1 - 0.4)) * 0.82, 1e-12);
    // Nothing on the first frame, section lines included.
    EXPECT_TRUE(draw_member(kId, member_line(fonts, kId, "Snap", 0, 120)).empty());
    EXPECT_TRUE(draw_member(kId, member_line(fonts, kId, "Hook", 0, 120, LineKind::Section)).empty());
}

// Read on every frame of a line that fills the frame and of one long word
// in the three shapes: no letter shown at half opacity or more leaves the
// safe area, stretched or tugged.
TEST(RubberBandEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const std::string& text : {template_test::frame_filling_line(), template_test::long_word()})
        template_test::expect_inside_safe_area_every_frame(fonts, "rubber-band", 45, text);
}

}  // namespace
