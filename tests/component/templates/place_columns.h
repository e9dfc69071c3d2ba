// Letters that drop or rise straight onto their places: each glyph of a
// frame drawn in the column of a place of its kind at rest, at the size it
// has there, however far above or below it. A reading of such a frame that
// takes a glyph for the letter of a place out of its column (a line typed so
// far, spelt by the order drawn: a later word still falling, drawn beneath
// the words landed, its sign then read as moved at the cut) misreads it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "../ink_reader.h"
#include "letters_paired.h"
#include "rest_rows.h"

namespace template_test {

// Whether every glyph of `now` stands in the column of a place of its font
// and id at rest, its size within `sized` ems of that place's, while `pairs`
// (now's glyph, its place) take one of them for the letter of a place more
// than `far` ems across from it (not one a line caught mid-motion at rest
// sets a little aside).
inline bool read_off_their_columns(const component::testing::ink::Reading& now, const RestRows& rest,
                                   const std::vector<std::pair<std::size_t, std::size_t>>& pairs, double sized,
                                   double far) {
    const auto& at = rest.reading().glyphs;
    const bool in_columns = std::all_of(now.glyphs.begin(), now.glyphs.end(), [&](const auto& g) {
        const auto& ks = rest.like(g.font, g.id);
        return std::any_of(ks.begin(), ks.end(), [&](std::size_t k) {
            return in_column_of(g, at[k]) && std::fabs(g.em - at[k].em) <= sized * at[k].em;
        });
    });
    return in_columns && std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
               return !(std::fabs(now.glyphs[p.first].origin.x - at[p.second].origin.x) <= far * at[p.second].em);
           });
}

}  // namespace template_test
