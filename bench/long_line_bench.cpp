// One 1920 x 1080 frame of a project whose one line holds about 1 MB of text:
// words (a line wrapped many times over) and a single word (a run far wider
// than the frame). The cost must follow what is visible, not the text.
// And the first frame of a line as long as a project allows (4096 bytes of
// words) in the default template, with all that is found once per line, then
// a later frame of it.
//
//   build/bench_long_line_bench
//   build/bench_long_line_bench --templates=k-orbit-in,k-shiver   # these lyric templates as well
//   build/bench_long_line_bench --templates=all                   # every registered template
//
// Without --templates the project keeps its default template.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "component/registry.h"
#include "engine/composition.h"
#include "model/limits.h"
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

model::Project long_line_project(bool words, const std::string& template_id) {
    auto p = model::Project::empty("bench");
    p.width = kW;
    p.height = kH;
    if (!template_id.empty()) p.template_id = template_id;
    p.lines = {{"a", long_text(words), model::LineKind::Verse, 0.0, 5.0}};
    return p;
}

// Frame 60 of the line: two seconds in, every letter has entered.
void long_line_frame(benchmark::State& state, bool words, const std::string& template_id) {
    const auto comp = engine::Composition::from_project(long_line_project(words, template_id));
    auto r = render::FrameRenderer::create(kW, kH);
    // A frame before timing, as in a preview or an export where the line
    // shows on many frames: what is kept from frame to frame is then made.
    benchmark::DoNotOptimize(r->render_project(comp, 59)->data());
    for (auto _ : state) {
        auto rgba = r->render_project(comp, 60);
        benchmark::DoNotOptimize(rgba->data());
    }
}

// Arg: 1 for words, 0 for one single word.
void BM_LongLineFrame(benchmark::State& state) { long_line_frame(state, state.range(0) != 0, ""); }
BENCHMARK(BM_LongLineFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Arg: 0 for the line's first frame drawn (what is found once per line
// included), 1 for a frame drawn after it.
void BM_LongestLineFrame(benchmark::State& state) {
    std::string text;
    while (text.size() + 11 <= model::kMaxLineBytes) text += "sing along ";
    auto p = model::Project::empty("bench");
    p.width = kW;
    p.height = kH;
    p.lines = {{"a", text, model::LineKind::Verse, 0.0, 5.0}};
    for (auto _ : state) {
        state.PauseTiming();
        // A text not drawn before in this process: nothing is kept yet.
        p.lines[0].text.back() = static_cast<char>('a' + state.iterations() % 26);
        const auto comp = engine::Composition::from_project(p);
        auto r = render::FrameRenderer::create(kW, kH);
        if (state.range(0) == 1) benchmark::DoNotOptimize(r->render_project(comp, 59)->data());
        state.ResumeTiming();
        auto rgba = r->render_project(comp, 60);
        benchmark::DoNotOptimize(rgba->data());
    }
}
BENCHMARK(BM_LongestLineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The ids named by --templates=ID,ID (or every template for "all"), removed
// from argv so that the benchmark library does not see the flag.
std::vector<std::string> take_template_ids(int& argc, char** argv) {
    constexpr const char* kFlag = "--templates=";
    std::vector<std::string> ids;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string list = argv[i] + std::strlen(kFlag);
        if (list == "all") {
            for (const auto& t : component::all_templates()) ids.push_back(t->meta().id);
            continue;
        }
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t comma = list.find(',', start);
            const std::size_t end = comma == std::string::npos ? list.size() : comma;
            if (end > start) ids.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    argc = kept;
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& id : take_template_ids(argc, argv)) {
        for (const bool words : {true, false})
            benchmark::RegisterBenchmark(("BM_LongLineTemplate/" + id + (words ? "/words" : "/one_word")).c_str(),
                                         [id, words](benchmark::State& s) { long_line_frame(s, words, id); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
