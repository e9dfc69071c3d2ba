// The order a line's glyphs are read in, told from the shaper's clusters.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "text/placed_glyphs.h"

namespace component::templates::kit {

// Where each of a line's glyphs comes in reading order: the order of the
// text, so that a right-to-left line is read from its rightmost glyph and a
// word set the other way inside it keeps its place in the sentence. The
// glyphs are listed on screen left to right; where that is already reading
// order (every left-to-right line) a glyph's place is its index.
class ReadingOrder {
public:
    ReadingOrder() = default;  // every item in its own place
    explicit ReadingOrder(std::span<const text::PlacedGlyph> glyphs);
    // Glyph i's place: 0 for the first glyph read.
    std::size_t operator[](std::size_t i) const { return i < place_.size() ? place_[i] : i; }

private:
    std::vector<std::size_t> place_;  // empty while screen order is reading order
};

}  // namespace component::templates::kit
