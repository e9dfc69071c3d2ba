/*
 * Cuts a line's glyphs into words in one pass over their visual order. Reading order is a second
 * step that sorts those same spans by a key taken from their glyphs. It regroups nothing, so both
 * results hold equal spans.
 */
#include "component/templates/kit/words.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "component/templates/kit/reading_order.h"
#include "util/numeric.h"

namespace component::templates::kit {

std::vector<GlyphSpan> word_spans(std::span<const text::PlacedGlyph> glyphs) {
    std::vector<GlyphSpan> words;
    if (glyphs.empty()) return words;
    std::size_t start = 0;
    bool inked = !glyphs[0].space;  // the current word has a glyph that is not white space
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        const bool new_row = glyphs[i].row != glyphs[i - 1].row;
        // For the glyphs a, space, space, b this holds only at b, giving the spans 0-2 and 3-3.
        const bool after_space = inked && glyphs[i - 1].space && !glyphs[i].space;
        if (new_row || after_space) {
            words.push_back({start, i - 1});
            start = i;
            // White space opening a row must not end a word there; a letter at i sets this again
            // just below.
            inked = false;
        }
        inked = inked || !glyphs[i].space;
    }
    words.push_back({start, glyphs.size() - 1});
    return words;
}

std::vector<GlyphSpan> words_in_reading_order(std::span<const text::PlacedGlyph> glyphs) {
    std::vector<GlyphSpan> words = word_spans(glyphs);
    const ReadingOrder order(glyphs);
    // A word's white space can sit on either side of it on screen: only its letters place it.
    const auto first_read = [&](const GlyphSpan& w) {
        std::size_t first = std::numeric_limits<std::size_t>::max(), any = first;
        for (std::size_t i = w.first; i <= w.last; ++i) {
            any = num::min(any, order[i]);
            if (!glyphs[i].space) first = num::min(first, order[i]);
        }
        // A span of white space alone has no letter to place it, so its earliest-read glyph does.
        return first == std::numeric_limits<std::size_t>::max() ? any : first;
    };
    std::vector<std::pair<std::size_t, GlyphSpan>> keyed;
    keyed.reserve(words.size());
    for (const GlyphSpan& w : words) keyed.emplace_back(first_read(w), w);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = keyed[k].second;
    return words;
}

}  // namespace component::templates::kit
