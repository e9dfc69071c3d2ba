#include "component/templates/kit/glyph_ink.h"

#include "scene/glyph_outlines.h"
#include "text/draw.h"

namespace component::templates::kit {

namespace {

// A mark has no advance of its own; letter spacing may give it a little.
// The narrowest letters (i, l, a full stop) take a fifth of an em or more.
constexpr double kMarkAdvance = 0.12;

bool is_mark(const text::PlacedGlyph& g) { return !g.space && g.advance < kMarkAdvance * g.font_size; }

}  // namespace

std::optional<scene::Rect> glyph_ink(const LineBlock& block, const text::PlacedGlyph& g) {
    const auto outline = scene::glyph_outline(g.font, text::normalized_coords(g.variation_coords), g.glyph_id);
    if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) return std::nullopt;
    const double k = g.font_size / outline->units_per_em, x = block.x + g.x, y = block.y + g.y;
    // Font units are y-up; the frame is y-down.
    return scene::Rect{x + outline->bounds.x0 * k, y - outline->bounds.y1 * k, x + outline->bounds.x1 * k,
                       y - outline->bounds.y0 * k};
}

std::size_t carrier_of(std::span<const text::PlacedGlyph> glyphs, std::size_t i) {
    if (i >= glyphs.size() || !is_mark(glyphs[i])) return i;
    const auto row = glyphs[i].row;
    const auto letter = [&](std::size_t k) { return glyphs[k].row == row && !is_mark(glyphs[k]); };
    std::size_t before = i, after = i;
    while (before > 0 && glyphs[before - 1].row == row && !letter(before)) --before;
    while (after + 1 < glyphs.size() && glyphs[after + 1].row == row && !letter(after)) ++after;
    const bool has_before = letter(before), has_after = letter(after);
    // Glyphs run left to right: a right-to-left script's mark comes before
    // the letter it sits on. The mark's ink says which letter that is.
    if (has_after) {
        const auto ink = glyph_ink(LineBlock{}, glyphs[i]);
        const double middle = ink ? (ink->x0 + ink->x1) / 2 : glyphs[i].x;
        const auto& a = glyphs[after];
        if (!has_before || (middle >= a.x && middle <= a.x + a.advance)) return after;
    }
    return has_before ? before : i;
}

}  // namespace component::templates::kit
