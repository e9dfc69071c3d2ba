// The replay's speed paths against the plain replay, at 1920 x 1080 and
// single-threaded, on scenes built like the heaviest members: many large
// radial glows over the whole frame (fractal flowers, ink blooms), wide
// blurred bands (a closing card), a line of text repeated 120 times at
// whole-pixel offsets (a long shadow), a ring of glow copies, pencil
// hatching in a multiply layer over the whole frame, large translucent
// curved fills and turned bands in a Screen layer, hundreds of small
// translucent faces, a tunnel of stroked ellipses and wavy lines stroked
// twice in a Screen layer; and the replay's pixel
// kernels at each vector level this processor runs, on full-HD rows:
// building a gradient ramp (a glow whose opacity changes every frame needs a
// new one), the radial rows, Screen compositing and layer fade.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "scene/cairo_replay.h"
#include "scene/gradient_ramp.h"
#include "scene/gradient_rows.h"
#include "scene/layer_pixels.h"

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

// Large translucent blobs of curves filled into a Screen layer, as a liquid
// marble draws them.
Scene marble_blobs() {
    Scene s;
    s.fill(FillRule::NonZero, Affine::identity(), Color::rgba8(27, 36, 48, 255), std::nullopt, Rect{0, 0, kWidth, kHeight});
    s.push_layer(Mix::Screen, 1, Affine::identity(), Rect{0, 0, kWidth, kHeight});
    for (int i = 0; i < 14; ++i) {
        const Point c{kWidth / 2 + 60.0 * std::cos(i * 1.3), kHeight / 2 + 50.0 * std::sin(i * 0.7)};
        Path p;
        const int n = 11;
        for (int k = 0; k <= n; ++k) {
            const double a = k * 2 * std::numbers::pi / n, r = 520 + 90 * std::sin(3 * a + i);
            const Point q{c.x + 1.1 * r * std::cos(a), c.y + 0.95 * r * std::sin(a)};
            if (k == 0) {
                p.move_to(q);
            } else {
                const double b = a - std::numbers::pi / n;
                p.curve_to({c.x + 1.3 * r * std::cos(b - 0.2), c.y + 1.1 * r * std::sin(b - 0.2)},
                           {c.x + 1.3 * r * std::cos(b + 0.2), c.y + 1.1 * r * std::sin(b + 0.2)}, q);
            }
        }
        p.close();
        s.fill(FillRule::NonZero, Affine::identity(), Color::rgba8(i % 2 ? 125 : 226, 211, 240, static_cast<uint8_t>(50 + 5 * i)),
               std::nullopt, p);
    }
    s.pop_layer();
    return s;
}

// Sixty translucent bands 44 pixels wide, turned and crossing the frame, in
// a Screen layer, as a holographic background draws them.
Scene turned_bands() {
    Scene s;
    s.fill(FillRule::NonZero, Affine::identity(), Color::rgba8(10, 6, 20, 255), std::nullopt, Rect{0, 0, kWidth, kHeight});
    s.push_layer(Mix::Screen, 1, Affine::identity(), Rect{0, 0, kWidth, kHeight});
    for (int i = 0; i < 60; ++i) {
        const Affine t = Affine::translate(-20 + 32.7 * i, 1040 - 16.7 * i) * Affine::rotate(1.1);
        s.fill(FillRule::NonZero, t, Color::rgba8(240, static_cast<uint8_t>(120 + i), 200, static_cast<uint8_t>(50 + i)),
               std::nullopt, Rect{-1920, -22, 1920, 22});
    }
    s.pop_layer();
    return s;
}

// Hundreds of small translucent faces of isometric cubes.
Scene small_faces() {
    Scene s;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 16; ++col)
            for (int face = 0; face < 3; ++face) {
                const double x = col * 128 + (row % 2) * 64, y = row * 96 - 40;
                Path p;
                if (face == 0)
                    p.move_to({x, y}).line_to({x + 64, y - 37}).line_to({x + 128, y}).line_to({x + 64, y + 37});
                else
                    p.move_to({x + 64.0 * (face - 1), y + 37.0 * (face == 1)})
                        .line_to({x + 64.0 * face, y + 37.0 * (face == 2)})
                        .line_to({x + 64.0 * face, y + 37.0 * (face == 2) + 74})
                        .line_to({x + 64.0 * (face - 1), y + 37.0 * (face == 1) + 74});
                p.close();
                s.fill(FillRule::NonZero, Affine::identity(), Color::rgba8(static_cast<uint8_t>(110 + 50 * face), 80, 230, 250),
                       std::nullopt, p);
            }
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

// A tunnel of translucent rings under turns and uneven scales (ellipses)
// in a Screen layer, from a small one to ones past the frame's corners.
Scene ellipse_tunnel() {
    Scene s;
    s.push_layer(BlendMode{Mix::Screen}, 1, Affine::identity(), Rect{0, 0, kWidth, kHeight});
    for (int i = 0; i < 26; ++i) {
        const Affine t = Affine::translate(kWidth / 2, kHeight / 2) * Affine::rotate(0.09 * i - 1.5) *
                         Affine::scale(1.0 - 0.004 * i, 0.92 - 0.006 * i);
        const auto alpha = static_cast<uint8_t>(170 - 5 * i);
        s.stroke(Stroke::make(67 - 2.2 * i), t, Color::rgba8(70, static_cast<uint8_t>(150 + 3 * i), 237, alpha),
                 std::nullopt, Circle{{0, 0}, 1.3 + 2.4 * i * i});
    }
    s.pop_layer();
    return s;
}

// Wavy lines across the frame, each stroked wide and faint then thin and
// bright with round joins, in a Screen layer: caustics, refraction.
Scene caustic_lines() {
    Scene s;
    s.push_layer(BlendMode{Mix::Screen}, 1, Affine::identity(), Rect{0, 0, kWidth, kHeight});
    for (int i = 0; i < 14; ++i) {
        Path line;
        const double y0 = kHeight * (0.08 + 0.06 * i), amp = kHeight * (0.04 + 0.006 * i), fq = 2 + 0.2 * i;
        for (int j = 0; j <= 60; ++j) {
            const double u = j / 60.0;
            const Point p{kWidth * u, y0 + amp * std::sin(i + fq * 2 * std::numbers::pi * u)};
            if (j == 0)
                line.move_to(p);
            else
                line.line_to(p);
        }
        s.stroke(Stroke::make(17.3), Affine::identity(), Color::rgba8(56, 189, 248, 64), std::nullopt, line);
        s.stroke(Stroke::make(4.9), Affine::identity(), Color::rgba8(189, 240, 255, 190), std::nullopt, line);
    }
    s.pop_layer();
    return s;
}

void replay(benchmark::State& state, Scene (*make)(), ReplayPath path) {
    const Scene s = make();
    ImageSurface surface(kWidth, kHeight);
    render_cairo(s, surface.get(), Color::black(), path);  // warm the glyph cache and scratch memory
    for (auto _ : state) render_cairo(s, surface.get(), Color::black(), path);
}

// ---- Pixel kernels

using detail::Simd;

const ColorStops kGlow = {{0, Color{0.9f, 0.5f, 0.2f, 0.9f}},
                          {0.6f, Color{0.9f, 0.5f, 0.2f, 0.36f}},
                          {1, Color{0.9f, 0.5f, 0.2f, 0}}};

// A faint tint over an opaque backdrop: stops of different colour and
// opacity, mixed premultiplied.
const ColorStops kTint = {{0, Color{0.55f, 0.35f, 0.9f, 0.05f}}, {1, Color{0.04f, 0.04f, 0.08f, 1}}};

// Ramps of `stops` at a changing opacity, each built anew.
void ramp_builds(benchmark::State& state, const ColorStops& stops, Simd simd) {
    GradientRamp ramp(stops, 1, simd);
    double alpha = 0;
    for (auto _ : state) {
        alpha = alpha >= 1 ? 0 : alpha + 0.001;
        ramp.build(stops, alpha, simd);
        benchmark::DoNotOptimize(ramp.entries());
    }
}
void ramp_build(benchmark::State& state, Simd simd) { ramp_builds(state, kGlow, simd); }
void ramp_build_tint(benchmark::State& state, Simd simd) { ramp_builds(state, kTint, simd); }

// 1080 rows of one glow centred on the frame.
void concentric(benchmark::State& state, Simd simd) {
    const GradientRamp ramp(kGlow, 1, simd);
    std::vector<uint32_t> row(kWidth);
    const double k = GradientRamp::kScale / 700, k0 = 0.5;
    for (auto _ : state)
        for (int y = 0; y < 1080; ++y) {
            detail::concentric_row({-960, y - 540.0, 1, 0}, k, k0, ramp, 0, kWidth, row.data(), simd);
            benchmark::DoNotOptimize(row.data());
        }
}

void conical(benchmark::State& state, Simd simd) {
    const GradientRamp ramp(kGlow, 1, simd);
    std::vector<uint32_t> row(kWidth);
    const double cdx = 200, cdy = 80, r0 = 10, dr = 690, a = cdx * cdx + cdy * cdy - dr * dr;
    const detail::Conical g{cdx, cdy, r0, dr, a, false};
    for (auto _ : state)
        for (int y = 0; y < 1080; ++y) {
            detail::conical_row({-960, y - 540.0, 1, 0}, g, ramp, 0, kWidth, row.data(), simd);
            benchmark::DoNotOptimize(row.data());
        }
}

// A frame-sized light layer, a glow in every other 8-pixel block.
void screen(benchmark::State& state, Simd simd) {
    std::vector<uint32_t> src(kWidth * 1080), dst(src.size(), 0xff203040u);
    for (size_t i = 0; i < src.size(); ++i) src[i] = (i / 8) % 2 ? 0x80604020u + (i & 0x1f) : 0;
    for (auto _ : state) {
        detail::screen_row(src.data(), dst.data(), src.size(), simd);
        benchmark::DoNotOptimize(dst.data());
    }
}

void fade(benchmark::State& state, Simd simd) {
    std::vector<uint8_t> bytes(kWidth * 1080 * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    const std::vector<uint8_t> fresh = bytes;
    for (auto _ : state) {
        detail::fade_bytes(bytes.data(), bytes.size(), 250, simd);
        benchmark::DoNotOptimize(bytes.data());
        state.PauseTiming();
        bytes = fresh;
        state.ResumeTiming();
    }
}

void register_all() {
    const std::pair<const char*, Scene (*)()> scenes[] = {
        {"radial_glows", radial_glows}, {"blurred_bands", blurred_bands}, {"long_shadow", long_shadow},
        {"glow_ring", glow_ring}, {"multiply_hatching", multiply_hatching}, {"marble_blobs", marble_blobs},
        {"turned_bands", turned_bands}, {"small_faces", small_faces}, {"ellipse_tunnel", ellipse_tunnel},
        {"caustic_lines", caustic_lines}};
    for (const auto& [name, make] : scenes)
        for (const auto& [path_name, path] : {std::pair{"plain", ReplayPath::Plain}, {"fast", ReplayPath::Fast}})
            benchmark::RegisterBenchmark((std::string(name) + "/" + path_name).c_str(), replay, make, path)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->Repetitions(3)
                ->ReportAggregatesOnly(false);
    std::vector<std::pair<std::string, Simd>> levels{{"portable", Simd::Portable}};
    if (detail::best_simd() != Simd::Portable) levels.emplace_back("avx2", detail::best_simd());
    const std::pair<const char*, void (*)(benchmark::State&, Simd)> kernels[] = {
        {"ramp_build", ramp_build}, {"ramp_build_tint", ramp_build_tint}, {"concentric_frame", concentric},
        {"conical_frame", conical},
        {"screen_frame", screen},   {"fade_frame", fade}};
    for (const auto& [name, kernel] : kernels)
        for (const auto& [level, simd] : levels)
            benchmark::RegisterBenchmark((std::string(name) + "/" + level).c_str(), kernel, simd)
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime();
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
