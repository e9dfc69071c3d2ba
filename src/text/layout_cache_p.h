// The store of recent layouts behind FontCtx::shared_layout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/layout.h"
#include "text/shared_layout.h"

namespace text::detail {

// Every argument of a layout call.
struct LayoutKey {
    std::string text;
    std::string font_key;
    bool uppercase = false;
    Align align = Align::Start;
    float size = 0, line_height = 0, letter_spacing = 0, max_width = 0;
};

// Whether `key` was made from these arguments; sizes compare bit for bit
// (a NaN argument matches itself).
bool same_call(const LayoutKey& key, std::string_view text, std::string_view font_key, bool uppercase, Align align,
               float size, float line_height, float letter_spacing, float max_width);

struct CachedLayout {
    LayoutKey key;
    SharedLayout layout;
    std::size_t glyphs = 0;  // how many glyphs it holds, for the store's bound
};

// The most text one layout takes (its first bytes, never splitting a
// character): pages more than any frame can show (a lyric line holds at most
// 4 KiB), so a frame's layout memory stays bounded whatever text reaches it.
inline constexpr std::size_t kMaxLayoutBytes = 16 * 1024;

// What the store keeps at most: this many layouts, and no more glyphs in
// all than this (a layout larger than that alone is still kept, as the only
// one), so a few very long lines do not hold on to memory.
inline constexpr std::size_t kCachedLayouts = 16;
inline constexpr std::size_t kCachedGlyphs = std::size_t{3} << 20;

}  // namespace text::detail
