#include "text/draw.h"

namespace text {

std::vector<float> normalized_coords(const std::vector<std::int16_t>& coords) {
    std::vector<float> out;
    out.reserve(coords.size());
    for (auto c : coords) out.push_back(static_cast<float>(c) / 16384.0f);
    return out;
}

void draw(scene::Scene& scene, const Layout& layout, const scene::Affine& transform, const scene::Color& color) {
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            scene::GlyphRun out;
            out.font = run.font;
            out.font_size = run.font_size;
            out.normalized_coords = normalized_coords(run.variation_coords);
            out.transform = transform;
            out.brush = color;
            out.brush_alpha = 1;
            out.hint = true;
            out.glyphs.reserve(run.glyphs.size());
            // Same arithmetic as placed_glyphs, so a glyph drawn alone lands
            // exactly where the whole run puts it.
            double pen = run.offset;
            const double baseline = run.baseline;
            for (const auto& glyph : run.glyphs) {
                out.glyphs.push_back({glyph.id, static_cast<float>(pen + glyph.x_offset),
                                      static_cast<float>(baseline + glyph.y_offset)});
                pen += glyph.advance;
            }
            scene.draw_glyphs(std::move(out));
        }
    }
}

}  // namespace text
