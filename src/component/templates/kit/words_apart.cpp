#include "component/templates/kit/words_apart.h"

#include <cmath>
#include <cstddef>

#include "component/templates/kit/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Glyph i's advance on its row, as its pose moves and scales it about the
// middle of the advance.
struct Span {
    double left, right;
};
Span posed_advance(const text::PlacedGlyph& g, const GlyphPose& p) {
    const double mid = g.x + g.advance / 2 + p.dx, half = g.advance / 2 * std::abs(p.sx);
    return {mid - half, mid + half};
}

// Moves glyph `carrier` and the marks that ride on it by `dx`.
void move_with_marks(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, std::size_t carrier,
                     double dx) {
    for (std::size_t j = carrier; j < glyphs.size() && j < poses.size(); ++j) {
        if (j != carrier && carrier_of(glyphs, j) != carrier) break;
        poses[j].dx += dx;
    }
}

}  // namespace

void keep_words_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses) {
    const auto words = word_spans(glyphs);
    for (std::size_t w = 1; w < words.size(); ++w) {
        // The last letter before the gap, and the first after it, on one row.
        std::size_t a = words[w - 1].last;
        while (a > words[w - 1].first && glyphs[a].space) --a;
        const std::size_t b = words[w].first;
        if (glyphs[a].space || glyphs[b].space || glyphs[a].row != glyphs[b].row || b >= poses.size()) continue;
        const std::size_t ca = carrier_of(glyphs, a);
        if (!(poses[ca].opacity > 0) || !(poses[b].opacity > 0)) continue;
        const double rest = glyphs[b].x - (glyphs[ca].x + glyphs[ca].advance);
        const double gap = posed_advance(glyphs[b], poses[b]).left - posed_advance(glyphs[ca], poses[ca]).right;
        const double short_by = kGapKept * num::max(rest, 0.0) - gap;
        if (!(short_by > 0)) continue;
        move_with_marks(glyphs, poses, ca, -short_by / 2);
        move_with_marks(glyphs, poses, b, short_by / 2);
    }
}

}  // namespace component::templates::kit
