// The heavy paths of the lyric templates at 1080p: single glyphs on their own
// transforms, long stacks of whole-text copies, blurred rounded rectangles.
// For every registered template, a chorus line on a beat after its entrance
// (and, for the staggered members, mid-reveal) is drawn into a scene and the
// scene replayed single-threaded through the cairo backend.
#include <benchmark/benchmark.h>

#include <string>

#include "component/registry.h"
#include "schema/schema.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"
#include "timeline/timed_line.h"

namespace {

constexpr std::uint32_t kWidth = 1920, kHeight = 1080;

text::FontCtx& fonts() {
    static text::FontCtx f;
    return f;
}

// The defaults, or with `maxed` every slider at the top of its range (the
// heaviest counts, copies and blurs a user can pick).
nlohmann::json config_of(const component::Template& t, bool maxed) {
    const auto schema = t.schema();
    auto config = schema.default_config();
    if (maxed)
        for (const auto& f : schema.fields)
            if (f.control == schema::ControlKind::Slider && f.max) config[f.key] = *f.max;
    return config;
}

constexpr const char* kLatin = "Lights are calling me home";
// Letters of a system font, with thinner strokes than the display faces (the
// neon glows fill their rings in round them).
constexpr const char* kChinese = "我们在月光下跳舞直到天亮";

scene::Scene line_scene(const component::Template& t, std::uint32_t frame, bool maxed = false,
                        const char* text = kLatin) {
    const model::TimedLine line{"l", text, 0, 120, model::LineKind::Chorus};
    const auto config = config_of(t, maxed);
    const component::LineCtx ctx{line, config, fonts(), frame, 120, 15, 30, kWidth, kHeight};
    scene::Scene s;
    t.draw_line(s, ctx);
    return s;
}

void replay(benchmark::State& state, const std::string& id, std::uint32_t frame, bool maxed, const char* text) {
    const auto t = component::template_by_id(id);
    const auto s = line_scene(*t, frame, maxed, text);
    scene::ImageSurface surface(kWidth, kHeight);
    for (auto _ : state) scene::render_cairo(s, surface.get(), scene::Color::black());
    state.counters["commands"] = static_cast<double>(s.size());
}

void build(benchmark::State& state, const std::string& id, std::uint32_t frame, bool maxed) {
    const auto t = component::template_by_id(id);
    for (auto _ : state) benchmark::DoNotOptimize(line_scene(*t, frame, maxed));
}

const int registered = [] {
    for (const auto& t : component::all_templates()) {
        const std::string id = t->meta().id;
        // Frame 30: on a beat, entrances done. Frame 8: staggered glyphs mid-reveal.
        for (std::uint32_t frame : {8u, 30u}) {
            const std::string name = id + "/f" + std::to_string(frame);
            benchmark::RegisterBenchmark(("replay/" + name).c_str(), replay, id, frame, false, kLatin)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("scene/" + name).c_str(), build, id, frame, false)
                ->Unit(benchmark::kMicrosecond);
        }
        // Every slider at its top, on a beat after the entrance.
        benchmark::RegisterBenchmark(("replay/" + id + "/f30-max").c_str(), replay, id, 30u, true, kLatin)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scene/" + id + "/f30-max").c_str(), build, id, 30u, true)
            ->Unit(benchmark::kMicrosecond);
        // A Chinese line on a beat after the entrance.
        benchmark::RegisterBenchmark(("replay/" + id + "/f30-zh").c_str(), replay, id, 30u, false, kChinese)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
