// The glyphs of one row of a frame from left to right as a reader meets
// them: each letter by its ink's middle, each followed by the marks set on
// it. A mark centred on its letter has the letter's very middle, and marks
// stacked under one letter (a Zalgo line's) swap sides of each other as the
// letter tilts by a degree: read by their ink middles alone, the two frames
// of one line could order them apart.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

#include "../ink_reader.h"

namespace template_test {

// `ks` of `r` (one row), left to right: the letters (`is_letter`) by their
// inks' middles, each with the marks whose ink middle its ink spans (the one
// whose middle is nearest; failing any, the letter nearest), top to bottom.
// Ties go to the order drawn. A row of marks alone is read by their middles.
template <class IsLetter>
std::vector<std::size_t> letters_across(const component::testing::ink::Reading& r, std::vector<std::size_t> ks,
                                        IsLetter&& is_letter) {
    const auto mid = [&](std::size_t k) { return r.glyphs[k].outline.middle(); };
    const auto by_x = [&](std::size_t a, std::size_t b) {
        return std::tuple(mid(a).x, mid(a).y, a) < std::tuple(mid(b).x, mid(b).y, b);
    };
    std::vector<std::size_t> letters, marks;
    for (const std::size_t k : ks) (is_letter(r.glyphs[k]) ? letters : marks).push_back(k);
    if (letters.empty()) {
        std::sort(ks.begin(), ks.end(), by_x);
        return ks;
    }
    std::sort(letters.begin(), letters.end(), by_x);
    // Each mark's letter, by its place among `letters`.
    std::vector<std::vector<std::size_t>> carried(letters.size());
    for (const std::size_t m : marks) {
        const double x = mid(m).x;
        std::size_t host = 0;
        bool spans = false;
        double nearest = INFINITY;
        for (std::size_t l = 0; l < letters.size(); ++l) {
            const auto& o = r.glyphs[letters[l]].outline;
            const bool over = o.x0 <= x && x <= o.x1;
            const double d = std::fabs(mid(letters[l]).x - x);
            if ((over && !spans) || (over == spans && d < nearest)) host = l, spans = over, nearest = d;
        }
        carried[host].push_back(m);
    }
    std::vector<std::size_t> out;
    for (std::size_t l = 0; l < letters.size(); ++l) {
        out.push_back(letters[l]);
        auto& on = carried[l];
        std::sort(on.begin(), on.end(), [&](std::size_t a, std::size_t b) {
            return std::tuple(mid(a).y, mid(a).x, a) < std::tuple(mid(b).y, mid(b).x, b);
        });
        out.insert(out.end(), on.begin(), on.end());
    }
    return out;
}

}  // namespace template_test
