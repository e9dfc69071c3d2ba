// FontCtx::layout: upper-casing, breaking, line metrics, alignment, bidi and
// fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "text_test_util.h"

namespace {

using text::Align;
using text_test::Args;
using text_test::glyph_ids;
using text_test::lay;
using text_test::line_glyph_ids;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class Layout : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

TEST_F(Layout, EmptyTextHasNoLines) {
    auto layout = lay(fonts, "");
    EXPECT_TRUE(layout.empty());
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(layout.height, 0);
    EXPECT_TRUE(lay(fonts, "", {.uppercase = true}).empty());
}

TEST_F(Layout, UppercaseUsesTheFullMapping) {
    Args upper{.key = "poppins", .uppercase = true};
    Args plain{.key = "poppins"};
    EXPECT_EQ(glyph_ids(lay(fonts, "straße", upper)), glyph_ids(lay(fonts, "STRASSE", plain)));
    EXPECT_EQ(glyph_ids(lay(fonts, "straße", upper)).size(), 7u);
    // Unset, the text is laid out as given.
    auto unchanged = glyph_ids(lay(fonts, "straße", plain));
    EXPECT_EQ(unchanged.size(), 6u);
    EXPECT_NE(unchanged, glyph_ids(lay(fonts, "STRASSE", plain)));
}

// Greek capitals drop the tonos, by Greek's own rule, and only Greek letters
// follow it: a Latin capital beside them keeps its accent.
TEST_F(Layout, UppercaseFollowsTheLanguagesRules) {
    const Args upper{.key = "montserrat", .uppercase = true}, plain{.key = "montserrat"};
    EXPECT_EQ(glyph_ids(lay(fonts, "αγάπω", upper)), glyph_ids(lay(fonts, "ΑΓΑΠΩ", plain)));
    EXPECT_EQ(glyph_ids(lay(fonts, "Σ' αγαπώ από", upper)), glyph_ids(lay(fonts, "Σ' ΑΓΑΠΩ ΑΠΟ", plain)));
    EXPECT_EQ(glyph_ids(lay(fonts, "café αγάπω", upper)), glyph_ids(lay(fonts, "CAFÉ ΑΓΑΠΩ", plain)));
    EXPECT_NE(glyph_ids(lay(fonts, "ΑΓΆΠΩ", plain)), glyph_ids(lay(fonts, "ΑΓΑΠΩ", plain)));
}

TEST_F(Layout, AlignmentPlacesASingleLineInTheMaximumWidth) {
    // Letter spacing stretches "HELLO" to 400 pixels.
    const float natural = lay(fonts, "HELLO").width;
    const float spacing = (400 - natural) / 5;
    struct Case {
        Align align;
        float x;
    };
    for (auto c : {Case{Align::Start, 0}, Case{Align::Center, 300}, Case{Align::End, 600}}) {
        auto layout = lay(fonts, "HELLO", {.align = c.align, .letter_spacing = spacing});
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.width, 400, 1e-3);
        EXPECT_NEAR(layout.lines[0].offset, c.x, 1e-3);
        EXPECT_NEAR(layout.lines[0].runs.at(0).offset, c.x, 1e-3);
    }
}

TEST_F(Layout, OverflowingLinesAreNotMoved) {
    for (auto align : {Align::Start, Align::Center, Align::End}) {
        auto layout = lay(fonts, "SUPERCALIFRAGILISTIC", {.align = align, .max_width = 300});
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_GT(layout.width, 300);
        EXPECT_EQ(layout.lines[0].offset, 0);
        EXPECT_EQ(layout.lines[0].runs.at(0).offset, 0);
    }
    // Only the overflowing line of several stays put.
    auto layout = lay(fonts, "A SUPERCALIFRAGILISTIC B", {.align = Align::End, .max_width = 300});
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.lines[0].offset, 300 - layout.lines[0].width);
    EXPECT_EQ(layout.lines[1].offset, 0);
    EXPECT_FLOAT_EQ(layout.lines[2].offset, 300 - layout.lines[2].width);
    // A line exactly as wide as the maximum width is not moved either.
    const float exact = lay(fonts, "HELLO").width;
    auto full = lay(fonts, "HELLO", {.align = Align::Center, .max_width = exact});
    ASSERT_EQ(full.lines.size(), 1u);
    EXPECT_EQ(full.lines[0].offset, 0);
}

TEST_F(Layout, LineHeightIsAFactorOfTheSize) {
    auto layout = lay(fonts, "ONE\nTWO", {.size = 100, .line_height = 1.05f});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].baseline - layout.lines[0].baseline, 105);
    EXPECT_EQ(layout.lines[0].top, 0);
    EXPECT_EQ(layout.lines[1].top, 105);
    EXPECT_EQ(layout.height, 210);

    // Wrapped lines are spaced the same way, in every font.
    for (const char* key : {"bebas", "pacifico", "montserrat"}) {
        auto wrapped = lay(fonts, "one two three", {.key = key, .size = 30, .line_height = 1.5f, .max_width = 1});
        ASSERT_EQ(wrapped.lines.size(), 3u) << key;
        EXPECT_EQ(wrapped.height, 135) << key;
        EXPECT_EQ(wrapped.lines[2].baseline - wrapped.lines[1].baseline, 45) << key;
        // The baseline sits inside its line box, on a whole pixel.
        for (const auto& line : wrapped.lines) {
            EXPECT_GT(line.baseline, line.top) << key;
            EXPECT_LT(line.baseline, line.top + line.height) << key;
            EXPECT_EQ(line.baseline, std::round(line.baseline)) << key;
        }
    }
}

TEST_F(Layout, BreaksAtTheMaximumWidthWithTrailingSpaceHanging) {
    const float two_words = lay(fonts, "ONE TWO").width;
    auto layout = lay(fonts, "ONE TWO THREE", {.max_width = two_words});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(line_glyph_ids(layout.lines[0]), glyph_ids(lay(fonts, "ONE TWO ")));
    EXPECT_EQ(line_glyph_ids(layout.lines[1]), glyph_ids(lay(fonts, "THREE")));
    EXPECT_FLOAT_EQ(layout.lines[0].width, two_words);  // the space after TWO is not counted
    EXPECT_FLOAT_EQ(layout.width, two_words);

    auto narrower = lay(fonts, "ONE TWO THREE", {.max_width = two_words - 0.5f});
    EXPECT_EQ(narrower.lines.size(), 3u);
    // No width to speak of: one word a line; no limit: one line.
    EXPECT_EQ(lay(fonts, "ONE TWO THREE", {.max_width = -5}).lines.size(), 3u);
    EXPECT_EQ(lay(fonts, "ONE TWO THREE", {.max_width = kInf}).lines.size(), 1u);
    EXPECT_EQ(lay(fonts, "ONE TWO THREE", {.max_width = kNaN}).lines.size(), 1u);
}

TEST_F(Layout, HardBreaksEndLines) {
    struct Case {
        std::string text;
        std::size_t lines;
        std::size_t glyphs;
    };
    const Case cases[] = {
        {"A\nB", 2, 2},   {"A\r\nB", 2, 2}, {"A\u2028B", 2, 2}, {"A\n", 1, 1},
        {"A\n\nB", 3, 2}, {"\n", 1, 0},     {"A\rB\x0b" "C", 3, 3},
    };
    for (const auto& c : cases) {
        auto layout = lay(fonts, c.text);
        EXPECT_EQ(layout.lines.size(), c.lines) << c.text;
        EXPECT_EQ(glyph_ids(layout).size(), c.glyphs) << c.text;
        EXPECT_FLOAT_EQ(layout.height, 105.0f * c.lines) << c.text;
    }
    // An empty line between two hard breaks keeps its place and draws nothing.
    auto layout = lay(fonts, "A\n\nB");
    EXPECT_TRUE(layout.lines[1].runs.empty());
    EXPECT_EQ(layout.lines[2].baseline - layout.lines[0].baseline, 210);
}

TEST_F(Layout, KoreanWordsAreKeptWholeWhereTheLineHasSpaces) {
    // Each case: the line, the text whose width is the row, the rows' texts.
    struct Case {
        std::string line, row;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // Room for a syllable more than the first two words: the third goes whole.
        {"우리 함께 있어", "우리 함께 있", {"우리 함께 ", "있어"}},
        {"너를 향해 달려가고 있어", "너를 향해 달", {"너를 향해 ", "달려가고 ", "있어"}},
        // Rows narrower than any word: one whole word a row, wider than the row.
        {"너를 향해 달려가고 있어", "너", {"너를 ", "향해 ", "달려가고 ", "있어"}},
        // A Latin letter or a digit beside a syllable is part of the word.
        {"K팝 2번 좋아", "K", {"K팝 ", "2번 ", "좋아"}},
        // Without spaces the syllables are where it breaks.
        {"너를향해달려가고있어", "너를향해", {"너를향해", "달려가고", "있어"}},
        // A break put in on purpose (a zero-width space) is kept.
        {"너를 향\u200b해", "너", {"너를 ", "향\u200b", "해"}},
    };
    for (const auto& c : cases) {
        const float row = lay(fonts, c.row, {.key = "montserrat", .size = 64}).width;
        const Args args{.key = "montserrat", .size = 64, .max_width = row};
        const auto layout = lay(fonts, c.line, args);
        ASSERT_EQ(layout.lines.size(), c.rows.size()) << c.line;
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(line_glyph_ids(layout.lines[i]), glyph_ids(lay(fonts, c.rows[i], args)))
                << c.line << " row " << i;
    }
}

TEST_F(Layout, LetterSpacingIsAddedAfterEveryCharacter) {
    auto plain = lay(fonts, "AB CD");
    auto spaced = lay(fonts, "AB CD", {.letter_spacing = 7.5f});
    const auto& a = plain.lines.at(0).runs.at(0).glyphs;
    const auto& b = spaced.lines.at(0).runs.at(0).glyphs;
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(b[i].advance, a[i].advance + 7.5f);
    EXPECT_NEAR(spaced.width, plain.width + 5 * 7.5f, 1e-3);

    // A letter with marks is one character: the marks keep their place on
    // it and the spacing comes once, after the last of them.
    auto marked = text::placed_glyphs(lay(fonts, "q\u0301B"));
    auto marked_spaced = text::placed_glyphs(lay(fonts, "q\u0301B", {.letter_spacing = 7.5f}));
    ASSERT_EQ(marked.size(), 3u);
    ASSERT_EQ(marked_spaced.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(marked_spaced[i].x, marked[i].x) << i;
    EXPECT_DOUBLE_EQ(marked_spaced[2].x, marked[2].x + 7.5);
}

TEST_F(Layout, RightToLeftRunsComeInVisualOrder) {
    // U+202E..U+202C force "def" right to left: it shows as "fed", and the
    // controls themselves give no glyphs.
    auto mixed = lay(fonts, "abc \u202E" "def\u202C ghi");
    EXPECT_EQ(glyph_ids(mixed), glyph_ids(lay(fonts, "abc fed ghi")));
    EXPECT_EQ(mixed.lines.at(0).runs.size(), 3u);

    // An override that is never closed reverses the rest of the line.
    auto reversed = lay(fonts, "\u202E" "ab cd");
    EXPECT_EQ(glyph_ids(reversed), glyph_ids(lay(fonts, "dc ba")));

    // In a right-to-left paragraph (the mark makes it one) the trailing space
    // of a broken line sits on the left, outside the aligned text.
    const float ab = lay(fonts, "ab").width;
    auto rtl = lay(fonts, "\u200F" "ab cd", {.max_width = ab + 1});
    ASSERT_EQ(rtl.lines.size(), 2u);
    EXPECT_FLOAT_EQ(rtl.lines[0].width, ab);
    auto first = text::placed_glyphs(rtl);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].glyph_id, glyph_ids(lay(fonts, " ")).at(0));
    EXPECT_LT(first[0].x, 0);
    EXPECT_EQ(first[1].x, 0);  // 'a' starts the line
}

TEST_F(Layout, WrappingALongTextKeepsEveryGlyphOnceInEachDirection) {
    // A long text wraps into hundreds of lines; each line takes its glyphs
    // from the shaped text by bisection, right-to-left items included.
    for (const std::string word : {"abc ", "\u202E" "abc\u202C "}) {
        SCOPED_TRACE(word);
        std::string text;
        for (int i = 0; i < 600; ++i) text += word;
        const auto whole = lay(fonts, text, {.max_width = 1e9f});
        const auto wrapped = lay(fonts, text, {.max_width = lay(fonts, "abc abc").width + 1});
        ASSERT_GE(wrapped.lines.size(), 290u);
        EXPECT_EQ(glyph_ids(wrapped).size(), glyph_ids(whole).size());
        for (const auto& line : wrapped.lines)
            EXPECT_EQ(line_glyph_ids(line).size(), line_glyph_ids(wrapped.lines.front()).size());
    }
}

TEST_F(Layout, MissingCharactersFallBackToAFaceLikeTheRequestedOne) {
    // Teko has no Cyrillic; of the registered fonts only Pacifico, a script
    // face, has it, and a display face's letters come from the system's
    // instead. The space between the Cyrillic words stays with them in one run.
    auto cyrillic = lay(fonts, "Привет мир", {.key = "teko"});
    ASSERT_EQ(cyrillic.lines.at(0).runs.size(), 1u);
    EXPECT_NE(cyrillic.lines[0].runs[0].font.data, text_test::font_bytes(7));

    // The capital sharp s, which Teko lacks, does not come from the first
    // registered font that has it, Anton, far heavier than Teko.
    auto capital = lay(fonts, "ẞ", {.key = "teko"});
    EXPECT_NE(capital.lines.at(0).runs.at(0).font.data, text_test::font_bytes(0));

    auto mixed = lay(fonts, "abc Привет", {.key = "teko"});
    ASSERT_EQ(mixed.lines.at(0).runs.size(), 2u);
    EXPECT_EQ(mixed.lines[0].runs[0].font.data, text_test::font_bytes(4));
    EXPECT_EQ(mixed.lines[0].runs[1].font.data, cyrillic.lines[0].runs[0].font.data);
    // The second run starts where the first one's advances end.
    float pen = mixed.lines[0].runs[0].offset;
    for (const auto& g : mixed.lines[0].runs[0].glyphs) pen += g.advance;
    EXPECT_FLOAT_EQ(mixed.lines[0].runs[1].offset, pen);
}

TEST_F(Layout, OddInputsNeverFail) {
    struct Case {
        const char* name;
        std::string text;
        Args args;
    };
    const Case cases[] = {
        {"nan size", "ABC DEF", {.size = kNaN}},
        {"zero size", "ABC DEF", {.size = 0}},
        {"negative size", "ABC DEF", {.size = -20}},
        {"nan line height", "ABC\nDEF", {.line_height = kNaN}},
        {"huge letter spacing", "ABC DEF", {.letter_spacing = 1e30f}},
        {"nan letter spacing", "ABC DEF", {.letter_spacing = kNaN, .max_width = 50}},
        {"invalid utf-8", std::string("A\xff\xfe\xc3 B"), {}},
        {"white space only", "   \t  ", {.align = Align::Center}},
        {"nul inside", std::string("A\0B", 3), {}},
        {"unpaired surrogate bytes", std::string("\xed\xa0\x80"), {}},
        {"unknown script", "\U0001F600 \u0627\u0644\u0639\u0631\u0628\u064A\u0629", {.align = Align::End}},
    };
    for (const auto& c : cases) {
        auto layout = lay(fonts, c.text, c.args);
        EXPECT_FALSE(layout.lines.empty()) << c.name;
        auto placed = text::placed_glyphs(layout);
        scene::Scene scene;
        text::draw(scene, layout, {}, scene::Color::white());
        EXPECT_LE(scene.size(), placed.size()) << c.name;
    }
    // Invalid bytes become replacement characters, one glyph each.
    EXPECT_EQ(glyph_ids(lay(fonts, std::string("A\xff" "B"))).size(), 3u);
}

}  // namespace
