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

#include "scene/group_rows.h"

namespace scene {

// One premultiplied ARGB32 pixel `s` multiplied onto `d`: per channel
// s (1 - da) + d (1 - sa) + s d, each product rounded to 8 bits and the sum
// saturated, as pixman combines it.
inline uint32_t multiply_pixel(uint32_t s, uint32_t d) {
    constexpr uint32_t kPair = 0x00ff00ff, kHalf = 0x00800080, kCarry = 0x01000100;
    const uint32_t isa = 255 - (s >> 24), ida = 255 - (d >> 24);
    // Two channels at a time (red and blue, then alpha and green), each
    // 16 bits wide: a product of two bytes with its rounding fits.
    const auto times = [](uint32_t pair, uint32_t k) {
        const uint32_t t = pair * k + kHalf;
        return ((t + ((t >> 8) & kPair)) >> 8) & kPair;
    };
    const auto times_pair = [](uint32_t a, uint32_t b) {
        const uint32_t lo = (a & 0xff) * (b & 0xff) + 0x80, hi = (a >> 16) * (b >> 16) + 0x80;
        return (((lo + (lo >> 8)) >> 8) & 0xff) | ((((hi + (hi >> 8)) >> 8) & 0xff) << 16);
    };
    const auto saturated = [](uint32_t sum) { return (sum | (kCarry - ((sum >> 8) & kPair))) & kPair; };
    const auto blend = [&](uint32_t sp, uint32_t dp) {
        return saturated(saturated(times(sp, ida) + times(dp, isa)) + times_pair(dp, sp));
    };
    return blend(s & kPair, d & kPair) | blend((s >> 8) & kPair, (d >> 8) & kPair) << 8;
}

// Multiplies the layer `group` (from cairo_pop_group, opacity already in its
// pixels) onto the target of `cr` within the current clip. False, with
// nothing drawn, unless both are ARGB32 images in memory and the clip is
// whole-pixel rectangles or `box` gives it as one box; the caller then paints
// through cairo.
bool multiply_group(cairo_t* cr, cairo_pattern_t* group,
                    const detail::ClipPixels* box = nullptr);

}  // namespace scene
