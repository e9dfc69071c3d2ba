/*
 * Shrinks an RGBA image by averaging, for each output pixel, the block of source pixels it covers.
 * One scale serves both sides, so the aspect is kept up to rounding.
 */
#include "thumbnail/shrink.h"

#include "util/numeric.h"

namespace thumbnail {

RgbaImage shrink_to_fit(RgbaImage image, std::uint32_t max_width, std::uint32_t max_height) {
    // Returned early because the scale below divides by both sides.
    if (image.width == 0 || image.height == 0) return image;
    // The tighter side decides: 1920 x 1080 into 400 x 400 gives min(0.208, 0.370), so 400 x 225.
    // The cap of 1.0 rules out enlarging.
    const double scale = num::min(1.0, num::min(double(max_width) / image.width, double(max_height) / image.height));
    if (scale >= 1.0) return image;
    // A thin image could round to nothing: 1000 x 1 at scale 0.1 has a height of 0.1, which is
    // raised to 1.
    const auto out_w = num::max(num::round_to<std::uint32_t>(image.width * scale), 1u);
    const auto out_h = num::max(num::round_to<std::uint32_t>(image.height * scale), 1u);
    RgbaImage out{std::vector<std::uint8_t>(std::size_t{out_w} * out_h * 4), out_w, out_h};
    // Each output pixel averages the block of source pixels under it,
    // colours weighted by alpha so that transparent pixels add no colour.
    for (std::uint32_t oy = 0; oy < out_h; ++oy) {
        // Each block ends where the next begins, so no source row is skipped or counted twice: 5
        // rows into 2 give rows 0-1 and 2-4. The product is taken in 64 bits so that it cannot
        // wrap.
        const std::uint32_t y0 = std::uint64_t{oy} * image.height / out_h;
        const std::uint32_t y1 = num::max<std::uint32_t>(std::uint64_t{oy + 1} * image.height / out_h, y0 + 1);
        for (std::uint32_t ox = 0; ox < out_w; ++ox) {
            const std::uint32_t x0 = std::uint64_t{ox} * image.width / out_w;
            const std::uint32_t x1 = num::max<std::uint32_t>(std::uint64_t{ox + 1} * image.width / out_w, x0 + 1);
            double r = 0, g = 0, b = 0, a = 0;
            for (std::uint32_t y = y0; y < y1; ++y) {
                const std::uint8_t* p = &image.pixels[(std::size_t{y} * image.width + x0) * 4];
                for (std::uint32_t x = x0; x < x1; ++x, p += 4) {
                    const double alpha = p[3];
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                }
            }
            const double count = double(y1 - y0) * (x1 - x0);
            std::uint8_t* q = &out.pixels[(std::size_t{oy} * out_w + ox) * 4];
            // Colour is divided by the summed alpha, but alpha by the pixel count: opaque red
            // beside a clear pixel stays 255 red, with alpha 127.5 before rounding. A fully clear
            // block would divide by zero, so its colour is set to 0.
            q[0] = a > 0 ? num::round_to<std::uint8_t>(r / a) : 0;
            q[1] = a > 0 ? num::round_to<std::uint8_t>(g / a) : 0;
            q[2] = a > 0 ? num::round_to<std::uint8_t>(b / a) : 0;
            q[3] = num::round_to<std::uint8_t>(a / count);
        }
    }
    return out;
}

}  // namespace thumbnail
