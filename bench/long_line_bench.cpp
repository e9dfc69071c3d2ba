// One 1920 x 1080 frame of a project whose one line holds about 1 MB of text:
// words (a line wrapped many times over) and a single word (a run far wider
// than the frame). The cost must follow what is visible, not the text.
//
//   build/bench_long_line_bench
#include <benchmark/benchmark.h>

#include <string>

#include "engine/composition.h"
#include "model/project.h"
#include "render/frame_renderer.h"

namespace {

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr std::size_t kBytes = 1 << 20;

std::string long_text(bool words) {
    std::string text;
    text.reserve(kBytes + 16);
    while (text.size() < kBytes) text += words ? "sing along " : "singalong";
    return text;
}

model::Project long_line_project(bool words) {
    auto p = model::Project::empty("bench");
    p.width = kW;
    p.height = kH;
    p.lines = {{"a", long_text(words), model::LineKind::Verse, 0.0, 5.0}};
    return p;
}

// Arg: 1 for words, 0 for one single word.
void BM_LongLineFrame(benchmark::State& state) {
    const auto comp = engine::Composition::from_project(long_line_project(state.range(0) != 0));
    auto r = render::FrameRenderer::create(kW, kH);
    for (auto _ : state) {
        auto rgba = r->render_project(comp, 60);
        benchmark::DoNotOptimize(rgba->data());
    }
}
BENCHMARK(BM_LongLineFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
