#include "component/templates/kit/moving_pieces.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>

#include "component/templates/kit/glyph_ink.h"
#include "component/templates/kit/layout_facts.h"
#include "component/templates/kit/reading_order.h"
#include "component/templates/kit/words.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

struct Range {
    char32_t first, last;
};
// Scripts whose letters join within a word: cursive scripts, and those whose
// letters hang from one headline.
constexpr Range kJoining[] = {
    {0x0600, 0x06FF},    // Arabic
    {0x0700, 0x074F},    // Syriac
    {0x0750, 0x077F},    // Arabic Supplement
    {0x07C0, 0x07FF},    // N'Ko
    {0x0840, 0x085F},    // Mandaic
    {0x0860, 0x086F},    // Syriac Supplement
    {0x0870, 0x08FF},    // Arabic Extended
    {0x0900, 0x097F},    // Devanagari
    {0x0980, 0x09FF},    // Bengali
    {0x0A00, 0x0A7F},    // Gurmukhi
    {0x0F00, 0x0FFF},    // Tibetan
    {0x1800, 0x18AF},    // Mongolian
    {0xA8E0, 0xA8FF},    // Devanagari Extended
    {0xFB50, 0xFDFF},    // Arabic presentation forms
    {0xFE70, 0xFEFF},
    {0x10AC0, 0x10AFF},  // Manichaean
    {0x10D00, 0x10D3F},  // Hanifi Rohingya
    {0x10F30, 0x10F6F},  // Sogdian
    {0x1E900, 0x1E95F},  // Adlam
};

bool joining(UChar32 c) {
    for (const Range& r : kJoining)
        if (c >= static_cast<UChar32>(r.first) && c <= static_cast<UChar32>(r.last)) return true;
    return false;
}

// The user-perceived character (ICU's character breaks: a letter with its
// marks, emoji joined by zero-width joiners, a skin tone, a flag's two
// regional indicators) of each UTF-16 unit of `text`, numbered from 0; empty
// when ICU cannot read it.
std::vector<std::int32_t> characters_of(std::string_view text) {
    std::vector<std::int32_t> out;
    const auto bytes = num::sat_int<std::int32_t>(text.size());
    UErrorCode err = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), bytes, 0xFFFD, nullptr, &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return out;
    std::u16string u(static_cast<std::size_t>(length), u'\0');
    err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(u.data(), length, &length, text.data(), bytes, 0xFFFD, nullptr, &err);
    if (U_FAILURE(err)) return out;
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> chars(ubrk_open(UBRK_CHARACTER, "", u.data(), length, &err),
                                                                 &ubrk_close);
    if (U_FAILURE(err)) return out;
    out.assign(u.size(), 0);
    std::int32_t n = 0;
    for (std::int32_t from = ubrk_first(chars.get()), to = ubrk_next(chars.get()); to != UBRK_DONE;
         from = to, to = ubrk_next(chars.get()), ++n)
        for (std::int32_t k = from; k < to && k < length; ++k) out[static_cast<std::size_t>(k)] = n;
    return out;
}

// Glyphs i and i + 1 (on one row) read as one: one cluster of the shaper
// (which forms clusters from a letter and its marks, conjuncts, emoji joined
// by zero-width joiners), one character of the text, or a mark set in a
// fallback font with the letter that carries it.
bool read_as_one(std::span<const text::PlacedGlyph> glyphs, std::size_t i, const std::vector<std::int32_t>& chars) {
    const auto& a = glyphs[i];
    const auto& b = glyphs[i + 1];
    if (a.row != b.row || a.space || b.space) return false;
    if (a.cluster == b.cluster) return true;
    const auto in_text = [&](std::int32_t c) { return c >= 0 && static_cast<std::size_t>(c) < chars.size(); };
    if (in_text(a.cluster) && in_text(b.cluster) &&
        chars[static_cast<std::size_t>(a.cluster)] == chars[static_cast<std::size_t>(b.cluster)])
        return true;
    return carrier_of(glyphs, i + 1) <= i || carrier_of(glyphs, i) > i;
}

// The middle of the advances of the inked glyphs [first, last] (only those
// with an advance of their own, unless `marks_too`; all of them when none
// is left), on the baseline of `lead`.
scene::Point middle_of(std::span<const text::PlacedGlyph> glyphs, std::size_t first, std::size_t last,
                       std::size_t lead, bool marks_too) {
    double x0 = 0, x1 = 0;
    std::size_t count = 0, only = first;
    for (int pass = 0; pass < 2 && count == 0; ++pass)
        for (std::size_t i = first; i <= last; ++i) {
            const auto& g = glyphs[i];
            if (pass == 0 && (g.space || !(marks_too || carrier_of(glyphs, i) == i))) continue;
            const double a = g.x, b = g.x + g.advance;
            x0 = count > 0 ? num::min(x0, a) : a;
            x1 = count > 0 ? num::max(x1, b) : b;
            only = i, ++count;
        }
    // One glyph's middle as a glyph's own is taken, to the last bit.
    if (count == 1) return {glyphs[only].x + glyphs[only].advance / 2, glyphs[lead].y};
    return {(x0 + x1) / 2, glyphs[lead].y};
}

}  // namespace

bool joins_letters(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = num::sat_int<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c >= 0 && joining(c)) return true;
    }
    return false;
}

namespace {

// What the line's pieces are asked as (layout_facts.h).
constexpr char kPieces = 0, kLetters = 0, kMoving = 0;

// The pieces of the line: whole words where `words`, letters otherwise.
std::vector<Piece> find_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs, bool words) {
    std::vector<Piece> out;
    if (glyphs.empty()) return out;
    const ReadingOrder order(glyphs);
    const auto add = [&](std::size_t first, std::size_t last, bool word) {
        Piece p{first, last, first, 0, {}, true};
        // The glyph read first leads, a letter rather than a mark it carries.
        bool letter_leads = false;
        for (std::size_t i = first; i <= last; ++i) {
            if (glyphs[i].space) continue;
            const bool letter = carrier_of(glyphs, i) == i;
            if (p.blank || (letter && !letter_leads) || (letter == letter_leads && order[i] < order[p.lead]))
                p.lead = i, letter_leads = letter;
            p.blank = false;
        }
        p.pivot = middle_of(glyphs, first, last, p.lead, word);
        out.push_back(p);
    };
    if (words) {
        // Each word whole (word_spans starts a word at each row), its
        // trailing white space with it.
        for (const GlyphSpan& w : word_spans(glyphs)) {
            if (w.first >= glyphs.size()) continue;
            add(w.first, num::min(w.last, glyphs.size() - 1), true);
        }
    } else {
        const std::vector<std::int32_t> chars = characters_of(text);
        std::size_t first = 0;
        for (std::size_t i = 0; i + 1 <= glyphs.size(); ++i)
            if (i + 1 == glyphs.size() || !read_as_one(glyphs, i, chars)) add(first, i, false), first = i + 1;
    }
    // Reading order: by the place of each piece's lead.
    std::vector<std::size_t> by(out.size());
    std::iota(by.begin(), by.end(), std::size_t{0});
    std::stable_sort(by.begin(), by.end(),
                     [&](std::size_t a, std::size_t b) { return order[out[a].lead] < order[out[b].lead]; });
    for (std::size_t k = 0; k < by.size(); ++k) out[by[k]].read = k;
    return out;
}

// The pieces of the line, found once for its layout.
std::shared_ptr<const std::vector<Piece>> pieces_of(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    return layout_fact<std::vector<Piece>>(&kPieces, text, glyphs,
                                           [&] { return find_pieces(text, glyphs, joins_letters(text)); });
}

// The letters of the line, found once for its layout.
std::shared_ptr<const std::vector<Piece>> letters_of(std::string_view text,
                                                     std::span<const text::PlacedGlyph> glyphs) {
    return layout_fact<std::vector<Piece>>(&kLetters, text, glyphs, [&] { return find_pieces(text, glyphs, false); });
}

MovingPieces find_moving_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    MovingPieces out;
    out.lead.resize(glyphs.size());
    out.pivot.resize(glyphs.size());
    for (const Piece& p : *pieces_of(text, glyphs))
        for (std::size_t i = p.first; i <= p.last; ++i) {
            const auto& g = glyphs[i];
            out.lead[i] = p.lead;
            out.pivot[i] = {p.pivot.x - (g.x + g.advance / 2), p.pivot.y - g.y};
        }
    return out;
}

}  // namespace

std::vector<Piece> reading_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    return *pieces_of(text, glyphs);
}

std::vector<Piece> reading_letters(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    return *letters_of(text, glyphs);
}

std::vector<std::size_t> letter_leads(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    std::vector<std::size_t> out(glyphs.size());
    std::iota(out.begin(), out.end(), std::size_t{0});
    for (const Piece& p : *letters_of(text, glyphs))
        for (std::size_t i = p.first; i <= p.last && i < out.size(); ++i) out[i] = p.lead;
    return out;
}

MovingPieces moving_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    return *layout_fact<MovingPieces>(&kMoving, text, glyphs, [&] { return find_moving_pieces(text, glyphs); });
}

std::vector<double> tracking_steps(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    std::vector<double> out(glyphs.size(), 0);
    const auto found = pieces_of(text, glyphs);
    const std::vector<Piece>& pieces = *found;
    // Pieces are in screen order: count the steps opened before each piece
    // of a row, then centre the row's steps on its middle.
    for (std::size_t p = 0; p < pieces.size();) {
        std::size_t end = p;
        while (end + 1 < pieces.size() && glyphs[pieces[end + 1].first].row == glyphs[pieces[p].first].row) ++end;
        // White space between pieces takes no step of its own: the step
        // opens between the inked pieces either side of it.
        double steps = 0;
        bool inked_before = false;
        std::vector<double> at(end - p + 1, 0);
        for (std::size_t k = p; k <= end; ++k) {
            if (!pieces[k].blank && inked_before) steps += 1;
            at[k - p] = steps;
            inked_before = inked_before || !pieces[k].blank;
        }
        for (std::size_t k = p; k <= end; ++k)
            for (std::size_t i = pieces[k].first; i <= pieces[k].last; ++i) out[i] = at[k - p] - steps / 2;
        p = end + 1;
    }
    return out;
}

std::vector<double> slide_room(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double slide,
                               double share, bool from_right) {
    std::vector<double> out(glyphs.size(), slide);
    const auto found = pieces_of(text, glyphs);
    const std::vector<Piece>& pieces = *found;
    std::vector<const Piece*> by_read(pieces.size(), nullptr);
    for (const Piece& p : pieces)
        if (p.read < by_read.size()) by_read[p.read] = &p;
    // The widest space a piece carries read before its letters (`leading`)
    // or after them: a joined word's piece carries its white space.
    const auto space_of = [&](const Piece& p, bool leading) {
        double w = 0;
        for (std::size_t i = p.first; i <= p.last; ++i)
            if (glyphs[i].space && (glyphs[i].cluster < glyphs[p.lead].cluster) == leading)
                w = num::max(w, glyphs[i].advance);
        return w;
    };
    for (const Piece& p : pieces) {
        const Piece* before = p.read > 0 ? by_read[p.read - 1] : nullptr;
        // The glyph beside the piece on the side it slides from, on its row.
        const std::size_t side = from_right ? p.last + 1 : p.first - 1;
        const bool spaced = side < glyphs.size() && glyphs[side].row == glyphs[p.first].row && glyphs[side].space;
        const double space = num::max(num::max(space_of(p, true), before ? space_of(*before, false) : 0.0),
                                      spaced ? glyphs[side].advance : 0.0);
        if (space > 0)
            for (std::size_t i = p.first; i <= p.last; ++i) out[i] = num::min(slide, share * space);
    }
    return out;
}

}  // namespace component::templates::kit
