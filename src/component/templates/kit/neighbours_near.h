// Letters that each move their own way (a drift, a jitter, a ring pushing
// them out) move against their neighbours: one letter slides over the next,
// a gap opens inside a word as wide as the space between words, and two
// words close into one. A member keeps its letters readable by passing its
// poses through here before they are drawn (and read for room): the frame's
// moves are all shortened by one factor, so that no two neighbours on a row
// come closer, or part further, than a share of the narrowest gap between
// the line's words. The motion keeps its shape; only its reach shrinks,
// and only on the frames where it would have torn the line apart.
#pragma once

#include <span>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// The share of the narrowest gap between words by which two neighbours may
// close or part on any frame.
inline constexpr double kNeighbourShare = 0.3;

// The narrowest gap between two words of a row of `glyphs`, from the end of
// one word's last letter's advance to the start of the next word's first;
// a quarter of the text size for a line of one word.
double narrowest_word_gap(std::span<const text::PlacedGlyph> glyphs);

// `poses` (a pose for each glyph of `glyphs`) with every move (dx, dy)
// shortened by the one factor that keeps each pair of neighbouring letters
// of a row (a letter with the marks it carries counting as one) within
// `share` of the narrowest word gap of where they stand apart at rest. The
// letters' scales are kept: where a swell alone parts two neighbours
// further, the moves shrink so that they add nothing to it.
void keep_neighbours_near(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses,
                          double share = kNeighbourShare);

// The factor `keep_neighbours_near` shortens the moves of `poses` by: 1 where
// no two neighbours come too near or too far apart.
double neighbour_factor(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses,
                        double share = kNeighbourShare);

}  // namespace component::templates::kit
