// The readability check's words are the text's: a row is cut where the pen
// stands clear of the letters before it (a space), whatever ink lies in the
// gap (a stroke typed after a space) or inside a word (symbols whose side
// bearings leave holes as wide as a space).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/unistr.h>

#include "../ink_reader.h"
#include "component/registry.h"
#include "line_fixture.h"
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
};

struct HandDrawn {
    std::string text;
    std::vector<text::PlacedGlyph> glyphs;  // as the kit's fonts set the line, on one row
    std::vector<std::size_t> inked;         // the glyphs that leave ink, in the order laid out

    explicit HandDrawn(std::string line) : text(std::move(line)) {
        glyphs = text::placed_glyphs(fonts().layout(text, "poppins", false, text::Align::Start, 80, 1.2f, 0, 1e6f));
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto shape = scene::glyph_outline(glyphs[i].font, {}, glyphs[i].glyph_id);
            if (!glyphs[i].space && shape && !shape->path.empty()) inked.push_back(i);
        }
    }

    // The frame: each inked glyph a run of its own, moved as `moves` says (by
    // its place among the inked glyphs; those not named stay at rest).
    ink::Reading frame(const std::map<std::size_t, Move>& moves = {}) const {
        scene::Scene s;
        for (std::size_t n = 0; n < inked.size(); ++n) {
            const auto& g = glyphs[inked[n]];
            const auto it = moves.find(n);
            const Move m = it == moves.end() ? Move{} : it->second;
            if (!m.drawn) continue;
            scene::GlyphRun run;
            run.font = g.font;
            run.font_size = g.font_size;
            run.normalized_coords = text::normalized_coords(g.variation_coords);
            run.transform = scene::Affine::translate(100 + g.x + m.dx * g.font_size, 400 + g.y + m.dy * g.font_size);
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
// its words set with no more room between them than between its letters.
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

// Order: letters first seen out of reading order fail, whether each comes in
// from hidden to shown in one frame (a typewriter, which draws only what it
// has typed) or fades in; a right-to-left line comes in from its right, and
// a line of mixed direction by its runs (the Hebrew first, then the Latin
// word read after it, although it stands leftmost).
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

}  // namespace
