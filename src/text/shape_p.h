// Itemising a text by font, bidi level and script, and shaping the items.
#pragma once

#include <hb.h>
#include <unicode/ubidi.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/font_registry_p.h"

namespace text::detail {

struct ShapedGlyph {
    std::uint32_t id = 0;
    std::int32_t cluster = 0;  // UTF-16 index of the cluster's first unit
    float x_offset = 0;
    float y_offset = 0;  // y down
    float advance = 0;   // letter spacing included on a cluster's last glyph
};

// A maximal stretch of one font, bidi level and script; its glyphs are in
// visual order (HarfBuzz's output order).
struct Item {
    std::int32_t start = 0, end = 0;  // UTF-16 range
    int font = 0;
    UBiDiLevel level = 0;
    std::uint32_t glyph_begin = 0, glyph_end = 0;
};

struct Shaped {
    std::vector<Item> items;  // in logical order
    std::vector<ShapedGlyph> glyphs;
    std::vector<float> cluster_advance;  // per UTF-16 unit: advance of the glyphs of the cluster starting there

    // Scratch for itemising, kept to reuse its storage.
    struct CodepointInfo {
        std::int32_t start;
        int font;
        UBiDiLevel level;
        hb_script_t script;
    };
    std::vector<CodepointInfo> codepoints;
    // The words of the text (UTF-16 ranges between white space) with the
    // font each is set in whole, or -1.
    struct Word {
        std::int32_t start, end;
        int font;
    };
    std::vector<Word> words;
};

// Characters that end a line; they are shaped with their neighbours but
// contribute no glyphs.
bool is_hard_break_char(char16_t c);

// Replaces the white-space controls that no font draws and that do not end a
// line (the tab) by spaces, so that the words beside them break and read
// apart instead of showing a missing-glyph box.
void controls_to_spaces(std::u16string& text);

// Shapes `text` (with its bidi `levels`, one per UTF-16 unit) in the font
// `primary`, falling back to the other registered fonts, in registry order,
// and then to the system's fonts for characters it lacks.
void shape_text(FontRegistry& registry, int primary, std::u16string_view text, const UBiDiLevel* levels,
                float size, float letter_spacing, hb_buffer_t* buffer, Shaped& out);

}  // namespace text::detail
