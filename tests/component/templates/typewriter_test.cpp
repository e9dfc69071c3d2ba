// Typewriter: descriptor and settings, characters typed at the set rate
// (whole scalar values), the caret's place, blink and right-edge limit, and
// section lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "component/templates/kit/kit.h"
#include "inside_every_frame.h"
#include "pack_manifest.h"
#include "text/placed_glyphs.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using scene::Affine;
using template_test::commands_of;
using template_test::draw_member;
using template_test::member_line;

constexpr const char* kId = "typewriter";

TEST(TypewriterManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Typewriter",
                            "Characters tap in one at a time with a blinking caret — manuscript / lyric-sheet vibe.")
                            .with_category("Kinetic")
                            .with_accent("#22d3ee")
                            .with_preview_text("Word by word_")
                            .with_tags({"mood:focused", "mood:nostalgic", "energy:low", "format:music",
                                        "format:podcast", "topic:story"}));
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#f8fafc", "Colors")
                              .color("caretColor", "Caret", "#22d3ee", "Colors")
                              .color("sectionColor", "Section label", "#64748b", "Colors")
                              .select("font", "Font", "oswald", template_test::kFontChoices, "Type")
                              .toggle("uppercase", "Uppercase", false, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("cps", "Chars / sec", "Motion", 22, 4, 60, 1)
                              .toggle("caretBlink", "Blink caret", true, "Motion")
                              .build());
}

struct Expect {
    std::string typed;
    bool caret = true;
    LineKind kind = LineKind::Verse;
    std::uint32_t w = 1920, h = 1080;
    double margin = 220, scale = 1.0;
    double alpha = 1;
};

scene::Scene expected(text::FontCtx& fonts, const Expect& e) {
    const bool section = e.kind == LineKind::Section;
    const auto size = static_cast<float>((section ? 48 : 110) * e.scale);
    const double max_w = num::max(e.w - e.margin, 1.0);
    const auto layout = fonts.layout(e.typed, "oswald", section, text::Align::Center, size, 1.15f,
                                     (section ? 0.4f : 0.01f) * size, static_cast<float>(max_w));
    const float alpha = kit::quantize_opacity(e.alpha);
    scene::Scene want;
    text::draw(want, layout, Affine::translate(e.w / 2.0 - max_w / 2, e.h / 2.0 - layout.height / 2.0),
               (section ? scene::Color::rgb8(0x64, 0x74, 0x8b) : scene::Color::rgb8(0xf8, 0xfa, 0xfc)).with_alpha(alpha));
    if (e.caret) {
        const double cw = 0.18 * size;
        const double left = num::min(e.w / 2.0 + layout.width / 2.0 + 6, e.w - cw);
        kit::fill_shape(want, scene::Rect{left, e.h / 2.0 - 0.45 * size, left + cw, e.h / 2.0 + 0.45 * size},
                        scene::Color::rgb8(0x22, 0xd3, 0xee).with_alpha(alpha));
    }
    return want;
}

TEST(TypewriterDraw, TypedTextAndCaret) {
    text::FontCtx fonts;
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t frame;
        double cps;
        std::uint32_t fps;
        bool blink;
        Expect e;
    };
    const Case cases[] = {
        {"first frame: caret alone", "Paper cuts", 0, 22, 30, true, {""}},
        // 30 / 22 frames a character: floor(7 / 1.3636) = 5.
        {"five typed", "Paper cuts", 7, 22, 30, true, {"Paper"}},
        // 24 / 60 = 0.4 frames a character: floor(5 / 0.4) = 12 (two or three a frame).
        {"60 cps at 24 fps", "Paper cuts on my hands", 5, 60, 24, true, {"Paper cuts o"}},
        {"complete", "Paper cuts", 100, 22, 30, false, {"Paper cuts"}},
        {"blink off phase", "Paper cuts", 12, 22, 30, true, {"Paper cu", false}},
        {"blink on again", "Paper cuts", 24, 22, 30, true, {"Paper cuts"}},
        {"no blink: always shown", "Paper cuts", 12, 22, 30, false, {"Paper cu"}},
        {"multi-byte letters stay whole", "h\xC3\xA9llo \xE2\x98\x85 you", 4, 60, 30, false,
         {"h\xC3\xA9llo \xE2\x98\x85 "}},
        {"empty line: caret at the centre + 6", "", 50, 22, 30, false, {""}},
        // A frame a letter: உ | ன் | னை | ' ' | நா | ன், the vowel sign ை (set
        // before its consonant) typed with it, never the consonant alone.
        {"a Tamil letter with its vowel sign", "உன்னை நான்", 3, 30, 30, false, {"உன்னை"}},
        // ငါ | ' ' | မ: Myanmar's tall aa (a spacing sign ICU ends a letter
        // before) typed with its consonant, never the consonant alone.
        {"a Myanmar letter with its tall aa", "ငါ မင်း", 1, 30, 30, false, {"ငါ"}},
        // ខ្ញុំ | ស្រ: a Khmer coeng typed with the consonant it sets under
        // the letter before, never alone as a bare sign.
        {"a Khmer consonant with the one stacked under it", "ខ្ញុំស្រ", 1, 30, 30, false, {"ខ្ញុំ"}},
        {"section", "Verse one", 40, 22, 30, false, {"Verse one", true, LineKind::Section}},
        {"portrait", "Paper cuts", 40, 22, 30, false, {"Paper cuts", true, LineKind::Verse, 1080, 1920, 72, 0.75}},
        // Exit from floor(0.9 × 120) = 108: (119 − 108) / 12 gone.
        {"last frame", "Paper cuts", 119, 22, 30, false,
         {"Paper cuts", true, LineKind::Verse, 1920, 1080, 220, 1.0, 1 - 11.0 / 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = member_line(fonts, kId, c.text, c.frame, 120, c.e.kind);
        l.config["cps"] = c.cps;
        l.config["caretBlink"] = c.blink;
        l.fps = c.fps;
        l.width = c.e.w;
        l.height = c.e.h;
        EXPECT_EQ(draw_member(kId, l), expected(fonts, c.e));
    }
}

TEST(TypewriterDraw, CaretNeverLeavesTheFrame) {
    text::FontCtx fonts;
    auto l = member_line(fonts, kId, "WWWW", 10, 120);
    l.config["fontScale"] = 1.6;
    l.width = 200;  // the word is wider than the frame at its own size
    l.height = 200;
    const auto fills = commands_of<scene::Fill>(draw_member(kId, l));
    ASSERT_EQ(fills.size(), 1u);
    // The word is set smaller to fit the frame; the caret keeps to the size it is set at, after the text.
    const float asked = static_cast<float>(110 * 1.6 * 0.86);
    const auto fitted = kit::fit_layout(fonts, "WWWW", {"oswald", false, asked, 1.15f, 0.01f * asked},
                                        text::Align::Center, kit::max_line_width(200, 120), 200, 200);
    EXPECT_LT(fitted.size, asked);
    const auto& r = std::get<scene::Rect>(fills[0].shape);
    EXPECT_NEAR(r.x1 - r.x0, 0.18 * fitted.size, 1e-9);
    EXPECT_GE(r.x0, 100 + fitted.layout->width / 2);
    EXPECT_LE(r.x1, 200.0);
}

// A line too long to be typed at its rate is typed faster, so that it stands
// whole, at full opacity, from half its length until its exit fades it
// (from nine tenths): 90 characters in 3 s were whole for half a second.
TEST(TypewriterDraw, AFastLineStandsWholeAtFullOpacityBeforeItLeaves) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        std::uint32_t frames;
        double cps;
        std::uint32_t w, h;
    };
    const Case cases[] = {
        {"We kept on dancing through the silver night till the morning came to take us all back home", 90, 22, 1920,
         1080},
        {"We kept on dancing through the silver night till the morning came to take us all back home", 90, 60, 1080,
         1920},
        {"Unbreakableheartbeatsthroughthesilvermidnight", 45, 4, 1080, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = member_line(fonts, kId, c.text, c.frames - 1, c.frames);
        l.config["cps"] = c.cps;
        l.width = c.w, l.height = c.h;
        const auto glyphs_of = [](const scene::Scene& s) {
            std::size_t n = 0;
            for (const auto& r : commands_of<scene::DrawGlyphs>(s)) n += r.run.glyphs.size();
            return n;
        };
        const std::size_t whole = glyphs_of(draw_member(kId, l));
        ASSERT_GT(whole, 0u);
        for (std::uint32_t f = (c.frames + 1) / 2; f < c.frames * 9 / 10; ++f) {
            l.frame_in_line = f;
            const auto s = draw_member(kId, l);
            EXPECT_EQ(glyphs_of(s), whole) << "frame " << f;
            for (const auto& r : commands_of<scene::DrawGlyphs>(s))
                EXPECT_EQ(std::get<scene::Color>(r.run.brush).a * r.run.brush_alpha, 1.0f) << "frame " << f;
        }
    }
}

// The rows keep the room the caret takes after them, found from where it
// stands: on every frame of a long word and a long wrapped line, in the three
// shapes, the caret lies on no letter (pushed back from the safe area's edge).
TEST(TypewriterDraw, TheCaretStaysOffTheLetters) {
    text::FontCtx fonts;
    // A double macron typed before the letter it reaches over stands past
    // the typed text's advance.
    const std::string marks = "o\u035e o\u035eo\u035e o\u035e";
    for (const std::string& text : {template_test::long_word(), template_test::frame_filling_line(), marks})
        for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            auto l = member_line(fonts, kId, text.c_str(), 0, 90);
            l.config["caretBlink"] = false;
            l.width = w, l.height = h;
            int carets = 0, on_letters = 0;
            for (std::uint32_t f = 0; f < 81; f += 2) {
                l.frame_in_line = f;
                const auto s = draw_member(kId, l);
                const auto fills = commands_of<scene::Fill>(s);
                if (fills.empty()) continue;
                const auto& c = std::get<scene::Rect>(fills[0].shape);
                ++carets;
                for (const auto& q : template_test::shown_inks(s)) {
                    const auto [x0, x1] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
                    const auto [y0, y1] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
                    on_letters += x1 > c.x0 && x0 < c.x1 && y1 > c.y0 && y0 < c.y1;
                }
            }
            EXPECT_GT(carets, 0);
            EXPECT_EQ(on_letters, 0) << w << "x" << h << ", " << text.size() << " characters";
        }
}

// The typed letters, on every frame of a long word and a long wrapped line.
TEST(TypewriterDraw, TypedLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    template_test::expect_shown_letters_inside(fonts, kId);
}

// A sign typed in a run against the line's direction (English in an Urdu
// line, Hebrew in an English one) stands by the letter typed before it as
// the whole line sets it, from the frame it is typed on: left to the bidi
// algorithm, the cut would set it at the paragraph's far end ("'that you"),
// and it would jump to its place with the next letter.
TEST(TypewriterDraw, ASignTypedAgainstTheLinesDirectionStandsByItsLetter) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        const char* letter;
        const char* sign;  // typed right after `letter`
    };
    const Case cases[] = {
        {"دل یہ کہتا ہے that you'll stay", "u", "'"},
        // The space after the comma is typed next: it shows nothing wherever it stands.
        {"I said שלום, בוקר today", "ם", ","},
    };
    using Key = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const std::size_t letter_at = text.find(c.letter), sign_at = letter_at + std::string(c.letter).size();
        ASSERT_EQ(text.substr(sign_at, std::string(c.sign).size()), c.sign);
        // The letter's and the sign's glyphs in the whole line, by their clusters (UTF-16 units).
        const auto units_before = [&](std::size_t bytes) {
            std::int32_t n = 0;
            for (std::size_t i = 0; i < bytes; ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                n += (b & 0xc0) != 0x80 ? (b >= 0xf0 ? 2 : 1) : 0;
            }
            return n;
        };
        std::optional<Key> letter, sign;
        for (const auto& g : text::placed_glyphs(
                 fonts.layout(text, "oswald", false, text::Align::Center, 110, 1.15f, 0, 1e6f))) {
            if (g.cluster == units_before(letter_at)) letter = Key{g.font.id, g.glyph_id};
            if (g.cluster == units_before(sign_at)) sign = Key{g.font.id, g.glyph_id};
        }
        ASSERT_TRUE(letter && sign);
        // The sign's pen from the letter's, where a frame draws both.
        const auto apart = [&](const scene::Scene& s) -> std::optional<double> {
            std::optional<double> at_letter, at_sign;
            for (const auto& d : commands_of<scene::DrawGlyphs>(s))
                for (const auto& g : d.run.glyphs) {
                    const double x = d.run.transform.apply({g.x, g.y}).x;
                    if (Key{d.run.font.id, g.id} == *letter) at_letter = x;
                    if (Key{d.run.font.id, g.id} == *sign) at_sign = x;
                }
            if (!at_letter || !at_sign) return std::nullopt;
            return *at_sign - *at_letter;
        };
        // A letter a frame, the whole line typed by frame 200 and shown until 216.
        auto l = member_line(fonts, kId, c.text, 200, 240);
        l.config["cps"] = 30;
        l.config["caretBlink"] = false;
        const auto whole = apart(draw_member(kId, l));
        ASSERT_TRUE(whole);
        const auto ends = kit::letter_ends(text);
        const auto typed = std::find(ends.begin(), ends.end(), sign_at + std::string(c.sign).size());
        ASSERT_NE(typed, ends.end());
        for (auto f = static_cast<std::uint32_t>(typed - ends.begin()) + 1; f < 200; ++f) {
            l.frame_in_line = f;
            const auto now = apart(draw_member(kId, l));
            ASSERT_TRUE(now) << "frame " << f;
            EXPECT_NEAR(*now, *whole, 0.5) << "frame " << f;
        }
    }
}

TEST(TypewriterDraw, MissingCpsTypesOneCharacterASecond) {
    text::FontCtx fonts;
    // A line long enough to be typed out at that rate by half its length.
    auto l = member_line(fonts, kId, "abc", 61, 240);
    l.config.erase("cps");
    l.config["caretBlink"] = false;
    EXPECT_EQ(draw_member(kId, l), expected(fonts, {"ab"}));
}

}  // namespace
