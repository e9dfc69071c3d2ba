// Replays a busy 1080p frame (full-frame gradients, a few hundred soft dots,
// screen layers, text) single-threaded and band-parallel, and prints both
// times and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "util/band_pool.h"
#include "scene/cairo_replay.h"

namespace {

using namespace scene;

// Both benchmarks replay the one scene kept by frame(), each into its own surface: one through
// render_cairo, the other through render_cairo_bands with a pool sized by the benchmark's
// argument. RatioReporter stores the times under the benchmark names as results come in and
// compares them once all runs are done. It finds them by the start of the name, so renaming a
// benchmark function means changing the reporter too.
constexpr int kWidth = 1920, kHeight = 1080;

// Any TrueType font: the project's own when present, else the system's.
const std::vector<uint8_t>* bench_font() {
    // The file is read on the first call only, and the bytes live until the process ends, so
    // pointers into them stay valid for the fonts made from them.
    static const std::vector<uint8_t> bytes = [] {
        namespace fs = std::filesystem;
        std::vector<fs::path> candidates;
        std::error_code ec;
        // With an error code passed in, a missing folder gives an empty loop instead of an
        // exception. The path is relative to the working directory.
        for (const auto& e : fs::directory_iterator("assets/fonts", ec))
            if (e.path().extension() == ".ttf") candidates.push_back(e.path());
        candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        // The first file that opens wins. Directory order is unspecified, so with several fonts in
        // the folder the choice may differ between machines.
        for (const fs::path& p : candidates) {
            std::ifstream in(p, std::ios::binary);
            if (in) return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return std::vector<uint8_t>{};
    }();
    return bytes.empty() ? nullptr : &bytes;
}

// Repeatable scatter in place of a random source, so each run draws the same dots. Subtracting the
// floor keeps the fraction in 0 to 1 for negative values too: -0.25 gives -0.25 + 1 = 0.75.
double hash01(double n) {
    const double s = std::sin(n * 12.9898) * 43758.5453;
    return s - std::floor(s);
}

Scene busy_frame() {
    Scene s;
    const double w = kWidth, h = kHeight;
    // Full-frame background gradients.
    s.fill(FillRule::NonZero, Affine::identity(),
           LinearGradient{{0, 0}, {w, h}, {{0, Color::rgb8(20, 10, 60)}, {0.5f, Color::rgb8(120, 30, 90)}, {1, Color::rgb8(10, 40, 80)}}},
           std::nullopt, Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, Affine::identity(),
           RadialGradient::centered({w / 2, h / 2}, static_cast<float>(w * 0.7),
                                    {{0, Color::rgba8(0, 0, 0, 0)}, {1, Color::rgba8(0, 0, 0, 160)}}),
           std::nullopt, Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, Affine::identity(),
           SweepGradient{{w / 2, h / 2}, 0, static_cast<float>(2 * std::numbers::pi),
                         {{0, Color::rgba8(255, 80, 160, 40)}, {0.5f, Color::rgba8(80, 200, 255, 40)}, {1, Color::rgba8(255, 80, 160, 40)}}},
           std::nullopt, Circle{{w / 2, h / 2}, h * 0.45});
    // Screen layers holding soft dots and glows.
    for (int layer = 0; layer < 3; ++layer) {
        s.push_layer(Mix::Screen, 0.85f, Affine::identity(), Rect{0, 0, w, h});
        for (int i = 0; i < 100; ++i) {
            // n runs from 0 to 299 over the three layers, so each dot has its own seed; the added
            // fractions give its other values separate seeds. The corner radius is half the side,
            // which turns the square into a circle of radius 4 to 22.
            const double n = layer * 100 + i;
            const double x = hash01(n) * w, y = hash01(n + 0.37) * h, r = 4 + hash01(n + 0.71) * 18;
            s.draw_blurred_rounded_rect(Affine::identity(), {x - r, y - r, x + r, y + r},
                                        Color::rgba8(255, 200, 120, 200), r, 2 + hash01(n + 0.13) * 10);
        }
        s.fill(FillRule::NonZero, Affine::identity(),
               RadialGradient::centered({w * (0.25 + 0.25 * layer), h * 0.4}, 300,
                                        {{0, Color::rgba8(80, 160, 255, 120)}, {1, Color::rgba8(80, 160, 255, 0)}}),
               std::nullopt, Circle{{w * (0.25 + 0.25 * layer), h * 0.4}, 300});
        s.pop_layer();
    }
    // Strokes.
    for (int i = 0; i < 20; ++i) {
        Path p;
        p.move_to(0, h * (0.1 + i * 0.04));
        // Each of the eight arcs has its control point midway and 54 pixels above its ends, so it
        // rises by half of that: the first line starts at y = 108 and peaks at 81.
        for (int k = 1; k <= 8; ++k) p.quad_to(w * (k - 0.5) / 8, h * (0.05 + i * 0.04), w * k / 8, h * (0.1 + i * 0.04));
        s.stroke(Stroke::make(2.5), Affine::identity(), Color::rgba8(255, 255, 255, 60), std::nullopt, p);
    }
    // Text: three lines of forty glyphs, with a soft shadow under each.
    if (const auto* font = bench_font()) {
        const Font f = Font::from_memory(font->data(), font->size());
        for (int line = 0; line < 3; ++line) {
            GlyphRun run;
            run.font = f;
            run.font_size = 72;
            run.transform = Affine::translate(160, 600 + line * 110);
            run.brush = Color::white();
            // These are glyph indices, not characters, so what shows depends on the font. They
            // stay within 36 to 61; since 7 and 26 share no factor, 26 glyphs in a row are all
            // different. Forty steps of 40 match the shadow's width of 1600.
            for (int g = 0; g < 40; ++g) run.glyphs.push_back({static_cast<uint32_t>(36 + (g * 7 + line) % 26), g * 40.0f, 0});
            s.draw_blurred_rounded_rect(run.transform, {0, -60, 1600, 10}, Color::rgba8(0, 0, 0, 120), 20, 18);
            s.draw_glyphs(run);
        }
    }
    return s;
}

const Scene& frame() {
    static const Scene s = busy_frame();
    return s;
}

void BM_ReplaySingle(benchmark::State& state) {
    ImageSurface surface(kWidth, kHeight);
    render_cairo(frame(), surface.get(), Color::black());  // warm the glyph cache and scratch memory
    for (auto _ : state) render_cairo(frame(), surface.get(), Color::black());
}

void BM_ReplayBands(benchmark::State& state) {
    ImageSurface surface(kWidth, kHeight);
    util::BandPool pool(static_cast<unsigned>(state.range(0)));
    // An untimed replay, as in BM_ReplaySingle; it also builds the scene if the other benchmark
    // was filtered out.
    render_cairo_bands(frame(), surface.get(), Color::black(), pool);
    for (auto _ : state) render_cairo_bands(frame(), surface.get(), Color::black(), pool);
}

BENCHMARK(BM_ReplaySingle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// Wall-clock time is what shows the gain from threads, as CPU time does not shrink when work is
// shared. hardware_concurrency may return 0 when the count is unknown, and max then gives 2.
BENCHMARK(BM_ReplayBands)
    ->Arg(2)
    ->Arg(4)
    ->Arg(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Prints the console report, then the ratio of single to band-parallel time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double single = 0;
        for (const auto& [name, t] : times_)
            if (name.rfind("BM_ReplaySingle", 0) == 0) single = t;
        for (const auto& [name, t] : times_)
            if (name.rfind("BM_ReplayBands", 0) == 0 && single > 0 && t > 0)
                std::printf("1080p replay: single %.1f ms, %s %.1f ms, ratio %.2fx\n", single, name.c_str(), t,
                            single / t);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
