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

}  // namespace

void break_lines(UBreakIterator* breaker, std::u16string_view text, const std::vector<float>& cluster_advance,
                 float max_width, std::vector<LineSpan>& out) {
    out.clear();
    const auto length = static_cast<std::int32_t>(text.size());
    if (length == 0) return;

    UErrorCode err = U_ZERO_ERROR;
    if (breaker) ubrk_setText(breaker, text.data(), length, &err);
    const bool have_breaks = breaker && U_SUCCESS(err);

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
        const std::int32_t content_end = trailing_space_start(text, segment_start, boundary);
        const float content = advance_of(cluster_advance, segment_start, content_end);
        const float trailing = advance_of(cluster_advance, content_end, boundary);

        // NaN widths never break; a line always takes at least one segment.
        if (line.start < segment_start && line_advance + content > max_width) finish(segment_start);
        if (content_end > segment_start) line.visible_width = line_advance + content;
        line_advance += content + trailing;
        if (hard) finish(boundary);

        segment_start = boundary;
        boundary = have_breaks ? ubrk_next(breaker) : UBRK_DONE;
    }
    if (line.start < length) finish(length);
}

}  // namespace text::detail
