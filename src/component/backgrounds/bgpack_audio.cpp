// The audio pack: descriptors and settings as tables, then one draw per
// member. No sound reaches these: every "spectrum" value is made up from the
// beat clock and a value noise over beats (`Spectrum::level`).
#include "component/backgrounds/bgpack_audio.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_audio {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Audio";

constexpr std::string_view kTagsSpectrum[] = {"mood:euphoric", "mood:uplifting", "energy:high", "format:music",
                                              "topic:party"};
// MirrorEq and RadialRing share one list.
constexpr std::string_view kTagsEpicParty[] = {"mood:euphoric", "mood:epic", "energy:high", "format:music",
                                               "topic:party"};
constexpr std::string_view kTagsScope[] = {"mood:focused", "mood:mysterious", "energy:mid",
                                           "format:music", "format:podcast",  "topic:tech"};
constexpr std::string_view kTagsVu[] = {"mood:nostalgic", "mood:warm",      "energy:mid",
                                        "format:music",   "format:podcast", "topic:retro"};
constexpr std::string_view kTagsCircular[] = {"mood:euphoric", "mood:dreamy", "energy:high", "format:music",
                                              "topic:party"};
constexpr std::string_view kTagsPillars[] = {"mood:epic",    "mood:focused", "energy:high",
                                             "format:music", "topic:city",   "topic:tech"};
constexpr std::string_view kTagsRings[] = {"mood:focused", "mood:euphoric", "energy:high", "format:music",
                                           "topic:tech"};
constexpr std::string_view kTagsDots[] = {"mood:playful", "mood:euphoric", "energy:high",
                                          "format:music", "topic:tech",    "topic:party"};
constexpr std::string_view kTagsRibbon[] = {"mood:dreamy", "mood:focused", "energy:mid", "format:music",
                                            "topic:abstract"};

// "Beat sensitivity", shared by nine members with their own default.
constexpr FieldRow sens_row(double def) { return slider_row("sens", "Beat sensitivity", "Motion", def, 0, 1, 0.05); }

// The first text of each row is the key the draw asks for by string, as in col(ctx, "low") or
// count(ctx, "bars", ...). A key renamed here must be renamed in draw_spectrum_bars too; the
// compiler can't link the two. The same holds for the other field tables and their draws.
constexpr FieldRow kSpectrumFields[] = {
    slider_row("bars", "Bar count", "Style", 48, 8, 96, 1), slider_row("gap", "Bar gap", "Style", 0.3, 0, 0.8, 0.05),
    sens_row(0.8), color_row("low", "Bass", "#f43f5e"), color_row("mid", "Mid", "#f59e0b"),
    color_row("high", "Treble", "#22d3ee"), color_row("bgTop", "Sky", "#11071c"),
    color_row("bgBot", "Floor", "#02010a")};
constexpr FieldRow kMirrorFields[] = {
    slider_row("bars", "Bar count", "Style", 56, 8, 96, 1), slider_row("gap", "Bar gap", "Style", 0.25, 0, 0.8, 0.05),
    sens_row(0.85), color_row("colA", "Edge", "#a855f7"), color_row("colB", "Core", "#22d3ee"),
    color_row("line", "Center line", "#fde047"), color_row("bg", "Backdrop", "#060011")};
constexpr FieldRow kRadialFields[] = {
    slider_row("bars", "Bar count", "Style", 72, 12, 96, 1),
    slider_row("radius", "Ring radius", "Style", 26, 12, 42, 1), sens_row(0.85),
    slider_row("spin", "Beats / spin", "Motion", 24, 4, 64, 1), color_row("colA", "Inner", "#22d3ee"),
    color_row("colB", "Outer", "#a855f7"), color_row("core", "Core", "#ffffff"),
    color_row("bg", "Backdrop", "#050010")};
// The grid row is the one toggle of the pack and is read with config_flag rather than number or
// count. The amp and sens values both act on the wave height in draw_oscilloscope, but sens only
// through the pulse.
constexpr FieldRow kScopeFields[] = {
    slider_row("amp", "Amplitude", "Style", 0.6, 0.1, 1, 0.05), slider_row("detail", "Detail", "Style", 64, 16, 96, 1),
    sens_row(0.85), toggle_row("grid", "Show grid", true, "Style"), color_row("wave", "Wave", "#4ade80"),
    color_row("glow", "Glow", "#22d3ee"), color_row("gridC", "Grid", "#123018"), color_row("bg", "Screen", "#020a05")};
constexpr FieldRow kVuFields[] = {sens_row(0.85),
                                  color_row("dial", "Dial", "#f4e8c1"),
                                  color_row("needle", "Needle", "#1a1207"),
                                  color_row("safe", "Safe arc", "#3f9c4a"),
                                  color_row("red", "Red arc", "#e11d48"),
                                  color_row("bg", "Panel", "#1a1208")};
constexpr FieldRow kCircularFields[] = {
    slider_row("points", "Resolution", "Style", 80, 24, 96, 1),
    slider_row("radius", "Base radius", "Style", 30, 14, 46, 1), sens_row(0.85),
    slider_row("spin", "Beats / spin", "Motion", 32, 4, 64, 1), color_row("inner", "Inner", "#fde047"),
    color_row("outer", "Outer", "#ec4899"), color_row("ring", "Outline", "#ffffff"),
    color_row("bg", "Backdrop", "#0a0118")};
constexpr FieldRow kPillarFields[] = {
    slider_row("bars", "Pillar count", "Style", 40, 8, 80, 1),
    slider_row("gap", "Pillar gap", "Style", 0.2, 0, 0.7, 0.05), sens_row(0.85),
    color_row("top", "Pillar top", "#38bdf8"), color_row("side", "Pillar side", "#1e3a8a"),
    color_row("sky", "Sky", "#0b1736"), color_row("ground", "Ground", "#040814")};
// There is no sens row here, because draw_pulse_rings uses neither Spectrum nor a sensitivity of
// its own. Calling read_spectrum from that draw would ask for a key this table does not offer.
constexpr FieldRow kRingFields[] = {
    slider_row("rings", "Live rings", "Style", 6, 2, 12, 1),
    slider_row("thick", "Ring thickness", "Style", 0.5, 0.1, 1, 0.05), color_row("colA", "Near", "#06b6d4"),
    color_row("colB", "Far", "#7c3aed"), color_row("core", "Core flash", "#ffffff"),
    color_row("bg", "Backdrop", "#02040c")};
// These slider ranges (8 to 64 columns, 4 to 40 rows) are narrower than the limits draw_dot_grid
// passes to count (2 to 96 and 2 to 60), so a wider slider needs a look at both places.
constexpr FieldRow kDotFields[] = {
    slider_row("cols", "Columns", "Style", 32, 8, 64, 1), slider_row("rows", "Rows", "Style", 18, 4, 40, 1),
    sens_row(0.85), color_row("lo", "Low", "#1e293b"), color_row("hi", "Lit", "#f472b6"),
    color_row("peak", "Peak", "#fde047"), color_row("bg", "Backdrop", "#060010")};
constexpr FieldRow kRibbonFields[] = {
    slider_row("detail", "Detail", "Style", 72, 24, 96, 1),
    slider_row("thick", "Band thickness", "Style", 0.5, 0.1, 1, 0.05), sens_row(0.85),
    color_row("colA", "Band A", "#8b5cf6"), color_row("colB", "Band B", "#ec4899"),
    color_row("bgTop", "Top", "#0a0518"), color_row("bgBot", "Bottom", "#02010a")};

constexpr MetaRow kSpectrumMeta{"bg-aud-spectrum", "Spectrum Bars",
     "A classic bottom equalizer: a row of coloured bars leaping on every beat. Pure music energy.", kCategory,
     "#f43f5e", kTagsSpectrum};
constexpr auto kSpectrumSettings = frame::pack_fields({0.8}, kSpectrumFields);
constexpr MetaRow kMirrorMeta{"bg-aud-mirror-eq", "Mirrored Equalizer",
     "Bars growing symmetrically up and down from a glowing center line, slamming on the beat.", kCategory,
     "#a855f7", kTagsEpicParty};
constexpr auto kMirrorSettings = frame::pack_fields({0.85}, kMirrorFields);
constexpr MetaRow kRadialMeta{"bg-aud-radial-ring", "Radial Visualizer",
     "A ring of spectrum bars radiating outward from a pulsing core, exploding on every beat.", kCategory, "#22d3ee",
     kTagsEpicParty};
constexpr auto kRadialSettings = frame::pack_fields({0.85}, kRadialFields);
constexpr MetaRow kScopeMeta{"bg-aud-scope", "Oscilloscope",
     "A glowing waveform line tracing across the screen, its amplitude leaping with every beat.", kCategory,
     "#4ade80", kTagsScope};
constexpr auto kScopeSettings = frame::pack_fields({0.8}, kScopeFields);
constexpr MetaRow kVuMeta{"bg-aud-vu", "VU Meters",
     "A pair of warm analog VU meters, needles swinging into the red on the beat. Vintage hi-fi.", kCategory,
     "#f59e0b", kTagsVu};
constexpr auto kVuSettings = frame::pack_fields({0.8}, kVuFields);
constexpr MetaRow kCircularMeta{"bg-aud-circular", "Circular Spectrum",
     "A liquid radial blob whose rippling outline is driven by the spectrum, swelling on the beat.", kCategory,
     "#ec4899", kTagsCircular};
constexpr auto kCircularSettings = frame::pack_fields({0.85}, kCircularFields);
constexpr MetaRow kPillarMeta{"bg-aud-pillars", "Bar Pillars",
     "Faux-3D pillars marching toward a horizon, heights leaping with the beat. A digital cityscape.", kCategory,
     "#38bdf8", kTagsPillars};
constexpr auto kPillarSettings = frame::pack_fields({0.85}, kPillarFields);
constexpr MetaRow kRingMeta{"bg-aud-pulse-rings", "Pulse Rings",
     "Concentric shockwaves born on every beat, racing outward and fading. Sonar for sound.", kCategory, "#06b6d4",
     kTagsRings};
constexpr auto kRingSettings = frame::pack_fields({0.8}, kRingFields);
constexpr MetaRow kDotMeta{"bg-aud-dot-grid", "Frequency Dot Grid",
     "A grid of dots lighting up column by column to a fake spectrum, the whole field flashing on beat.", kCategory,
     "#f472b6", kTagsDots};
constexpr auto kDotSettings = frame::pack_fields({0.85}, kDotFields);
constexpr MetaRow kRibbonMeta{"bg-aud-ribbon", "Waveform Ribbon",
     "A thick liquid waveform band scrolling sideways and swelling on the beat. Smooth and hypnotic.", kCategory,
     "#8b5cf6", kTagsRibbon};
constexpr auto kRibbonSettings = frame::pack_fields({0.8}, kRibbonFields);

// ---- Shared reads and steps --------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;
using frame::number;

// The audio clock: `speed` never below 0.25; `intensity` is shown but not read.
constexpr frame::FrameRules kRules{false, 0.25};

// The frame, its beat pulse p (exponent 3 unless a member says otherwise)
// and the tempo beats B = beats × speed.
struct Clock {
    Frame f;
    double p = 0;
    double B = 0;
};
Clock read_clock(const DrawCtx& ctx, double k = 3) {
    const Frame f = frame::read_frame(ctx, kRules);
    return {f, f.clock.pulse(k), f.bs};
}

// The made-up spectrum of one frame: plain beats (not scaled by speed), the
// pulse and the beat sensitivity.
struct Spectrum {
    double beats = 0, p = 0, sens = 0;

    // The level of element m at position r (0..1): a noise per element that
    // slides to a new value every 1 / 0.35 beats, times a wave that runs up
    // to six times faster at high positions, lifted by the pulse.
    double level(double m, double r) const {
        // k numbers the current noise step and f is how far the step has run. At beats = 10, 0.35
        // × 10 = 3.5 gives k = 3 and f = 0.5, halfway between the hashes of steps 3 and 4. When k
        // moves on, the old end value becomes the new start value, so the level does not jump.
        const double k = std::floor(0.35 * beats), f = 0.35 * beats - k;
        const double n0 = cell_hash(m, k);
        const double n = n0 + f * (cell_hash(m, k + 1) - n0);
        // The wave is shifted to 0..1 and runs one cycle per beat at r = 0 and six at r = 1. The
        // 0.6 × m term sets neighbouring elements 0.6 radians apart, so they do not rise and fall
        // as one.
        const double w = 0.5 + 0.5 * std::sin(0.6 * m + 2 * kPi * beats * (1 + 5 * r));
        // Each factor is a gain of its own: sensitivity, pulse, fall-off towards high positions,
        // wave, noise. With sens = 0.8, r = 0, w = 1 and n = 1, p = 0 gives 1.18 × 0.35 × 0.75 =
        // 0.31, while p = 1 gives 1.18 × 1.38 × 0.75 = 1.22, which the clamp below cuts to 1.
        const double L = (0.7 + 0.6 * sens) * (0.35 + p * (0.55 + 0.6 * sens)) * (1 - 0.45 * r) * (0.45 + 0.55 * w) *
                         (0.25 + 0.5 * n);
        // Callers multiply the level by their longest bar and rely on it not passing 1 to stay
        // inside the frame. The floor of 0.04 leaves a short stub on quiet elements instead of
        // nothing.
        return num::clamp(L, 0.04, 1.0);
    }
};
// Needs a "sens" field on the member. The oscilloscope, the VU meters and the ribbon do not call
// this: they read sens themselves and build their motion from sines and the pulse.
Spectrum read_spectrum(const DrawCtx& ctx, const Clock& c) { return {c.f.beats, c.p, number(ctx, "sens")}; }

// Bar i of a row of n across the frame, each taking 1 − gap of its slot.
struct BarSpan {
    double x0 = 0, x1 = 0, bw = 0;
};
// Splits the width into n equal slots and centres the bar in its slot, so half a gap is left at
// both frame edges. Width 1920, n = 48 and gap = 0.3 give a slot of 40 and a bar of 28, so bar 0
// runs from 6 to 34. n must not be 0, and a gap below 1 keeps the bar width positive, which is why
// callers clamp it.
BarSpan bar_span(double width, std::uint32_t n, double gap, std::uint32_t i) {
    const double slot = width / n, bw = slot * (1 - gap);
    const double x0 = i * slot + (slot - bw) / 2;
    return {x0, x0 + bw, bw};
}

// The spectrum index of element i of n round a circle: the first half
// counts up, the second counts back down, so the ring is mirrored.
std::uint32_t ring_index(std::uint32_t i, std::uint32_t n) {
    // For n = 8 the indices are 0 1 2 3 4 3 2 1. The min matters for odd n: with n = 7 element 3
    // would get 4, past the half of 3, and is held at 3, giving 0 1 2 3 3 2 1.
    const std::uint32_t half = n / 2;
    return i < half ? i : num::min(n - i, half);
}
// Turns a ring_index result into 0..1, with 1 at the far side of the circle. The divisor is held
// at 1 because n = 1 has a half of 0.
double ring_position(std::uint32_t k, std::uint32_t n) { return static_cast<double>(k) / num::max(n / 2, 1u); }

// The y values are scene coordinates, not offsets in the shape being filled. Both points have x =
// 0, so the colour depends on y alone and the gradient fits a bar anywhere across the frame.
// Callers pass the same y0 and y1 as the shape's top and bottom when they want the full run of
// stops on it.
scene::LinearGradient vertical(double y0, double y1, scene::ColorStops stops) {
    return scene::LinearGradient{{0, y0}, {0, y1}, std::move(stops)};
}

void frame_rect(scene::Scene& s, const Frame& f, const scene::Brush& brush) {
    frame::fill(s, brush, Rect{0, 0, f.w, f.h});
}

// A circle's radius never below 0: a negative size set by hand draws a point.
scene::Circle circle(double cx, double cy, double r) { return scene::Circle{{cx, cy}, num::max(r, 0.0)}; }

}  // namespace

// Draws the arc as 48 straight segments through 49 points, both ends included. Angles are in
// radians; y grows downwards here, so an a1 above a0 runs clockwise on screen. The path is left
// open, as closing it would stroke the chord too. It stands outside the unnamed namespaces, so
// other source files can link to it.
void stroke_arc(scene::Scene& scene, const Color& color, double cx, double cy, double r, double a0, double a1,
                double width) {
    scene::Path path;
    for (int j = 0; j <= 48; ++j) {
        const double t = a0 + (a1 - a0) * j / 48;
        const Point p{cx + r * std::cos(t), cy + r * std::sin(t)};
        if (j == 0)
            path.move_to(p);
        else
            path.line_to(p);
    }
    frame::stroke(scene, width, color, path);
}

namespace {

// ---- SpectrumBars ----------------------------------------------------------------------------

void draw_spectrum_bars(scene::Scene& s, const DrawCtx& ctx) {
    // The same test opens each of the ten member draws. It comes before any clock read, division
    // by a size or layer push, so a return here leaves the scene untouched.
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Spectrum spec = read_spectrum(ctx, c);
    const Color low = col(ctx, "low"), mid = col(ctx, "mid"), high = col(ctx, "high");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBot"), f.w, f.h);
    // Every push needs its pop_layer on all paths, so a return added between the two must pop
    // first. The vignette comes after the pop and therefore darkens the finished picture instead
    // of being blended as part of the layer.
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count(ctx, "bars", 1, 96);
    // The bars stand at 94% of the height. The 6% left below is what the reflection further down
    // may fill.
    const double gap = num::clamp(number(ctx, "gap"), 0.0, 0.8), yb = 0.94 * f.h;
    for (std::uint32_t i = 0; i < n; ++i) {
        const BarSpan bar = bar_span(f.w, n, gap, i);
        const double r = static_cast<double>(i) / n;
        // A level of 1 gives 0.78 of the height, so the highest bar top lies at 0.94 − 0.78 = 0.16
        // of the frame. The floor of 2 keeps a bar visible in very small frames.
        const double h = num::max(0.78 * f.h * spec.level(i, r), 2.0), yt = yb - h;
        // Position, not loudness, picks the colour. r = 0.17 is halfway from low to mid, r = 0.505
        // halfway from mid to high, and from 0.67 on the bar is plain high. The divisors match the
        // widths of the ranges, so the mix factor stays within 0..1.
        const Color bar_color = r < 0.34   ? frame::mix8(low, mid, r / 0.34)
                                : r < 0.67 ? frame::mix8(mid, high, (r - 0.34) / 0.33)
                                           : at_alpha(high, 1);
        frame::fill(s,
                    vertical(yt, yb,
                             {{0.0f, at_alpha(frame::kWhite, 0.85)},
                              {0.25f, at_alpha(bar_color, 1)},
                              {1.0f, at_alpha(bar_color, 0.85)}}),
                    Rect{bar.x0, yt, bar.x1, yb});
        // A glow on the bar's top edge. Its radius goes from 0.9 bar widths at p = 0 to 1.7 at p =
        // 1, so on the beat neighbouring glows run into each other.
        bg_kit::soft_dot(s, bar_color, bar.x0 + bar.bw / 2, yt, (0.9 + 0.8 * c.p) * bar.bw, 0.35 + 0.4 * c.p);
        // Length of the reflection: 0.4 of the bar, but no more than the strip under the base
        // line. At a height of 1080 a bar of 100 gives 40, and from 162 upwards it stays at 64.8.
        const double e = num::min(0.4 * h, 0.06 * f.h);
        // A bar at the 2 unit floor would give 0.8, too thin to be worth a gradient fill.
        if (e > 1)
            frame::fill(s, vertical(yb, yb + e, {{0.0f, at_alpha(bar_color, 0.3)}, {1.0f, at_alpha(bar_color, 0)}}),
                        Rect{bar.x0, yb, bar.x1, yb + e});
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), f.w, f.h, 0.7);
}

// ---- MirrorEq ---------------------------------------------------------------------------------

void draw_mirror_eq(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Spectrum spec = read_spectrum(ctx, c);
    const Color bg = col(ctx, "bg"), col_a = col(ctx, "colA"), col_b = col(ctx, "colB");
    // This solid fill has to come first: the gradient that follows has an alpha of only 0.12 at
    // its centre and would let whatever lies beneath show through.
    frame_rect(s, f, at_alpha(bg, 1));
    frame_rect(s, f,
               scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(0.6 * f.mx),
                                               {{0.0f, at_alpha(col_a, 0.12)}, {1.0f, at_alpha(bg, 1)}}));
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count(ctx, "bars", 1, 96);
    const double gap = num::clamp(number(ctx, "gap"), 0.0, 0.8), yc = f.h / 2;
    for (std::uint32_t i = 0; i < n; ++i) {
        const BarSpan bar = bar_span(f.w, n, gap, i);
        const double r = static_cast<double>(i) / n;
        // e is half a bar, measured from the centre line, so a level of 1 covers 0.88 of the frame
        // height. The floor of 2 therefore gives a bar 4 high.
        const double e = num::max(0.44 * f.h * spec.level(i, r), 2.0);
        // The blend follows r from left to right: colB at the first bar, nearly colA at the last.
        // The white middle stop is the same for every bar.
        const Color bar_color = frame::mix8(col_b, col_a, r);
        frame::fill(s,
                    vertical(yc - e, yc + e,
                             {{0.0f, at_alpha(bar_color, 0.85)},
                              {0.5f, at_alpha(frame::kWhite, 0.9)},
                              {1.0f, at_alpha(bar_color, 0.85)}}),
                    Rect{bar.x0, yc - e, bar.x1, yc + e});
    }
    s.pop_layer();
    // Stroked after the layer is popped, so it lies over the bars' white middles. At a height of
    // 1080 it is 4.32 wide at rest and 10.8 at p = 1.
    frame::stroke(s, num::max(0.004 * f.h, 1.5) * (1 + 1.5 * c.p), at_alpha(col(ctx, "line"), 0.6 + 0.4 * c.p),
                  scene::Line{{0, yc}, {f.w, yc}});
    vignette(s, bg, f.w, f.h, 0.7);
}

// ---- RadialRing -------------------------------------------------------------------------------

void draw_radial_ring(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Spectrum spec = read_spectrum(ctx, c);
    const Color bg = col(ctx, "bg"), col_a = col(ctx, "colA"), col_b = col(ctx, "colB"), core = col(ctx, "core");
    frame_rect(s, f, at_alpha(bg, 1));
    // The glow, the bar roots, the outline and the core all take their size from this R, so the
    // 12% swell on the beat moves them together.
    const double u = f.u, R = u * number(ctx, "radius") * (1 + 0.12 * c.p);
    bg_kit::soft_dot(s, col_a, f.cx, f.cy, (1.1 + 0.5 * c.p) * R, 0.4 + 0.3 * c.p);
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count(ctx, "bars", 1, 96);
    // One full turn takes "spin" beats of B: with spin = 24, B = 6 has turned the ring by a
    // quarter. The floor of 1 keeps a setting of 0 from dividing by zero.
    const double theta0 = 2 * kPi * c.B / num::max(number(ctx, "spin"), 1.0);
    // Three quarters of each bar's share of the circumference, leaving a quarter as gap. For 72
    // bars that is about 0.065 R. It is measured at the bar roots, so the gaps widen outwards.
    const double sw = num::max(0.75 * 2 * kPi * R / n, 1.5);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The level is read with the mirrored index, while the angle below uses i. Bars on both
        // sides of bar 0 then both have index 1; with plain i the last bar, at the weak end of the
        // spectrum, would stand next to the strong first one.
        const std::uint32_t k = ring_index(i, n);
        const double L = spec.level(k, ring_position(k, n));
        const double len = num::max(22 * u * L, 2.0), a = theta0 + 2 * kPi * i / n;
        const double ca = std::cos(a), sa = std::sin(a);
        // Here the level L sets the colour as well as the length, so a bar shifts towards colB as
        // it grows, unlike in the bar rows, where the position decides.
        frame::stroke(s, sw, frame::mix8(col_a, col_b, L),
                      scene::Line{{f.cx + R * ca, f.cy + R * sa}, {f.cx + (R + len) * ca, f.cy + (R + len) * sa}});
    }
    s.pop_layer();
    frame::stroke(s, num::max(0.6 * u, 1.0), at_alpha(core, 0.5 + 0.4 * c.p), circle(f.cx, f.cy, R));
    frame::fill(s, at_alpha(core, 0.9), circle(f.cx, f.cy, num::max(0.25 * R * (1 + 0.4 * c.p), 0.4)));
    vignette(s, bg, f.w, f.h, 0.75);
}

// ---- Oscilloscope -----------------------------------------------------------------------------

void draw_oscilloscope(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 3.5);
    const Frame& f = c.f;
    const Color bg = col(ctx, "bg");
    frame_rect(s, f, at_alpha(bg, 1));
    const double u = f.u;
    if (config_flag(ctx.config, "grid")) {
        const Color grid = at_alpha(col(ctx, "gridC"), 1);
        const double width = num::max(0.3 * u, 0.6);
        // The loop bounds include both edges, so there are 17 upright and 10 level lines. Sixteen
        // by nine cells are square in a 16:9 frame: 120 × 120 at 1920 × 1080.
        for (int j = 0; j <= 16; ++j) frame::stroke(s, width, grid, scene::Line{{f.w * j / 16, 0}, {f.w * j / 16, f.h}});
        for (int j = 0; j <= 9; ++j) frame::stroke(s, width, grid, scene::Line{{0, f.h * j / 9}, {f.w, f.h * j / 9}});
    }
    const double sens = number(ctx, "sens");
    // With amp = 0.6 and sens = 0.85 the amplitude is 0.084 of the height at p = 0 and 0.24 × 1.51
    // = 0.36 at p = 1. Since sens is multiplied by p, it changes nothing between beats.
    const double A = 0.4 * f.h * number(ctx, "amp") * (0.35 + c.p * (0.65 + 0.6 * sens));
    const double phi = 2 * kPi * c.B;
    const std::uint32_t n = count(ctx, "detail", 8, 200);
    scene::Path trace;
    for (std::uint32_t j = 0; j <= n; ++j) {
        const double t = static_cast<double>(j) / n;
        // A small offset that changes every third point and does not depend on time. The roughness
        // therefore stays in place on screen while the sines move through it.
        const double q = 0.5 * (cell_hash(std::floor(j / 3.0), 1) - 0.5);
        // The first sine has 3 cycles across the frame and moves right by one cycle per beat of B;
        // the second has 7 and moves left by half a cycle per beat, so the shape keeps changing.
        // The divisor 1.75 is 1 + 0.5 + 0.25, the peak of the sum for a hash in 0..1, which holds
        // the trace within A of the middle.
        const Point p{f.w * t, f.h / 2 + A * (std::sin(6 * kPi * t - phi) + 0.5 * std::sin(14 * kPi * t + phi / 2) + q) / 1.75};
        if (j == 0)
            trace.move_to(p);
        else
            trace.line_to(p);
    }
    push_screen_layer(s, f.w, f.h);
    // The same path is stroked twice, the wide faint glow first and the thin bright wave over it.
    frame::stroke(s, num::max(1.8 * u, 3.0), at_alpha(col(ctx, "glow"), 0.25 + 0.3 * c.p), trace);
    frame::stroke(s, num::max(0.6 * u, 1.5), at_alpha(col(ctx, "wave"), 0.95), trace);
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.7);
}

// ---- VuMeters ---------------------------------------------------------------------------------

// Where value v sits on the scale: the upper arc from 207° to 333°.
double scale_angle(double v) { return 3.6128315516282616 + 2.1991148575128556 * v; }
// 207° + 0.72 × 126° = 297.72° in radians. It is written out, so a change to scale_angle or
// kRedFrom does not reach it; all of them have to be changed together.
constexpr double kAngleRedStart = 5.196194249037518;  // scale_angle(0.72)
constexpr double kAngleEnd = 5.811946409141117;       // scale_angle(1)
// Used only to light the peak lamp. The arc's colour change is drawn from kAngleRedStart, so the
// two must describe the same value.
constexpr double kRedFrom = 0.72;                     // the value where the red arc begins

// Draws one dial of radius S, back to front: glow, face, arcs, ticks, needle, hub, lamp. The index
// m is used only in the needle's sine, where it puts the second meter half a radian ahead of the
// first so the pair does not move in lockstep.
void draw_vu_meter(scene::Scene& s, const DrawCtx& ctx, const Clock& c, double cx, double cy, double S, int m) {
    const Color dial = col(ctx, "dial"), needle = col(ctx, "needle"), red = col(ctx, "red");
    bg_kit::soft_dot(s, dial, cx, cy, 1.25 * S, 0.25);
    frame::fill(s, at_alpha(dial, 0.96), circle(cx, cy, S));
    const double arc_width = num::max(0.07 * S, 2.0);
    stroke_arc(s, col(ctx, "safe"), cx, cy, 0.86 * S, scale_angle(0), kAngleRedStart, arc_width);
    stroke_arc(s, red, cx, cy, 0.86 * S, kAngleRedStart, kAngleEnd, arc_width);
    const double tick_width = num::max(0.015 * S, 1.0);
    // Twelve ticks over 126°, about 11.45° apart. They run from 0.78 S to 0.9 S and so cross the
    // arc at 0.86 S. The 11.0 matters: j / 11 in integers would be 0 for every tick but the last.
    for (int j = 0; j <= 11; ++j) {
        const double a = scale_angle(j / 11.0), ca = std::cos(a), sa = std::sin(a);
        frame::stroke(s, tick_width, at_alpha(needle, 0.6),
                      scene::Line{{cx + 0.78 * S * ca, cy + 0.78 * S * sa}, {cx + 0.9 * S * ca, cy + 0.9 * S * sa}});
    }
    const double theta = 2 * kPi * c.B, sens = number(ctx, "sens");
    // The sine alone moves the needle between 0.18 and 0.53, which never reaches the red at 0.72.
    // The pulse adds up to 0.45 + 0.4 × sens, or 0.79 for sens = 0.85, so p = 1 gives at least
    // 0.97. The clamp keeps the needle from swinging past the end of the scale.
    const double v =
        num::clamp(0.18 + 0.35 * (0.5 + 0.5 * std::sin(theta + 0.5 * m)) + c.p * (0.45 + 0.4 * sens), 0.0, 1.0);
    const double a = scale_angle(v);
    // The needle starts 0.18 S below the dial's centre, but its tip is placed on a circle round
    // the centre itself. The tip thus lines up with the ticks at scale_angle(v), while the
    // needle's drawn length varies a little.
    frame::stroke(s, num::max(0.03 * S, 1.5), at_alpha(needle, 1),
                  scene::Line{{cx, cy + 0.18 * S}, {cx + 0.82 * S * std::cos(a), cy + 0.82 * S * std::sin(a)}});
    // Drawn after the needle so that the hub covers its root.
    frame::fill(s, at_alpha(needle, 1), circle(cx, cy + 0.18 * S, num::max(0.07 * S, 0.4)));
    // The peak lamp at the 333° end of the red arc (cos 27°, sin 27°).
    if (v > kRedFrom)
        bg_kit::soft_dot(s, red, cx + 0.86 * S * 0.8910065241883678, cy - 0.86 * S * 0.45399049973954697,
                         0.4 * S * c.p, 0.6 * c.p);
}

void draw_vu_meters(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Color bg = col(ctx, "bg");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, Color::black(), 0.5), f.w, f.h);
    // At most 0.18 of the width: the dials, 0.4 of the width apart, sit side
    // by side in a tall frame too (0.3 of the height already does in 16:9).
    const double S = num::max(num::min(0.3 * f.mn, 0.18 * f.w), 40.0);
    draw_vu_meter(s, ctx, c, 0.3 * f.w, 0.62 * f.h, S, 0);
    draw_vu_meter(s, ctx, c, 0.7 * f.w, 0.62 * f.h, S, 1);
    vignette(s, Color::black(), f.w, f.h, 0.8);
}

// ---- CircularSpectrum -------------------------------------------------------------------------

void draw_circular_spectrum(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Spectrum spec = read_spectrum(ctx, c);
    const Color bg = col(ctx, "bg"), inner = col(ctx, "inner"), outer = col(ctx, "outer");
    frame_rect(s, f, at_alpha(bg, 1));
    // R0 swells with the beat, while A, the room for the ripples, stays fixed. A level between
    // 0.04 and 1 then puts each outline point between R0 + 0.04 A and R0 + A.
    const double u = f.u, R0 = u * number(ctx, "radius") * (1 + 0.15 * c.p), A = 16 * u;
    bg_kit::soft_dot(s, outer, f.cx, f.cy, 2.2 * R0, 0.18 + 0.12 * c.p);
    const std::uint32_t n = count(ctx, "points", 12, 96);
    const double theta0 = 2 * kPi * c.B / num::max(number(ctx, "spin"), 1.0);
    scene::Path outline;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t k = ring_index(i, n);
        // Uses the mirrored index like the radial ring, so the outline meets itself without a
        // step: the last point has index 1 and the first index 0.
        const double rho = R0 + A * spec.level(k, ring_position(k, n)), a = theta0 + 2 * kPi * i / n;
        const Point p{f.cx + rho * std::cos(a), f.cy + rho * std::sin(a)};
        if (i == 0)
            outline.move_to(p);
        else
            outline.line_to(p);
    }
    // The loop stops at n − 1, so this adds the last side back to the first point. Without it the
    // stroke further down would leave a gap there.
    outline.close();
    // The gradient ends at R0 + A, the farthest any outline point can lie, so the whole blob falls
    // within the stops. The max keeps the radius from going negative when the radius setting does.
    frame::fill(s,
                scene::RadialGradient::centered(
                    {f.cx, f.cy}, static_cast<float>(num::max(R0 + A, 0.0)),
                    {{0.0f, at_alpha(inner, 1)}, {0.6f, at_alpha(outer, 1)}, {1.0f, at_alpha(outer, 0.6)}}),
                outline);
    frame::stroke(s, num::max(0.4 * u, 1.0), at_alpha(col(ctx, "ring"), 0.4 + 0.4 * c.p), outline);
    bg_kit::soft_dot(s, inner, f.cx, f.cy, 0.5 * R0 * (1 + 0.3 * c.p), 0.7);
    vignette(s, bg, f.w, f.h, 0.78);
}

// ---- BarPillars -------------------------------------------------------------------------------

void draw_bar_pillars(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Spectrum spec = read_spectrum(ctx, c);
    const Color sky = col(ctx, "sky"), ground = col(ctx, "ground"), top = col(ctx, "top"), side = col(ctx, "side");
    bg_kit::fill_v_gradient(s, sky, frame::mix8(sky, ground, 0.6), f.w, f.h);
    const double yh = 0.42 * f.h;
    // The ground covers everything below the horizon at 0.42 of the height, over the sky gradient.
    // The glow filled next fades upwards from that line, and the pillars come last.
    frame::fill(s, at_alpha(ground, 1), Rect{0, yh, f.w, f.h});
    frame::fill(s, vertical(0.27 * f.h, yh, {{0.0f, at_alpha(top, 0)}, {1.0f, at_alpha(top, 0.25)}}),
                Rect{0, 0.27 * f.h, f.w, yh});
    const std::uint32_t n = count(ctx, "bars", 1, 80);
    const double gap = num::clamp(number(ctx, "gap"), 0.0, 0.7), yb = 0.93 * f.h;
    // The longest pillar is 0.95 × (0.93 − 0.42) = 0.4845 of the height, so its top stays at
    // 0.4455, just under the horizon, with room for the cap of height ct.
    const double h_max = 0.95 * (yb - yh), ct = num::max(0.006 * f.h, 1.5);
    for (std::uint32_t i = 0; i < n; ++i) {
        const BarSpan bar = bar_span(f.w, n, gap, i);
        const double L = spec.level(i, static_cast<double>(i) / n);
        // d is the pillar's height as a share of the longest one and drives the lean. The clamp is
        // for tiny frames, where the floor of 2 can be more than h_max.
        const double h = num::max(h_max * L, 2.0), d = num::clamp(h / h_max, 0.0, 1.0), yt = yb - h;
        // Pulls a top corner towards the middle of the frame by up to 9% of its distance, more for
        // taller pillars. In a 1920 wide frame a corner at x = 0 moves by 86.4 when d = 1, and one
        // at 960 does not move. Left and right pillars so lean in towards each other.
        const auto lean = [&](double x) { return x + (f.w / 2 - x) * 0.5 * d * 0.18; };
        scene::Path body;
        body.move_to(bar.x0, yb).line_to(lean(bar.x0), yt).line_to(lean(bar.x1), yt).line_to(bar.x1, yb).close();
        frame::fill(s, vertical(yt, yb, {{0.0f, frame::mix8(side, top, L)}, {1.0f, at_alpha(side, 0.9)}}), body);
        // The cap uses the leaned corners, so it sits flush on the slanted body; plain x0 and x1
        // would leave it sticking out to one side.
        frame::fill(s, at_alpha(top, 0.85 + 0.15 * c.p), Rect{lean(bar.x0), yt - ct, lean(bar.x1), yt});
    }
    vignette(s, ground, f.w, f.h, 0.7);
}

// ---- PulseRings -------------------------------------------------------------------------------

void draw_pulse_rings(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Color bg = col(ctx, "bg"), col_a = col(ctx, "colA"), col_b = col(ctx, "colB");
    frame_rect(s, f, at_alpha(bg, 1));
    const std::uint32_t n = count(ctx, "rings", 1, 16);
    const double tw = f.u * 1.6 * num::clamp(number(ctx, "thick"), 0.1, 1.0), r_max = 0.75 * f.mx;
    // The ring loop below skips with continue and never returns, which keeps this push matched
    // with its pop.
    push_screen_layer(s, f.w, f.h);
    // Each ring is born at the centre at the start of a tempo period and
    // moves out by r_max / n per period, fading as it goes.
    const double y = c.B - std::floor(c.B);
    for (std::uint32_t i = 0; i < n; ++i) {
        // z is the ring's age, from 0 at birth to just under 1. With n = 6 and y = 0.5 the rings
        // lie at 0.083, 0.25 and so on up to 0.917. When y wraps to 0, ring i + 1 takes over
        // exactly where ring i had got to, so the motion has no jump.
        const double z = (y + i) / n, rho = r_max * z;
        if (rho <= 1) continue;
        // The opacity falls with the square of the remaining life: 0.85 at birth, 0.21 at z = 0.5.
        // It drops under the 0.01 cut-off at about z = 0.89, so a ring has faded out before it is
        // dropped.
        const double a = 0.85 * num::min(1.0, (1 - z) * (1 - z));
        if (a <= 0.01) continue;
        const double w = num::max(tw * (1 - 0.5 * z), 1.0);
        const Color ring = frame::mix8(col_a, col_b, z);
        frame::stroke(s, w, at_alpha(ring, a), circle(f.cx, f.cy, rho));
        // A second stroke on the same circle, 2.5 times as wide at a quarter of the opacity, gives
        // the ring a soft halo.
        frame::stroke(s, 2.5 * w, at_alpha(ring, 0.25 * a), circle(f.cx, f.cy, rho));
    }
    s.pop_layer();
    // The core flash takes its own pulse with exponent 5 instead of the c.p from read_clock. The
    // 0.4 and 0.3 in the next line keep a faint core between beats.
    const double p5 = f.clock.pulse(5);
    bg_kit::soft_dot(s, col(ctx, "core"), f.cx, f.cy, 0.12 * f.mn * (p5 + 0.4), 0.3 + 0.6 * p5);
    vignette(s, bg, f.w, f.h, 0.8);
}

// ---- DotGrid ----------------------------------------------------------------------------------

void draw_dot_grid(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Spectrum spec = read_spectrum(ctx, c);
    const Color bg = col(ctx, "bg"), lo = col(ctx, "lo"), hi = col(ctx, "hi"), peak = col(ctx, "peak");
    frame_rect(s, f, at_alpha(bg, 1));
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t cols = count(ctx, "cols", 2, 96), rows = count(ctx, "rows", 2, 60);
    // Sized from the shorter cell side. The largest dot is 0.32 × 1.3 × 1.2 = 0.4992 of that side
    // at p = 1, just under half, so full dots of neighbouring cells do not touch as long as the
    // floor of 1 is not in play.
    const double cw = f.w / cols, ch = f.h / rows, d0 = num::max(0.32 * num::min(cw, ch), 1.0);
    for (std::uint32_t i = 0; i < cols; ++i) {
        // The level counted in rows, with its fraction kept. It is worked out once per column,
        // since all dots of a column share it.
        const double t = spec.level(i, static_cast<double>(i) / cols) * rows, x = cw * (i + 0.5);
        for (std::uint32_t j = 0; j < rows; ++j) {
            const double a = rows - 1 - j, y = ch * (j + 0.5);  // a: 0 on the bottom row
            // q is how far a dot is lit. With 18 rows and a level of 0.25, t = 4.5: rows 0 to 3
            // from the bottom get q = 1, row 4 gets 0.5 and the rest 0. The half-lit row lets a
            // column grow smoothly instead of row by row. v keeps unlit dots at 0.08, so the grid
            // stays visible.
            const double q = num::clamp(t - a, 0.0, 1.0), v = 0.08 + 0.92 * q;
            // The upper lit dots turn towards the peak colour.
            const Color dot = frame::mix8(frame::mix8(lo, hi, q), peak,
                                          num::clamp(num::min(1.0, a / num::max(t, 1.0)) * q, 0.0, 1.0));
            // The beat term is multiplied by q, so the pulse swells lit dots and leaves the unlit
            // ones at their size.
            const double rho = d0 * (0.6 + 0.7 * v) * (1 + 0.2 * c.p * q);
            // The glow is drawn for lit dots only, which saves a gradient for every dark cell of
            // the grid. It goes under the dot filled after it.
            if (q > 0.05 && 2.2 * rho > 0.3) {
                const double ga = num::min(1.0, 0.4 * v);
                const scene::ColorStop stops[] = {
                    {0.0f, at_alpha(dot, ga)}, {0.4f, at_alpha(dot, ga / 2)}, {1.0f, at_alpha(dot, 0)}};
                radial_blob(s, stops, x, y, 2.2 * rho);
            }
            frame::fill(s, at_alpha(dot, num::min(1.0, v)), circle(x, y, num::max(rho, 0.4)));
        }
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.72);
}

// ---- WaveformRibbon ---------------------------------------------------------------------------

struct Band {
    Color color;
    // k is the number of main waves across the frame and also feeds the scroll speed. phi offsets
    // the second sine and doubles as the hash's second argument, so each band gets its own
    // roughness.
    double alpha, k, phi;
};

void draw_waveform_ribbon(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx);
    const Frame& f = c.f;
    const Color col_a = col(ctx, "colA"), col_b = col(ctx, "colB");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBot"), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count(ctx, "detail", 8, 200);
    const double sens = number(ctx, "sens");
    const double A = 0.16 * f.h * (0.45 + c.p * (0.55 + 0.5 * sens));
    // e is half the band's thickness, added above and below the centre line. At thick = 0.5 it is
    // 0.03 of the height at rest and 0.042 at p = 1.
    const double e = 0.06 * f.h * num::clamp(number(ctx, "thick"), 0.1, 1.0) * (1 + 0.4 * c.p), yc = f.h / 2;
    const Band bands[] = {{at_alpha(col_a, 1), 0.55, 1.0, 0.0},
                          {at_alpha(col_b, 1), 0.4, 1.6, 1.7},
                          {frame::mix8(col_a, col_b, 0.5), 0.28, 2.4, 3.4}};
    for (const Band& band : bands) {
        // Per beat of B the bands advance by 0.6, 0.72 and 0.88 of a wave. Divided by k, that is
        // 0.6, 0.45 and 0.37 of the frame width, so the finer bands drift more slowly and the
        // three keep sliding against each other.
        const double psi = 2 * kPi * c.B * (0.4 + 0.2 * band.k);
        // Takes both j and t because the offset is hashed from the point number. The upper and
        // lower edges must pass the same pair, or the band's thickness would vary. Only the first
        // sine moves; the second and the offset stay still.
        const auto centre = [&](std::uint32_t j, double t) {
            const double theta = 2 * kPi * t;
            return yc + 0.5 * A *
                            (std::sin(band.k * theta - psi) + 0.5 * std::sin(band.phi + (2 * band.k + 1) * theta) +
                             0.5 * (cell_hash(std::floor(j / 4.0), band.phi) - 0.5));
        };
        scene::Path outline;
        // Upper edge from left to right. The loop after it walks the lower edge back from right to
        // left, so the outline goes once round the band and does not cross itself.
        for (std::uint32_t j = 0; j <= n; ++j) {
            const double t = static_cast<double>(j) / n;
            const Point p{f.w * t, centre(j, t) - e};
            if (j == 0)
                outline.move_to(p);
            else
                outline.line_to(p);
        }
        // j is unsigned, so the test comes before the decrement: the body sees n down to 0 and the
        // loop ends without j ≥ 0 having to fail.
        for (std::uint32_t j = n + 1; j-- > 0;) {
            const double t = static_cast<double>(j) / n;
            outline.line_to(f.w * t, centre(j, t) + e);
        }
        outline.close();
        // The gradient spans yc ± A for the whole band, not its local thickness, so the ribbon is
        // strongest near the middle of the frame and half as strong on its crests.
        frame::fill(s,
                    vertical(yc - A, yc + A,
                             {{0.0f, at_alpha(band.color, 0.5 * band.alpha)},
                              {0.5f, at_alpha(band.color, band.alpha)},
                              {1.0f, at_alpha(band.color, 0.5 * band.alpha)}}),
                    outline);
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), f.w, f.h, 0.7);
}

// Each row must join the meta, settings and draw of the same member: the draw reads its settings
// by key, and a mismatched row would still compile. The row order is the order members() hands
// out.
constexpr BackgroundMember kMembers[] = {
    {kSpectrumMeta, kSpectrumSettings, draw_spectrum_bars},
    {kMirrorMeta, kMirrorSettings, draw_mirror_eq},
    {kRadialMeta, kRadialSettings, draw_radial_ring},
    {kScopeMeta, kScopeSettings, draw_oscilloscope},
    {kVuMeta, kVuSettings, draw_vu_meters},
    {kCircularMeta, kCircularSettings, draw_circular_spectrum},
    {kPillarMeta, kPillarSettings, draw_bar_pillars},
    {kRingMeta, kRingSettings, draw_pulse_rings},
    {kDotMeta, kDotSettings, draw_dot_grid},
    {kRibbonMeta, kRibbonSettings, draw_waveform_ribbon},
};

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it
// and have nothing to free.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_audio
