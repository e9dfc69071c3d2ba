/*
 * Serves layouts from a small store kept in order of use, oldest first, and lays a text out only
 * when no entry was made from the same arguments. A hit moves its entry to the back; a miss
 * appends a new one, then drops entries from the front until the bounds hold or one is left.
 * FontCtx::layout goes through the same store, so both calls share its entries.
 */
#include <algorithm>
#include <bit>
#include <cstdint>

#include "text/font_ctx.h"
#include "text/font_ctx_p.h"
#include "util/text.h"

namespace text {
namespace detail {
namespace {

// 0.0f and -0.0f differ here, which costs only a second layout of the same text.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

std::size_t glyph_count(const Layout& layout) {
    std::size_t n = 0;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs) n += run.glyphs.size();
    return n;
}

}  // namespace

bool same_call(const LayoutKey& key, std::string_view text, std::string_view font_key, bool uppercase, Align align,
               float size, float line_height, float letter_spacing, float max_width) {
    return key.uppercase == uppercase && key.align == align && same_bits(key.size, size) &&
           same_bits(key.line_height, line_height) && same_bits(key.letter_spacing, letter_spacing) &&
           same_bits(key.max_width, max_width) && key.font_key == font_key && key.text == text;
}

}  // namespace detail

SharedLayout FontCtx::shared_layout(std::string_view text, std::string_view font_key, bool uppercase, Align align,
                                    float size, float line_height, float letter_spacing, float max_width) {
    // No frame shows more text than this; shaping and keeping the rest would
    // cost memory and time in proportion to text nobody sees.
    text = util::utf8_prefix_bytes(text, detail::kMaxLayoutBytes);
    // The cut comes before the search, so texts that differ only past the limit share one entry.
    auto& cache = impl_->layout_cache;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (!detail::same_call(it->key, text, font_key, uppercase, align, size, line_height, letter_spacing,
                               max_width))
            continue;
        // Most recently used last.
        std::rotate(it, it + 1, cache.end());
        // The rotation put the found entry at the back and kept the order of the others, so the
        // front is still the least recently used.
        return cache.back().layout;
    }

    SharedLayout made(impl_->lay_out(text, font_key, uppercase, align, size, line_height, letter_spacing, max_width));
    detail::CachedLayout entry{{std::string(text), std::string(font_key), uppercase, align, size, line_height,
                                letter_spacing, max_width},
                               made,
                               detail::glyph_count(*made)};
    cache.push_back(std::move(entry));
    std::size_t glyphs = 0;
    for (const auto& c : cache) glyphs += c.glyphs;
    std::size_t drop = 0;
    // With 17 entries and few glyphs, drop ends at 1. Stopping at one entry keeps the newest,
    // however large.
    while (cache.size() - drop > 1 &&
           (cache.size() - drop > detail::kCachedLayouts || glyphs > detail::kCachedGlyphs))
        glyphs -= cache[drop++].glyphs;
    cache.erase(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(drop));
    return made;
}

Layout FontCtx::layout(std::string_view text, std::string_view font_key, bool uppercase, Align align, float size,
                       float line_height, float letter_spacing, float max_width) {
    return shared_layout(text, font_key, uppercase, align, size, line_height, letter_spacing, max_width).get();
}

}  // namespace text
