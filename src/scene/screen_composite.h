// Screen compositing of a popped layer, computed here instead of through
// cairo where the clip is whole pixels: pixman's own integer arithmetic for
// its SCREEN operator (the same bytes), but skipping the layer's transparent
// pixels, which leave the pixels beneath unchanged. A light layer of a few
// glows is mostly transparent.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace scene {

// One premultiplied ARGB32 pixel `s` screened onto `d`.
inline uint32_t screen_pixel(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, da = d >> 24, isa = 255 - sa, ida = 255 - da;
    const auto channel = [&](int shift) {
        const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        // Unsigned as in pixman: an impossible premultiplied value wraps and clamps alike.
        uint32_t r = isa * dc + ida * sc + (sc * da + dc * sa - sc * dc);
        if (r > 255 * 255) r = 255 * 255;
        return (r + 0x80 + ((r + 0x80) >> 8)) >> 8;
    };
    uint32_t ra = da * 255 + sa * 255 - sa * da;
    if (ra > 255 * 255) ra = 255 * 255;
    ra = (ra + 0x80 + ((ra + 0x80) >> 8)) >> 8;
    return ra << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Screens the layer `group` (from cairo_pop_group, opacity already in its
// pixels) onto the target of `cr` within the current clip. False, with
// nothing drawn, unless both are ARGB32 images in memory and the clip is
// whole-pixel rectangles; the caller then paints through cairo.
bool screen_group(cairo_t* cr, cairo_pattern_t* group);

}  // namespace scene
