/*
 * Frames a line by its ink from side to side and by its block from top to bottom.
 */
#include "component/templates/kit/words_box.h"

#include "component/templates/kit/padding.h"

namespace component::templates::kit {

scene::Rect words_box(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const auto ink = ink_extent(block, glyphs);
    if (!ink) return {block.x, block.y, block.x + block.width, block.y + block.height};
    // The height ignores the ink, so tall or hanging letters never change it.
    return {ink->left, block.y, ink->right, block.y + block.height};
}

scene::Rect words_box(const LineBlock& block) { return words_box(block, text::placed_glyphs(block.layout)); }

}  // namespace component::templates::kit
