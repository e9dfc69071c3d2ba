// The readability check counts the letters a frame shows: a word broken into
// rows shows each of its letters, though a script face sets the letter
// before a row's hyphen in its final form; a letter left out, or shown as
// another letter, is still missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "component/templates/kit/fit.h"
#include "letter_sets.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace letter_sets_test {
namespace {

namespace kit = component::templates::kit;
using template_test::Counts;

// The inked glyphs of `layout`, counted as the check reads a frame.
Counts shown(const text::SharedLayout& layout) {
    Counts out;
    for (const auto& g : layout.glyphs()) {
        const auto shape = scene::glyph_outline(g.font, {}, g.glyph_id);
        if (!g.space && shape && !shape->path.empty()) ++out[{g.font.id, g.glyph_id}];
    }
    return out;
}

TEST(LetterSets, AWordBrokenIntoRowsShowsEveryLetter) {
    text::FontCtx fonts;
    const std::string word = "Lentokonesuihkuturbiinimoottoriapumekaanikkoaliupseerioppilas";
    for (const char* font : {"pacifico", "poppins"}) {
        SCOPED_TRACE(font);
        const kit::TypeSpec type{font, false, 120, 1.05f, 0};
        const auto fitted = kit::fit_layout(fonts, word, type, text::Align::Center, 800, 1080, 1920);
        ASSERT_GE(fitted.layout->lines.size(), 2u);
        const auto& letters = template_test::letter_sets(fonts, word);
        Counts glyphs = shown(fitted.layout);
        EXPECT_EQ(template_test::missing(letters, glyphs), 0);

        // The first letter of the second row left out: one letter missed.
        const auto all = fitted.layout.glyphs();
        const auto first_of_row = std::find_if(all.begin(), all.end(), [](const auto& g) { return g.row == 1; });
        ASSERT_NE(first_of_row, all.end());
        Counts less = glyphs;
        --less[{first_of_row->font.id, first_of_row->glyph_id}];
        EXPECT_EQ(template_test::missing(letters, less), 1);

        // The letter before the first hyphen shown as the word's first letter
        // instead: still one letter missed.
        const auto before_hyphen = first_of_row - 2;
        Counts swapped = glyphs;
        --swapped[{before_hyphen->font.id, before_hyphen->glyph_id}];
        ++swapped[{all[0].font.id, all[0].glyph_id}];
        EXPECT_EQ(template_test::missing(letters, swapped), 1);
    }
}

}  // namespace
}  // namespace letter_sets_test
