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
[[gnu::always_inline]] inline SORVEL_TARGET_AVX2 __m256i mul_lanes(__m256i x, __m256i a, __m256i half) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), half);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// fill_through for eight pixels at a time, each channel in a 16-bit lane:
// the same products and saturating sums, without branches. The pixels are
// widened by unpacking against zero, so each 128-bit lane holds two of them
// and packing puts them back in order.
class FillAvx2 {
public:
    SORVEL_TARGET_AVX2 explicit FillAvx2(uint32_t pixel)
        : opaque_(pixel >> 24 == 0xff),
          src_(_mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(pixel)))),
          full_(_mm256_set1_epi16(0xff)),
          half_(_mm256_set1_epi16(opaque_ ? 0x7f : 0x80)),
          // Under full coverage the source is the pixel itself, and a
          // translucent one keeps 255 - alpha of what lies beneath.
          keep_full_(_mm256_set1_epi16(opaque_ ? 0 : static_cast<short>(0xff - (pixel >> 24)))),
          src_full_(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(pixel)), _mm256_setzero_si256())) {}

    // Eight pixels at `dst` under the eight coverage bytes at `coverage`.
    [[gnu::always_inline]] SORVEL_TARGET_AVX2 void eight(const uint8_t* coverage, uint32_t* dst) const {
        uint64_t eight;
        std::memcpy(&eight, coverage, sizeof eight);
        if (eight == 0) return;
        __m256i* at = reinterpret_cast<__m256i*>(dst);
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i zero = _mm256_setzero_si256();
        if (eight == ~uint64_t{0}) {
            const __m256i lo = full(_mm256_unpacklo_epi8(d, zero)), hi = full(_mm256_unpackhi_epi8(d, zero));
            _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
            return;
        }
        // Each pixel's coverage byte to its four channel lanes, in the order
        // the unpacked pixels lie: 0 1 | 4 5 low, 2 3 | 6 7 high.
        const __m256i c = _mm256_set1_epi64x(static_cast<long long>(eight));
        const __m256i spread_lo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                                                   4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
        const __m256i spread_hi = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,  //
                                                   6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
        const __m256i lo = some(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(c, spread_lo));
        const __m256i hi = some(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(c, spread_hi));
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }

private:
    // Opaque: the interpolation s c + d (1 - c); translucent: (s c) OVER d.
    // Where c is 0 both give d back exactly.
    [[gnu::always_inline]] SORVEL_TARGET_AVX2 __m256i some(__m256i d, __m256i cov) const {
        const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                                6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        const __m256i s = mul_lanes(src_, cov, half_);
        const __m256i keep = opaque_ ? _mm256_sub_epi16(full_, cov)
                                     : _mm256_sub_epi16(full_, _mm256_shuffle_epi8(s, alphas));
        return _mm256_min_epu16(_mm256_add_epi16(s, mul_lanes(d, keep, half_)), full_);
    }

    [[gnu::always_inline]] SORVEL_TARGET_AVX2 __m256i full(__m256i d) const {
        if (opaque_) return src_full_;
        return _mm256_min_epu16(_mm256_add_epi16(src_full_, mul_lanes(d, keep_full_, half_)), full_);
    }

    bool opaque_;
    __m256i src_, full_, half_, keep_full_, src_full_;
};

// fill_through over a row, eight pixels a step; with `clear`, each coverage
// byte read is set to zero. A stretch of 32 zero bytes is passed over at once.
SORVEL_TARGET_AVX2 void fill_row_avx2(uint32_t pixel, uint8_t* coverage, uint32_t* dst, int n, bool clear) {
    const FillAvx2 fill(pixel);
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i* c = reinterpret_cast<__m256i*>(coverage + i);
        const __m256i chunk = _mm256_loadu_si256(c);
        if (_mm256_testz_si256(chunk, chunk)) continue;
        for (int k = 0; k < 32; k += 8) fill.eight(coverage + i + k, dst + i + k);
        if (clear) _mm256_storeu_si256(c, _mm256_setzero_si256());
    }
    for (; i + 8 <= n; i += 8) {
        fill.eight(coverage + i, dst + i);
        if (clear) std::memset(coverage + i, 0, 8);
    }
    // The vector registers are left clean before the portable tail (see over_avx2).
    _mm256_zeroupper();
    for (; i < n; ++i) {
        if (coverage[i] == 0) continue;
        dst[i] = fill_through(pixel, coverage[i], dst[i]);
        if (clear) coverage[i] = 0;
    }
}

}  // namespace
#endif

void fill_row(uint32_t pixel, const uint8_t* coverage, uint32_t* dst, int n, Simd simd) {
#if SORVEL_X86_SIMD
    // Only read: the kernel writes the coverage when asked to clear it.
    if (simd != Simd::Portable) return fill_row_avx2(pixel, const_cast<uint8_t*>(coverage), dst, n, false);
#endif
    (void)simd;
    for (int i = 0; i < n; ++i)
        if (coverage[i] != 0) dst[i] = fill_through(pixel, coverage[i], dst[i]);
}

void fill_row_clearing(uint32_t pixel, uint8_t* coverage, uint32_t* dst, int n, Simd simd) {
    if (n <= 0) return;
#if SORVEL_X86_SIMD
    if (simd != Simd::Portable) {
        fill_row_avx2(pixel, coverage, dst, n, true);
        return;
    }
#endif
    fill_row(pixel, coverage, dst, n, simd);
    std::memset(coverage, 0, static_cast<size_t>(n));
}

}  // namespace scene::detail
