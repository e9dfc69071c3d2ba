// A layout flattened into individually positioned glyphs, for per-letter
// animation.
#pragma once

#include <cstdint>
#include <vector>

#include "text/layout.h"

namespace text {

struct PlacedGlyph {
    std::vector<std::int16_t> variation_coords;  // the run's; empty for static fonts
    scene::Font font;
    double x = 0;        // glyph origin in layout coordinates
    double y = 0;        // the line's baseline plus the glyph's own y offset
    double advance = 0;
    std::uint32_t glyph_id = 0;
    float font_size = 0;
    bool space = false;      // shaped from white space: it leaves no ink
    std::uint32_t row = 0;   // the layout line it sits on, from 0 at the top
    std::int32_t cluster = 0;  // the layout glyph's: its place in the text, rising in reading order
};

// Glyphs left to right within each line, lines top to bottom (on screen, not
// in reading order: `cluster` gives that).
std::vector<PlacedGlyph> placed_glyphs(const Layout& layout);

}  // namespace text
