/*
 * Runs glyph poses through the gap rules a keeper switches on, each later rule working on poses
 * the earlier ones may have changed.
 */
#include "component/templates/kit/gaps.h"

#include <vector>

namespace component::templates::kit {

void keep_gaps(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapKeeper& keeper) {
    if (keeper.read_near > 0) keep_read_letters_near(glyphs, poses, keeper.read_near);
    if (keeper.neighbours > 0) keep_neighbours_near(glyphs, poses, keeper.neighbours);
    if (keeper.words) keep_words_apart(glyphs, poses);
    if (keeper.ink) keep_ink_apart(glyphs, poses, *keeper.ink);
}

void keep_gaps_drawn(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapKeeper& keeper,
                     double seen_from) {
    // The real opacities are set aside because the rules read them to decide which letters count.
    std::vector<double> opacity(poses.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        opacity[i] = poses[i].opacity;
        // Fully hidden letters stay hidden even when `seen_from` is 0.
        if (poses[i].opacity > 0 && poses[i].opacity >= seen_from) poses[i].opacity = 1;
    }
    keep_gaps(glyphs, poses, keeper);
    for (std::size_t i = 0; i < poses.size(); ++i) poses[i].opacity = opacity[i];
}

}  // namespace component::templates::kit
