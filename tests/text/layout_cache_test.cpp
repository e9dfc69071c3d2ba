// FontCtx keeps recent layouts: the same call gives the very same layout,
// any changed argument (an edited text above all) a new one, and the store
// stays bounded.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "text/layout_cache_p.h"
#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::glyph_ids;

text::SharedLayout shared(text::FontCtx& fonts, std::string_view s, const Args& a = {}) {
    return fonts.shared_layout(s, a.key, a.uppercase, a.align, a.size, a.line_height, a.letter_spacing,
                               a.max_width);
}

TEST(LayoutCache, TheSameCallSharesOneLayoutAndItsGlyphs) {
    text::FontCtx fonts;
    const auto first = shared(fonts, "hold me close");
    const auto again = shared(fonts, std::string("hold me close"));
    EXPECT_TRUE(first.same_as(again));
    EXPECT_EQ(first.glyphs().span().data(), again.glyphs().span().data());
    // A NaN argument matches itself rather than laying out anew every time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(shared(fonts, "x", {.max_width = nan}).same_as(shared(fonts, "x", {.max_width = nan})));
}

TEST(LayoutCache, AnyChangedArgumentGivesItsOwnLayout) {
    text::FontCtx fonts;
    const auto base = shared(fonts, "hold me close");
    struct Case {
        const char* name;
        std::string text;
        Args args;
    };
    const Case cases[] = {
        {"edited text", "hold me closer", {}},
        {"text cut short", "hold me clos", {}},
        {"font", "hold me close", {.key = "bebas"}},
        {"upper case", "hold me close", {.uppercase = true}},
        {"alignment", "hold me close", {.align = text::Align::Center}},
        {"size", "hold me close", {.size = 101}},
        {"line height", "hold me close", {.line_height = 1.1f}},
        {"letter spacing", "hold me close", {.letter_spacing = 2}},
        {"max width", "hold me close", {.max_width = 300}},
    };
    text::FontCtx fresh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto changed = shared(fonts, c.text, c.args);
        EXPECT_FALSE(changed.same_as(base));
        // What a context that never saw the first call lays out.
        const auto expected = text_test::lay(fresh, c.text, c.args);
        EXPECT_EQ(glyph_ids(*changed), glyph_ids(expected));
        EXPECT_EQ(changed->lines.size(), expected.lines.size());
        EXPECT_EQ(changed->width, expected.width);
        EXPECT_EQ(changed->height, expected.height);
    }
}

TEST(LayoutCache, KeepsOnlyTheRecentCalls) {
    text::FontCtx fonts;
    const auto oldest = shared(fonts, "line 0");
    for (int i = 1; i <= 16; ++i) shared(fonts, "line " + std::to_string(i));
    // Sixteen newer calls pushed the first out; the newest is still held.
    EXPECT_FALSE(shared(fonts, "line 0").same_as(oldest));
    const auto newest = shared(fonts, "line 16");
    EXPECT_TRUE(shared(fonts, "line 16").same_as(newest));
    // A copy handed out stays whole after the store drops it.
    EXPECT_EQ(glyph_ids(*oldest), glyph_ids(text_test::lay(fonts, "line 0")));
}

}  // namespace


namespace {

// A line far longer than any frame shows is laid out as its first
// kMaxLayoutBytes bytes, cut between characters: the layout's memory follows
// what can be seen, not the text.
TEST(LayoutCache, OnlyTheTextAFrameCanShowIsLaidOut) {
    text::FontCtx fonts;
    std::string words;
    while (words.size() < (std::size_t{10} << 20)) words += "sing along ";
    const auto capped = text::detail::kMaxLayoutBytes;
    const auto whole = shared(fonts, words, {.max_width = 800});
    const auto head = shared(fonts, std::string_view(words).substr(0, capped), {.max_width = 800});
    EXPECT_EQ(glyph_ids(*whole), glyph_ids(*head));
    // A two-byte letter across the cut is dropped whole.
    const std::string accents = std::string(capped - 1, 'a') + "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(glyph_ids(*shared(fonts, accents)), glyph_ids(*shared(fonts, std::string(capped - 1, 'a'))));
}

}  // namespace
