/*
 * Limits growth so that ink stays inside an area, for a whole line scaled about the frame centre
 * and for single glyphs scaled in their poses. Both measure the extent at rest and let `fit_scale`
 * lower the factor for each axis; the glyph pass edits the poses in place.
 */
#include "component/templates/kit/scales_inside.h"

#include <cstddef>
#include <limits>

#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

double fit_beat_scale(const LineBlock& block, double scale, std::uint32_t width, std::uint32_t height,
                      ScaleAxes axes) {
    // An empty layout leaves here, before the infinite starting bounds below could reach
    // `fit_scale`.
    if (!(scale > 1) || block.layout->empty()) return scale;
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (const auto& line : block.layout->lines) {
        left = num::min(left, block.x + line.offset);
        right = num::max(right, block.x + line.offset + line.width);
    }
    // The rows' ink as well: it can reach past a row's advances and box.
    double top = block.y, bottom = block.y + block.height;
    if (const auto ink = line_ink(block, block.layout.glyphs())) {
        left = num::min(left, ink->x0);
        right = num::max(right, ink->x1);
        top = num::min(top, ink->y0);
        bottom = num::max(bottom, ink->y1);
    }
    const scene::Rect area = hair_inside_safe_area(width, height);
    // A right edge 300 pixels from the centre with 470 pixels of room holds the factor to about
    // 1.57.
    double k = fit_scale(left, right, width / 2.0, area.x0, area.x1, scale);
    // One factor serves both axes, so the tighter one decides; `Horizontal` leaves the height
    // unchecked.
    if (axes == ScaleAxes::Both) k = num::min(k, fit_scale(top, bottom, height / 2.0, area.y0, area.y1, scale));
    return k;
}

void keep_scales_inside(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::span<GlyphPose> poses, const scene::Rect& area) {
    if (glyphs.empty() || block.layout->lines.empty()) return;
    const std::size_t last_row = block.layout->lines.size() - 1;
    for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i) {
        GlyphPose& p = poses[i];
        if (!(p.opacity > 0) || !(p.sx > 1 || p.sy > 1)) continue;
        const auto& g = glyphs[i];
        // Row ends are found by comparing neighbours in the span, so a row's glyphs must stand
        // together in it. Testing both ends of the span first keeps the neighbour lookups in
        // range.
        const bool row_end = i == 0 || i + 1 == glyphs.size() || glyphs[i - 1].row != g.row ||
                             glyphs[i + 1].row != g.row;
        const bool edge_row = g.row == 0 || g.row >= last_row;
        if (!row_end && !edge_row) continue;
        const auto ink = glyph_ink(block, g);
        if (!ink) continue;
        // The scale's centre is the middle of the advance on the glyph's baseline origin, shifted
        // by the pivot and the pose's offset; the ink edges below get the same offset, so the fit
        // is made where the glyph is drawn.
        const double cx = block.x + g.x + g.advance / 2 + p.pivot_dx + p.dx;
        const double cy = block.y + g.y + p.pivot_dy + p.dy;
        if (p.sx > 1)
            p.sx = fit_scale(ink->x0 + p.dx, ink->x1 + p.dx, cx, area.x0 + kEdgeHair, area.x1 - kEdgeHair, p.sx);
        if (p.sy > 1)
            p.sy = fit_scale(ink->y0 + p.dy, ink->y1 + p.dy, cy, area.y0 + kEdgeHair, area.y1 - kEdgeHair, p.sy);
    }
}

}  // namespace component::templates::kit
