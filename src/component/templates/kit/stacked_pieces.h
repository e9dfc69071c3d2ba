// A glyph set over or under another's ink moves with it. The shaper and the
// text's characters make most of these pieces (moving_pieces.h), but not all:
// a mark typed after a space sits on the letter beside it, a comma kerned
// under a closing quote sits under the quote, a vowel sign the font sets on
// the consonant before its own lies on that one. Moved apart, the two read
// as loose scraps over the line. Here such a glyph is found the glyphs it
// is drawn on (`drawn_on`): a smaller glyph whose ink lies across the ink of
// another of its row, above or below it rather than beside it. A member
// that moves pieces joins it to those glyphs' pieces (`stacked_pieces`);
// one that poses glyphs its own way poses it as the first of them
// (`pose_with_ink_carriers`).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/motion_room.h"
#include "component/templates/kit/moving_pieces.h"

namespace component::templates::kit {

// The glyphs of its row a glyph is drawn on: wider glyphs whose ink its own
// lies over or under rather than beside, reaching across it or a little
// past it (a mark hung just past its letter, over the next one's foot; a
// comma beside the closing quote written after it, not a glyph only set
// beside it by the line's direction).
struct DrawnOn {
    // Those whose ink holds its ink's middle first, each the nearest first.
    std::vector<std::size_t> glyphs;
    // Whether the first holds its middle: the glyph it is drawn on, not
    // only beside.
    bool held = false;
};
std::vector<DrawnOn> drawn_on(std::span<const text::PlacedGlyph> glyphs);

// `moving_pieces` with every glyph set over or under another glyph's ink
// moved with the pieces of all it is drawn on (`drawn_on`), as one: its lead's timing and phase, about that
// piece's pivot. A line in a script that joins its letters moves in whole
// words already and is left as it is.
MovingPieces stacked_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs);

// The glyph each glyph is drawn across the middle of (`drawn_on`'s first
// where it holds the glyph's middle, followed to a glyph drawn on none), or
// the glyph itself where it is drawn across none.
std::vector<std::size_t> ink_carriers(std::span<const text::PlacedGlyph> glyphs);

// `poses` with each glyph drawn across the middle of another posed as its
// carrier (`ink_carriers`) is, about the same point, so that it stays where
// it is drawn on it.
void pose_with_ink_carriers(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses);

}  // namespace component::templates::kit
