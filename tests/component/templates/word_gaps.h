// The one measure of words apart in the template checks: a word's ink along
// its row (the union of its glyphs' inks), the gap between two words as the
// clear space between their inks, and the widest hole inside a word, where
// none of its glyphs' ink reaches. Each check reads the glyphs' inks along
// the row its own way (outlines, posed boxes) and holds the gaps to its own
// bounds, kGapKept unless it needs another.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "util/numeric.h"

namespace template_test {

// A word's ink along its row: from where it starts to where it ends, and the
// widest hole inside it.
struct WordInk {
    double x0 = 0, x1 = 0;
    double hole = 0;
};

// The word whose glyphs' inks lie along the row at `inks` (each from, to);
// none for a word of no ink.
inline std::optional<WordInk> word_ink(std::vector<std::pair<double, double>> inks) {
    if (inks.empty()) return std::nullopt;
    std::sort(inks.begin(), inks.end());
    WordInk w{inks[0].first, inks[0].second, 0};
    for (const auto& [x0, x1] : inks) {
        w.hole = num::max(w.hole, x0 - w.x1);
        w.x1 = num::max(w.x1, x1);
    }
    return w;
}

// The clear space between `before` and the word after it on its row.
inline double gap_between(const WordInk& before, const WordInk& after) { return after.x0 - before.x1; }

// By how much the gap between `before` and the word after it is wider than
// the widest hole inside either.
inline double lead_over_holes(const WordInk& before, const WordInk& after) {
    return gap_between(before, after) - num::max(before.hole, after.hole);
}

// A gap between words keeps at least this share of the width it is held to
// (its width at rest, or its widest), unless a check passes its own.
inline constexpr double kGapKept = 0.5;

}  // namespace template_test
