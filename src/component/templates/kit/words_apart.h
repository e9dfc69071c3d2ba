// Letters that move across on their own (a drift, a jitter) can carry the
// last letter of a word and the first of the next towards each other until
// the gap between them closes and two words read as one. A member keeps its
// words apart by passing its poses through here before they are drawn (and
// read for room): the two letters either side of a gap are pulled back
// towards their places, equally, by as much as the gap fell short.
#pragma once

#include <span>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// The share of its width at rest that a gap between words keeps on every frame.
inline constexpr double kGapKept = 0.6;

// `poses` (a pose for each glyph of `glyphs`, laid out as `block`) with every
// gap between two words of a row kept at least kGapKept of its width at rest:
// the gap from the end of one word's last letter's advance to the start of
// the next word's first letter, each moved across by its pose and grown by
// its scale. A mark moves with the letter it sits on.
void keep_words_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses);

}  // namespace component::templates::kit
