// The letters a line must show: its inked glyphs as each embedded font sets
// them, in both cases, counted, so that a reading of a frame can be checked
// for every letter of the line whatever font and case the member draws in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace template_test {

using GlyphKey = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id
using Counts = std::map<GlyphKey, int>;

// The line's inked glyphs in each embedded font, both cases, as counts: the
// template's own font and case is the one closest to what it draws.
inline const std::vector<Counts>& letter_sets(text::FontCtx& fonts, const std::string& line) {
    static std::map<std::string, std::vector<Counts>> cache;
    auto it = cache.find(line);
    if (it != cache.end()) return it->second;
    std::vector<Counts> out;
    for (const auto& [key, family] : fonts.families())
        for (const bool upper : {false, true}) {
            const auto layout = fonts.layout(line, key, upper, text::Align::Center, 100, 1.1f, 0, 1e6f);
            Counts counts;
            for (const auto& g : text::placed_glyphs(layout)) {
                const auto shape = scene::glyph_outline(g.font, {}, g.glyph_id);
                if (!g.space && shape && !shape->path.empty()) ++counts[{g.font.id, g.glyph_id}];
            }
            out.push_back(std::move(counts));
        }
    return cache.emplace(line, std::move(out)).first->second;
}

// How many of the line's glyphs `shown` lacks, against the closest set.
inline int missing(const std::vector<Counts>& sets, const Counts& shown) {
    int fewest = 1 << 30;
    for (const auto& set : sets) {
        int n = 0;
        for (const auto& [key, want] : set) {
            const auto it = shown.find(key);
            n += std::max(0, want - (it == shown.end() ? 0 : it->second));
        }
        fewest = std::min(fewest, n);
    }
    return fewest;
}

}  // namespace template_test
