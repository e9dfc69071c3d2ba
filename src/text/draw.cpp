#include "text/draw.h"

#include "scene/glyph_cull.h"
#include "text/glyph_boxes_p.h"

namespace text {

namespace {

// The recording keeps a glyph whose widened ink box comes within this many
// pixels of the cull box; one more covers rounding.
constexpr double kReachMargin = 2 + 1;

// A run's command with every setting but its glyphs.
scene::GlyphRun run_command(const GlyphRun& run, const scene::Affine& transform, const scene::Color& color) {
    scene::GlyphRun out;
    out.font = run.font;
    out.font_size = run.font_size;
    out.normalized_coords = normalized_coords(run.variation_coords);
    out.transform = transform;
    out.brush = color;
    out.brush_alpha = 1;
    out.hint = true;
    return out;
}

// Appends glyphs [first, end) of `run`, the first at pen x `pen`. The same
// arithmetic as placed_glyphs, so a glyph drawn alone lands exactly where
// the whole run puts it.
void add_glyphs(scene::GlyphRun& out, const GlyphRun& run, std::size_t first, std::size_t end, double pen) {
    for (std::size_t i = first; i < end; ++i) {
        const Glyph& glyph = run.glyphs[i];
        const scene::Point at = detail::glyph_origin(glyph, pen, run.baseline);
        out.glyphs.push_back({glyph.id, static_cast<float>(at.x), static_cast<float>(at.y)});
        pen += glyph.advance;
    }
}

// Whether the recording of `scene` culls glyphs, asked with one glyph of
// `font` far outside any frame. Passing over glyphs is sound only then:
// elsewhere (a scene drawn for another use) every glyph is drawn.
bool culling(const scene::Scene& scene, const scene::Font& font) {
    scene::GlyphRun probe;
    probe.font = font;
    probe.font_size = 1;
    probe.transform = scene::Affine::translate(-1e12, -1e12);
    probe.glyphs = {scene::Glyph{0, 0, 0}};
    return scene::detail::culled(scene, probe);
}

}  // namespace

std::vector<float> normalized_coords(const std::vector<std::int16_t>& coords) {
    std::vector<float> out;
    out.reserve(coords.size());
    for (auto c : coords) out.push_back(static_cast<float>(c) / 16384.0f);
    return out;
}

void draw(scene::Scene& scene, const Layout& layout, const scene::Affine& transform, const scene::Color& color) {
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            scene::GlyphRun out = run_command(run, transform, color);
            out.glyphs.reserve(run.glyphs.size());
            add_glyphs(out, run, 0, run.glyphs.size(), run.offset);
            scene.draw_glyphs(std::move(out));
        }
    }
}

void draw_within(scene::Scene& scene, const SharedLayout& layout, const scene::Affine& transform,
                 const scene::Color& color, const scene::Rect& visible) {
    const auto& lines = layout->lines;
    if (lines.empty() || lines.front().runs.empty() || !culling(scene, lines.front().runs.front().font)) {
        draw(scene, layout, transform, color);
        return;
    }
    const auto& boxes = layout.glyph_boxes();
    // None yet: the layout's first draw.
    if (boxes.size() != lines.size()) {
        draw(scene, layout, transform, color);
        return;
    }
    const auto reaches = [&](const detail::InkBox& box) {
        return detail::reaches(box, transform, visible, kReachMargin);
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (!reaches(boxes[l].box)) continue;
        for (std::size_t r = 0; r < lines[l].runs.size(); ++r) {
            const detail::RunBoxes& run_boxes = boxes[l].runs[r];
            if (!reaches(run_boxes.box)) continue;
            const GlyphRun& run = lines[l].runs[r];
            scene::GlyphRun out = run_command(run, transform, color);
            for (const detail::SpanBox& span : run_boxes.spans)
                if (reaches(span.box)) add_glyphs(out, run, span.first, span.end, span.pen);
            // A run left without glyphs is one the recording drops whole;
            // one in a font that cannot be read has an unbounded box and is
            // kept as it is.
            if (out.glyphs.empty() && !run.glyphs.empty()) continue;
            scene.draw_glyphs(std::move(out));
        }
    }
}

}  // namespace text
