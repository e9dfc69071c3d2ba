// Wrapped rows keep apart: members that wave rows up and down, drop a copy
// under the line or widen its spacing must not lay one row's letters over
// another's, nor leave the frame, on any frame of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <string>
#include <vector>

#include "pack_manifest.h"
#include "scene/glyph_outlines.h"

namespace {

struct Ink {
    scene::Rect box;
    std::uint32_t glyph;
    double x;  // the run's origin x: a copy of a glyph at its own place is no collision
};

// How many baselines the glyphs drawn sit on.
std::size_t rows_of(const scene::Scene& s) {
    std::vector<long> ys;
    for (const auto& g : template_test::commands_of<scene::DrawGlyphs>(s))
        for (const auto& glyph : g.run.glyphs) ys.push_back(std::lround(g.run.transform.apply({glyph.x, glyph.y}).y));
    std::sort(ys.begin(), ys.end());
    return static_cast<std::size_t>(std::unique(ys.begin(), ys.end()) - ys.begin());
}

std::vector<Ink> inks(const scene::Scene& s) {
    std::vector<Ink> out;
    for (const auto& g : template_test::commands_of<scene::DrawGlyphs>(s)) {
        const auto* colour = std::get_if<scene::Color>(&g.run.brush);
        if (!colour || colour->a * g.run.brush_alpha < 0.1f) continue;
        for (const auto& glyph : g.run.glyphs) {
            const auto outline = scene::glyph_outline(g.run.font, g.run.normalized_coords, glyph.id);
            if (!outline || outline->path.empty()) continue;
            const double k = g.run.font_size / outline->units_per_em;
            const auto t = g.run.transform * scene::Affine::translate(glyph.x, glyph.y) * scene::Affine::scale(k, -k);
            out.push_back({template_test::transformed_box(t, outline->bounds), glyph.id, g.run.transform.apply({glyph.x, 0}).x});
        }
    }
    return out;
}

// Two glyphs on different rows (or a copy below its row) whose ink crosses:
// their middles apart by more than a quarter of a letter's height, their ink
// boxes overlapping by more than a couple of pixels down and more than a
// sixth of the narrower across (a copy's neighbour may touch it at the side).
bool collide(const Ink& a, const Ink& b) {
    if (a.glyph == b.glyph && std::abs(a.x - b.x) < 1) return false;
    const double h = std::max(a.box.y1 - a.box.y0, b.box.y1 - b.box.y0);
    if (std::abs((a.box.y0 + a.box.y1) - (b.box.y0 + b.box.y1)) / 2 <= 0.25 * h) return false;
    const double w = std::min(a.box.x1 - a.box.x0, b.box.x1 - b.box.x0);
    return std::min(a.box.x1, b.box.x1) - std::max(a.box.x0, b.box.x0) > std::max(2.0, w / 6) &&
           std::min(a.box.y1, b.box.y1) - std::max(a.box.y0, b.box.y0) > 2;
}

TEST(RowsApart, WrappedRowsNeverCrossOrLeaveTheFrame) {
    struct Case {
        const char* id;
        const char* text;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"wv-flag", "夜空に浮かぶ月を見上げて、君の名前をそっと呼んだ", 1080, 1920},
        {"wv-flag", "Tonight I keep running back to you, running back to you", 1080, 1080},
        {"wv-ocean", "夜空に浮かぶ月を見上げて、君の名前をそっと呼んだ", 1080, 1920},
        {"wv-ocean", "Tonight I keep running back to you, running back to you", 1920, 1080},
        {"nw-two-deck", "Tonight I keep running back to you, running back to you", 1080, 1920},
        {"nw-two-deck", "Every single window on this street is shining like a silver coin", 1920, 1080},
        {"cm-twilight-track", "Every single window on this street is shining like a silver coin in the rain", 1080,
         1080},
        {"cm-twilight-track", "Tonight I keep running back to you, running back to you", 1080, 1920},
    };
    text::FontCtx fonts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.text + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        int crossed = 0, outside = 0;
        std::size_t fewest_rows = 1000, most_rows = 0;
        for (std::uint32_t frame = 2; frame < 240; frame += 7) {
            auto l = template_test::member_line(fonts, c.id, c.text, frame, 240, model::LineKind::Chorus);
            l.width = c.width;
            l.height = c.height;
            const auto scene = template_test::draw_member(c.id, l);
            const auto drawn = inks(scene);
            if (std::string_view(c.id) == "cm-twilight-track" && !drawn.empty()) {
                fewest_rows = std::min(fewest_rows, rows_of(scene));
                most_rows = std::max(most_rows, rows_of(scene));
            }
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                const auto& b = drawn[i].box;
                if (b.x0 < -2 || b.y0 < -2 || b.x1 > c.width + 2 || b.y1 > c.height + 2) ++outside;
                for (std::size_t j = i + 1; j < drawn.size(); ++j) crossed += collide(drawn[i], drawn[j]);
            }
        }
        EXPECT_EQ(crossed, 0);
        EXPECT_EQ(outside, 0);
        // The widening spacing keeps the rows it was laid out in.
        if (std::string_view(c.id) == "cm-twilight-track") EXPECT_EQ(fewest_rows, most_rows);
    }
}

}  // namespace
