// Every AVX2 (and AVX-512) kernel leaves the vector registers' upper halves clear when it
// returns. One that does not (a compiler turning its last call into a jump
// skips the clearing) makes every later SSE instruction of the thread slow:
// cairo's, pixman's and our own scalar code. Under an export, with several
// frames rendering at once, that cost more than the kernels saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/clip_blend.h"
#include "scene/coverage_fill.h"
#include "scene/gradient_ramp.h"
#include "scene/gradient_rows.h"
#include "scene/layer_pixels.h"
#include "scene/over_composite.h"
#include "yuv/bt601_rows.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace scene {
namespace {

using detail::Simd;

// Whether the processor reports which register states hold data (XGETBV
// with ECX = 1); without it the state cannot be seen.
bool state_visible() {
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(0xd, 1, &a, &b, &c, &d) && (a & (1u << 2)) != 0;
#else
    return false;
#endif
}

// Whether the upper halves of the vector registers hold data now: those of
// the 256-bit registers (bit 2) or of the 512-bit ones (bit 6).
bool upper_halves_in_use() {
#if defined(__x86_64__)
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & ((1u << 2) | (1u << 6))) != 0;
#else
    return false;
#endif
}

#if defined(__x86_64__)
SORVEL_TARGET_AVX2 void clear_upper_halves() { _mm256_zeroupper(); }
#else
void clear_upper_halves() {}
#endif

// A pixel run of every kind the kernels branch on (clear, opaque,
// translucent), 21 long so that both the vector loop and the tail run.
std::vector<uint32_t> mixed_pixels() {
    std::vector<uint32_t> p(21);
    for (size_t i = 0; i < p.size(); ++i) p[i] = i % 3 == 0 ? 0u : i % 3 == 1 ? 0xff336699u : 0x80201008u;
    return p;
}

TEST(VectorState, KernelsReturnWithUpperHalvesClear) {
#if !defined(__OPTIMIZE__)
    GTEST_SKIP() << "the clearing is placed by the optimiser: an unoptimised build leaves it out";
#endif
    if (detail::best_simd() != Simd::Avx2 || !state_visible()) GTEST_SKIP() << "no AVX2, or its state is not visible";
    const GradientRamp ramp({{0.0f, {1, 0.5f, 0.25f, 1}}, {0.6f, {0.2f, 0.4f, 0.8f, 0.5f}}, {1.0f, {0, 0, 0, 0}}}, 1.0,
                            Simd::Avx2);
    const detail::RowLine line{-30.5, 4.25, 1.0, 0.0};
    const std::vector<uint32_t> src = mixed_pixels();
    std::vector<uint32_t> dst(src.size(), 0xff808080u);
    std::vector<uint8_t> bytes(45, 200), coverage(src.size(), 128);
    std::vector<uint8_t> rgba(4 * 22, 255), y0(22), y1(22), u(11), v(11);
    std::vector<uint32_t> scratch(2 * 22);
    const yuv::detail::RowPairOut out{y0.data(), y1.data(), u.data(), v.data()};

    struct Kernel {
        std::string name;
        std::function<void()> run;
    };
    std::vector<Kernel> kernels = {
        {"over_row", [&] { detail::over_row(src.data(), dst.data(), src.size(), Simd::Avx2); }},
        {"screen_row", [&] { detail::screen_row(src.data(), dst.data(), src.size(), Simd::Avx2); }},
        {"clip_blend_row",
         [&] { detail::clip_blend_row(Mix::Lighten, src.data(), coverage.data(), dst.data(), src.size(), Simd::Avx2); }},
        {"fade_bytes", [&] { detail::fade_bytes(bytes.data(), bytes.size(), 77, Simd::Avx2); }},
        {"fill_row",
         [&] { detail::fill_row(0x80402010u, coverage.data(), dst.data(), static_cast<int>(dst.size()), Simd::Avx2); }},
        {"linear_row", [&] { detail::linear_row(97.5, 3.0, ramp, 0, 21, dst.data(), Simd::Avx2); }},
        {"concentric_row", [&] { detail::concentric_row(line, 80.0, 0.5, ramp, 0, 21, dst.data(), Simd::Avx2); }},
        {"conical_row",
         [&] {
             const detail::Conical g{3.0, 1.0, 2.0, 40.0, 10.0 - 1600.0, false};
             detail::conical_row(line, g, ramp, 0, 21, dst.data(), Simd::Avx2);
         }},
        {"ramp build", [&] { GradientRamp({{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0, 0, 1}}}, 0.5, Simd::Avx2); }},
        {"convert_row_pair", [&] {
             yuv::detail::convert_row_pair(rgba.data(), rgba.data(), 22, yuv::PixelLayout::PremultipliedArgb32,
                                           scratch.data(), out, Simd::Avx2);
         }}};
    if (detail::widest_simd() == Simd::Avx512)
        kernels.push_back({"concentric_row avx512", [&] {
                               detail::concentric_row(line, 80.0, 0.5, ramp, 0, 21, dst.data(), Simd::Avx512);
                           }});
    for (const auto& k : kernels) {
        SCOPED_TRACE(k.name);
        // Cleared first (a library call before may have left them set).
        clear_upper_halves();
        if (upper_halves_in_use()) GTEST_SKIP() << "this processor does not report clear upper halves";
        k.run();
        EXPECT_FALSE(upper_halves_in_use());
    }
}

}  // namespace
}  // namespace scene
