// Shapes as cairo paths, appended in the current user space.
#pragma once

#include <cairo.h>

#include "scene/geometry.h"

namespace scene {

// Adds `shape` to the current path. Quadratic segments are raised to cubics;
// circles and ellipses with a radius of 0 or less add nothing. The shape must
// have passed check::finite and, for a path, check::well_formed.
void append_shape(cairo_t* cr, const Shape& shape);

// Adds a path (as append_shape does, without wrapping it in a Shape).
void append_path(cairo_t* cr, const Path& path);

// Whether filling the shape can cover anything (a line cannot).
bool has_area(const Shape& shape);

}  // namespace scene
