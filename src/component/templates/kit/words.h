// The words of a laid-out line, told from its glyphs alone.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "text/placed_glyphs.h"

namespace component::templates::kit {

// A run of a line's glyphs, first and last index inclusive, in visual order.
struct GlyphSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool operator==(const GlyphSpan&) const = default;
};

// The words of a laid-out line, in visual order, together covering every
// glyph exactly once. A word starts at the first glyph that is not white
// space after one that is, and at the start of each row; white space stays
// with the word before it (white space opening a row, with the row's first
// word). The layout lists spaces as glyphs that touch their neighbours, so
// words cannot be told from the gaps between glyphs.
std::vector<GlyphSpan> word_spans(std::span<const text::PlacedGlyph> glyphs);
// The same words in reading order (ReadingOrder, by their first letter read):
// a right-to-left line's rightmost word first.
std::vector<GlyphSpan> words_in_reading_order(std::span<const text::PlacedGlyph> glyphs);

}  // namespace component::templates::kit
