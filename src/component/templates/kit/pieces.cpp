/*
 * Chooses the piece finder for a line: stacked_pieces for the Stacked set, moving_pieces for any
 * other value.
 */
#include "component/templates/kit/pieces.h"

#include "component/templates/kit/stacked_pieces.h"

namespace component::templates::kit {

MovingPieces find_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs, PieceSet set) {
    return set == PieceSet::Stacked ? stacked_pieces(text, glyphs) : moving_pieces(text, glyphs);
}

}  // namespace component::templates::kit
