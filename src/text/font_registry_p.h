// The eight embedded fonts as HarfBuzz fonts, instanced once at construction,
// followed by the system fonts taken on for characters none of them has.
#pragma once

#include <hb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "scene/scene.h"
#include "text/system_fonts_p.h"

namespace text::detail {

struct RegisteredFont {
    std::string family;
    scene::Font font;                 // the embedded bytes, never copied
    hb_font_t* hb = nullptr;          // owned; null when the file cannot be read
    float units_per_em = 1000;
    std::vector<std::int16_t> coords; // empty at the default instance
    float ascender = 0;               // font units, positive up
    float descender = 0;              // font units, positive down
    FaceLook look;                    // the table's, for an embedded font

    bool usable() const { return hb != nullptr; }
    bool covers(std::uint32_t codepoint) const;
};

class FontRegistry {
public:
    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    const std::vector<RegisteredFont>& fonts() const { return fonts_; }
    // The bundled fonts come first in fonts(); system fonts found later
    // follow them in the order they were first needed, which a choice of font
    // must not depend on.
    std::size_t bundled_count() const { return bundled_; }
    // A system font of that ink that has all of `codepoints`, the nearest
    // to `look`, registered on first use, or -1 when the system has none.
    int system_fallback(std::u32string_view codepoints, Ink ink = Ink::Outline, FaceLook look = {});
    // The face nearest in look to the embedded font `primary` that has every
    // one of `codepoints`: an embedded face of the same kind within a weight
    // step, then the system's face nearest to it, then (without fontconfig)
    // any other embedded face, never a script face for a face that is not
    // one; -1 when none has them all. The answer depends on nothing asked
    // before.
    int closest_covering(int primary, std::u32string_view codepoints);
    // The font a word (text between white space) is set in: `primary` when
    // it has every letter of the word, else the closest face that has them
    // all, so that no word mixes typefaces; -1 when no face has them all
    // (each letter then finds its own). Chosen once per word and kept.
    int word_font(int primary, std::u16string_view word);
    // The font of each code point of `cluster` (a letter and the marks on
    // it), in order: the whole cluster in `first` if it covers it, else in
    // `primary`, else in the first fallback that does; only when no font has
    // them all the letter keeps `first` and each mark it lacks goes to a font
    // that has it. Chosen once per cluster and kept.
    const std::vector<int>& cluster_fonts(int first, int primary, std::u16string_view cluster);
    // The system's colour font for `cluster` when it is an emoji shown as a
    // picture (by its own presentation, a variation selector, a keycap, a
    // skin tone, a flag or a joined sequence) and the system has such a font
    // with all of it; else -1. Chosen once per cluster and kept.
    int emoji_font(std::u16string_view cluster);
    const std::string& default_family() const { return default_family_; }
    const std::map<std::string, std::string, std::less<>>& families() const { return families_; }

    // The usable font registered under `family`, or -1.
    int find_family(std::string_view family) const;
    // The font laid out for `key`: its family's, else the default family's,
    // else the first usable one; -1 when no font could be read at all.
    int font_for_key(std::string_view key) const;

private:
    std::vector<int> choose_cluster_fonts(int first, int primary, std::u16string_view cluster);
    // The embedded fonts a letter that embedded font `primary` lacks is
    // looked for in, nearest first: `near` before the system's fonts,
    // `far` after them.
    struct Neighbours {
        std::vector<int> near, far;
    };
    Neighbours neighbours_of(std::size_t primary) const;

    std::vector<RegisteredFont> fonts_;
    std::size_t bundled_ = 0;
    std::string default_family_;
    std::map<std::string, std::string, std::less<>> families_;
    std::map<const void*, int> system_fonts_;  // system face -> index in fonts_
    std::map<std::tuple<int, int, std::u16string>, std::vector<int>> clusters_;
    std::map<std::u16string, int, std::less<>> emoji_;
    std::vector<Neighbours> neighbours_;  // per embedded font
    std::map<std::pair<int, std::u16string>, int> words_;
};

// The family a font file names: the typographic family, else the legacy
// family; empty when the file names none.
std::string read_family_name(hb_face_t* face);

}  // namespace text::detail
