// The replay's pixel kernels at each vector level this processor runs, on
// full-HD rows: building a gradient ramp (a glow whose opacity changes every
// frame needs a new one), the radial rows, Screen compositing and layer fade.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "scene/gradient_ramp.h"
#include "scene/gradient_rows.h"
#include "scene/layer_pixels.h"

namespace {

using namespace scene;
using detail::Simd;

// Each kernel function prepares its buffers once, then times passes of one kernel at the vector
// level it gets as its second argument. register_all crosses kernels with levels at run time, so
// main calls it before the library runs the benchmarks. DoNotOptimize marks each result as used,
// so the compiler cannot drop the work.
constexpr int kWidth = 1920;

const ColorStops kGlow = {{0, Color{0.9f, 0.5f, 0.2f, 0.9f}},
                          {0.6f, Color{0.9f, 0.5f, 0.2f, 0.36f}},
                          {1, Color{0.9f, 0.5f, 0.2f, 0}}};

void ramp_build(benchmark::State& state, Simd simd) {
    GradientRamp ramp(kGlow, 1, simd);
    double alpha = 0;
    for (auto _ : state) {
        // The opacity moves by 0.001 a pass and returns to 0 once it reaches 1, so no two passes
        // in a row ask for the same ramp.
        alpha = alpha >= 1 ? 0 : alpha + 0.001;
        ramp.build(kGlow, alpha, simd);
        benchmark::DoNotOptimize(ramp.entries());
    }
}

// 1080 rows of one glow centred on the frame.
void concentric(benchmark::State& state, Simd simd) {
    const GradientRamp ramp(kGlow, 1, simd);
    std::vector<uint32_t> row(kWidth);
    const double k = GradientRamp::kScale / 700, k0 = 0.5;
    for (auto _ : state)
        for (int y = 0; y < 1080; ++y) {
            detail::concentric_row({-960, y - 540.0, 1, 0}, k, k0, ramp, 0, kWidth, row.data(), simd);
            benchmark::DoNotOptimize(row.data());
        }
}

void conical(benchmark::State& state, Simd simd) {
    const GradientRamp ramp(kGlow, 1, simd);
    std::vector<uint32_t> row(kWidth);
    // This comes to 40000 + 6400 - 476100 = -429700. It is negative because the centre offset,
    // about 215, is shorter than dr: one circle lies inside the other.
    const double cdx = 200, cdy = 80, r0 = 10, dr = 690, a = cdx * cdx + cdy * cdy - dr * dr;
    const detail::Conical g{cdx, cdy, r0, dr, a, false};
    for (auto _ : state)
        for (int y = 0; y < 1080; ++y) {
            detail::conical_row({-960, y - 540.0, 1, 0}, g, ramp, 0, kWidth, row.data(), simd);
            benchmark::DoNotOptimize(row.data());
        }
}

// A frame-sized light layer, a glow in every other 8-pixel block.
void screen(benchmark::State& state, Simd simd) {
    std::vector<uint32_t> src(kWidth * 1080), dst(src.size(), 0xff203040u);
    // Pixels 0 to 7 are zero, 8 to 15 run from 0x80604028 to 0x8060402f, 16 to 23 are zero again.
    for (size_t i = 0; i < src.size(); ++i) src[i] = (i / 8) % 2 ? 0x80604020u + (i & 0x1f) : 0;
    for (auto _ : state) {
        detail::screen_row(src.data(), dst.data(), src.size(), simd);
        benchmark::DoNotOptimize(dst.data());
    }
}

void fade(benchmark::State& state, Simd simd) {
    std::vector<uint8_t> bytes(kWidth * 1080 * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    // Fading works in place, so a second pass would start from faded bytes. This copy restores the
    // input after each pass, with the timer paused.
    const std::vector<uint8_t> fresh = bytes;
    for (auto _ : state) {
        detail::fade_bytes(bytes.data(), bytes.size(), 250, simd);
        benchmark::DoNotOptimize(bytes.data());
        state.PauseTiming();
        bytes = fresh;
        state.ResumeTiming();
    }
}

void register_all() {
    std::vector<std::pair<std::string, Simd>> levels{{"portable", Simd::Portable}};
    // Without a better level than Portable the list keeps one entry, so no kernel is timed twice
    // at the same level.
    if (detail::best_simd() != Simd::Portable) levels.emplace_back("avx2", detail::best_simd());
    const std::pair<const char*, void (*)(benchmark::State&, Simd)> kernels[] = {
        {"ramp_build", ramp_build}, {"concentric_frame", concentric}, {"conical_frame", conical},
        {"screen_frame", screen},   {"fade_frame", fade}};
    for (const auto& [name, kernel] : kernels)
        for (const auto& [level, simd] : levels)
            benchmark::RegisterBenchmark((std::string(name) + "/" + level).c_str(), kernel, simd)
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime();
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
