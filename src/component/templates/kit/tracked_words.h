// Letter spacing opened as a reader reads. In most scripts the layout opens
// it between clusters, so a letter keeps its marks; in a script whose letters
// join (moving_pieces.h) spacing between letters would pull its words apart
// into loose letters and syllables, so the line is laid out without it and
// its words are moved apart instead: each word of a row out from the row's
// middle by the spacing for every gap between words on its way there.
#pragma once

#include <span>
#include <string_view>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// The letter spacing, in pixels, to lay `text` out with for a member that
// tracks it by `spacing`: none where its script joins its letters.
float spacing_laid_out(std::string_view text, float spacing);

// What the layout leaves out: where the script of `text` joins its letters,
// each glyph of `glyphs` (a pose of `poses` each) moved across by `spacing`
// pixels for every gap between words from its row's middle to it; nothing
// otherwise.
void track_joined_words(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double spacing,
                        std::span<GlyphPose> poses);

// A line laid out once at its resting spacing (spacing_laid_out(text,
// `rest`)) and tracked to `spacing` by moving its pieces: each glyph moved
// across by the difference for every step from its row's middle to it, so
// that its rows keep their words however far the tracking opens or closes.
// Both spacings are pixels at the size asked; `set` is the size the line
// was set at over that (set_ratio), as the layout scaled its spacing: a line
// set smaller to fit is tracked by as much less, or closing it would run
// its letters over each other and its words together. A glyph drawn on
// another's ink (a mark typed after a space) is posed as that glyph.
void track_from_rest(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double spacing, double rest,
                     double set, std::span<GlyphPose> poses);

}  // namespace component::templates::kit
