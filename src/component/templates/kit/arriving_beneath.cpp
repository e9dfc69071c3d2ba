/*
 * Draws a line so that letters still in flight lie under those already read. A pose's distance
 * from its place sets a ceiling on its opacity, and the drawing then runs over the glyphs twice,
 * faint poses first. Because the second pass paints over the first, the opacities have to be final
 * before drawing starts.
 */
#include "component/templates/kit/arriving_beneath.h"

#include <cmath>

#include "util/numeric.h"

namespace component::templates::kit {

double off_place(const GlyphPose& pose, double em) {
    // The floor of 1 keeps the division finite for a zero or negative size.
    const double e = num::max(em, 1.0);
    return (std::hypot(pose.dx, pose.dy) + 0.5 * e * num::max(std::fabs(pose.angle) - kFreeTurn, 0.0)) / e;
}

double first_reaching(const anim::SpringConfig& spring, double fps, double frames, double level) {
    // With `frames` at 20 the frames tried are 0 to 79, and 80 means the level was never reached.
    for (double t = 0; t < 4 * frames; ++t)
        if (anim::spring(spring, t, fps, frames) >= level) return t;
    return 4 * frames;
}

void faint_in_flight(std::span<GlyphPose> poses, double em) {
    // At 0.25 em off the ceiling is 1.5 - 1 = 0.5, at 0.125 em it is 1. Taking the minimum means a
    // pose already fainter is never brightened.
    for (GlyphPose& p : poses) p.opacity = num::min(p.opacity, num::clamp(1.5 - off_place(p, em) / kNearPlace, 0.0, 1.0));
}

void draw_arriving_beneath(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                           std::span<const GlyphPose> poses, const scene::Color& colour) {
    for (const bool read : {false, true})
        for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i) {
            const GlyphPose& p = poses[i];
            // Each visible pose matches `read` in exactly one pass, so no glyph is drawn twice.
            if (!(p.opacity > 0) || (p.opacity >= kReadOpacity) != read) continue;
            draw_glyph_pivot(scene, block, glyphs[i], at_opacity(colour, p.opacity), p.dx, p.dy, p.sx, p.sy, p.angle,
                             p.pivot_dx, p.pivot_dy);
        }
}

void draw_kept_beneath(scene::Scene& scene, const LineCtx& ctx, const LineLook& look, Motion motion) {
    const auto line = open_kept_line(scene, ctx, look, motion);
    if (!line || line->glyphs.empty()) return;
    std::vector<GlyphPose> poses;
    kept_poses(ctx, *line, motion, poses);
    draw_arriving_beneath(scene, line->block, line->glyphs, poses, config_color(ctx.config, "textColor"));
}

}  // namespace component::templates::kit
