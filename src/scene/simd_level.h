// Which vector instructions the replay's pixel kernels use. Builds run on any
// x86-64, so the level is chosen once at run time from what the processor
// has; every level gives the same bytes (the same float and integer
// operations in the same order, lane by lane), and tests pin each one.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define SORVEL_X86_SIMD 1
// Compiles one function for AVX2 (without FMA: a fused multiply-add rounds
// once where the portable code rounds twice).
#define SORVEL_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define SORVEL_X86_SIMD 0
#endif

namespace scene::detail {

enum class Simd : uint8_t { Portable, Avx2 };

// The fastest level this processor runs.
Simd best_simd();

}  // namespace scene::detail
