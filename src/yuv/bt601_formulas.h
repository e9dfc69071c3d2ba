// The BT.601 limited-range formulas and channel positions that every level of
// the row kernels shares, so they give the same bytes.
#pragma once

#include <bit>
#include <cstdint>

#include "yuv/frame_view.h"

namespace yuv::detail {

// Where each 8-bit channel sits in a pixel loaded as one native-endian word.
struct Shifts {
    unsigned r, g, b, a;
};

constexpr Shifts shifts_of(PixelLayout layout) {
    constexpr bool little = std::endian::native == std::endian::little;
    if (layout == PixelLayout::Rgba8) return little ? Shifts{0, 8, 16, 24} : Shifts{24, 16, 8, 0};
    return {16, 8, 0, 24};
}

// Single precision, evaluated left to right without fused multiply-adds (a
// fused one rounds once where these round twice), so every build and every
// vector level gives the same bytes.
inline float luma(float r, float g, float b) { return 0.257f * r + 0.504f * g + 0.098f * b + 16.0f; }
inline float chroma_u(float r, float g, float b) { return -0.148f * r - 0.291f * g + 0.439f * b + 128.0f; }
inline float chroma_v(float r, float g, float b) { return 0.439f * r - 0.368f * g - 0.071f * b + 128.0f; }

// Clamps to 0..255 and truncates toward zero. The clamp keeps the conversion in
// range (the inputs are whole channel values, never NaN), which lets this
// stay a plain conversion that vectorises instead of a saturating helper.
inline std::uint8_t to_byte(float x) {
    x = x < 0.0f ? 0.0f : x;
    x = x > 255.0f ? 255.0f : x;
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(x));
}

}  // namespace yuv::detail
