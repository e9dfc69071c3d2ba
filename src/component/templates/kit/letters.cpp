#include "component/templates/kit/letters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Where ICU's breaker of `type` finds a boundary in `text`, in bytes, the
// text's end included; the whole text as one piece where ICU cannot read it.
std::vector<std::size_t> break_ends(std::string_view text, UBreakIteratorType type) {
    std::vector<std::size_t> out;
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &err), &utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaker(ubrk_open(type, "", nullptr, 0, &err),
                                                                   &ubrk_close);
    if (U_SUCCESS(err)) ubrk_setUText(breaker.get(), ut.get(), &err);
    if (U_FAILURE(err)) {
        if (!text.empty()) out.push_back(text.size());
        return out;
    }
    for (std::int32_t to = ubrk_next(breaker.get()); to != UBRK_DONE; to = ubrk_next(breaker.get()))
        out.push_back(static_cast<std::size_t>(to));
    return out;
}

// The way the bidi algorithm runs c on its own: -1 left to right, 1 right to
// left, 0 neither (digits, signs, spaces, marks).
int strong_way(UChar32 c) {
    switch (u_charDirection(c)) {
        case U_LEFT_TO_RIGHT: return -1;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC: return 1;
        default: return 0;
    }
}

}  // namespace

std::vector<std::size_t> letter_ends(std::string_view text) {
    std::vector<std::size_t> ends = break_ends(text, UBRK_CHARACTER);
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = num::sat_int<std::int32_t>(text.size());
    // ICU ends a user-perceived character before a few spacing vowel signs
    // (Myanmar's tall and plain aa, its visarga): a mark is of the letter
    // before it all the same. And after an invisible stacker (Khmer's coeng,
    // Myanmar's virama): the letter after it is set under the letter before,
    // one stack with it; the stacker alone shows a bare sign.
    std::erase_if(ends, [&](std::size_t end) {
        if (end >= text.size()) return false;
        auto i = num::sat_int<std::int32_t>(end);
        UChar32 next = 0, before = 0;
        U8_NEXT(s, i, length, next);
        i = num::sat_int<std::int32_t>(end);
        U8_PREV(s, 0, i, before);
        const bool stacked = before >= 0 && (U_GET_GC_MASK(next) & U_GC_L_MASK) != 0 &&
                             u_getIntPropertyValue(before, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_INVISIBLE_STACKER;
        return next >= 0 && ((U_GET_GC_MASK(next) & U_GC_M_MASK) != 0 || stacked);
    });
    return ends;
}

std::vector<std::size_t> line_break_ends(std::string_view text) { return break_ends(text, UBRK_LINE); }

std::string typed_text(std::string_view text, std::size_t end) {
    end = num::min(end, text.size());
    std::string out(text.substr(0, end));
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = num::sat_int<std::int32_t>(text.size()), cut = num::sat_int<std::int32_t>(end);
    // The way the first strong letter from byte `i` on runs (or the last
    // before it), or none.
    const auto strong_from = [&](std::int32_t i, bool forwards) {
        while (forwards ? i < length : i > 0) {
            UChar32 c = 0;
            if (forwards) U8_NEXT(s, i, length, c);
            else U8_PREV(s, 0, i, c);
            if (const int way = c >= 0 ? strong_way(c) : 0) return way;
        }
        return 0;
    };
    int paragraph = strong_from(0, true);
    if (paragraph == 0) paragraph = -1;  // a line of no strong letter runs left to right
    // The signs at the cut's end, back to the last strong letter or digit:
    // where the last that is not white space ends (with its marks).
    std::optional<std::int32_t> after_sign, marks_end;  // marks_end: of the marks read since the last character
    std::int32_t i = cut;
    while (i > 0) {
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_PREV(s, 0, i, c);
        if (c < 0) return out;
        const UCharDirection d = u_charDirection(c);
        if (strong_way(c) != 0 || d == U_EUROPEAN_NUMBER || d == U_ARABIC_NUMBER) {
            i = at;
            break;
        }
        if (d == U_DIR_NON_SPACING_MARK || d == U_BOUNDARY_NEUTRAL) {
            if (!marks_end) marks_end = at;
            continue;
        }
        if (!after_sign && !u_isUWhiteSpace(c)) after_sign = marks_end.value_or(at);
        marks_end.reset();
    }
    if (!after_sign) return out;
    const int before = strong_from(i, false), next = strong_from(cut, true);
    if (before == 0 || before != next || next == paragraph) return out;
    out.insert(num::sat_int<std::size_t>(*after_sign), next > 0 ? "\u200F" : "\u200E");
    return out;
}

}  // namespace component::templates::kit
