// The one piece finder for members: the pieces a line's letters move in,
// glyph by glyph, of the set the member's motion asks for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "component/templates/kit/moving_pieces.h"

namespace component::templates::kit {

enum class PieceSet : std::uint8_t {
    // What a reader reads as one: a letter with the marks it carries, a
    // joined word whole (`moving_pieces`).
    Read,
    // Those, with every glyph set over or under another glyph's ink (a mark
    // typed after a space, a comma kerned under a quote) joined to the pieces
    // of all it is drawn on (`stacked_pieces`).
    Stacked,
};

// The pieces of `set` of the line `text` laid out as `glyphs`.
MovingPieces find_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                         PieceSet set = PieceSet::Read);

}  // namespace component::templates::kit
