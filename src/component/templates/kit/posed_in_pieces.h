// For members that pose each glyph of a line on its own: the same poses,
// moved in the pieces a reader reads (moving_pieces.h), so that a mark
// never twitches off its letter and a joined word never comes apart.
#pragma once

#include <span>
#include <string_view>

#include "component/templates/kit/motion_room.h"
#include "component/templates/kit/pieces.h"

namespace component::templates::kit {

// `poses` (a pose for each glyph of `glyphs`, the line `text` laid out) with
// every glyph posed as the lead of its piece is: its move, scale, turn and
// opacity, about the piece's pivot; the pieces of `set` (pieces.h).
void pose_in_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses,
                    PieceSet set = PieceSet::Read);

// The same in `pieces` (found for the glyphs `poses` are given for).
void pose_in_pieces(const MovingPieces& pieces, std::span<GlyphPose> poses);

}  // namespace component::templates::kit
