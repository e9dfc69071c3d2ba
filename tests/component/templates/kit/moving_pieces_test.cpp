// The kit's one unit of motion: what a reader reads as one. A letter with
// its marks (a grapheme cluster: conjuncts, emoji joined by zero-width
// joiners, flags), and a whole word in a script that joins its letters; in
// reading order, and tracked only between pieces.
#include <gtest/gtest.h>

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;

text::Layout laid_out(text::FontCtx& fonts, const std::string& line, float width = 1e6f) {
    return fonts.layout(line, "montserrat", false, text::Align::Center, 80, 1.2f, 0, width);
}

// The grapheme cluster of each UTF-16 unit of `line`, by ICU's character
// breaks: what a reader takes for one character.
std::vector<int> graphemes(const std::string& line) {
    std::u16string u(line.size() + 1, u'\0');
    std::int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(u.data(), static_cast<std::int32_t>(u.size()), &length, line.data(),
                  static_cast<std::int32_t>(line.size()), &err);
    EXPECT_TRUE(U_SUCCESS(err));
    u.resize(static_cast<std::size_t>(length));
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> chars(
        ubrk_open(UBRK_CHARACTER, "", u.data(), length, &err), &ubrk_close);
    EXPECT_TRUE(U_SUCCESS(err));
    std::vector<int> out(u.size(), 0);
    int n = 0;
    for (std::int32_t from = ubrk_first(chars.get()), to = ubrk_next(chars.get()); to != UBRK_DONE;
         from = to, to = ubrk_next(chars.get()), ++n)
        for (std::int32_t k = from; k < to; ++k) out[static_cast<std::size_t>(k)] = n;
    return out;
}

// In scripts whose letters stand alone, a piece is a grapheme cluster: every
// glyph of one cluster in one piece, and no piece holding two clusters.
TEST(ReadingPieces, AreTheGraphemeClustersWhereLettersStandAlone) {
    text::FontCtx fonts;
    const std::string lines[] = {
        "Tonight 🌙✨ we fly 🚀 higher",
        "ฉันรักเธอ ที่สุด",                                  // Thai: tone marks and vowels above and below
        "Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t",           // Vietnamese, its marks stacked as combining marks
        "שָׁלוֹם עֲלֵיכֶם",                                      // Hebrew with points, right to left
        "👨‍👩‍👧 🇫🇷🇩🇪 👍🏽",                                     // joined emoji, flags, a skin tone
        "我们在雨中一起走过",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        ASSERT_FALSE(kit::joins_letters(line));
        const auto layout = laid_out(fonts, line);
        const auto glyphs = text::placed_glyphs(layout);
        const auto cluster_of = graphemes(line);
        const auto pieces = kit::reading_pieces(line, glyphs);
        std::vector<int> piece_of(glyphs.size(), -1);
        std::size_t covered = 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            std::set<int> held;
            for (std::size_t i = pieces[p].first; i <= pieces[p].last; ++i) {
                piece_of[i] = static_cast<int>(p), ++covered;
                held.insert(cluster_of.at(static_cast<std::size_t>(glyphs[i].cluster)));
            }
            EXPECT_EQ(held.size(), 1u) << "piece " << p << " holds " << held.size() << " characters";
        }
        EXPECT_EQ(covered, glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            for (std::size_t j = i + 1; j < glyphs.size(); ++j)
                if (cluster_of[static_cast<std::size_t>(glyphs[i].cluster)] ==
                    cluster_of[static_cast<std::size_t>(glyphs[j].cluster)])
                    EXPECT_EQ(piece_of[i], piece_of[j]) << "glyphs " << i << " and " << j << " of one character";
    }
}

// In a script that joins its letters each word is one piece, read from the
// line's start: the first word of a Hindi line on the left, of an Arabic
// line on the right; a Hebrew line's letters stand alone, read from the right.
TEST(ReadingPieces, JoinedWordsWholeAndInReadingOrder) {
    text::FontCtx fonts;
    struct Case {
        std::string line;
        std::size_t inked;  // inked pieces
        bool right_to_left;
    };
    const Case cases[] = {
        {"तुम्हारे बिना यह रात बहुत लंबी है", 7, false},
        {"يا حبيبي تعال", 3, true},
        {"אני אוהב", 7, true},
        {"We were dancing", 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto glyphs = text::placed_glyphs(laid_out(fonts, c.line));
        const auto pieces = kit::reading_pieces(c.line, glyphs);
        std::vector<const kit::Piece*> inked;
        for (const auto& p : pieces)
            if (!p.blank) inked.push_back(&p);
        ASSERT_EQ(inked.size(), c.inked);
        // On screen left to right, read from the left or from the right.
        for (std::size_t k = 0; k + 1 < inked.size(); ++k) {
            EXPECT_LT(inked[k]->last, inked[k + 1]->first);
            const bool later_read = inked[k + 1]->read > inked[k]->read;
            EXPECT_EQ(later_read, !c.right_to_left) << k;
        }
        // Each piece turns about the middle of its letters, on its baseline.
        for (const auto* p : inked) {
            EXPECT_GE(p->pivot.x, glyphs[p->first].x);
            EXPECT_LE(p->pivot.x, glyphs[p->last].x + glyphs[p->last].advance);
            EXPECT_EQ(p->pivot.y, glyphs[p->lead].y);
            EXPECT_FALSE(glyphs[p->lead].space);
        }
        // moving_pieces gives every glyph of a piece its lead and pivot.
        const auto moving = kit::moving_pieces(c.line, glyphs);
        for (const auto& p : pieces)
            for (std::size_t i = p.first; i <= p.last; ++i) {
                EXPECT_EQ(moving.lead[i], p.lead);
                EXPECT_NEAR(glyphs[i].x + glyphs[i].advance / 2 + moving.pivot[i].x, p.pivot.x, 1e-9);
            }
    }
}

// Tracking opens between pieces only: between every two letters of a Latin
// word, never inside a Hindi or Arabic word or between a letter and its
// marks; each row centred on where it stood.
TEST(TrackingSteps, OpenBetweenPiecesOnly) {
    text::FontCtx fonts;
    struct Case {
        std::string line;
        std::vector<double> by_piece;  // the steps of each inked piece, left to right on screen
    };
    const Case cases[] = {
        {"AB CD", {-1.5, -0.5, 0.5, 1.5}},
        {"तुम्हारे बिना", {-0.5, 0.5}},
        {"يا حبيبي تعال", {-1, 0, 1}},
        {"ฉันรัก", {-1.5, -0.5, 0.5, 1.5}},  // ฉั น รั ก: the marks with their letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto glyphs = text::placed_glyphs(laid_out(fonts, c.line));
        const auto steps = kit::tracking_steps(c.line, glyphs);
        ASSERT_EQ(steps.size(), glyphs.size());
        std::vector<double> seen;
        for (const auto& p : kit::reading_pieces(c.line, glyphs)) {
            if (p.blank) continue;
            for (std::size_t i = p.first; i <= p.last; ++i) EXPECT_EQ(steps[i], steps[p.first]) << i;
            seen.push_back(steps[p.first]);
        }
        EXPECT_EQ(seen, c.by_piece);
    }
    // Each row of a wrapped line is tracked about its own middle.
    const std::string two_rows = "ABC DEF GHI";
    const auto glyphs = text::placed_glyphs(laid_out(fonts, two_rows, 200));
    const auto steps = kit::tracking_steps(two_rows, glyphs);
    ASSERT_GT(glyphs.back().row, 0u);
    for (std::uint32_t row = 0; row <= glyphs.back().row; ++row) {
        double lo = 1e9, hi = -1e9;
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i].row == row && !glyphs[i].space) lo = std::min(lo, steps[i]), hi = std::max(hi, steps[i]);
        EXPECT_EQ(lo, -hi) << row;
    }
}

// A piece that starts a word slides in from no further than its share of
// the space before it, every other piece from the whole slide: in a Latin
// line the first letter of each word but the first, in a joined script each
// word but the first read (a right-to-left line's rightmost). A word set the
// other way in a line slid in from the right has its end towards the slide:
// its last letter starts from no further than its share of the space there.
TEST(SlideRoom, AWordStartsFromAShareOfTheSpaceBeforeIt) {
    text::FontCtx fonts;
    struct Case {
        std::string line;
        bool from_right;
        std::vector<bool> limited;  // each inked piece, left to right on screen
    };
    const Case cases[] = {
        {"AB CD", false, {false, false, true, false}},
        {"तुम्हारे बिना", false, {false, true}},
        {"يا حبيبي تعال", true, {true, true, false}},
        {"שיר forever", true, {true, false, false, false, false, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto glyphs = text::placed_glyphs(laid_out(fonts, c.line));
        double space = 0;
        for (const auto& g : glyphs)
            if (g.space) space = num::max(space, g.advance);
        ASSERT_GT(space, 0);
        const auto room = kit::slide_room(c.line, glyphs, 26, 0.4, c.from_right);
        ASSERT_EQ(room.size(), glyphs.size());
        std::vector<bool> limited;
        for (const auto& p : kit::reading_pieces(c.line, glyphs)) {
            if (p.blank) continue;
            for (std::size_t i = p.first; i <= p.last; ++i)
                if (!glyphs[i].space) EXPECT_EQ(room[i], room[p.lead]) << i;
            limited.push_back(room[p.lead] == 0.4 * space);
            if (!limited.back()) EXPECT_EQ(room[p.lead], 26);
        }
        EXPECT_EQ(limited, c.limited);
    }
}

}  // namespace
