// The rows of a popped layer and of the target beneath it within the current
// clip, for compositing a layer in our own kernels instead of through cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "scene/box_clip.h"

namespace scene::detail {

struct Pixels;

// The pixels of a popped layer `group` and of the target of `cr` beneath it.
// False unless both are ARGB32 images in memory and the group's pattern
// carries the matrix of `cr` (which cairo undoes when it paints the group).
bool group_pixels(cairo_t* cr, cairo_pattern_t* group, Pixels& src, Pixels& dst);

using GroupRow = std::function<void(const uint32_t* src, uint32_t* dst, int n)>;


// Calls `row(src, dst, n)` for each run of n pixels where the layer `group`
// (from cairo_pop_group, untransformed) meets the target of `cr` and the
// clip, then marks the target dirty. False, with nothing called, unless both
// are ARGB32 images in memory and the clip is whole-pixel rectangles, or
// `box` gives the clip as one box with fractional edges (a layer clipped to
// a frame moved by a fraction of a pixel): `row` then composites the pixels
// the box covers wholly, and cairo, with operator `op`, the pixels its edges
// cut, whose coverage is cairo's own to compute.
bool for_each_group_row(cairo_t* cr, cairo_pattern_t* group, cairo_operator_t op, const ClipPixels* box,
                        const GroupRow& row);

}  // namespace scene::detail
