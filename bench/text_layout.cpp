// Text layout cost per call: every visible lyric lays its text out afresh on
// every frame.
#include <benchmark/benchmark.h>

#include "text/text.h"

namespace {

// Four benchmarks time the layout of a long line, the layout of a single word, a layout followed
// by glyph placement and drawing, and the making of a font context. The three that lay out text
// build their context before the timed loop, so its cost stays out of their figures and one
// context serves every iteration.
constexpr const char* kLine = "I can see the light shining through the night, and I will follow it home";

void BM_LayoutLyricLine(benchmark::State& state) {
    text::FontCtx fonts;
    for (auto _ : state) {
        auto layout = fonts.layout(kLine, "montserrat", true, text::Align::Center, 72, 1.05f, 1.4f, 1600);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LayoutLyricLine);

void BM_LayoutShortWord(benchmark::State& state) {
    text::FontCtx fonts;
    for (auto _ : state) {
        auto layout = fonts.layout("Tonight", "anton", false, text::Align::Center, 120, 1.1f, 0, 1800);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LayoutShortWord);

void BM_LayoutPlaceAndDraw(benchmark::State& state) {
    text::FontCtx fonts;
    scene::Scene scene;
    for (auto _ : state) {
        auto layout = fonts.layout(kLine, "poppins", false, text::Align::Center, 72, 1.05f, 0, 1600);
        auto glyphs = text::placed_glyphs(layout);
        // The scene outlives the iteration, so without this the line's drawing would pile up from
        // one pass to the next.
        scene.reset();
        text::draw(scene, layout, scene::Affine::translate(160, 400), scene::Color::white());
        benchmark::DoNotOptimize(glyphs);
    }
}
BENCHMARK(BM_LayoutPlaceAndDraw);

void BM_FontCtxNew(benchmark::State& state) {
    for (auto _ : state) {
        // Declared inside the loop, so its destruction is timed too.
        text::FontCtx fonts;
        benchmark::DoNotOptimize(fonts);
    }
}
BENCHMARK(BM_FontCtxNew);

}  // namespace

BENCHMARK_MAIN();
