// text::placed_glyphs: the flattening of a layout for per-letter animation.
#include "text/placed_glyphs.h"

#include <gtest/gtest.h>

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

}  // namespace
