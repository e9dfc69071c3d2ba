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

#include "scene/layer_pixels.h"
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
// s (1 - da) + d (1 - sa) + max(s da, d sa), as pixman combines its
// LIGHTEN operator.
inline uint32_t lighten_pixel(uint32_t s, uint32_t d) {
    return separable_pixel(s, d, [](uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
        return sc * da > dc * sa ? sc * da : dc * sa;
    });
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
