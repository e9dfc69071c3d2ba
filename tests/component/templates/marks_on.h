// The one mark finder of the template checks: which glyph of a frame is a
// mark drawn on which letter, read from the ink alone, so that a mark the
// shaper set apart from its letter (a Zalgo stroke typed after a space, a
// comma tucked under a script letter's tail) is found wherever the text put
// it. Marks the text gives its letters are the kit's (reading_units.h reads
// them from the line's letters); this finds the ones only the ink tells. A
// glyph the text gives as a letter of its own, with its advance, is never
// a mark: a narrow letter kerned into a wide one's tail is read as a letter.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "util/numeric.h"

namespace template_test {

// A glyph's ink box on screen, where it stands and what it is.
struct InkBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double baseline = 0;  // its pen's height
    double em = 0;        // its size on screen
    bool spacing = true;  // the pen moves past it (a letter, or a mark the font gives an advance)
    std::uint64_t font = 0;
    std::uint32_t id = 0;
    bool letter = false;  // the text's own letter with an advance: never a mark, however its ink lies
    double middle() const { return (x0 + x1) / 2; }
};

// A mark is narrower than this share of its letter.
inline constexpr double kMarkNarrower = 0.7;
// Set over or under its letter, a spacing mark shares at most this share of
// its own height with the letter's ink (a narrow letter kerned under a wide
// one shares most of it); a mark without advance may be drawn through it.
inline constexpr double kMarkBeside = 0.5;

// Each mark's index with its letter's: a glyph narrower than a glyph of its
// row (baselines within half the letter's em), its middle over that glyph's
// ink, the nearest such by middles; never a glyph of the same font and id.
inline std::vector<std::pair<std::size_t, std::size_t>> marks_on(const std::vector<InkBox>& g) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t m = 0; m < g.size(); ++m) {
        const InkBox& a = g[m];
        if (a.letter) continue;
        const double x = a.middle(), high = a.y1 - a.y0;
        std::optional<std::size_t> best;
        for (std::size_t c = 0; c < g.size(); ++c) {
            const InkBox& b = g[c];
            if (c == m || (b.font == a.font && b.id == a.id)) continue;
            if (!(std::fabs(b.baseline - a.baseline) <= 0.5 * b.em)) continue;
            if (!(x > b.x0 && x < b.x1) || !(a.x1 - a.x0 < kMarkNarrower * (b.x1 - b.x0))) continue;
            const double overlap = num::min(a.y1, b.y1) - num::max(a.y0, b.y0);
            if (a.spacing && overlap > kMarkBeside * high) continue;
            if (!best || std::fabs(b.middle() - x) < std::fabs(g[*best].middle() - x)) best = c;
        }
        if (best) out.emplace_back(m, *best);
    }
    return out;
}

}  // namespace template_test
