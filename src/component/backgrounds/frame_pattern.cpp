/*
 * Computes the clock, colour and geometry values that background members share, and wraps the
 * scene calls they repeat. `read_frame` gathers canvas size, motion settings and clock into one
 * value, and `read_beat` builds on it to add the phase and pulse. Colours leave the mixing
 * functions as opaque 8-bit steps, whatever alpha came in. The functions keep no state, so a
 * result depends only on the arguments; the drawing helpers change only the scene or path passed
 * to them. Much of the edge handling is for zero, negative or non-finite settings.
 */
#include "component/backgrounds/frame_pattern.h"

#include <cmath>

#include "util/fraction.h"
#include "util/numeric.h"

namespace component::backgrounds::frame {

double unit(double width, double height) { return num::min(width, height) / 100; }

double fract(double x) { return num::fract(x); }

// fmod keeps the sign of x, so a negative remainder is moved up by one m: wrap(-1, 4) goes from -1
// to 3. A non-finite x comes out as NaN.
double wrap(double x, double m) {
    if (!(m != 0) || !std::isfinite(m)) return 0;
    double r = std::fmod(x, m);
    if (r < 0) r += m;
    // fmod of a tiny negative x plus m can round up to m itself.
    return r >= m ? 0 : r;
}

double Tempo::phase() const { return std::fmod(frame, period) / period; }

double Tempo::pulse(double k) const { return std::pow(1 - phase(), k); }

// At 30 frames per beat and speed 2, frame 40 is beat 1.33. The period is 15 frames, the phase 10
// / 15 = 0.67 and pulse(3) about 0.04. `beats` ignores the speed.
Tempo tempo(const DrawCtx& ctx, double speed) {
    Tempo t;
    t.frame = ctx.frame;
    t.fpb = fpb(ctx.frames_per_beat);
    t.beats = t.frame / t.fpb;
    t.period = t.fpb / num::max(speed, 0.01);
    return t;
}

double turns(double beats, double per) {
    // A NaN `per` passes this test and is caught by the finite check below.
    if (!(per != 0)) return 0;
    const double t = beats / per;
    return std::isfinite(t) ? t : 0;
}

double fr(double x) { return num::signed_fract(x); }

double element_hash(double i, double c) { return hash01(127.1 * i + c + 13); }

namespace {

// One 8-bit channel mixed with the arithmetic in T (float or double).
template <class T>
float channel_mix(float a, float b, T t) {
    // Both ends are rounded to whole bytes before mixing and the result is truncated: 0 to 255 at
    // t = 0.5 gives 127.5, hence 127.
    const T va = std::round(T(a) * T(255)), vb = std::round(T(b) * T(255));
    const T v = std::trunc(va + (vb - va) * t);
    // The clamp matters when t lies outside 0..1 and the mix overshoots an end.
    return static_cast<float>(num::clamp(v, T(0), T(255))) / 255.0f;
}

}  // namespace

scene::Color mix8(const scene::Color& a, const scene::Color& b, double t) {
    const auto tf = static_cast<float>(t);
    return {channel_mix(a.r, b.r, tf), channel_mix(a.g, b.g, tf), channel_mix(a.b, b.b, tf), 1.0f};
}

scene::Color mix8(const scene::Color& a, const scene::Color& b, double t, MixPrecision precision) {
    if (precision == MixPrecision::Single) return mix8(a, b, t);
    return {channel_mix(a.r, b.r, t), channel_mix(a.g, b.g, t), channel_mix(a.b, b.b, t), 1.0f};
}

scene::Color darken(const scene::Color& c, double f) { return mix8(c, scene::Color::black(), f); }

scene::Color palette_cycle(std::span<const scene::Color> palette, double x) {
    if (palette.empty()) return scene::Color::black();
    // Mixing the first colour with itself makes it 8-bit and opaque, like the other results.
    if (!std::isfinite(x)) return mix8(palette[0], palette[0], 0);
    const std::size_t n = palette.size();
    // With three colours and x = 0.5, v is 1.5: halfway between colours 1 and 2. From v = 2 the
    // last colour blends back into the first, so the cycle has no jump.
    const double v = static_cast<double>(n) * fract(x);
    const double whole = std::floor(v);
    // The modulo also catches a product that rounds up to n itself, which would index past the
    // end.
    const std::size_t k = num::sat<std::size_t>(whole) % n;
    return mix8(palette[k], palette[(k + 1) % n], num::clamp(v - whole, 0.0, 1.0));
}

void soft_blob(scene::Scene& scene, const scene::Color& color, double cx, double cy, double radius, double alpha) {
    // Clamped before it is halved, so an alpha of 2 gives 0.5 at the middle stop and not 1.
    const double a = num::clamp(alpha, 0.0, 1.0);
    const scene::ColorStop stops[] = {{0.0f, at_alpha(color, a)}, {0.4f, at_alpha(color, a * 0.5)}, {1.0f, at_alpha(color, 0)}};
    radial_blob(scene, stops, cx, cy, radius);
}

// The hue circle splits into six sectors, and f is the position within one. Hue 0.25 at full
// saturation and value is sector 1 with f = 0.5, so red is q = 0.5, green 1 and blue 0: bytes 127,
// 255, 0.
scene::Color hsv8(double hue, double saturation, double value) {
    const double h = fract(hue), sat = num::clamp(saturation, 0.0, 1.0), v = num::clamp(value, 0.0, 1.0);
    const double sector = h * 6, whole = std::floor(sector), f = sector - whole;
    const double p = v * (1 - sat), q = v * (1 - f * sat), t = v * (1 - (1 - f) * sat);
    double r = v, g = t, b = p;
    // Sector 0 uses the initial values above through the default case.
    switch (num::sat<int>(whole) % 6) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    const auto byte = [](double c) { return num::sat<std::uint8_t>(num::clamp(c, 0.0, 1.0) * 255); };
    return scene::Color::rgb8(byte(r), byte(g), byte(b));
}

Frame read_frame(const DrawCtx& ctx, FrameRules rules) {
    Frame f;
    f.w = ctx.width;
    f.h = ctx.height;
    f.cx = f.w / 2;
    f.cy = f.h / 2;
    f.mn = num::min(f.w, f.h);
    f.mx = num::max(f.w, f.h);
    f.u = unit(f.w, f.h);
    f.diag = std::sqrt(f.w * f.w + f.h * f.h);
    f.intensity = config_number(ctx.config, "intensity");
    if (rules.clamp_intensity) f.intensity = num::clamp(f.intensity, 0.0, 1.0);
    f.speed = config_number(ctx.config, "speed");
    // The floor must be applied before the clock is built, so that the period and `bs` use the
    // same speed.
    if (rules.speed_floor) f.speed = num::max(f.speed, *rules.speed_floor);
    f.clock = tempo(ctx, f.speed);
    f.beats = f.clock.beats;
    f.bs = f.beats * f.speed;
    return f;
}

double clamped(const DrawCtx& ctx, std::string_view key, double lo, double hi) {
    return num::clamp(number(ctx, key), lo, hi);
}

// At speeds of 0.01 and up, `phi` is the fraction of `tau`. Below that the clock's period stops
// growing while `tau` still follows the actual speed.
Beat read_beat(const DrawCtx& ctx, FrameRules rules, double k) {
    Beat t;
    t.f = read_frame(ctx, rules);
    t.b = t.f.beats;
    t.tau = t.f.bs;
    t.phi = t.f.clock.phase();
    t.p = t.f.clock.pulse(k);
    return t;
}

scene::Stroke round_stroke(double width) { return scene::Stroke::make(width); }

void fill(scene::Scene& scene, const scene::Brush& brush, const scene::Shape& shape) {
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), brush, std::nullopt, shape);
}

void stroke(scene::Scene& scene, double width, const scene::Brush& brush, const scene::Shape& shape) {
    scene.stroke(round_stroke(width), scene::Affine::identity(), brush, std::nullopt, shape);
}

void fill(scene::Scene& scene, const scene::Affine& transform, const scene::Brush& brush, const scene::Shape& shape) {
    scene.fill(scene::FillRule::NonZero, transform, brush, std::nullopt, shape);
}

void stroke(scene::Scene& scene, const scene::Affine& transform, double width, const scene::Brush& brush,
            const scene::Shape& shape) {
    scene.stroke(round_stroke(width), transform, brush, std::nullopt, shape);
}

// Leaves the layer open: the caller draws into it and must call `pop_layer` afterwards.
void push_screen(scene::Scene& scene, const scene::Shape& clip) {
    scene.push_layer(scene::BlendMode(scene::Mix::Screen, scene::Compose::SrcOver), 1.0f, scene::Affine::identity(),
                     clip);
}

// A span from 10.3 to 20.2 becomes 10 to 21. The far edges are clamped from x0 and y0 upwards, so
// a rectangle outside the frame collapses to zero size and never turns inside out.
scene::Rect pixel_bounds(const scene::Rect& r, double width, double height) {
    const double x0 = num::clamp(std::floor(r.x0), 0.0, width), y0 = num::clamp(std::floor(r.y0), 0.0, height);
    return {x0, y0, num::clamp(std::ceil(r.x1), x0, width), num::clamp(std::ceil(r.y1), y0, height)};
}

// The absolute values allow for a rectangle with swapped edges. A 100 × 20 one asked for radius 50
// gets 10.
scene::RoundedRect capsule(const scene::Rect& r, double radius) {
    const double half = num::min(std::fabs(r.width()), std::fabs(r.height())) / 2;
    return scene::RoundedRect::make(r, num::min(radius, half));
}

void centre_glow(scene::Scene& scene, const scene::Color& tint, const scene::Color& base, double width,
                 double height, double radius) {
    fill_frame(scene,
               scene::RadialGradient::centered({width / 2, height / 2}, static_cast<float>(radius),
                                               {{0.0f, tint}, {1.0f, base}}),
               width, height);
}

void band_fill(scene::Scene& scene, const scene::Color& color, double peak, double width, double y0, double y1) {
    fill(scene,
         scene::LinearGradient{{0, y0},
                               {0, y1},
                               {{0.0f, at_alpha(color, 0)}, {0.5f, at_alpha(color, peak)}, {1.0f, at_alpha(color, 0)}}},
         scene::Rect{0, y0, width, y1});
}

// A height of 1920 with cells of 67.5 gives 28.4, hence 29 rows, well under the cap of 64 for 16
// columns. The cap is multiplied in 64 bits so that a large column count cannot wrap around.
std::uint32_t grid_rows(double height, double cell, std::uint32_t columns) {
    const std::uint32_t rows = num::max(num::sat<std::uint32_t>(std::ceil(height / cell)), 1u);
    return num::min(rows, num::sat_int<std::uint32_t>(4ull * columns));
}

void add_point(scene::Path& path, scene::Point p) {
    if (path.verbs.empty())
        path.move_to(p);
    else
        path.line_to(p);
}

}  // namespace component::backgrounds::frame
