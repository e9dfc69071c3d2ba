// A frame's glyphs grouped into the rows a reader reads, top to bottom, each
// following its letters' baselines as drawn (row_lines.h): a row leaning
// along an arc, its ends more than half an em apart up and down, is one
// row, not two level bands read one after the other (its far end's letters
// read first, so that a line coming in in reading order reads as coming in
// from its middle).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "../ink_reader.h"
#include "row_lines.h"

namespace template_test {

// The rows of glyphs `is` of `glyphs`, top row first, each in the order of
// `is`. Rows are told apart by the size most of the letters (the glyphs the
// pen moves past, `spacing`) are drawn at, not by one letter still growing
// in: half that size off each other's baselines; the other glyphs are of the
// row of the letter they stand on. Where `is` holds no letter its glyphs
// stand for them.
template <class Spacing>
std::vector<std::vector<std::size_t>> rows_as_drawn(const std::vector<component::testing::ink::ShownGlyph>& glyphs,
                                                    const std::vector<std::size_t>& is, Spacing&& spacing) {
    std::vector<std::size_t> letters;
    std::vector<double> ems;
    for (const std::size_t i : is)
        if (spacing(glyphs[i])) letters.push_back(i), ems.push_back(glyphs[i].em);
    if (letters.empty())
        for (const std::size_t i : is) letters.push_back(i), ems.push_back(glyphs[i].em);
    if (letters.empty()) return {};
    // The upper of the two middles of an even count.
    const auto mid = ems.begin() + static_cast<std::ptrdiff_t>(ems.size() / 2);
    std::nth_element(ems.begin(), mid, ems.end());
    const RowLines lines(glyphs, letters, 0.5 * *mid);
    std::vector<std::vector<std::size_t>> rows(lines.baselines().size());
    for (const std::size_t i : is) rows[lines.row_of(i)].push_back(i);
    return rows;
}

}  // namespace template_test
