#include "scene/clip_blend.h"

#include <cstring>

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

#include "scene/cairo_support.h"
#include "scene/group_rows.h"
#include "scene/layer_pixels.h"

namespace scene {
namespace detail {
namespace {

template <class Blend>
void clip_blend_portable(const uint32_t* s, const uint8_t* m, uint32_t* d, size_t n, const Blend& blend) {
    for (size_t x = 0; x < n; ++x) {
        if (m[x] == 0 || s[x] == 0) continue;
        d[x] = blend(m[x] == 255 ? s[x] : coverage_scaled(s[x], m[x]), d[x]);
    }
}

#if SORVEL_X86_SIMD
// Each channel widened to a 16-bit lane; every step below fits one. The
// scaled source: (c m + 128 + ((c m + 128) >> 8)) >> 8.
SORVEL_TARGET_AVX2 __m256i scaled_lanes(__m256i c16, __m256i m16) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(c16, m16), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// A sum of byte products, at most 255 × 255, rounded to a byte.
SORVEL_TARGET_AVX2 __m256i rounded_lanes(__m256i r) {
    r = _mm256_add_epi16(r, _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(r, _mm256_srli_epi16(r, 8)), 8);
}

// Each pixel's alpha lane copied to its four lanes.
SORVEL_TARGET_AVX2 __m256i alpha_lanes(__m256i p16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, 0xff), 0xff);
}

SORVEL_TARGET_AVX2 __m256i blend_lanes(Mix mix, __m256i s16, __m256i d16) {
    const __m256i ones = _mm256_set1_epi16(0xff);
    if (mix == Mix::Screen) {
        // s (1 - da) + d (1 - sa) + s da + d sa - s d is 65025 - (255 - s)(255 - d)
        // whatever the alphas, so it never needs the clamp.
        const __m256i q = _mm256_mullo_epi16(_mm256_xor_si256(s16, ones), _mm256_xor_si256(d16, ones));
        return rounded_lanes(_mm256_sub_epi16(_mm256_set1_epi16(static_cast<short>(65025)), q));
    }
    // Lighten: the sum saturates where pixman's would pass 255 × 255 (only
    // for colours brighter than their alpha), and is then clamped alike. The
    // alpha lane's sum is pixman's alpha, da + sa - sa da.
    const __m256i sa = alpha_lanes(s16), da = alpha_lanes(d16);
    const __m256i kept = _mm256_adds_epu16(_mm256_mullo_epi16(_mm256_xor_si256(sa, ones), d16),
                                           _mm256_mullo_epi16(_mm256_xor_si256(da, ones), s16));
    const __m256i most = _mm256_max_epu16(_mm256_mullo_epi16(s16, da), _mm256_mullo_epi16(d16, sa));
    const __m256i r = _mm256_min_epu16(_mm256_adds_epu16(kept, most), _mm256_set1_epi16(static_cast<short>(65025)));
    return rounded_lanes(r);
}

SORVEL_TARGET_AVX2 void clip_blend_avx2(Mix mix, const uint32_t* s, const uint8_t* m, uint32_t* d, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t m8;
        std::memcpy(&m8, m + x, sizeof m8);
        if (m8 == 0) continue;  // outside the clip
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (_mm256_testz_si256(sv, sv)) continue;  // the layer is transparent here
        // The coverage in every byte of its pixel.
        const __m256i mv = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(m8))),
                                              _mm256_set1_epi32(0x01010101));
        __m256i* dp = reinterpret_cast<__m256i*>(d + x);
        const __m256i dv = _mm256_loadu_si256(dp);
        // A pixel the clip or the layer leaves out blends back to its backdrop.
        const __m256i lo = blend_lanes(mix, scaled_lanes(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(mv, zero)),
                                       _mm256_unpacklo_epi8(dv, zero));
        const __m256i hi = blend_lanes(mix, scaled_lanes(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(mv, zero)),
                                       _mm256_unpackhi_epi8(dv, zero));
        _mm256_storeu_si256(dp, _mm256_packus_epi16(lo, hi));
    }
    // Cleared by hand: the tail below may become a jump, which skips the
    // compiler's own clearing and leaves later SSE code on the thread slow.
    _mm256_zeroupper();
    if (mix == Mix::Lighten)
        clip_blend_portable(s + x, m + x, d + x, n - x, lighten_pixel);
    else
        clip_blend_portable(s + x, m + x, d + x, n - x, screen_pixel);
}
#endif

}  // namespace

void clip_blend_row(Mix mix, const uint32_t* s, const uint8_t* m, uint32_t* d, size_t n, Simd simd) {
#if SORVEL_X86_SIMD
    if (simd == Simd::Avx2) return clip_blend_avx2(mix, s, m, d, n);
#endif
    (void)simd;
    if (mix == Mix::Lighten)
        clip_blend_portable(s, m, d, n, lighten_pixel);
    else
        clip_blend_portable(s, m, d, n, screen_pixel);
}

}  // namespace detail

bool blend_group_through_clip(cairo_t* cr, cairo_pattern_t* group, Mix mix) {
    if (mix != Mix::Screen && mix != Mix::Lighten) return false;
    detail::Pixels src, dst;
    if (!detail::group_pixels(cr, group, src, dst)) return false;
    // The clip's coverage, as cairo composites through it: opaque white
    // painted through the clip onto a clear 8-bit surface.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    cairo_pattern_t* mask_pattern = cairo_pop_group(cr);
    cairo_restore(cr);
    cairo_surface_t* mask_surface = nullptr;
    detail::Pixels mask;
    const bool ok = cairo_pattern_get_surface(mask_pattern, &mask_surface) == CAIRO_STATUS_SUCCESS &&
                    detail::pixels_of(mask_surface, mask, CAIRO_FORMAT_A8);
    if (ok) {
        const PixelBox b = detail::intersect(detail::intersect(mask.box(), src.box()), dst.box());
        for (int y = b.y0; y < b.y1 && b.x1 > b.x0; ++y)
            detail::clip_blend_row(mix, src.pixel(b.x0, y), mask.row(y) + (b.x0 - mask.x0), dst.pixel(b.x0, y),
                                   static_cast<size_t>(b.x1 - b.x0));
        cairo_surface_mark_dirty(cairo_get_group_target(cr));
    }
    cairo_pattern_destroy(mask_pattern);
    return ok;
}

}  // namespace scene
