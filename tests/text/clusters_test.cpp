// Letters with combining marks, and white space no font draws: a letter and
// its marks are set in one font that has them all, never as missing-glyph
// boxes, and a tab lays out as a space.
#include <gtest/gtest.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <string>
#include <utility>
#include <vector>

#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::lay;

// `utf8` in Unicode normalisation form C (composed) or D (decomposed).
std::string normalized(std::string_view utf8, bool composed) {
    UErrorCode err = U_ZERO_ERROR;
    std::u16string in(utf8.size(), u'\0'), out(utf8.size() * 4 + 16, u'\0');
    std::int32_t length = 0;
    u_strFromUTF8(in.data(), static_cast<std::int32_t>(in.size()), &length, utf8.data(),
                  static_cast<std::int32_t>(utf8.size()), &err);
    const UNormalizer2* form = composed ? unorm2_getNFCInstance(&err) : unorm2_getNFDInstance(&err);
    length = unorm2_normalize(form, in.data(), length, out.data(), static_cast<std::int32_t>(out.size()), &err);
    std::string result(static_cast<std::size_t>(length) * 3, '\0');
    std::int32_t bytes = 0;
    u_strToUTF8(result.data(), static_cast<std::int32_t>(result.size()), &bytes, out.data(), length, &err);
    EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
    result.resize(static_cast<std::size_t>(bytes));
    return result;
}

// Each glyph as (font, glyph index, advance), lines top to bottom: what the
// viewer sees, font by font.
struct SetGlyph {
    std::uint64_t font;
    std::uint32_t id;
    float advance;
    bool operator==(const SetGlyph&) const = default;
};
std::vector<SetGlyph> set_glyphs(const text::Layout& layout) {
    std::vector<SetGlyph> out;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs)
            for (const auto& g : run.glyphs) out.push_back({run.font.id, g.id, g.advance});
    return out;
}

std::size_t missing_glyphs(const text::Layout& layout) {
    std::size_t n = 0;
    for (const auto& g : set_glyphs(layout)) n += g.id == 0;
    return n;
}

// Glyphs that move the pen and are not white space: one per letter when every
// mark sits on its letter; a mark shown as a box takes room of its own.
std::size_t glyphs_taking_room(const text::Layout& layout) {
    std::size_t n = 0;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs)
            for (const auto& g : run.glyphs) n += !g.space && g.advance > 0;
    return n;
}

class Clusters : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

// Lyrics pasted in decomposed form (as macOS gives them) and letters stacked
// with marks: set exactly as their composed form, with no missing glyph.
TEST_F(Clusters, DecomposedLettersSetAsTheirComposedForm) {
    struct Case {
        const char* name;
        const char* line;
        std::size_t letters;
    };
    const Case cases[] = {
        {"vietnamese", "Ngưỡng cửa đầu tiên, ta vẫn nhớ mãi tiếng cười", 37},
        {"stacked marks", "D̪̉̚ạ̄r̘̦k̡̍ w̜̅ā̏̅t̥̃̇e̩̩r̥̦ c̃̎̂a̛̒ḷ̇l̤̬̋ș̥ m̘̆ỹ̥ n̠̬a̲̞̔m̘̓̏ḙ̲", 20},
        {"one stacked letter", "ṏ̤", 1},
    };
    // Poppins and Montserrat lack ư, ơ and the stacked vowels; Anton has them.
    for (const char* key : {"poppins", "montserrat", "anton", "pacifico"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + key);
            const Args args{.key = key, .size = 64, .max_width = 4000};
            const auto composed = lay(fonts, normalized(c.line, true), args);
            const auto decomposed = lay(fonts, normalized(c.line, false), args);
            EXPECT_EQ(missing_glyphs(composed), 0u);
            EXPECT_EQ(missing_glyphs(decomposed), 0u);
            EXPECT_EQ(glyphs_taking_room(decomposed), c.letters);
            EXPECT_EQ(set_glyphs(decomposed), set_glyphs(composed));
        }
    }
}

// A letter whose mark no font has along with it (Thai or Hangul with a Latin
// accent): the letter keeps its font and the mark comes from one that has it.
TEST_F(Clusters, MarkNoFontHasWithItsLetterComesFromAnotherFont) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"\u0e01\u0301", 2},
        {"\uac00\u0323", 2},
        {"\u0e01\u0301\u0323 \u0e01", 5},
    };
    for (const auto& [line, glyphs] : cases) {
        SCOPED_TRACE(line);
        const auto layout = lay(fonts, line);
        EXPECT_EQ(missing_glyphs(layout), 0u);
        EXPECT_EQ(text_test::glyph_ids(layout).size(), glyphs);
    }
}

// The font a letter and its marks get depends only on them, never on what
// the font context set before (the system fonts it already holds): a lyric
// renders the same on every run and in every worker.
TEST_F(Clusters, FontChoiceDoesNotDependOnEarlierText) {
    const char* line = "\u1e70\u033a\u033ao\u035e \u0337i\u0332\u032cn\u031d\u0317v\u031f\u031co\u0336\u0319"
                       "k\u0316e\u033a the hive-mind \u0e01\u0301 \u2801";
    const auto alone = lay(fonts, line);
    ASSERT_EQ(missing_glyphs(alone), 0u);
    // Scripts and symbols the bundled fonts lack, each bringing in a system
    // font that has some of the marks above as well.
    for (const char* earlier : {"\u0e01\u0e32 \u0e01\u0301", "\u2801\u2803 \u2500", "\u2d30\u2d31\u0331",
                                "\u13a0\u13a1", "\u222e \u2200"}) {
        SCOPED_TRACE(earlier);
        text::FontCtx after;
        lay(after, earlier);
        EXPECT_EQ(set_glyphs(lay(after, line)), set_glyphs(alone));
    }
}

// A tab is laid out as a space: the same glyphs, widths and rows, so the
// words beside it break and read apart.
TEST_F(Clusters, TabLaysOutAsASpace) {
    struct Case {
        const char* with_tab;
        const char* with_space;
        float max_width;
    };
    const Case cases[] = {
        {"Hold on\tto the night", "Hold on to the night", 4000},
        {"Hold on\tto the night", "Hold on to the night", 300},
        {"\tHold\t\ton\t", " Hold  on ", 4000},
        {"שיר\tהשירים", "שיר השירים", 4000},
    };
    for (const char* key : {"anton", "poppins"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.with_space) + " in " + key);
            const Args args{.key = key, .align = text::Align::Center, .max_width = c.max_width};
            const auto tab = lay(fonts, c.with_tab, args), space = lay(fonts, c.with_space, args);
            EXPECT_EQ(missing_glyphs(tab), 0u);
            EXPECT_EQ(set_glyphs(tab), set_glyphs(space));
            ASSERT_EQ(tab.lines.size(), space.lines.size());
            for (std::size_t i = 0; i < tab.lines.size(); ++i) {
                EXPECT_EQ(tab.lines[i].width, space.lines[i].width);
                EXPECT_EQ(tab.lines[i].offset, space.lines[i].offset);
            }
        }
    }
}

}  // namespace
