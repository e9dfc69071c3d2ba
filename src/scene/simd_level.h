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
// AVX-512 (foundation set) for one function. Files holding such functions
// build with -ffp-contract=off: AVX-512 brings its own fused multiply-add.
#define SORVEL_TARGET_AVX512 __attribute__((target("avx512f")))
#else
#define SORVEL_X86_SIMD 0
#endif

namespace scene::detail {

enum class Simd : uint8_t { Portable, Avx2, Avx512 };

// The fastest level this processor runs for most kernels: at most AVX2,
// whose 256-bit vectors already hold a row's bytes in a few steps.
Simd best_simd();

// The widest level this processor runs, AVX-512 included: for the kernels
// bound by double-precision square roots, which 512-bit vectors take at
// twice the rate. Kernels without an AVX-512 path run their AVX2 one.
Simd widest_simd();

}  // namespace scene::detail
