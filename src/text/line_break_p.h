// Greedy line breaking at the opportunities ICU finds, Korean words kept whole.
#pragma once

#include <unicode/ubrk.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace text::detail {

struct LineSpan {
    std::int32_t start = 0, end = 0;  // UTF-16 range, hard-break characters included
    float visible_width = 0;          // advance without the trailing white space
    float trailing_width = 0;         // advance of the trailing white space
};

// Ascent and descent of a line's fonts, pixels, both positive.
struct LineExtent {
    float ascent = 0;
    float descent = 0;
};

// Fills `out` with the lines of `text`: a line takes segments (up to a break
// opportunity) while their visible part fits `max_width`; trailing white space
// hangs past the edge. A segment that alone is wider stays whole on its own
// line. In a text with spaces, Korean words are kept whole (no break
// between a Hangul syllable and the letter beside it). Hard breaks always
// end a line; a break at the very end of the text adds no empty line.
// `cluster_advance` holds one advance per UTF-16 unit.
void break_lines(UBreakIterator* breaker, std::u16string_view text, const std::vector<float>& cluster_advance,
                 float max_width, std::vector<LineSpan>& out);

}  // namespace text::detail
