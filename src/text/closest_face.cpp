// The face a letter or a word is set in when the template's face lacks it:
// the one that looks most like the template's (kind, then weight, then
// width), and for a word one face for all of its letters.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdlib>

#include "text/font_registry_p.h"

namespace text::detail {
namespace {

// An embedded face of the same kind stands in before the system's faces only
// within this much weight (one step as CSS counts): the system's Noto faces
// come nearer than that in weight.
constexpr int kNearWeight = 100;
// Words kept at most; endless distinct words start the store afresh.
constexpr std::size_t kKeptWords = 4096;

int weight_apart(const FaceLook& a, const FaceLook& b) { return std::abs(a.weight - b.weight); }

// Whether `c` is drawn by a word's own face: not white space, not a control
// or a character that needs no glyph, and not part of an emoji (set in
// colour or by itself).
bool is_word_letter(UChar32 c) {
    if (u_isUWhiteSpace(c) || u_iscntrl(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return false;
    return !u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) &&
           !u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR) && !u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER) &&
           c != 0x20E3 && !(c >= 0xE0020 && c <= 0xE007F);
}

// The letters of `word` a face must have to set it, composed: HarfBuzz
// composes a decomposed letter when the face has the composed glyph.
std::u32string word_letters(std::u16string_view word) {
    std::u16string composed(word);
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
    if (U_SUCCESS(err)) {
        std::u16string out(word.size() * 3 + 4, u'\0');
        const std::int32_t length = unorm2_normalize(nfc, word.data(), static_cast<std::int32_t>(word.size()),
                                                     out.data(), static_cast<std::int32_t>(out.size()), &err);
        if (U_SUCCESS(err)) composed.assign(out.data(), static_cast<std::size_t>(length));
    }
    std::u32string letters;
    const auto length = static_cast<std::int32_t>(composed.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(composed.data(), i, length, c);
        if (is_word_letter(c) && letters.find(static_cast<char32_t>(c)) == std::u32string::npos)
            letters.push_back(static_cast<char32_t>(c));
    }
    return letters;
}

bool has_all(const RegisteredFont& font, std::u32string_view codepoints) {
    for (char32_t c : codepoints)
        if (!font.covers(c)) return false;
    return true;
}

}  // namespace

FontRegistry::Neighbours FontRegistry::neighbours_of(std::size_t primary) const {
    const FaceLook& own = fonts_[primary].look;
    Neighbours out;
    for (std::size_t i = 0; i < bundled_; ++i) {
        const FaceLook& look = fonts_[i].look;
        if (i == primary || !fonts_[i].usable()) continue;
        if (look.kind == own.kind && weight_apart(look, own) <= kNearWeight)
            out.near.push_back(static_cast<int>(i));
        else if (look.kind != FaceKind::Script || own.kind == FaceKind::Script)
            out.far.push_back(static_cast<int>(i));
    }
    const auto nearer = [&](int a, int b) {
        const FaceLook& la = fonts_[static_cast<std::size_t>(a)].look;
        const FaceLook& lb = fonts_[static_cast<std::size_t>(b)].look;
        const auto rank = [&](const FaceLook& l) {
            return std::make_tuple(l.kind != own.kind, weight_apart(l, own), l.condensed != own.condensed);
        };
        return rank(la) < rank(lb);
    };
    std::stable_sort(out.near.begin(), out.near.end(), nearer);
    std::stable_sort(out.far.begin(), out.far.end(), nearer);
    return out;
}

int FontRegistry::closest_covering(int primary, std::u32string_view codepoints) {
    if (codepoints.empty() || primary < 0 || static_cast<std::size_t>(primary) >= neighbours_.size()) return -1;
    const Neighbours& around = neighbours_[static_cast<std::size_t>(primary)];
    for (int i : around.near)
        if (has_all(fonts_[static_cast<std::size_t>(i)], codepoints)) return i;
    if (const int system = system_fallback(codepoints, Ink::Outline, fonts_[static_cast<std::size_t>(primary)].look);
        system >= 0)
        return system;
    for (int i : around.far)
        if (has_all(fonts_[static_cast<std::size_t>(i)], codepoints)) return i;
    return -1;
}

int FontRegistry::word_font(int primary, std::u16string_view word) {
    auto key = std::make_pair(primary, std::u16string(word));
    if (auto it = words_.find(key); it != words_.end()) return it->second;
    const std::u32string letters = word_letters(word);
    int font = -1;
    if (!letters.empty())
        font = has_all(fonts_[static_cast<std::size_t>(primary)], letters) ? primary : closest_covering(primary, letters);
    if (words_.size() >= kKeptWords) words_.clear();
    words_.emplace(std::move(key), font);
    return font;
}

}  // namespace text::detail
