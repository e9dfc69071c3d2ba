// Letters that turn, swell, lift or move each their own way carry their ink
// into the gaps between words: a turned letter's corner, a swollen letter's
// side, a letter arriving beside its place; a letter shrunk or pushed aside
// leaves a hole in its word as wide as the gap between words.
// `keep_words_apart` (words_apart.h) reads a letter by its advance and its
// move; here the gaps are read by the letters' ink as posed, turn and growth
// included. A member keeps its words apart by passing its poses through here
// before they are drawn (and read for room): the letters read on the frame
// are brought back towards rest by the one share of their motion that keeps
// every gap between two words of a row within `GapRules`. The motion keeps
// its shape; only its reach shrinks, and only on the frames where it would
// have run two words together.
//
// The words are the text's (`word_spans`: its spaces part them), never cut
// from the ink: a mark typed after a space stands in a gap, and a symbol's
// side bearings can leave a hole inside a word wider than a space.
#pragma once

#include <limits>
#include <span>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// No bound on how wide a gap between words may open.
inline constexpr double kAnyGap = std::numeric_limits<double>::infinity();

// How far a gap between words may close, and open, as the letters either
// side of it move: as shares of its width at rest, for the size the two words
// are drawn at. A gap that also opens far is kept from closing further than
// it opened: a line that never rests is read against any of its frames.
struct GapRules {
    double narrowest = 0.6;
    double widest = kAnyGap;
    // The share a gap keeps of its lead at rest over the widest hole inside
    // either word (where at rest it is wider than those holes).
    double lead = 0.1;
    // Whether letters still fainter than read (on their way in or out) are
    // brought back with the rest, so that a letter coming in moves as its
    // neighbours do; else they keep their poses (a letter flying in from
    // afar arrives as it would).
    bool faint_too = false;
    // Whether the lead is kept over each word's holes on its own: a word
    // whose letters touch at rest keeps the gap beside it wider than any
    // hole the motion opens inside it, even where the word across the gap
    // has holes at rest as wide as the gap (else the widest hole of either
    // word is read, and none where the gap is not wider than it at rest).
    bool each_word = false;
};

// The bounds of a motion that comes to rest: a gap never closes to much
// more than half its width.
inline constexpr GapRules kHeldGaps{};
// The band of a motion that never rests (a swing, a tremble): a gap between
// words, read against any other frame, never falls to half of it.
inline constexpr GapRules kRestlessGaps{0.7, 1.3, 0.1, false};
// Letters lifted, swollen or leant on their own, every letter shown moving
// as its neighbours: a gap keeps more than half its width, so that it also
// keeps half of what it is on a frame where the motion has widened it, and
// half its lead over the holes inside the words.
inline constexpr GapRules kInkGapKept{0.7, kAnyGap, 0.5, true};

// The largest share (0..1) of `poses` (a pose for each glyph of `glyphs`)
// that keeps the words of every row apart by `rules`, read on the letters
// posed at kReadOpacity or more: 1 where the whole motion does.
double ink_apart_share(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses,
                       const GapRules& rules = kHeldGaps);

// `poses` damped to `ink_apart_share`: the letters posed at kReadOpacity or
// more, or with `rules.faint_too` every pose (its move, swell and turn, not
// its opacity).
void keep_ink_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses,
                    const GapRules& rules = kHeldGaps);

}  // namespace component::templates::kit
