// Export of N frames of the default project at 1920 x 1080, 30 fps, H.264,
// no audio: the single-thread mode (depth 0), the parallel pipeline, and the
// encoder alone on the same frames already in memory, for scale.
//
//   EXPORT_BENCH_FRAMES=120 build/bench_export_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "encode/mp4_encoder.h"
#include "export/export_video.h"
#include "export/pipeline_depth.h"

namespace {

constexpr std::uint32_t kW = 1920, kH = 1080;

std::uint32_t frame_count() {
    const char* v = std::getenv("EXPORT_BENCH_FRAMES");
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 && n < 100000 ? static_cast<std::uint32_t>(n) : 90;
}

model::Project default_project() {
    auto p = model::Project::empty("bench");
    p.width = kW;
    p.height = kH;
    p.lines = {{"a", "Hold the light", model::LineKind::Verse, 0.0, 2.0},
               {"b", "We dance in the embers tonight", model::LineKind::Chorus, 2.0, 5.0},
               {"c", "Every spark a word we sing", model::LineKind::Verse, 5.0, 9.0}};
    return p;
}

std::filesystem::path out_path(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".mp4");
}

// Arg 0: BRUMEL_PIPELINE_DEPTH; arg 1: gpu_yuv.
void BM_Export(benchmark::State& state) {
    const std::string depth = std::to_string(state.range(0));
    setenv("BRUMEL_PIPELINE_DEPTH", depth.c_str(), 1);
    const auto project = default_project();
    exporter::ExportSettings s;
    s.out_path = out_path("export-bench");
    s.end_frame = frame_count();
    s.gpu_yuv = state.range(1) != 0;
    for (auto _ : state) {
        auto r = exporter::export_video(project, s, {});
        if (!r) state.SkipWithError(r.error().full().c_str());
    }
    std::filesystem::remove(s.out_path);
    state.counters["frames"] = frame_count();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frame_count()) * state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Export)
    ->Args({0, 1})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The encoder alone: the same frames, rendered beforehand, as YUV planes.
void BM_EncoderAlone(benchmark::State& state) {
    const auto project = default_project();
    const auto comp = engine::Composition::from_project(project);
    auto renderer = render::FrameRenderer::create(kW, kH);
    std::vector<yuv::Yuv420Planes> frames;
    for (std::uint32_t f = 0; f < frame_count(); ++f) frames.push_back(**renderer->render_project_yuv(comp, f));
    const auto path = out_path("encoder-bench");
    for (auto _ : state) {
        auto enc = encode::Mp4Encoder::with_codec(path, kW, kH, 30, encode::VideoCodec::H264,
                                                  encode::Quality::Medium, false);
        for (const auto& p : frames)
            if (!enc->write_yuv420p(p.y, p.u, p.v)) state.SkipWithError("encoding failed");
        if (!std::move(*enc).finish()) state.SkipWithError("finishing failed");
    }
    std::filesystem::remove(path);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frame_count()) * state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncoderAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
