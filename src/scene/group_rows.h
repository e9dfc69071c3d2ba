// The rows of a popped layer and of the target beneath it within the current
// clip, for compositing a layer in our own kernels instead of through cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace scene::detail {

// Calls `row(src, dst, n)` for each run of n pixels where the layer `group`
// (from cairo_pop_group, untransformed) meets the target of `cr` and the
// clip, then marks the target dirty. False, with nothing called, unless both
// are ARGB32 images in memory and the clip is whole-pixel rectangles.
bool for_each_group_row(cairo_t* cr, cairo_pattern_t* group,
                        const std::function<void(const uint32_t* src, uint32_t* dst, int n)>& row);

}  // namespace scene::detail
