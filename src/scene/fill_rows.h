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

// For each row of `box` (device pixels), the columns that the outline of the
// current path (flattened, in device space) reaches within that row or the
// rows next to it, widened by a pixel on each side for the antialiased edge,
// and kept within `box`. None when the spans would cover at least
// `most_share` of the box (computing the whole box is then as cheap), or when
// the path cannot be read.
std::optional<std::vector<RowSpan>> fill_row_spans(cairo_t* cr, const PixelBox& box, double most_share = 0.5);

}  // namespace scene
