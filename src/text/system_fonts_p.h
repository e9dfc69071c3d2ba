// Fonts of the system (found through fontconfig) for characters that no
// embedded font has: other scripts, symbols. Process-wide and thread-safe; a
// face once loaded stays in memory for the life of the process, as scenes
// refer to its bytes the way they refer to the embedded fonts'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/font_table.h"

namespace text::detail {

struct SystemFace {
    std::string path;
    unsigned int index = 0;  // face within a collection file
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// What a font draws its glyphs with: outlines, which take the text's colour,
// or colour of its own (an emoji font's pictures).
enum class Ink { Outline, Colour };

// A scalable font of that ink that has every one of `codepoints` (a
// character, a letter with its marks, or the letters of a word), or null when
// the system has none (or fontconfig cannot be used). Of the outline fonts
// that have them, the one nearest to `look`: Noto's face of that kind first,
// then the system's fonts of that kind, each at the nearest weight.
const SystemFace* system_face_for(std::u32string_view codepoints, Ink ink = Ink::Outline, FaceLook look = {});

}  // namespace text::detail
