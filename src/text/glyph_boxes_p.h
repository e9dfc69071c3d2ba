// Where a layout's glyphs can leave ink, by spans of a few dozen glyphs: a
// draw limited to a box passes over the lines, runs and spans that cannot
// reach it without reading their glyphs, so a very long line costs what shows.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/geometry.h"
#include "text/layout.h"

namespace text::detail {

// A box in layout pixels. One that cannot be bounded (an unreadable font, a
// position that is not a number) reaches everywhere.
struct InkBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool bounded = false;
    bool empty = true;  // nothing added yet: reaches nowhere

    void add(const InkBox& other);
};

// Glyphs [first, end) of a run; `pen` is the pen x where the first of them
// starts, as the run's own walk reaches it.
struct SpanBox {
    std::uint32_t first = 0, end = 0;
    double pen = 0;
    InkBox box;
};
struct RunBoxes {
    InkBox box;
    std::vector<SpanBox> spans;
};
struct LineBoxes {
    InkBox box;
    std::vector<RunBoxes> runs;
};
using LayoutBoxes = std::vector<LineBoxes>;  // one per line of the layout

// A glyph's place as text::draw records it: the pen plus its offsets, in
// single precision.
inline scene::Point glyph_origin(const Glyph& glyph, double pen, double baseline) {
    return {static_cast<float>(pen + glyph.x_offset), static_cast<float>(baseline + glyph.y_offset)};
}

// Every glyph bounded as a frame's recording bounds it before culling it:
// its font's ink box widened by half an em (scene/glyph_cull.h).
LayoutBoxes layout_boxes(const Layout& layout);

// Whether `box` under `transform` can come within `margin` pixels of
// `visible`. True for a box that cannot be bounded and whenever a number is
// not finite.
bool reaches(const InkBox& box, const scene::Affine& transform, const scene::Rect& visible, double margin);

}  // namespace text::detail
