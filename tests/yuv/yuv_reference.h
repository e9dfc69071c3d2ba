// A plain, one-block-at-a-time conversion written straight from the formulas,
// against which the fast converter must agree byte for byte.
#pragma once

#include <cstdint>
#include <cstring>

#include "util/numeric.h"
#include "yuv/frame_view.h"
#include "yuv/yuv420_planes.h"

namespace yuv_ref {

struct Rgb {
    float r, g, b;
};

// Straight alpha from premultiplied, rounded to nearest; 0 when transparent.
inline std::uint32_t straight(std::uint32_t c, std::uint32_t a) {
    // Transparent pixels leave here because the next line divides by alpha.
    if (a == 0) return 0;
    // Adding half of the divisor rounds to nearest: 100 at alpha 200 gives (25500 + 100) / 200 =
    // 128. The minimum catches a channel that exceeds its alpha.
    return num::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
}

// A texel as a GPU samples an 8-bit normalised texture, scaled back by 255.
inline float sampled(std::uint32_t n) { return static_cast<float>(n) / 255.0f * 255.0f; }

inline Rgb texel(const yuv::FrameView& f, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = f.data + y * f.stride + 4 * std::size_t{x};
    if (f.layout == yuv::PixelLayout::Rgba8) return {sampled(p[0]), sampled(p[1]), sampled(p[2])};
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    const std::uint32_t a = w >> 24;
    return {sampled(straight((w >> 16) & 255, a)), sampled(straight((w >> 8) & 255, a)),
            sampled(straight(w & 255, a))};
}

inline std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(num::sat<std::uint32_t>(num::clamp(v, 0.0f, 255.0f)) & 0xFF);
}
inline std::uint8_t luma(Rgb c) { return to_byte(0.257f * c.r + 0.504f * c.g + 0.098f * c.b + 16.0f); }
// The weights in each chroma formula add up to zero, so greys land on 128 apart from float
// rounding.
inline std::uint8_t cb(Rgb c) { return to_byte(-0.148f * c.r - 0.291f * c.g + 0.439f * c.b + 128.0f); }
inline std::uint8_t cr(Rgb c) { return to_byte(0.439f * c.r - 0.368f * c.g - 0.071f * c.b + 128.0f); }

// Blocks of 8 x 2 pixels, as the converter's contract describes them.
inline yuv::Yuv420Planes convert(const yuv::FrameView& f) {
    const std::uint32_t w = f.width, h = f.height;
    yuv::Yuv420Planes out;
    out.y.assign(std::size_t{w} * h, 0);
    out.u.assign(std::size_t{w / 2} * (h / 2), 0);
    out.v.assign(std::size_t{w / 2} * (h / 2), 0);
    for (std::uint32_t gy = 0; gy < h / 2; ++gy) {
        for (std::uint32_t gx = 0; gx < w / 8; ++gx) {
            const std::uint32_t x0 = 8 * gx, y0 = 2 * gy;
            for (std::uint32_t dy = 0; dy < 2; ++dy)
                for (std::uint32_t dx = 0; dx < 8; ++dx)
                    out.y[std::size_t{y0 + dy} * w + x0 + dx] = luma(texel(f, x0 + dx, y0 + dy));
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::uint32_t x = x0 + 2 * k;
                const Rgb a = texel(f, x, y0), b = texel(f, x + 1, y0);
                const Rgb c = texel(f, x, y0 + 1), d = texel(f, x + 1, y0 + 1);
                // The pixels are averaged as floats before the chroma formula, so bytes are cut
                // only once, at the end.
                const Rgb avg{(a.r + b.r + c.r + d.r) * 0.25f, (a.g + b.g + c.g + d.g) * 0.25f,
                              (a.b + b.b + c.b + d.b) * 0.25f};
                // With a width of 16, block row 1, group 1 and k = 1 give 8 + 4 + 1 = 13, the
                // sample under pixels 10 and 11.
                const std::size_t i = std::size_t{gy} * (w / 2) + 4 * gx + k;
                out.u[i] = cb(avg);
                out.v[i] = cr(avg);
            }
        }
    }
    return out;
}

}  // namespace yuv_ref
