#include "scene/coverage_fill.h"

#include "util/numeric.h"

namespace scene::detail {
namespace {

// The red and blue bytes (0x00ff00ff) of `x` times `a` / 255, rounded with
// `half` (in both lanes), as pixman and cairo multiply two channels at once.
uint32_t mul_rb(uint32_t x, uint32_t a, uint32_t half) {
    const uint32_t t = (x & 0x00ff00ff) * a + half;
    return ((t + ((t >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
}

// Per channel x × a / 255 for all four bytes.
uint32_t mul4(uint32_t x, uint32_t a, uint32_t half) { return mul_rb(x, a, half) | mul_rb(x >> 8, a, half) << 8; }

// Saturating per-channel sum of the red and blue bytes.
uint32_t add_rb(uint32_t x, uint32_t y) {
    uint32_t t = (x & 0x00ff00ff) + (y & 0x00ff00ff);
    t |= 0x01000100 - ((t >> 8) & 0x00ff00ff);
    return t & 0x00ff00ff;
}

uint32_t add4(uint32_t x, uint32_t y) { return add_rb(x, y) | add_rb(x >> 8, y >> 8) << 8; }

constexpr uint32_t kPixmanHalf = 0x00800080, kCairoHalf = 0x007f007f;

// What cairo_set_source_rgba keeps of a channel: 16 bits, rounded.
uint32_t short_of(double v) { return static_cast<uint32_t>(v * 65535.0 + 0.5); }

}  // namespace

uint32_t solid_pixel(const Color& c) {
    const double a = num::clamp(static_cast<double>(c.a), 0.0, 1.0);
    const auto channel = [a](float v) { return short_of(num::clamp(static_cast<double>(v), 0.0, 1.0) * a) >> 8; };
    return (short_of(a) >> 8) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

uint32_t fill_through(uint32_t pixel, uint32_t coverage, uint32_t dst) {
    if (coverage == 0) return dst;
    if (pixel >> 24 == 0xff) {
        if (coverage == 0xff) return pixel;
        return add4(mul4(pixel, coverage, kCairoHalf), mul4(dst, 0xff - coverage, kCairoHalf));
    }
    const uint32_t s = coverage == 0xff ? pixel : mul4(pixel, coverage, kPixmanHalf);
    return add4(s, mul4(dst, 0xff - (s >> 24), kPixmanHalf));
}

void fill_row(uint32_t pixel, const uint8_t* coverage, uint32_t* dst, int n) {
    for (int i = 0; i < n; ++i)
        if (coverage[i] != 0) dst[i] = fill_through(pixel, coverage[i], dst[i]);
}

}  // namespace scene::detail
