// A solid colour composited through 8-bit coverage onto premultiplied ARGB32
// pixels, byte for byte as cairo's own fill of an outline composites it:
// shapes and glyph runs drawn at many whole-pixel offsets are rasterised once
// and composited from their coverage with these.
#pragma once

#include <cstdint>

#include "scene/paint.h"
#include "scene/simd_level.h"

namespace scene::detail {

// The premultiplied pixel cairo fills with for `c` (channels clamped to
// 0..1): each channel times the alpha to 16 bits, then its high byte.
uint32_t solid_pixel(const Color& c);

// `dst` after a fill in `pixel` that covers it by `coverage` (0 leaves it).
// Cairo fills an opaque colour by its own interpolation, rounding products
// with 127; a translucent one goes through pixman's OVER, rounding with 128.
uint32_t fill_through(uint32_t pixel, uint32_t coverage, uint32_t dst);

// fill_through over `n` pixels of a row.
void fill_row(uint32_t pixel, const uint8_t* coverage, uint32_t* dst, int n, Simd simd = best_simd());

// fill_row that leaves the `n` coverage bytes zero: a buffer kept clear
// between uses is read and cleared in one pass.
void fill_row_clearing(uint32_t pixel, uint8_t* coverage, uint32_t* dst, int n, Simd simd = best_simd());

}  // namespace scene::detail
