// Screen and Lighten compositing of a popped layer through the coverage of a
// clip path (the wedges of a kaleidoscope). Cairo paints such a layer through
// pixman's general path with the clip's coverage as an 8-bit mask: every
// pixel of the clip's bounding box is fetched, combined and stored, and the
// group of a thin wedge is mostly outside the wedge or transparent. This is
// the same arithmetic (the layer's pixel scaled by the coverage, rounded,
// then blended), computed only where the clip covers and the layer paints.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "scene/paint.h"
#include "scene/simd_level.h"

namespace scene {

// A premultiplied pixel scaled by an 8-bit coverage, each byte rounded as
// pixman scales a source by its mask.
inline uint32_t coverage_scaled(uint32_t s, uint32_t m) {
    const auto pair = [m](uint32_t p) {
        const uint32_t t = (p & 0x00ff00ff) * m + 0x00800080;
        return ((t + ((t >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
    };
    return pair(s) | pair(s >> 8) << 8;
}

// One premultiplied ARGB32 pixel `s` lightened onto `d`: per channel
// s (1 - da) + d (1 - sa) + max(s da, d sa), rounded once, as pixman
// combines its LIGHTEN operator.
inline uint32_t lighten_pixel(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, da = d >> 24, isa = 255 - sa, ida = 255 - da;
    const auto channel = [&](int shift) {
        const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        const uint32_t sd = sc * da, ds = dc * sa;
        uint32_t r = isa * dc + ida * sc + (sd > ds ? sd : ds);
        if (r > 255 * 255) r = 255 * 255;
        return (r + 0x80 + ((r + 0x80) >> 8)) >> 8;
    };
    uint32_t ra = da * 255 + sa * 255 - sa * da;
    if (ra > 255 * 255) ra = 255 * 255;
    ra = (ra + 0x80 + ((ra + 0x80) >> 8)) >> 8;
    return ra << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

namespace detail {

// d[x] = blend(coverage_scaled(s[x], m[x]), d[x]) for x in [0, n) with
// `mix` Screen or Lighten, leaving d[x] untouched where m[x] or s[x] is 0
// (where the blend gives it back anyway).
void clip_blend_row(Mix mix, const uint32_t* s, const uint8_t* m, uint32_t* d, size_t n, Simd simd = best_simd());

}  // namespace detail

// Composites the layer `group` (from cairo_pop_group, untransformed, opacity
// already in its pixels) onto the target of `cr` with `mix` (Screen or
// Lighten) through the current clip, which may hold a path: its coverage is
// cairo's own, rendered once into an 8-bit mask. False, with nothing drawn,
// for other mixes or unless the layer and the target are ARGB32 images in
// memory; the caller then paints through cairo.
bool blend_group_through_clip(cairo_t* cr, cairo_pattern_t* group, Mix mix);

}  // namespace scene
