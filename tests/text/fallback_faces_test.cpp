// Letters the template's font lacks come from the face most like it: of the
// same kind (never a script face for a sans or display one), then of the
// nearest weight; and a word is set whole in one face.
#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "text_test_util.h"

namespace fallback_faces_test {
namespace {

using text_test::Args;
using text_test::lay;

// The family and weight class a font's bytes name.
struct FaceName {
    std::string family;
    int weight = 0;
    bool operator==(const FaceName&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FaceName& f) { return os << f.family << " " << f.weight; }

FaceName face_name(const scene::Font& font) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font.data), static_cast<unsigned int>(font.size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, font.index);
    hb_font_t* hb = hb_font_create(face);
    FaceName out;
    for (hb_ot_name_id_t id : {HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY}) {
        char name[128] = {};
        unsigned int size = sizeof name;
        if (hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &size, name) > 0) {
            out.family = name;
            break;
        }
    }
    out.weight = static_cast<int>(hb_style_get_value(hb, HB_STYLE_TAG_WEIGHT));
    hb_font_destroy(hb);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

// The faces of the inked glyphs of `text` laid out in `key`, by word (words
// parted by white space; upper-cased, the text must keep its length).
std::map<int, std::set<std::string>> faces_by_word(text::FontCtx& fonts, std::string_view text,
                                                   std::string_view key, bool upper = false) {
    std::u16string units(text.size(), u'\0');
    std::int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(units.data(), static_cast<std::int32_t>(units.size()), &length, text.data(),
                  static_cast<std::int32_t>(text.size()), &err);
    std::vector<int> word_at(static_cast<std::size_t>(length), -1);
    int word = -1;
    bool in_word = false;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U16_NEXT(units.data(), i, length, c);
        const bool space = u_isUWhiteSpace(c);
        if (!space && !in_word) ++word;
        in_word = !space;
        for (std::int32_t k = start; k < i; ++k) word_at[static_cast<std::size_t>(k)] = space ? -1 : word;
    }
    std::map<int, std::set<std::string>> out;
    for (const auto& line : lay(fonts, text, {.key = key, .uppercase = upper, .max_width = 1e9f}).lines)
        for (const auto& run : line.runs)
            for (const auto& g : run.glyphs)
                if (!g.space && word_at.at(static_cast<std::size_t>(g.cluster)) >= 0)
                    out[word_at[static_cast<std::size_t>(g.cluster)]].insert(face_name(run.font).family);
    return out;
}

// The faces of every inked glyph of `text` laid out in `key`.
std::set<std::string> faces_of(text::FontCtx& fonts, std::string_view text, std::string_view key) {
    std::set<std::string> out;
    for (const auto& [word, faces] : faces_by_word(fonts, text, key)) out.insert(faces.begin(), faces.end());
    return out;
}

constexpr std::string_view kRussian = "Достопримечательности ночного города сверкают";
constexpr std::string_view kVietnamese = "Người ơi, người ở đừng về";
constexpr std::string_view kGreek = "Σ' αγαπώ περισσότερο από τα αστέρια του ουρανού απόψε";
constexpr std::string_view kKeys[] = {"anton", "bebas", "oswald", "archivo", "teko", "montserrat", "poppins"};

class FallbackFaces : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

// Script × template font → the one face its words are set in: a sans
// template's letters from Noto Sans at its weight, a display template's from
// Noto Sans Display at its weight (Bold for the heavy ones), an embedded face
// of the same kind and weight before either, and a script template's own.
TEST_F(FallbackFaces, EachScriptTakesTheFaceNearestTheTemplates) {
    struct Case {
        std::string_view text, key;
        FaceName face;
    };
    const Case cases[] = {
        {kRussian, "poppins", {"Noto Sans", 400}},
        {kRussian, "montserrat", {"Noto Sans", 400}},
        {kRussian, "oswald", {"Noto Sans", 400}},
        {kRussian, "archivo", {"Noto Sans", 700}},
        {kRussian, "anton", {"Noto Sans Display", 700}},
        {kRussian, "bebas", {"Noto Sans Display", 700}},
        {kRussian, "teko", {"Noto Sans Display", 400}},
        {kRussian, "pacifico", {"Pacifico", 400}},
        {kVietnamese, "poppins", {"Noto Sans", 400}},
        {kVietnamese, "oswald", {"Noto Sans", 400}},
        {kVietnamese, "bebas", {"Noto Sans Display", 700}},
        {kVietnamese, "teko", {"Noto Sans Display", 400}},
        {kVietnamese, "anton", {"Anton", 400}},  // its own (the file names 400)
        {kGreek, "montserrat", {"Noto Sans", 400}},
        {kGreek, "anton", {"Noto Sans Display", 700}},
        {kGreek, "archivo", {"Noto Sans", 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + std::string(c.text));
        std::set<std::string> families;
        for (const auto& line : lay(fonts, c.text, {.key = c.key, .max_width = 1e9f}).lines)
            for (const auto& run : line.runs) {
                EXPECT_EQ(face_name(run.font), c.face);
                families.insert(face_name(run.font).family);
            }
        EXPECT_EQ(families.size(), 1u);
    }
}

// No template that is not a script face takes a script face for a letter it
// lacks, in any of the scripts users write; a word's letters all come from
// one face, upper-cased as well.
TEST_F(FallbackFaces, NoScriptFaceAndOneFacePerWord) {
    const std::string_view lines[] = {kRussian, kVietnamese, kGreek, "Ты — моё небо, моя весна",
                                      "Ich bin ein Nachtschwärmer", "მე შენ მიყვარხარ ყოველთვის",
                                      "Je t'attendrai jusqu'à la fin de l'été"};
    for (std::string_view key : kKeys)
        for (std::string_view line : lines)
            for (const bool upper : {false, true}) {
                SCOPED_TRACE(std::string(key) + (upper ? " upper: " : ": ") + std::string(line));
                for (const auto& [word, faces] : faces_by_word(fonts, line, key, upper)) {
                    EXPECT_EQ(faces.size(), 1u) << "word " << word;
                    EXPECT_EQ(faces.count("Pacifico"), 0u) << "word " << word;
                }
            }
}

// A word its own font has every letter of stays in it beside words that
// need another face; the white space between words of a fallback face stays
// in its run.
TEST_F(FallbackFaces, AWordTheFontHasStaysInIt) {
    EXPECT_EQ(faces_of(fonts, "hello", "poppins"), std::set<std::string>{"Poppins"});
    const auto by_word = faces_by_word(fonts, "hello người world", "poppins");
    EXPECT_EQ(by_word.at(0), std::set<std::string>{"Poppins"});
    EXPECT_EQ(by_word.at(1), std::set<std::string>{"Noto Sans"});
    EXPECT_EQ(by_word.at(2), std::set<std::string>{"Poppins"});
    const auto layout = lay(fonts, "Привет мир", {.key = "teko"});
    EXPECT_EQ(layout.lines.at(0).runs.size(), 1u);
}

// A word broken into rows by line separators is still one word: its rows
// share one face, though the first has only letters the font has.
TEST_F(FallbackFaces, AWordBrokenIntoRowsKeepsItsFace) {
    const auto layout = lay(fonts, "Nguoinguoi-\u2028người", {.key = "poppins"});
    ASSERT_EQ(layout.lines.size(), 2u);
    std::set<std::string> faces;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs) faces.insert(face_name(run.font).family);
    EXPECT_EQ(faces, std::set<std::string>{"Noto Sans"});
}

}  // namespace
}  // namespace fallback_faces_test
