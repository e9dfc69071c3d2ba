/*
 * Works out each glyph's place in reading order by sorting on clusters, and stores nothing where
 * screen order already serves.
 */
#include "component/templates/kit/reading_order.h"

#include <algorithm>
#include <numeric>

namespace component::templates::kit {

ReadingOrder::ReadingOrder(std::span<const text::PlacedGlyph> glyphs) {
    const auto earlier = [](const text::PlacedGlyph& a, const text::PlacedGlyph& b) { return a.cluster < b.cluster; };
    if (std::is_sorted(glyphs.begin(), glyphs.end(), earlier)) return;
    std::vector<std::size_t> read(glyphs.size());
    std::iota(read.begin(), read.end(), std::size_t{0});
    // Glyphs of one cluster keep their screen order.
    std::stable_sort(read.begin(), read.end(),
                     [&](std::size_t a, std::size_t b) { return earlier(glyphs[a], glyphs[b]); });
    place_.resize(glyphs.size());
    // Turns the sorted list round, from place to glyph into glyph to place: clusters 1, 2, 0 sort
    // to glyphs 2, 0, 1 and give places 1, 2, 0.
    for (std::size_t k = 0; k < read.size(); ++k) place_[read[k]] = k;
}

}  // namespace component::templates::kit
