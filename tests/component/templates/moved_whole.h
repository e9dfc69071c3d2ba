// A frame that draws the line, or the part of it shown so far, moved whole
// from where it rests (slid along a ticker, carried in as one block): every
// glyph it draws stands at a place of its kind at rest moved by one same
// step, at the size and turn it has there. A reader reads such a frame by
// the shape its letters keep with each other, however far the step: a line
// slid further in a frame than the room between two like letters is not
// read letter by letter by the nearest place of each kind (a word's last
// letter taken for a like letter of the word on the row above). Where some
// other step sets every glyph at a place too (a part of the line that it
// repeats elsewhere), the frame alone does not tell which part it is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "../ink_reader.h"
#include "letters_paired.h"
#include "rest_rows.h"

namespace template_test {

// Each glyph of `now` with the place at rest it stands at moved by the one
// step that sets every glyph within `near` of an em of a place of its kind,
// each its own place, drawn at that place's size and turn within `near`;
// none where no step does, or more than one.
inline std::optional<Pairs> moved_whole(const component::testing::ink::Reading& now, const RestRows& rest, double near) {
    const auto& at = rest.reading().glyphs;
    if (now.glyphs.empty()) return std::nullopt;
    // The steps tried are those that set the glyph of the rarest kind at one
    // of its places.
    std::size_t anchor = 0;
    for (std::size_t j = 0; j < now.glyphs.size(); ++j) {
        const std::size_t places = rest.like(now.glyphs[j].font, now.glyphs[j].id).size();
        if (places == 0) return std::nullopt;
        if (places < rest.like(now.glyphs[anchor].font, now.glyphs[anchor].id).size()) anchor = j;
    }
    const auto posed_alike = [&](const component::testing::ink::ShownGlyph& g, std::size_t k) {
        const auto &a = g.pose, &b = at[k].pose;
        const auto close = [&](double x, double y) { return std::fabs(x - y) <= near; };
        return std::fabs(g.em - at[k].em) <= near * at[k].em && close(a.a, b.a) && close(a.b, b.b) &&
               close(a.c, b.c) && close(a.d, b.d);
    };
    std::optional<Pairs> found;
    std::vector<bool> taken(at.size());
    const auto& g0 = now.glyphs[anchor];
    for (const std::size_t k0 : rest.like(g0.font, g0.id)) {
        const double dx = g0.origin.x - at[k0].origin.x, dy = g0.origin.y - at[k0].origin.y;
        if (!std::isfinite(dx) || !std::isfinite(dy)) continue;
        std::fill(taken.begin(), taken.end(), false);
        Pairs pairs;
        for (std::size_t j = 0; j < now.glyphs.size(); ++j) {
            const auto& g = now.glyphs[j];
            std::optional<std::size_t> place;
            for (const std::size_t k : rest.like(g.font, g.id))
                if (!taken[k] && std::hypot(g.origin.x - dx - at[k].origin.x, g.origin.y - dy - at[k].origin.y) <=
                                     near * at[k].em &&
                    posed_alike(g, k))
                    place = k;
            if (!place) break;
            taken[*place] = true;
            pairs.emplace_back(j, *place);
        }
        if (pairs.size() < now.glyphs.size()) continue;
        if (found) return std::nullopt;
        found = std::move(pairs);
    }
    return found;
}

}  // namespace template_test
