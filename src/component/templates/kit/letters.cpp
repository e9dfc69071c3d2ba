#include "component/templates/kit/letters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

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

}  // namespace component::templates::kit
