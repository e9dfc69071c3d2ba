#include <fontconfig/fontconfig.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "text/system_fonts_p.h"

namespace text::detail {
namespace {

// Font files are read whole; nothing a lyric needs comes near this.
constexpr std::streamoff kMaxFontFileBytes = std::streamoff{1} << 28;
constexpr std::size_t kKeptAnswers = 1 << 16;

// Debian's Noto faces of each kind, nearest first, asked for at the look's
// weight; they have Latin, Greek and Cyrillic. A script face's missing
// letters are asked of the plain sans: the system has no script face like
// the template's, and a stranger one reads worse. Letters none of them has
// (other scripts) come from the system's faces in its order for sans-serif
// at normal weight, whose Noto faces of those scripts set their marks well.
struct KindFamilies {
    FaceKind kind;
    std::vector<std::string_view> families;
};
const KindFamilies kKindFamilies[] = {
    {FaceKind::Sans, {"Noto Sans"}},
    {FaceKind::Serif, {"Noto Serif"}},
    {FaceKind::Script, {"Noto Sans"}},
    {FaceKind::Display, {"Noto Sans Display", "Noto Sans"}},
};

const std::vector<std::string_view>& families_of(FaceKind kind) {
    for (const auto& row : kKindFamilies)
        if (row.kind == kind) return row.families;
    return kKindFamilies[0].families;
}

// Whether `font` is of one of `families`.
bool of_family(FcPattern* font, const std::vector<std::string_view>& families) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        for (std::string_view family : families)
            if (family == reinterpret_cast<const char*>(name)) return true;
    return false;
}

// One sort of the system's fonts per look asked for (and per ink).
using LookKey = std::tuple<int, int>;  // kind, weight

LookKey key_of(FaceLook look) { return {static_cast<int>(look.kind), look.weight}; }

class SystemFonts {
public:
    const SystemFace* face_for(std::u32string_view codepoints, Ink ink, FaceLook look) {
        std::lock_guard lock(mutex_);
        // Colour fonts are taken by what they have alone.
        if (ink == Ink::Colour) look = {};
        auto& answers = by_codepoints_[static_cast<std::size_t>(ink)][key_of(look)];
        if (auto it = answers.find(codepoints); it != answers.end()) return it->second;
        const SystemFace* face = match(codepoints, ink, look);
        // Letters with marks make endless sets: the answers are kept up to a
        // bound, then asked afresh (the loaded faces stay).
        if (answers.size() >= kKeptAnswers) answers.clear();
        answers.emplace(std::u32string(codepoints), face);
        return face;
    }

private:
    struct Loaded {
        SystemFace face;
        std::vector<std::uint8_t> bytes;
    };

    static bool has_all(const FcCharSet* charset, std::u32string_view codepoints) {
        for (char32_t c : codepoints)
            if (!FcCharSetHasChar(charset, c)) return false;
        return true;
    }

    // The first face, in the fixed candidate order for `look`, that has all
    // of `codepoints`: the answer depends on nothing asked before, so a lyric
    // gets the same fonts on every run and in every worker, and a line of one
    // script still keeps to one font.
    const SystemFace* match(std::u32string_view codepoints, Ink ink, FaceLook look) {
        const SystemFace* found = nullptr;
        if (ink == Ink::Outline) {
            const auto& families = families_of(look.kind);
            const FcFontSet* kind = candidates_in_order(look);
            for (int i = 0; kind && !found && i < kind->nfont; ++i)
                if (of_family(kind->fonts[i], families)) found = try_load(kind->fonts[i], codepoints, ink);
        }
        const FcFontSet* candidates = candidates_in_order(std::nullopt);
        for (int i = 0; candidates && !found && i < candidates->nfont; ++i)
            found = try_load(candidates->fonts[i], codepoints, ink);
        return found;
    }

    // Every scalable outline font, sorted once per look by closeness to it:
    // the kind's Noto families, then weight; without a look, by closeness to
    // sans-serif at normal weight (the charset left out of the sort, so the
    // order is the same for every character). Width is not asked: the Noto
    // faces Debian installs come in one width.
    const FcFontSet* candidates_in_order(std::optional<FaceLook> look) {
        if (!ready()) return nullptr;
        auto [it, added] = sorted_.emplace(look ? key_of(*look) : LookKey{-1, 0}, nullptr);
        if (!added) return it->second;
        std::string families = "sans-serif";
        if (look) {
            families.clear();
            for (std::string_view family : families_of(look->kind)) (families += family) += ",";
            families.pop_back();
        }
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(families.c_str()));
        if (look) FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(look->weight));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        it->second = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        return it->second;
    }

    // A colour font (an emoji font's bitmaps or layers) is taken only when
    // colour is asked for; outlines are asked of every other font.
    static bool has_ink(FcPattern* font, Ink ink) {
        FcBool outline = FcFalse, color = FcFalse;
        FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
        FcPatternGetBool(font, FC_COLOR, 0, &color);
        return ink == Ink::Colour ? color == FcTrue : outline == FcTrue && color != FcTrue;
    }

    const SystemFace* try_load(FcPattern* font, std::u32string_view codepoints, Ink ink) {
        FcCharSet* charset = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !has_all(charset, codepoints))
            return nullptr;
        if (!has_ink(font, ink)) return nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const std::string path(reinterpret_cast<const char*>(file));
        // Variable instances share the file's face 0 (upper bits of the index).
        const auto face_index = static_cast<unsigned int>(index) & 0xFFFFu;

        for (const auto& loaded : loaded_)
            if (loaded->face.path == path && loaded->face.index == face_index) return &loaded->face;

        auto loaded = std::make_unique<Loaded>();
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size <= 0 || size > kMaxFontFileBytes) return nullptr;
        loaded->bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(loaded->bytes.data()), size)) return nullptr;
        loaded->face = {path, face_index, loaded->bytes.data(), loaded->bytes.size()};
        loaded_.push_back(std::move(loaded));
        return &loaded_.back()->face;
    }

    bool ready() {
        if (!tried_) {
            tried_ = true;
            config_ = FcInitLoadConfigAndFonts();
        }
        return config_ != nullptr;
    }

    std::mutex mutex_;
    bool tried_ = false;
    FcConfig* config_ = nullptr;
    std::map<LookKey, FcFontSet*> sorted_;
    std::vector<std::unique_ptr<Loaded>> loaded_;
    std::map<LookKey, std::map<std::u32string, const SystemFace*, std::less<>>> by_codepoints_[2];  // by Ink
};

}  // namespace

const SystemFace* system_face_for(std::u32string_view codepoints, Ink ink, FaceLook look) {
    // Never destroyed: scenes hold pointers into the loaded bytes.
    static auto* fonts = new SystemFonts;
    return fonts->face_for(codepoints, ink, look);
}

}  // namespace text::detail
