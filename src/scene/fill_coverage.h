// Solid fills composited from their coverage (see coverage_mask.h), over the
// columns of each row the outline reaches: a band across the frame covers
// little of its bounding box.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "scene/blur_mask.h"
#include "scene/fill_rows.h"
#include "scene/scene.h"

namespace scene::detail {

// Fills `shape` placed by `c`'s transform, with `c`'s rule, in the
// premultiplied `pixel` onto the target of `cr` from its coverage, composited
// over the spans of its `outline` (read_fill_outline over `clip`, the
// one_whole_pixel_box of `cr`). False, with nothing drawn, where the
// coverage buffer does not apply (see CoverageMask::open).
bool fill_from_coverage(cairo_t* cr, const Fill& c, const Shape& shape, PixelBox clip, const FillOutline& outline,
                        uint32_t pixel);

}  // namespace scene::detail
