/*
 * Makes the glyphs of a piece move as one by giving each its lead's pose and shifting its pivot to
 * the piece's. The text overload finds the pieces, then hands over to the other.
 */
#include "component/templates/kit/posed_in_pieces.h"

#include <cstddef>
#include <vector>


namespace component::templates::kit {

void pose_in_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses,
                    PieceSet set) {
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    pose_in_pieces(find_pieces(text, glyphs.first(n), set), poses);
}

void pose_in_pieces(const MovingPieces& pieces, std::span<GlyphPose> poses) {
    const std::size_t n = pieces.lead.size() < poses.size() ? pieces.lead.size() : poses.size();
    // Leads are read from a copy: a lead already handled in `poses` has its own pivot shift added,
    // which its followers would otherwise inherit.
    const std::vector<GlyphPose> own(poses.begin(), poses.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lead = pieces.lead[i];
        if (lead == i && pieces.pivot[i].x == 0 && pieces.pivot[i].y == 0) continue;
        poses[i] = own[lead];
        poses[i].pivot_dx += pieces.pivot[i].x;
        poses[i].pivot_dy += pieces.pivot[i].y;
    }
}

}  // namespace component::templates::kit
