#include "scene/over_composite.h"

#include "scene/cairo_support.h"
#include "util/numeric.h"

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

namespace scene::detail {
namespace {

void over_portable(const uint32_t* s, uint32_t* d, size_t n) {
    for (size_t x = 0; x < n; ++x)
        if (s[x] != 0) d[x] = over_pixel(s[x], d[x]);
}

#if SORVEL_X86_SIMD
// Four pixels' channels in 16-bit lanes: d (255 - sa), rounded as pixman's
// (t + 0x80) × 0x101 >> 16, which equals its (t + (t >> 8)) >> 8 form.
SORVEL_TARGET_AVX2 __m256i backdrop_lanes(__m256i s16, __m256i d16) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d16, _mm256_xor_si256(alpha, _mm256_set1_epi16(0xff))),
                                       _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

SORVEL_TARGET_AVX2 void over_avx2(const uint32_t* s, uint32_t* d, size_t n) {
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (_mm256_testz_si256(sv, sv)) continue;  // transparent: nothing changes, nothing is written
        __m256i* dp = reinterpret_cast<__m256i*>(d + x);
        // Opaque: the source replaces the backdrop (d × 0 adds nothing).
        if (_mm256_testc_si256(sv, opaque)) {
            _mm256_storeu_si256(dp, sv);
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(dp);
        const __m256i lo = backdrop_lanes(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
        const __m256i hi = backdrop_lanes(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
        _mm256_storeu_si256(dp, _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), sv));
    }
    // The compiler turns the call below into a jump without clearing the
    // vector registers' upper halves; left set, they slow every SSE
    // instruction this thread runs afterwards (cairo's, pixman's, ours)
    // until something clears them.
    _mm256_zeroupper();
    over_portable(s + x, d + x, n - x);
}
#endif

}  // namespace

void over_row(const uint32_t* s, uint32_t* d, size_t n, Simd simd) {
#if SORVEL_X86_SIMD
    if (simd >= Simd::Avx2) return over_avx2(s, d, n);
#endif
    (void)simd;
    over_portable(s, d, n);
}

bool for_each_target_row(cairo_t* cr, const PixelBox& box,
                         const std::function<void(int y, int x0, int x1, uint32_t* dst)>& row) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    Pixels dst;
    if (!pixels_of(target, dst)) return false;
    const auto clip = whole_pixel_clip_boxes(cr);
    if (!clip) return false;
    const PixelBox target_box = dst.box();
    for (const PixelBox& r : *clip) {
        // Device pixels in the clip box, the box and the target.
        const PixelBox run = intersect(intersect(r, box), target_box);
        if (run.empty()) continue;
        for (int y = run.y0; y < run.y1; ++y) row(y, run.x0, run.x1, dst.pixel(run.x0, y));
    }
    cairo_surface_mark_dirty(target);
    return true;
}

}  // namespace scene::detail
