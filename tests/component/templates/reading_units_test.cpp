// The readability check's words are the text's: a row is cut where the pen
// stands clear of the letters before it (a space), whatever ink lies in the
// gap (a stroke typed after a space) or inside a word (symbols whose side
// bearings leave holes as wide as a space).
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../ink_reader.h"
#include "component/registry.h"
#include "line_fixture.h"
#include "reading_units.h"
#include "rest_rows.h"

namespace {

using template_test::Line;
using template_test::ReadingUnits;

struct Case {
    const char* text;
    std::vector<std::size_t> letters;  // the letters (not marks) of each word, in reading order
};

TEST(ReadingUnitsWords, CutWhereTheTextPartsItsWords) {
    const Case cases[] = {
        {"Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind", {2, 6, 3, 9}},
        {"E=mc² ∞ ♥ ♪♫ ½ ™ © ®", {5, 1, 1, 2, 1, 1, 1, 1}},
    };
    text::FontCtx fonts;
    const auto t = component::template_by_id("mi-baseline-settle");
    ASSERT_TRUE(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Line l{fonts, template_test::timed(c.text, model::LineKind::Verse, 100)};
        l.config = t->schema().default_config();
        l.frame_in_line = 70;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        const template_test::RestRows rest(component::testing::ink::read(s), 0.9, 0.5);
        const ReadingUnits units(rest, template_test::scripts_of(c.text, false), 0.9);
        EXPECT_TRUE(units.has_words());
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> letters;
        for (const std::size_t k : units.text_glyphs())
            if (ReadingUnits::spacing(rest.reading().glyphs[k])) ++letters[*units.word_of(k)];
        std::vector<std::size_t> found;
        for (const auto& [word, n] : letters) found.push_back(n);
        EXPECT_EQ(found, c.letters);
    }
}

}  // namespace
