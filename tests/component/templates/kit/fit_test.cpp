// The layout rule: a line fits the frame's safe area. Lines that fit are laid
// out as the template asks; a word too wide for a row shrinks the line, down
// to the smallest readable size, and only below that is broken; rows too many
// for the frame's height shrink it too.
#include "component/templates/kit/fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "../line_fixture.h"
#include "util/text.h"

namespace {

namespace kit = component::templates::kit;
using model::LineKind;
using template_test::Line;
using template_test::timed;

// 31 letters: wider than a portrait frame at the usual verse size.
constexpr std::string_view kLongWord = "Liebeskummergeschichtenerzähler";
// 48 letters: wider than a portrait frame even at the smallest readable size.
constexpr std::string_view kLongerWord = "Epäjärjestelmällistyttämättömyydellänsäkäänköhän";

struct Frame {
    std::uint32_t width, height;
};
constexpr Frame kFrames[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};

class FitLayout : public ::testing::Test {
protected:
    text::FontCtx fonts;

    // Every glyph's advance of `block` within the frame's safe width.
    static void expect_inside(const kit::LineBlock& block, const Frame& f) {
        const double margin = kit::safe_margin(f.width, f.height);
        for (const auto& g : block.layout.glyphs()) {
            if (g.space) continue;  // white space hangs past a row's end
            EXPECT_GE(block.x + g.x, margin - 0.5) << "row " << g.row;
            EXPECT_LE(block.x + g.x + g.advance, f.width - margin + 0.5) << "row " << g.row;
        }
        EXPECT_GE(block.y, margin - 0.5);
        EXPECT_LE(block.y + block.height, f.height - margin + 0.5);
    }
};

TEST_F(FitLayout, SafeAreaAndSmallestReadableSize) {
    EXPECT_DOUBLE_EQ(kit::safe_margin(1920, 1080), 0.03 * 1080);
    EXPECT_DOUBLE_EQ(kit::safe_margin(1080, 1920), 0.03 * 1080);
    EXPECT_DOUBLE_EQ(kit::safe_width(1080, 1920), 1080 - 2 * 0.03 * 1080);
    EXPECT_DOUBLE_EQ(kit::safe_height(1920, 1080), 1080 - 2 * 0.03 * 1080);
    EXPECT_EQ(kit::safe_width(1, 1), 1);  // never below one pixel
    EXPECT_FLOAT_EQ(kit::smallest_readable_size(200, 1080, 1920), 0.035f * 1080);
    EXPECT_EQ(kit::smallest_readable_size(20, 1080, 1920), 20);  // a smaller own size stays
}

// A line that fits is the layout asked for: the same call, the same size and width.
TEST_F(FitLayout, ALineThatFitsIsLaidOutAsAsked) {
    for (const auto text : {std::string_view("Oh"), std::string_view("Stay with me tonight"),
                            std::string_view("Tonight I keep running back to you, running back to you")}) {
        for (const auto& f : kFrames) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(f.width));
            const kit::TypeSpec type{"anton", true, 116, 1.05f, 2.3f};
            const auto asked = fonts.shared_layout(text, type.font, true, text::Align::Center, 116, 1.05f, 2.3f,
                                                   static_cast<float>(f.width - 220.0));
            const auto fitted = kit::fit_layout(fonts, text, type, text::Align::Center, f.width - 220.0, f.width,
                                                f.height);
            EXPECT_EQ(&fitted.layout.get(), &asked.get());
            EXPECT_EQ(fitted.size, 116);
            EXPECT_EQ(fitted.letter_spacing, 2.3f);
            EXPECT_EQ(fitted.max_width, f.width - 220.0);
        }
    }
}

// The 31-letter word in portrait: set smaller, whole on one row, inside the
// safe width and no smaller than readable; the same in every frame shape.
TEST_F(FitLayout, ALongWordShrinksTheLineToFit) {
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.width);
        Line l{fonts, timed(std::string(kLongWord), LineKind::Verse)};
        l.config = {{"fontScale", 1.0}, {"font", "anton"}, {"uppercase", true}};
        l.width = f.width;
        l.height = f.height;
        const auto line = kit::sized_line(l.ctx(), {1.05f, 0.02f});
        expect_inside(line.block, f);
        EXPECT_EQ(line.block.layout->lines.size(), 1u);
        EXPECT_GE(line.size, kit::smallest_readable_size(line.size + 1, f.width, f.height));
        if (f.width == 1080 && f.height == 1920) {
            EXPECT_LT(line.size, kit::text_size_narrowed(1, LineKind::Verse, kit::AspectClass::Portrait));
        }
        // Sung in a line, the word takes the rest with it: one size for the line.
        l.line = timed("Ich bin ein " + std::string(kLongWord) + " und du", LineKind::Chorus);
        const auto wrapped = kit::line_block(l.ctx());
        expect_inside(wrapped, f);
    }
}

// A word too wide even at the smallest readable size is broken into rows,
// and only that word: the other words stay whole, and the only glyphs added
// are the hyphens at the ends of its rows.
TEST_F(FitLayout, AWordTooWideAtTheSmallestSizeBreaksBetweenLetters) {
    const Frame f{1080, 1920};
    Line l{fonts, timed("so " + std::string(kLongerWord) + " yes", LineKind::Adlib)};
    l.config = {{"fontScale", 1.6}, {"font", "anton"}, {"uppercase", true}};
    l.width = f.width;
    l.height = f.height;
    kit::FittedLayout used;
    const auto block = kit::centered_block(fonts, l.line.text, {"anton", true, 200, 1.05f, 4}, 600, f.width,
                                           f.height, &used);
    expect_inside(block, f);
    EXPECT_EQ(used.size, kit::smallest_readable_size(200, f.width, f.height));
    EXPECT_EQ(used.letter_spacing, 4 * used.size / 200);
    EXPECT_GE(block.layout->lines.size(), 2u);
    EXPECT_LE(block.layout->width, 600);
    const auto whole = fonts.layout(l.line.text, "anton", true, text::Align::Center, used.size, 1.05f,
                                    used.letter_spacing, 1e9f);
    EXPECT_EQ(block.layout.glyphs().size(), text::placed_glyphs(whole).size() + block.layout->lines.size() - 1);
    // "SO" and "YES" are whole rows of their own ends: the first row starts with
    // them and the last row ends with them, the long word between.
    const auto glyphs = block.layout.glyphs();
    EXPECT_EQ(glyphs[2].row, 0u);
    EXPECT_TRUE(glyphs[2].space);
}

// CJK and Thai lines break between characters or words already; they fit by
// wrapping, and a one-word "Oh" and a Japanese line in portrait stay inside.
TEST_F(FitLayout, ScriptsWithoutSpacesWrapInside) {
    for (const auto text : {std::string_view("夜空に浮かぶ月を見上げて、君の名前をそっと呼んだ"),
                            std::string_view("ฉันรักเธอมากกว่าทุกสิ่งในโลกนี้และตลอดไป"), std::string_view("Oh")}) {
        for (const auto& f : kFrames) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(f.width));
            Line l{fonts, timed(std::string(text), LineKind::Adlib)};
            l.config = {{"fontScale", 1.6}, {"font", "anton"}, {"uppercase", false}};
            l.width = f.width;
            l.height = f.height;
            expect_inside(kit::line_block(l.ctx()), f);
        }
    }
}

// A long line at the largest font scale would need more rows than the frame
// is tall: the line is set smaller until its rows fit.
TEST_F(FitLayout, TooManyRowsShrinkTheLine) {
    const std::string text =
        "I've got a hundred reasons to leave and only one to stay, and that one's you, always you, always you";
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.width);
        Line l{fonts, timed(text, LineKind::Adlib)};
        l.config = {{"fontScale", 1.6}, {"font", "anton"}, {"uppercase", true}};
        l.width = f.width;
        l.height = f.height;
        const auto line = kit::sized_line(l.ctx(), {1.2f, 0.02f});
        expect_inside(line.block, f);
    }
}

TEST_F(FitLayout, BreaksKeepCharactersWhole) {
    const std::string zwsp = "\xE2\x80\x8B";
    EXPECT_EQ(kit::breakable_everywhere("abc"), "a" + zwsp + "b" + zwsp + "c");
    // A letter with a combining accent, and an emoji family joined by ZWJ, are one character each.
    EXPECT_EQ(kit::breakable_everywhere("e\xCC\x81x"), "e\xCC\x81" + zwsp + "x");
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    EXPECT_EQ(kit::breakable_everywhere(family + "a"), family + zwsp + "a");
    EXPECT_EQ(kit::breakable_everywhere(""), "");
    // Each word as the setter gives it, white space as it was.
    EXPECT_EQ(kit::set_words("ab  cd ef", [](std::string_view w) {
                  return w == "cd" ? kit::breakable_everywhere(w) : std::string(w);
              }),
              "ab  c" + zwsp + "d ef");
}

// A word too long for any row is broken as a typesetter breaks it: into the
// fewest rows that fit, of about equal length, never fewer than three
// letters on a row, a hyphen ending each row but the last where the script
// hyphenates; a word with break opportunities of its own breaks only there.
TEST_F(FitLayout, ALongWordIsBrokenIntoEvenRowsWithHyphens) {
    struct Case {
        std::string text;
        std::string_view font;
        bool hyphens;
    };
    const Case cases[] = {
        {"Donnerstagnachmittagsspaziergangsverabredung", "poppins", true},
        {"Donnerstagnachmittagsspaziergangsverabredung", "archivo", true},
        {"Достопримечательностидостопримечательности", "montserrat", true},
        {"אבגדהוזחטיכלמנסעפצקרשתאבגדהוזחטיכלמנסעפצקרשת", "poppins", false},
    };
    const Frame f{1080, 1920};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + ": " + c.text);
        const kit::TypeSpec type{c.font, false, 120, 1.05f, 0};
        const auto fitted = kit::fit_layout(fonts, c.text, type, text::Align::Center, 900, f.width, f.height);
        ASSERT_GE(fitted.layout->lines.size(), 2u);
        // Each row's glyph ids in reading order, and the hyphen as the word's
        // face sets it after the word.
        const auto in_reading_order = [](std::span<const text::PlacedGlyph> glyphs, std::size_t count) {
            std::vector<std::vector<std::pair<std::int32_t, std::uint32_t>>> rows(count);
            for (const auto& g : glyphs) rows.at(g.row).push_back({g.cluster, g.glyph_id});
            for (auto& row : rows) std::sort(row.begin(), row.end());
            return rows;
        };
        const auto hyphened = fonts.layout(c.text + "-", c.font, false, text::Align::Start, 40, 1, 0, 1e9f);
        const std::uint32_t hyphen = in_reading_order(text::placed_glyphs(hyphened), 1).at(0).back().second;
        const auto rows = in_reading_order(fitted.layout.glyphs(), fitted.layout->lines.size());
        std::size_t fewest = 1000, most = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const bool hyphenated = r + 1 < rows.size() && c.hyphens;
            EXPECT_EQ(!rows[r].empty() && rows[r].back().second == hyphen, hyphenated) << "row " << r;
            const std::size_t letters = rows[r].size() - (hyphenated ? 1 : 0);
            fewest = std::min(fewest, letters);
            most = std::max(most, letters);
        }
        EXPECT_GE(fewest, 3u);
        EXPECT_LE(most - fewest, 1u);
    }
}

// A word with break opportunities of its own ("la-la-…") breaks there, and
// only a part between them too long for a row is broken further: every row
// ends in a hyphen, its own or one added.
TEST_F(FitLayout, AWordWithBreaksOfItsOwnBreaksThere) {
    std::string text = "La";
    for (int i = 0; i < 12; ++i) text += "-la";
    text += "-Donnerstagnachmittagsspaziergangsverabredungsdonnerstagnachmittagsspaziergang";
    const kit::TypeSpec type{"poppins", false, 120, 1.05f, 0};
    const auto fitted = kit::fit_layout(fonts, text, type, text::Align::Center, 900, 1080, 1920);
    ASSERT_GE(fitted.layout->lines.size(), 3u);
    const auto glyphs = fitted.layout.glyphs();
    const std::uint32_t hyphen = glyphs[2].glyph_id;
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i)
        if (glyphs[i + 1].row != glyphs[i].row) EXPECT_EQ(glyphs[i].glyph_id, hyphen) << "row " << glyphs[i].row;
}

// The rows of a broken word, counted in characters (a letter with its marks
// is one), with a row's room counted in code points.
TEST_F(FitLayout, SplitIntoRowsTable) {
    const std::string sep = "\xE2\x80\xA8", zwsp = "\xE2\x80\x8B", accented = "e\xCC\x81";
    const auto at_most = [](std::size_t n) {
        return [n](std::string_view piece) { return util::utf8_scalar_count(piece) <= n; };
    };
    struct Case {
        const char* name;
        std::string word;
        std::size_t fits;
        std::string rows;
    };
    const Case cases[] = {
        {"two rows", "abcdefgh", 5, "abcd-" + sep + "efgh"},
        {"leftover to the first rows", "abcdefghij", 5, "abcd-" + sep + "efg-" + sep + "hij"},
        {"never under three", "abcdefg", 3, "a" + zwsp + "b" + zwsp + "c" + zwsp + "d" + zwsp + "e" + zwsp + "f" + zwsp + "g"},
        {"too short to part", "abcde", 2, "a" + zwsp + "b" + zwsp + "c" + zwsp + "d" + zwsp + "e"},
        {"greek", "αβγδεζηθ", 5, "αβγδ-" + sep + "εζηθ"},
        {"cyrillic", "абвгдежз", 5, "абвг-" + sep + "дежз"},
        {"hebrew has no hyphen", "אבגדהוזח", 4, "אבגד" + sep + "הוזח"},
        {"marks stay on their letter", accented + accented + accented + accented + accented + accented, 7,
         accented + accented + accented + "-" + sep + accented + accented + accented},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::split_into_rows(c.word, at_most(c.fits)), c.rows) << c.name;
}

}  // namespace

// A member whose letters or devices reach past the rows keeps that room: the
// rows fit the safe area less the reach, wrapped rows are set apart by the
// swing between them, and a line that fits with its reach is as asked.
TEST_F(FitLayout, RoomIsKeptForWhatReachesPastTheRows) {
    const std::string text = "Don't you remember the way we ran through the rain, laughing";
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.width);
        const kit::Reach reach{0.5f, 0.4f, 0.25f};
        const kit::TypeSpec type{"inter", false, 96, 1.05f, 0, reach};
        const auto fitted = kit::fit_layout(fonts, text, type, text::Align::Center, f.width, f.width, f.height);
        const double margin = kit::safe_margin(f.width, f.height);
        const double across = reach.across * fitted.size, down = reach.down * fitted.size;
        const double left = f.width / 2.0 - fitted.max_width / 2.0;
        for (const auto& row : fitted.layout->lines) {
            EXPECT_GE(left + row.offset - across, margin - 0.5);
            EXPECT_LE(left + row.offset + row.width + across, f.width - margin + 0.5);
        }
        EXPECT_LE(fitted.layout->height + 2 * down, f.height - 2 * margin + 0.5);
        ASSERT_GT(fitted.layout->lines.size(), 1u);
        for (std::size_t i = 1; i < fitted.layout->lines.size(); ++i)
            EXPECT_GE(fitted.layout->lines[i].baseline - fitted.layout->lines[i - 1].baseline,
                      (1.05 + 2 * reach.between) * fitted.size - 1);
    }
    // Room to spare: the layout asked for, the same call.
    const kit::TypeSpec small{"inter", false, 40, 1.05f, 0, {0.5f, 0.5f, 0.5f}};
    const auto asked = fonts.shared_layout("Oh", small.font, false, text::Align::Center, 40, 1.05f, 0, 1600);
    const auto one = kit::fit_layout(fonts, "Oh", small, text::Align::Center, 1600, 1920, 1080);
    EXPECT_EQ(&one.layout.get(), &asked.get());
}

// The reach comes off the safe area, not off the template's own box: a box
// with room to spare inside the safe area keeps the rows it broke the line
// into.
TEST_F(FitLayout, ReachLeavesABoxWithRoomToSpareAlone) {
    const std::string text = "Don't you remember the way we ran through the rain, laughing all the way home";
    const kit::TypeSpec asked{"inter", false, 96, 1.05f, 0, {}};
    const kit::TypeSpec reaching{"inter", false, 96, 1.05f, 0, {0.4f, 0, 0}};
    const double box = 1700;  // the safe width of 1920 × 1080 less 0.4 em on each side is wider
    const auto plain = kit::fit_layout(fonts, text, asked, text::Align::Center, box, 1920, 1080);
    const auto kept = kit::fit_layout(fonts, text, reaching, text::Align::Center, box, 1920, 1080);
    ASSERT_GT(plain.layout->width, box - 2 * 0.4 * 96);  // a row the box alone would have narrowed
    EXPECT_EQ(&kept.layout.get(), &plain.layout.get());
    EXPECT_EQ(kept.max_width, box);
}

// A member that swells the whole block about its middle keeps room for the
// swell: the rows fit the safe area shrunk by it, wherever the template's own
// box would let them reach further; a narrower box of its own is kept.
TEST_F(FitLayout, RoomIsKeptForABlockThatGrowsAboutItsMiddle) {
    const std::string text = "Don't you remember the way we ran through the rain, laughing";
    const kit::Reach grows{.grow_across = 1.4f, .grow_down = 1.25f};
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.width);
        const kit::TypeSpec type{"inter", false, 96, 1.05f, 0, grows};
        const auto fitted = kit::fit_layout(fonts, text, type, text::Align::Center, f.width, f.width, f.height);
        for (const auto& row : fitted.layout->lines)
            EXPECT_LE(row.width * grows.grow_across, kit::safe_width(f.width, f.height) + 0.5);
        EXPECT_LE(fitted.layout->height * grows.grow_down, kit::safe_height(f.width, f.height) + 0.5);
    }
    // A box of the template's own well inside the grown room: as asked.
    const kit::TypeSpec type{"inter", false, 60, 1.05f, 0, grows};
    const auto asked = fonts.shared_layout(text, type.font, false, text::Align::Center, 60, 1.05f, 0, 900);
    const auto kept = kit::fit_layout(fonts, text, type, text::Align::Center, 900, 1920, 1080);
    EXPECT_EQ(&kept.layout.get(), &asked.get());
}

// A face whose descenders and accents reach past its rows' boxes at a tight
// line height: a line as tall as the frame holds is fitted by its ink, so
// the last row's descenders and the first row's accents stay in the safe area.
TEST_F(FitLayout, TheInkOfTheFirstAndLastRowsStaysInside) {
    const std::string text = "Ángel, why did you go? Every gypsy jig plays gently yet joylessly, Éjy gypsy pyjama Ágj";
    // Sizes from a few rows to more than the frame holds, some landing with
    // the rows' boxes just inside it.
    for (const auto& f : kFrames)
        for (float size = 100; size < 400; size += 6) {
            const kit::LineBlock block =
                kit::centered_block(fonts, text, {"poppins", false, size, 1.0f, 0}, f.width - 80.0, f.width, f.height);
            const double margin = kit::safe_margin(f.width, f.height);
            const auto ink = kit::line_ink(block, block.layout.glyphs());
            ASSERT_TRUE(ink);
            EXPECT_GE(ink->y0, margin - 0.5) << f.width << "x" << f.height << " at " << size;
            EXPECT_LE(ink->y1, f.height - margin + 0.5) << f.width << "x" << f.height << " at " << size;
        }
}

// Scripts whose marks reach past the line box (Devanagari's vowel signs,
// Thai's stacked tone marks, Vietnamese accents over accents) and a script
// face's swashes, in wrapped rows at a tight line height: no glyph's ink
// comes nearer than the member's room between rows to the ink of a glyph
// above or below it in the next row, and rows whose ink would meet (the hook
// of ह in "यह" over the ै of "है" on the row below) are set a small share of
// the size apart. One row keeps the layout asked for.
TEST_F(FitLayout, WrappedRowsOfAnyScriptKeepTheirInkApart) {
    struct Case {
        std::string_view font, text;
    };
    const Case cases[] = {
        {"", "मैं तुम्हें हमेशा याद करूँगा, मैं तुम्हें कभी नहीं भूलूँगा"},
        {"", "तुम्हारे बिना यह रात बहुत लंबी है"},
        {"", "ฉันรักเธอมากกว่าทุกสิ่งในโลกนี้และตลอดไป"},
        {"", "Tôi yêu em, người ơi, đừng rời xa, Ấy Ỷ Ẫ Ẵ Ỗ Ợ Ữ"},
        {"pacifico", "We were young and we were free, Just playing jiggy"},
    };
    for (const auto& c : cases)
        for (const float between : {0.0f, 0.1f}) {
            SCOPED_TRACE(std::string(c.text) + " between " + std::to_string(between));
            const kit::TypeSpec type{c.font, false, 110, 0.9f, 0, {.between = between}};
            const kit::LineBlock block = kit::centered_block(fonts, c.text, type, 700, 1920, 1080);
            const auto glyphs = block.layout.glyphs();
            ASSERT_GT(glyphs.back().row, 0u);
            std::size_t pairs = 0;
            for (const auto& a : glyphs)
                for (const auto& b : glyphs) {
                    if (b.row != a.row + 1) continue;
                    const auto upper = kit::glyph_ink(block, a), lower = kit::glyph_ink(block, b);
                    if (!upper || !lower || !(upper->x0 < lower->x1 && lower->x0 < upper->x1)) continue;
                    ++pairs;
                    const double clear = std::max(2.0 * between, 0.04) * block.size;
                    EXPECT_LE(upper->y1 + clear, lower->y0 + 0.5)
                        << "row " << a.row << " glyph " << a.glyph_id << " over " << b.glyph_id;
                }
            EXPECT_GT(pairs, 0u);
        }

    const kit::TypeSpec type{"pacifico", false, 100, 0.9f, 0};
    const auto asked = fonts.shared_layout("Oh, joy", type.font, false, text::Align::Center, 100, 0.9f, 0, 700);
    const auto one = kit::fit_layout(fonts, "Oh, joy", type, text::Align::Center, 700, 1920, 1080);
    EXPECT_EQ(&one.layout.get(), &asked.get());
}

// The line height is the least the rows keep apart: where no ink comes
// near, wrapped rows stand line height × size apart, as asked.
TEST_F(FitLayout, RowsClearOfEachOtherKeepTheLineHeight) {
    const kit::TypeSpec type{"montserrat", true, 100, 1.05f, 0};
    const kit::LineBlock block = kit::centered_block(fonts, "NO ONE KNOWS WHERE WE GO", type, 700, 1920, 1080);
    const auto& lines = block.layout->lines;
    ASSERT_GT(lines.size(), 1u);
    for (std::size_t r = 1; r < lines.size(); ++r) EXPECT_EQ(lines[r].baseline - lines[r - 1].baseline, 105) << r;
}

// A row's ink can reach past its advances at either end: a fallback face's
// Cyrillic, Devanagari and Bengali conjuncts, stacked Vietnamese marks, Zalgo
// marks, a script face's swashes. Broken at the safe width, every row's ink
// stays inside it less the member's reach, in every frame shape and at sizes
// that bring different letters to the rows' ends.
TEST_F(FitLayout, EveryRowsInkStaysInsideTheSafeWidth) {
    struct Case {
        std::string_view font, text;
    };
    const Case cases[] = {
        {"poppins", "Я никогда не забуду тот вечер на берегу реки Волги"},
        {"oswald", "मेरे सपनों की रानी कब आएगी तू, आई रुत मस्तानी"},
        {"", "আমি তোমাকে ভালোবাসি, সারা জীবন ধরে"},
        {"bebas", "Trời ơi, sao mình lại yêu nhau như thế này được nhỉ"},
        {"anton", "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind"},
        {"pacifico", "Jiggly fjords of wavy Jupiter, fly away tonight"},
        {"archivo", "يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي اللَّيْلَة"},
    };
    for (const auto& c : cases)
        for (const auto& f : kFrames)
            for (const double scale : {0.8, 1.0, 1.3})
                for (const float across : {0.0f, 0.15f}) {
                    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(f.width) + "x" + std::to_string(f.height) +
                                 " scale " + std::to_string(scale) + " across " + std::to_string(across));
                    const float size = kit::text_size(scale, LineKind::Chorus, kit::aspect_class(f.width, f.height));
                    const kit::TypeSpec type{c.font, false, size, 1.05f, 0.02f * size, {.across = across}};
                    kit::FittedLayout used;
                    const kit::LineBlock block = kit::centered_block(fonts, c.text, type, f.width, f.width, f.height,
                                                                     &used);
                    const double room = across * used.size + kit::safe_margin(f.width, f.height);
                    for (const auto& g : block.layout.glyphs()) {
                        const auto ink = kit::glyph_ink(block, g);
                        if (!ink) continue;
                        EXPECT_GE(ink->x0, room - 0.5) << "row " << g.row;
                        EXPECT_LE(ink->x1, f.width - room + 0.5) << "row " << g.row;
                    }
                }
}

// The Cyrillic line in a script face, whose ink reaches past its advances, in
// portrait is only a little too wide for its ink: it is broken narrower at
// the size asked, not set smaller.
TEST_F(FitLayout, InkPastARowsEndBreaksTheRowNarrower) {
    const float size = kit::text_size(1, LineKind::Verse, kit::AspectClass::Portrait);
    const kit::TypeSpec type{"pacifico", false, size, 1.1f, 0.01f * size};
    const std::string_view text = "Я никогда не забуду тот вечер на берегу реки Волги";
    const auto fitted = kit::fit_layout(fonts, text, type, text::Align::Center, 1000, 1080, 1920);
    EXPECT_EQ(fitted.size, size);
    EXPECT_LT(fitted.max_width, 1000);
    const auto asked = fonts.shared_layout(text, "pacifico", false, text::Align::Center, size, 1.1f, 0.01f * size, 1000);
    EXPECT_LE(asked->width, 1000);  // the advances alone fit the box asked for
}
