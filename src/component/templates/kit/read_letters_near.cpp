/*
 * Shortens the sideways moves of letters shown strongly enough to be read, leaving fainter ones in
 * flight.
 */
#include "component/templates/kit/read_letters_near.h"

#include <cstddef>
#include <vector>

#include "component/templates/kit/neighbours_near.h"

namespace component::templates::kit {

void keep_read_letters_near(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, double share) {
    // Faint letters are hidden in a copy only, so that neighbour_factor passes over them while
    // their real opacity stays as it was.
    std::vector<GlyphPose> read(poses.begin(), poses.end());
    for (GlyphPose& p : read)
        if (p.opacity < kReadOpacity) p.opacity = 0;
    const double factor = neighbour_factor(glyphs, read, share);
    if (!(factor < 1)) return;
    for (std::size_t i = 0; i < poses.size(); ++i)
        if (poses[i].opacity >= kReadOpacity) poses[i].dx *= factor;
}

}  // namespace component::templates::kit
