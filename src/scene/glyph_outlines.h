// Glyph outlines from HarfBuzz, cached per font, glyph and variation
// coordinates. Shared by every replay thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <span>

#include "scene/scene.h"

namespace scene {

struct GlyphOutline {
    Path path;                  // font units, y up
    Rect bounds;                // of the path's points, font units, y up
    double units_per_em = 1000;
    double advance = 0;         // how far the pen moves past it, font units (0 for most marks)
    // A colour glyph (an emoji font's picture) is drawn from its PNG image,
    // stretched over `bounds`; its path is then that box, so that whoever
    // measures ink sees the picture's extent. Null for an outline glyph.
    std::shared_ptr<const std::vector<uint8_t>> png;
};

// The outline of `glyph` in `font` at the normalised coordinates `coords`;
// null when the font cannot be read. An empty glyph has an empty path.
std::shared_ptr<const GlyphOutline> glyph_outline(const Font& font, std::span<const float> coords, uint32_t glyph);

// The box holding every glyph of the font (its 'head' table), in ems, y up;
// none when the font cannot be read.
std::optional<Rect> font_ink_bounds(const Font& font);

// Drops every cached face and outline (the fonts stay owned by their holders).
void clear_glyph_cache();

}  // namespace scene
