// The eight embedded fonts: the key a configuration stores, the family name
// the editor shows (and the registry falls back on when a file names no
// family), the embedded file, and how the face looks, which picks the face a
// letter it lacks is set in. One table feeds the text registry, the
// components' font settings and the editor's catalogue.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace text {

// What kind of letters a face has, for choosing a face like it.
enum class FaceKind : std::uint8_t { Sans, Serif, Script, Display };

// How a face looks: its kind, its weight as it reads on the page (100 thin to
// 900 black, as CSS counts) and whether it is condensed.
struct FaceLook {
    FaceKind kind = FaceKind::Sans;
    int weight = 400;
    bool condensed = false;
};

struct FontEntry {
    std::string_view key;     // "anton"
    std::string_view family;  // "Anton"
    std::string_view file;    // "Anton-Regular.ttf"
    FaceLook look;
};

// In registry order; the first row's family is the default. Weights are as
// the faces read, not as their files state (Anton's file says 400).
inline constexpr std::array<FontEntry, 8> kFontTable = {{
    {"anton", "Anton", "Anton-Regular.ttf", {FaceKind::Display, 900, true}},
    {"bebas", "Bebas Neue", "BebasNeue-Regular.ttf", {FaceKind::Display, 700, true}},
    {"oswald", "Oswald", "Oswald-Variable.ttf", {FaceKind::Sans, 400, true}},
    {"archivo", "Archivo Black", "ArchivoBlack-Regular.ttf", {FaceKind::Sans, 900, false}},
    {"teko", "Teko", "Teko-Variable.ttf", {FaceKind::Display, 400, true}},
    {"montserrat", "Montserrat", "Montserrat-Variable.ttf", {FaceKind::Sans, 400, false}},
    {"poppins", "Poppins", "Poppins-Regular.ttf", {FaceKind::Sans, 400, false}},
    {"pacifico", "Pacifico", "Pacifico-Regular.ttf", {FaceKind::Script, 400, false}},
}};

}  // namespace text
