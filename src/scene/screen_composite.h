// Screen compositing of a popped layer, computed here instead of through
// cairo where the clip is whole pixels: pixman's own integer arithmetic for
// its SCREEN operator (the same bytes), but skipping the layer's transparent
// pixels, which leave the pixels beneath unchanged. A light layer of a few
// glows is mostly transparent.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "scene/group_rows.h"
#include "scene/layer_pixels.h"

namespace scene {

// Screens the layer `group` (from cairo_pop_group, opacity already in its
// pixels) onto the target of `cr` within the current clip. False, with
// nothing drawn, unless both are ARGB32 images in memory and the clip is
// whole-pixel rectangles or `box` gives it as one box; the caller then paints
// through cairo.
bool screen_group(cairo_t* cr, cairo_pattern_t* group,
                  const detail::ClipPixels* box = nullptr);

}  // namespace scene
