// Bounce Drop: descriptor and settings, letters falling one after another on
// their own springs with squash and shadow, the stagger's waiting letters,
// the empty line and the section label.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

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
using template_test::glyph_runs;
using template_test::member_line;

constexpr const char* kId = "bounce-drop";
constexpr anim::SpringConfig kLetter{0.7, 10, 180, false};

TEST(BounceDropManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Bounce Drop",
                            "Letters tumble from above and squash-bounce on landing — bright, cartoonish energy.")
                            .with_category("Kinetic")
                            .with_accent("#fef3c7")
                            .with_preview_text("BOUNCE!")
                            .with_tags({"mood:playful", "mood:uplifting", "energy:high", "format:music"}));
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#fef3c7", "Colors")
                              .color("shadowColor", "Drop shadow", "#7c2d12", "Colors")
                              .color("sectionColor", "Section label", "#fcd34d", "Colors")
                              .select("font", "Font", "archivo", template_test::kFontChoices, "Type")
                              .toggle("uppercase", "Uppercase", true, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("dropHeight", "Drop height", "Motion", 280, 60, 600, 10)
                              .slider("stagger", "Stagger", "Motion", 3, 1, 12, 1)
                              .slider("squash", "Squash", "Motion", 0.35, 0, 0.8, 0.05)
                              .build());
}

// Every drawn letter's shadow run, then every drawn letter's run (a shadow
// never over the letter before it), rebuilt from the numbers.
scene::Scene expected(text::FontCtx& fonts, const char* text, std::uint32_t frame, double stagger, double squash,
                      std::uint32_t w = 1920, std::uint32_t h = 1080, double scale = 1.0) {
    const auto size = static_cast<float>(130 * scale);
    const auto layout = fonts.layout(text, "archivo", true, text::Align::Center, size, 1.05f, 0, static_cast<float>(w));
    const double y0 = h / 2.0 - layout.height / 2.0;
    const double e = 1 - kit::exit_fade(frame, 120, 0.85);
    scene::Scene want;
    const auto glyphs = text::placed_glyphs(layout);
    const scene::Color shadow = scene::Color::rgb8(0x7c, 0x2d, 0x12), letter = scene::Color::rgb8(0xfe, 0xf3, 0xc7);
    for (const auto& [colour, drop] : {std::pair{shadow, 6.0}, std::pair{letter, 0.0}})
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double local = frame - stagger * static_cast<double>(i);
            const double s = local < 0 ? 0 : anim::spring(kLetter, local, 30, 18.0);
            const double p = s > 1 ? 1 : s;
            const double fall = s > 1 ? 0 : -280 * (1 - s);
            const double opacity = e * p;
            if (!(opacity > 0)) continue;
            const double q = squash * std::sin(std::numbers::pi * p);
            const auto& g = glyphs[i];
            const double gx = g.x, gy = y0 + g.y;
            const Affine about = Affine::translate(gx + g.advance / 2, gy + fall) * Affine::scale(1 + 0.6 * q, 1 - q) *
                                 Affine::translate(-(gx + g.advance / 2), -gy);
            kit::draw_glyph(want, g, colour.with_alpha(kit::quantize_opacity(opacity)),
                            about * Affine::translate(gx, gy + drop));
        }
    return want;
}

TEST(BounceDropDraw, LettersFallInTurn) {
    text::FontCtx fonts;
    struct Case {
        const char* name;
        std::uint32_t frame;
        double stagger, squash;
        std::size_t runs;  // two per drawn letter
        std::uint32_t w = 1920, h = 1080;
        double scale = 1.0;
    };
    const Case cases[] = {
        {"first frame: every letter waits", 0, 3, 0.35, 0},
        // Letter 0 falling, letter 1 starting at s = 0, the others waiting.
        {"frame 3", 3, 3, 0.35, 2},
        {"frame 7", 7, 3, 0.35, 6},
        {"all landed", 60, 3, 0.35, 10},
        {"no squash", 9, 3, 0, 6},
        {"together", 5, 0, 0.35, 10},
        {"portrait", 9, 3, 0.35, 6, 1080, 1920, 0.72},
        {"square", 9, 3, 0.35, 6, 1080, 1080, 0.85},
        {"last frame", 119, 3, 0.35, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = member_line(fonts, kId, "Boing", c.frame, 120);
        l.config["stagger"] = c.stagger;
        l.config["squash"] = c.squash;
        l.width = c.w;
        l.height = c.h;
        const auto got = draw_member(kId, l);
        EXPECT_EQ(got, expected(fonts, "Boing", c.frame, c.stagger, c.squash, c.w, c.h, c.scale));
        EXPECT_EQ(got.size(), c.runs);
    }
}

// A joined word falls whole, on its first letter's spring, and a letter's
// marks fall with it: nothing of a word is drawn off the rest of it. Each
// letter run's height against the landed line is one fall for the word.
TEST(BounceDropDraw, AJoinedWordFallsWhole) {
    text::FontCtx fonts;
    for (const char* word : {"\u0623\u062d\u0628\u0643", "\u0938\u092a\u0928\u0947"}) {
        SCOPED_TRACE(word);
        auto at = [&](std::uint32_t frame) {
            auto l = member_line(fonts, kId, word, frame, 120);
            l.config["squash"] = 0;
            return glyph_runs(draw_member(kId, l));
        };
        const auto falling = at(2), landed = at(90);
        ASSERT_GE(landed.size(), 6u);
        ASSERT_EQ(falling.size(), landed.size());
        const std::size_t first = landed.size() / 2;
        const double fall = falling[first].transform.f - landed[first].transform.f;
        EXPECT_LT(fall, -1);
        for (std::size_t k = landed.size() / 2; k < landed.size(); ++k)  // the letters, after their shadows
            EXPECT_NEAR(falling[k].transform.f - landed[k].transform.f, fall, 1e-9) << k;
    }
}

TEST(BounceDropDraw, ShadowSitsSixPixelsBelowBeforeScaling) {
    text::FontCtx fonts;
    auto l = member_line(fonts, kId, "B", 4, 120);
    l.config["squash"] = 0;
    const auto runs = glyph_runs(draw_member(kId, l));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].transform.a, 1);
    EXPECT_DOUBLE_EQ(runs[0].transform.f - runs[1].transform.f, 6);
    EXPECT_EQ(runs[0].transform.e, runs[1].transform.e);
}

TEST(BounceDropDraw, EmptyLineAndSection) {
    text::FontCtx fonts;
    EXPECT_TRUE(draw_member(kId, member_line(fonts, kId, "", 40, 120)).empty());
    auto l = member_line(fonts, kId, "Outro", 10, 120, LineKind::Section);
    const double s = anim::spring({1, 18, 140, false}, 10, 30);
    scene::Scene want;
    text::draw(want, fonts.layout("Outro", "archivo", true, text::Align::Center, 46, 1.1f, 0.4f * 46, 1920.0f),
               Affine::translate(0, 200),
               scene::Color::rgb8(0xfc, 0xd3, 0x4d).with_alpha(kit::quantize_opacity(num::min(s, 1.0))));
    EXPECT_EQ(draw_member(kId, l), want);
}

// Read on every frame of a long wrapped line and of one long word in the
// three shapes: no letter shown at half opacity or more leaves the safe
// area, the room its motion takes found from the motion itself.
TEST(BounceDropEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const std::string& text : {template_test::long_wrapped_line(), template_test::long_word()})
        template_test::expect_inside_safe_area_every_frame(fonts, "bounce-drop", 45, text);
}

}  // namespace

// A joined word falls whole, so its squash would spread the whole word over
// the gaps beside it: on a line of two words a piece widens by no more than
// a fifth of the narrowest gap between words on each side, while a line of
// one word squashes its letters fully (1 + 0.6 × squash half-way down).
TEST(BounceDropDraw, AJoinedWordSquashesNoWiderThanItsGaps) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        double widest_at_most, widest_at_least;
    };
    const Case cases[] = {
        {"\u0924\u0941\u092e\u094d\u0939\u093e\u0930\u0947 \u092c\u093f\u0928\u093e", 1.08, 1.0},  // तुम्हारे बिना
        {"BOING", 1.21 + 1e-6, 1.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double widest = 0;
        for (std::uint32_t f = 0; f < 60; ++f) {
            auto l = member_line(fonts, kId, c.text, f, 120);
            for (const auto& run : glyph_runs(draw_member(kId, l))) widest = num::max(widest, run.transform.a);
        }
        EXPECT_LE(widest, c.widest_at_most);
        EXPECT_GE(widest, c.widest_at_least);
    }
}
