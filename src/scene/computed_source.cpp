/*
 * Fills a box of device pixels from an image by mapping each device position back through
 * to_image. A whole-pixel shift takes a direct route that copies or scales words in integers; any
 * other transform averages a grid of bilinear samples for each pixel. Both routes clamp positions
 * to the image, so its edge pixels extend outwards.
 */
#include "scene/computed_source.h"

#include <cmath>

#include "util/numeric.h"

namespace scene {
namespace {

struct Rgba {
    double a = 0, r = 0, g = 0, b = 0;
};

// Bilinear sample of premultiplied pixels at (u, v) in image space, padded.
Rgba bilinear(const uint32_t* px, uint32_t w, uint32_t h, double u, double v) {
    // Pixel centres lie at halves, so u = 2.25 becomes 1.75: a quarter of column 1 and three
    // quarters of column 2. At the last column x1 equals x0 and tx is 0, so nothing is read past
    // the row.
    const double fx = num::clamp(u - 0.5, 0.0, w - 1.0), fy = num::clamp(v - 0.5, 0.0, h - 1.0);
    const uint32_t x0 = static_cast<uint32_t>(fx), y0 = static_cast<uint32_t>(fy);
    const uint32_t x1 = num::min(x0 + 1, w - 1), y1 = num::min(y0 + 1, h - 1);
    const double tx = fx - x0, ty = fy - y0;
    Rgba out;
    auto add = [&](uint32_t x, uint32_t y, double wgt) {
        const uint32_t p = px[static_cast<size_t>(y) * w + x];
        out.a += wgt * (p >> 24);
        out.r += wgt * ((p >> 16) & 0xff);
        out.g += wgt * ((p >> 8) & 0xff);
        out.b += wgt * (p & 0xff);
    };
    add(x0, y0, (1 - tx) * (1 - ty));
    add(x1, y0, tx * (1 - ty));
    add(x0, y1, (1 - tx) * ty);
    add(x1, y1, tx * ty);
    return out;
}

}  // namespace

void image_pixels(const uint32_t* pixels, uint32_t width, uint32_t height, const Affine& to_image, double alpha,
                  const PixelTarget& out) {
    const PixelBox& box = out.box;
    if (box.empty() || width == 0 || height == 0) return;
    // Pixel for pixel (an image drawn at its own size on whole pixels): copy.
    if (to_image.a == 1 && to_image.b == 0 && to_image.c == 0 && to_image.d == 1 &&
        to_image.e == std::floor(to_image.e) && to_image.f == std::floor(to_image.f) && std::fabs(to_image.e) < 1e9 &&
        std::fabs(to_image.f) < 1e9) {
        const uint32_t n = static_cast<uint32_t>(num::round_to<int>(num::clamp(alpha, 0.0, 1.0) * 255.0));
        const long long dx = static_cast<long long>(to_image.e), dy = static_cast<long long>(to_image.f);
        for (int y = box.y0; y < box.y1; ++y) {
            // Shifted back by box.x0 so that device columns index the row directly.
            uint32_t* row = out.data + static_cast<size_t>(y - box.y0) * out.stride - box.x0;
            const long long sy = num::clamp<long long>(y + dy, 0, height - 1LL);
            const uint32_t* src = pixels + static_cast<size_t>(sy) * width;
            for (int x = box.x0; x < box.x1; ++x) {
                const uint32_t p = src[num::clamp<long long>(x + dx, 0, width - 1LL)];
                if (n == 255) {
                    row[x] = p;
                    continue;
                }
                // Rounds to nearest: c = 200 with n = 128 gives 25727 / 255 = 100. The result
                // stays within a byte, so the channels can be joined by shifts.
                auto scale = [n](uint32_t c) { return (c * n + 127) / 255; };
                row[x] = scale(p >> 24) << 24 | scale((p >> 16) & 0xff) << 16 | scale((p >> 8) & 0xff) << 8 |
                         scale(p & 0xff);
            }
        }
        return;
    }
    // Samples per pixel along each axis: enough to cover the footprint of a
    // pixel when the image is shrunk.
    const double fx = std::hypot(to_image.a, to_image.b), fy = std::hypot(to_image.c, to_image.d);
    // An image step of 2.5 per device pixel takes 3 samples; the 1e-9 keeps a step of 2 with
    // rounding noise from taking 3. Past a step of 8 the samples lie more than one image pixel
    // apart.
    const int nx = num::clamp(num::sat<int>(std::ceil(fx - 1e-9)), 1, 8);
    const int ny = num::clamp(num::sat<int>(std::ceil(fy - 1e-9)), 1, 8);
    const double weight = alpha / (nx * ny);
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = out.data + static_cast<size_t>(y - box.y0) * out.stride - box.x0;
        for (int x = box.x0; x < box.x1; ++x) {
            Rgba sum;
            for (int sy = 0; sy < ny; ++sy)
                for (int sx = 0; sx < nx; ++sx) {
                    const Point p = to_image.apply({x + (sx + 0.5) / nx, y + (sy + 0.5) / ny});
                    const Rgba s = bilinear(pixels, width, height, p.x, p.y);
                    sum.a += s.a;
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                }
            // Rounding happens once, on the finished sum. The opacity is not clamped on this
            // route, so the clamp here holds each channel within a byte.
            auto byte = [weight](double v) {
                return static_cast<uint32_t>(num::clamp(num::round_to<int>(v * weight), 0, 255));
            };
            row[x] = byte(sum.a) << 24 | byte(sum.r) << 16 | byte(sum.g) << 8 | byte(sum.b);
        }
    }
}

}  // namespace scene
