// Fade & Slide: descriptor and settings, the slide and bob, the accent bar
// above the text, its own whole-frame entrance length and section lines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

// Checks the fading, sliding lyric member against a scene rebuilt from plain numbers. `Expect`
// holds what varies between cases, and `expected` turns it into the glow, bar and text commands in
// drawing order, which must equal what the member records for a line with the same values. Most of
// the numbers in `expected` are the schema's defaults, so the settings test and the drawing tests
// have to change together. Smaller tests cover a bob of zero and a colour that cannot be read, and
// the last one measures the letters against the safe area.
constexpr const char* kId = "fade-slide";

TEST(FadeSlideManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Fade & Slide",
                            "Minimal lyrics that fade and glide into place with an optional accent bar. Calm and "
                            "readable for slower songs.")
                            .with_category("Minimal")
                            .with_accent("#38bdf8")
                            .with_preview_text("Lyrics")
                            .with_tags({"mood:calm", "mood:elegant", "energy:low", "format:music", "format:podcast"}));
    // `expected` repeats several of these defaults as bare numbers: the slide of 60, the bob of 4
    // and the four bytes-per-channel colours.
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#f8fafc", "Colors")
                              .color("sectionColor", "Section label", "#94a3b8", "Colors")
                              .color("accentColor", "Accent bar", "#f59e0b", "Colors")
                              .select("font", "Font", "poppins", template_test::kFontChoices, "Type")
                              .toggle("uppercase", "Uppercase", false, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("slideDistance", "Slide distance", "Motion", 60, 0, 200, 5)
                              .slider("beatBob", "Beat bob", "Motion", 4, 0, 30, 1)
                              .toggle("showAccentBar", "Accent bar", true, "Style")
                              .build());
}

// The scene rebuilt from the numbers.
struct Expect {
    // The cases fill this struct by position, so the order of the fields matters.
    std::uint32_t frame, frames;
    LineKind kind = LineKind::Verse;
    bool bar = true;
    std::uint32_t w = 1920, h = 1080;
    // `margin` is the width left free on both sides together: 240 on a 1920 frame leaves 1680 for
    // the text. `scale` is the shape's factor on the font size.
    double margin = 240, scale = 1.0;
    float fpb = 15;
};

scene::Scene expected(text::FontCtx& fonts, const char* text, const Expect& e) {
    // The entrance lasts a whole number of frames, a third of the line but from 1 to 18: 120
    // frames give 40, cut to 18; 10 give 3; a single frame gives 0, raised to 1.
    const double duration = num::clamp(std::floor(e.frames / 3.0), 1.0, 18.0);
    const double s = anim::spring({1, 18, 120, false}, e.frame, 30, duration);
    const double a = s * (1 - kit::exit_fade(e.frame, e.frames, 0.8));
    scene::Scene want;
    // At zero opacity nothing is recorded, neither bar nor text, which is what the two cases on
    // frame 0 expect.
    if (!(a > 0)) return want;
    // The beat length is held at 1 frame or more, so 0.25 counts as 1 and the bob is practically
    // zero on whole frames. Multiplying by `a` lets the bob grow and fade with the line.
    const double bob = std::sin(2 * std::numbers::pi * e.frame / num::max(e.fpb, 1.0f)) * 4 * a;
    // The line starts 60 pixels low and rises as the spring grows: at s = 0.25 it is still 45
    // below its place. The clamp keeps an overshoot from lifting it past that place.
    const double dy = 60 * (1 - num::clamp(s, 0.0, 1.0)) + bob;
    const bool section = e.kind == LineKind::Section;
    const auto size = static_cast<float>((section ? 44 : 104) * e.scale);
    const double max_w = e.w - e.margin;
    const auto layout = fonts.layout(text, "poppins", section, text::Align::Center, size, 1.1f,
                                     (section ? 0.4f : 0.01f) * size, static_cast<float>(max_w));
    const bool bar = e.bar && !section;
    // The bar takes 27 pixels above the text, 5 for itself and 22 of gap. They count towards the
    // height being centred, so bar and text stay centred as one block before `dy` moves it.
    const double top = e.h / 2.0 - (layout.height + (bar ? 27 : 0)) / 2 + dy;
    if (bar) {
        // The bar widens from its middle with the spring, from 0 to 90 pixels, and the clamp stops
        // it there.
        const double bw = 90 * num::clamp(s, 0.0, 1.0);
        const scene::Rect r{e.w / 2.0 - bw / 2, top, e.w / 2.0 + bw / 2, top + 5};
        const auto accent = scene::Color::rgb8(0xf5, 0x9e, 0x0b);
        // The glow comes before the bar, so it lies underneath, and has 0.8 of the line's opacity.
        want.draw_blurred_rounded_rect(Affine::identity(), r, accent.with_alpha(kit::quantize_opacity(0.8 * a)), 2.5,
                                       12);
        // The corner radius is half the bar's height of 5, but no more than half its width while
        // it is still narrow: a 3-pixel bar gets 1.5.
        kit::fill_shape(want, scene::RoundedRect::make(r, num::min(2.5, bw / 2)),
                        accent.with_alpha(kit::quantize_opacity(a)));
    }
    const auto colour = section ? scene::Color::rgb8(0x94, 0xa3, 0xb8) : scene::Color::rgb8(0xf8, 0xfa, 0xfc);
    // The x shift comes to half the margin, 120 on the landscape frame; the layout centres the
    // text within its own width.
    text::draw(want, layout, Affine::translate(e.w / 2.0 - max_w / 2, top + (bar ? 27 : 0)),
               colour.with_alpha(kit::quantize_opacity(a)));
    return want;
}

TEST(FadeSlideDraw, SlideBobAndBar) {
    text::FontCtx fonts;
    struct Case {
        const char* name;
        Expect e;
    };
    // Portrait and square rows give their margin and size factor by hand: 80 and 0.78 leave 1000
    // pixels of width and a font size of 81.12.
    const Case cases[] = {
        {"first frame: nothing", {0, 120}},
        {"one-frame line: nothing", {0, 1}},
        {"sliding in", {4, 120}},
        {"settled, mid beat", {40, 120}},
        {"last frame still faint", {119, 120}},
        // floor(10 / 3) = 3 frames, not the kit's 3.33.
        {"short line: whole-frame entrance", {2, 10}},
        {"no bar", {30, 120, LineKind::Chorus, false}},
        {"section: no bar, upper case, own size", {30, 120, LineKind::Section}},
        {"portrait", {30, 120, LineKind::Verse, true, 1080, 1920, 80, 0.78}},
        {"square", {30, 120, LineKind::Adlib, true, 1080, 1080, 140, 0.88}},
        {"beat below one frame", {30, 120, LineKind::Verse, true, 1920, 1080, 240, 1.0, 0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = member_line(fonts, kId, "Hold me close", c.e.frame, c.e.frames, c.e.kind);
        l.config["showAccentBar"] = c.e.bar;
        l.width = c.e.w;
        l.height = c.e.h;
        l.frames_per_beat = c.e.fpb;
        const auto want = expected(fonts, "Hold me close", c.e);
        EXPECT_EQ(draw_member(kId, l), want);
        // Two empty scenes would also be equal, so past the first frame the expected scene must
        // hold something.
        if (c.e.frame > 0 && c.e.frames > 1) {
            EXPECT_FALSE(want.empty());
        }
    }
}

TEST(FadeSlideDraw, BeatBobZeroHoldsTheSettledLineStill) {
    text::FontCtx fonts;
    // The text is the last command, after glow and bar, so back() compares the line itself.
    auto at = [&](std::uint32_t frame) {
        auto l = member_line(fonts, kId, "Still", frame, 300);
        l.config["beatBob"] = 0;
        return draw_member(kId, l).commands().back();
    };
    // At 15 frames per beat these frames lie at opposite sides of the bob, about -3.5 and +3
    // pixels with the default of 4, so a bob that ignored the setting would show.
    EXPECT_EQ(at(100), at(107));
}

TEST(FadeSlideDraw, UnreadableAccentDrawsABlackBar) {
    text::FontCtx fonts;
    auto l = member_line(fonts, kId, "Night", 40, 120);
    l.config["accentColor"] = "orange";
    const auto s = draw_member(kId, l);
    // Glow, bar and text: a colour that cannot be read must not drop the bar.
    ASSERT_EQ(s.size(), 3u);
    const auto& glow = std::get<scene::BlurredRoundedRect>(s.commands()[0]);
    // Setting alpha to 1 takes the line's opacity out of the comparison, leaving the colour alone;
    // the opacity is checked separately below.
    EXPECT_EQ(glow.color.with_alpha(1), (scene::Color{0, 0, 0, 1}));
    EXPECT_GT(glow.color.a, 0);
}

// Read on every frame of a long wrapped line, of a line that fills the
// frame and of one long word in the three shapes: no letter shown at half
// opacity or more leaves the safe area, the room its motion takes found from
// the motion itself. The line glides as one piece: its rows are set no
// further apart for it, so a frame-filling line still fits.
TEST(FadeSlideEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    // With 45 frames the entrance takes 15, so a good part of the frames read here are in motion.
    for (const std::string& text :
         {template_test::long_wrapped_line(), template_test::frame_filling_line(), template_test::long_word()})
        template_test::expect_inside_safe_area_every_frame(fonts, "fade-slide", 45, text);
}

}  // namespace
