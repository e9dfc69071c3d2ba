// The line typed so far, cut after each of its letters (kit::letter_ends)
// and shaped anew there: which glyphs it draws, and which of them take
// another form than the line draws at that letter (a joining letter at the
// cut shaped final or alone, where the line shapes it initial or medial).
// A glyph so shaped at the cut may be drawn by the line elsewhere (the
// line's own last letter, alone): it is no sign of that letter shown.
// Found once per line, font and case.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "component/templates/kit/letters.h"
#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace template_test {

struct TypedCut {
    using Key = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id
    std::map<Key, int> glyphs;  // the inked glyphs drawn at the cut, by kind
    std::map<Key, int> anew;    // of those, the ones shaped otherwise than the line shapes that letter
};

// The inked glyphs of `text` set in `family` (upper case where `upper`), in
// reading order.
inline std::vector<TypedCut::Key> inked_in_reading_order(text::FontCtx& fonts, const std::string& text,
                                                         const std::string& family, bool upper) {
    auto glyphs = text::placed_glyphs(fonts.layout(text, family, upper, text::Align::Center, 100, 1.1f, 0, 1e6f));
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.cluster < b.cluster; });
    std::vector<TypedCut::Key> out;
    for (const auto& g : glyphs) {
        const auto shape = scene::glyph_outline(g.font, {}, g.glyph_id);
        if (!g.space && shape && !shape->path.empty()) out.emplace_back(g.font.id, g.glyph_id);
    }
    return out;
}

inline const std::vector<TypedCut>& typed_cuts(text::FontCtx& fonts, const std::string& line,
                                               const std::string& family, bool upper) {
    static std::map<std::tuple<const text::FontCtx*, std::string, std::string, bool>, std::vector<TypedCut>> cache;
    const auto key = std::tuple{&fonts, line, family, upper};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const auto whole = inked_in_reading_order(fonts, line, family, upper);
    std::vector<TypedCut> out;
    for (const std::size_t end : component::templates::kit::letter_ends(line)) {
        const auto cut = inked_in_reading_order(fonts, line.substr(0, end), family, upper);
        TypedCut c;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            ++c.glyphs[cut[i]];
            if (i >= whole.size() || whole[i] != cut[i]) ++c.anew[cut[i]];
        }
        out.push_back(std::move(c));
    }
    return cache.emplace(key, std::move(out)).first->second;
}

}  // namespace template_test
