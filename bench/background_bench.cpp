// Draws and replays every registered background at 1080p, single-threaded
// (as one export worker does), over a few frames of a 120 bpm song at
// 30 fps, and prints the members from the slowest down.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/registry.h"
#include "engine/composition.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
// Frames through a few beats, on and off the beat.
constexpr std::uint32_t kFrames[] = {0, 4, 9, 15, 22, 37, 60, 97};

struct Timing {
    std::string id;
    double ms = 0;      // draw and replay of one frame
    double draw_ms = 0; // the draw alone
};

std::vector<Timing>& timings() {
    static std::vector<Timing> t;
    return t;
}

void BM_Background(benchmark::State& state, std::size_t index) {
    const auto all = component::all_backgrounds();
    const auto& bg = *all.at(index);
    const auto config = bg.schema().default_config();
    text::FontCtx fonts;
    scene::ImageSurface surface(kWidth, kHeight);
    std::size_t i = 0;
    double draw_seconds = 0;
    for (auto _ : state) {
        const std::uint32_t frame = kFrames[i++ % std::size(kFrames)];
        const auto k = engine::frame_clock(30, 120, 3000, frame);
        const component::DrawCtx ctx{config, fonts, k.t, k.duration, k.progress, kWidth, kHeight, frame, k.fps,
                                     k.frames_per_beat};
        const auto start = std::chrono::steady_clock::now();
        scene::Scene scene;
        bg.draw(scene, ctx);
        draw_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        scene::render_cairo(scene, surface.get(), scene::Color::black());
        benchmark::DoNotOptimize(surface.data());
    }
    state.counters["draw_ms"] = benchmark::Counter(draw_seconds * 1e3 / static_cast<double>(state.iterations()));
}

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            Timing t;
            t.id = r.benchmark_name();
            t.ms = r.GetAdjustedRealTime();
            const auto it = r.counters.find("draw_ms");
            if (it != r.counters.end()) t.draw_ms = it->second.value;
            timings().push_back(t);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const auto all = component::all_backgrounds();
    for (std::size_t i = 0; i < all.size(); ++i)
        benchmark::RegisterBenchmark(("background/" + all[i]->meta().id).c_str(), BM_Background, i)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = timings();
    std::sort(t.begin(), t.end(), [](const Timing& a, const Timing& b) { return a.ms > b.ms; });
    std::printf("\nSlowest first (1920x1080, draw + single-threaded replay per frame):\n");
    for (const auto& x : t) std::printf("  %-44s %8.2f ms  (draw %.3f ms)\n", x.id.c_str(), x.ms, x.draw_ms);
    benchmark::Shutdown();
    return 0;
}
