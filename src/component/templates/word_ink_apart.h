// Letters posed one by one (a wave lifting them, a pulse swelling them, a
// sway leaning them) are read by their ink, not their advances: a swollen or
// leaning letter reaches over the gap to the next word, a letter shrunk or
// pushed aside leaves a hole in its word as wide as the gap between words,
// and a mark the shaper set apart from the letter it is drawn on (a stray
// mark after a space, a comma tucked under a script font's letter) moves
// off it. A member that poses letters on their own passes its poses
// through here before they are drawn (and read for room).
#pragma once

#include <limits>
#include <span>

#include "component/templates/motion_room.h"

namespace component::templates::kit {

// The share of its ink width at rest that a gap between two words keeps:
// more than half, so that the gap also keeps half of what it is on a frame
// where the motion has widened it.
inline constexpr double kInkGapKept = 0.7;
// No bound on how wide a gap between words may open.
inline constexpr double kAnyGap = std::numeric_limits<double>::infinity();
// The share a gap between words keeps of the width by which it is wider, at
// rest, than the widest hole inside either word.
inline constexpr double kLeadKept = 0.5;

// `poses` (a pose for each glyph of `glyphs`) with every pose's reach (its
// move, swell and turn, not its opacity) shortened on this frame by the one
// factor that keeps each gap between two words of a row (the words as their
// ink shows them at rest), by the ink of the letters shown (at kReadOpacity
// or more), at least `kept` of its width at rest (for the size the words are
// drawn at), wider than any hole inside either word by at least kLeadKept of
// what it is wider at rest, and, where `widest` is finite, no wider than
// `widest` times its width at rest (a motion that both narrows and widens
// the gaps keeps them within a factor of each other from frame to frame).
// The motion keeps its shape; on a frame that keeps the gaps it is left as
// it is.
void keep_word_ink_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses,
                         double kept = kInkGapKept, double widest = kAnyGap);

// `poses` with each glyph whose ink is drawn over or under the middle of a
// wider letter of its row, set apart from it by the shaper (a mark after a
// space, a comma under a script letter's tail), posed as that letter is,
// about the same point, so that it stays where it is drawn on it.
void pose_with_ink_carriers(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses);

}  // namespace component::templates::kit
