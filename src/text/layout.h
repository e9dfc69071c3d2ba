// A laid-out text: broken, aligned lines of shaped glyph runs. Plain data,
// built by text::FontCtx::layout and owned by the caller; colour is given when
// it is drawn (text/draw.h).
//
// Layout coordinates: origin at the top-left corner of the text block, x to
// the right, y downwards.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/scene.h"

namespace text {

// Placement of each line within the maximum width. A line as wide as or wider
// than the maximum width is never moved.
enum class Align : std::uint8_t {
    Start = 0,   // at x = 0
    Center = 1,  // moved by half the free space
    End = 2,     // moved by the whole free space
};

struct Glyph {
    std::uint32_t id = 0;  // glyph index in the run's font
    float x_offset = 0;    // from the pen position, pixels
    float y_offset = 0;    // from the baseline, pixels, y down
    float advance = 0;     // pen advance; a cluster's last glyph includes the letter spacing
    bool space = false;    // shaped from white space (a space, a tab, …), so it leaves no ink
    // UTF-16 index in the laid-out text of its cluster's first unit: rises in
    // reading order whatever the direction the glyph is set in.
    std::int32_t cluster = 0;
};

// Glyphs of one font, size and direction within a line.
struct GlyphRun {
    scene::Font font;
    float font_size = 0;
    // Normalised variation coordinates (2.14 fixed point, one per axis); empty
    // for static fonts and for a font drawn at its default instance.
    std::vector<std::int16_t> variation_coords;
    float offset = 0;    // pen x of the first glyph
    float baseline = 0;  // the line's baseline y
    std::vector<Glyph> glyphs;  // in visual order, left to right
};

struct Line {
    std::vector<GlyphRun> runs;  // in visual order, left to right
    float top = 0;               // y of the line box's top
    float height = 0;            // line box height: line height × font size, rounded
    float baseline = 0;          // baseline y (whole pixels)
    float offset = 0;            // x where the line's visible text starts
    float width = 0;             // visible advance, trailing white space excluded
};

struct Layout {
    std::vector<Line> lines;  // top to bottom
    float width = 0;          // widest line's visible advance
    float height = 0;         // sum of the line heights

    bool empty() const { return lines.empty(); }
};

}  // namespace text
