#include "scene/stream_fill.h"

#include <algorithm>

#include "scene/simd_level.h"

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

namespace scene::detail {

void stream_fill(uint32_t* dst, size_t n, uint32_t pixel) {
#if SORVEL_X86_SIMD
    // Streaming stores take aligned 16-byte blocks: plain stores up to the
    // first, and after the last.
    constexpr size_t kBlock = 4;  // pixels
    size_t head = (16 - reinterpret_cast<uintptr_t>(dst) % 16) % 16 / 4;
    if (reinterpret_cast<uintptr_t>(dst) % 4 != 0 || head > n) head = n;  // not word-aligned: no blocks
    std::fill_n(dst, head, pixel);
    const __m128i block = _mm_set1_epi32(static_cast<int>(pixel));
    size_t x = head;
    for (; x + kBlock <= n; x += kBlock) _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), block);
    std::fill(dst + x, dst + n, pixel);
#else
    std::fill_n(dst, n, pixel);
#endif
}

void stream_fence() {
#if SORVEL_X86_SIMD
    _mm_sfence();
#endif
}

}  // namespace scene::detail
