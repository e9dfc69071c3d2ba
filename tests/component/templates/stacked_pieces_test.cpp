// Pieces that move as one where a glyph lies over or under another, and the
// share of a motion that keeps the words of a line apart by their ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/templates/ink_apart.h"
#include "component/templates/kit.h"
#include "component/templates/moving_pieces.h"
#include "component/templates/stacked_pieces.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace {

namespace kit = component::templates::kit;

std::vector<text::PlacedGlyph> placed(text::FontCtx& fonts, const std::string& line, const char* font) {
    return text::placed_glyphs(fonts.layout(line, font, true, text::Align::Center, 100, 1.05f, 0, 1e6f));
}

// Where glyph i's piece turns about, in the layout.
scene::Point piece_pivot(const std::vector<text::PlacedGlyph>& glyphs, const kit::MovingPieces& p, std::size_t i) {
    return {p.pivot[i].x + glyphs[i].x + glyphs[i].advance / 2, p.pivot[i].y + glyphs[i].y};
}

// A glyph set over or under another that the text's characters leave in a
// piece of its own moves with the other: a mark typed after a space, over
// the letter beside it; a comma kerned under a closing quote. Glyphs side by
// side (an opening quote by its letter, the letters of a word) stay apart.
TEST(StackedPieces, AGlyphSetOnAnotherMovesWithIt) {
    text::FontCtx fonts;
    struct Case {
        const char* line;
        const char* font;
        std::size_t on, under;  // a glyph, and the glyph it lies on
        bool only;              // nothing else of the line is joined
    };
    const Case cases[] = {
        // ̷ typed after the space, beside the I and over its low line; marks stacked on marks join too
        {"T\u033a\u033ao\u035e \u0337i\u0332\u032cn", "anton", 6, 7, false},
        {"SAID \"NO,\" YOU", "oswald", 8, 9, true},  // the comma under the closing quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto glyphs = placed(fonts, c.line, c.font);
        ASSERT_GT(glyphs.size(), c.under);
        const auto alone = kit::moving_pieces(c.line, glyphs);
        const auto stacked = kit::stacked_pieces(c.line, glyphs);
        EXPECT_NE(alone.lead[c.on], alone.lead[c.under]);
        EXPECT_EQ(stacked.lead[c.on], stacked.lead[c.under]);
        const auto a = piece_pivot(glyphs, stacked, c.on), b = piece_pivot(glyphs, stacked, c.under);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        // Glyphs side by side keep their own pieces.
        if (c.only)
            for (std::size_t i = 0; i < glyphs.size(); ++i)
                if (i != c.on) EXPECT_EQ(stacked.lead[i], alone.lead[i]) << i;
    }
}

// Every glyph at full opacity, turned by `angle` about its middle, moved by `dx` from glyph `from` on.
std::vector<kit::GlyphPose> posed(std::size_t n, double angle, double dx = 0, std::size_t from = 0) {
    std::vector<kit::GlyphPose> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = {.dx = i >= from ? dx : 0, .angle = angle, .opacity = 1};
    return out;
}

// Letters turned far carry their corners into the gap between two words:
// the frame's turns are cut to the share that keeps the gap open, and then
// nothing more is cut. Letters still arriving (fainter than read) keep their
// poses. A gap that opens far is let be, unless the motion never rests.
TEST(InkApart, TurnsAndMovesAreCutToKeepTheGapBetweenWords) {
    text::FontCtx fonts;
    const auto glyphs = placed(fonts, "TIDE TURN", "oswald");
    ASSERT_EQ(glyphs.size(), 9u);
    EXPECT_EQ(kit::ink_apart_share(glyphs, posed(9, 0)), 1);
    EXPECT_EQ(kit::ink_apart_share(glyphs, posed(9, 0.05)), 1);

    auto turned = posed(9, 0.6);
    turned[0].opacity = 0.2;  // arriving
    const double share = kit::ink_apart_share(glyphs, turned);
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 1);
    kit::keep_ink_apart(glyphs, turned);
    EXPECT_NEAR(turned[1].angle, 0.6 * share, 1e-12);
    EXPECT_EQ(turned[0].angle, 0.6);
    EXPECT_EQ(kit::ink_apart_share(glyphs, turned), 1);

    // The second word moved a full em off: the gap opens wide.
    const auto parted = posed(9, 0, 100, 5);
    EXPECT_EQ(kit::ink_apart_share(glyphs, parted), 1);
    EXPECT_LT(kit::ink_apart_share(glyphs, parted, kit::kRestlessGaps), 1);
    // ... and closed by as much, over the first word: cut either way.
    EXPECT_LT(kit::ink_apart_share(glyphs, posed(9, 0, -100, 5)), 1);
}

}  // namespace
