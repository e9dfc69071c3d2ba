// The AVX2 level of the BT.601 row kernels: the portable formulas, 8 pixels
// a lane each, with the same single-precision operations in the same order
// (no fused multiply-adds), so the bytes are the portable kernel's.
#include "yuv/bt601_rows.h"

#if SORVEL_X86_SIMD
#include <immintrin.h>

#include <utility>

#include "yuv/bt601_formulas.h"

namespace yuv::detail {
namespace {

SORVEL_TARGET_AVX2 __m256i load8(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

template <unsigned shift>
SORVEL_TARGET_AVX2 __m256 channel_ps(__m256i words) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(words, static_cast<int>(shift)),
                                               _mm256_set1_epi32(0xFF)));
}

// to_byte() on 8 lanes, as 32-bit integers.
SORVEL_TARGET_AVX2 __m256i to_bytes32(__m256 x) {
    x = _mm256_min_ps(_mm256_max_ps(x, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    return _mm256_cvttps_epi32(x);
}

// luma(): ((0.257 r + 0.504 g) + 0.098 b) + 16.
template <Shifts s>
SORVEL_TARGET_AVX2 __m256i luma8(__m256i words) {
    const __m256 r = channel_ps<s.r>(words), g = channel_ps<s.g>(words), b = channel_ps<s.b>(words);
    __m256 y = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(0.257f), r), _mm256_mul_ps(_mm256_set1_ps(0.504f), g));
    y = _mm256_add_ps(y, _mm256_mul_ps(_mm256_set1_ps(0.098f), b));
    return to_bytes32(_mm256_add_ps(y, _mm256_set1_ps(16.0f)));
}

// 32 pixels of one row; returns the AND of their words folded into `all`.
template <Shifts s>
SORVEL_TARGET_AVX2 __m256i luma32(const std::uint8_t* src, std::uint8_t* dst, __m256i all) {
    const __m256i w0 = load8(src), w1 = load8(src + 32), w2 = load8(src + 64), w3 = load8(src + 96);
    all = _mm256_and_si256(all, _mm256_and_si256(_mm256_and_si256(w0, w1), _mm256_and_si256(w2, w3)));
    // Packing interleaves the 128-bit halves; the permute puts pixels back in order.
    const __m256i p01 = _mm256_packus_epi32(luma8<s>(w0), luma8<s>(w1));
    const __m256i p23 = _mm256_packus_epi32(luma8<s>(w2), luma8<s>(w3));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(p01, p23),
                                                      _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), bytes);
    return all;
}

template <PixelLayout layout>
SORVEL_TARGET_AVX2 std::uint32_t luma_row(const std::uint8_t* src, std::uint32_t width, std::uint8_t* dst) {
    __m256i all = _mm256_set1_epi32(-1);
    std::uint32_t x = 0;
    for (; x + 32 <= width; x += 32) all = luma32<shifts_of(layout)>(src + 4 * std::size_t{x}, dst + x, all);
    const __m128i half = _mm_and_si128(_mm256_castsi256_si128(all), _mm256_extracti128_si256(all, 1));
    const __m128i quarter = _mm_and_si128(half, _mm_shuffle_epi32(half, 0x4E));
    const auto folded = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_and_si128(quarter, _mm_shuffle_epi32(quarter, 0xB1))));
    return folded & luma_tail(src, x, width, layout, dst);
}

// The sums over the 2 x 2 blocks of 16 pixels (8 blocks), by 16-bit field:
// `even` holds the sums of the bytes at shifts 0 and 16, `odd` those at 8
// and 24 (each at most 4 x 255, so the fields never carry into each other).
struct BlockSums {
    __m256i even, odd;
};

SORVEL_TARGET_AVX2 BlockSums block_sums(const std::uint8_t* row0, const std::uint8_t* row1) {
    const __m256i m = _mm256_set1_epi32(0x00FF00FF);
    const __m256i a0 = load8(row0), a1 = load8(row0 + 32), b0 = load8(row1), b1 = load8(row1 + 32);
    const auto fields = [&](__m256i x, __m256i y) SORVEL_TARGET_AVX2 {
        return std::pair{_mm256_add_epi32(_mm256_and_si256(x, m), _mm256_and_si256(y, m)),
                         _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(x, 8), m),
                                          _mm256_and_si256(_mm256_srli_epi32(y, 8), m))};
    };
    const auto [even0, odd0] = fields(a0, b0);
    const auto [even1, odd1] = fields(a1, b1);
    // hadd adds neighbouring pixels (a block's two columns) within each
    // 128-bit half; the permute restores the blocks' order.
    return {_mm256_permute4x64_epi64(_mm256_hadd_epi32(even0, even1), 0xD8),
            _mm256_permute4x64_epi64(_mm256_hadd_epi32(odd0, odd1), 0xD8)};
}

// A channel's block average: its sum (exact in single precision) times 0.25.
template <unsigned shift>
SORVEL_TARGET_AVX2 __m256 block_average(const BlockSums& sums) {
    const __m256i field = shift % 16 == 0 ? sums.even : sums.odd;
    const __m256i sum = _mm256_and_si256(_mm256_srli_epi32(field, static_cast<int>(shift & 16)),
                                         _mm256_set1_epi32(0xFFFF));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(sum), _mm256_set1_ps(0.25f));
}

template <Shifts s>
SORVEL_TARGET_AVX2 void chroma16(const std::uint8_t* row0, const std::uint8_t* row1, std::uint8_t* u,
                                 std::uint8_t* v) {
    const BlockSums sums = block_sums(row0, row1);
    const __m256 r = block_average<s.r>(sums), g = block_average<s.g>(sums), b = block_average<s.b>(sums);
    // chroma_u(): ((-0.148 r - 0.291 g) + 0.439 b) + 128.
    __m256 cu = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(-0.148f), r), _mm256_mul_ps(_mm256_set1_ps(0.291f), g));
    cu = _mm256_add_ps(_mm256_add_ps(cu, _mm256_mul_ps(_mm256_set1_ps(0.439f), b)), _mm256_set1_ps(128.0f));
    // chroma_v(): ((0.439 r - 0.368 g) - 0.071 b) + 128.
    __m256 cv = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(0.439f), r), _mm256_mul_ps(_mm256_set1_ps(0.368f), g));
    cv = _mm256_add_ps(_mm256_sub_ps(cv, _mm256_mul_ps(_mm256_set1_ps(0.071f), b)), _mm256_set1_ps(128.0f));
    // Words u0-3 v0-3 | u4-7 v4-7 packed to bytes, then gathered to u0-7 v0-7.
    const __m256i uv16 = _mm256_packus_epi32(to_bytes32(cu), to_bytes32(cv));
    const __m256i uv8 = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(uv16, uv16),
                                                    _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5));
    const __m128i both = _mm256_castsi256_si128(uv8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u), both);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v), _mm_unpackhi_epi64(both, both));
}

template <PixelLayout layout>
SORVEL_TARGET_AVX2 std::uint32_t rows(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                                      const RowPairOut& out) {
    const std::uint32_t all = luma_row<layout>(row0, width, out.y0) & luma_row<layout>(row1, width, out.y1);
    std::uint32_t x = 0;
    for (; x + 16 <= width; x += 16)
        chroma16<shifts_of(layout)>(row0 + 4 * std::size_t{x}, row1 + 4 * std::size_t{x}, out.u + x / 2,
                                    out.v + x / 2);
    chroma_tail(row0, row1, x / 2, width, layout, out.u, out.v);
    return all;
}

}  // namespace

std::uint32_t rows_avx2(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width, PixelLayout layout,
                        const RowPairOut& out) {
    return layout == PixelLayout::Rgba8 ? rows<PixelLayout::Rgba8>(row0, row1, width, out)
                                        : rows<PixelLayout::PremultipliedArgb32>(row0, row1, width, out);
}

}  // namespace yuv::detail

#endif
