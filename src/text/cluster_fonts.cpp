// Font choice for a letter that carries marks: the cluster is shaped in one
// font whenever some font has all of it, so that a mark sits on its letter
// instead of showing as a box beside it.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <array>

#include "text/font_registry_p.h"

namespace text::detail {
namespace {

// Clusters kept at most; a text of endless distinct clusters starts the
// store afresh rather than growing it.
constexpr std::size_t kKeptClusters = 4096;

// The code points of `units` that need a glyph: joiners and variation
// selectors are removed in shaping and need none.
std::u32string inked_code_points(std::u16string_view units) {
    std::u32string out;
    const auto length = static_cast<std::int32_t>(units.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units.data(), i, length, c);
        if (!u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

// `units` in a normalisation form (`nfc` composed: "u" + horn + tilde gives
// "ữ"; else decomposed), the code points that need a glyph; empty when ICU
// cannot make it.
std::u32string normalized(std::u16string_view units, bool nfc) {
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* form = nfc ? unorm2_getNFCInstance(&err) : unorm2_getNFDInstance(&err);
    if (U_FAILURE(err)) return {};
    std::array<UChar, 64> buffer{};
    const std::int32_t length = unorm2_normalize(form, units.data(), static_cast<std::int32_t>(units.size()),
                                                 buffer.data(), static_cast<std::int32_t>(buffer.size()), &err);
    if (U_FAILURE(err)) return {};
    return inked_code_points(std::u16string_view(buffer.data(), static_cast<std::size_t>(length)));
}

// Whether `units` is an emoji shown as a picture: one with emoji presentation
// of its own, or asked for by a variation selector, a keycap, a skin tone, a
// flag or a sequence joined by zero-width joiners.
bool is_emoji(std::u16string_view units) {
    if (units.empty()) return false;
    UChar32 first;
    U16_GET(units.data(), 0, 0, static_cast<std::int32_t>(units.size()), first);
    if (!u_hasBinaryProperty(first, UCHAR_EMOJI)) return false;
    return u_stringHasBinaryProperty(units.data(), static_cast<std::int32_t>(units.size()), UCHAR_RGI_EMOJI);
}

bool covers_all(const RegisteredFont& font, std::u32string_view codepoints) {
    for (char32_t c : codepoints)
        if (!font.covers(c)) return false;
    return true;
}

}  // namespace

const std::vector<int>& FontRegistry::cluster_fonts(int first, int primary, std::u16string_view cluster) {
    auto key = std::make_tuple(first, primary, std::u16string(cluster));
    if (auto it = clusters_.find(key); it != clusters_.end()) return it->second;
    std::vector<int> chosen = choose_cluster_fonts(first, primary, cluster);
    if (clusters_.size() >= kKeptClusters) clusters_.clear();
    return clusters_.emplace(std::move(key), std::move(chosen)).first->second;
}

int FontRegistry::emoji_font(std::u16string_view cluster) {
    if (!is_emoji(cluster)) return -1;
    if (auto it = emoji_.find(cluster); it != emoji_.end()) return it->second;
    const int font = system_fallback(inked_code_points(cluster), Ink::Colour);
    if (emoji_.size() >= kKeptClusters) emoji_.clear();
    emoji_.emplace(std::u16string(cluster), font);
    return font;
}

std::vector<int> FontRegistry::choose_cluster_fonts(int first, int primary, std::u16string_view cluster) {
    std::vector<int> chosen;
    const auto length = static_cast<std::int32_t>(cluster.size());
    for (std::int32_t i = 0; i < length;) {
        chosen.push_back(first);
        U16_FWD_1(cluster.data(), i, length);
    }

    // The composed form is what a font must have: HarfBuzz composes a
    // decomposed letter when the font has the composed glyph, and a font
    // without it seldom stacks the loose marks well. Only when no font has
    // it may the decomposed form do.
    const std::u32string forms[] = {normalized(cluster, true), normalized(cluster, false)};
    for (const std::u32string& form : forms) {
        if (form.empty()) continue;
        int whole = covers_all(fonts_[static_cast<std::size_t>(first)], form)     ? first
                    : covers_all(fonts_[static_cast<std::size_t>(primary)], form) ? primary
                                                                                  : closest_covering(primary, form);
        if (whole >= 0) {
            chosen.assign(chosen.size(), whole);
            return chosen;
        }
    }

    // No font has it all: the letter stays, and each mark its font lacks is
    // taken from one that has it.
    std::size_t k = 0;
    for (std::int32_t i = 0; i < length; ++k) {
        UChar32 c;
        U16_NEXT(cluster.data(), i, length, c);
        if (k == 0 || fonts_[static_cast<std::size_t>(first)].covers(static_cast<std::uint32_t>(c)) ||
            u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            continue;
        const char32_t mark = static_cast<char32_t>(c);
        if (const int font = closest_covering(primary, std::u32string_view(&mark, 1)); font >= 0) chosen[k] = font;
    }
    return chosen;
}

}  // namespace text::detail
