// The eight embedded fonts: the key a configuration stores, the family name
// the editor shows (and the registry falls back on when a file names no
// family), and the embedded file. One table feeds the text registry, the
// components' font settings and the editor's catalogue.
#pragma once

#include <array>
#include <string_view>

namespace text {

struct FontEntry {
    std::string_view key;     // "anton"
    std::string_view family;  // "Anton"
    std::string_view file;    // "Anton-Regular.ttf"
};

// In registry order; the first row's family is the default.
inline constexpr std::array<FontEntry, 8> kFontTable = {{
    {"anton", "Anton", "Anton-Regular.ttf"},
    {"bebas", "Bebas Neue", "BebasNeue-Regular.ttf"},
    {"oswald", "Oswald", "Oswald-Variable.ttf"},
    {"archivo", "Archivo Black", "ArchivoBlack-Regular.ttf"},
    {"teko", "Teko", "Teko-Variable.ttf"},
    {"montserrat", "Montserrat", "Montserrat-Variable.ttf"},
    {"poppins", "Poppins", "Poppins-Regular.ttf"},
    {"pacifico", "Pacifico", "Pacifico-Regular.ttf"},
}};

}  // namespace text
