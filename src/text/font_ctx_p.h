// FontCtx internals: the registry plus the reusable layout scratch.
#pragma once

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>

#include <string>
#include <utility>
#include <vector>

#include "text/font_ctx.h"
#include "text/font_registry_p.h"
#include "text/layout_cache_p.h"
#include "text/line_break_p.h"
#include "text/shape_p.h"

namespace text {

struct FontCtx::Impl {
    detail::FontRegistry registry;

    // Layout scratch, reused from call to call; any of the ICU objects may be
    // null when ICU could not open it, and layout then does without.
    hb_buffer_t* buffer = nullptr;
    UBiDi* bidi_paragraph = nullptr;
    UBiDi* bidi_line = nullptr;
    UBreakIterator* breaker = nullptr;
    std::u16string utf16;
    std::u16string upper;
    std::vector<UBiDiLevel> flat_levels;
    detail::Shaped shaped;
    std::vector<detail::LineSpan> spans;
    std::vector<std::size_t> run_items;

    // Layouts made recently, the most recent last (layout_cache.cpp).
    std::vector<detail::CachedLayout> layout_cache;

    Impl();
    ~Impl();

    // The layout itself, made afresh (FontCtx::layout's contract).
    Layout lay_out(std::string_view text, std::string_view font_key, bool uppercase, Align align, float size,
                   float line_height, float letter_spacing, float max_width);

    // The glyphs of `item` whose clusters lie in [lo, hi), as indices into
    // shaped.glyphs, found by bisection.
    std::pair<std::uint32_t, std::uint32_t> glyphs_between(const detail::Item& item, std::int32_t lo,
                                                           std::int32_t hi) const;
    // Appends the glyph runs of `span` to `line` in visual order, the pen
    // starting from `line.offset`; returns the tallest ascent and descent of
    // their fonts (pixels).
    detail::LineExtent place_runs(const detail::LineSpan& span, bool have_bidi, float size, Line& line);

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

}  // namespace text
