/*
 * Paints in two passes over the same glyphs rather than sorting, so text order survives within
 * each pass.
 */
#include "component/templates/arriving_beneath.h"

namespace component::templates::kit {

void draw_arriving_beneath(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                           std::span<const GlyphPose> poses, const scene::Color& colour) {
    for (const bool read : {false, true})
        for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i) {
            const GlyphPose& p = poses[i];
            // A NaN opacity fails the first test and is skipped like zero; a glyph with positive
            // opacity is drawn in exactly one pass.
            if (!(p.opacity > 0) || (p.opacity >= kReadOpacity) != read) continue;
            draw_glyph_pivot(scene, block, glyphs[i], at_opacity(colour, p.opacity), p.dx, p.dy, p.sx, p.sy, p.angle,
                             p.pivot_dx, p.pivot_dy);
        }
}

}  // namespace component::templates::kit
