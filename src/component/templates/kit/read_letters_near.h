// Letters that jump about until they lock into place (a scramble, a decode)
// are read once they show at kReadOpacity or more: a letter read that still
// jumps, or jumps again on the beat, carries its ink towards its neighbours
// and opens holes in its word as wide as the space between words. A member
// passes its poses through here, after its letters in flight have been
// posed faint: the moves across of the letters read are shortened so that
// they stay near each other, and the letters still faint keep their flight.
// Up and down a letter read keeps its move: that opens no gap in a row.
#pragma once

#include <span>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// `poses` (a pose for each glyph of `glyphs`) with the moves across (dx) of
// those shown at kReadOpacity or more shortened by the one factor that keeps every two
// of them neighbouring on a row within `share` of the narrowest gap between
// the line's words (`neighbour_factor`, read over those letters alone).
void keep_read_letters_near(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, double share);

}  // namespace component::templates::kit
