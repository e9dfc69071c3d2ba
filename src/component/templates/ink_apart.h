// Letters that turn, swell or move each their own way carry their ink into
// the gaps between words: a turned letter's corner, a swollen letter's side,
// a letter arriving beside its place. `keep_words_apart` (words_apart.h)
// reads a letter by its advance and its move; here the gaps are read by the
// letters' ink as posed, turn and growth included. A member keeps its words
// apart by passing its poses through here before they are drawn (and read
// for room): the letters read on the frame are brought back towards rest by
// the one share of their motion that keeps every gap between two words of a
// row within a band about its width at rest (for the size the two words are
// drawn at) and wider than every gap that opens inside either word. The
// motion keeps its shape; only its reach shrinks, and only on the frames
// where it would have run two words together.
#pragma once

#include <span>

#include "component/templates/motion_room.h"

namespace component::templates::kit {

// How far a gap between words may close, and open, as the letters either
// side of it move: as shares of its width at rest, for the size the two words
// are drawn at. A gap that also opens far is kept from closing further than
// it opened: a line that never rests is read against any of its frames.
struct GapBand {
    double narrowest = 0.6;
    double widest = 1e9;
};
// The band of a motion that never rests (a swing, a tremble): a gap between
// words, read against any other frame, never falls to half of it.
inline constexpr GapBand kRestlessGaps{0.7, 1.3};

// The largest share (0..1) of `poses` (a pose for each glyph of `glyphs`)
// that keeps the words of every row apart so, read on the letters posed at
// kReadOpacity or more: 1 where the whole motion does.
double ink_apart_share(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses,
                       const GapBand& band = {});

// `poses` with the letters posed at kReadOpacity or more damped to
// `ink_apart_share`.
void keep_ink_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapBand& band = {});

}  // namespace component::templates::kit
