// The pieces a member moves a line's letters in: what a reader reads as one.
// A letter moves with the marks it carries: a user-perceived character (by
// ICU's character breaks and the shaper's clusters: a letter with its marks,
// a consonant cluster joined by a virama, an emoji joined by zero-width
// joiners, a skin tone, a flag of two regional indicators; and a mark the
// fallback font set apart, by `carrier_of`). Where the script
// joins its letters into words (Arabic and its relatives, Syriac, N'Ko,
// Mongolian, Adlam, and the headline scripts Devanagari, Bengali, Gurmukhi,
// Tibetan), each word of a row moves whole, so that a wave, a spin or a
// tracking never pulls a joined word apart into loose letters. Every member
// that moves, tracks, scales or reveals letters one by one takes its pieces
// from here.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// Whether `text` holds a letter of a script that joins its letters.
bool joins_letters(std::string_view text);

// One piece of a laid-out line.
struct Piece {
    std::size_t first = 0, last = 0;  // its glyphs, first to last on screen, all on one row
    std::size_t lead = 0;             // its glyph read first (a letter rather than a mark)
    std::size_t read = 0;             // its place among the line's pieces in reading order, from 0
    scene::Point pivot;               // the middle of its letters' advances, on the lead's baseline
    bool blank = false;               // white space only: it leaves no ink
};

// The pieces of the line `text` laid out as `glyphs`, on screen order (rows
// top to bottom, left to right within a row); `read` gives reading order.
std::vector<Piece> reading_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

// The letters of the line `text` laid out as `glyphs`, each with the marks
// it carries, in every script (a joined word is not one piece here): the
// unit a reveal shows at once, so that a vowel sign written before its
// consonant comes in with it. On screen order, as `reading_pieces`.
std::vector<Piece> reading_letters(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

// Glyph i's letter (`reading_letters`) by the glyph read first in it: a glyph
// revealed with its letter takes that glyph's turn.
std::vector<std::size_t> letter_leads(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

struct MovingPieces {
    // Glyph i moves with glyph lead[i], the first glyph of its piece in
    // reading order: its timing and phase are the lead's.
    std::vector<std::size_t> lead;
    // From glyph i's pivot to its piece's pivot (the middle of the piece's
    // advance on the lead's baseline): added to the pivot offsets the glyph
    // is posed with, so that the piece scales and turns as one.
    std::vector<scene::Point> pivot;
};

// The pieces of the line `text` laid out as `glyphs`, glyph by glyph.
MovingPieces moving_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

// Letter spacing opened by a member between pieces, glyph by glyph: how many
// spacing steps glyph i is moved along its row, from the middle of the row
// (so that a row tracked out stays centred where it was). A step opens after
// every piece but a row's last, so a cluster, and in a script that joins its
// letters a whole word, keeps its letters together; multiply by the
// spacing to get the glyph's shift in pixels.
std::vector<double> tracking_steps(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

// How far before its place each glyph may start a slide into it from the
// line's start (its left, or its right where `from_right`), up to `slide`
// pixels: a piece that starts a word from no further than `share` of the
// space before it, so that coming in it never runs into the word read before
// it, which may have settled already; and a piece with a space on the side
// it slides from (a word set the other way in the line, its end towards the
// line's start) from no further than `share` of that space.
std::vector<double> slide_room(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double slide,
                               double share, bool from_right);

}  // namespace component::templates::kit
