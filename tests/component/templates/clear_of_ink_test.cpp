// Marks beside a line's rows keep clear of the rows' ink: the kit moves a
// mark only as far as ink that hangs past the em box asks.
#include "component/templates/clear_of_ink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "component/templates/motion_reach.h"
#include "line_fixture.h"

namespace {

namespace kit = component::templates::kit;
using model::LineKind;

// ---- The rule -------------------------------------------------------------------

TEST(ClearOfInk, AMarkMovesOnlyAsFarAsTheInkAsks) {
    const std::optional<scene::Rect> ink = scene::Rect{100, 200, 300, 260};
    // A mark's middle line wanted below the ink and one wanted above it, at a
    // clearance of 4, and where they go.
    struct Case {
        const char* what;
        double half;
        std::optional<scene::Rect> ink;
        double below, below_to;
        double above, above_to;
    };
    const Case cases[] = {
        {"no ink: as wanted", 2, std::nullopt, 250, 250, 210, 210},
        {"clear already: as wanted", 2, ink, 280, 280, 180, 180},
        {"just clear: as wanted", 2, ink, 266, 266, 194, 194},
        {"into the ink: moved clear of it", 2, ink, 255, 266, 205, 194},
        {"a thicker mark goes further", 6, ink, 255, 270, 205, 190},
        {"a line of no thickness keeps the clearance", 0, ink, 230, 264, 230, 196},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(kit::below_ink(c.below, c.half, c.ink, 4), c.below_to);
        EXPECT_DOUBLE_EQ(kit::above_ink(c.above, c.half, c.ink, 4), c.above_to);
    }
    EXPECT_DOUBLE_EQ(kit::ink_clearance(50), 4);
    EXPECT_DOUBLE_EQ(kit::ink_clearance(-3), 0);
}

class InkOfRows : public ::testing::Test {
protected:
    text::FontCtx fonts;

    kit::SizedLine set(std::string_view text, std::uint32_t width = 1920, std::uint32_t height = 1080) {
        template_test::Line l{fonts, template_test::timed(std::string(text), LineKind::Verse)};
        l.config = {{"fontScale", 1.0}, {"font", "montserrat"}, {"uppercase", false}};
        l.width = width;
        l.height = height;
        return kit::sized_line(l.ctx(), {1.1f, 0.01f}, 0.72);
    }
};

// Only the glyphs whose ink meets the span count: a descender at one end of
// the row does not lower a mark under the other end.
TEST_F(InkOfRows, InkAcrossTakesTheGlyphsOverTheSpanOnly) {
    const auto line = set("ggg aaa");
    const auto& b = line.block;
    const auto first = kit::glyph_ink(b, line.glyphs[0]), last = kit::glyph_ink(b, line.glyphs.back());
    ASSERT_TRUE(first && last);
    const auto left = kit::ink_across(b, line.glyphs, {first->x0, first->x1});
    const auto right = kit::ink_across(b, line.glyphs, {last->x0, last->x1});
    const auto whole = kit::ink_across(b, line.glyphs, {-1e9, 1e9});
    ASSERT_TRUE(left && right && whole);
    EXPECT_GT(left->y1, right->y1 + 0.1 * line.size);  // the g hangs below the a
    EXPECT_DOUBLE_EQ(whole->y1, left->y1);
    EXPECT_EQ(*whole, *kit::line_ink(b, line.glyphs));
    EXPECT_FALSE(kit::ink_across(b, line.glyphs, {-20, -10}));
}

// Lines whose marks reach past the em box: a mark set below the last row by
// an em share (as the captions set theirs) meets their ink, and is lowered
// clear of every glyph on it.
TEST_F(InkOfRows, AMarkSetFromTheEmBoxClearsMarksThatHangBelowIt) {
    for (const std::string_view text : {"يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي", "Я никогда не забуду тот вечер",
                                         "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̯̩e̸͎"}) {
        SCOPED_TRACE(std::string(text));
        const auto line = set(text, 1080, 1920);
        const auto& b = line.block;
        const auto rows = kit::row_span(b);
        const double half = 2, wanted = rows.last_mid + 0.3 * line.size;
        const auto ink = kit::ink_across(b, line.glyphs, {-1e9, 1e9});
        ASSERT_TRUE(ink);
        ASSERT_GT(ink->y1, wanted - half) << "the line should hang into the mark's place";
        const double mid = kit::below_ink(wanted, half, ink, kit::ink_clearance(line.size));
        for (const auto& g : line.glyphs) {
            if (const auto box = kit::glyph_ink(b, g)) {
                EXPECT_LE(box->y1 + kit::ink_clearance(line.size), mid - half);
            }
        }
    }
}

}  // namespace
