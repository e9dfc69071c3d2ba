/*
 * Splits a text into lines by walking the breaker's boundaries once from start to end. Each
 * stretch between accepted boundaries is measured as content plus trailing white space; the
 * content alone decides whether the open line must close first, and both then join the line. A
 * boundary inside a Korean word is passed over, which lengthens the stretch. The spans follow each
 * other without gaps.
 */
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "text/line_break_p.h"

namespace text::detail {
namespace {

float advance_of(const std::vector<float>& cluster_advance, std::int32_t from, std::int32_t to) {
    float sum = 0;
    for (std::int32_t i = from; i < to; ++i) sum += cluster_advance[static_cast<std::size_t>(i)];
    return sum;
}

// Start of the white space that ends [from, to).
std::int32_t trailing_space_start(std::u16string_view text, std::int32_t from, std::int32_t to) {
    while (to > from) {
        std::int32_t i = to;
        UChar32 c;
        U16_PREV(text.data(), from, i, c);
        if (!u_isUWhiteSpace(c)) break;
        to = i;
    }
    return to;
}

bool is_hangul(UChar32 c) {
    switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK)) {
        case U_LB_H2: case U_LB_H3: case U_LB_JL: case U_LB_JV: case U_LB_JT: return true;
        default: return false;
    }
}

// Korean is set with its words kept whole (keep-all): where the text has
// spaces between its words, a Hangul syllable never parts from the letter
// or digit beside it. The breaker's opportunities between syllables are for
// text written without spaces.
bool inside_korean_word(std::u16string_view text, std::int32_t at) {
    // Neither end of the text counts as inside a word, so the last boundary is accepted and the
    // last segment gets measured.
    if (at <= 0 || at >= static_cast<std::int32_t>(text.size())) return false;
    UChar32 before, after;
    std::int32_t i = at;
    U16_PREV(text.data(), 0, i, before);
    i = at;
    U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), after);
    const auto word_letter = [](UChar32 c) {
        const auto lb = u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
        return is_hangul(c) || lb == U_LB_ALPHABETIC || lb == U_LB_NUMERIC;
    };
    return (is_hangul(before) && word_letter(after)) || (is_hangul(after) && word_letter(before));
}

bool has_white_space(std::u16string_view text) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(text.size());) {
        UChar32 c;
        U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
        if (u_isUWhiteSpace(c)) return true;
    }
    return false;
}

}  // namespace

void break_lines(UBreakIterator* breaker, std::u16string_view text, const std::vector<float>& cluster_advance,
                 float max_width, std::vector<LineSpan>& out) {
    out.clear();
    const auto length = static_cast<std::int32_t>(text.size());
    if (length == 0) return;

    UErrorCode err = U_ZERO_ERROR;
    // The breaker refers to the text without copying it, so `text` must stay in place while the
    // loop below runs.
    if (breaker) ubrk_setText(breaker, text.data(), length, &err);
    // Without a usable breaker the whole text becomes one segment and one line, whatever its
    // width.
    const bool have_breaks = breaker && U_SUCCESS(err);
    const bool keep_korean_words = have_breaks && has_white_space(text);

    LineSpan line;
    float line_advance = 0;  // everything taken so far, trailing white space included
    auto finish = [&](std::int32_t end) {
        line.end = end;
        line.trailing_width = line_advance - line.visible_width;
        out.push_back(line);
        line = LineSpan{end, end, 0, 0};
        line_advance = 0;
    };

    std::int32_t segment_start = 0;
    std::int32_t boundary = have_breaks ? ubrk_following(breaker, 0) : length;
    while (boundary != UBRK_DONE && segment_start < length) {
        const bool hard = have_breaks && ubrk_getRuleStatus(breaker) >= UBRK_LINE_HARD &&
                          ubrk_getRuleStatus(breaker) < UBRK_LINE_HARD_LIMIT;
        if (!hard && keep_korean_words && inside_korean_word(text, boundary)) {
            // segment_start stays put, so the next boundary ends a longer segment that includes
            // this one.
            boundary = ubrk_next(breaker);
            continue;
        }
        const std::int32_t content_end = trailing_space_start(text, segment_start, boundary);
        const float content = advance_of(cluster_advance, segment_start, content_end);
        const float trailing = advance_of(cluster_advance, content_end, boundary);

        // NaN widths never break; a line always takes at least one segment.
        if (line.start < segment_start && line_advance + content > max_width) finish(segment_start);
        // For max_width 100 and segments of 40+5 and 50+5, the second fits as 45+50 is 95;
        // visible_width becomes 95 and line_advance 100. A following segment of 10 makes 110 and
        // starts a new line, leaving a trailing_width of 5. A segment of white space alone leaves
        // visible_width as it was.
        if (content_end > segment_start) line.visible_width = line_advance + content;
        line_advance += content + trailing;
        if (hard) finish(boundary);

        segment_start = boundary;
        boundary = have_breaks ? ubrk_next(breaker) : UBRK_DONE;
    }
    // After a hard break at the end of the text, line.start equals length and nothing is added;
    // otherwise the open line is closed here.
    if (line.start < length) finish(length);
}

}  // namespace text::detail
