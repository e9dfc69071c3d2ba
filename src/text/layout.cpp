// FontCtx::layout: upper-casing, bidi levels, shaping, line breaking, then
// visual ordering, line metrics and alignment.
//
// Engine choices where the layout contract leaves them open:
// - metric quantisation at scale 1 rounds the line box height (line height ×
//   size) and each line's ascent, descent and baseline to whole pixels, so
//   lines sit a whole number of pixels apart (1.05 × 100 gives 105, although
//   1.05f × 100 is a hair below it);
// - the line box is centred on the ascent and descent of the fonts in the line
//   (half the leading above, half below), as CSS does;
// - bidi: each paragraph takes its direction from its first strong character
//   (left to right without one); Start still means x = 0;
// - trailing white space hangs: it is not counted for alignment or width.
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>

#include "text/font_ctx.h"
#include "text/font_ctx_p.h"
#include "util/numeric.h"

namespace text {
namespace {

// ICU counts in int32; no lyric comes near this, and longer text is cut.
constexpr std::size_t kMaxTextBytes = 1u << 24;

void to_utf16(std::string_view text, std::u16string& out) {
    text = text.substr(0, kMaxTextBytes);
    out.resize(text.size());  // UTF-16 never needs more units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &err);
    out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(length) : 0);
}

// The locale whose case rules the text's letters follow: Greek drops the
// tonos and other accents from its capitals ("αγάπω" gives "ΑΓΑΠΩ"); Greek's
// rules touch Greek letters only, so a text with some takes them whole.
const char* case_locale(std::u16string_view text) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(text.size());) {
        UChar32 c;
        U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
        UErrorCode err = U_ZERO_ERROR;
        if (uscript_getScript(c, &err) == USCRIPT_GREEK && U_SUCCESS(err)) return "el";
    }
    return "";
}

// Full Unicode upper-casing by the text's language rules (ß becomes SS).
void to_upper(const std::u16string& text, std::u16string& out) {
    out.resize(text.size() + 16);
    const char* locale = case_locale(text);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode err = U_ZERO_ERROR;
        const int32_t length = u_strToUpper(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                            static_cast<int32_t>(text.size()), locale, &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_SUCCESS(err)) {
            out.resize(static_cast<std::size_t>(length));
            return;
        }
        break;
    }
    out = text;
}

float align_shift(Align align, float max_width, float width) {
    const float free = max_width - width;
    if (!(free > 0)) return 0;  // overflowing lines (and NaN widths) stay put
    switch (align) {
        case Align::Start: return 0;
        case Align::Center: return free / 2;
        case Align::End: return free;
    }
    return 0;
}

// Whether the character at UTF-16 index `at` is white space: the glyphs of
// such a cluster leave no ink, and word-by-word animation splits at them.
bool is_white_space(std::u16string_view text, std::int32_t at) {
    if (at < 0 || static_cast<std::size_t>(at) >= text.size()) return false;
    UChar32 c;
    U16_GET(text.data(), 0, at, static_cast<std::int32_t>(text.size()), c);
    return u_isUWhiteSpace(c);
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> FontCtx::Impl::glyphs_between(const detail::Item& item, std::int32_t lo,
                                                                       std::int32_t hi) const {
    // HarfBuzz keeps clusters monotonic: rising in a left-to-right item,
    // falling in a right-to-left one (its glyphs come in visual order).
    const auto begin = shaped.glyphs.begin() + item.glyph_begin, end = shaped.glyphs.begin() + item.glyph_end;
    const bool rtl = item.level & 1;
    const auto before = [&](std::int32_t bound) {
        return std::partition_point(begin, end, [&](const detail::ShapedGlyph& g) {
            return rtl ? g.cluster >= bound : g.cluster < bound;
        });
    };
    const auto first = rtl ? before(hi) : before(lo), last = rtl ? before(lo) : before(hi);
    return {static_cast<std::uint32_t>(first - shaped.glyphs.begin()),
            static_cast<std::uint32_t>(last - shaped.glyphs.begin())};
}

detail::LineExtent FontCtx::Impl::place_runs(const detail::LineSpan& span, bool have_bidi, float size, Line& line) {
    // Visual runs of the line; one left-to-right run when ICU cannot split it
    // (a line spanning a bidi paragraph separator).
    bool line_bidi = false;
    UErrorCode err = U_ZERO_ERROR;
    if (have_bidi) {
        ubidi_setLine(bidi_paragraph, span.start, span.end, bidi_line, &err);
        line_bidi = U_SUCCESS(err);
    }
    int32_t run_count = 1;
    if (line_bidi) {
        run_count = ubidi_countRuns(bidi_line, &err);
        if (U_FAILURE(err)) {
            line_bidi = false;
            run_count = 1;
        }
    }
    // Trailing white space of a right-to-left paragraph ends up on the left:
    // start the pen early so that the visible text is aligned.
    const bool rtl_paragraph = line_bidi && (ubidi_getParaLevel(bidi_line) & 1);
    float pen = line.offset - (rtl_paragraph ? span.trailing_width : 0.0f);

    const auto& fonts = registry.fonts();
    const auto& items = shaped.items;
    detail::LineExtent extent;
    for (int32_t r = 0; r < run_count; ++r) {
        int32_t run_start = span.start, run_length = span.end - span.start;
        UBiDiDirection direction = UBIDI_LTR;
        if (line_bidi) {
            direction = ubidi_getVisualRun(bidi_line, r, &run_start, &run_length);
            run_start += span.start;
        }
        const int32_t run_end = run_start + run_length;

        // The items under this visual run, right to left ones last first.
        // Items follow each other in text order: only the ones overlapping
        // the run are visited, so a text of many lines lays out in linear time.
        run_items.clear();
        const auto first_item = std::partition_point(items.begin(), items.end(),
                                                     [&](const detail::Item& it) { return it.end <= run_start; });
        for (auto i = static_cast<std::size_t>(first_item - items.begin()); i < items.size() && items[i].start < run_end;
             ++i)
            run_items.push_back(i);
        if (direction == UBIDI_RTL) std::reverse(run_items.begin(), run_items.end());

        for (std::size_t index : run_items) {
            const detail::Item& item = items[index];
            const int32_t lo = std::max(run_start, item.start), hi = std::min(run_end, item.end);
            const detail::RegisteredFont& font = fonts[static_cast<std::size_t>(item.font)];
            GlyphRun run;
            const auto [glyph_begin, glyph_end] = glyphs_between(item, lo, hi);
            for (uint32_t g = glyph_begin; g < glyph_end; ++g) {
                const detail::ShapedGlyph& sg = shaped.glyphs[g];
                if (sg.cluster >= lo && sg.cluster < hi)
                    run.glyphs.push_back(
                        {sg.id, sg.x_offset, sg.y_offset, sg.advance, is_white_space(utf16, sg.cluster), sg.cluster});
            }
            if (run.glyphs.empty()) continue;
            run.font = font.font;
            run.font_size = size;
            run.variation_coords = font.coords;
            run.offset = pen;
            for (const auto& g : run.glyphs) pen += g.advance;
            const float scale = size / font.units_per_em;
            const bool first = line.runs.empty();
            extent.ascent = first ? font.ascender * scale : num::max(extent.ascent, font.ascender * scale);
            extent.descent = first ? font.descender * scale : num::max(extent.descent, font.descender * scale);
            line.runs.push_back(std::move(run));
        }
    }
    return extent;
}

Layout FontCtx::Impl::lay_out(std::string_view text, std::string_view font_key, bool uppercase, Align align,
                              float size, float line_height, float letter_spacing, float max_width) {
    Impl& s = *this;
    Layout out;
    const int primary = s.registry.font_for_key(font_key);
    if (primary < 0) return out;

    to_utf16(text, s.utf16);
    if (uppercase) {
        to_upper(s.utf16, s.upper);
        s.utf16.swap(s.upper);
    }
    detail::controls_to_spaces(s.utf16);
    const std::u16string_view u = s.utf16;
    const auto length = static_cast<int32_t>(u.size());
    if (length == 0) return out;

    // Bidi levels per UTF-16 unit; all left to right if ICU fails.
    const UBiDiLevel* levels = nullptr;
    UErrorCode err = U_ZERO_ERROR;
    bool have_bidi = s.bidi_paragraph != nullptr && s.bidi_line != nullptr;
    if (have_bidi) {
        ubidi_setPara(s.bidi_paragraph, u.data(), length, UBIDI_DEFAULT_LTR, nullptr, &err);
        if (U_SUCCESS(err)) levels = ubidi_getLevels(s.bidi_paragraph, &err);
        have_bidi = U_SUCCESS(err) && levels != nullptr;
    }
    if (!have_bidi) {
        s.flat_levels.assign(u.size(), 0);
        levels = s.flat_levels.data();
    }

    detail::shape_text(s.registry, primary, u, levels, size, letter_spacing, s.buffer, s.shaped);
    detail::break_lines(s.breaker, u, s.shaped.cluster_advance, max_width, s.spans);

    const auto& fonts = s.registry.fonts();
    const float box_height = num::round(line_height * size);
    float top = 0;
    out.lines.reserve(s.spans.size());
    for (const auto& span : s.spans) {
        Line& line = out.lines.emplace_back();
        line.top = top;
        line.height = box_height;
        line.width = span.visible_width;
        line.offset = align_shift(align, max_width, span.visible_width);

        const detail::LineExtent extent = s.place_runs(span, have_bidi, size, line);
        float ascent = extent.ascent, descent = extent.descent;
        if (line.runs.empty()) {  // an empty line between hard breaks
            const auto& font = fonts[static_cast<std::size_t>(primary)];
            ascent = font.ascender * size / font.units_per_em;
            descent = font.descender * size / font.units_per_em;
        }
        ascent = num::round(ascent);
        descent = num::round(descent);
        line.baseline = num::round(top + (box_height - (ascent + descent)) / 2 + ascent);
        for (auto& run : line.runs) run.baseline = line.baseline;

        out.width = num::max(out.width, line.width);
        top += box_height;
    }
    out.height = top;
    return out;
}

}  // namespace text
