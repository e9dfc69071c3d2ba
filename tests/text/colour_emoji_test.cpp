// Emoji in colour: where the system has a colour emoji font, an emoji (by its
// own presentation, a variation selector, a keycap, a skin tone, a flag or a
// joined sequence) is set in it as one picture, drawn in its own colours at
// the text's opacity; the text around it keeps its font, and characters
// shown as text stay outlines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/cairo_replay.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::lay;

// The colour emoji font the set-up installs.
bool have_colour_emoji() { return std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"); }

struct SetGlyph {
    scene::Font font;
    std::uint32_t id;
    bool picture;
};

std::vector<SetGlyph> set_glyphs(const text::Layout& layout) {
    std::vector<SetGlyph> out;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs)
            for (const auto& g : run.glyphs) {
                const auto outline = scene::glyph_outline(run.font, {}, g.id);
                out.push_back({run.font, g.id, outline && outline->png != nullptr});
            }
    return out;
}

TEST(ColourEmoji, EachEmojiIsOnePictureAndTextStaysOutlined) {
    if (!have_colour_emoji()) GTEST_SKIP() << "no colour emoji font on this system";
    text::FontCtx fonts;
    struct Case {
        const char* text;
        std::size_t pictures;  // glyphs drawn as pictures
        std::size_t glyphs;    // all glyphs but spaces
    };
    const Case cases[] = {
        {"\xF0\x9F\x92\x83", 1, 1},                                              // 💃
        {"\xE2\x9C\xA8", 1, 1},                                                  // ✨ (emoji presentation)
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x91\xA8", 1, 1},  // couple, joined
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1, 1},                              // flag of France
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1, 1},                              // thumbs up, medium skin
        {"1\xEF\xB8\x8F\xE2\x83\xA3", 1, 1},                                     // keycap 1
        {"1 # \xE2\x99\xA5", 0, 3},                                              // digits and ♥ shown as text
        {"Hey", 0, 3},
    };
    for (const Case& c : cases) {
        const auto glyphs = set_glyphs(lay(fonts, c.text, Args{.key = "poppins", .size = 64, .max_width = 4000}));
        std::size_t pictures = 0, inked = 0;
        for (const auto& g : glyphs) {
            pictures += g.picture;
            const auto outline = scene::glyph_outline(g.font, {}, g.id);
            inked += outline && !outline->path.empty();
        }
        EXPECT_EQ(pictures, c.pictures) << c.text;
        EXPECT_EQ(inked, c.glyphs) << c.text;
    }
}

TEST(ColourEmoji, TextAfterAnEmojiKeepsTheRequestedFont) {
    if (!have_colour_emoji()) GTEST_SKIP() << "no colour emoji font on this system";
    text::FontCtx fonts;
    // 🚀 between two words: the words and the spaces stay in Poppins.
    const auto layout = lay(fonts, "fly \xF0\x9F\x9A\x80 higher", Args{.key = "poppins", .size = 64, .max_width = 4000});
    const auto glyphs = set_glyphs(layout);
    ASSERT_EQ(glyphs.size(), 12u);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_EQ(glyphs[i].picture, i == 4) << "glyph " << i;
    EXPECT_EQ(glyphs[3].font.id, glyphs[0].font.id) << "the space before the emoji";
    EXPECT_EQ(glyphs[5].font.id, glyphs[0].font.id) << "the space after the emoji";
}

TEST(ColourEmoji, APictureKeepsItsColoursAndTakesTheTextsOpacity) {
    if (!have_colour_emoji()) GTEST_SKIP() << "no colour emoji font on this system";
    text::FontCtx fonts;
    // 🍎, a red apple, drawn in white on black: red where the outline would be white.
    const auto layout = lay(fonts, "\xF0\x9F\x8D\x8E", Args{.key = "poppins", .size = 64, .max_width = 4000});
    const auto reddest = [&](float opacity) {
        scene::Scene scene;
        text::draw(scene, layout, scene::Affine::translate(8, 8), scene::Color{1, 1, 1, opacity});
        scene::ImageSurface surface(96, 96);
        scene::render_cairo(scene, surface.get(), scene::Color::black());
        int best = 0;
        scene::ImageSurface::Rgba8 at{};
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const auto p = surface.pixel(x, y);
                if (p.r - p.g > best) best = p.r - p.g, at = p;
            }
        return at;
    };
    const auto full = reddest(1), half = reddest(0.5f);
    EXPECT_GT(full.r, 180) << "the apple's red";
    EXPECT_LT(full.g, 80);
    EXPECT_NEAR(half.r, full.r / 2, 20) << "half the opacity over black";
}

}  // namespace
