// Ways the readability check (reading_units.h) tells which letter of the
// line at rest a glyph drawn on a frame is, where the order drawn does not
// tell it: each pairs what it can tell of a frame's glyphs `js` with the
// rest frame's glyphs `ks` of their font and id, adds the pairs to `out`
// and takes them out of `js` and `ks`.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "../ink_reader.h"

namespace template_test {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// A glyph whose pen stands within this share of an em of a place's across
// stands in its column.
inline constexpr double kInColumn = 0.005;

// A glyph that stands in the column of one place of its kind, the only one
// of them drawn there, is the letter of that place, however far above or
// below it: a letter falling or rising straight to its place, through a
// row where its kind stands too (the drawing order tells nothing of which
// row is its own).
inline void pair_in_columns(const component::testing::ink::Reading& now, const component::testing::ink::Reading& rest,
                            std::vector<std::size_t>& js, std::vector<std::size_t>& ks, Pairs& out) {
    const auto in_column = [&](std::size_t j, std::size_t k) {
        return std::fabs(now.glyphs[j].origin.x - rest.glyphs[k].origin.x) <= kInColumn * rest.glyphs[k].em;
    };
    // The only one of `among` for which `in` holds, if one.
    const auto only = [](const std::vector<std::size_t>& among, auto in) {
        std::size_t found = 0, count = 0;
        for (const std::size_t m : among)
            if (in(m)) found = m, ++count;
        return count == 1 ? std::optional<std::size_t>(found) : std::nullopt;
    };
    std::vector<std::size_t> j_left;
    for (const std::size_t j : js) {
        const auto k = only(ks, [&](std::size_t m) { return in_column(j, m); });
        if (!k || only(js, [&](std::size_t m) { return in_column(m, *k); }) != j) {
            j_left.push_back(j);
            continue;
        }
        out.emplace_back(j, *k);
        std::erase(ks, *k);
    }
    js = std::move(j_left);
}

}  // namespace template_test
