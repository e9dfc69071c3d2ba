/*
 * Answers both level queries from one processor probe each, kept in a static after the first call;
 * without AVX-512, widest_simd falls back to best_simd.
 */
#include "scene/simd_level.h"

namespace scene::detail {

Simd best_simd() {
#if SORVEL_X86_SIMD
    static const Simd best = __builtin_cpu_supports("avx2") ? Simd::Avx2 : Simd::Portable;
    return best;
#else
    return Simd::Portable;
#endif
}

Simd widest_simd() {
#if SORVEL_X86_SIMD
    static const Simd widest = __builtin_cpu_supports("avx512f") ? Simd::Avx512 : best_simd();
    return widest;
#else
    return Simd::Portable;
#endif
}

}  // namespace scene::detail
