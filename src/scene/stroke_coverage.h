// Solid strokes composited from their coverage (see coverage_mask.h), only
// over the tiles the stroke can reach: a long diagonal or a ring covers
// little of its bounding box.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "scene/scene.h"

namespace scene::detail {

// Sets `cr` up to stroke `c`: its matrix, path and line style. The replay's
// own strokes and their coverage use it alike.
void set_up_stroke(cairo_t* cr, const StrokeCmd& c);

// Whether cairo may stroke `c` as boxes (axis-aligned segments without round
// caps): it then rounds coverage its own way, which the coverage buffer
// would not repeat.
bool may_stroke_as_boxes(const StrokeCmd& c);

// Strokes `c` in the premultiplied `pixel` onto the target of `cr` from its
// coverage. False, with nothing drawn, where that does not apply: the clip
// not one whole-pixel box, the target not pixels in memory, a shape whose
// reach cannot be bounded.
bool stroke_from_coverage(cairo_t* cr, const StrokeCmd& c, uint32_t pixel);

}  // namespace scene::detail
