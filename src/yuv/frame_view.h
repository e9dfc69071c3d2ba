// The converter's input: a frame in memory, as the renderer holds it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yuv {

enum class PixelLayout : std::uint8_t {
    // Bytes red, green, blue, alpha in memory order; colours not premultiplied.
    Rgba8,
    // cairo's ARGB32: one native-endian 32-bit word a pixel, 0xAARRGGBB, colours
    // premultiplied by alpha (bytes B, G, R, A on a little-endian machine).
    PremultipliedArgb32,
};

// A read-only view of a frame: `stride` bytes from one row start to the next,
// rows top to bottom. The view does not own the pixels.
struct FrameView {
    const std::uint8_t* data = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t stride = 0;
    PixelLayout layout = PixelLayout::Rgba8;

    static FrameView rgba(const std::uint8_t* data, std::uint32_t width, std::uint32_t height,
                          std::size_t stride) {
        return {data, width, height, stride, PixelLayout::Rgba8};
    }
    static FrameView tight_rgba(const std::uint8_t* data, std::uint32_t width, std::uint32_t height) {
        return rgba(data, width, height, std::size_t{width} * 4);
    }
    static FrameView cairo_argb32(const std::uint8_t* data, std::uint32_t width, std::uint32_t height,
                                  std::size_t stride) {
        return {data, width, height, stride, PixelLayout::PremultipliedArgb32};
    }
};

// Undoes premultiplication of one 8-bit channel the way cairo does when it
// hands pixels out as straight RGBA: rounded to nearest, a fully transparent
// pixel gives 0, and a channel above its alpha (not a valid premultiplied
// value) saturates at 255. Readbacks of the renderer's surface to RGBA use
// the same rule, so both paths see the same colours.
constexpr std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    if (alpha == 0) return 0;
    if (alpha == 255) return static_cast<std::uint8_t>(channel);
    const std::uint32_t c = (channel * 255 + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(c > 255 ? 255 : c);
}

}  // namespace yuv
