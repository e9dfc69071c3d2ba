// Source-over compositing of computed rows straight into a cairo target, for
// the common fill of a rectangle on whole pixels with a gradient: computing a
// row into a small buffer and compositing it here saves writing a raster the
// size of the fill, faulting its pages in and having pixman read it back.
// The arithmetic is pixman's for its OVER operator (the same bytes), and
// transparent source pixels, which change nothing, are skipped.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "scene/blur_mask.h"
#include "scene/simd_level.h"

namespace scene {

// One premultiplied ARGB32 pixel `s` over `d`: per channel
// s + d (255 - sa) / 255, the product rounded as pixman rounds it and the sum
// saturated.
inline uint32_t over_pixel(uint32_t s, uint32_t d) {
    constexpr uint32_t kPair = 0x00ff00ff, kHalf = 0x00800080, kCarry = 0x01000100;
    const uint32_t isa = 255 - (s >> 24);
    // Two channels at a time, each 16 bits wide: a product of two bytes with
    // its rounding fits.
    const auto blend = [isa](uint32_t sp, uint32_t dp) {
        uint32_t t = dp * isa + kHalf;
        t = ((t + ((t >> 8) & kPair)) >> 8) & kPair;
        t += sp;
        return (t | (kCarry - ((t >> 8) & kPair))) & kPair;
    };
    return blend(s & kPair, d & kPair) | blend((s >> 8) & kPair, (d >> 8) & kPair) << 8;
}

namespace detail {

// d[x] = over_pixel(s[x], d[x]) for x in [0, n), leaving d[x] untouched
// where s[x] is transparent.
void over_row(const uint32_t* s, uint32_t* d, size_t n, Simd simd = best_simd());

// Asks memory ahead for the `n` pixels from `p`, about to be composited.
inline void prefetch_pixels(const uint32_t* p, size_t n) {
    constexpr size_t kLine = 16;  // pixels per 64-byte cache line
    for (size_t x = 0; x < n; x += kLine) __builtin_prefetch(p + x, 1);
}

// Calls `row(y, x0, x1, dst)` for each run of target pixels [x0, x1) of row y
// (device space) within `box` and the current clip of `cr`, `dst` pointing at
// the target's pixel x0, then marks the target dirty. False, with nothing
// called, unless the target is an ARGB32 image in memory and the clip is
// whole-pixel rectangles.
bool for_each_target_row(cairo_t* cr, const PixelBox& box,
                         const std::function<void(int y, int x0, int x1, uint32_t* dst)>& row);

}  // namespace detail
}  // namespace scene
