// Scaling a still down for a smaller view of it.
#pragma once

#include <cstdint>
#include <vector>

namespace thumbnail {

// Tightly packed RGBA rows (not premultiplied), top row first.
struct RgbaImage {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// `image` scaled down, by area averaging, to fit inside `max_width` x
// `max_height` at its own aspect (at least 1 x 1); an image that already fits
// is returned unchanged.
RgbaImage shrink_to_fit(RgbaImage image, std::uint32_t max_width, std::uint32_t max_height);

}  // namespace thumbnail
