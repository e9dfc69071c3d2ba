// Korean lines keep their words whole, as Korean is set: a line with spaces
// wraps at them, and a word is broken between its syllables only when it is
// still wider than a row at the smallest readable size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "component/templates/kit/fit.h"
#include "../component/templates/pack_manifest.h"
#include "text/placed_glyphs.h"

namespace {

namespace kit = component::templates::kit;
using template_test::draw_member;
using template_test::member_line;

// The glyph ids of `word` alone in `font`.
std::vector<std::uint32_t> word_ids(text::FontCtx& fonts, std::string_view word, std::string_view font) {
    std::vector<std::uint32_t> out;
    for (const auto& g : text::placed_glyphs(fonts.layout(word, font, false, text::Align::Start, 40, 1, 0, 1e9f)))
        out.push_back(g.glyph_id);
    return out;
}

// Whether `ids` holds `word` unbroken.
bool holds(const std::vector<std::uint32_t>& ids, const std::vector<std::uint32_t>& word) {
    return std::search(ids.begin(), ids.end(), word.begin(), word.end()) != ids.end();
}

// A template wraps a Korean line between its words: each word stands whole on
// one of the rows the scene draws (rows told apart by their baselines).
TEST(KoreanWords, ATemplateWrapsAKoreanLineBetweenItsWords) {
    text::FontCtx fonts;
    const std::string line = "너를 향해 달려가고 있어 우리 함께 있어";
    for (const auto& [w, h] : {std::pair{1080u, 1920u}, std::pair{1080u, 1080u}, std::pair{1920u, 1080u}}) {
        auto l = member_line(fonts, "fade-slide", line.c_str(), 60, 120);
        l.config["fontScale"] = 1.6;
        l.width = w, l.height = h;
        std::map<double, std::vector<std::uint32_t>> rows;
        const auto scene = draw_member("fade-slide", l);
        for (const auto& c : scene.commands())
            if (const auto* g = std::get_if<scene::DrawGlyphs>(&c)) {
                auto& row = rows[g->run.transform.apply({0, g->run.glyphs.empty() ? 0 : g->run.glyphs[0].y}).y];
                for (const auto& glyph : g->run.glyphs) row.push_back(glyph.id);
            }
        ASSERT_GE(rows.size(), 2u) << w << "x" << h << ": the line is meant to wrap";
        for (const std::string word : {"너를", "향해", "달려가고", "있어", "우리", "함께"}) {
            const auto ids = word_ids(fonts, word, "poppins");
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return holds(r.second, ids); }))
                << w << "x" << h << ": " << word << " is broken across rows";
        }
    }
}

// The glyph ids of each row of a layout.
std::vector<std::vector<std::uint32_t>> rows_of(const text::Layout& layout) {
    std::vector<std::vector<std::uint32_t>> out;
    for (const auto& g : text::placed_glyphs(layout)) {
        if (out.size() <= g.row) out.resize(g.row + 1);
        out[g.row].push_back(g.glyph_id);
    }
    return out;
}

bool whole_on_a_row(const std::vector<std::vector<std::uint32_t>>& rows, const std::vector<std::uint32_t>& word) {
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return holds(row, word); });
}

// A Korean word wider than a row even at the smallest readable size is broken
// between its syllables there, the other words kept whole; words that fit at
// a smaller size are set smaller instead, each whole on a row.
TEST(KoreanWords, AWordTooWideForARowBreaksOnlyAtTheSmallestSize) {
    text::FontCtx fonts;
    const std::string longest = "가나다라마바사아자차카타파하가나다라마바사아자차카타파하";
    const kit::TypeSpec type{"anton", false, 300, 1.05f, 0};
    const auto broken = kit::fit_layout(fonts, "우리 " + longest + " 있어", type, text::Align::Center, 900, 1080, 1920);
    EXPECT_EQ(broken.size, kit::smallest_readable_size(300, 1080, 1920));
    EXPECT_LE(broken.layout->width, kit::safe_width(1080, 1920));
    const auto broken_rows = rows_of(*broken.layout);
    EXPECT_FALSE(whole_on_a_row(broken_rows, word_ids(fonts, longest, "anton")));
    EXPECT_TRUE(whole_on_a_row(broken_rows, word_ids(fonts, "우리", "anton")));
    EXPECT_TRUE(whole_on_a_row(broken_rows, word_ids(fonts, "있어", "anton")));

    const auto smaller = kit::fit_layout(fonts, "너를 향해 달려가고 있어", type, text::Align::Center, 900, 1080, 1920);
    EXPECT_LT(smaller.size, 300);
    EXPECT_GT(smaller.size, kit::smallest_readable_size(300, 1080, 1920));
    EXPECT_GE(smaller.layout->lines.size(), 2u);
    for (const std::string word : {"너를", "향해", "달려가고", "있어"})
        EXPECT_TRUE(whole_on_a_row(rows_of(*smaller.layout), word_ids(fonts, word, "anton"))) << word;
}

}  // namespace
