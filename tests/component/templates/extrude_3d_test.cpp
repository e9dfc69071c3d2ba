// Extrude 3D: descriptor and settings, the side layers under the face, the
// spring scale, the beat rock and the section label.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

#include "anim/spring.h"
#include "../registered.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "every_frame.h"
#include "line_fixture.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using scene::Affine;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

// Checks the extruded lyric member by rebuilding, from plain numbers, the scene it should draw and
// comparing the two. The descriptor and settings come first, because the drawing tests start from
// the schema's default config. The fixture then makes a line at a chosen frame and records it into
// a scene, while expected_block lays out the same word and stacks the side layers under the face.
// Other tests read the scale and angle back out of the drawn transforms, or rebuild the section
// label. The last one measures the letters against the safe area over a whole line.
TEST(Extrude3dManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template("extrude-3d");
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            "extrude-3d", "3D Extrude",
                            "Heavy 3D-extruded letters with a beat-synced rock. Block-party flyer energy.")
                            .with_category("Typography")
                            .with_accent("#fde047")
                            .with_preview_text("EXTRUDE")
                            .with_tags({"mood:epic", "mood:playful", "energy:mid", "format:music", "topic:party",
                                        "topic:street"}));
    const auto want = schema::SchemaBuilder::create()
                          .color("faceColor", "Face", "#fde047", "Colors")
                          .color("sideColor", "Side", "#92400e", "Colors")
                          .color("sectionColor", "Section label", "#fcd34d", "Colors")
                          .select("font", "Font", "anton", template_test::kFontChoices, "Type")
                          .toggle("uppercase", "Uppercase", true, "Type")
                          .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                          .slider("depth", "Depth", "Style", 18, 0, 60, 1)
                          .slider("tilt", "Beat tilt °", "Motion", 4, 0, 14, 0.5)
                          .build();
    EXPECT_EQ(t.schema(), want);
    // The defaults are also compared as JSON, since this is the form the drawing tests copy into
    // their lines: depth 18 and tilt 4 here are the 18 layers and 4 degrees expected further down.
    EXPECT_EQ(t.schema().default_config(), nlohmann::json::parse(R"({
        "faceColor": "#fde047", "sideColor": "#92400e", "sectionColor": "#fcd34d", "font": "anton",
        "uppercase": true, "fontScale": 1, "depth": 18, "tilt": 4})"));
    // The every-frame check finds its member through this lookup by id, so the member has to be
    // reachable this way too.
    EXPECT_TRUE(component::template_by_id("extrude-3d"));
}

class Extrude3dDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;
    const nlohmann::json defaults = registered_template("extrude-3d").schema().default_config();

    // Each call records into a new scene, so the result holds the commands of this one line and
    // frame only.
    scene::Scene draw(const Line& l) const {
        scene::Scene scene;
        registered_template("extrude-3d").draw_line(scene, l.ctx());
        return scene;
    }

    // The default of 120 frames has to agree with the 120 passed to exit_fade in
    // SideLayersUnderTheFace; change both together.
    Line line(const char* text, LineKind kind, std::uint32_t frame, std::uint32_t frames = 120) {
        Line l{fonts, timed(text, kind, frames)};
        l.config = defaults;
        l.frame_in_line = frame;
        l.line_frames = frames;
        return l;
    }
};

// The block rebuilt from the numbers: side layers farthest first, then the face.
scene::Scene expected_block(text::FontCtx& fonts, std::uint32_t w, std::uint32_t h, float size, double s,
                            double angle, long depth, double opacity) {
    // The text box leaves 160 pixels of the width free, 80 on each side: 1920 gives 1760. The
    // floor of 1 keeps the box positive on a very narrow frame.
    const double box = num::max(w - 160.0, 1.0);
    const auto layout = fonts.layout("BLOCK", "anton", true, text::Align::Center, size, 1.05f, 0.02f * size,
                                     static_cast<float>(box));
    // Read from right to left: the box is moved so its middle lies at the origin, then scaled and
    // turned there, then carried to the middle of the frame. In another order the block would
    // swing around a corner instead of its own centre.
    const Affine face = Affine::translate(w / 2.0, h / 2.0) * Affine::rotate(angle) * Affine::scale(s) *
                        Affine::translate(-box / 2, -layout.height / 2.0);
    const float alpha = kit::quantize_opacity(opacity);
    scene::Scene want;
    // Counting down puts the farthest layer first, so nearer ones cover it. The offset stands to
    // the right of `face` and is therefore in layout units, turning and growing with the block.
    // With depth 0 the loop does not run and only the face is drawn.
    for (long k = depth; k >= 1; --k)
        text::draw(want, layout, face * Affine::translate(0.7 * k, 0.7 * k),
                   scene::Color::rgb8(0x92, 0x40, 0x0e).with_alpha(alpha));
    text::draw(want, layout, face, scene::Color::rgb8(0xfd, 0xe0, 0x47).with_alpha(alpha));
    return want;
}

TEST_F(Extrude3dDraw, SideLayersUnderTheFace) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        double depth;
        // Kept apart from `depth` because the setting may be fractional: 2.5 must give 3 layers.
        long layers;
        double tilt;
        std::uint32_t frame, w, h;
        float size;
    };
    // The frames are picked for their place in the 15-frame beat. Frame 6 gives sin(144°), about
    // 0.59, so a tilt of 4 turns the block about 2.35 degrees; frame 30 is two full beats, so even
    // a tilt of 14 leaves it level. The last two rows shrink the size with the shape: 98 in
    // portrait and 117.6 in square.
    const Case cases[] = {
        {"face alone", 0, 0, 4, 6, 1920, 1080, 140},
        {"default depth", 18, 18, 4, 6, 1920, 1080, 140},
        {"deepest", 60, 60, 4, 40, 1920, 1080, 140},
        {"2.5 rounds away from zero", 2.5, 3, 4, 6, 1920, 1080, 140},
        {"level on the beat", 18, 18, 14, 30, 1920, 1080, 140},
        {"no tilt", 18, 18, 0, 7, 1920, 1080, 140},
        {"portrait", 5, 5, 4, 9, 1080, 1920, 140 * 0.7f},
        {"square", 5, 5, 4, 9, 1080, 1080, 140 * 0.84f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line("Block", LineKind::Verse, c.frame);
        l.width = c.w;
        l.height = c.h;
        l.config["depth"] = c.depth;
        l.config["tilt"] = c.tilt;
        const double s = anim::spring({1, 14, 150, false}, c.frame, 30);
        // The spring can pass 1, so the opacity is clamped, while the scale takes `s` as it is and
        // keeps the overshoot.
        const double opacity = num::clamp(s * (1 - kit::exit_fade(c.frame, 120, 0.86)), 0.0, 1.0);
        const double angle = c.tilt * std::sin(2 * pi * c.frame / 15.0) * pi / 180;
        const auto got = draw(l);
        // Each layer is one command and the face adds one more, so depth 60 gives 61. The count is
        // compared first because a wrong number of layers is easier to read than two unequal
        // scenes.
        EXPECT_EQ(got.size(), static_cast<std::size_t>(c.layers + 1));
        EXPECT_EQ(got, expected_block(fonts, c.w, c.h, c.size, s, angle, c.layers, opacity));
    }
}

TEST_F(Extrude3dDraw, SpringScalesAndRocksTheWholeBlock) {
    // While the spring overshoots 1 the block is drawn larger than laid out.
    std::uint32_t frame = 1;
    while (frame < 60 && !(anim::spring({1, 14, 150, false}, frame, 30) > 1)) ++frame;
    // The search stops at the first frame above 1, or at 60 if there is none; the assertion below
    // then ends the test instead of letting it check a block that is not enlarged.
    const double s = anim::spring({1, 14, 150, false}, frame, 30);
    ASSERT_GT(s, 1);
    auto l = line("Block", LineKind::Verse, frame);
    const auto runs = glyph_runs(draw(l));
    // 18 side layers at the default depth, plus the face, which is last.
    ASSERT_EQ(runs.size(), 19u);
    const double angle = 4 * std::sin(2 * std::numbers::pi * frame / 15.0) * std::numbers::pi / 180;
    for (const auto& r : runs) {
        // With a turn and an even scale, the first column of the transform is (s cos, s sin). Its
        // length is therefore the scale and its direction the angle, whatever the translations
        // added.
        EXPECT_NEAR(std::hypot(r.transform.a, r.transform.b), s, 1e-12);
        EXPECT_NEAR(std::atan2(r.transform.b, r.transform.a), angle, 1e-12);
        // Side and face share one alpha.
        EXPECT_EQ(std::get<scene::Color>(r.brush).a, std::get<scene::Color>(runs.back().brush).a);
    }
    // The farthest layer lies 12.6 layout units down and right of the face.
    const auto far = runs.front().transform.apply({0, 0}), face = runs.back().transform.apply({0, 0});
    // 12.6 is 0.7 × 18. The offset is applied as a vector so that no translation enters, and
    // turning before scaling makes no difference because the scale is the same on both axes.
    const auto offset = Affine::rotate(angle).then_scale(s).apply_vector({12.6, 12.6});
    EXPECT_NEAR(far.x - face.x, offset.x, 1e-9);
    EXPECT_NEAR(far.y - face.y, offset.y, 1e-9);

    // On frame 0 the scene must hold no commands at all, rather than layers with zero alpha, for
    // verse and section lines alike.
    EXPECT_TRUE(draw(line("Block", LineKind::Verse, 0)).empty());
    EXPECT_TRUE(draw(line("Block", LineKind::Section, 0)).empty());
}

TEST_F(Extrude3dDraw, SectionLabelSpansTheFrameAt200) {
    // The third value is the factor on the label's size: 1.5 × 46 gives 69 in landscape and 48.3
    // in portrait.
    for (auto [w, h, scale] : {std::tuple{1920u, 1080u, 1.0f}, std::tuple{1080u, 1920u, 0.7f}}) {
        SCOPED_TRACE(w);
        auto l = line("Verse 2", LineKind::Section, 12);
        l.config["uppercase"] = false;  // labels are upper-cased all the same
        l.config["fontScale"] = 1.5;
        l.width = w;
        l.height = h;
        const float size = 1.5f * 46 * scale;
        const double s = anim::spring({1, 14, 150, false}, 12, 30);
        // The layout is as wide as the frame, so centred text needs no horizontal shift and the
        // translation below has x = 0.
        const auto layout = fonts.layout("Verse 2", "anton", true, text::Align::Center, size, 1.1f, 0.4f * size,
                                         static_cast<float>(w));
        scene::Scene want;
        // The label takes only its opacity from the spring, capped at 1: it is neither scaled nor
        // rocked, and has no side layers.
        text::draw(want, layout, Affine::translate(0, 200),
                   scene::Color::rgb8(0xfc, 0xd3, 0x4d).with_alpha(kit::quantize_opacity(num::min(s, 1.0))));
        EXPECT_EQ(draw(l), want);
    }
}

// Read on every frame of a long wrapped line and of one long word in the
// three shapes: no letter shown at half opacity or more leaves the safe
// area, the room its motion takes found from the motion itself.
TEST(Extrude3dEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    // Each text is read over 45 frames in three shapes. The wrapped line tests many rows, and the
    // long word tests the case where letters must be set smaller and broken across rows.
    for (const std::string& text : {template_test::long_wrapped_line(), template_test::long_word()})
        template_test::expect_inside_safe_area_every_frame(fonts, "extrude-3d", 45, text);
}

}  // namespace
