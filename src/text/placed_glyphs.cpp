/*
 * Walks the lines and their runs with a pen that starts at each run's offset and moves on by each
 * glyph's advance; a glyph's own offsets shift where it is put but not the pen.
 */
#include "text/placed_glyphs.h"

namespace text {

std::vector<PlacedGlyph> placed_glyphs(const Layout& layout) {
    std::size_t count = 0;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs) count += run.glyphs.size();

    std::vector<PlacedGlyph> out;
    out.reserve(count);
    std::uint32_t row = 0;
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            double pen = run.offset;
            const double baseline = run.baseline;
            for (const auto& glyph : run.glyphs) {
                out.push_back({run.variation_coords, run.font, pen + glyph.x_offset, baseline + glyph.y_offset,
                               glyph.advance, glyph.id, run.font_size, glyph.space, row, glyph.cluster});
                pen += glyph.advance;
            }
        }
        // A line without glyphs still counts, so row stays the line's index in layout.lines.
        ++row;
    }
    return out;
}

}  // namespace text
