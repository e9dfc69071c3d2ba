// Shared helpers for the text tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text.h"
#include "util/embedded.h"

namespace text_test {

struct Args {
    std::string_view key = "anton";
    bool uppercase = false;
    text::Align align = text::Align::Start;
    float size = 100;
    float line_height = 1.05f;
    float letter_spacing = 0;
    float max_width = 1000;
};

inline text::Layout lay(text::FontCtx& fonts, std::string_view s, const Args& a = {}) {
    return fonts.layout(s, a.key, a.uppercase, a.align, a.size, a.line_height, a.letter_spacing, a.max_width);
}

// Glyph indices in visual order, lines top to bottom.
inline std::vector<std::uint32_t> glyph_ids(const text::Layout& layout) {
    std::vector<std::uint32_t> ids;
    for (const auto& g : text::placed_glyphs(layout)) ids.push_back(g.glyph_id);
    return ids;
}

inline std::vector<std::uint32_t> line_glyph_ids(const text::Line& line) {
    std::vector<std::uint32_t> ids;
    for (const auto& run : line.runs)
        for (const auto& g : run.glyphs) ids.push_back(g.id);
    return ids;
}

// Bytes of the embedded font in registry row `row`.
inline const std::uint8_t* font_bytes(std::size_t row) { return util::embedded_set("fonts")[row].data; }

}  // namespace text_test
