// Wrapped rows kept apart for letters that move sideways. The layout sets
// rows so that a glyph's ink keeps clear of the ink right above and below
// it; a letter carried sideways (a jitter, a drift, an offset copy of the
// line) also meets the ink beside that: a tall mark or a stacked accent of
// the next row that sits, at rest, between two letters of this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "text/text.h"

namespace component::templates::kit {

// `pair(a, b)` for every item `a` of a row and `b` of the row right below
// it, `row(item)` giving an item's row: a row only ever meets the next, so
// a line of many rows is read row by row rather than item against item.
template <class T, class Row, class Pair>
void each_above_the_next(std::span<const T> items, Row row, Pair pair) {
    std::map<std::uint32_t, std::vector<std::size_t>> rows;
    for (std::size_t i = 0; i < items.size(); ++i) rows[row(items[i])].push_back(i);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const auto next = rows.find(it->first + 1);
        if (next == rows.end()) continue;
        for (const std::size_t a : it->second)
            for (const std::size_t b : next->second) pair(items[a], items[b]);
    }
}

// How much further apart, in pixels, the rows of `layout` must be set so
// that no glyph's ink, moved up to `across` pixels either way, comes nearer
// than `gap` to the ink of a glyph in the next row. 0 when they clear.
double sideways_short_by(const text::Layout& layout, double gap, double across);

}  // namespace component::templates::kit
