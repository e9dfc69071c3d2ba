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

// Of `count` candidates, the one nearest by `distance(m)` where every other
// is at least twice as far and `margin` further; none where no one is.
template <class Distance>
std::optional<std::size_t> clearly_nearest(std::size_t count, Distance&& distance, double margin = 0) {
    std::optional<std::size_t> best;
    double least = INFINITY, next = INFINITY;
    for (std::size_t m = 0; m < count; ++m) {
        const double d = distance(m);
        if (d < least) next = least, least = d, best = m;
        else if (d < next) next = d;
    }
    if (!best || !(next >= 2 * least && next - least >= margin)) return std::nullopt;
    return best;
}

// A glyph whose pen stands within this share of an em of a place's across
// stands in its column.
inline constexpr double kInColumn = 0.005;

// Whether glyph `g` stands in the column of `place` (a glyph at rest).
inline bool in_column_of(const component::testing::ink::ShownGlyph& g, const component::testing::ink::ShownGlyph& place) {
    return std::fabs(g.origin.x - place.origin.x) <= kInColumn * place.em;
}

// A glyph drawn within this share of a place's size is drawn at its size.
inline constexpr double kAtItsSize = 0.05;

// Whether at most one of the glyphs `js` of `now` stands in the column of `place`.
inline bool only_in_column_of(const component::testing::ink::Reading& now, const std::vector<std::size_t>& js,
                              const component::testing::ink::ShownGlyph& place) {
    return std::count_if(js.begin(), js.end(), [&](std::size_t j) { return in_column_of(now.glyphs[j], place); }) <= 1;
}

// A glyph that stands in the column of one place of its kind, the only one
// of them drawn there, is the letter of that place, however far above or
// below it: a letter falling or rising straight to its place, through a
// row where its kind stands too (the drawing order tells nothing of which
// row is its own). Where more stand there, the only one drawn at the
// place's size is: a trail of copies drawn smaller falls in its letter's
// column with it.
inline void pair_in_columns(const component::testing::ink::Reading& now, const component::testing::ink::Reading& rest,
                            std::vector<std::size_t>& js, std::vector<std::size_t>& ks, Pairs& out) {
    const auto in_column = [&](std::size_t j, std::size_t k) {
        return in_column_of(now.glyphs[j], rest.glyphs[k]) &&
               (only_in_column_of(now, js, rest.glyphs[k]) ||
                std::fabs(now.glyphs[j].em - rest.glyphs[k].em) <= kAtItsSize * rest.glyphs[k].em);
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

// A mark stands clearly by one letter where every other mark of its kind
// (or place for it) is at least twice as far, and this share of an em further.
inline constexpr double kClearlyNearer = 0.1;

// Marks `ks` (of one kind) whose letters the frame draws, each by its place
// from its letter at rest, within `near` of an em of where that puts it and
// clearly nearer than any other: a mark is known by the letter it is drawn
// on, not by the order drawn (a letter's trail of copies drawn before it, a
// later word's letters drawn first). `drawn_letter(k)`: mark k's letter at
// rest and the frame's glyph it is drawn as, where the frame draws it.
template <class DrawnLetter>
void pair_marks_on_letters(const component::testing::ink::Reading& now, const component::testing::ink::Reading& rest,
                           std::vector<std::size_t>& js, std::vector<std::size_t>& ks, DrawnLetter&& drawn_letter,
                           double near, Pairs& out) {
    struct Expected {
        std::size_t k;
        scene::Point at;  // where the mark stands by its letter as drawn
        double em;        // its letter's as drawn
    };
    std::vector<Expected> expected;
    for (const std::size_t k : ks) {
        const std::optional<std::pair<std::size_t, std::size_t>> letter = drawn_letter(k);
        if (!letter) continue;
        const auto& at_rest = rest.glyphs[letter->first].pose;
        if (!(std::fabs(at_rest.determinant()) > 1e-12)) continue;
        const auto& drawn = now.glyphs[letter->second];
        expected.push_back({k, drawn.pose.apply(at_rest.invert().apply(rest.glyphs[k].origin)), drawn.em});
    }
    const auto apart = [&](std::size_t j, const Expected& e) {
        const double d = std::hypot(now.glyphs[j].origin.x - e.at.x, now.glyphs[j].origin.y - e.at.y);
        return std::isnan(d) ? INFINITY : d;
    };
    std::vector<bool> k_paired(expected.size(), false);
    std::vector<std::size_t> j_left;
    for (std::size_t i = 0; i < js.size(); ++i) {
        const std::size_t j = js[i];
        const auto e = clearly_nearest(expected.size(), [&](std::size_t m) { return apart(j, expected[m]); },
                                       kClearlyNearer * now.glyphs[j].em);
        const bool paired = e && !k_paired[*e] && apart(j, expected[*e]) <= near * expected[*e].em &&
                            clearly_nearest(js.size(), [&](std::size_t m) { return apart(js[m], expected[*e]); },
                                            kClearlyNearer * expected[*e].em) == i;
        if (!paired) {
            j_left.push_back(j);
            continue;
        }
        k_paired[*e] = true;
        out.emplace_back(j, expected[*e].k);
        std::erase(ks, expected[*e].k);
    }
    js = std::move(j_left);
}

}  // namespace template_test
