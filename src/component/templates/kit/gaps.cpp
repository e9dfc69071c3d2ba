#include "component/templates/kit/gaps.h"

namespace component::templates::kit {

void keep_gaps(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapKeeper& keeper) {
    if (keeper.read_near > 0) keep_read_letters_near(glyphs, poses, keeper.read_near);
    if (keeper.neighbours > 0) keep_neighbours_near(glyphs, poses, keeper.neighbours);
    if (keeper.words) keep_words_apart(glyphs, poses);
    if (keeper.ink) keep_ink_apart(glyphs, poses, *keeper.ink);
}

}  // namespace component::templates::kit
