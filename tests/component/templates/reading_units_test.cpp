// The readability check's words are the text's: a row is cut where the pen
// stands clear of the letters before it (a space), whatever ink lies in the
// gap (a stroke typed after a space) or inside a word (symbols whose side
// bearings leave holes as wide as a space).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/unistr.h>

#include "../ink_reader.h"
#include "first_seen.h"
#include "letter_sets.h"
#include "component/registry.h"
#include "component/templates/kit/glyph_ink.h"
#include "line_fixture.h"
#include "mark_rows.h"
#include "reading_units.h"
#include "rest_rows.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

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
        const ReadingUnits units(rest, template_test::line_facts(fonts, c.text), 0.9);
        EXPECT_TRUE(units.has_words());
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> letters;
        for (const std::size_t k : units.text_glyphs())
            if (ReadingUnits::spacing(rest.reading().glyphs[k])) ++letters[*units.word_of(k)];
        std::vector<std::size_t> found;
        for (const auto& [word, n] : letters) found.push_back(n);
        EXPECT_EQ(found, c.letters);
    }
}

// The one measure of words apart: a word's ink is the union of its glyphs'
// inks along the row, in any order; a hole is where none of them reaches
// (letters overlapping leave none, a letter inside another's ink leaves
// none); the gap runs from the end of one word's ink to the start of the next.
TEST(ReadingUnitsWords, OneMeasureOfGapsAndHoles) {
    struct Ink {
        std::vector<std::pair<double, double>> glyphs;
        double x0, x1, hole;
    };
    const Ink cases[] = {
        {{{0, 10}, {12, 20}}, 0, 20, 2},
        {{{12, 20}, {0, 10}}, 0, 20, 2},             // drawn right to left
        {{{0, 10}, {8, 20}}, 0, 20, 0},              // overlapping: no hole, not a negative one
        {{{0, 30}, {5, 10}, {32, 40}}, 0, 40, 2},    // a mark inside its letter's ink
        {{{0, 10}, {11, 12}, {15, 20}}, 0, 20, 3},   // the widest of two holes
        {{{4, 6}}, 4, 6, 0},
    };
    for (const Ink& c : cases) {
        const auto w = template_test::word_ink(c.glyphs);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->x0, c.x0);
        EXPECT_EQ(w->x1, c.x1);
        EXPECT_EQ(w->hole, c.hole);
    }
    EXPECT_FALSE(template_test::word_ink({}));
    const template_test::WordInk a{0, 20, 3}, b{26, 40, 1};
    EXPECT_EQ(template_test::gap_between(a, b), 6);
    EXPECT_EQ(template_test::lead_over_holes(a, b), 3);
}

// ---- Known-bad frames ------------------------------------------------------------------
// Each rule of the check fed a line drawn by hand, glyph by glyph where the
// kit lays it out, at rest and then as a frame known to be bad: the rule
// finds the fault, and the same frame drawn well passes.

namespace ink = component::testing::ink;

text::FontCtx& fonts() {
    static text::FontCtx f;
    return f;
}

// One glyph's drawing on a frame: moved from its place by (dx, dy) ems, at
// `alpha`, or not drawn at all.
struct Move {
    double dx = 0, dy = 0;
    double alpha = 1;
    bool drawn = true;
    double sx = 1, sy = 1;  // grown across and up about its pen
    double turn = 0;        // turned about its pen, in radians
};

struct HandDrawn {
    std::string text;
    std::vector<text::PlacedGlyph> glyphs;  // as the kit's fonts set the line, on one row
    // The glyphs that leave ink, in the order laid out: a mark typed after a
    // space, shaped with it, too.
    std::vector<std::size_t> inked;

    explicit HandDrawn(std::string line, const char* font = "poppins") : text(std::move(line)) {
        glyphs = text::placed_glyphs(fonts().layout(text, font, false, text::Align::Start, 80, 1.2f, 0, 1e6f));
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto shape = scene::glyph_outline(glyphs[i].font, {}, glyphs[i].glyph_id);
            if (shape && !shape->path.empty()) inked.push_back(i);
        }
    }

    // The frame: each inked glyph a run of its own, moved as `moves` says (by
    // its place among the inked glyphs; those not named stay at rest), those
    // of `first` drawn before the others (beneath them), and `copies` of
    // glyphs (a trail) before all.
    ink::Reading frame(const std::map<std::size_t, Move>& moves = {}, const std::vector<std::size_t>& first = {},
                       const std::vector<std::pair<std::size_t, Move>>& copies = {}) const {
        scene::Scene s;
        std::vector<std::pair<std::size_t, Move>> drawn = copies;
        const auto move_of = [&](std::size_t n) {
            const auto it = moves.find(n);
            return it == moves.end() ? Move{} : it->second;
        };
        for (const std::size_t n : first) drawn.emplace_back(n, move_of(n));
        for (std::size_t n = 0; n < inked.size(); ++n)
            if (std::find(first.begin(), first.end(), n) == first.end()) drawn.emplace_back(n, move_of(n));
        for (const auto& [n, m] : drawn) {
            const auto& g = glyphs[inked[n]];
            if (!m.drawn) continue;
            scene::GlyphRun run;
            run.font = g.font;
            run.font_size = g.font_size;
            run.normalized_coords = text::normalized_coords(g.variation_coords);
            run.transform = scene::Affine::translate(100 + g.x + m.dx * g.font_size, 400 + g.y + m.dy * g.font_size) *
                            scene::Affine::rotate(m.turn) * scene::Affine::scale(m.sx, m.sy);
            run.brush = scene::Color{1, 1, 1, 1};
            run.brush_alpha = static_cast<float>(m.alpha);
            run.glyphs = {{g.glyph_id, 0, 0}};
            s.draw_glyphs(run);
        }
        return ink::read(s);
    }

    // The inked glyphs (by place) whose text starts in `part` of the line.
    std::vector<std::size_t> of(std::string_view part) const {
        icu::UnicodeString whole = icu::UnicodeString::fromUTF8(text);
        const auto at = whole.indexOf(icu::UnicodeString::fromUTF8(icu::StringPiece(part.data(), static_cast<int32_t>(part.size()))));
        const auto length = icu::UnicodeString::fromUTF8(icu::StringPiece(part.data(), static_cast<int32_t>(part.size()))).length();
        std::vector<std::size_t> out;
        for (std::size_t n = 0; n < inked.size(); ++n)
            if (glyphs[inked[n]].cluster >= at && glyphs[inked[n]].cluster < at + length) out.push_back(n);
        return out;
    }
};

// The line at rest and the check's reading of it.
struct Checked {
    template_test::RestRows rest;
    ReadingUnits units;
    Checked(const HandDrawn& line)
        : rest(line.frame(), 0.9, 0.5), units(rest, template_test::line_facts(fonts(), line.text), 0.9) {}
};

std::map<std::size_t, Move> moved(const std::vector<std::size_t>& glyphs, Move m) {
    std::map<std::size_t, Move> out;
    for (const std::size_t n : glyphs) out[n] = m;
    return out;
}

// Words: a word slid onto the one before it runs the two together, on a
// frame that draws every letter and on one where the line is still coming
// in (the rest of it not drawn yet); slid together with it, it does not.
TEST(KnownBadFrames, WordsRunTogetherOnEveryFrame) {
    const HandDrawn line("Hold me close");
    const Checked c(line);
    ASSERT_TRUE(c.units.has_words());
    const auto me = line.of("me"), close = line.of("close");
    const double gap = (line.glyphs[line.inked[me[0]]].x - line.glyphs[line.inked[me[0]] - 1].x) / 80;
    struct Case {
        const char* what;
        std::map<std::size_t, Move> moves;
        int run_together;
    };
    auto coming_in = moved(me, {-gap - 0.1, 0});
    for (const std::size_t n : close) coming_in[n] = {0, 0, 1, false};
    auto whole_line_moves = moved(line.of("Hold"), {0.5, 0.3});
    for (const std::size_t n : me) whole_line_moves[n] = {0.5, 0.3};
    for (const std::size_t n : close) whole_line_moves[n] = {0.5, 0.3};
    const Case cases[] = {
        {"at rest", {}, 0},
        {"'me' slid onto 'Hold'", moved(me, {-gap - 0.1, 0}), 1},
        {"'me' slid onto 'Hold' while 'close' is not drawn yet", coming_in, 1},
        {"'me' faint (seen) on 'Hold'", moved(me, {-gap - 0.1, 0, 0.15}), 1},
        {"the whole line moved", whole_line_moves, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(c.units.words_run_together(c.units.placed(line.frame(k.moves))), k.run_together);
    }
}

// A line written with spaces whose words cannot be told apart at rest fails:
// its words set with no more room between them than between its letters. A
// letter swollen on the rest frame does not set the size its words' gaps
// are held to.
// Korean and Georgian are written with spaces: their words are found.
TEST(KnownBadFrames, WordsNotFoundFail) {
    {
        // The words set with no room between them.
        const HandDrawn line("Hold me close");
        const auto me = line.of("me"), close = line.of("close");
        const double space = (line.glyphs[line.inked[me[0]]].x - line.glyphs[line.inked[me[0]] - 1].x) / 80;
        auto closed = moved(me, {-space, 0});
        for (const std::size_t n : close) closed[n] = {-2 * space, 0};
        const template_test::RestRows rest(line.frame(closed), 0.9, 0.5);
        const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        EXPECT_FALSE(units.has_words());
        EXPECT_NE(units.words_not_found(), "");
    }
    {
        // A line caught mid-pulse, its first letter swollen to more than
        // twice its size over the letters after it: its words stand as far
        // apart as the line's type size sets them, each the text's.
        const HandDrawn line("Hold me close");
        const template_test::RestRows rest(line.frame({{0, {0, 0, 1, true, 2.3, 2.3}}}), 0.9, 0.5);
        const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        EXPECT_EQ(units.words_not_found(), "");
        ASSERT_TRUE(units.has_words());
        for (const auto& [part, word] : {std::pair{"Hold", 0u}, {"me", 1u}, {"close", 2u}})
            for (const std::size_t n : line.of(part)) EXPECT_EQ(units.word_of(n)->second, word) << part;
    }
    for (const char* text : {"사랑해요, 오늘도 내일도", "მე შენ მიყვარხარ ყოველთვის", "ငါ မင်းကို ချစ်တယ်"}) {
        SCOPED_TRACE(text);
        const HandDrawn line(text);
        const Checked c(line);
        const bool spaced = template_test::scripts_of(text).spaced;
        EXPECT_EQ(c.units.has_words(), spaced);
        EXPECT_EQ(c.units.words_not_found(), "");
    }
    EXPECT_TRUE(template_test::scripts_of("사랑해요, 오늘도 내일도").spaced);
    EXPECT_TRUE(template_test::scripts_of("მე შენ მიყვარხარ ყოველთვის").spaced);
    EXPECT_FALSE(template_test::scripts_of("ฉันรักเธอ มาก").spaced);
    EXPECT_FALSE(template_test::scripts_of("夜空に 浮かぶ").spaced);
}

// A glow of copies stepped round each letter, beneath it, is no letter,
// though on the beat it is drawn brighter than half a letter still coming
// in: "Hold me close" over such a ring (each word's of its own count, as a
// denser ring is for thin strokes, so that the frame is no period of whole
// drawings) has the text's words, told apart by the letters' own pens. Set
// with no room between its words, over the same ring, it has none.
TEST(KnownBadFrames, AGlowsCopiesOfTheLettersAreNoLetters) {
    const HandDrawn line("Hold me close");
    const auto me = line.of("me"), close = line.of("close");
    const auto over_a_ring = [&](const std::map<std::size_t, Move>& set) {
        std::vector<std::pair<std::size_t, Move>> copies;
        for (std::size_t n = 0; n < line.inked.size(); ++n) {
            const bool dense = std::find(close.begin(), close.end(), n) != close.end();
            const int count = dense ? 16 : 8;
            const Move at = set.contains(n) ? set.at(n) : Move{};
            for (int j = 0; j < count; ++j) {
                const double turn = 2 * std::numbers::pi * j / count;
                copies.emplace_back(n, Move{at.dx + 0.075 * std::cos(turn), at.dy + 0.075 * std::sin(turn),
                                            dense ? 0.31 : 0.478});
            }
        }
        return line.frame(set, {}, copies);
    };
    {
        const template_test::RestRows rest(over_a_ring({}), 0.9, 0.5);
        ASSERT_NE(template_test::drawing_length(rest.reading()), line.inked.size());
        const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        EXPECT_EQ(units.words_not_found(), "");
        ASSERT_TRUE(units.has_words());
        const std::size_t face = rest.reading().glyphs.size() - line.inked.size();
        for (const auto& [part, word] : {std::pair{"Hold", 0u}, {"me", 1u}, {"close", 2u}})
            for (const std::size_t n : line.of(part)) EXPECT_EQ(units.word_of(face + n)->second, word) << part;
    }
    {
        const double space = (line.glyphs[line.inked[me[0]]].x - line.glyphs[line.inked[me[0]] - 1].x) / 80;
        auto closed = moved(me, {-space, 0});
        for (const std::size_t n : close) closed[n] = {-2 * space, 0};
        const template_test::RestRows rest(over_a_ring(closed), 0.9, 0.5);
        const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        EXPECT_FALSE(units.has_words());
        EXPECT_NE(units.words_not_found(), "");
    }
}

// The line is read against the frame it rests on upright. Caught squashing
// on its landings, each letter widened about its pen into the space after
// it, a line whose words stand well apart shows none told apart; upright,
// or grown whole alike across and up, it does. A line whose words run
// together upright rests so, and is read so: its words are not found. A
// line that never rests upright rests on its first frames shown whole.
TEST(KnownBadFrames, TheLineRestsWhereItIsDrawnUpright) {
    using template_test::drawn_upright;
    const HandDrawn line("Hold me close");
    const auto every = [&](Move m) {
        std::map<std::size_t, Move> out;
        for (std::size_t n = 0; n < line.inked.size(); ++n) out[n] = m;
        return out;
    };
    const auto words_found = [&](const ink::Reading& r) {
        const template_test::RestRows rest(r, 0.9, 0.5);
        return ReadingUnits(rest, template_test::line_facts(fonts(), line.text), 0.9).has_words();
    };
    const ink::Reading upright = line.frame(), squashed = line.frame(every({0, 0, 1, true, 1.6, 0.6})),
                       grown = line.frame(every({0, 0, 1, true, 1.2, 1.2}));
    EXPECT_TRUE(drawn_upright(upright, 0.9));
    EXPECT_TRUE(drawn_upright(grown, 0.9));
    EXPECT_FALSE(drawn_upright(squashed, 0.9));
    EXPECT_TRUE(drawn_upright(line.frame(every({0, 0, 0.5, true, 1.6, 0.6})), 0.9)) << "faint letters are not read";
    EXPECT_TRUE(words_found(upright));
    EXPECT_FALSE(words_found(squashed)) << "the misread a squashed rest frame gives";
    {
        const auto me = line.of("me"), close = line.of("close");
        const double space = (line.glyphs[line.inked[me[0]]].x - line.glyphs[line.inked[me[0]] - 1].x) / 80;
        auto closed = moved(me, {-space, 0});
        for (const std::size_t n : close) closed[n] = {-2 * space, 0};
        const ink::Reading together = line.frame(closed);
        EXPECT_TRUE(drawn_upright(together, 0.9));
        EXPECT_FALSE(words_found(together)) << "words run together upright";
    }

    // Frame by frame: (shown whole, drawn upright).
    struct Case {
        const char* what;
        std::vector<std::pair<bool, bool>> frames;
        std::optional<std::uint32_t> rest;
    };
    const Case cases[] = {
        {"squashing as it lands, then upright", {{true, false}, {true, false}, {true, false}, {true, true}, {true, true}, {true, true}}, 5},
        {"upright once between squashes", {{true, false}, {true, true}, {true, false}, {true, true}, {true, true}, {true, true}}, 5},
        {"never upright", {{false, false}, {true, false}, {true, false}, {true, false}, {true, false}}, 3},
        {"whole once", {{false, true}, {true, false}, {false, true}}, 1},
        {"upright but not whole", {{false, true}, {true, true}, {true, true}, {false, true}, {true, true}, {true, true}, {true, true}}, 6},
        {"never whole", {{false, false}, {false, true}}, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        template_test::RestChoice choice(3);
        for (std::size_t f = 0; f < k.frames.size(); ++f)
            choice.add(static_cast<std::uint32_t>(f), k.frames[f].first, k.frames[f].second);
        EXPECT_EQ(choice.frame(), k.rest);
        EXPECT_EQ(choice.settled(), k.rest && k.frames[*k.rest].second);
    }
}

// Units: a vowel sign with a width of its own (Tamil's ை and ே written before
// their consonant, Burmese ေ, Hindi's ि) stays by its letter,
// and come in and go with it: moved off it, or drawn while the letter is not
// (a reveal glyph by glyph), the frame fails.
TEST(KnownBadFrames, SignsAndMarksStayWithTheirLetters) {
    for (const char* text : {"நினைத்து", "வாழ்கிறேன்", "ချစ်တယ်", "किसी"}) {
        SCOPED_TRACE(text);
        const HandDrawn line(text);
        const Checked c(line);
        // A sign with a width of its own is held to its letter (or the
        // letter to it, whichever the kit reads first).
        std::optional<std::size_t> sign;
        for (std::size_t n = 0; n < line.inked.size() && !sign; ++n)
            if (const auto l = c.units.letter_of(n); l && line.glyphs[line.inked[n]].advance > 0 &&
                                                       line.glyphs[line.inked[*l]].advance > 0)
                sign = n;
        ASSERT_TRUE(sign) << "no sign with a width of its own is held to its letter";
        const std::size_t letter = *c.units.letter_of(*sign);
        const auto apart = [&](const std::map<std::size_t, Move>& moves) {
            return c.units.units_apart(c.units.placed(line.frame(moves)));
        };
        EXPECT_EQ(apart({}), 0);
        EXPECT_EQ(apart({{*sign, {0.3, 0}}}), 1) << "moved off";
        EXPECT_EQ(apart({{*sign, {0, 0, 1, false}}}), 1) << "its letter alone";
        EXPECT_GE(apart({{letter, {0, 0, 1, false}}}), 1) << "the sign alone (and any other it carries)";
        EXPECT_EQ(apart({{*sign, {0.3, 0.2}}, {letter, {0.3, 0.2}}}), 0) << "moved together";
    }
}

// A narrow letter set into a wide one's ink (an "l" lifted into the bowl of
// the "q" after it) is a letter of its own, not a mark of the "q": the two
// may move apart. A mark the text sets on a letter still keeps by it.
TEST(KnownBadFrames, ALetterIsNoMarkWhereverItsInkLies) {
    const HandDrawn line("pwllq\u0301wyn");
    const auto l = line.of("l"), g = line.of("q\u0301");
    ASSERT_EQ(g.size(), 2u) << "the q and its acute";
    const std::size_t letter = l.back(), tail = g[0], acute = g[1];
    const double to_g = (line.glyphs[line.inked[tail]].x - line.glyphs[line.inked[letter]].x) / 80;
    // Lifted a third of an em and moved on to the q's middle: its ink's
    // middle inside the q's, sharing less than half its height with it.
    const auto into = moved({letter}, {to_g + 0.15, -0.35});
    const template_test::RestRows rest(line.frame(into), 0.9, 0.5);
    const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
    EXPECT_FALSE(units.letter_of(letter)) << "the l read as a mark of the q";
    EXPECT_EQ(units.letter_of(acute), std::optional<std::size_t>(tail));
    auto apart = into;
    apart[tail] = {0, 0.2};
    apart[acute] = {0, 0.2};
    EXPECT_EQ(units.units_apart(units.placed(line.frame(apart))), 0) << "the q and its acute moved off the l";
    auto off = into;
    off[acute] = {0, 0.2};
    EXPECT_GE(units.units_apart(units.placed(line.frame(off))), 1) << "the acute moved off its q";
}

// A zero-width non-joiner leaves no glyph: the shaper gives its place in the
// text to the letter after it, the kheh of "mi-khaaham" (می‌خواهَم), which is
// a letter of its own all the same. The line typed up to the non-joiner
// passes; a mark is still held to its letter.
TEST(KnownBadFrames, ALetterAfterANonJoinerIsALetterOfItsOwn) {
    const HandDrawn line("\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u064e\u0645");
    const Checked c(line);
    const auto kheh = line.of("\u200c\u062e"), heh = line.of("\u0647\u064e"), typed = line.of("\u0645\u06cc");
    ASSERT_EQ(kheh.size(), 1u);
    ASSERT_EQ(heh.size(), 2u) << "the heh and its fatha";
    EXPECT_FALSE(c.units.letter_of(kheh[0])) << "the kheh read as a sign of the yeh before it";
    const auto apart = [&](const std::map<std::size_t, Move>& moves) {
        return c.units.units_apart(c.units.placed(line.frame(moves)));
    };
    std::map<std::size_t, Move> not_yet;
    for (std::size_t n = 0; n < line.inked.size(); ++n)
        if (std::find(typed.begin(), typed.end(), n) == typed.end()) not_yet[n] = {0, 0, 1, false};
    EXPECT_EQ(apart(not_yet), 0) << "the line typed up to the non-joiner";
    const std::size_t fatha = c.units.letter_of(heh[0]) ? heh[0] : heh[1];
    EXPECT_EQ(c.units.letter_of(fatha), std::optional(fatha == heh[0] ? heh[1] : heh[0])) << "the fatha of its heh";
    EXPECT_EQ(apart(moved({fatha}, {0, 0, 1, false})), 1) << "the heh without its fatha";
    EXPECT_EQ(apart(moved({fatha}, {0.3, 0})), 1) << "the fatha moved off";
}

// An apostrophe is a letter of its own, though the kit moves Oswald's, as
// narrow as a mark, with the letter before it: typed after that letter, or
// shown without it, the frame passes; a mark is still held to its letter.
TEST(KnownBadFrames, AnApostropheIsALetterOfItsOwn) {
    const HandDrawn line("Let's go", "oswald");
    const Checked c(line);
    const auto apostrophe = line.of("'");
    ASSERT_EQ(apostrophe.size(), 1u);
    const std::size_t at = line.inked[apostrophe[0]];
    ASSERT_NE(component::templates::kit::carrier_of(line.glyphs, at), at) << "the kit reads it as a mark";
    EXPECT_FALSE(c.units.letter_of(apostrophe[0]));
    const auto apart = [&](const std::map<std::size_t, Move>& moves) {
        return c.units.units_apart(c.units.placed(line.frame(moves)));
    };
    auto typed_let = moved(apostrophe, {0, 0, 1, false});
    for (const std::size_t n : line.of("s go")) typed_let[n] = {0, 0, 1, false};
    EXPECT_EQ(apart(typed_let), 0) << "'Let' typed";
    EXPECT_EQ(apart(moved(line.of("t"), {0, 0, 1, false})), 0) << "the apostrophe without its 't'";
}

// A glyph drawn at its place is read there, whatever the order drawn: a
// later word's letters on their way in, drawn beneath the letters landed
// (and as many of each glyph as at rest, or fewer), leave the landed
// letters' marks on them; moved off, a mark still fails.
TEST(KnownBadFrames, GlyphsAtTheirPlacesAreReadThereWhateverTheOrderDrawn) {
    const HandDrawn line("ฉัน รัก มัน");
    const Checked c(line);
    const auto second = line.of("รัก"), third = line.of("มัน");
    std::optional<std::size_t> mark;  // the first word's mark, drawn on its letter
    for (const std::size_t n : line.of("ฉัน"))
        if (c.units.letter_of(n)) mark = n;
    ASSERT_TRUE(mark);
    auto coming = moved(second, {0.4, -0.8, 0.3});
    for (const std::size_t n : third) coming[n] = {0, 0, 1, false};
    auto both = moved(second, {0.4, -0.8, 0.3});
    for (const std::size_t n : third) both[n] = {-0.3, -1.2, 0.3};
    auto off = coming;
    off[*mark] = {0.3, 0};
    std::vector<std::size_t> later = second;
    later.insert(later.end(), third.begin(), third.end());
    struct Case {
        const char* what;
        std::map<std::size_t, Move> moves;
        bool apart;
    };
    const Case cases[] = {
        {"the second word on its way in, the third not drawn", coming, false},
        {"the second and third words on their way in", both, false},
        {"the first word's mark moved off its letter", off, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(c.units.units_apart(c.units.placed(line.frame(k.moves, later))) > 0, k.apart);
    }
}

// A letter off its place is read as the one whose place it stands nearest,
// whatever the order drawn: "Stay"'s t bouncing up off its place, drawn over
// "with"'s t still falling faintly far above it (the rest of the line still
// to come), is "Stay"'s t, and its word whole; the two the other way about
// would leave a hole in "Stay" and see its t late. "with"'s t come down
// faintly into the gap after its word still runs the words together.
TEST(KnownBadFrames, ALetterOffItsPlaceIsReadAsTheNearest) {
    const HandDrawn line("Stay with me tonight");
    const auto stay_t = line.of("tay"), with_t = line.of("th");
    ASSERT_FALSE(stay_t.empty());
    ASSERT_FALSE(with_t.empty());
    const std::size_t bouncing = stay_t[0], falling = with_t[0];
    const auto& t = line.glyphs[line.inked[falling]];
    const auto& space = line.glyphs[line.inked[line.of("me")[0]] - 1];
    const double into_gap = (space.x + space.advance / 2 - (t.x + t.advance / 2)) / 80;
    const struct {
        const char* what;
        Move fall;
        const char* to_come;
        bool run_together;
    } cases[] = {
        {"'with''s t falling far above its place", {0, -3, 0.3}, "h me tonight", false},
        {"'with''s t come down into the gap after its word", {into_gap, 0, 0.3}, "tonight", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Checked c(line);
        std::map<std::size_t, Move> moves = moved(line.of(k.to_come), {0, 0, 1, false});
        moves[bouncing] = {0, -0.3};
        moves[falling] = k.fall;
        const auto view = c.units.placed(line.frame(moves, {falling}));
        EXPECT_EQ(c.units.words_run_together(view) > 0, k.run_together);
        EXPECT_EQ(c.units.units_apart(view), 0);
        c.units.add_shown(0, view);
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_FALSE(c.units.out_of_order());
    }
}

// Order: letters first seen out of reading order fail, whether each comes in
// from hidden to shown in one frame (a typewriter, which draws only what it
// has typed) or fades in; a right-to-left line comes in from its right, and
// a line of mixed direction by its runs (the Hebrew first, then the Latin
// word read after it, although it stands leftmost; a number among Arabic
// words from its left).
TEST(KnownBadFrames, LettersOutOfReadingOrderFail) {
    struct Case {
        const char* text;
        std::vector<const char*> in_order;  // parts of the text, in the order they are read
    };
    const Case cases[] = {
        {"Hold me close", {"Hold", "me", "close"}},
        {"אני אוהב אותך", {"אני", "אוהב", "אותך"}},
        {"שלום abc", {"שלום", "abc"}},
        {"قلبي معك", {"قلبي", "معك"}},
        // A later word that opens as the line does, shown first where it stands.
        {"la-la-la la-la", {"la-la-la", " la-la"}},
        // A number in a right-to-left line is read left to right, as it is
        // written: "100" comes in from its "1".
        {"أحبك 100 مرة", {"أحبك", "1", "00", "مرة"}},
    };
    for (const Case& k : cases)
        for (const bool typed : {true, false})
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(k.text) + (typed ? " typed" : " faded in") + (reversed ? " backwards" : ""));
                const HandDrawn line(k.text);
                Checked c(line);
                std::vector<const char*> parts = k.in_order;
                if (reversed) std::reverse(parts.begin(), parts.end());
                // Frame f shows the first f parts.
                for (std::size_t f = 0; f <= parts.size(); ++f) {
                    std::map<std::size_t, Move> moves;
                    for (std::size_t n = 0; n < line.inked.size(); ++n) moves[n] = {0, 0, 0, !typed};
                    for (std::size_t p = 0; p < f; ++p)
                        for (const std::size_t n : line.of(parts[p])) moves[n] = {};
                    c.units.add_shown(static_cast<std::uint32_t>(f), c.units.placed(line.frame(moves)));
                }
                EXPECT_EQ(c.units.out_of_order().has_value(), reversed);
            }
}

// A right-to-left line coming in word by word from its right, its first
// word's glyphs the same as the first glyphs drawn of its first row but for
// the last: read as its first word in reading order, not as the row's
// leftmost letters with one shaped anew at a cut (Flag Wave's Urdu line in
// a square frame, its first word in alone on frame 1).
TEST(ReadingUnitsOrder, ARightToLeftWordComingInFirstIsReadAsTheLinesStart) {
    const auto t = component::template_by_id("wv-flag");
    ASSERT_TRUE(t);
    const std::string text = "میں تمہیں ہمیشہ یاد کروں گا";
    Line l{fonts(), template_test::timed(text, model::LineKind::Chorus, 240)};
    l.config = t->schema().default_config();
    l.line_frames = 240;
    l.width = l.height = 1080;
    const auto out_of_order = template_test::first_out_of_order(*t, l, 120, 60);
    EXPECT_FALSE(out_of_order.has_value()) << "frame " << out_of_order.value_or(0);
}

// Two like letters coming in, the second faintly beneath the first (a letter
// coming in is drawn under those before it), are told apart by where they
// stand, not by the order drawn: the first, near its place, is seen first.
// The second seen while the first is still faint comes in out of order.
TEST(KnownBadFrames, LikeLettersComingInAreToldApartByWhereTheyStand) {
    const HandDrawn line("oo look");
    const auto oo = line.of("oo");
    ASSERT_EQ(oo.size(), 2u);
    const struct {
        double first, second;  // their opacities
        bool out_of_order;
    } cases[] = {{0.8, 0.03, false}, {0.03, 0.8, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.out_of_order ? "the second seen first" : "the first seen first");
        Checked c(line);
        auto moves = moved(line.of(" look"), {0, 0, 1, false});
        moves[oo[0]] = {0.2, 0, k.first};
        moves[oo[1]] = {0.3, -0.1, k.second};
        c.units.add_shown(0, c.units.placed(line.frame(moves, {oo[1]})));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), k.out_of_order);
    }
}

// "look at me" with "at me" on a row of its own, under "look": its two o's
// drawn where a case puts them, its "k" not shown yet.
struct TwoOs {
    HandDrawn line{"look at me"};
    std::vector<std::size_t> oo = line.of("oo"), k = line.of("k");
    double a = oo.size() == 2 ? x(oo[1]) - x(oo[0]) : 0;  // from one o's place to the other's, in ems
    std::map<std::size_t, Move> rest_moves = at_rest();
    template_test::RestRows rest{line.frame(rest_moves), 0.9, 0.5};

    double x(std::size_t n) const { return line.glyphs[line.inked[n]].x / 80; }  // in ems
    std::map<std::size_t, Move> at_rest() const {
        const auto at_me = line.of("at me");
        return moved(at_me, {x(0) - x(at_me[0]), 1.3});
    }
    // The frame with the o's drawn as `first` and `second` say, those of
    // `beneath` drawn first.
    ink::Reading frame(const Move& first, const Move& second, const std::vector<std::size_t>& beneath = {}) const {
        auto moves = rest_moves;
        moves[k.front()].drawn = false;
        moves[oo[0]] = first;
        moves[oo[1]] = second;
        return line.frame(moves, beneath);
    }
};

// A letter on its way in can stand nearer a later like letter's place than
// its own ("look"'s first o rising in from below its second's, "at me" on
// the row below shown already): a reader tells which it is by its path,
// frame to frame, to where it lands. The first o so is seen first, in
// order; the second o coming in first along a like path is seen out of
// order; and an o lost between the two (both drawn about as near it on the
// next frame) is read as its frame reads it, by the nearer place: out of order.
TEST(KnownBadFrames, LikeLettersAreToldApartByTheirPaths) {
    const TwoOs o;
    ASSERT_EQ(o.oo.size(), 2u);
    ASSERT_EQ(o.rest.count(), 2u);
    const double a = o.a;
    using Place = std::optional<std::pair<double, double>>;  // ems from its own place; none: not drawn
    const struct {
        const char* what;
        std::vector<std::pair<Place, Place>> frames;  // each o's, then the line at rest
        bool out_of_order;
    } cases[] = {
        {"the first o rising in by the second's place",
         {{{{0.75 * a, 0.5 * a}}, {}}, {{{0.35 * a, 0.25 * a}}, {}}, {{{0, 0}}, {{0.3 * a, 0.3 * a}}}},
         false},
        {"the second o coming in first",
         {{{}, {{-0.25 * a, 0.5 * a}}}, {{}, {{-0.1 * a, 0.2 * a}}}, {{{-0.3 * a, 0.3 * a}}, {{0, 0}}}},
         true},
        {"the first o lost between the two",
         {{{{0.75 * a, 0.5 * a}}, {}}, {{{0.35 * a, 0.5 * a}}, {{-0.1 * a, 0.5 * a}}}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingUnits units(o.rest, template_test::line_facts(fonts(), o.line.text), 0.9);
        std::uint32_t f = 0;
        const auto move = [](const Place& by) { return by ? Move{by->first, by->second} : Move{0, 0, 1, false}; };
        for (const auto& [first, second] : c.frames) units.add_shown(f++, units.placed(o.frame(move(first), move(second))));
        units.add_shown(f, units.placed(o.line.frame(o.rest_moves)));
        EXPECT_EQ(units.out_of_order().has_value(), c.out_of_order);
    }
}

// Like letters followed as a reader follows them, from frame to frame
// ("look"'s two o's, "at me" on the row below): by the letters seen only,
// one too faint to be seen neither in the way of a letter's path nor
// standing for a letter; of two like letters about as near, by the one
// that keeps the way it came; and not along a path that jumps about. An o
// seen first at the second's place, on its way there, still comes in out
// of order.
TEST(KnownBadFrames, LikeLettersAreFollowedAsTheyAreSeen) {
    const TwoOs o;
    ASSERT_EQ(o.oo.size(), 2u);
    ASSERT_EQ(o.rest.count(), 2u);
    // An o drawn `across` from the first o's place and `down` (both in
    // steps from one o's place to the other's), at `alpha`.
    struct O {
        double across, down, alpha = 1;
    };
    using Drawn = std::optional<O>;
    const O still_first{0, 0};
    const struct {
        const char* what;
        std::vector<std::pair<Drawn, Drawn>> frames;  // each o's, then the line at rest
        bool second_beneath;                          // the second o drawn before the first
        bool out_of_order;
    } cases[] = {
        {"the first o passing the second too faint to be seen",
         {{O{0.6, 0.1}, O{0.4, 0.3, 0.05}}, {O{0.4, 0.1}, O{0.6, 0.3, 0.05}}, {O{0.2, 0.05}, O{0.9, 0.15}}},
         true, false},
        {"the second o passing the first too faint to be seen",
         {{O{0.6, 0.1, 0.05}, O{0.4, 0.3}}, {O{0.4, 0.1, 0.05}, O{0.6, 0.3}}, {O{0.1, 0.05}, O{0.8, 0.15}}},
         true, true},
        {"the first o keeping its way by the second's place",
         {{O{0.55, 0.3, 0.5}, {}}, {O{0.25, 0.15}, O{0.8, 0.5}}, {O{0.05, 0.05}, O{1, 0.2}}},
         false, false},
        {"the second o keeping its way by the first's place",
         {{O{0.45, 0.3, 0.5}, {}}, {O{0.2, 0.5}, O{0.75, 0.15}}, {O{0, 0.2}, O{0.95, 0.05}}},
         false, true},
        {"the first o jumping about by the second's place",
         {{O{0.62, 0, 0.5}, O{0.5, 0.4, 0.05}}, {O{-0.3, 0.3}, O{0.85, 0}}, {still_first, O{0.75, -0.3}}},
         false, false},
        {"the first o landing at the second's place",
         {{O{0.62, 0, 0.5}, O{0.5, 0.4, 0.05}}, {O{-0.3, 0.3}, O{0.85, 0}}, {still_first, O{0.97, 0}}},
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingUnits units(o.rest, template_test::line_facts(fonts(), o.line.text), 0.9);
        std::uint32_t f = 0;
        const std::vector<std::size_t> beneath = c.second_beneath ? std::vector{o.oo[1]} : std::vector<std::size_t>{};
        // An o whose place stands `from` steps across from the first's.
        const auto move = [&](const Drawn& d, double from) {
            return d ? Move{(d->across - from) * o.a, d->down * o.a, d->alpha} : Move{0, 0, 1, false};
        };
        for (const auto& [first, second] : c.frames)
            units.add_shown(f++, units.placed(o.frame(move(first, 0), move(second, 1), beneath)));
        // At rest, and still there on the next frame.
        for (int n = 0; n < 2; ++n) units.add_shown(f++, units.placed(o.line.frame(o.rest_moves)));
        EXPECT_EQ(units.out_of_order().has_value(), c.out_of_order);
    }
}

// Only glyphs shaped anew where a typed line is cut are let differ from the
// line's start: two letters passing each other on their way in ("o" and
// "s" of "close", drawn beneath the others) are read where they stand, so
// the "e" after them is not seen ahead of them; a letter left out before
// the cut still shows the letters after it early.
TEST(KnownBadFrames, LettersPassingAtTheCutAreNotShapedAnew) {
    const HandDrawn line("Hold me close now");
    const auto close = line.of("close");
    ASSERT_EQ(close.size(), 5u);
    const std::size_t o = close[2], s = close[3];
    for (const bool o_drawn : {true, false}) {
        SCOPED_TRACE(o_drawn ? "passing" : "the o left out");
        Checked c(line);
        auto moves = moved(line.of(" now"), {0, 0, 1, false});
        moves[o] = {0.35, 0, 0.2, o_drawn};
        moves[s] = {-0.35, 0, 0.6};
        c.units.add_shown(0, c.units.placed(line.frame(moves, {o, s})));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), !o_drawn);
    }
}

// Whether the line, shown as `first` and then whole, shows a letter before
// one it reads before it.
bool out_of_order_after(const HandDrawn& line, const ink::Reading& first) {
    Checked c(line);
    c.units.add_shown(0, c.units.placed(first));
    c.units.add_shown(1, c.units.placed(line.frame()));
    return c.units.out_of_order().has_value();
}

// A line typed where it rests, its last letter drifting in from the right
// (Mist Assemble's "๑๐๐"), keeps that letter's path from frame to frame:
// "cool"'s first o drifting in past where the second o stands, on frames
// read as the line typed so far and by the places in turn, is the first o
// all the way, seen in order. An o drawn at the second o's place first, the
// line typed up to it, is seen out of order.
TEST(KnownBadFrames, ALetterTypedInPlaceKeepsItsPathPastALikePlace) {
    const HandDrawn line("Stay cool");
    const auto cool = line.of("cool");
    ASSERT_EQ(cool.size(), 4u);
    const std::size_t c = cool[0], o = cool[1], next = cool[2];
    const double a = (line.glyphs[line.inked[next]].x - line.glyphs[line.inked[o]].x) / 80;  // in ems
    ASSERT_LT(a, 0.7);
    struct Typed {
        Move c;        // "cool"'s c, still settling
        double o;      // the o drawn, right of the first o's place, in ems
        double alpha;  // the o's
        bool next;     // the second o drawn, far off and all but unseen
    };
    // Passing it, the o stands within a quarter of an em of the second o's
    // place (the frame read by the places), not clearly nearer either.
    const double passing = a - 0.235;
    const struct {
        const char* what;
        std::vector<Typed> frames;
        bool out_of_order;
    } cases[] = {
        {"the first o drifting in",
         {{{0.3, 0.4}, 0.8 * a, 0.05, false}, {{0.05, 0.1}, passing, 0.3, false}, {{}, 0.3 * a, 0.5, true}},
         false},
        {"an o at the second's place",
         {{{0.3, 0.4}, a, 0.05, false}, {{0.05, 0.1}, a, 0.3, false}, {{}, a, 0.5, true}},
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Checked ch(line);
        std::uint32_t f = 0;
        for (const Typed& t : k.frames) {
            std::map<std::size_t, Move> moves;
            for (std::size_t n = next; n < line.inked.size(); ++n) moves[n] = {0, 0, 1, false};
            moves[c] = t.c;
            moves[o] = {t.o, 0, t.alpha};
            if (t.next) moves[next] = {1.5, 0, 0.02};
            ch.units.add_shown(f++, ch.units.placed(line.frame(moves)));
        }
        ch.units.add_shown(f, ch.units.placed(line.frame()));
        EXPECT_EQ(ch.units.out_of_order().has_value(), k.out_of_order);
    }
}

// A letter drawn at another size is told from a like letter by where its
// ink stands, not its pen alone: "Yoo"'s first o shrunk to half about its
// pen a little right of its place (Scramble Type's ghost), its pen nearer
// the second o's place but its ink nearer its own, is the first o, seen in
// order; shrunk at the second o's place, it is seen out of order.
TEST(KnownBadFrames, ALetterDrawnSmallerIsToldApartByItsInk) {
    const HandDrawn line("Yoo");
    const auto oo = line.of("oo");
    ASSERT_EQ(oo.size(), 2u);
    const double a = (line.glyphs[line.inked[oo[1]]].x - line.glyphs[line.inked[oo[0]]].x) / 80;  // in ems
    const struct {
        const char* what;
        double across;  // the small o's pen from the first o's place, in ems
        bool out_of_order;
    } cases[] = {{"right of its own place", 0.65 * a, false}, {"at the second o's place", a, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Checked c(line);
        std::map<std::size_t, Move> moves;
        moves[oo[0]] = {k.across, 0, 0.3, true, 0.5, 0.5};
        moves[oo[1]] = {0, 0, 1, false};
        c.units.add_shown(0, c.units.placed(line.frame(moves)));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), k.out_of_order);
    }
}

// A line in a script that joins its letters, typed so far and set anew as it
// grows, its last letter shaped at the cut in the form the line ends with
// ("حبي" of "حبيبي"), is typed so far, that letter not taken for the line's
// last. The line drawn whole but for a letter before its end, set anew
// alike, still shows its last letter early.
TEST(KnownBadFrames, ALastLetterShapedAsTheLinesEndIsTypedSoFar) {
    const HandDrawn line("ya habibi حبيبي"), cut("ya habibi حبي");
    const auto all = [](const HandDrawn& h) {
        std::vector<std::size_t> out(h.inked.size());
        std::iota(out.begin(), out.end(), std::size_t{0});
        return out;
    };
    // The word's letters as typed, by their characters.
    std::vector<std::size_t> word;
    for (const std::size_t n : line.of("حبيبي"))
        if (line.glyphs[line.inked[n]].advance > 0) word.push_back(n);
    std::sort(word.begin(), word.end(), [&](std::size_t a, std::size_t b) {
        return line.glyphs[line.inked[a]].cluster < line.glyphs[line.inked[b]].cluster;
    });
    ASSERT_EQ(word.size(), 5u);
    auto left_out = moved(all(line), {0.6, 0.4});
    left_out[word[3]].drawn = false;
    const struct {
        const char* what;
        ink::Reading frame;
        bool out_of_order;
    } cases[] = {
        {"typed", cut.frame(moved(all(cut), {0.6, 0.4})), false},
        {"a letter left out", line.frame(left_out), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(out_of_order_after(line, k.frame), k.out_of_order);
    }
}

// A line typed so far, its first letter alone at the cut in the form the
// line's last letter takes (م alone, as "سلام" ends), shows none of the
// line yet: that letter is not the line's last, seen first. The line's last
// letter drawn alone at its place still shows it first.
TEST(KnownBadFrames, ALetterAloneAtTheCutIsNotTheLinesLast) {
    const HandDrawn line("من سلام"), cut("م");
    ASSERT_EQ(cut.inked.size(), 1u);
    std::map<std::size_t, Move> last_alone;
    for (std::size_t n = 0; n < line.inked.size(); ++n) last_alone[n] = {0, 0, 1, false};
    std::vector<std::size_t> alike;  // the line's glyphs drawn as the cut's letter
    for (std::size_t n = 0; n < line.inked.size(); ++n)
        if (line.glyphs[line.inked[n]].glyph_id == cut.glyphs[cut.inked[0]].glyph_id) alike.push_back(n);
    const auto last_word = line.of("سلام");
    ASSERT_EQ(alike.size(), 1u);
    ASSERT_NE(std::find(last_word.begin(), last_word.end(), alike[0]), last_word.end()) << "drawn at the line's end";
    last_alone[alike[0]].drawn = true;
    const struct {
        const char* what;
        ink::Reading frame;
        bool out_of_order;
    } cases[] = {
        {"typed", cut.frame(moved({0}, {0.6, 0.4})), false},
        {"the line's last letter alone", line.frame(last_alone), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(out_of_order_after(line, k.frame), k.out_of_order);
    }
}

// A line typed so far is read on the rows of most of its letters' size: the
// last letter typed, still growing in small, its pen raised, drawn beneath
// the others, stays on its row and is read after them, though the typed
// letters stand where the line sets its next ones ("Baaa" set one letter
// on); no letter is then seen before the ones read before it.
TEST(KnownBadFrames, ALetterGrowingInIsReadOnTheRowOfTheOthers) {
    const HandDrawn line("Baaaa now");
    Checked c(line);
    const auto a = line.of("aaaa");
    ASSERT_EQ(a.size(), 4u);
    const double step = line.glyphs[line.inked[a[1]]].advance / 80;
    auto moves = moved(line.of("Baa"), {step, 0});
    for (const std::size_t n : line.of("a now")) moves[n].drawn = false;
    moves[a[2]] = {step, -0.25, 0.5, true, 0.3, 0.3};
    c.units.add_shown(0, c.units.placed(line.frame(moves, {a[2]})));
    c.units.add_shown(1, c.units.placed(line.frame()));
    EXPECT_FALSE(c.units.out_of_order()) << "frame " << c.units.out_of_order().value_or(0);
}

// A frame that spells the line's start in reading order, set as the line
// sets it, is read as that start though it stands by a later word's place
// ("(Yeah" typed and centred near the middle "(Yeah!)"): no word is seen
// ahead of the first. Letters spinning in each about their own places there
// are still read at them, the middle word seen first.
TEST(KnownBadFrames, TheLinesStartSetAsTypedIsReadAsTypedByALaterWord) {
    const HandDrawn line("(Yeah!) (Yeah!) (Yeah!)");
    ASSERT_EQ(line.inked.size(), 21u);
    for (const bool spinning : {false, true}) {
        SCOPED_TRACE(spinning ? "spinning in" : "typed");
        Checked c(line);
        std::map<std::size_t, Move> moves;
        for (std::size_t n = 0; n < line.inked.size(); ++n) moves[n] = {0, 0, 1, n >= 7 && n < 12};
        for (std::size_t n = 7; n < 12; ++n) moves[n].dx = 0.2, moves[n].dy = spinning ? (n % 2 ? 0.1 : -0.1) : 0;
        c.units.add_shown(0, c.units.placed(line.frame(moves)));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), spinning);
    }
}

// A line typed and centred anew as it grows stands its first word, typed
// alone, exactly where the middle one of three like words stands at rest
// ("yeah" of "yeah-yeah-yeah"): that frame reads fully by places as well, the
// middle word seen first. The frames after it tell the two apart, as a
// reader watching does: typed on, the word moves off those places; a middle
// word shown first stays at them while the rest comes, and fails. A frame
// drawn again (a caret blinking) settles nothing.
TEST(KnownBadFrames, AWordAtALaterWordsPlacesIsToldFromTheLinesStartByTheFramesAfter) {
    const HandDrawn line("yeah-yeah-yeah");
    ASSERT_EQ(line.inked.size(), 14u);
    const auto& first = line.glyphs[line.inked.front()];
    const auto& last = line.glyphs[line.inked.back()];
    const double width = last.x + last.advance - first.x;
    // The first n glyphs typed, centred on the whole line's middle.
    const auto typed = [&](std::size_t n) {
        const double typed_width = (n < line.inked.size() ? line.glyphs[line.inked[n]].x : last.x + last.advance) - first.x;
        std::map<std::size_t, Move> moves;
        for (std::size_t i = 0; i < line.inked.size(); ++i)
            moves[i] = {(width - typed_width) / 2 / first.font_size, 0, 1, i < n};
        return line.frame(moves);
    };
    // The glyphs from `from` on shown at their places, up to `to`.
    const auto shown = [&](std::size_t from, std::size_t to) {
        std::map<std::size_t, Move> moves;
        for (std::size_t i = 0; i < line.inked.size(); ++i) moves[i] = {0, 0, 1, i >= from && i < to};
        return line.frame(moves);
    };
    std::vector<ink::Reading> typed_on, typed_blinking;
    for (std::size_t n = 1; n <= line.inked.size(); ++n) {
        typed_on.push_back(typed(n));
        typed_blinking.push_back(typed(n));
        if (n == 4) typed_blinking.push_back(typed(n));
    }
    {
        const Checked c(line);
        ASSERT_FALSE(c.units.placed(typed(4)).seen_as_typed.empty()) << "\"yeah\" typed reads both ways";
    }
    const struct {
        const char* name;
        std::vector<ink::Reading> frames;
        std::optional<std::uint32_t> out_of_order;
    } cases[] = {
        {"typed, centred anew", typed_on, std::nullopt},
        {"typed, the caret blinking on the first word", typed_blinking, std::nullopt},
        {"middle word first, the rest after it", {shown(5, 9), shown(5, 14), line.frame()}, 0},
        {"middle word first, drawn again", {shown(5, 9), shown(5, 9), shown(5, 14), line.frame()}, 0},
        {"middle word first, then the whole line", {shown(5, 9), line.frame()}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Checked c(line);
        for (std::size_t f = 0; f < k.frames.size(); ++f)
            c.units.add_shown(static_cast<std::uint32_t>(f), c.units.placed(k.frames[f]));
        EXPECT_EQ(c.units.out_of_order(), k.out_of_order);
    }
}

// A sign typed last may stand elsewhere than it does in the whole line: a
// slash typed after "24" in a right-to-left run stands left of the digits
// until the "7" comes. The line typed so far is still read as typed, the
// slash its last glyph, no letter seen ahead of its turn.
TEST(KnownBadFrames, ASignTypedLastIsReadAsTypedWhereverItStands) {
    const HandDrawn line("אני 24/7 איתך, baby"), cut("אני 24/");
    std::vector<std::size_t> all(cut.inked.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    Checked c(line);
    c.units.add_shown(0, c.units.placed(cut.frame(moved(all, {0.6, 0.4}))));
    c.units.add_shown(1, c.units.placed(line.frame()));
    EXPECT_FALSE(c.units.out_of_order()) << "frame " << c.units.out_of_order().value_or(0);
}

// A line typed so far, set anew as it grows, is read in reading order a
// letter at a time, each with the marks set on it, whatever the order drawn
// (the next letter coming in faintly beneath the others): a fatha centred on
// its letter (the two inks' middles one) and two like marks stacked under a
// T, the lower swung from left of the upper at rest to right of it as the
// line tilts, stay on their letters. The lower mark left below its letter
// still fails.
TEST(KnownBadFrames, ATypedLetterIsReadWithTheMarksOnIt) {
    const struct {
        const char* text;
        const char* typed;
        double upper, lower_at_rest, lower;  // the T's marks moved across, in ems
    } cases[] = {
        {"يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي", "يَا حَبِيبِي تَعَ", 0, 0, 0},
        {"Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind", "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ th", 0.05, 0.03, 0.07},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const HandDrawn line(k.text);
        // The marks under the line's first letter, top to bottom.
        std::vector<std::size_t> under;
        for (const std::size_t n : line.of("Ṱ̺̺"))
            if (line.glyphs[line.inked[n]].advance == 0) under.push_back(n);
        std::sort(under.begin(), under.end(),
                  [&](std::size_t a, std::size_t b) { return line.glyphs[line.inked[a]].y < line.glyphs[line.inked[b]].y; });
        std::map<std::size_t, Move> at_rest;
        if (under.size() == 2) at_rest = {{under[0], {k.upper, 0}}, {under[1], {k.lower_at_rest, 0}}};
        const template_test::RestRows rest(line.frame(at_rest), 0.9, 0.5);
        const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        const auto typed = line.of(k.typed);
        auto moves = moved(typed, {0.6, 0.4});
        // The letter after them comes in faintly, drawn first.
        std::optional<std::size_t> next;
        for (std::size_t n = 0; n < line.inked.size(); ++n) {
            const auto& g = line.glyphs[line.inked[n]];
            if (std::find(typed.begin(), typed.end(), n) != typed.end()) continue;
            moves[n].drawn = false;
            if (g.advance > 0 && g.cluster > line.glyphs[line.inked[typed.back()]].cluster &&
                (!next || g.cluster < line.glyphs[line.inked[*next]].cluster))
                next = n;
        }
        ASSERT_TRUE(next);
        moves[*next] = {0.7, 0.2, 0.3};
        if (under.size() == 2) moves[under[0]].dx += k.upper, moves[under[1]].dx += k.lower;
        EXPECT_EQ(units.units_apart(units.placed(line.frame(moves, {*next}))), 0) << "typed";
        if (under.size() != 2) continue;
        moves[under[1]].dy += 0.3;
        EXPECT_GE(units.units_apart(units.placed(line.frame(moves, {*next}))), 1) << "the lower mark left below";
    }
}

// A letter shown at its place ahead of its turn (a wipe across two rows shows
// the start of each) is read there, not taken for the next letter of a line
// typed so far: "m" drawn with "Ho" is seen before "ld".
TEST(KnownBadFrames, ALetterAheadOfItsTurnIsReadAtItsPlace) {
    const HandDrawn line("Hold me close");
    Checked c(line);
    std::map<std::size_t, Move> moves;
    for (std::size_t n = 0; n < line.inked.size(); ++n) moves[n] = {0, 0, 0, false};
    for (const char* part : {"Ho", "m"})
        for (const std::size_t n : line.of(part)) moves[n] = {};
    c.units.add_shown(0, c.units.placed(line.frame(moves)));
    c.units.add_shown(1, c.units.placed(line.frame()));
    EXPECT_EQ(c.units.out_of_order(), std::optional<std::uint32_t>(0));
}

// A line still coming in, its last word not drawn yet, is read in reading
// order by rows of the letters' baselines: a mark's pen set under its
// letter (a kasra's, more than half an em under the fatha over the line's
// first word, its word still rising into place) is read on its letter's
// row, not taken for a row of its own and dropped as a glyph shaped anew at
// the cut. A kasra not drawn while its letter is still fails.
TEST(KnownBadFrames, AMarkSetUnderItsLetterIsReadOnItsRow) {
    const HandDrawn line("تَعَالَ يَا حَبِيبِي إِلَى");
    const Checked c(line);
    auto coming = moved(line.of("حَبِيبِي"), {0, 0.32, 0.7});
    for (const std::size_t n : line.of("إِلَى")) coming[n] = {0, 0, 1, false};
    // The rising word's last kasra: its pen under its letter's.
    std::optional<std::size_t> kasra;
    for (const std::size_t n : line.of("بِي"))
        if (line.glyphs[line.inked[n]].advance == 0 && c.units.letter_of(n)) kasra = n;
    ASSERT_TRUE(kasra) << "no mark held to its letter in the rising word";
    auto without = coming;
    without[*kasra].drawn = false;
    EXPECT_EQ(c.units.units_apart(c.units.placed(line.frame(coming))), 0);
    EXPECT_GE(c.units.units_apart(c.units.placed(line.frame(without))), 1) << "the kasra left out";
}

// Rows told apart by their baselines read a mark on the row of the letter it
// is drawn with (mark_rows.h): a copy of "يَا" dropped whole by 0.45 em
// (Glitch Cut's colour layers jumping under the clean text) keeps its fatha
// on its letters' row, though the fatha's pen, hung below the baseline,
// stands more than half an em below the text's; a fatha dropped alone by
// 1.2 em is read on the row below.
TEST(KnownBadFrames, AMarkIsReadOnTheRowOfTheLetterItIsDrawnWith) {
    const HandDrawn line("يَا", "anton");
    const Checked c(line);
    const std::size_t n = line.inked.size();
    std::optional<std::size_t> fatha;
    for (std::size_t k = 0; k < n; ++k)
        if (line.glyphs[line.inked[k]].advance == 0) fatha = k;
    ASSERT_TRUE(fatha);
    const std::size_t letter = *fatha == 0 ? 1 : 0;
    const double em = line.glyphs[line.inked[letter]].font_size;
    struct Case {
        const char* what;
        bool copy;          // a copy of the line drawn first, 0.45 em lower
        double fatha_down;  // the text's fatha's own drop, in ems
        bool apart;         // the fatha read (the copy's where drawn) on another row than the text's letter
    };
    for (const Case& k : {Case{"a copy dropped whole", true, 0, false}, Case{"the fatha dropped alone", false, 1.2, true}}) {
        SCOPED_TRACE(k.what);
        std::vector<std::pair<std::size_t, Move>> copy;
        if (k.copy)
            for (std::size_t g = 0; g < n; ++g) copy.emplace_back(g, Move{0, 0.45});
        const auto r = line.frame({{*fatha, Move{0, k.fatha_down}}}, {}, copy);
        ASSERT_EQ(r.glyphs.size(), copy.size() + n);
        const auto heights = template_test::row_heights(r, c.rest.counterparts(r), c.rest);
        const std::size_t read = k.copy ? *fatha : copy.size() + *fatha, text_letter = copy.size() + letter;
        EXPECT_EQ(std::fabs(heights[read] - heights[text_letter]) > 0.5 * em, k.apart)
            << "fatha read at " << heights[read] << ", the letter at " << heights[text_letter];
    }
}

// A line that the motion sets on two rows (its tracking wide) is read in
// reading order, row by row, each from its right: "אני אוהב" on the first
// row, drawn first, and "אותך" under it keep their words whole, not
// gathering letters of both rows by the order drawn. "אני" slid onto
// "אוהב" there still runs the two together.
TEST(KnownBadFrames, ALineSetOnTwoRowsIsReadRowByRow) {
    const HandDrawn line("אני אוהב אותך");
    const Checked c(line);
    ASSERT_TRUE(c.units.has_words());
    const auto i = line.of("אני"), love = line.of("אוהב"), you = line.of("אותך");
    std::vector<std::size_t> first_row = i;
    first_row.insert(first_row.end(), love.begin(), love.end());
    const double space = line.glyphs[line.inked[i.front()] - 1].advance / 80;
    const struct {
        const char* what;
        double i_dx;
        int run_together;
    } cases[] = {
        {"set on two rows", 1.5, 0},
        {"'אני' slid onto 'אוהב' on the first row", 1.5 - 0.8 * space, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto moves = moved(love, {1.5, 0});
        for (const std::size_t n : i) moves[n] = {k.i_dx, 0};
        for (const std::size_t n : you) moves[n] = {4, 1.3};
        EXPECT_EQ(c.units.words_run_together(c.units.placed(line.frame(moves, first_row))), k.run_together);
    }
}

// A right-to-left line set on two rows, as the kit draws it: "עד אותך אוהב
// אני" above, drawn first, and "הזמן סוף" below. Its words are the text's,
// though the frame it rests on caught the ז of "הזמן" narrowed about its pen
// (a wobble's pulse), leaving a hole as wide as the narrow gaps the pen
// leaves between words: read row by row from the last, the rows are the text
// laid on one row. So a frame that leaves "הזמן" its holes, its last letter
// not in yet and its מ narrowed too, keeps its words apart; "סוף" slid onto
// "הזמן" runs the two together.
TEST(KnownBadFrames, ARightToLeftLineOnTwoRowsHasTheTextsWords) {
    const HandDrawn line("אני אוהב אותך עד סוף הזמן");
    const auto time = line.of("הזמן"), end = line.of("סוף");
    std::vector<std::size_t> first_row;
    for (const char* word : {"עד", "אותך", "אוהב", "אני"})
        for (const std::size_t n : line.of(word)) first_row.push_back(n);
    std::sort(first_row.begin(), first_row.end());
    // The glyphs of "הזמן" left to right: ן מ ז ה.
    ASSERT_EQ(time.size(), 4u);
    const std::size_t final_nun = time[0], mem = time[1], zayin = time[2];
    std::map<std::size_t, Move> rest;
    for (const auto* word : {&time, &end})
        for (const std::size_t n : *word) rest[n] = {0, 1.3};
    rest[zayin].sx = 0.5;
    // The rest frame's glyph of each inked glyph: the first row is drawn first.
    std::vector<std::size_t> drawn_at(line.inked.size());
    {
        std::size_t k = 0;
        for (const std::size_t n : first_row) drawn_at[n] = k++;
        for (std::size_t n = 0; n < line.inked.size(); ++n)
            if (!std::binary_search(first_row.begin(), first_row.end(), n)) drawn_at[n] = k++;
    }
    const template_test::RestRows rows(line.frame(rest, first_row), 0.9, 0.5);
    ASSERT_EQ(rows.count(), 2u);
    const ReadingUnits units(rows, template_test::line_facts(fonts(), line.text), 0.9);
    ASSERT_TRUE(units.has_words()) << units.words_not_found();
    for (const auto& [part, word] : {std::pair{&time, 0u}, {&end, 1u}})
        for (const std::size_t n : *part) EXPECT_EQ(units.word_of(drawn_at[n])->second, word) << n;
    auto coming_in = rest;
    coming_in[final_nun].drawn = false;
    coming_in[mem].sx = 0.5;
    auto slid = rest;
    const double space = line.glyphs[line.inked[end.front()]].x - line.glyphs[line.inked[time.back()]].x -
                         line.glyphs[line.inked[time.back()]].advance;
    for (const std::size_t n : end) slid[n].dx -= space / 80 + 0.1;
    EXPECT_EQ(units.words_run_together(units.placed(line.frame(coming_in, first_row))), 0);
    EXPECT_GE(units.words_run_together(units.placed(line.frame(slid, first_row))), 1) << "'סוף' slid onto 'הזמן'";
}

// Moves setting `glyphs` of `line` as a row turned by `turn` about the pen
// of the first of them, its start moved by (dx, dy) ems and grown `grow`
// about it, at `alpha`.
std::map<std::size_t, Move> set_as_row(const HandDrawn& line, const std::vector<std::size_t>& glyphs, double turn,
                                       double dx = 0, double dy = 0, double grow = 1, double alpha = 1) {
    std::map<std::size_t, Move> out;
    const auto& start = line.glyphs[line.inked[glyphs.front()]];
    const auto to = scene::Affine::translate(start.x + dx * start.font_size, start.y + dy * start.font_size) *
                    scene::Affine::rotate(turn) * scene::Affine::scale(grow, grow) *
                    scene::Affine::translate(-start.x, -start.y);
    for (const std::size_t n : glyphs) {
        const auto& g = line.glyphs[line.inked[n]];
        const auto at = to.apply({g.x, g.y});
        out[n] = {(at.x - g.x) / g.font_size, (at.y - g.y) / g.font_size, alpha, true, grow, grow, turn};
    }
    return out;
}

// A row is read along its own line as drawn. Two rows turned alike, each
// dropping along its length as far as the rows stand apart, so that the
// first row's end stands level with the second's start: the first row
// coming in whole before the second is read in order; the first row's last
// letters shown before its first are not.
TEST(KnownBadFrames, ATurnedRowIsReadAlongItsOwnLine) {
    const HandDrawn line("Lentokonesuihku turbiinimoottori");
    const auto first = line.of("Lentokonesuihku"), second = line.of("turbiinimoottori");
    const auto& from = line.glyphs[line.inked[first.front()]];
    const auto& to = line.glyphs[line.inked[first.back()]];
    const double em = from.font_size, turn = std::asin(1.2 * em / (to.x + to.advance - from.x));
    auto rest = set_as_row(line, first, turn);
    const auto under = set_as_row(line, second, turn, (from.x - line.glyphs[line.inked[second.front()]].x) / em, 1.3);
    rest.insert(under.begin(), under.end());
    const template_test::RestRows rows(line.frame(rest), 0.9, 0.5);
    EXPECT_EQ(rows.count(), 2u);
    for (const std::size_t n : first) EXPECT_EQ(rows.row(n), 0u) << n;
    for (const std::size_t n : second) EXPECT_EQ(rows.row(n), 1u) << n;
    struct Case {
        const char* what;
        std::vector<std::size_t> shown_first;
        std::optional<std::uint32_t> out_of_order;
    };
    const Case cases[] = {
        {"the first row, then the second", first, std::nullopt},
        {"the first row's last letters first", {first.end() - 3, first.end()}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ReadingUnits units(rows, template_test::line_facts(fonts(), line.text), 0.9);
        auto coming = rest;
        for (auto& [n, m] : coming)
            m.drawn = std::find(k.shown_first.begin(), k.shown_first.end(), n) != k.shown_first.end();
        units.add_shown(0, units.placed(line.frame(coming)));
        units.add_shown(1, units.placed(line.frame(rest)));
        EXPECT_EQ(units.out_of_order(), k.out_of_order);
    }
}

// A row leaning along an arc at rest, its ends 1.6 em apart up and down, is
// read as one row, its start first, when a frame is matched to the line's
// start: a right-to-left line coming in letter by letter from its right,
// the whole line swung at rest 0.6 of the way from its first word's alef to
// the next word's (so that the first alef, shown alone, stands nearer that
// one's place), is read in order; the same row coming in from its left end
// (its last word first) is not.
TEST(KnownBadFrames, ALeaningRowIsReadAsOneRow) {
    const HandDrawn line("אני אוהב אותך");
    const auto first = line.of("אני"), second = line.of("אוהב");
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 4u);
    // The alef of each word is its rightmost glyph.
    const auto alef = [&](const std::vector<std::size_t>& word) {
        return *std::max_element(word.begin(), word.end(), [&](std::size_t a, std::size_t b) {
            return line.glyphs[line.inked[a]].x < line.glyphs[line.inked[b]].x;
        });
    };
    const auto& left = line.glyphs[line.inked.front()];
    const auto& right = line.glyphs[line.inked.back()];
    const double em = left.font_size, swing = 0.6 * (line.glyphs[line.inked[alef(first)]].x -
                                                     line.glyphs[line.inked[alef(second)]].x) / em;
    // Turned about its left end, the right end (the line's start) lower.
    std::vector<std::size_t> all(line.inked.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    const double turn = std::asin(1.6 * em / (right.x + right.advance - left.x));
    const auto coming = set_as_row(line, all, turn), rest = set_as_row(line, all, turn, swing);
    const template_test::RestRows rows(line.frame(rest), 0.9, 0.5);
    ASSERT_EQ(rows.count(), 1u);
    // The glyphs from the right (the line's reading order), and from the left.
    std::vector<std::size_t> from_right = all, from_left = all;
    std::sort(from_right.begin(), from_right.end(), [&](std::size_t a, std::size_t b) {
        return line.glyphs[line.inked[a]].x > line.glyphs[line.inked[b]].x;
    });
    std::reverse_copy(from_right.begin(), from_right.end(), from_left.begin());
    for (const bool in_order : {true, false}) {
        SCOPED_TRACE(in_order ? "from its right" : "from its left");
        const auto& order = in_order ? from_right : from_left;
        ReadingUnits units(rows, template_test::line_facts(fonts(), line.text), 0.9);
        // Frame f shows the first f glyphs, the last of them faint.
        for (std::size_t f = 1; f <= order.size(); ++f) {
            auto moves = coming;
            for (std::size_t i = 0; i < order.size(); ++i) moves[order[i]].drawn = i < f;
            moves[order[f - 1]].alpha = 0.3;
            units.add_shown(static_cast<std::uint32_t>(f), units.placed(line.frame(moves)));
        }
        units.add_shown(static_cast<std::uint32_t>(order.size() + 1), units.placed(line.frame(rest)));
        EXPECT_EQ(units.out_of_order().has_value(), !in_order);
    }
}

// Letters swinging each on its own pen, a few degrees either way, keep to
// their rows: the turn of a letter at a row's end points, far past it, at
// the row above, which is no row of its.
TEST(KnownBadFrames, LettersSwingingInTheirRowsKeepToThem) {
    const HandDrawn line("Kindercarnavalsoptochtvoorbereidingswerkzaamheden zijn begonnen");
    const auto first = line.of("Kindercarnavalsoptochtvoorbereidingswerkzaamheden"), second = line.of("zijn begonnen");
    const double em = line.glyphs[line.inked[first.front()]].font_size;
    // The second row centred under the first, 1.15 em down.
    const auto& a = line.glyphs[line.inked[first.front()]];
    const auto& b = line.glyphs[line.inked[first.back()]];
    const auto& c = line.glyphs[line.inked[second.front()]];
    const auto& d = line.glyphs[line.inked[second.back()]];
    const double centre_first = (a.x + b.x + b.advance) / 2, centre_second = (c.x + d.x + d.advance) / 2;
    std::map<std::size_t, Move> swinging;
    for (std::size_t n = 0; n < line.inked.size(); ++n) {
        const bool below = std::find(second.begin(), second.end(), n) != second.end();
        swinging[n] = {below ? (centre_first - centre_second) / em : 0, below ? 1.15 : 0};
        swinging[n].turn = 0.15 * std::sin(0.4 * static_cast<double>(n));
    }
    const template_test::RestRows rows(line.frame(swinging), 0.9, 0.5);
    EXPECT_EQ(rows.count(), 2u);
    for (const std::size_t n : first) EXPECT_EQ(rows.row(n), 0u) << n;
    for (const std::size_t n : second) EXPECT_EQ(rows.row(n), 1u) << n;
}

// A line drawn over its shadow, cast straight down, keeps its rows: each
// letter's shadow is of its letter's row, and the letters of a row one row.
TEST(KnownBadFrames, ALineOverItsShadowKeepsItsRows) {
    const HandDrawn line("Hold me close");
    const auto close = line.of("close");
    const double under = (line.glyphs[line.inked[0]].x - line.glyphs[line.inked[close.front()]].x) / 80;
    const auto set = moved(close, {under, 1.3});
    auto shadow = set;
    for (std::size_t n = 0; n < line.inked.size(); ++n) shadow[n].dy += 0.075;
    auto drawn = line.frame(shadow);
    const auto text = line.frame(set);
    drawn.glyphs.insert(drawn.glyphs.end(), text.glyphs.begin(), text.glyphs.end());
    const template_test::RestRows rows(drawn, 0.9, 0.5);
    EXPECT_EQ(rows.count(), 2u);
    const std::size_t n = line.inked.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t row = std::find(close.begin(), close.end(), k) != close.end() ? 1 : 0;
        EXPECT_EQ(rows.row(k), row) << "shadow " << k;
        EXPECT_EQ(rows.row(n + k), row) << "letter " << k;
    }
}

// A line drawn over its shadow is whole when its own drawing, on top, is:
// a letter landed with its shadow does not stand for a letter of the same
// glyph still on its way. "người người" with its first word landed, each
// letter over its shadow, shows every glyph the line has, as many times,
// and is not whole; landed whole, it is. A line that repeats its words is
// one drawing.
TEST(KnownBadFrames, ALettersShadowStandsForNoOtherLetter) {
    const HandDrawn line("người người");
    const auto& sets = template_test::letter_sets(fonts(), line.text);
    const auto first = line.of("người");
    const auto with_shadow = [&](const std::vector<std::size_t>& landed) {
        std::map<std::size_t, Move> shadow, text;
        for (std::size_t n = 0; n < line.inked.size(); ++n) {
            const bool in = std::find(landed.begin(), landed.end(), n) != landed.end();
            shadow[n] = {0.04, 0.05, 1, in}, text[n] = {0, 0, 1, in};
        }
        auto r = line.frame(shadow);
        const auto over = line.frame(text);
        r.glyphs.insert(r.glyphs.end(), over.glyphs.begin(), over.glyphs.end());
        return r;
    };
    const auto missing_in = [&](const ink::Reading& r, std::size_t from) {
        template_test::Counts shown;
        for (std::size_t i = from; i < r.glyphs.size(); ++i) ++shown[{r.glyphs[i].font, r.glyphs[i].id}];
        return template_test::missing(sets, shown);
    };
    std::vector<std::size_t> every(line.inked.size());
    std::iota(every.begin(), every.end(), std::size_t{0});
    const auto half = with_shadow(first), whole = with_shadow(every);
    EXPECT_EQ(missing_in(half, 0), 0) << "every glyph counted, shadows too";
    EXPECT_EQ(template_test::drawing_length(half), first.size());
    EXPECT_GT(missing_in(half, half.glyphs.size() - template_test::drawing_length(half)), 0);
    EXPECT_EQ(template_test::drawing_length(whole), line.inked.size());
    EXPECT_EQ(missing_in(whole, whole.glyphs.size() - template_test::drawing_length(whole)), 0);
    const HandDrawn repeated("Yeah! Yeah! Yeah!");
    EXPECT_EQ(template_test::drawing_length(repeated.frame()), repeated.inked.size());
}

// A word gap is held to the space between the two words whole at rest. A
// line typed so far, "אני 2" of "אני 24/7 איתך, baby", shows the 2 one space
// from "אני", though at rest the 2 stands at the far end of "24/7" from it:
// read so, the words stand apart; the 2 slid onto "אני" runs them together.
TEST(KnownBadFrames, AWordGapIsHeldToTheSpaceBetweenTheWordsWhole) {
    const HandDrawn line("אני 24/7 איתך, baby"), typed("אני 2");
    const Checked c(line);
    ASSERT_TRUE(c.units.has_words());
    const auto two = typed.of("2");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(c.units.words_run_together(c.units.placed(typed.frame())), 0);
    EXPECT_GE(c.units.words_run_together(c.units.placed(typed.frame(moved(two, {0.25, 0})))), 1)
        << "the 2 slid onto the word before it";
}

// A row stepped word by word, each word lifted over the one after it as
// chat bubbles stack, is one row: a kasra under its letter is of its word,
// however near the next step down it reaches. The last word popping in,
// grown from small about its start and faint, keeps its letters by each
// other; the kasra slid off its letter fails.
TEST(KnownBadFrames, AStairOfWordsIsOneRow) {
    const HandDrawn line("يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي");
    const char* words[] = {"يَا", "حَبِيبِي", "تَعَالَ", "إِلَى", "جَانِبِي"};
    std::map<std::size_t, Move> stair;
    for (std::size_t w = 0; w < std::size(words); ++w)
        for (const std::size_t n : line.of(words[w])) stair[n] = {0, -0.22 * static_cast<double>(std::size(words) - 1 - w)};
    const template_test::RestRows rows(line.frame(stair), 0.9, 0.5);
    EXPECT_EQ(rows.count(), 1u);
    const ReadingUnits units(rows, template_test::line_facts(fonts(), line.text), 0.9);
    std::optional<std::size_t> kasra;
    for (const std::size_t n : line.of("إِ"))
        if (line.glyphs[line.inked[n]].advance == 0 && units.letter_of(n)) kasra = n;
    ASSERT_TRUE(kasra) << "the kasra is not held to its letter";
    auto popping = stair;
    for (const auto& [n, m] : set_as_row(line, line.of(words[4]), 0, 0.2, 0.2, 0.74, 0.35)) popping[n] = m;
    auto slid = stair;
    slid[*kasra].dy += 0.2;
    EXPECT_EQ(units.units_apart(units.placed(line.frame(popping))), 0);
    EXPECT_GE(units.units_apart(units.placed(line.frame(slid))), 1) << "the kasra slid off its letter";
}

// A row riding a wave (each glyph laid out, spaces too, a step on along it:
// letters up to 0.37 em off the row, neighbours across a space up to 0.73 em
// apart in height) is one row and its words are found: a word slid onto the
// one before it runs the two together. Two rows set tighter than a line (0.8
// em apart), the second running on past the first's end, stay two.
TEST(KnownBadFrames, AWavyRowIsOneRow) {
    const HandDrawn line("Na na na na na na na na");
    std::map<std::size_t, Move> wave;
    for (std::size_t n = 0; n < line.inked.size(); ++n)
        wave[n] = {0, 0.37 * std::sin(1.4 * static_cast<double>(line.inked[n]))};
    const template_test::RestRows rows(line.frame(wave), 0.9, 0.5);
    EXPECT_EQ(rows.count(), 1u);
    const ReadingUnits units(rows, template_test::line_facts(fonts(), line.text), 0.9);
    ASSERT_TRUE(units.has_words());
    const auto second = line.of("na na na na na na na");
    const auto third = std::vector<std::size_t>(second.begin() + 2, second.begin() + 4);
    const double gap = (line.glyphs[line.inked[third[0]]].x - line.glyphs[line.inked[second[1]]].x) / 80;
    auto slid = wave;
    for (const std::size_t n : third) slid[n].dx = -gap;
    EXPECT_EQ(units.words_run_together(units.placed(line.frame(wave))), 0);
    EXPECT_GE(units.words_run_together(units.placed(line.frame(slid))), 1);

    const std::vector<std::size_t> below(second.begin() + 4, second.end());
    const double back = (line.glyphs[line.inked[below[0]]].x - line.glyphs[line.inked[0]].x) / 80;
    const template_test::RestRows two(line.frame(moved(below, {-back, 0.8})), 0.9, 0.5);
    EXPECT_EQ(two.count(), 2u);
}

// Letters leaning each their own way about their pens on a level row (a
// sway whose phase runs along the line) are read along the row, not along
// the mean of their leans, at rest as on the frame read: at rest "nobody"
// leans forward by up to four degrees and "go" back by up to four; on the
// frame "nobody" leans back by up to six and "go" forward by up to four.
// "go on" slid towards "nobody" by three tenths of the gap at rest (in
// Pacifico, whose "y" and "g" reach into it as they lean, it keeps three
// fifths of its width read along the row) reads as two words; read along
// the leans, a little over two degrees back and one and a half forward, it
// kept less than half. Slid on until a third is left, the words run together.
TEST(KnownBadFrames, LettersLeaningEachTheirOwnWayAreReadAlongTheirRow) {
    const HandDrawn line("nobody go on", "pacifico");
    const auto nobody = line.of("nobody"), go = line.of("go"), on = line.of("on");
    ASSERT_EQ(nobody.size() + go.size() + on.size(), line.inked.size());
    const double degree = std::numbers::pi / 180;
    const auto leaning = [&](std::vector<double> leans) {
        std::map<std::size_t, Move> moves;
        for (std::size_t n = 0; n < leans.size() && n < line.inked.size(); ++n) moves[n].turn = leans[n] * degree;
        return moves;
    };
    const template_test::RestRows rest(line.frame(leaning({1, 3, 4, 4, 4, 2, -2, -4, -1, 0})), 0.9, 0.5);
    const ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
    ASSERT_TRUE(units.has_words());
    const auto& at = rest.reading().glyphs;
    const double em = line.glyphs[line.inked[go[0]]].font_size;
    const double gap = (at[go[0]].outline.x0 - at[nobody.back()].outline.x1) / em;
    struct Case {
        const char* what;
        double slid;  // the share of the gap at rest between "nobody" and "go" that "go on" is slid by
        bool together;
    };
    const Case cases[] = {
        {"slid by three tenths of the gap", 0.3, false},
        {"slid by two thirds of the gap", 2.0 / 3, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto moves = leaning({-5, -6, -6, -5, -3, 0, 4, 3, 2, 1});
        for (const auto* word : {&go, &on})
            for (const std::size_t n : *word) moves[n].dx = -k.slid * gap;
        EXPECT_EQ(units.words_run_together(units.placed(line.frame(moves))) > 0, k.together);
    }
}

// A mark typed after a space is shaped with the space, and drawn by some
// members, not by others: either way the words are the text's. Here the
// line swings in pieces, "v̟̜o̶̙k̖e̺ the" pushed a sixth of an em on from
// "i̲̬n̝̗" at rest, "hive-mind" on a row of its own: a gap inside
// "̷i̲̬n̝̗v̟̜o̶̙k̖e̺" that, read by the gaps alone, would cut it in two. Swung
// back onto its letters' places, the word is whole; "the" slid onto it runs
// the two together.
TEST(KnownBadFrames, AMarkTypedAfterASpaceLeavesTheWordsTheTexts) {
    const HandDrawn line("Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind");
    const auto to = line.of("Ṱ̺̺o͞"), in = line.of("̷i̲̬n̝̗"), voke = line.of("v̟̜o̶̙k̖e̺"), the = line.of("the"),
               hive = line.of("hive-mind");
    const double em = line.glyphs[line.inked[to.front()]].font_size;
    const double under = (line.glyphs[line.inked[to.front()]].x - line.glyphs[line.inked[hive.front()]].x) / em;
    std::map<std::size_t, Move> rest = moved(hive, {under, 1.3});
    for (const auto* part : {&voke, &the})
        for (const std::size_t n : *part) rest[n] = {0.17, 0};
    auto swung_back = rest;
    for (const std::size_t n : voke) swung_back[n] = {0, 0};
    auto slid = rest;
    for (const std::size_t n : the) slid[n].dx -= 0.3;
    // The mark typed after the space, shaped with it.
    std::size_t stroke = 0;
    while (stroke < line.inked.size() && !line.glyphs[line.inked[stroke]].space) ++stroke;
    ASSERT_LT(stroke, line.inked.size());
    rest[stroke] = {0.17, 0};
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "the mark drawn" : "the mark not drawn");
        rest[stroke].drawn = swung_back[stroke].drawn = slid[stroke].drawn = drawn;
        const template_test::RestRows rows(line.frame(rest), 0.9, 0.5);
        const ReadingUnits units(rows, template_test::line_facts(fonts(), line.text), 0.9);
        ASSERT_TRUE(units.has_words());
        for (const auto& [part, word] : {std::pair{&to, 0u}, {&in, 1u}, {&voke, 1u}, {&the, 2u}, {&hive, 0u}})
            for (const std::size_t n : *part) {
                // Drawn without the mark, the glyphs after it are drawn one place sooner.
                const std::size_t k = drawn || n < stroke ? n : n - 1;
                if (ReadingUnits::spacing(rows.reading().glyphs[k])) EXPECT_EQ(units.word_of(k)->second, word) << n;
            }
        EXPECT_EQ(units.words_run_together(units.placed(line.frame(swung_back))), 0);
        EXPECT_GE(units.words_run_together(units.placed(line.frame(slid))), 1) << "'the' slid onto the word before it";
    }
}

// A line typed so far in a script that joins its letters shapes the last
// letter typed anew, with its marks: "يَ" typed, its ya in a form the line
// never draws and its fatha set on that form, is read as typed, neither
// glyph yet read, so the fatha is not taken for the fatha of "حَ" that it
// is typed near. The fatha typed without its letter still comes in alone.
TEST(KnownBadFrames, TheLastLetterTypedIsShapedAnewWithItsMarks) {
    const HandDrawn line("يَا حَبِيبِي");
    const Checked c(line);
    const HandDrawn typed("يَ");
    ASSERT_EQ(typed.inked.size(), 2u);
    const auto mark_of = [](const HandDrawn& h, const std::vector<std::size_t>& ns) {
        std::optional<std::size_t> out;
        for (const std::size_t n : ns)
            if (h.glyphs[h.inked[n]].advance == 0) out = n;
        return out;
    };
    const auto fatha = mark_of(typed, {0, 1}), other = mark_of(line, line.of("حَ"));
    ASSERT_TRUE(fatha && other);
    const std::size_t ya = 1 - *fatha;
    // Typed where its fatha stands a fifth of an em from the other's place.
    const double dx = (line.glyphs[line.inked[*other]].x - typed.glyphs[typed.inked[*fatha]].x) / 80 + 0.2;
    auto near = moved({0, 1}, {dx, 0});
    EXPECT_EQ(c.units.units_apart(c.units.placed(typed.frame(near))), 0) << "typed";
    near[ya].drawn = false;
    EXPECT_GE(c.units.units_apart(c.units.placed(typed.frame(near))), 1) << "the fatha alone";
}

// Letters that each stand by a place of their kind are read at those
// places, though the order drawn happens to spell the line's start:
// "were"'s w and e spinning in near their places, drawn before "we", are
// not a line typed so far ("we we"), and their word stays apart from "we";
// slid onto "we" they run the two together.
TEST(KnownBadFrames, LettersByTheirPlacesAreReadThereThoughDrawnInTheLinesOrder) {
    const HandDrawn line("we were here");
    const Checked c(line);
    ASSERT_TRUE(c.units.has_words());
    const auto we = line.of("we "), were = line.of("were");
    const std::vector<std::size_t> early(were.begin(), were.begin() + 2);
    const double space = line.glyphs[line.inked[were.front()] - 1].advance / 80;
    const struct {
        const char* what;
        double dx;
        int run_together;
    } cases[] = {
        {"spinning in near their places", 0.1, 0},
        {"slid onto 'we'", -0.8 * space, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto moves = moved(line.of("re here"), {0, 0, 1, false});
        for (const std::size_t n : early) moves[n] = {k.dx, -0.1, 0.4};
        for (const std::size_t n : we) moves[n] = {0.05, 0};
        EXPECT_EQ(c.units.words_run_together(c.units.placed(line.frame(moves, early))), k.run_together);
    }
}

// A letter falling straight to its place on the second row, through the
// first row where a letter of its kind stands, is read as its own row's
// letter, whatever the order drawn: "radio"'s o, falling faintly in its
// column past "you"'s o (bouncing off its place, drawn over it), is not
// seen, and "you"'s o is not taken for it. Seen there before "radi", it is
// seen out of reading order.
TEST(KnownBadFrames, ALetterFallingInItsColumnIsItsOwnRowsLetter) {
    const HandDrawn line("you radio");
    const auto radi = line.of("radi");
    const std::size_t upper = line.of("ou").front(), lower = line.of("io").back();
    // At rest "radio" stands on a row of its own, its o a fifth of an em
    // left of "you"'s.
    const double across = (line.glyphs[line.inked[upper]].x - line.glyphs[line.inked[lower]].x) / 80 - 0.2;
    const auto rest_moves = moved(line.of("radio"), {across, 1.3});
    const template_test::RestRows rest(line.frame(rest_moves), 0.9, 0.5);
    ASSERT_EQ(rest.count(), 2u);
    const struct {
        const char* what;
        double alpha;
        bool out_of_order;
    } cases[] = {
        {"falling faintly", 0.05, false},
        {"seen on its way before 'radi'", 0.3, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        auto moves = moved(radi, {0, 0, 1, false});
        moves[lower] = {across, 0.05, k.alpha};
        moves[upper] = {0, -0.15};
        const auto view = units.placed(line.frame(moves, {lower}));
        units.add_shown(0, view);
        units.add_shown(1, units.placed(line.frame(rest_moves)));
        EXPECT_EQ(units.out_of_order().has_value(), k.out_of_order);
    }
}

// Letters dropping onto their places, each in its own column, are read at
// those places whatever the order drawn: the third "LA," falling faintly
// from high above, drawn beneath the two words landed, is no line typed so
// far ("LA," then "LALA" taken for "LA LA LA," with its comma moved), and
// the words stay apart. Falling in the second word's columns, or with the
// second word slid onto the first, the words run together.
TEST(KnownBadFrames, LettersDroppingInTheirColumnsAreReadAtTheirPlaces) {
    const HandDrawn line("LA LA LA, LA LA LA");
    const Checked c(line);
    ASSERT_TRUE(c.units.has_words());
    const auto first = line.of("LA LA LA,"), falling = line.of("LA,");
    ASSERT_EQ(falling.size(), 3u);
    const std::vector<std::size_t> second(first.begin() + 2, first.begin() + 4);
    const auto x = [&](std::size_t n) { return line.glyphs[line.inked[n]].x / 80; };
    const double onto_second = x(second[0]) - x(falling[0]);
    const double space = line.glyphs[line.inked[second[0]] - 1].advance / 80;
    const struct {
        const char* what;
        double across;         // the falling word's move across, in ems
        double second_across;  // the second word's
        bool together;
    } cases[] = {
        {"falling in its own columns", 0, 0, false},
        {"falling in the second word's columns", onto_second, 0, true},
        {"the second word slid onto the first", 0, -space - 0.1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::map<std::size_t, Move> moves;
        for (std::size_t n = first.back() + 1; n < line.inked.size(); ++n) moves[n] = {0, 0, 1, false};
        for (const std::size_t n : second) moves[n] = {k.second_across, 0};
        moves[falling[0]] = {k.across, -0.5, 0.3};
        moves[falling[1]] = {k.across, -1.4, 0.3};
        // Its comma drawn too, all but unseen, yet in the order drawn.
        moves[falling[2]] = {k.across, -1.85, 0.004};
        EXPECT_EQ(c.units.words_run_together(c.units.placed(line.frame(moves, falling))) > 0, k.together);
    }
}

// A letter on its way in is seen however far from its place, whether its
// kind stands once in the line or again: "Stay"'s a (the line's only a) and
// the t before it (one of four), both falling faintly from far above, off
// their columns, are seen together, in reading order; "with"'s t seen so
// before "tay" is seen out of order.
TEST(KnownBadFrames, ALetterFarFromItsPlaceIsSeenWhetherItsKindRepeatsOrNot) {
    const HandDrawn line("Stay with me tonight");
    const std::size_t a = line.of("a").front();
    const std::size_t stay_t = line.of("tay").front(), with_t = line.of("th").front();
    const struct {
        const char* what;
        std::vector<std::size_t> falling;
        bool out_of_order;
    } cases[] = {
        {"'Stay''s t and a falling", {stay_t, a}, false},
        {"'with''s t falling", {with_t}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Checked c(line);
        auto moves = moved(line.of("tay with me tonight"), {0, 0, 1, false});
        for (std::size_t n = 0; n < k.falling.size(); ++n)
            moves[k.falling[n]] = {0.3, -1.5 - static_cast<double>(n), 0.3};
        // Drawn beneath the letters landed, the one further up first.
        const std::vector<std::size_t> beneath(k.falling.rbegin(), k.falling.rend());
        c.units.add_shown(0, c.units.placed(line.frame(moves, beneath)));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), k.out_of_order);
    }
}

// Drawn more often than the line has it, a glyph far from every place it
// could take is a copy: "Stay"'s t landed with a trail of two faint copies
// above it leaves "with"'s t not yet seen; "with"'s t come down near its
// place beside them is seen, out of reading order.
TEST(KnownBadFrames, ATrailOfCopiesIsNoOtherLetterOfItsKind) {
    const HandDrawn line("Stay with me");
    const std::size_t stay_t = line.of("tay").front(), with_t = line.of("th").front();
    const std::vector<std::pair<std::size_t, Move>> trail = {{stay_t, {0, -2.5, 0.2}}, {stay_t, {0, -1.5, 0.3}}};
    const struct {
        const char* what;
        std::optional<Move> with_t;
        bool out_of_order;
    } cases[] = {
        {"'with''s t not drawn", std::nullopt, false},
        {"'with''s t by its place", Move{0.05, -0.5, 0.3}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Checked c(line);
        auto moves = moved(line.of("with me"), {0, 0, 1, false});
        if (k.with_t) moves[with_t] = *k.with_t;
        c.units.add_shown(0, c.units.placed(line.frame(moves, {}, trail)));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), k.out_of_order);
    }
}

// A letter rising into its place in its column with a trail of copies
// drawn smaller between it and its place, in its column too (Type Rain's
// trail shrunk about its piece's middle), is read as the letter at its
// size: "Stay"'s a rising unseen leaves the trail no letter of its own,
// nor one followed to the a's place on the next frame, so nothing is seen
// before "St"; the a itself seen on its way comes in
// out of order.
TEST(KnownBadFrames, ALettersTrailInItsColumnIsNoLetter) {
    const HandDrawn line("Stay with me");
    const std::size_t a = line.of("a").front();
    const struct {
        const char* what;
        double alpha;  // the a's
        bool out_of_order;
    } cases[] = {
        {"the a rising unseen", 0.05, false},
        {"the a seen on its way", 0.3, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Checked c(line);
        std::map<std::size_t, Move> moves;
        for (std::size_t n = 0; n < line.inked.size(); ++n) moves[n] = {0, 0, 1, false};
        moves[a] = {0, 1.2, k.alpha};
        const std::vector<std::pair<std::size_t, Move>> trail = {{a, {0, 0.3, 0.2, true, 0.9, 0.9}},
                                                                 {a, {0, 0.75, 0.1, true, 0.9, 0.9}}};
        c.units.add_shown(0, c.units.placed(line.frame(moves, {}, trail)));
        c.units.add_shown(1, c.units.placed(line.frame()));
        EXPECT_EQ(c.units.out_of_order().has_value(), k.out_of_order);
    }
}

// A mark is read by the letter it is drawn on, whatever the order drawn:
// "حَبِيبِي" rising in aslant from below, drawn first and faint, and "يَا"
// bouncing aslant off its place keep each word's fatha on its own letter;
// "يَا"'s fatha moved off its letter still fails.
TEST(KnownBadFrames, AMarkIsReadByTheLetterItIsDrawnOn) {
    const HandDrawn line("حَبِيبِي يَا");
    const Checked c(line);
    const auto rising = line.of("حَبِيبِي"), bouncing = line.of("يَا");
    std::optional<std::size_t> fatha;  // "يَا"'s
    for (const std::size_t n : bouncing)
        if (line.glyphs[line.inked[n]].advance == 0 && c.units.letter_of(n)) fatha = n;
    ASSERT_TRUE(fatha);
    auto moves = moved(rising, {0.3, 1.5, 0.3});
    for (const std::size_t n : bouncing) moves[n] = {0.05, -0.15};
    auto off = moves;
    off[*fatha] = {0.35, -0.15};
    const auto apart = [&](const std::map<std::size_t, Move>& m) {
        return c.units.units_apart(c.units.placed(line.frame(m, rising)));
    };
    EXPECT_EQ(apart(moves), 0);
    EXPECT_GE(apart(off), 1) << "the fatha moved off its letter";
}

// A part of the line slid whole further than the room between two like
// letters (a ticker gliding in) is read by the shape it keeps, though each
// of its letters stands nearer a like letter of another word than its own
// place: "that" slid back onto "at"'s place, "at" not drawn, leaves no
// words run together; resting on a row of its own under "at" and slid 1.6
// ems back (its first t under "at"'s t) before "at" comes in, each row is
// seen in reading order. Its h and a trading places on the way are read
// letter by letter and run into "at"'s letters; "at"'s t slid in with it,
// ahead of its a, is seen out of order.
TEST(KnownBadFrames, APartSlidWholeIsReadByTheShapeItKeeps) {
    const HandDrawn line("at that");
    const auto at = line.of("at "), that = line.of("that");
    ASSERT_EQ(that.size(), 4u);
    const auto em_x = [&](std::size_t n) { return line.glyphs[line.inked[n]].x / line.glyphs[line.inked[n]].font_size; };
    const auto not_drawn = moved(at, {0, 0, 1, false});
    {
        const Checked c(line);
        ASSERT_TRUE(c.units.has_words());
        for (const bool traded : {false, true}) {
            SCOPED_TRACE(traded ? "its h and a trading places" : "slid onto 'at'");
            auto moves = not_drawn;
            for (const std::size_t n : that) moves[n] = {em_x(at.front()) - em_x(that.front()), 0};
            if (traded) {
                const double h_to_a = em_x(that[2]) - em_x(that[1]);
                moves[that[1]].dx += h_to_a, moves[that[2]].dx -= h_to_a;
            }
            EXPECT_EQ(c.units.words_run_together(c.units.placed(line.frame(moves))), traded ? 1 : 0);
        }
    }
    const double under = em_x(at.back()) - em_x(that.front()), slide = 1.6;
    const auto on_two_rows = moved(that, {under + slide, 1.3});
    const template_test::RestRows rest(line.frame(on_two_rows), 0.9, 0.5);
    ASSERT_EQ(rest.count(), 2u);
    for (const bool t_ahead : {false, true}) {
        SCOPED_TRACE(t_ahead ? "'at''s t ahead of its a" : "slid on its row");
        ReadingUnits units(rest, template_test::line_facts(fonts(), line.text), 0.9);
        auto moves = not_drawn;
        for (const std::size_t n : that) moves[n] = {under, 1.3};
        if (t_ahead) moves[at.back()] = {-slide, 0};
        units.add_shown(0, units.placed(line.frame(moves)));
        units.add_shown(1, units.placed(line.frame(on_two_rows)));
        EXPECT_EQ(units.out_of_order().has_value(), t_ahead);
    }
}

}  // namespace
