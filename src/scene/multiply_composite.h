// Multiply compositing of a popped layer, computed here instead of through
// cairo where the clip is whole pixels. Pixman has no fast path for its
// MULTIPLY operator: its general path fetches, combines and stores every
// pixel of the layer's clip through scanline buffers, the largest cost of a
// hatching layer over the whole frame. This is pixman's own integer
// arithmetic (the same bytes), skipping the layer's transparent pixels,
// which leave the pixels beneath unchanged.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace scene {

// One premultiplied ARGB32 pixel `s` multiplied onto `d`: per channel
// s (1 - da) + d (1 - sa) + s d, each product rounded to 8 bits and the sum
// saturated, as pixman combines it.
inline uint32_t multiply_pixel(uint32_t s, uint32_t d) {
    const uint32_t isa = 255 - (s >> 24), ida = 255 - (d >> 24);
    const auto mul = [](uint32_t a, uint32_t b) {
        const uint32_t t = a * b + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        uint32_t r = mul(sc, ida) + mul(dc, isa);
        if (r > 255) r = 255;
        r += mul(dc, sc);
        if (r > 255) r = 255;
        out |= r << shift;
    }
    return out;
}

// Multiplies the layer `group` (from cairo_pop_group, opacity already in its
// pixels) onto the target of `cr` within the current clip. False, with
// nothing drawn, unless both are ARGB32 images in memory and the clip is
// whole-pixel rectangles; the caller then paints through cairo.
bool multiply_group(cairo_t* cr, cairo_pattern_t* group);

}  // namespace scene
