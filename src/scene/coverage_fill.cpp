#include "scene/coverage_fill.h"

#include <cstring>

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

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
uint32_t short_of(double v) { return num::sat<uint32_t>(v * 65535.0 + 0.5); }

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

#if SORVEL_X86_SIMD
namespace {

// x × a / 255 per 16-bit lane (x, a <= 255), rounded with `half`: the
// products fit 16 bits, as they do in pixman's and cairo's 32-bit words.
SORVEL_TARGET_AVX2 __m256i mul_lanes(__m256i x, __m256i a, __m256i half) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), half);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Lane by lane x + y, saturated at 255.
SORVEL_TARGET_AVX2 __m256i add_lanes(__m256i x, __m256i y) {
    return _mm256_min_epu16(_mm256_add_epi16(x, y), _mm256_set1_epi16(0xff));
}

// fill_through for two pixels in each 128-bit half `d`, widened to 16-bit
// lanes, under their coverage `cov` spread over each pixel's lanes.
SORVEL_TARGET_AVX2 __m256i fill_lanes(__m256i src, __m256i d, __m256i cov, __m256i half, bool opaque,
                                      __m256i alphas) {
    const __m256i s = mul_lanes(src, cov, half);
    // Opaque: the interpolation s c + d (1 - c); translucent: (s c) OVER d.
    const __m256i full = _mm256_set1_epi16(0xff);
    const __m256i keep = opaque ? _mm256_sub_epi16(full, cov) : _mm256_sub_epi16(full, _mm256_shuffle_epi8(s, alphas));
    return _mm256_blendv_epi8(add_lanes(s, mul_lanes(d, keep, half)), d,
                              _mm256_cmpeq_epi16(cov, _mm256_setzero_si256()));
}

// What fill_eight needs of the colour, set up once a row.
struct FillLanes {
    bool opaque;
    __m256i solid;            // the pixel in each 32-bit lane
    __m256i src;              // its channels in 16-bit lanes, two pixels a 128-bit half
    __m256i half;             // the rounding: cairo's for an opaque colour, pixman's otherwise
    __m256i keep_under_full;  // what of the pixels under full coverage is kept
    __m256i spread;           // each pixel's coverage byte to its four channels
    __m256i alphas;           // each pixel's alpha lane to its four lanes
};

SORVEL_TARGET_AVX2 FillLanes fill_lanes_of(uint32_t pixel) {
    const bool opaque = pixel >> 24 == 0xff;
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(pixel));
    return {opaque,
            solid,
            _mm256_unpacklo_epi8(solid, _mm256_setzero_si256()),
            _mm256_set1_epi16(opaque ? 0x7f : 0x80),
            _mm256_set1_epi16(static_cast<short>(0xff - (pixel >> 24))),
            _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,  //
                             0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12),
            _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                             6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15)};
}

// fill_through for eight pixels, each channel in a 16-bit lane: the same
// products and saturating sums, without branches. Full coverage (the inside
// of a large shape) skips the coverage products, which give the colour
// itself there.
SORVEL_TARGET_AVX2 inline void fill_eight(const FillLanes& k, const uint8_t* coverage, uint32_t* dst) {
    uint64_t eight;
    std::memcpy(&eight, coverage, sizeof eight);
    if (eight == 0) return;
    __m256i* at = reinterpret_cast<__m256i*>(dst);
    if (eight == ~uint64_t{0} && k.opaque) {
        _mm256_storeu_si256(at, k.solid);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i lo = _mm256_unpacklo_epi8(d, zero), hi = _mm256_unpackhi_epi8(d, zero);
    if (eight == ~uint64_t{0}) {
        _mm256_storeu_si256(at, _mm256_packus_epi16(add_lanes(k.src, mul_lanes(lo, k.keep_under_full, k.half)),
                                                    add_lanes(k.src, mul_lanes(hi, k.keep_under_full, k.half))));
        return;
    }
    const __m256i cov = _mm256_shuffle_epi8(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage))), k.spread);
    _mm256_storeu_si256(
        at, _mm256_packus_epi16(fill_lanes(k.src, lo, _mm256_unpacklo_epi8(cov, zero), k.half, k.opaque, k.alphas),
                                fill_lanes(k.src, hi, _mm256_unpackhi_epi8(cov, zero), k.half, k.opaque, k.alphas)));
}

// Eight pixels at a time; the last few through a copy padded with pixels
// left uncovered, so that every pixel takes the same arithmetic.
SORVEL_TARGET_AVX2 void fill_row_avx2(uint32_t pixel, const uint8_t* coverage, uint32_t* dst, int n) {
    const FillLanes k = fill_lanes_of(pixel);
    int i = 0;
    for (; i + 8 <= n; i += 8) fill_eight(k, coverage + i, dst + i);
    if (i < n) {
        const auto rest = static_cast<size_t>(n - i);
        uint8_t cov[8] = {};
        uint32_t under[8] = {};
        std::memcpy(cov, coverage + i, rest);
        std::memcpy(under, dst + i, rest * sizeof *dst);
        fill_eight(k, cov, under);
        std::memcpy(dst + i, under, rest * sizeof *dst);
    }
}

}  // namespace
#endif

void fill_row(uint32_t pixel, const uint8_t* coverage, uint32_t* dst, int n, Simd simd) {
#if SORVEL_X86_SIMD
    if (simd == Simd::Avx2) return fill_row_avx2(pixel, coverage, dst, n);
#endif
    (void)simd;
    for (int i = 0; i < n; ++i)
        if (coverage[i] != 0) dst[i] = fill_through(pixel, coverage[i], dst[i]);
}

}  // namespace scene::detail
