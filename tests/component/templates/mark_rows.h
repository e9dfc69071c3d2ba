// The height each glyph's row is read at where rows are told apart by their
// baselines. A letter's pen stands on its row's baseline; a mark's pen is
// set off it wherever the font hangs the mark on its letter (an Arabic
// fatha's a fifth of an em below the baseline), so a mark is read at its
// row's baseline at rest moved as far as the mark itself has moved from its
// place: a copy of the line dropped whole keeps its marks on its letters'
// row, and a mark dropped alone onto another row is read on that row.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "../ink_reader.h"
#include "rest_rows.h"

namespace template_test {

// Whether glyph `g` takes no room of its own along its row: a mark.
inline bool takes_no_room(const component::testing::ink::ShownGlyph& g) { return !(g.advance > 0.02 * g.size); }

// Each glyph of `r` (its counterparts at rest `at_rest`, as RestRows gives
// them): its pen's height, or for a mark with a counterpart, the baseline of
// that counterpart's row moved as far as the mark stands from it.
inline std::vector<double> row_heights(const component::testing::ink::Reading& r,
                                       const std::vector<std::optional<std::size_t>>& at_rest, const RestRows& rest) {
    std::vector<double> out;
    out.reserve(r.glyphs.size());
    for (std::size_t i = 0; i < r.glyphs.size(); ++i) {
        const auto& g = r.glyphs[i];
        const auto k = i < at_rest.size() ? at_rest[i] : std::nullopt;
        if (!k || !takes_no_room(g)) {
            out.push_back(g.origin.y);
            continue;
        }
        const double moved = g.origin.y - rest.reading().glyphs[*k].origin.y;
        out.push_back(rest.baseline(rest.row(*k)) + moved);
    }
    return out;
}

}  // namespace template_test
