// What a reader reads on every frame of a line, against the line at rest
// (rest_rows.h). Each glyph of a frame is matched to its glyph at rest (of
// its font and id, in the order drawn), so frames where letters come in,
// move or leave are read as the frames that show them whole; a glyph counts
// once it is drawn at kSeen or more:
//   - words: the gaps between the words of a row, found at rest where the
//     pen stands clear of the letters before it (a space), one fewer than
//     the words of each row; each must stay visible by ink (at least half
//     its width at rest, for the size the two words are drawn at now) and
//     wider than any gap opening inside either word. A line whose words are
//     not told apart at rest fails (`words_not_found`); lines in scripts
//     written without spaces (ICU: breaks between letters) have none to keep.
//   - units: a letter's marks and signs (the kit's letters, a vowel sign
//     with its own width included, and a mark set apart that the ink alone
//     shows, marks_on.h) stay by their letter and come in and go with it,
//     and in a script that joins its letters a word's letters keep their
//     places relative to each other, in the posed glyph's own space (so a
//     piece turned or grown whole keeps them), within a small part of an em;
//   - order: the frame each letter is first seen, which on a row comes in
//     reading order (from the right on a right-to-left row; a line of mixed
//     direction by its runs).
// Copies drawn beside the text (colour layers, shadows, glows) are told
// apart from it by repeating its glyphs before it, or by how they are drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "../ink_reader.h"
#include "component/templates/kit/moving_pieces.h"
#include "glow_copies.h"
#include "letters_across.h"
#include "letters_paired.h"
#include "letters_tracked.h"
#include "marks_on.h"
#include "moved_whole.h"
#include "place_columns.h"
#include "typed_cuts.h"
#include "read_two_ways.h"
#include "rest_rows.h"
#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"
#include "util/numeric.h"
#include "word_gaps.h"

namespace template_test {

// Drawn at this opacity or more, a glyph is seen: for words, units and order.
inline constexpr double kSeen = 0.1;
// A letter's sign shown at this opacity or more while its letter is not seen
// at all (below kGone), or the other way about, comes in or goes alone.
inline constexpr double kShownWith = 0.5, kGone = 0.02;

// How a line's letters run.
enum class Direction { LeftToRight, RightToLeft, Mixed };

struct LineScripts {
    // Mixed where right-to-left letters share the line with left-to-right
    // ones or with numbers, which are read left to right among them.
    Direction direction = Direction::LeftToRight;
    Direction first = Direction::LeftToRight;  // the direction of its first strong letter
    bool spaced = true;   // words set apart by spaces: no script that breaks between its letters
    bool joins = false;   // a script that joins its letters into words
    std::size_t words = 0;
};

// The direction ICU gives code point c: left to right, right to left, or
// neither (digits, punctuation, marks, spaces).
inline std::optional<Direction> strong_direction(UChar32 c) {
    switch (u_charDirection(c)) {
        case U_LEFT_TO_RIGHT: return Direction::LeftToRight;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC: return Direction::RightToLeft;
        default: return std::nullopt;
    }
}

// The line's scripts as ICU tells them: directions by each letter's bidi
// class, words by white space, and whether a script on the line breaks
// between its letters (Chinese, Japanese, Thai, Lao, Khmer, Myanmar), which
// leaves its spaces no word to part. Korean and Georgian are written with spaces.
inline LineScripts scripts_of(std::string_view text) {
    LineScripts out;
    out.joins = component::templates::kit::joins_letters(text);
    bool ltr = false, rtl = false, numbers = false, in_word = false;
    std::optional<Direction> first;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = num::sat_int<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);  // as the product reads text: a byte that is not UTF-8 is U+FFFD
        if (c < 0) c = 0xFFFD;
        const bool space = u_isUWhiteSpace(c);
        if (!space && !in_word) ++out.words;
        in_word = !space;
        const auto d = strong_direction(c);
        if (d && !first) first = d;
        ltr = ltr || d == Direction::LeftToRight;
        rtl = rtl || d == Direction::RightToLeft;
        const auto bidi = u_charDirection(c);
        numbers = numbers || bidi == U_EUROPEAN_NUMBER || bidi == U_ARABIC_NUMBER;
        UErrorCode err = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &err);
        if (U_SUCCESS(err) && uscript_breaksBetweenLetters(script)) out.spaced = false;
    }
    out.direction = rtl && (ltr || numbers) ? Direction::Mixed : rtl ? Direction::RightToLeft : Direction::LeftToRight;
    out.first = first.value_or(Direction::LeftToRight);
    return out;
}

using GlyphKey = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id

// The line as the kit sets it in one font and case, on one row: its inked
// glyphs counted, each glyph that comes with a letter (the kit's
// `letter_leads`: its marks and signs, one written before it too) with
// where it stands from the letter, and the direction each glyph runs in.
struct LaidLine {
    struct Companion {
        GlyphKey glyph, letter;
        scene::Point offset;  // its pen from the letter's, in ems
    };
    std::map<GlyphKey, int> counts;
    std::vector<Companion> companions;
    std::map<GlyphKey, std::optional<Direction>> direction;  // as resolved; none where it runs both ways
    // Each inked glyph in the order laid out, with the word of the text it
    // is of (counted from 0 by the text's spaces; a mark typed after a
    // space is of the word after it).
    std::vector<std::pair<GlyphKey, std::size_t>> words;
    // Of each of `words`, whether it is shaped with white space (a mark
    // typed after a space): inked, yet drawn by some members and not others.
    std::vector<bool> with_space;
    // Whether each glyph is, wherever laid, a letter or digit of the text
    // on its own (the one glyph of its characters): a letter, never a mark.
    std::map<GlyphKey, bool> own_letter;
    // Whether each glyph is, wherever laid, of punctuation or a symbol.
    std::map<GlyphKey, bool> sign;
    std::string family;  // the font and case it is laid in
    bool upper = false;
};

// The line laid out in each embedded font, both cases, found once per line.
inline const std::vector<LaidLine>& laid_lines(text::FontCtx& fonts, const std::string& line) {
    // By context too: a fallback font's id holds only within the context that loaded it.
    static std::map<std::pair<const text::FontCtx*, std::string>, std::vector<LaidLine>> cache;
    if (const auto it = cache.find({&fonts, line}); it != cache.end()) return it->second;
    std::vector<LaidLine> out;
    for (const auto& [key, family] : fonts.families())
        for (const bool upper : {false, true}) {
            const auto layout = fonts.layout(line, key, upper, text::Align::Center, 100, 1.1f, 0, 1e6f);
            const auto glyphs = text::placed_glyphs(layout);
            // The laid-out text, to read each glyph's letter's direction by its cluster.
            std::u16string units(line.size() + 1, u'\0');
            UErrorCode err = U_ZERO_ERROR;
            std::int32_t n = 0;
            u_strFromUTF8WithSub(units.data(), num::sat_int<std::int32_t>(units.size()), &n, line.data(),
                                 num::sat_int<std::int32_t>(line.size()), 0xFFFD, nullptr, &err);
            units.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
            if (upper && !units.empty()) {
                std::u16string cased(units.size() * 3 + 1, u'\0');
                err = U_ZERO_ERROR;
                n = u_strToUpper(cased.data(), num::sat_int<std::int32_t>(cased.size()), units.data(),
                                 num::sat_int<std::int32_t>(units.size()), "", &err);
                if (U_SUCCESS(err)) cased.resize(static_cast<std::size_t>(n)), units = std::move(cased);
            }
            // Each character's direction as the bidi algorithm resolves it
            // (digits run left to right in a right-to-left line, a comma
            // with the run it stands in).
            std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
            err = U_ZERO_ERROR;
            ubidi_setPara(bidi.get(), units.data(), static_cast<std::int32_t>(units.size()), UBIDI_DEFAULT_LTR, nullptr,
                          &err);
            if (U_FAILURE(err)) bidi.reset();
            const auto leads = component::templates::kit::letter_leads(line, glyphs);
            // The letter each UTF-16 unit is of (ICU's user-perceived
            // characters), to hold to a letter only what is of it: its marks,
            // or a mark typed apart (a narrow apostrophe the kit moves with
            // the letter before it is a letter of its own).
            std::vector<std::int32_t> letter(units.size(), -1);
            if (!units.empty()) {
                err = U_ZERO_ERROR;
                std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> chars(
                    ubrk_open(UBRK_CHARACTER, "", units.data(), num::sat_int<std::int32_t>(units.size()), &err),
                    &ubrk_close);
                std::int32_t n = 0;
                if (U_SUCCESS(err))
                    for (std::int32_t from = ubrk_first(chars.get()), to = ubrk_next(chars.get()); to != UBRK_DONE;
                         from = to, to = ubrk_next(chars.get()), ++n)
                        for (std::int32_t k = from; k < to; ++k) letter[static_cast<std::size_t>(k)] = n;
            }
            // The text a glyph is drawn for, from its cluster on: past a
            // joiner control (a zero-width non-joiner) the shaper draws
            // nothing for and gives to the glyph after it, so that the
            // letter after "می‌" is of its own letter, not of the ی.
            const auto drawn_from = [&](std::int32_t c) {
                while (c >= 0 && static_cast<std::size_t>(c) + 1 < units.size() &&
                       u_hasBinaryProperty(units[static_cast<std::size_t>(c)], UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
                    ++c;
                return c;
            };
            const auto of_its_letter = [&](const text::PlacedGlyph& sign, const text::PlacedGlyph& lead) {
                const auto at = [&](std::int32_t c) {
                    return c >= 0 && static_cast<std::size_t>(c) < units.size() ? letter[static_cast<std::size_t>(c)] : -1;
                };
                const std::int32_t from = drawn_from(sign.cluster);
                if (at(from) < 0 || at(from) == at(lead.cluster)) return true;
                UChar32 c = 0;
                U16_GET(units.data(), 0, from, num::sat_int<std::int32_t>(units.size()), c);
                return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
            };
            LaidLine laid;
            laid.family = key, laid.upper = upper;
            // The word each UTF-16 unit is of, by white space as scripts_of
            // counts them; a space is of the word after it (a mark typed after
            // a space is shaped with it).
            std::vector<std::size_t> word_at(units.size(), 0);
            {
                std::vector<bool> space_at(units.size(), false);
                std::size_t words = 0;
                bool in_word = false;
                for (std::int32_t i = 0; i < num::sat_int<std::int32_t>(units.size());) {
                    const std::int32_t at = i;
                    UChar32 c = 0;
                    U16_NEXT(units.data(), i, num::sat_int<std::int32_t>(units.size()), c);
                    const bool space = u_isUWhiteSpace(c);
                    if (!space && !in_word) ++words;
                    in_word = !space;
                    for (std::int32_t k = at; k < i; ++k)
                        word_at[static_cast<std::size_t>(k)] = words, space_at[static_cast<std::size_t>(k)] = space;
                }
                for (std::size_t k = word_at.size(), next = words; k-- > 0;)
                    space_at[k] ? void(word_at[k] = next) : void(next = word_at[k]);
                for (auto& w : word_at) w = w > 0 ? w - 1 : 0;
            }
            std::map<std::int32_t, int> in_cluster;
            for (const auto& g : glyphs) ++in_cluster[g.cluster];
            std::map<GlyphKey, std::pair<bool, bool>> runs;  // left to right, right to left
            const auto inked = [&](std::size_t i) {
                const auto shape = scene::glyph_outline(glyphs[i].font, {}, glyphs[i].glyph_id);
                return !glyphs[i].space && shape && !shape->path.empty();
            };
            const auto word_of = [&](const text::PlacedGlyph& g) {
                return g.cluster >= 0 && static_cast<std::size_t>(g.cluster) < word_at.size()
                           ? word_at[static_cast<std::size_t>(g.cluster)]
                           : 0;
            };
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const auto& g = glyphs[i];
                const GlyphKey k{g.font.id, g.glyph_id};
                if (glyphs[i].space) {
                    const auto shape = scene::glyph_outline(g.font, {}, g.glyph_id);
                    if (shape && !shape->path.empty()) laid.words.emplace_back(k, word_of(g)), laid.with_space.push_back(true);
                }
                if (!inked(i)) continue;
                ++laid.counts[k];
                UChar32 first = 0;
                if (g.cluster >= 0 && static_cast<std::size_t>(g.cluster) < units.size())
                    U16_GET(units.data(), 0, g.cluster, num::sat_int<std::int32_t>(units.size()), first);
                const bool own = in_cluster[g.cluster] == 1 && g.advance > 0 &&
                                 (U_GET_GC_MASK(first) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
                const auto [mark, fresh] = laid.own_letter.emplace(k, own);
                if (!fresh) mark->second = mark->second && own;
                const bool sign = (U_GET_GC_MASK(first) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
                if (const auto [it, added] = laid.sign.emplace(k, sign); !added) it->second = it->second && sign;
                laid.words.emplace_back(k, word_of(g)), laid.with_space.push_back(false);
                const std::size_t lead = i < leads.size() ? leads[i] : i;
                if (lead != i && lead < glyphs.size() && inked(lead) && of_its_letter(g, glyphs[lead]))
                    laid.companions.push_back({k, {glyphs[lead].font.id, glyphs[lead].glyph_id},
                                               {(g.x - glyphs[lead].x) / g.font_size, (g.y - glyphs[lead].y) / g.font_size}});
                auto& run = runs[k];
                if (bidi && g.cluster >= 0 && static_cast<std::size_t>(g.cluster) < units.size()) {
                    const bool rtl = ubidi_getLevelAt(bidi.get(), g.cluster) & 1;
                    run.first = run.first || !rtl;
                    run.second = run.second || rtl;
                }
            }
            for (const auto& [k, run] : runs)
                laid.direction[k] = run.first == run.second ? std::nullopt
                                    : run.first           ? std::optional(Direction::LeftToRight)
                                                          : std::optional(Direction::RightToLeft);
            out.push_back(std::move(laid));
        }
    return cache.emplace(std::pair{&fonts, line}, std::move(out)).first->second;
}

// What the check knows of a line before it reads a frame: its scripts and
// its letters as the kit sets them.
struct LineFacts {
    LineScripts scripts;
    const std::vector<LaidLine>* laid = nullptr;
    text::FontCtx* fonts = nullptr;  // to shape the line typed so far
    std::string text;
};

inline LineFacts line_facts(text::FontCtx& fonts, const std::string& line) {
    return {scripts_of(line), &laid_lines(fonts, line), &fonts, line};
}

class ReadingUnits {
public:
    using Reading = component::testing::ink::Reading;
    using Glyph = component::testing::ink::ShownGlyph;

    // A frame's glyphs as the rest frame's: each rest glyph's drawing on the
    // frame (none where it is not drawn), and whether it is seen there.
    struct View {
        std::vector<const Glyph*> glyph;
        std::vector<bool> seen;
        // Where the frame reads fully as the line typed so far too, and sees
        // other glyphs so: what it sees that way (read_two_ways.h).
        std::vector<bool> seen_as_typed = {};
        // Each glyph drawn, as read, to follow like letters from frame to
        // frame (letters_tracked.h): a line drawn once only.
        std::vector<TrackedGlyph> drawn = {};
        bool same = false;   // drawn as the rest frame is, glyph for glyph
        bool typed = false;  // read as the line typed so far
        bool shown(std::size_t k) const { return seen[k]; }
    };

    // A mark stays within this share of an em of its place by its letter.
    static constexpr double kKeep = 0.1;
    // A glyph this share of an em from a place at rest stands at it, in a
    // line drawn with copies too.
    static constexpr double kOnPlace = 0.02;
    // A word gap at rest is at least this share of the row's em (or the
    // words are not told apart and the line fails), and wider than any gap
    // inside either word by this factor for the two to be read against each
    // other.
    static constexpr double kWordGap = 0.12, kWordsApart = 1.3;
    // A glyph that comes with a letter stands within this share of an em of
    // where the kit sets it from the letter, for the two to be paired at rest.
    static constexpr double kCompanionNear = 0.25;
    // A glyph drawn within this share of an em of a place of its kind at
    // rest, at the size it has there within this share, is drawn at that place.
    static constexpr double kAtPlace = 0.05;
    // A glyph drawn within this share of an em of a place of its kind, at
    // any size, is drawn by that place (where none other is as near).
    static constexpr double kNearPlace = 0.5;
    // A frame whose every glyph stands within this share of an em of a place
    // of its kind is read by those places, not as a line typed so far.
    static constexpr double kByPlace = 0.25;
    // A joined script shapes the letters by the cut anew, with their marks:
    // up to this many glyphs of a line typed so far, and a third of those typed.
    static constexpr std::size_t kShapedAtTheCut = 6;
    // Two directions whose cosine is at least this lie within about three
    // degrees of each other: a row's letters turned alike, and its words
    // standing along that turn.
    static constexpr double kTurnedAlike = 0.9986;

    ReadingUnits(const RestRows& rest, const LineFacts& facts, double lit)
        : rest_(rest), scripts_(facts.scripts), fonts_(facts.fonts), line_(facts.text) {
        const auto& g = rest.reading().glyphs;
        // The text is the line's last drawing, on top of its copies.
        const std::size_t period = drawing_length(rest.reading());
        const std::size_t from = g.size() - period;
        period_ = period;
        // Copies stacked on the text's own places (a glow of many layers
        // drawn each its own way) are not a period of whole drawings: such a
        // line is not drawn once either.
        for (std::size_t k = 0; k < g.size() && !stacked_; ++k)
            for (const std::size_t o : rest.like(g[k].font, g[k].id))
                if (o > k && std::hypot(g[k].origin.x - g[o].origin.x, g[k].origin.y - g[o].origin.y) <= kAtPlace * g[k].em) {
                    stacked_ = true;
                    break;
                }
        // The text is drawn in the look most of its glyphs take at rest.
        std::map<Look, std::size_t> looks;
        for (std::size_t k = from; k < g.size(); ++k)
            if (g[k].alpha >= lit) ++looks[look(g[k])];
        if (looks.empty()) return;
        const Look main = std::max_element(looks.begin(), looks.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
        for (std::size_t k = from; k < g.size(); ++k)
            if (g[k].alpha >= lit && look(g[k]) == main) text_.push_back(k);
        // Words are found from every letter drawn as the text is on the
        // text's own baselines, a letter still coming to full strength at
        // rest too, so that its place does not read as a gap (a reflection
        // drawn fainter below the line is not of it, nor a glow's copy of a
        // letter beneath it: glow_copies.h).
        const auto on_the_text = [&](std::size_t k) {
            return std::any_of(text_.begin(), text_.end(), [&](std::size_t t) {
                return rest.row(t) == rest.row(k) && std::fabs(g[t].origin.y - g[k].origin.y) <= 0.5 * g[t].em;
            });
        };
        std::vector<std::size_t> letters;
        for (std::size_t k = from; k < g.size(); ++k)
            if (g[k].alpha >= 0.5 * lit && std::get<1>(look(g[k])) == std::get<1>(main) &&
                std::get<2>(look(g[k])) == std::get<2>(main) && on_the_text(k) &&
                !copy_beneath_a_letter(g, text_, k, lit))
                letters.push_back(k);
        laid_ = facts.laid ? closest(*facts.laid) : nullptr;
        find_words(letters);
        find_units(laid_);
        find_reading_places();
        for (const std::size_t k : text_) first_[k] = std::nullopt;
    }

    const std::vector<std::size_t>& text_glyphs() const { return text_; }
    bool has_words() const { return !word_of_.empty(); }
    // Why a line written with spaces has no words told apart at rest, or
    // empty: its rows hold more words than the gaps the pen leaves, or the
    // gaps are too narrow, or no wider than gaps inside its words.
    const std::string& words_not_found() const { return words_not_found_; }
    // Glyph k's row and its word there, counted from the left.
    std::optional<std::pair<std::size_t, std::size_t>> word_of(std::size_t k) const {
        const auto it = word_of_.find(k);
        return it == word_of_.end() ? std::nullopt : std::optional(it->second);
    }
    // The glyph k keeps its place by and comes in with: the letter it is a
    // mark or sign of (none for a letter).
    std::optional<std::size_t> letter_of(std::size_t k) const {
        const auto it = letter_of_.find(k);
        return it == letter_of_.end() ? std::nullopt : std::optional(it->second);
    }

    // A glyph the pen moves past: a letter, not a mark set on one.
    static bool spacing(const Glyph& g) { return g.advance > 0.02 * g.size; }

    // `now` as the rest frame's glyphs: each glyph of a font and id matched to
    // one at rest of the same font and id, in the order both are drawn, the
    // nearest where one frame draws more of them than the other (a letter
    // not yet typed, a trail of copies).
    View placed(const Reading& now) const {
        const auto& at = rest_.reading().glyphs;
        View v{std::vector<const Glyph*>(at.size(), nullptr), std::vector<bool>(at.size(), false)};
        if (rest_.same_drawing(now)) {
            for (std::size_t k = 0; k < at.size(); ++k) v.glyph[k] = &now.glyphs[k];
        } else {
            // A line typed so far, set anew as it grows (and wrapped anew),
            // draws the first glyphs of each of its drawings: each is the
            // glyph at its place in the drawing (the last few may be shaped
            // otherwise where the text is cut). Else each glyph is matched
            // to the one nearest its place of its font and id, in the order
            // both are drawn (letters that come in where they rest, in any order).
            // A frame whose every glyph is drawn at a place of its kind at
            // rest (a line wiped in across all its rows at once) is read by
            // those places: a line whose rows open alike would else read as
            // typed so far, its second row's start taken for the first's.
            std::map<GlyphKey, std::vector<std::size_t>> drawn;
            for (std::size_t j = 0; j < now.glyphs.size(); ++j)
                drawn[{now.glyphs[j].font, now.glyphs[j].id}].push_back(j);
            std::vector<std::pair<std::size_t, std::size_t>> by_place;
            std::vector<GlyphKey> marks;  // paired once their letters are
            for (const auto& [key, js] : drawn) {
                if (marks_of_letters(key)) {
                    marks.push_back(key);
                    continue;
                }
                for (const auto& pair : in_order(now, js, rest_.like(key.first, key.second))) by_place.push_back(pair);
            }
            pair_marks(now, drawn, marks, by_place);
            // Every glyph drawn within `reach` of a place of its kind, at the
            // size it has there where `sized`.
            const auto all_by_places = [&](double reach, bool sized) {
                return drawn_once() && by_place.size() == now.glyphs.size() &&
                       std::all_of(by_place.begin(), by_place.end(), [&](const auto& p) {
                           const auto &a = now.glyphs[p.first], &b = at[p.second];
                           return std::hypot(a.origin.x - b.origin.x, a.origin.y - b.origin.y) <= reach * b.em &&
                                  (!sized || std::fabs(a.em - b.em) <= kAtPlace * b.em);
                       });
            };
            // Letters that each stand by a place of their kind (spinning in
            // around their places) are read there, though the order drawn
            // happen to spell the line's start (a later word's first letters
            // drawn first); but a frame that spells the line's start in
            // reading order, set as the line sets it, is that start (a line
            // typed so far and set anew as it grows, its first word by a
            // later word's place). Letters each in the column of a place of
            // their kind, however high, are read there too where the line
            // typed so far would take one out of its column, unless so set
            // (a later word dropping in beneath those landed: place_columns.h).
            const bool at_places = all_by_places(kAtPlace, true) || at_rest_places(now);
            auto typed = at_places ? std::nullopt : typed_so_far(now);
            const bool by_places =
                all_by_places(kByPlace, false) ||
                (drawn_once() && typed && read_off_their_columns(now, rest_, *typed, kAtPlace, kNearPlace));
            const bool placed = at_places || (by_places && !(typed && set_as_typed(now, *typed)));
            if (placed) typed.reset();
            const auto read = placed || typed ? std::nullopt : read_as_the_line(now);
            // Else a frame that draws the line, or part of it, moved whole
            // is read by the shape it keeps (moved_whole.h).
            const auto whole =
                placed || typed || read || !drawn_once() ? std::nullopt : moved_whole(now, rest_, kOnPlace);
            for (const auto& [j, k] : typed ? *typed : read ? *read : whole ? *whole : by_place) v.glyph[k] = &now.glyphs[j];
            // A line typed so far set anew as it grows moves its letters on
            // by whole letters: they keep no path (letters_tracked.h). One
            // typed where it rests moves none on: a letter still on its way
            // to its place keeps its path.
            v.typed = typed && set_anew(now, rest_, *typed, kAtPlace, kShapedAtTheCut) && !typed_in_place(*typed, now);
            // Glyphs each at a place of its kind that also spell the line's
            // start in reading order, set as the line sets it, read fully
            // both ways: the frames after it tell which (add_shown).
            if (at_places)
                if (const auto also = typed_so_far(now);
                    also && also->size() == now.glyphs.size() && set_as_typed(now, *also)) {
                    std::vector<const Glyph*> as_typed(at.size(), nullptr);
                    for (const auto& [j, k] : *also) as_typed[k] = &now.glyphs[j];
                    v.seen_as_typed = seen_of(now, as_typed);
                }
        }
        v.seen = seen_of(now, v.glyph);
        if (v.seen_as_typed == v.seen) v.seen_as_typed.clear();
        if (drawn_once()) {
            v.drawn = tracked_glyphs(now, rest_.reading(), v.glyph, [&](const Glyph& g) { return g.alpha >= kSeen && visible(now, g); });
            for (std::size_t j = 0; j < v.drawn.size(); ++j) v.drawn[j].at = seen_at(now.glyphs[j]);
            v.same = rest_.same_drawing(now);
        }
        return v;
    }

    // Word gaps of `now` that close or are outdone by a gap inside a word.
    int words_run_together(const View& now) const {
        int n = 0;
        View rest = rest_view(now), whole = rest_view(now);
        std::fill(whole.seen.begin(), whole.seen.end(), true);
        for (const auto& [row, count] : words_in_row_)
            for (std::size_t w = 0; w + 1 < count; ++w) {
                // Gaps are measured along the words' own baseline, so that a
                // line turned as a whole keeps the gaps it reads with.
                const scene::Point along_now = axis_of(now, row, w), along_rest = axis_of(rest, row, w);
                const auto a = span_of(now, row, w, along_now), b = span_of(now, row, w + 1, along_now);
                if (!a || !b) continue;
                // Words of a row that the motion sets on two rows (a line
                // broken again as its tracking closes) are read on their own rows.
                if (a->rows > 1 || b->rows > 1 || std::fabs(a->y - b->y) > 0.5 * (a->em + b->em)) continue;
                const auto ra = span_of(rest, row, w, along_rest), rb = span_of(rest, row, w + 1, along_rest);
                // The gap is held to the space between the two words whole at
                // rest: a word seen in part leaves no room at rest for its
                // letters not yet seen (a number typed into a right-to-left
                // line stands one space from the word before it, its first
                // digit at the far end from that word at rest).
                const auto wa = span_of(whole, row, w, along_rest), wb = span_of(whole, row, w + 1, along_rest);
                const double at_rest = gap_between(wa->ink, wb->ink), gap = gap_between(a->ink, b->ink);
                if (!(at_rest > 0)) continue;
                // A hole inside a word is read against the gap only where the
                // gap at rest stands out from the holes (a narrow face's
                // space can be no wider than the room its letters leave).
                const auto opened = [&](const Span& now, const Span& rest) {
                    return gap <= now.ink.hole && rest.ink.hole * kWordsApart < at_rest;
                };
                // Seen nearly edge on, or squashed flat, the words are not read.
                if (!((a->em + b->em) / (ra->em + rb->em) >= 0.25)) continue;
                // The gap is kept for the size the two words are drawn at:
                // by their area, or by their width along the row where that
                // is less (a rest frame that caught them squashed flat).
                const double scale = num::min((a->em + b->em) / (ra->em + rb->em),
                                              (a->wide + b->wide) / (ra->wide + rb->wide));
                n += gap < kGapKept * at_rest * scale || opened(*a, *ra) || opened(*b, *rb);
            }
        return n;
    }

    // The same for a frame drawing the same glyphs as the rest frame, `shown`
    // its glyphs read.
    int words_run_together(const Reading& now, const std::vector<bool>& shown) const {
        View v{std::vector<const Glyph*>(now.glyphs.size(), nullptr), shown};
        for (std::size_t k = 0; k < now.glyphs.size(); ++k) v.glyph[k] = &now.glyphs[k];
        return words_run_together(v);
    }

    // Glyphs of `now` away from their place by the glyph they move with (a
    // mark or sign by its letter, a joined word's letters by its first), or,
    // of the kit's letters, shown while their letter is not seen at all (or
    // the other way about).
    int units_apart(const View& now) const {
        int n = 0;
        const auto& at = rest_.reading().glyphs;
        const auto gone = [&](std::size_t k) { return !now.glyph[k] || now.glyph[k]->alpha < kGone; };
        for (const auto& [k, letter] : sign_of_)
            n += (now.glyph[k] && now.glyph[k]->alpha >= kShownWith && gone(letter)) ||
                 (now.glyph[letter] && now.glyph[letter]->alpha >= kShownWith && gone(k));
        for (const auto* anchors : {&letter_of_, &joined_to_})
            for (const auto& [k, anchor] : *anchors) {
                if (!now.seen[k] || !now.seen[anchor]) continue;
                const auto here = place_by(*now.glyph[anchor], *now.glyph[k]);
                const auto there = place_by(at[anchor], at[k]);
                if (!here || !there) continue;
                n += std::hypot(here->x - there->x, here->y - there->y) > kKeep * at[anchor].size;
            }
        return n;
    }

    // The frame each text glyph is first seen, as frames are added. A frame
    // read two ways is held until a frame drawn otherwise comes: it is read
    // by places where the glyphs only that reading sets at their places
    // still stand there, else as typed.
    void add_shown(std::uint32_t frame, const View& now) {
        const auto& at = rest_.reading().glyphs;
        if (held_ && held_->drawn_otherwise(now.glyph, now.seen, at, kOnPlace)) {
            const bool by_places = held_->places_kept(now.glyph, at, kAtPlace);
            mark_seen(first_, held_->frame, by_places ? held_->by_places : held_->as_typed);
            held_.reset();
        }
        // What a frame not read two ways sees is counted at the end, like
        // letters followed through the frames around it (letters_tracked.h).
        using Read = LetterTracks::Read;
        const Read read = !now.seen_as_typed.empty() ? Read::TwoWays : now.typed ? Read::AsTyped : Read::OneWay;
        tracks_.add(frame, now.drawn, now.seen, read, now.same);
        if (!now.seen_as_typed.empty() && !held_) held_.emplace(frame, now.glyph, now.seen, now.seen_as_typed);
    }

    // The first frame a letter is seen before one read before it on its
    // row (more than half an em apart), or none.
    std::optional<std::uint32_t> out_of_order() const {
        const auto& at = rest_.reading().glyphs;
        // A frame read two ways that no later frame settled (the line's last
        // frames) is read by places, the stricter reading.
        FirstSeen first = first_;
        if (held_) mark_seen(first, held_->frame, held_->by_places);
        std::vector<bool> text(at.size(), false);
        for (const std::size_t k : text_) text[k] = true;
        tracks_.mark(first, at, text);
        std::map<std::size_t, std::vector<std::size_t>> rows;
        for (const auto& [k, f] : first)
            if (f && place_.contains(k)) rows[rest_.row(k)].push_back(k);
        std::optional<std::uint32_t> out;
        for (auto& [row, ks] : rows) {
            std::sort(ks.begin(), ks.end(), [&](std::size_t a, std::size_t b) { return place_.at(a) < place_.at(b); });
            for (std::size_t l = 1; l < ks.size(); ++l)
                for (std::size_t k = 0; k < l; ++k) {
                    const double apart = std::fabs(at[ks[k]].outline.middle().x - at[ks[l]].outline.middle().x);
                    if (apart > 0.5 * at[ks[k]].em && *first.at(ks[l]) < *first.at(ks[k]))
                        if (!out || *first.at(ks[l]) < *out) out = *first.at(ks[l]);
                }
        }
        return out;
    }

private:
    // How a glyph is drawn: its clips and whether it composites plainly. Its
    // opacity is not of it: every glyph lit at rest is read, so that rows a
    // reading front left a shade apart are of the text alike.
    using Look = std::tuple<int, std::vector<std::size_t>, bool>;
    static Look look(const Glyph& g) { return {0, g.clips, g.plain}; }

    struct Span {
        WordInk ink;      // along the reading axis
        double em = 0;    // its glyphs' mean size
        double wide = 0;  // its glyphs' mean size along their own baselines
        double y = 0;     // its glyphs' mean baseline, across the reading axis
        int rows = 1;     // the rows it is drawn on: more than one once broken again
    };

    // The middle of `v` (not empty): the upper of the two middles of an even count.
    static double median(std::vector<double> v) {
        const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
        std::nth_element(v.begin(), mid, v.end());
        return *mid;
    }

    // Whether some of g's ink lies inside the clips it is drawn under.
    static bool visible(const Reading& r, const Glyph& g) {
        if (g.clips.empty()) return true;
        const auto samples = component::testing::ink::samples_of(g.outline, 5);
        if (samples.empty()) return r.in_clips(g.clips, g.outline.middle());
        return std::any_of(samples.begin(), samples.end(), [&](const auto& p) { return r.in_clips(g.clips, p); });
    }

    // Which of the text's glyphs `now` shows, each drawn as `glyph` has it
    // (by glyph at rest): the rules read the text's glyphs only.
    std::vector<bool> seen_of(const Reading& now, const std::vector<const Glyph*>& glyph) const {
        std::vector<bool> seen(glyph.size(), false);
        for (const std::size_t k : text_) seen[k] = glyph[k] && glyph[k]->alpha >= kSeen && visible(now, *glyph[k]);
        return seen;
    }

    // The rest frame as a view that shows what `now` shows.
    View rest_view(const View& now) const {
        View v{std::vector<const Glyph*>(now.glyph.size(), nullptr), now.seen};
        for (std::size_t k = 0; k < v.glyph.size(); ++k) v.glyph[k] = &rest_.reading().glyphs[k];
        return v;
    }

    // The glyphs `ks` of one row of `r` in reading order: across by their
    // inks' middles (`with_marks`: each letter with its marks,
    // letters_across), by their runs, each run by its direction (a glyph of
    // no direction of its own runs with the glyph before it), the runs by
    // the line's first letter's.
    // `keep_loose`: glyphs of no direction are kept (else left out).
    std::vector<std::size_t> across_in_order(const Reading& r, std::vector<std::size_t> ks, bool keep_loose,
                                             bool with_marks = false) const {
        if (with_marks)
            ks = letters_across(r, std::move(ks), spacing);
        else
            std::sort(ks.begin(), ks.end(), [&](std::size_t a, std::size_t b) {
                return r.glyphs[a].outline.middle().x < r.glyphs[b].outline.middle().x;
            });
        std::vector<std::pair<Direction, std::vector<std::size_t>>> runs;
        for (const std::size_t k : ks) {
            std::optional<Direction> d = scripts_.direction;
            if (scripts_.direction == Direction::Mixed) {
                d = std::nullopt;
                if (laid_)
                    if (const auto it = laid_->direction.find({r.glyphs[k].font, r.glyphs[k].id});
                        it != laid_->direction.end())
                        d = it->second;
                if (!d && keep_loose) d = runs.empty() ? scripts_.first : runs.back().first;
            }
            if (!d) continue;
            if (runs.empty() || runs.back().first != *d) runs.push_back({*d, {}});
            runs.back().second.push_back(k);
        }
        if (scripts_.first == Direction::RightToLeft) std::reverse(runs.begin(), runs.end());
        std::vector<std::size_t> out;
        for (auto& [d, run] : runs) {
            if (d == Direction::RightToLeft) std::reverse(run.begin(), run.end());
            out.insert(out.end(), run.begin(), run.end());
        }
        return out;
    }

    // The glyphs `is` of `r` (none empty) in reading order: rows top to
    // bottom (baselines half an em apart), each across in reading order. The
    // rows are the letters' baselines: a mark's pen is set over or under its
    // letter's, and is read on the row nearest it.
    std::vector<std::size_t> read_in_order(const Reading& r, const std::vector<std::size_t>& is,
                                           bool with_marks = false) const {
        if (&r == &rest_.reading()) return read_rest_in_order(is, with_marks);
        // Rows are told apart by the size most of the letters are drawn at,
        // not by one letter still growing in.
        std::vector<double> ys, ems;
        for (const std::size_t i : is)
            if (spacing(r.glyphs[i])) ys.push_back(r.glyphs[i].origin.y), ems.push_back(r.glyphs[i].em);
        if (ys.empty())
            for (const std::size_t i : is) ys.push_back(r.glyphs[i].origin.y), ems.push_back(r.glyphs[i].em);
        std::sort(ys.begin(), ys.end());
        const double em = median(std::move(ems));
        std::vector<double> baselines;
        for (const double y : ys)
            if (baselines.empty() || y - baselines.back() > 0.5 * em) baselines.push_back(y);
        std::vector<std::vector<std::size_t>> rows(baselines.size());
        for (const std::size_t i : is) {
            const double y = r.glyphs[i].origin.y;
            const auto below = std::lower_bound(baselines.begin(), baselines.end(), y);
            const bool above_nearer = below == baselines.end() ||
                                      (below != baselines.begin() && y - *(below - 1) <= *below - y);
            rows[static_cast<std::size_t>((above_nearer ? below - 1 : below) - baselines.begin())].push_back(i);
        }
        std::vector<std::size_t> out;
        for (auto& row : rows) {
            const auto across = across_in_order(r, std::move(row), true, with_marks);
            out.insert(out.end(), across.begin(), across.end());
        }
        return out;
    }

    // `read_in_order` on the rest frame, by the rows found there, which
    // follow a row as drawn, and by which each letter's place in reading
    // order is counted: a row leaning along an arc, its ends more than half
    // an em apart up and down, is one row, not two level bands read one
    // after the other (its far end's letters first, so that a line coming in
    // in reading order would not spell the line's start).
    std::vector<std::size_t> read_rest_in_order(const std::vector<std::size_t>& is, bool with_marks) const {
        std::map<std::size_t, std::vector<std::size_t>> rows;
        for (const std::size_t i : is) rows[rest_.row(i)].push_back(i);
        std::vector<std::size_t> out;
        for (auto& [row, ks] : rows) {
            const auto across = across_in_order(rest_.reading(), std::move(ks), true, with_marks);
            out.insert(out.end(), across.begin(), across.end());
        }
        return out;
    }

    // Where glyph `g` of a frame stands as a reader sees it, to tell like
    // letters apart by: its pen, or for a glyph drawn at another size than
    // its kind at rest (a letter growing in, a ghost shrunk about its
    // middle), where its pen would stand were its ink's middle drawn at
    // that size: its pen alone, set off its ink by its size, can stand
    // nearer a like letter's place than the ink does.
    scene::Point seen_at(const Glyph& g) const {
        const auto& ks = rest_.like(g.font, g.id);
        if (ks.empty()) return g.origin;
        const Glyph& place = rest_.reading().glyphs[ks.front()];
        if (std::fabs(g.em - place.em) <= kAtPlace * place.em) return g.origin;
        const scene::Point ink = g.outline.middle(), at = place.outline.middle();
        if (!std::isfinite(ink.x) || !std::isfinite(ink.y)) return g.origin;
        return {ink.x - (at.x - place.origin.x), ink.y - (at.y - place.origin.y)};
    }

    // Whether the line typed so far that `now` draws (`typed`: its glyphs
    // read, each with its place) stands where it rests: on each of its rows,
    // most of its glyphs at their places, at their size (a row set anew as
    // it grows, centred again, moves them all).
    bool typed_in_place(const std::vector<std::pair<std::size_t, std::size_t>>& typed, const Reading& now) const {
        const auto& at = rest_.reading().glyphs;
        std::map<std::size_t, std::pair<std::size_t, std::size_t>> rows;  // by row: at their places, typed
        for (const auto& [j, k] : typed) {
            const Glyph &g = now.glyphs[j], &place = at[k];
            auto& row = rows[rest_.row(k)];
            row.first += std::hypot(g.origin.x - place.origin.x, g.origin.y - place.origin.y) <= kAtPlace * place.em &&
                         std::fabs(g.em - place.em) <= kAtPlace * place.em;
            ++row.second;
        }
        return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const auto& row) {
            return 2 * row.second.first > row.second.second;
        });
    }

    // Whether every glyph of `now` stands where a glyph of its font and id
    // stands at rest: some of the line's letters shown in their places (a
    // wipe), read by place rather than as a line typed so far.
    bool at_rest_places(const Reading& now) const {
        const auto& at = rest_.reading().glyphs;
        return std::all_of(now.glyphs.begin(), now.glyphs.end(), [&](const Glyph& g) {
            const auto& ks = rest_.like(g.font, g.id);
            return std::any_of(ks.begin(), ks.end(), [&](std::size_t k) {
                return std::hypot(g.origin.x - at[k].origin.x, g.origin.y - at[k].origin.y) <= kOnPlace * at[k].em;
            });
        });
    }

    // Where `now` draws the start of each of the rest frame's drawings of
    // the line (its copies and the text), in the order drawn or in reading
    // order, glyph for glyph but for the last few: each glyph with its
    // counterpart.
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> typed_so_far(const Reading& now) const {
        const auto& rest = rest_.reading();
        std::vector<std::size_t> js(now.glyphs.size()), ks(rest.glyphs.size());
        std::iota(js.begin(), js.end(), std::size_t{0});
        std::iota(ks.begin(), ks.end(), std::size_t{0});
        const std::size_t copies = period_ > 0 ? rest.glyphs.size() / period_ : 0;
        if (copies == 0 || js.size() % copies != 0 || js.size() >= ks.size()) return std::nullopt;
        const std::size_t typed = js.size() / copies, period = ks.size() / copies;
        if (typed == 0) return std::nullopt;
        // Of the order drawn and the reading order, the pairing that
        // matches more glyphs: the first few glyphs drawn of a word read
        // from the right can match a row's first glyphs by chance, the
        // others taken for letters shaped anew at the cut, where read in
        // order they match the line's start whole. Where two match as many,
        // the one that keeps the glyphs nearer their places: a letter coming
        // in faintly is drawn beneath those typed before it, and like glyphs
        // are told apart by where they stand. Read in order, a letter's marks
        // go by their inks' middles or with the letter (letters_across): a
        // mark centred on its letter, or like marks stacked under one, keep
        // their places so as the line tilts, while a piece turning in may
        // swing a mark nearer the next letter.
        std::optional<std::vector<std::pair<std::size_t, std::size_t>>> best;
        double best_far = INFINITY;
        const TypedCut* cut = copies == 1 ? cut_drawn(now) : nullptr;
        enum class Order { Drawn, Across, WithMarks };
        for (const Order order : {Order::Drawn, Order::Across, Order::WithMarks}) {
            const bool reading = order != Order::Drawn, with_marks = order == Order::WithMarks;
            std::vector<std::pair<std::size_t, std::size_t>> out;
            std::vector<bool> typed_at_rest(rest.glyphs.size(), false);
            bool all = true;
            for (std::size_t c = 0; c < copies && all; ++c) {
                std::vector<std::size_t> a(js.begin() + c * typed, js.begin() + (c + 1) * typed),
                    b(ks.begin() + c * period, ks.begin() + (c + 1) * period);
                if (reading) a = read_in_order(now, a, with_marks), b = read_in_order(rest, b, with_marks);
                std::optional<std::size_t> off;  // the first glyph that differs
                const std::size_t before = out.size();
                for (std::size_t i = 0; i < typed && all; ++i) {
                    typed_at_rest[b[i]] = true;
                    const auto &x = now.glyphs[a[i]], &y = rest.glyphs[b[i]];
                    if (x.font == y.font && x.id == y.id) out.emplace_back(a[i], b[i]);
                    else off = off.value_or(i), all = i + num::min(kShapedAtTheCut, typed / 3) >= typed || last_letter_reshaped(now, a, *off);
                }
                if (!off) continue;
                if (const auto moved = moved_at_the_cut(now, a, b, *off)) {
                    for (std::size_t i = *off; i < typed; ++i) typed_at_rest[b[i]] = true;
                    out.resize(before + *off);
                    out.insert(out.end(), moved->begin(), moved->end());
                    all = true;
                } else if (all && not_shaped_anew(now, a, b, *off)) {
                    all = false;
                }
            }
            if (!all) continue;
            // A letter shaped anew at the cut is shaped with its marks: a
            // mark of a letter typed but not read is not read either.
            if (cut) drop_shaped_anew(now, *cut, out);
            std::vector<bool> paired(rest.glyphs.size(), false);
            for (const auto& [j, k] : out) paired[k] = true;
            std::erase_if(out, [&](const auto& p) {
                const auto letter = letter_of(p.second);
                return letter && typed_at_rest[*letter] && !paired[*letter];
            });
            double far = 0;
            for (const auto& [j, k] : out)
                far += std::hypot(now.glyphs[j].origin.x - rest.glyphs[k].origin.x,
                                  now.glyphs[j].origin.y - rest.glyphs[k].origin.y);
            if (!best || out.size() > best->size() || (out.size() == best->size() && far < best_far))
                best = std::move(out), best_far = far;
        }
        // A frame that draws the line typed so far, its every glyph shaped
        // anew at the cut: none of it is read yet.
        if (!best && cut && cut->anew == cut->glyphs) best.emplace();
        return best;
    }

    // The cut of the line typed so far that `now` draws, glyph for glyph of
    // each kind: none where the line is not typed so (or not laid out).
    const TypedCut* cut_drawn(const Reading& now) const {
        if (!laid_ || !fonts_) return nullptr;
        if (!cuts_) cuts_ = &typed_cuts(*fonts_, line_, laid_->family, laid_->upper);
        std::map<GlyphKey, int> drawn;
        for (const Glyph& g : now.glyphs) ++drawn[{g.font, g.id}];
        for (const TypedCut& c : *cuts_)
            if (c.glyphs == drawn) return &c;
        return nullptr;
    }

    // Takes out of `pairs` (in the order read) a glyph of a kind shaped
    // anew at `cut`, as many as are so shaped, the last read first: a
    // letter at the cut takes a form the line may draw elsewhere (its last
    // letter), and is not that letter shown.
    static void drop_shaped_anew(const Reading& now, const TypedCut& cut,
                                 std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
        std::map<GlyphKey, int> drawn, paired;
        for (const Glyph& g : now.glyphs) ++drawn[{g.font, g.id}];
        for (const auto& [j, k] : pairs) ++paired[{now.glyphs[j].font, now.glyphs[j].id}];
        for (std::size_t i = pairs.size(); i-- > 0;) {
            const Glyph& g = now.glyphs[pairs[i].first];
            const GlyphKey key{g.font, g.id};
            const auto anew = cut.anew.find(key);
            if (anew == cut.anew.end() || paired[key] <= drawn[key] - anew->second) continue;
            --paired[key];
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Where the glyphs of `a` (the frame `now` read as the line typed so far)
    // from `off` on are those `b` holds there, all but its signs
    // (punctuation, symbols) in their order (a slash typed after digits in a
    // right-to-left line stands left of them until the next digit comes),
    // no more of them than are shaped at a cut: each paired with its like in turn.
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> moved_at_the_cut(
        const Reading& now, const std::vector<std::size_t>& a, const std::vector<std::size_t>& b, std::size_t off) const {
        if (!laid_ || off == 0 || a.size() - off > kShapedAtTheCut) return std::nullopt;
        const auto& rest = rest_.reading().glyphs;
        const auto key = [](const Glyph& g) { return GlyphKey{g.font, g.id}; };
        const auto letter = [&](const GlyphKey& k) {
            const auto it = laid_->sign.find(k);
            return it == laid_->sign.end() || !it->second;
        };
        std::map<GlyphKey, std::vector<std::size_t>> at;  // the rest glyphs of each kind there, in turn
        std::vector<GlyphKey> letters_now, letters_there;
        for (std::size_t i = off; i < a.size(); ++i) {
            const auto k = key(rest[b[i]]);
            at[k].push_back(b[i]);
            if (letter(k)) letters_there.push_back(k);
            if (letter(key(now.glyphs[a[i]]))) letters_now.push_back(key(now.glyphs[a[i]]));
        }
        if (letters_now != letters_there) return std::nullopt;
        std::vector<std::pair<std::size_t, std::size_t>> out;
        std::map<GlyphKey, std::size_t> taken;
        for (std::size_t i = off; i < a.size(); ++i) {
            const auto k = key(now.glyphs[a[i]]);
            const auto it = at.find(k);
            if (it == at.end() || taken[k] >= it->second.size()) return std::nullopt;
            out.emplace_back(a[i], it->second[taken[k]++]);
        }
        return out;
    }

    // Whether the glyphs of `now` paired with the line's `typed` stand as the
    // line sets them: each moved from its place as the first of its row, at
    // its size (a typed line set anew as it grows, row by row).
    bool set_as_typed(const Reading& now, const std::vector<std::pair<std::size_t, std::size_t>>& typed) const {
        const auto& at = rest_.reading().glyphs;
        std::map<std::size_t, scene::Point> moved;  // by row
        return std::all_of(typed.begin(), typed.end(), [&](const auto& p) {
            const Glyph &g = now.glyphs[p.first], &k = at[p.second];
            const scene::Point by{g.origin.x - k.origin.x, g.origin.y - k.origin.y};
            const auto first = moved.emplace(rest_.row(p.second), by).first->second;
            return std::hypot(by.x - first.x, by.y - first.y) <= kAtPlace * k.em &&
                   std::fabs(g.em - k.em) <= kAtPlace * k.em;
        });
    }

    // Whether the glyphs of `a` (the frame `now` read as the line typed so
    // far) from `off` on, where they stop spelling the line's start `b`, are
    // not glyphs shaped anew at the cut but the line's own: those `b` holds
    // there in another order (letters on their way in, their inks passing
    // each other); one standing, by the glyphs before the cut, where the
    // line sets a later glyph of its kind, a glyph of that row not drawn
    // before it (left out; a row's last glyph slid out of the frame leaves
    // the next row's start as typed); or
    // the frame's last glyph the line's last, nearer the line's end than
    // the place it would take typed (a frame that ends as the line does but
    // differs before leaves glyphs out, or draws others).
    bool not_shaped_anew(const Reading& now, const std::vector<std::size_t>& a, const std::vector<std::size_t>& b,
                         std::size_t off) const {
        const auto& rest = rest_.reading().glyphs;
        const auto alike = [](const Glyph& x, const Glyph& y) { return x.font == y.font && x.id == y.id; };
        const std::size_t typed = a.size();
        std::map<GlyphKey, int> left;
        for (std::size_t i = off; i < typed; ++i)
            ++left[{now.glyphs[a[i]].font, now.glyphs[a[i]].id}], --left[{rest[b[i]].font, rest[b[i]].id}];
        if (std::all_of(left.begin(), left.end(), [](const auto& n) { return n.second == 0; })) return true;
        const Glyph &end = now.glyphs[a[typed - 1]], &line_end = rest[b.back()];
        if (off == 0) return alike(end, line_end);
        // Where the frame sets the line's glyphs, by the last glyph before the cut.
        const Glyph &from = now.glyphs[a[off - 1]], &to = rest[b[off - 1]];
        const auto apart = [&](const Glyph& g, const Glyph& place) {
            const auto p = g.outline.middle(), q = place.outline.middle();
            const double d = std::hypot(p.x - from.outline.middle().x - q.x + to.outline.middle().x,
                                        p.y - from.outline.middle().y - q.y + to.outline.middle().y);
            return std::isnan(d) ? INFINITY : d;
        };
        // The line's glyphs from the cut on that the frame draws at their
        // places, and the place of each glyph drawn further on than its turn.
        std::vector<bool> found(b.size(), false);
        std::vector<std::size_t> later;
        for (std::size_t i = off; i < typed; ++i)
            for (std::size_t j = off; j < b.size(); ++j)
                if (!found[j] && alike(now.glyphs[a[i]], rest[b[j]]) &&
                    apart(now.glyphs[a[i]], rest[b[j]]) <= kKeep * rest[b[j]].em) {
                    found[j] = true;
                    if (j > i) later.push_back(j);
                    break;
                }
        for (const std::size_t j : later)
            for (std::size_t k = off; k < j; ++k)
                if (!found[k] && rest_.row(b[k]) == rest_.row(b[j])) return true;
        return alike(end, line_end) && !(apart(end, rest[b[typed - 1]]) < apart(end, line_end));
    }

    // Whether the glyphs of `a` from `off` on are a letter of a script that
    // joins its letters, shaped at the cut in a form the line at rest never
    // draws, and marks: the last letter typed, with its marks.
    bool last_letter_reshaped(const Reading& now, const std::vector<std::size_t>& a, std::size_t off) const {
        if (!scripts_.joins) return false;
        std::size_t letters = 0;
        for (std::size_t i = off; i < a.size(); ++i) {
            const Glyph& g = now.glyphs[a[i]];
            if (!spacing(g)) continue;
            if (++letters > 1 || !rest_.like(g.font, g.id).empty()) return false;
        }
        return letters == 1;
    }

    // Where `now`, read in reading order (row by row, each in its
    // direction), spells the line at rest glyph for glyph: each glyph with
    // the one at its place in that reading. A line set again on more rows
    // (its tracking wide) is read so, not by the order drawn, which runs
    // along each row in turn.
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> read_as_the_line(const Reading& now) const {
        const auto& rest = rest_.reading();
        if (!drawn_once() || now.glyphs.size() != rest.glyphs.size() || now.glyphs.empty()) return std::nullopt;
        std::vector<std::size_t> all(now.glyphs.size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        const auto a = read_in_order(now, all), b = read_in_order(rest, all);
        if (a.size() != b.size()) return std::nullopt;
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto &x = now.glyphs[a[i]], &y = rest.glyphs[b[i]];
            if (x.font != y.font || x.id != y.id) return std::nullopt;
            out.emplace_back(a[i], b[i]);
        }
        return out;
    }

    // Pairs of `now`'s glyphs `js` with rest glyphs `ks` (both of one font and
    // id, in the order drawn): one for one in order where as many are drawn,
    // else the pairing in order that keeps them nearest their places.
    std::vector<std::pair<std::size_t, std::size_t>> in_order(const Reading& now, const std::vector<std::size_t>& js,
                                                              const std::vector<std::size_t>& ks) const {
        // A line drawn once at rest: a glyph drawn at a place of its kind
        // at rest, the nearest to it as it is to that place, is that glyph
        // (a letter landed, drawn over those still on their way, whatever
        // the order drawn), and then one drawn in the column of a place of
        // its kind (pair_in_columns) or near one (pair_near_places); the
        // others are paired among themselves. A line
        // drawn with copies (a glow, an echo) is paired in the order drawn.
        if (!drawn_once()) return in_order_unplaced(now, js, ks);
        std::vector<std::pair<std::size_t, std::size_t>> out;
        const auto& at = rest_.reading().glyphs;
        const auto sorted = [](std::vector<std::pair<double, std::size_t>> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        std::vector<std::pair<double, std::size_t>> ks_x, js_x;
        double reach = 0;
        for (std::size_t m = 0; m < ks.size(); ++m)
            ks_x.emplace_back(at[ks[m]].origin.x, m), reach = num::max(reach, kAtPlace * at[ks[m]].em);
        for (std::size_t m = 0; m < js.size(); ++m) js_x.emplace_back(now.glyphs[js[m]].origin.x, m);
        ks_x = sorted(std::move(ks_x)), js_x = sorted(std::move(js_x));
        // Apart by place, or not at all alike where drawn at another size
        // (a letter popping in from small near another's place).
        const auto apart = [&](std::size_t j, std::size_t k) {
            const auto &a = now.glyphs[js[j]], &b = at[ks[k]];
            if (!(std::fabs(a.em - b.em) <= kAtPlace * b.em)) return std::numeric_limits<double>::infinity();
            return std::hypot(a.origin.x - b.origin.x, a.origin.y - b.origin.y);
        };
        // The nearest of `among` (by x) to a point at x, by `distance`, within `reach` across.
        const auto nearest = [&](const std::vector<std::pair<double, std::size_t>>& among, double x, auto distance) {
            std::optional<std::size_t> best;
            double least = INFINITY;
            for (auto it = std::lower_bound(among.begin(), among.end(), std::pair{x - reach, std::size_t{0}});
                 it != among.end() && it->first <= x + reach; ++it)
                if (const double d = distance(it->second); d < least) best = it->second, least = d;
            return best;
        };
        std::vector<bool> k_placed(ks.size(), false);
        std::vector<std::size_t> j_left, k_left;
        for (std::size_t j = 0; j < js.size(); ++j) {
            const auto k = nearest(ks_x, now.glyphs[js[j]].origin.x, [&](std::size_t m) { return apart(j, m); });
            const bool placed = k && !k_placed[*k] && apart(j, *k) <= kAtPlace * at[ks[*k]].em &&
                                nearest(js_x, at[ks[*k]].origin.x, [&](std::size_t m) { return apart(m, *k); }) == j;
            if (!placed) {
                j_left.push_back(js[j]);
                continue;
            }
            out.emplace_back(js[j], ks[*k]);
            k_placed[*k] = true;
        }
        for (std::size_t m = 0; m < ks.size(); ++m)
            if (!k_placed[m]) k_left.push_back(ks[m]);
        pair_in_columns(now, rest_.reading(), j_left, k_left, out);
        pair_near_places(now, j_left, k_left, out);
        if (j_left.empty() || k_left.empty()) return out;
        const auto rest = in_order_unplaced(now, j_left, k_left);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

    // Of a line drawn once, letters `js` drawn at none of the places `ks` of
    // their kind that stand within kNearPlace of one, by their inks' middles,
    // at most half as far from it as from any other, and it at most half as
    // far from them as from any other of `js`: each is that glyph, whatever
    // the order drawn (a letter bouncing off its place, turning or growing at
    // it, drawn over letters still on their way in). Their pairs go to
    // `out`, and they leave `js` and `ks`.
    void pair_near_places(const Reading& now, std::vector<std::size_t>& js, std::vector<std::size_t>& ks,
                          std::vector<std::pair<std::size_t, std::size_t>>& out) const {
        const auto& at = rest_.reading().glyphs;
        const auto apart = [&](std::size_t j, std::size_t k) {
            const auto a = now.glyphs[j].outline.middle(), b = at[k].outline.middle();
            const double d = std::hypot(a.x - b.x, a.y - b.y);
            return std::isnan(d) ? INFINITY : d;
        };
        std::vector<std::size_t> j_left;
        for (std::size_t i = 0; i < js.size(); ++i) {
            const std::size_t j = js[i];
            // A mark is known by the letter it sits on, not by the nearest
            // place of its kind: it is paired with the others.
            if (!spacing(now.glyphs[j])) {
                j_left.push_back(j);
                continue;
            }
            const auto nearest = clearly_nearest(ks.size(), [&](std::size_t m) { return apart(j, ks[m]); });
            const std::size_t k = nearest ? ks[*nearest] : 0;
            if (!nearest || !(apart(j, k) <= kNearPlace * at[k].em) ||
                clearly_nearest(js.size(), [&](std::size_t m) { return apart(js[m], k); }) != i) {
                j_left.push_back(j);
                continue;
            }
            out.emplace_back(j, k);
            std::erase(ks, k);
        }
        js = std::move(j_left);
    }

    // Whether the rest frame draws the line once, without copies.
    bool drawn_once() const { return period_ == rest_.reading().glyphs.size() && !stacked_; }

    // Whether glyphs of `key` are marks the text sets on its letters.
    bool marks_of_letters(const GlyphKey& key) const {
        const auto& at = rest_.reading().glyphs;
        const auto& ks = rest_.like(key.first, key.second);
        return std::any_of(ks.begin(), ks.end(), [&](std::size_t k) {
            const auto letter = letter_of(k);
            return letter && !spacing(at[k]) && spacing(at[*letter]);
        });
    }

    // The frame's marks of each of `keys` paired with the rest frame's, to
    // `pairs`: by the letters `pairs` finds them drawn on
    // (pair_marks_on_letters), the others as any glyph is.
    void pair_marks(const Reading& now, const std::map<GlyphKey, std::vector<std::size_t>>& drawn,
                    const std::vector<GlyphKey>& keys, std::vector<std::pair<std::size_t, std::size_t>>& pairs) const {
        if (keys.empty()) return;
        std::vector<std::optional<std::size_t>> drawn_as(rest_.reading().glyphs.size());
        for (const auto& [j, k] : pairs) drawn_as[k] = j;
        const auto drawn_letter = [&](std::size_t k) -> std::optional<std::pair<std::size_t, std::size_t>> {
            const auto letter = letter_of(k);
            if (!letter || !drawn_as[*letter]) return std::nullopt;
            return std::pair{*letter, *drawn_as[*letter]};
        };
        for (const GlyphKey& key : keys) {
            std::vector<std::size_t> js = drawn.at(key), ks = rest_.like(key.first, key.second);
            pair_marks_on_letters(now, rest_.reading(), js, ks, drawn_letter, kNearPlace, pairs);
            for (const auto& pair : in_order(now, js, ks)) pairs.push_back(pair);
        }
    }

    // `in_order` for glyphs none of which is drawn at a place of its kind.
    std::vector<std::pair<std::size_t, std::size_t>> in_order_unplaced(const Reading& now, const std::vector<std::size_t>& js,
                                                                       const std::vector<std::size_t>& ks) const {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        if (js.size() == ks.size()) {
            for (std::size_t i = 0; i < js.size(); ++i) out.emplace_back(js[i], ks[i]);
            return out;
        }
        const bool fewer = js.size() < ks.size();
        const auto& s = fewer ? js : ks;  // each of these is paired
        const auto& l = fewer ? ks : js;
        // A line drawn once: each glyph where a reader sees it (seen_at).
        const bool once = drawn_once();
        const auto apart = [&](std::size_t i, std::size_t j) {
            const auto& g = now.glyphs[fewer ? s[i] : l[j]];
            const auto a = once ? seen_at(g) : g.origin;
            const auto& b = rest_.reading().glyphs[fewer ? l[j] : s[i]].origin;
            return scene::Point{a.x - b.x, a.y - b.y};
        };
        // Pixels apart, far from overflow: a plain root, which this table
        // asks for often enough that std::hypot's care shows in its cost.
        const auto distance = [&](std::size_t i, std::size_t j) {
            const auto d = apart(i, j);
            return std::sqrt(d.x * d.x + d.y * d.y);
        };
        // No more than the distance: the further apart along either axis.
        const auto at_least = [&](std::size_t i, std::size_t j) {
            const auto d = apart(i, j);
            return std::fabs(d.x) > std::fabs(d.y) ? std::fabs(d.x) : std::fabs(d.y);
        };
        // cost[i][j]: the least distance pairing the first i of s among the
        // first j of l. Only j - i up to m - n can lead to the full pairing,
        // so the table holds that band alone: cost[i][j] at band[i][j - i].
        const std::size_t n = s.size(), m = l.size(), w = m - n;
        std::vector<double> band((n + 1) * (w + 1), 0);
        const auto cost = [&](std::size_t i, std::size_t slack) -> double& { return band[i * (w + 1) + slack]; };
        for (std::size_t i = 1; i <= n; ++i)
            for (std::size_t slack = 0; slack <= w; ++slack) {
                const double skip = slack > 0 ? cost(i, slack - 1) : std::numeric_limits<double>::infinity();
                // Pairing them costs more than skipping even at the least
                // their distance can be: it is not measured.
                if (cost(i - 1, slack) + at_least(i - 1, i + slack - 1) > skip) {
                    cost(i, slack) = skip;
                    continue;
                }
                cost(i, slack) = num::min(skip, cost(i - 1, slack) + distance(i - 1, i + slack - 1));
            }
        // Drawn no more often than the line has it, a glyph is a letter
        // however far from its place, as where both frames draw it as often:
        // a repeated letter on its way in is seen as a letter drawn once is.
        // Drawn more often, the glyphs over are copies (a trail), and one
        // further than an em from the place it would take is a copy of
        // another letter, not that place's letter come in.
        for (std::size_t i = n, slack = w; i > 0;) {
            if (slack > 0 && cost(i, slack) == cost(i, slack - 1)) {
                --slack;
                continue;
            }
            const std::size_t j = i + slack;
            const std::size_t k = fewer ? l[j - 1] : s[i - 1];
            if (fewer || distance(i - 1, j - 1) <= rest_.reading().glyphs[k].em)
                out.emplace_back(fewer ? s[i - 1] : l[j - 1], k);
            --i;
        }
        return out;
    }

    // The direction words w and w + 1 of `row` are read along in `v`: +x,
    // unless the row itself is turned, its letters turned alike and the one
    // word standing from the other along their turn (a line turned whole,
    // not letters spinning in their places, nor leaning each its own way
    // about a row that stays level). However little the turn, the rest frame
    // and this one are each read along their own, so that a note swaying by
    // a degree or two is not read upright on one and turned on the other.
    scene::Point axis_of(const View& v, std::size_t row, std::size_t w) const {
        double x = 0, y = 0;
        scene::Point pens[2] = {{0, 0}, {0, 0}};
        double counts[2] = {0, 0};
        std::vector<scene::Point> turns;
        for (const auto& [k, word] : word_of_)
            if (word.first == row && (word.second == w || word.second == w + 1) && v.shown(k)) {
                const auto& g = *v.glyph[k];
                const double length = std::hypot(g.pose.a, g.pose.b);
                if (length > 0) {
                    x += g.pose.a / length, y += g.pose.b / length;
                    turns.push_back({g.pose.a / length, g.pose.b / length});
                }
                const std::size_t side = word.second == w ? 0 : 1;
                pens[side] = {pens[side].x + g.origin.x, pens[side].y + g.origin.y};
                counts[side] += 1;
            }
        const double length = std::hypot(x, y);
        if (!(length > 0) || counts[0] == 0 || counts[1] == 0) return {1, 0};
        const scene::Point turn{x / length, y / length};
        if (turn.y == 0 && turn.x > 0) return {1, 0};
        // Turned alike: each letter within about three degrees of their turn.
        const auto along = [&](scene::Point d) { return d.x * turn.x + d.y * turn.y >= kTurnedAlike; };
        if (!std::all_of(turns.begin(), turns.end(), along)) return {1, 0};
        const double dx = pens[1].x / counts[1] - pens[0].x / counts[0], dy = pens[1].y / counts[1] - pens[0].y / counts[0];
        const double apart = std::hypot(dx, dy);
        // The pens of a row turned whole lie on its turned baseline, within
        // about three degrees.
        if (!(apart > 0) || !along({dx / apart, dy / apart})) return {1, 0};
        return turn;
    }

    // The ink of word w of `row` that `v` shows, along `axis`, with its
    // widest inner gap: of its letters, not of marks, which keep by their
    // letters (a stroke typed after a space stands in the gap).
    std::optional<Span> span_of(const View& v, std::size_t row, std::size_t w, scene::Point axis) const {
        // Upright text reads along +x: the outlines' boxes give the extents.
        const bool upright = axis.x == 1 && axis.y == 0;
        std::vector<std::pair<double, double>> inks;
        double em = 0, wide = 0, y = 0, low = 0, high = 0;
        for (const auto& [k, word] : word_of_)
            if (word.first == row && word.second == w && v.shown(k) && spacing(*v.glyph[k])) {
                const auto& g = *v.glyph[k];
                const double across = g.origin.y * axis.x - g.origin.x * axis.y;
                low = inks.empty() ? across : std::min(low, across);
                high = inks.empty() ? across : std::max(high, across);
                double x0 = g.outline.x0, x1 = g.outline.x1;
                if (!upright) {
                    x0 = INFINITY, x1 = -INFINITY;
                    g.outline.each([&](const component::testing::ink::Placed& contour) {
                        for (std::size_t i = 0; i < contour.size(); ++i) {
                            const double t = contour[i].x * axis.x + contour[i].y * axis.y;
                            x0 = std::min(x0, t), x1 = std::max(x1, t);
                        }
                    });
                }
                inks.emplace_back(x0, x1);
                em += g.em, y += across;
                wide += g.size * std::hypot(g.pose.a, g.pose.b);
            }
        const auto n = static_cast<double>(inks.size());
        const auto ink = word_ink(std::move(inks));
        if (!ink) return std::nullopt;
        return Span{*ink, em / n, wide / n, y / n, high - low > em / n ? 2 : 1};
    }

    // Where `b`'s pen stands in `a`'s own space.
    static std::optional<scene::Point> place_by(const Glyph& a, const Glyph& b) {
        const double det = a.pose.determinant();
        if (!(std::fabs(det) > 1e-12)) return std::nullopt;
        return a.pose.invert().apply(b.origin);
    }

    // Of the line laid out in each font and case, the one whose glyphs are
    // most like the text's at rest.
    const LaidLine* closest(const std::vector<LaidLine>& laid) const {
        std::map<GlyphKey, int> drawn;
        for (const std::size_t k : text_) ++drawn[{rest_.reading().glyphs[k].font, rest_.reading().glyphs[k].id}];
        const LaidLine* best = nullptr;
        int fewest = std::numeric_limits<int>::max();
        for (const LaidLine& l : laid) {
            int differ = 0;
            for (const auto& [key, n] : l.counts) {
                const auto it = drawn.find(key);
                differ += std::abs(n - (it == drawn.end() ? 0 : it->second));
            }
            for (const auto& [key, n] : drawn) differ += l.counts.contains(key) ? 0 : n;
            if (differ < fewest) fewest = differ, best = &l;
        }
        return best;
    }

    // The rows' words at rest, held to the row's type size (the size most
    // of its letters are drawn at, not a letter swollen on this frame). Where
    // the frame draws the line's glyphs as the kit lays them out, the words
    // are the text's (words_from_text); else they are cut where the pen
    // stands clear of the letters before it, the widest gaps first, one
    // fewer than the words of each row. Read from the pens and advances, not
    // the ink, so that a mark standing in a gap or a symbol narrower than its
    // advance tell nothing.
    void find_words(const std::vector<std::size_t>& letters) {
        if (!scripts_.spaced || scripts_.words < 2) return;
        const auto& g = rest_.reading().glyphs;
        struct Gap {
            std::size_t row;
            double x0, x1;
        };
        std::vector<Gap> gaps;
        std::map<std::size_t, double> em;
        std::map<std::size_t, std::vector<double>> ems;
        std::map<std::size_t, std::pair<double, double>> pen;  // each letter's, along its row
        std::map<std::size_t, std::vector<std::pair<double, double>>> by_row;
        for (const std::size_t k : letters) {
            if (!spacing(g[k])) continue;
            const double end = g[k].pose.apply({g[k].advance, 0}).x;
            pen[k] = {num::min(g[k].origin.x, end), num::max(g[k].origin.x, end)};
            by_row[rest_.row(k)].push_back(pen[k]);
            ems[rest_.row(k)].push_back(g[k].em);
        }
        for (auto& [row, sizes] : ems) em[row] = median(std::move(sizes));
        if (words_from_text(letters, pen, em)) return;
        for (auto& [row, pens] : by_row) {
            std::sort(pens.begin(), pens.end());
            double reach = pens[0].second;
            for (const auto& [x0, x1] : pens) {
                if (x0 > reach) gaps.push_back({row, reach, x0});
                reach = std::max(reach, x1);
            }
        }
        // Every row ends a word, or breaks one between its letters: the gaps
        // are at least the words less the rows, and at most one fewer than
        // the words. The most of them that stand out from the pen's other
        // gaps are taken.
        const std::size_t least = scripts_.words > by_row.size() ? scripts_.words - by_row.size() : 0;
        const std::size_t most = num::min(scripts_.words - 1, gaps.size());
        const auto width = [](const Gap& a) { return a.x1 - a.x0; };
        std::sort(gaps.begin(), gaps.end(), [&](const Gap& a, const Gap& b) { return width(a) > width(b); });
        std::size_t count = 0;
        for (std::size_t n = most; n >= num::max(least, std::size_t{1}) && count == 0; --n) {
            const Gap& narrowest = gaps[n - 1];
            const bool wide = width(narrowest) >= kWordGap * em[narrowest.row];
            const bool apart = n == gaps.size() || width(gaps[n]) * kWordsApart <= width(narrowest);
            if (wide && apart) count = n;
            if (n == least || count > 0) {
                if (count == 0 && least > 0)
                    words_not_found_ = !wide ? "the gaps between words " + std::to_string(width(narrowest) / em[narrowest.row]) + " em wide at rest"
                                             : "a gap inside a word " + std::to_string(width(gaps[n]) / width(narrowest)) +
                                                   " times a gap between words at rest";
                break;
            }
        }
        if (least > gaps.size())
            words_not_found_ = std::to_string(scripts_.words) + " words on " + std::to_string(by_row.size()) +
                               " rows, the pen clear of its letters " + std::to_string(gaps.size()) + " times";
        if (count == 0) return;
        std::map<std::size_t, std::vector<double>> cuts;
        for (std::size_t i = 0; i < count; ++i) cuts[gaps[i].row].push_back((gaps[i].x0 + gaps[i].x1) / 2);
        for (const auto& [row, pens] : by_row) {
            (void)pens;
            words_in_row_[row] = cuts[row].size() + 1;
        }
        // A letter is of the word its pen stands in; a mark of the word
        // whose letters its ink lies nearest.
        for (const std::size_t k : text_) {
            const auto& c = cuts[rest_.row(k)];
            const double x = spacing(g[k]) ? g[k].origin.x : g[k].outline.middle().x;
            word_of_[k] = {rest_.row(k),
                           static_cast<std::size_t>(std::count_if(c.begin(), c.end(), [&](double cut) { return cut < x; }))};
        }
    }

    // Where the rest frame draws the line's glyphs `letters` one for one as
    // the kit lays them out, each glyph is of its word in the text: a row's
    // words are counted from the left, and each two side by side must stand
    // apart at rest against the row's `em`, wider than any hole inside
    // either, by their letters' `pen` extents or by their inks as drawn. A
    // letter grown, narrowed or turned on the rest frame leaves holes its
    // advance tells wrong (narrowed about its middle, a letter its neighbour
    // is kerned under); a script's swash reaching into a gap tells its ink
    // wrong: the words are told apart where either reading tells them.
    // False where the frame draws the glyphs otherwise, for the words to be
    // found by the gaps alone.
    bool words_from_text(const std::vector<std::size_t>& letters,
                         const std::map<std::size_t, std::pair<double, double>>& pen,
                         const std::map<std::size_t, double>& em) {
        const auto& g = rest_.reading().glyphs;
        const auto text_words = laid_ ? words_of_text(*laid_, letters) : std::nullopt;
        if (!text_words) return false;
        struct Word {
            std::vector<std::pair<double, double>> pens, inks;
        };
        std::map<std::pair<std::size_t, std::size_t>, Word> spans;  // row, word
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (const auto e = pen.find(letters[i]); e != pen.end()) {
                auto& w = spans[{rest_.row(letters[i]), (*text_words)[i]}];
                w.pens.push_back(e->second);
                w.inks.emplace_back(g[letters[i]].outline.x0, g[letters[i]].outline.x1);
            }
        struct Read {
            WordInk by_pen, by_ink;
            std::size_t word;
        };
        std::map<std::size_t, std::vector<Read>> rows;
        for (auto& [at, w] : spans)
            rows[at.first].push_back({*word_ink(std::move(w.pens)), *word_ink(std::move(w.inks)), at.second});
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> from_left;  // row, word
        for (auto& [row, words] : rows) {
            std::sort(words.begin(), words.end(), [](const Read& a, const Read& b) { return a.by_pen.x0 < b.by_pen.x0; });
            for (std::size_t n = 0; n < words.size(); ++n) from_left[{row, words[n].word}] = n;
            const double row_em = em.at(row);
            for (std::size_t n = 1; n < words.size(); ++n) {
                const auto apart = [&](const WordInk& a, const WordInk& b) {
                    const double gap = gap_between(a, b);
                    return gap >= kWordGap * row_em && gap >= kWordsApart * num::max(a.hole, b.hole);
                };
                const Read &a = words[n - 1], &b = words[n];
                if (apart(a.by_pen, b.by_pen) || apart(a.by_ink, b.by_ink)) continue;
                const double gap = gap_between(a.by_pen, b.by_pen), hole = num::max(a.by_pen.hole, b.by_pen.hole);
                words_not_found_ = gap < kWordGap * row_em
                                       ? "the gaps between words " + std::to_string(gap / row_em) + " em wide at rest"
                                       : "a gap inside a word " + std::to_string(hole / gap) + " times a gap between words at rest";
                words_in_row_.clear();
                return true;
            }
            words_in_row_[row] = words.size();
        }
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::size_t k = letters[i];
            const auto it = from_left.find({rest_.row(k), (*text_words)[i]});
            if (it != from_left.end() && std::find(text_.begin(), text_.end(), k) != text_.end())
                word_of_[k] = {rest_.row(k), it->second};
        }
        return true;
    }

    // The word of the text each of the rest frame's glyphs `letters` is of,
    // where they are the glyphs of `laid` one for one, in order, but for
    // glyphs shaped with white space, drawn or not; none where they are not.
    // `laid` is the text on one row: a line set on several rows is its rows
    // one after the other, a right-to-left line's from its last row up (its
    // first row stands at the right end of the one row), each row as drawn.
    std::optional<std::vector<std::size_t>> words_of_text(const LaidLine& laid, const std::vector<std::size_t>& letters) const {
        if (auto in_order = words_in_order(laid, letters)) return in_order;
        if (scripts_.first != Direction::RightToLeft) return std::nullopt;
        std::vector<std::size_t> order(letters.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return rest_.baseline(rest_.row(letters[a])) > rest_.baseline(rest_.row(letters[b]));
        });
        std::vector<std::size_t> by_rows;
        for (const std::size_t n : order) by_rows.push_back(letters[n]);
        const auto words = words_in_order(laid, by_rows);
        if (!words) return std::nullopt;
        std::vector<std::size_t> out(letters.size());
        for (std::size_t n = 0; n < order.size(); ++n) out[order[n]] = (*words)[n];
        return out;
    }

    // The same for `letters` read in the order given.
    std::optional<std::vector<std::size_t>> words_in_order(const LaidLine& laid, const std::vector<std::size_t>& letters) const {
        const auto& g = rest_.reading().glyphs;
        std::vector<std::size_t> out;
        std::size_t j = 0;
        const auto drawn_as = [&](std::size_t k) { return laid.words[j].first == GlyphKey{g[k].font, g[k].id}; };
        for (const std::size_t k : letters) {
            while (j < laid.words.size() && laid.with_space[j] && !drawn_as(k)) ++j;
            if (j == laid.words.size() || !drawn_as(k)) return std::nullopt;
            out.push_back(laid.words[j++].second);
        }
        for (; j < laid.words.size(); ++j)
            if (!laid.with_space[j]) return std::nullopt;
        return out;
    }

    // The glyph each text glyph keeps its place by: a joined word's first
    // glyph drawn; the letter a mark or sign comes with, as the kit sets the
    // line (a vowel sign with its own width, written before its letter too),
    // where it stands by that letter at rest; and a mark set apart, by its ink.
    void find_units(const LaidLine* laid) {
        const auto& g = rest_.reading().glyphs;
        if (scripts_.joins) {
            std::map<std::pair<std::size_t, std::size_t>, std::size_t> first;
            for (const auto& [k, word] : word_of_) {
                const auto [it, fresh] = first.emplace(word, k);
                if (!fresh) joined_to_[k] = it->second;
            }
        }
        if (laid) {
            std::map<GlyphKey, std::vector<std::size_t>> by_key;
            for (const std::size_t k : text_) by_key[{g[k].font, g[k].id}].push_back(k);
            for (const std::size_t k : text_) {
                double nearest = kCompanionNear;
                for (const auto& c : laid->companions) {
                    if (c.glyph != GlyphKey{g[k].font, g[k].id}) continue;
                    const auto letters = by_key.find(c.letter);
                    if (letters == by_key.end()) continue;
                    for (const std::size_t l : letters->second) {
                        if (l == k || rest_.row(l) != rest_.row(k) || !(g[l].size > 0)) continue;
                        const auto at = place_by(g[l], g[k]);
                        if (!at) continue;
                        const double off = std::hypot(at->x / g[l].size - c.offset.x, at->y / g[l].size - c.offset.y);
                        if (off < nearest) nearest = off, sign_of_[k] = l;
                    }
                }
            }
        }
        std::vector<InkBox> boxes;
        for (const std::size_t k : text_) {
            const auto& o = g[k].outline;
            bool letter = false;
            if (laid && spacing(g[k]))
                if (const auto own = laid->own_letter.find({g[k].font, g[k].id}); own != laid->own_letter.end())
                    letter = own->second;
            boxes.push_back({o.x0, o.y0, o.x1, o.y1, g[k].origin.y, g[k].em, spacing(g[k]), g[k].font, g[k].id, letter});
        }
        letter_of_ = sign_of_;
        for (const auto& [m, c] : marks_on(boxes))
            if (rest_.row(text_[m]) == rest_.row(text_[c])) letter_of_.emplace(text_[m], text_[c]);
    }

    // Each text glyph's place in reading order on its row; on a line of
    // mixed direction a glyph that runs neither way (a mark on both) has none.
    void find_reading_places() {
        std::map<std::size_t, std::vector<std::size_t>> rows;
        for (const std::size_t k : text_) rows[rest_.row(k)].push_back(k);
        for (auto& [row, ks] : rows) {
            std::size_t place = 0;
            for (const std::size_t k : across_in_order(rest_.reading(), std::move(ks), false)) place_[k] = place++;
        }
    }

    const RestRows& rest_;
    LineScripts scripts_;
    std::size_t period_ = 0;  // the glyphs of each drawing of the line at rest
    bool stacked_ = false;    // some glyph drawn again on its own place at rest
    const LaidLine* laid_ = nullptr;  // the line as the kit sets it in the font and case drawn
    text::FontCtx* fonts_ = nullptr;
    std::string line_;
    mutable const std::vector<TypedCut>* cuts_ = nullptr;  // found when first a frame reads as typed so far
    std::vector<std::size_t> text_;  // the rest frame's glyphs of the text itself
    std::map<std::size_t, std::pair<std::size_t, std::size_t>> word_of_;  // glyph: row, word
    std::map<std::size_t, std::size_t> words_in_row_;
    std::string words_not_found_;
    std::map<std::size_t, std::size_t> sign_of_;    // a mark or sign of the kit's letters: its letter
    std::map<std::size_t, std::size_t> letter_of_;  // the same, and marks the ink alone shows
    std::map<std::size_t, std::size_t> joined_to_;  // a joined word's glyph: the word's first
    std::map<std::size_t, std::size_t> place_;      // text glyph: its place in reading order on its row
    FirstSeen first_;                // text glyph: first frame seen
    std::optional<HeldFrame> held_;  // a frame read two ways, not settled yet
    LetterTracks tracks_;            // every frame's glyphs, to follow like letters by their paths
};

}  // namespace template_test
