// The pixel arithmetic of popped layers: Screen compositing with pixman's
// integer arithmetic for its SCREEN operator, and the layer opacity folded
// into a group's premultiplied bytes. Rows at a time, vectorised where the
// processor allows, the same bytes at every level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/simd_level.h"

namespace scene {

// One premultiplied ARGB32 pixel `s` blended onto `d` by a separable mix,
// combined as pixman combines it: per channel s (1 - da) + d (1 - sa) +
// blend(sc, sa, dc, da), in bytes times 255, clamped and rounded once.
// Unsigned as in pixman: an impossible premultiplied value wraps and clamps alike.
template <class Blend>
inline uint32_t separable_pixel(uint32_t s, uint32_t d, const Blend& blend) {
    const uint32_t sa = s >> 24, da = d >> 24, isa = 255 - sa, ida = 255 - da;
    const auto rounded = [](uint32_t r) {
        if (r > 255 * 255) r = 255 * 255;
        return (r + 0x80 + ((r + 0x80) >> 8)) >> 8;
    };
    const auto channel = [&](int shift) {
        const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        return rounded(isa * dc + ida * sc + blend(sc, sa, dc, da));
    };
    return rounded(da * 255 + sa * 255 - sa * da) << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// One premultiplied ARGB32 pixel `s` screened onto `d`.
inline uint32_t screen_pixel(uint32_t s, uint32_t d) {
    return separable_pixel(s, d, [](uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
        return sc * da + dc * sa - sc * dc;
    });
}

namespace detail {

// d[x] = screen_pixel(s[x], d[x]) for x in [0, n), leaving d[x] untouched
// where s[x] is transparent.
void screen_row(const uint32_t* s, uint32_t* d, size_t n, Simd simd = best_simd());

// Every byte scaled by n / 255, rounded: (byte × n + 127) / 255.
void fade_bytes(uint8_t* bytes, size_t count, uint32_t n, Simd simd = best_simd());

}  // namespace detail
}  // namespace scene
