#include "scene/layer_pixels.h"

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

namespace scene::detail {
namespace {

void screen_portable(const uint32_t* s, uint32_t* d, size_t n) {
    for (size_t x = 0; x < n; ++x)
        if (s[x] != 0) d[x] = screen_pixel(s[x], d[x]);
}

void fade_portable(uint8_t* bytes, size_t count, uint32_t n) {
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((bytes[i] * n + 127) / 255);
}

#if SORVEL_X86_SIMD
// Per channel, pixman's sum isa dc + ida sc + sc da + dc sa - sc dc is
// 255 (sc + dc) - sc dc = 65025 - (255 - sc)(255 - dc) whatever the alphas
// (the unsigned wrap-around cancels), so it never needs the clamp and every
// step fits 16-bit lanes: the alpha channel alike.
SORVEL_TARGET_AVX2 __m256i screen_lanes(__m256i s16, __m256i d16) {
    const __m256i ones = _mm256_set1_epi16(0xff);
    const __m256i q = _mm256_mullo_epi16(_mm256_xor_si256(s16, ones), _mm256_xor_si256(d16, ones));
    __m256i r = _mm256_add_epi16(_mm256_sub_epi16(_mm256_set1_epi16(static_cast<short>(65025)), q),
                                 _mm256_set1_epi16(0x80));
    r = _mm256_add_epi16(r, _mm256_srli_epi16(r, 8));
    return _mm256_srli_epi16(r, 8);
}

SORVEL_TARGET_AVX2 void screen_avx2(const uint32_t* s, uint32_t* d, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (_mm256_testz_si256(sv, sv)) continue;  // transparent: nothing changes, nothing is written
        __m256i* dp = reinterpret_cast<__m256i*>(d + x);
        const __m256i dv = _mm256_loadu_si256(dp);
        const __m256i lo = screen_lanes(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
        const __m256i hi = screen_lanes(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
        // A transparent source pixel gives its backdrop back unchanged anyway.
        _mm256_storeu_si256(dp, _mm256_packus_epi16(lo, hi));
    }
    // The compiler turns the call below into a jump without clearing the
    // vector registers' upper halves; left set, they slow every SSE
    // instruction this thread runs afterwards (cairo's, pixman's, ours)
    // until something clears them.
    _mm256_zeroupper();
    screen_portable(s + x, d + x, n - x);
}

// (b n + 127) / 255 in 16-bit lanes: b n + 127 <= 65152, and
// floor(v / 255) = (v × 0x8081) >> 23 for every 16-bit v.
SORVEL_TARGET_AVX2 __m256i fade_lanes(__m256i b16, __m256i n16) {
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(b16, n16), _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

SORVEL_TARGET_AVX2 void fade_avx2(uint8_t* bytes, size_t count, uint32_t n) {
    const __m256i zero = _mm256_setzero_si256(), n16 = _mm256_set1_epi16(static_cast<short>(n));
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i* p = reinterpret_cast<__m256i*>(bytes + i);
        const __m256i b = _mm256_loadu_si256(p);
        if (_mm256_testz_si256(b, b)) continue;
        _mm256_storeu_si256(p, _mm256_packus_epi16(fade_lanes(_mm256_unpacklo_epi8(b, zero), n16),
                                                   fade_lanes(_mm256_unpackhi_epi8(b, zero), n16)));
    }
    fade_portable(bytes + i, count - i, n);
}
#endif

}  // namespace

void screen_row(const uint32_t* s, uint32_t* d, size_t n, Simd simd) {
#if SORVEL_X86_SIMD
    if (simd == Simd::Avx2) return screen_avx2(s, d, n);
#endif
    (void)simd;
    screen_portable(s, d, n);
}

void fade_bytes(uint8_t* bytes, size_t count, uint32_t n, Simd simd) {
#if SORVEL_X86_SIMD
    // Factors beyond 255 overflow a byte and 16-bit lanes: those wrap as the portable loop does.
    if (simd == Simd::Avx2 && n <= 255) return fade_avx2(bytes, count, n);
#endif
    (void)simd;
    fade_portable(bytes, count, n);
}

}  // namespace scene::detail
