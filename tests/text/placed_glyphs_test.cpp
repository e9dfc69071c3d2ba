// text::placed_glyphs: the flattening of a layout for per-letter animation.
#include "text/placed_glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::lay;

class PlacedGlyphs : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

TEST_F(PlacedGlyphs, EmptyTextGivesNone) { EXPECT_TRUE(text::placed_glyphs(lay(fonts, "")).empty()); }

TEST_F(PlacedGlyphs, ListsLinesTopToBottomAndGlyphsLeftToRight) {
    auto layout = lay(fonts, "AB\nCDE");
    auto placed = text::placed_glyphs(layout);
    ASSERT_EQ(placed.size(), 5u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(placed[i].y, layout.lines[0].baseline);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(placed[i].y, layout.lines[1].baseline);
    EXPECT_GT(placed[2].y, placed[0].y);
    EXPECT_LT(placed[0].x, placed[1].x);
    EXPECT_LT(placed[2].x, placed[3].x);
    EXPECT_LT(placed[3].x, placed[4].x);
    EXPECT_EQ(text_test::glyph_ids(layout), text_test::glyph_ids(lay(fonts, "ABCDE")));
}

TEST_F(PlacedGlyphs, PenAdvancesByEachGlyphFromTheRunOffset) {
    // Centred, letter-spaced, and with marks whose offsets are not zero.
    auto layout = lay(fonts, "Cre\u0300me A\u0308\u0301 q\u0301", {.key = "anton", .align = text::Align::Center,
                                                               .letter_spacing = 3.25f});
    auto placed = text::placed_glyphs(layout);
    std::size_t k = 0;
    bool saw_offset = false;
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            double pen = run.offset;
            for (const auto& glyph : run.glyphs) {
                ASSERT_LT(k, placed.size());
                const auto& p = placed[k++];
                EXPECT_EQ(p.x - glyph.x_offset, pen);
                EXPECT_EQ(p.y, static_cast<double>(run.baseline) + glyph.y_offset);
                EXPECT_EQ(p.advance, glyph.advance);
                EXPECT_EQ(p.glyph_id, glyph.id);
                saw_offset = saw_offset || glyph.x_offset != 0 || glyph.y_offset != 0;
                pen += p.advance;
            }
        }
    }
    EXPECT_EQ(k, placed.size());
    EXPECT_TRUE(saw_offset);  // the combining marks are positioned by the font
}

TEST_F(PlacedGlyphs, CarryTheRunsFontSizeAndVariation) {
    auto layout = lay(fonts, "ab", {.key = "montserrat", .size = 37.5f});
    const auto& run = layout.lines.at(0).runs.at(0);
    for (const auto& p : text::placed_glyphs(layout)) {
        EXPECT_EQ(p.font, run.font);
        EXPECT_EQ(p.font.data, text_test::font_bytes(5));
        EXPECT_EQ(p.font_size, 37.5f);
        EXPECT_EQ(p.variation_coords, run.variation_coords);
        EXPECT_EQ(p.variation_coords.size(), 1u);
    }
}

// Word-by-word animation needs to know which glyphs are white space and
// which row each glyph sits on: spaces are placed glyphs that touch their
// neighbours, so the gaps between glyphs cannot tell words apart.
TEST_F(PlacedGlyphs, MarkWhiteSpaceAndRows) {
    struct Case {
        const char* text;
        text::Align align;
        float max_width;
        const char* spaces;  // one mark per glyph: '_' white space, 'x' ink
        std::vector<std::uint32_t> rows;
    };
    const Case cases[] = {
        {"ab c", text::Align::Start, 1000, "xx_x", {0, 0, 0, 0}},
        {"a\tb", text::Align::Center, 1000, "x_x", {0, 0, 0}},
        {"ab\ncd", text::Align::Start, 1000, "xxxx", {0, 0, 1, 1}},
        // A soft wrap: the space hangs at the end of the first row.
        {"abc def", text::Align::Center, 250, "xxx_xxx", {0, 0, 0, 0, 1, 1, 1}},
        {"  ", text::Align::Start, 1000, "__", {0, 0}},
        // A no-break space is white space too.
        {"a\u00a0b", text::Align::Start, 1000, "x_x", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto placed = text::placed_glyphs(lay(fonts, c.text, {.align = c.align, .max_width = c.max_width}));
        std::string spaces;
        std::vector<std::uint32_t> rows;
        for (const auto& g : placed) {
            spaces += g.space ? '_' : 'x';
            rows.push_back(g.row);
        }
        EXPECT_EQ(spaces, c.spaces);
        EXPECT_EQ(rows, c.rows);
    }
    // Upper-casing changes the text that is shaped, not which glyphs are spaces.
    const auto upper = text::placed_glyphs(lay(fonts, "stra\u00dfe zu", {.uppercase = true}));
    std::string marks;
    for (const auto& g : upper) marks += g.space ? '_' : 'x';
    EXPECT_EQ(marks, "xxxxxxx_xx");  // STRASSE ZU
}

}  // namespace
