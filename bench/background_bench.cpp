// Draws and replays every registered background at 1080p, single-threaded
// (as one export worker does), over a few frames of a 120 bpm song at
// 30 fps, and prints the members from the slowest down. Every frame drawn
// is a new one (as in an export, where only what stands still repeats), and
// the timed frames follow an untimed few that warm the replay's caches, as
// in the middle of an export. The table keeps each member's best run
// (--benchmark_repetitions=N) and sorts by CPU time, which a machine busy
// with other work inflates less than wall time.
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
// Frames timed per run: a new frame each time, 7 apart (a beat is 15
// frames), so that they fall on and off the beat.
constexpr std::uint32_t kFrames = 8, kFrameStep = 7;

struct Timing {
    std::string id;
    double ms = 0;      // draw and replay of one frame, wall time
    double cpu_ms = 0;  // the same in CPU time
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
    double draw_seconds = 0;
    // Runs and repetitions continue the member's frames.
    static std::vector<std::uint32_t> next_frame(component::all_backgrounds().size());
    const auto next = [&] {
        const std::uint32_t frame = next_frame[index];
        next_frame[index] += kFrameStep;
        return frame;
    };
    const auto draw_frame = [&] {
        const std::uint32_t frame = next();
        const auto k = engine::frame_clock(30, 120, 3000, frame);
        const component::DrawCtx ctx{config, fonts, k.t, k.duration, k.progress, kWidth, kHeight, frame, k.fps,
                                     k.frames_per_beat};
        const auto start = std::chrono::steady_clock::now();
        scene::Scene scene;
        bg.draw(scene, ctx);
        draw_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        scene::render_cairo(scene, surface.get(), scene::Color::black());
        benchmark::DoNotOptimize(surface.data());
    };
    for (std::uint32_t i = 0; i < 4; ++i) draw_frame();
    draw_seconds = 0;
    for (auto _ : state) draw_frame();
    state.counters["draw_ms"] = benchmark::Counter(draw_seconds * 1e3 / static_cast<double>(state.iterations()));
}

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            Timing t;
            t.id = r.run_name.function_name;
            t.ms = r.GetAdjustedRealTime();
            t.cpu_ms = r.GetAdjustedCPUTime();
            const auto it = r.counters.find("draw_ms");
            if (it != r.counters.end()) t.draw_ms = it->second.value;
            // Repetitions: the best run stands for the member.
            auto& all = timings();
            const auto same = std::find_if(all.begin(), all.end(), [&](const Timing& x) { return x.id == t.id; });
            if (same == all.end())
                all.push_back(t);
            else if (t.cpu_ms < same->cpu_ms)
                *same = t;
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
            ->Iterations(kFrames);
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = timings();
    std::sort(t.begin(), t.end(), [](const Timing& a, const Timing& b) { return a.cpu_ms > b.cpu_ms; });
    std::printf("\nSlowest first (1920x1080, draw + single-threaded replay per frame, best run):\n");
    std::printf("  %-34s %9s %9s %9s\n", "member", "cpu ms", "wall ms", "draw ms");
    for (const auto& x : t)
        std::printf("  %-34s %9.2f %9.2f %9.3f\n", x.id.c_str(), x.cpu_ms, x.ms, x.draw_ms);
    benchmark::Shutdown();
    return 0;
}
