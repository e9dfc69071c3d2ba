/*
 * Measures where a line's visible glyphs lie across the frame, as a whole or row by row, and caps
 * a device's growth at the safe area. Both extents are built glyph by glyph through widen, from
 * advances rather than drawn outlines.
 */
#include "component/templates/kit/padding.h"

#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/safe_area.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// The first glyph sets both edges; starting from 0 instead would stretch the extent to the frame's
// left edge.
void widen(std::optional<GlyphExtent>& ink, const LineBlock& block, const text::PlacedGlyph& g) {
    const double left = block.x + g.x, right = left + g.advance;
    ink = ink ? GlyphExtent{num::min(ink->left, left), num::max(ink->right, right)} : GlyphExtent{left, right};
}

}  // namespace

std::optional<GlyphExtent> ink_extent(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    std::optional<GlyphExtent> ink;
    for (const auto& g : glyphs)
        if (!g.space) widen(ink, block, g);
    // Glyphs without any width count as no ink, so a caller given an extent can divide by its
    // width.
    if (ink && !(ink->right > ink->left)) return std::nullopt;
    return ink;
}

std::vector<std::optional<GlyphExtent>> row_ink_extents(const LineBlock& block,
                                                        std::span<const text::PlacedGlyph> glyphs) {
    // One entry for each line of the layout: a row without ink stays empty but keeps its index.
    std::vector<std::optional<GlyphExtent>> rows(block.layout->lines.size());
    for (const auto& g : glyphs)
        if (!g.space && g.row < rows.size()) widen(rows[g.row], block, g);
    return rows;
}

double fit_growth(const scene::Rect& device, scene::Point centre, double grow, std::uint32_t width,
                  std::uint32_t height) {
    const scene::Rect area = safe_area(width, height);
    // The tighter axis decides, as one factor scales both.
    return num::min(fit_scale(device.x0, device.x1, centre.x, area.x0, area.x1, grow),
                    fit_scale(device.y0, device.y1, centre.y, area.y0, area.y1, grow));
}

}  // namespace component::templates::kit
