// RGBA to YUV 4:2:0 of one 1920 x 1080 frame: the converter on each input
// layout, single-threaded and with every hardware thread, at the portable
// and the best vector level, against swscale's bilinear RGBA to YUV420P (the
// encoder's RGBA path) for scale. The planes are reused between frames, as an
// export reuses them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "yuv/yuv_converter.h"

namespace {

constexpr std::uint32_t kW = 1920, kH = 1080;

std::vector<std::uint8_t> frame_words(std::uint32_t alpha_mask) {
    std::vector<std::uint8_t> bytes(std::size_t{kW} * kH * 4);
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t w = rng() | 0xFF000000u;
        w &= alpha_mask;
        std::memcpy(&bytes[i], &w, 4);
    }
    return bytes;
}

void run(benchmark::State& state, yuv::PixelLayout layout, std::uint32_t alpha_mask) {
    const auto bytes = frame_words(alpha_mask);
    const yuv::FrameView view{bytes.data(), kW, kH, std::size_t{kW} * 4, layout};
    const auto simd = state.range(1) ? scene::detail::best_simd() : scene::detail::Simd::Portable;
    auto conv = yuv::YuvConverter::create(view, static_cast<unsigned>(state.range(0)), simd);
    yuv::Yuv420Planes planes;
    for (auto _ : state) {
        conv->convert_into(planes);
        benchmark::DoNotOptimize(planes.y.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_YuvRgba8(benchmark::State& s) { run(s, yuv::PixelLayout::Rgba8, 0xFFFFFFFFu); }
void BM_YuvCairoOpaque(benchmark::State& s) { run(s, yuv::PixelLayout::PremultipliedArgb32, 0xFFFFFFFFu); }
// Every pixel at alpha 127: the un-premultiplying path on every row.
void BM_YuvCairoTranslucent(benchmark::State& s) { run(s, yuv::PixelLayout::PremultipliedArgb32, 0x7F7F7F7Fu); }

// Arguments: threads (1, then 0: one per hardware thread) and vector level
// (0: portable, 1: the best this processor has).
BENCHMARK(BM_YuvRgba8)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YuvCairoOpaque)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YuvCairoTranslucent)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwscaleBilinear(benchmark::State& state) {
    const auto bytes = frame_words(0xFFFFFFFFu);
    SwsContext* sws = sws_getContext(kW, kH, AV_PIX_FMT_RGBA, kW, kH, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
    std::vector<std::uint8_t> y(std::size_t{kW} * kH), u(y.size() / 4), v(y.size() / 4);
    const std::uint8_t* src[1] = {bytes.data()};
    const int src_stride[1] = {static_cast<int>(kW * 4)};
    std::uint8_t* dst[3] = {y.data(), u.data(), v.data()};
    const int dst_stride[3] = {static_cast<int>(kW), static_cast<int>(kW / 2), static_cast<int>(kW / 2)};
    for (auto _ : state) {
        sws_scale(sws, src, src_stride, 0, kH, dst, dst_stride);
        benchmark::DoNotOptimize(y.data());
    }
    sws_freeContext(sws);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwscaleBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
