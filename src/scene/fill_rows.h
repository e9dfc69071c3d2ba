// The pixels of each row that a fill of cairo's current path can touch. A
// long thin fill (a light ray, a ribbon) covers little of its bounding box,
// so a source computed for it per pixel need only cover these spans: beyond
// them the fill's coverage is 0 and the source is never read.
#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "scene/blur_mask.h"

namespace scene {

// Half-open pixel columns [x0, x1) of one row; empty when x1 <= x0.
struct RowSpan {
    int x0 = 0, x1 = 0;
};

// A fill of cairo's current path as its flattened outline shows it in
// device space, every subpath closed.
struct FillOutline {
    // For each row from y0 on, the columns that the outline reaches within
    // that row or the rows next to it, widened by a pixel on each side for
    // the antialiased edge, and kept within the box: the fill's coverage is 0
    // beyond them, and in the rows of the box before y0 and after the spans.
    int y0 = 0;
    std::vector<RowSpan> spans;
    // The pixels the spans hold.
    double covered = 0;
    // Every edge is horizontal or vertical (or too near it to tell apart in
    // cairo's fixed point): cairo may fill the path as boxes.
    bool axis_aligned = true;
    // An edge that is not level passes through the inside of the box, a
    // pixel in from its edges: cairo surely composites the fill there.
    bool crosses_inside = false;
};

// The outline of the current path over `box`; none when the box is empty or
// the path cannot be read.
std::optional<FillOutline> read_fill_outline(cairo_t* cr, const PixelBox& box);

// The spans of read_fill_outline. None when they would cover at least
// `most_share` of the box (computing the whole box is then as cheap), or when
// the path cannot be read.
std::optional<std::vector<RowSpan>> fill_row_spans(cairo_t* cr, const PixelBox& box, double most_share = 0.5);

}  // namespace scene
