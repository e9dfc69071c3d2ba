// Layer surfaces over memory each thread keeps for the next layer. Cairo's
// own groups allocate a fresh clip-sized surface for every layer, which costs
// page faults and a clear of memory the kernel has just zeroed; a replay
// nests only a few layers deep, so a few buffers per thread serve them all.
#pragma once

#include <cairo.h>

#include "scene/blur_mask.h"

namespace scene::detail {

// A transparent ARGB32 surface holding the device pixels of `box` (its device
// offset places it), over this thread's layer memory at nesting `depth`. Only
// the box is cleared. Null when cairo refuses the size. End its use with
// release_layer_surface, innermost first.
cairo_surface_t* layer_surface(PixelBox box, int depth);
void release_layer_surface(cairo_surface_t* s, int depth);

// Bytes this thread holds for layers between replays (for tests).
size_t layer_memory_held();

}  // namespace scene::detail
