// The one gap keeper: what a member passes its letters' poses through, before
// they are drawn and read for room, so that a line moved letter by letter still
// reads as its words. Each case is one reading of a gap (its own file holds
// the rule); a preset names the cases a kind of motion needs, and they always
// run in one order: the moves across of the letters read kept near each other
// (read_letters_near.h), every move shortened so that neighbours keep near
// (neighbours_near.h), the gaps between words held open by the letters'
// advances (words_apart.h), and last by the letters' ink (ink_apart.h).
//
//   kit::keep_gaps(glyphs, poses, kit::kGapsRestless);  // a swing that never rests
//   kit::keep_gaps(glyphs, poses, {.words = true, .ink = kit::kRestlessGaps});
#pragma once

#include <optional>
#include <span>

#include "component/templates/kit/ink_apart.h"
#include "component/templates/kit/neighbours_near.h"
#include "component/templates/kit/read_letters_near.h"
#include "component/templates/kit/words_apart.h"

namespace component::templates::kit {

struct GapKeeper {
    // The share of the narrowest gap between words within which the letters
    // shown at kReadOpacity or more keep near their neighbours, moving
    // across (`keep_read_letters_near`); 0 leaves them be.
    double read_near = 0;
    // The share within which every two neighbours keep near, by every move
    // shortened alike (`keep_neighbours_near`); 0 leaves them be.
    double neighbours = 0;
    // Whether every gap between words keeps kGapKept of its width read by
    // the letters' advances (`keep_words_apart`).
    bool words = false;
    // The bounds of every gap between words read by the letters' ink
    // (`keep_ink_apart`); none leaves them unread.
    std::optional<GapRules> ink = std::nullopt;
};

// Letters that come to rest: their ink never closes a gap to much more than half.
inline constexpr GapKeeper kGapsHeld{.ink = kHeldGaps};
// A motion that never rests (a swing, a tremble): gaps held in a band about their width.
inline constexpr GapKeeper kGapsRestless{.ink = kRestlessGaps};
// Letters lifted, swollen or leant on their own, every letter shown moving as its neighbours.
inline constexpr GapKeeper kGapsInkKept{.ink = kInkGapKept};
// Letters that move across on their own: gaps read by their advances only.
inline constexpr GapKeeper kGapsByAdvance{.words = true};
// Letters that each move their own way (a jitter): neighbours kept near, then gaps by advances.
inline constexpr GapKeeper kGapsNeighbours{.neighbours = kNeighbourShare, .words = true};

// `poses` (a pose for each glyph of `glyphs`) passed through the cases `keeper` names, in their order.
void keep_gaps(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapKeeper& keeper);

// `keep_gaps` with every letter drawn, however faint (or from `seen_from`
// where that is above nothing), read as one at full strength, each keeping
// its own opacity: a letter coming in or going is seen long before the gap
// keeper reads it, and a line that never rests is read as it fades in and out.
void keep_gaps_drawn(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapKeeper& keeper,
                     double seen_from = 0);

}  // namespace component::templates::kit
