// The replay's speed paths against the plain replay, at 1920 x 1080 and
// single-threaded, on scenes built like the heaviest members: many large
// radial glows over the whole frame (fractal flowers, ink blooms), wide
// blurred bands (a closing card), a line of text repeated 120 times at
// whole-pixel offsets (a long shadow), a ring of glow copies and pencil
// hatching in a multiply layer over the whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "scene/cairo_replay.h"

namespace {

using namespace scene;

constexpr int kWidth = 1920, kHeight = 1080;

// Any TrueType font: the project's own when present, else the system's.
const std::vector<uint8_t>* bench_font() {
    static const std::vector<uint8_t> bytes = [] {
        namespace fs = std::filesystem;
        std::vector<fs::path> candidates;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator("assets/fonts", ec))
            if (e.path().extension() == ".ttf") candidates.push_back(e.path());
        candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        for (const fs::path& p : candidates) {
            std::ifstream in(p, std::ios::binary);
            if (in) return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return std::vector<uint8_t>{};
    }();
    return bytes.empty() ? nullptr : &bytes;
}

Scene radial_glows() {
    Scene s;
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * std::numbers::pi / 24;
        const Point c{kWidth / 2 + 420 * std::cos(a), kHeight / 2 + 300 * std::sin(a)};
        const Color tint = Color::rgba8(static_cast<uint8_t>(120 + i * 5), 80, 220, 200);
        s.fill(FillRule::NonZero, Affine::identity(),
               RadialGradient::centered(c, 260 + 10 * i, {{0, tint}, {0.6f, tint.multiply_alpha(0.4f)}, {1, tint.with_alpha(0)}}),
               std::nullopt, Rect{0, 0, kWidth, kHeight});
    }
    return s;
}

Scene blurred_bands() {
    Scene s;
    for (int i = 0; i < 3; ++i)
        s.draw_blurred_rounded_rect(Affine::identity(), {-100, 300.0 + i * 200, kWidth + 100, 420.0 + i * 200},
                                    Color::rgba8(0, 0, 0, 160), 40, 60);
    return s;
}

Scene multiply_hatching() {
    Scene s;
    s.fill(FillRule::NonZero, Affine::identity(), Color::rgba8(222, 220, 214, 255), std::nullopt,
           Rect{0, 0, kWidth, kHeight});
    s.push_layer(Mix::Multiply, 1, Affine::identity(), Rect{0, 0, kWidth, kHeight});
    for (int i = 0; i < 70; ++i)
        s.stroke(Stroke::make(1.5 + (i % 5) * 0.25), Affine::identity(), Color::rgba8(91, 93, 99, static_cast<uint8_t>(12 + i % 20)),
                 std::nullopt, Line{{-1075.0 + 50 * i, 0}, {5.0 + 50 * i, kHeight}});
    s.pop_layer();
    return s;
}

GlyphRun line_run(const Font& f, double x, double y) {
    GlyphRun run;
    run.font = f;
    run.font_size = 96;
    run.transform = Affine::translate(x, y);
    for (int g = 0; g < 26; ++g) run.glyphs.push_back({static_cast<uint32_t>(36 + g), g * 60.0f, 0});
    return run;
}

Scene long_shadow() {
    Scene s;
    if (const auto* font = bench_font()) {
        const Font f = Font::from_memory(font->data(), font->size());
        for (int i = 120; i > 0; --i) {
            GlyphRun run = line_run(f, 160.25 + i, 500.5 + i);
            run.brush = Color::rgba8(20, 10, 40, static_cast<uint8_t>(200 - i));
            s.draw_glyphs(run);
        }
        GlyphRun top = line_run(f, 160.25, 500.5);
        top.brush = Color::white();
        s.draw_glyphs(top);
    }
    return s;
}

Scene glow_ring() {
    Scene s;
    if (const auto* font = bench_font()) {
        const Font f = Font::from_memory(font->data(), font->size());
        for (int i = 0; i < 16; ++i) {
            const double a = i * 2 * std::numbers::pi / 16;
            GlyphRun run = line_run(f, 160 + std::round(6 * std::cos(a)), 500 + std::round(6 * std::sin(a)));
            run.brush = Color::rgba8(80, 200, 255, 60);
            s.draw_glyphs(run);
        }
    }
    return s;
}

void replay(benchmark::State& state, Scene (*make)(), ReplayPath path) {
    const Scene s = make();
    ImageSurface surface(kWidth, kHeight);
    render_cairo(s, surface.get(), Color::black(), path);  // warm the glyph cache and scratch memory
    for (auto _ : state) render_cairo(s, surface.get(), Color::black(), path);
}

void register_all() {
    const std::pair<const char*, Scene (*)()> scenes[] = {
        {"radial_glows", radial_glows}, {"blurred_bands", blurred_bands}, {"long_shadow", long_shadow},
        {"glow_ring", glow_ring}, {"multiply_hatching", multiply_hatching}};
    for (const auto& [name, make] : scenes)
        for (const auto& [path_name, path] : {std::pair{"plain", ReplayPath::Plain}, {"fast", ReplayPath::Fast}})
            benchmark::RegisterBenchmark((std::string(name) + "/" + path_name).c_str(), replay, make, path)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->Repetitions(3)
                ->ReportAggregatesOnly(false);
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
