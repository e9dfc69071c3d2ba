// One 1920 x 1080 frame of the default project (letter-dance over ember-glow,
// lyrics on screen): replayed on one thread and in parallel bands, read back
// as RGBA or converted to YUV, and the YUV conversion of a finished frame.
//
//   build/bench_frame_bench
#include <benchmark/benchmark.h>

#include "engine/composition.h"
#include "model/project.h"
#include "render/frame_renderer.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"
#include "yuv/yuv_converter.h"

namespace {

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr std::uint32_t kFrame = 75;  // mid-chorus: letters settled, glow moving

model::Project default_project() {
    auto p = model::Project::empty("bench");
    p.width = kW;
    p.height = kH;
    p.lines = {{"a", "Hold the light", model::LineKind::Verse, 0.0, 2.0},
               {"b", "We dance in the embers tonight", model::LineKind::Chorus, 2.0, 5.0}};
    return p;
}

// Arg: threads sharing the frame (1: single-threaded; 0: every hardware thread).
void BM_FrameRgba(benchmark::State& state) {
    const auto comp = engine::Composition::from_project(default_project());
    auto r = render::FrameRenderer::create(kW, kH, static_cast<unsigned>(state.range(0)));
    state.counters["threads"] = r->threads();
    for (auto _ : state) {
        auto rgba = r->render_project(comp, kFrame);
        benchmark::DoNotOptimize(rgba->data());
    }
}
BENCHMARK(BM_FrameRgba)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameYuv(benchmark::State& state) {
    const auto comp = engine::Composition::from_project(default_project());
    auto r = render::FrameRenderer::create(kW, kH, static_cast<unsigned>(state.range(0)));
    state.counters["threads"] = r->threads();
    for (auto _ : state) {
        auto planes = r->render_project_yuv(comp, kFrame);
        benchmark::DoNotOptimize((*planes)->y.data());
    }
}
BENCHMARK(BM_FrameYuv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene alone (no replay): what every path above pays first.
void BM_FrameSceneBuild(benchmark::State& state) {
    const auto comp = engine::Composition::from_project(default_project());
    text::FontCtx fonts;
    for (auto _ : state) {
        scene::Scene s;
        engine::build_scene(s, comp, kFrame, fonts);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FrameSceneBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The conversion of a rendered frame in the target's own layout.
void BM_YuvConversionOfFrame(benchmark::State& state) {
    const auto comp = engine::Composition::from_project(default_project());
    text::FontCtx fonts;
    scene::Scene s;
    engine::build_scene(s, comp, kFrame, fonts);
    scene::ImageSurface target(kW, kH);
    scene::render_cairo(s, target.get(), {0, 0, 0, 1});
    cairo_surface_flush(target.get());
    auto conv = yuv::YuvConverter::create(
        yuv::FrameView::cairo_argb32(target.data(), kW, kH, static_cast<std::size_t>(target.stride())),
        static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        auto planes = conv->convert();
        benchmark::DoNotOptimize(planes->y.data());
    }
}
BENCHMARK(BM_YuvConversionOfFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
