// The pieces a member moves a line's letters in. A letter moves with the
// marks it carries (`carrier_of`); where the script joins its letters into
// words (Arabic, Syriac, N'Ko, Mongolian, and the headline of Devanagari,
// Bengali and Gurmukhi), each word of a row moves whole, so that a wave or a
// spin never pulls a joined word apart into loose letters.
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

struct MovingPieces {
    // Glyph i moves with glyph lead[i], the first glyph of its piece in
    // reading order: its timing and phase are the lead's.
    std::vector<std::size_t> lead;
    // From glyph i's pivot to its piece's pivot (the middle of the piece's
    // advance on the lead's baseline): added to the pivot offsets the glyph
    // is posed with, so that the piece scales and turns as one.
    std::vector<scene::Point> pivot;
};

// The pieces of the line `text` laid out as `glyphs`.
MovingPieces moving_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

}  // namespace component::templates::kit
