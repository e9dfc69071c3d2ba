// Glitch Cut: descriptor and settings, the four layers with their split and
// jitter on glitching and quiet ticks, the signed tick noise, and the
// section label.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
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

// Checks the colour-split lyric member by working out its random-looking twitch independently.
// `tick` repeats the noise and find_ticks uses it to pick one frame that glitches and one that
// does not, so the drawing test covers both without fixed frame numbers. On each, the three colour
// layers and the steady text above them are rebuilt and compared with the recorded scene. The
// remaining tests cover empty first frames, a glitch rate of zero, an unreadable colour, the
// section label, and the letters' distance from the safe area.
constexpr const char* kId = "glitch-cut";

TEST(GlitchCutManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Glitch Cut",
                            "RGB-split + tear bands. Cyberpunk text that twitches at random — pairs well with "
                            "industrial / DnB.")
                            .with_category("Glitch")
                            .with_accent("#a855f7")
                            .with_preview_text("G L I T C H")
                            .with_tags({"mood:dark", "mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                        "topic:tech"}));
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#f8fafc", "Colors")
                              .color("rColor", "R layer", "#ef4444", "Colors")
                              .color("gColor", "G layer", "#22d3ee", "Colors")
                              .color("bColor", "B layer", "#a855f7", "Colors")
                              .color("sectionColor", "Section label", "#94a3b8", "Colors")
                              .select("font", "Font", "anton", template_test::kFontChoices, "Type")
                              .toggle("uppercase", "Uppercase", true, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("splitAmount", "RGB split px", "Glitch", 8, 0, 30, 1)
                              .slider("glitchRate", "Glitch rate", "Glitch", 0.5, 0, 2, 0.05)
                              .build());
}

// fract(sin(91.234 k) × 437.5453) with the sine's sign kept.
double tick(double k) {
    // Subtracting the floor keeps the result in [0, 1) for negative values too: -0.25 becomes
    // 0.75, where dropping the sign would give 0.25. The noise depends on `k` alone, so a frame
    // draws the same each time.
    const double x = std::sin(91.234 * k) * 437.5453;
    return x - std::floor(x);
}

// The frames of a 120-frame line on whose tick (rate 0.5) the line glitches, and one where it does not.
struct Ticks {
    // 0 stands for "not found", which works because the search starts at frame 2.
    std::uint32_t glitching = 0, quiet = 0;
};
Ticks find_ticks() {
    Ticks t;
    // Frames 0 and 1 both fall on tick 0, whose noise is 0. The loop ends as soon as it has one
    // frame of each kind.
    for (std::uint32_t f = 2; f < 100 && (t.glitching == 0 || t.quiet == 0); ++f) {
        // At rate 0.5 two frames share a tick: 6 and 7 both give 3. A value above 0.7 makes it a
        // glitching one.
        const bool g = tick(std::floor(0.5 * f)) > 0.7;
        if (g && t.glitching == 0) t.glitching = f;
        if (!g && t.quiet == 0) t.quiet = f;
    }
    return t;
}

TEST(GlitchCutDraw, FourLayersSplitAndJitterOnGlitchTicks) {
    text::FontCtx fonts;
    const Ticks ticks = find_ticks();
    // Without these checks a failed search would send frame 0 to the comparison, where nothing is
    // drawn.
    ASSERT_GT(ticks.glitching, 0u);
    ASSERT_GT(ticks.quiet, 0u);
    for (std::uint32_t frame : {ticks.glitching, ticks.quiet}) {
        SCOPED_TRACE(frame);
        const auto l = member_line(fonts, kId, "Static", frame, 120);
        const double k = std::floor(0.5 * frame);
        const double g = tick(k) > 0.7 ? 1 : 0;
        // The jump reads the noise three ticks ahead, so its size does not follow from the value
        // that passed the threshold. It lies between -30 and 30 pixels and is 0 on a quiet tick.
        const double j = g * (tick(k + 3) - 0.5) * 60;
        const double d = 8 * (1 + 1.5 * g);
        // Pins the split to literal numbers: 8 × 2.5 = 20 when glitching, the plain setting of 8
        // otherwise.
        EXPECT_EQ(d, frame == ticks.glitching ? 20 : 8);
        const double s = anim::spring({1, 18, 200, false}, frame, 30);
        // One alpha serves all four layers, clamped because it is built from a spring.
        const float alpha = kit::quantize_opacity(num::clamp(s * (1 - kit::exit_fade(frame, 120, 0.86)), 0.0, 1.0));
        const auto layout =
            fonts.layout("Static", "anton", true, text::Align::Center, 130, 1.05f, 0.04f * 130, 1920.0f);
        const double y0 = 540 - layout.height / 2.0;
        scene::Scene want;
        // The colour layers move with the split and share the jump `j`. With d = 20 the first goes
        // 20 left, the second 10 down, and the third 20 right and 8 up.
        text::draw(want, layout, Affine::translate(-d, y0 + j), scene::Color::rgb8(0xef, 0x44, 0x44).with_alpha(alpha));
        text::draw(want, layout, Affine::translate(0, y0 + j + 0.5 * d),
                   scene::Color::rgb8(0x22, 0xd3, 0xee).with_alpha(alpha));
        text::draw(want, layout, Affine::translate(d, y0 + j - 0.4 * d),
                   scene::Color::rgb8(0xa8, 0x55, 0xf7).with_alpha(alpha));
        // The text layer is drawn last, on top, and takes neither split nor jump, so the words
        // stay in place while the colours twitch around them.
        text::draw(want, layout, Affine::translate(0, y0), scene::Color::rgb8(0xf8, 0xfa, 0xfc).with_alpha(alpha));
        EXPECT_EQ(draw_member(kId, l), want);
    }
}

TEST(GlitchCutDraw, EdgeCases) {
    text::FontCtx fonts;
    // Nothing on the first frame, a section line's included.
    EXPECT_TRUE(draw_member(kId, member_line(fonts, kId, "Static", 0, 120)).empty());
    EXPECT_TRUE(draw_member(kId, member_line(fonts, kId, "Static", 0, 120, LineKind::Section)).empty());
    // Rate 0 keeps k = 0, and sin 0 = 0 never glitches: the split stays at the setting.
    const Ticks ticks = find_ticks();
    // This frame glitches at the default rate, so a split of 8 here shows that the rate of 0 was
    // applied.
    auto l = member_line(fonts, kId, "Static", ticks.glitching, 120);
    l.config["glitchRate"] = 0;
    const auto runs = template_test::glyph_runs(draw_member(kId, l));
    ASSERT_EQ(runs.size(), 4u);
    // The third layer sits at +d and the second at 0, so their horizontal distance is the split
    // itself; on a glitching tick it would be 20.
    EXPECT_DOUBLE_EQ(runs[2].transform.e - runs[1].transform.e, 8);
    // An unreadable layer colour draws that layer black.
    l.config["gColor"] = "#abc";
    const auto black = template_test::glyph_runs(draw_member(kId, l));
    // Index 1 is the second layer drawn, the one coloured by `gColor`. Its alpha is set to 1 so
    // that only the colour is compared.
    EXPECT_EQ(std::get<scene::Color>(black[1].brush).with_alpha(1), (scene::Color{0, 0, 0, 1}));
}

TEST(GlitchCutDraw, SectionLabelAt200) {
    text::FontCtx fonts;
    auto l = member_line(fonts, kId, "Bridge", 20, 120, LineKind::Section);
    l.width = 1080;
    l.height = 1920;
    l.config["fontScale"] = 1.2;
    // 46 × 0.74 × 1.2 is about 40.85. The product is taken in double and narrowed once, so
    // rounding each factor to float first could give a slightly different size.
    const float size = static_cast<float>(46 * 0.74 * 1.2);
    const double s = anim::spring({1, 18, 200, false}, 20, 30);
    scene::Scene want;
    // The label is a single run without colour layers or jump. Its layout spans the 1080-pixel
    // frame, so x stays 0, and its opacity is the spring capped at 1.
    text::draw(want,
               fonts.layout("Bridge", "anton", true, text::Align::Center, size, 1.1f, 0.4f * size, 1080.0f),
               Affine::translate(0, 200),
               scene::Color::rgb8(0x94, 0xa3, 0xb8).with_alpha(kit::quantize_opacity(num::min(s, 1.0))));
    EXPECT_EQ(draw_member(kId, l), want);
}

// Read on every frame of a line that fills the frame: the split and the
// jump of the colour layers never carry a letter out of the safe area.
TEST(GlitchCutDraw, ShownLayersStayInsideTheSafeAreaOnEveryFrame) {
    text::FontCtx fonts;
    // 90 frames at the default rate run through 45 ticks, each with its own noise. The colour
    // layers are glyph runs like the text, so their ink is measured as well.
    template_test::expect_inside_safe_area_every_frame(fonts, "glitch-cut", 90);
}

}  // namespace
