// The minimal pack: descriptors and settings as tables, then one draw per
// member. The pack uses `speed` as configured, ties its beat pulse to the
// beat alone (period frames_per_beat, whatever the speed) and never reads
// `intensity`, which stays declared for the editor's common controls.
#include "component/backgrounds/bgpack_minimal.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_minimal {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsCalmFocused[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                                 "format:music"};
constexpr std::string_view kTagsWarm[] = {"mood:calm", "mood:warm", "energy:low", "format:podcast", "format:music"};
// Shared by the Floating Orb and Slow Color Wash entries, so an edit here retags both.
constexpr std::string_view kTagsCalmDreamy[] = {"mood:calm", "mood:dreamy", "energy:low", "format:podcast",
                                                "format:music"};
constexpr std::string_view kTagsDots[] = {"mood:focused", "mood:calm",    "energy:mid",
                                          "format:podcast", "format:music", "topic:tech"};
constexpr std::string_view kTagsLines[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kTagsMesh[] = {"mood:dreamy", "mood:calm", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kTagsRing[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kTagsWash[] = {"mood:calm", "mood:nostalgic", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kTagsHorizon[] = {"mood:calm",      "mood:warm",    "energy:low",
                                             "format:podcast", "format:music", "topic:nature"};

// The first string of each row is the key that the draw function looks up by text. Rename one here
// and the matching col() or unit_setting() call has to change with it, since the compiler ties
// nothing together.
constexpr FieldRow kBreathingFields[] = {
    color_row("top", "Top", "#1e2244"), color_row("bottom", "Bottom", "#0a0c1a"),
    color_row("glow", "Breath tint", "#6366f1"), slider_row("breath", "Breath depth", "Motion", 0.4, 0, 1, 0.05)};
constexpr FieldRow kBokehFields[] = {
    color_row("bg", "Background", "#0c0e16"), color_row("bokehA", "Bokeh A", "#fbbf24"),
    color_row("bokehB", "Bokeh B", "#f472b6"), slider_row("pulse", "Beat pulse", "Motion", 0.35, 0, 1, 0.05)};
constexpr FieldRow kOrbFields[] = {
    color_row("bg", "Background", "#080a12"), color_row("orb", "Orb", "#38bdf8"),
    color_row("halo", "Halo", "#a78bfa"), slider_row("swell", "Swell", "Motion", 0.4, 0, 1, 0.05),
    slider_row("bob", "Bob", "Motion", 0.4, 0, 1, 0.05)};
// The density limits 8 and 40 are repeated in draw_dot_grid_pulse, which clamps again on its own.
// Widening the slider here has no effect on the grid until the clamp and the rounding bound there
// are widened too.
constexpr FieldRow kDotGridFields[] = {
    color_row("bg", "Background", "#0a0d14"), color_row("dot", "Dots", "#22d3ee"),
    slider_row("density", "Grid density", "Style", 22, 8, 40, 1),
    slider_row("wave", "Wave depth", "Motion", 0.5, 0, 1, 0.05)};
constexpr FieldRow kWaveLinesFields[] = {
    color_row("bg", "Background", "#0b0c18"), color_row("lineA", "Line A", "#a78bfa"),
    color_row("lineB", "Line B", "#38bdf8"), slider_row("amp", "Wave amplitude", "Motion", 0.4, 0, 1, 0.05)};
constexpr FieldRow kMeshFields[] = {
    color_row("bg", "Background", "#0d0a14"), color_row("c1", "Color 1", "#f472b6"),
    color_row("c2", "Color 2", "#818cf8"), color_row("c3", "Color 3", "#34d399"),
    slider_row("drift", "Drift depth", "Motion", 0.5, 0, 1, 0.05)};
constexpr FieldRow kRingFields[] = {
    color_row("bg", "Background", "#0a0a0f"), color_row("ring", "Ring", "#e2e8f0"),
    color_row("accent", "Accent glow", "#64748b"), slider_row("breath", "Ring breath", "Motion", 0.4, 0, 1, 0.05)};
// No motion slider here: the beat lift of this wash is a fixed 0.02 of palette position in
// draw_soft_noise_wash.
constexpr FieldRow kNoiseWashFields[] = {
    color_row("a", "Wash A", "#1b2438"), color_row("b", "Wash B", "#2a1f38"), color_row("c", "Wash C", "#13202a"),
    slider_row("grain", "Grain", "Style", 0.4, 0, 1, 0.05)};
// The range 0.4 to 0.8 for the horizon is repeated as a clamp in draw_calm_horizon; keep the two
// in step.
constexpr FieldRow kHorizonFields[] = {
    color_row("sky", "Sky", "#1a1430"), color_row("ground", "Ground", "#070510"),
    color_row("sun", "Sun glow", "#fb923c"), slider_row("breath", "Sun breath", "Motion", 0.4, 0, 1, 0.05),
    slider_row("horizon", "Horizon height", "Style", 0.62, 0.4, 0.8, 0.02)};
constexpr FieldRow kColorWashFields[] = {
    color_row("c1", "Color 1", "#1e3a5f"), color_row("c2", "Color 2", "#3b2f5e"),
    color_row("c3", "Color 3", "#1f4a47"), color_row("c4", "Color 4", "#4a2f4e"),
    slider_row("nudge", "Beat nudge", "Motion", 0.4, 0, 1, 0.05)};

constexpr std::string_view kCategory = "Minimal";
// Every member: intensity 0.4 (declared, unread), speed 1.
constexpr frame::Motion kMotion{0.4};

constexpr MetaRow kBreathingMeta{"bg-min-breathing-gradient", "Breathing Gradient",
    "A smooth two-colour gradient that slowly breathes brightness with the tempo. The quietest possible backdrop for "
    "talk.",
    kCategory, "#6366f1", kTagsCalmFocused};
// Puts the shared motion values together with this member's own rows at compile time. The result
// is a namespace-scope constant, so the kMembers row that names it refers to data that lives as
// long as the program.
constexpr auto kBreathingSettings = frame::pack_fields(kMotion, kBreathingFields);
constexpr MetaRow kBokehMeta{"bg-min-soft-bokeh", "Soft Bokeh",
    "A few large out-of-focus light circles drifting slowly, with a gentle pulse on the beat. Warm and unobtrusive.",
    kCategory, "#fbbf24", kTagsWarm};
constexpr auto kBokehSettings = frame::pack_fields(kMotion, kBokehFields);
constexpr MetaRow kOrbMeta{"bg-min-floating-orb", "Floating Orb",
    "One soft glowing orb gently bobbing and swelling with the tempo. Calm focal point, easy on the eye.", kCategory,
    "#38bdf8", kTagsCalmDreamy};
constexpr auto kOrbSettings = frame::pack_fields(kMotion, kOrbFields);
constexpr MetaRow kDotGridMeta{"bg-min-dot-grid-pulse", "Dot Grid Pulse",
    "A faint, evenly-spaced dot grid where dots gently brighten in a slow wave that rides the beat. Clean and "
    "modern.",
    kCategory, "#22d3ee", kTagsDots};
constexpr auto kDotGridSettings = frame::pack_fields(kMotion, kDotGridFields);
constexpr MetaRow kWaveLinesMeta{"bg-min-wave-lines", "Wave Lines",
    "A few thin horizontal sine lines slowly undulating with the tempo. Quiet, elegant motion that never distracts.",
    kCategory, "#a78bfa", kTagsLines};
constexpr auto kWaveLinesSettings = frame::pack_fields(kMotion, kWaveLinesFields);
constexpr MetaRow kMeshMeta{"bg-min-mesh-drift", "Mesh Gradient Drift",
    "Several soft colour blobs blended into a smooth mesh, slowly drifting with a subtle beat swell. Trendy and "
    "calm.",
    kCategory, "#f472b6", kTagsMesh};
constexpr auto kMeshSettings = frame::pack_fields(kMotion, kMeshFields);
constexpr MetaRow kRingMeta{"bg-min-single-ring", "Single Ring",
    "One thin, elegant ring slowly rotating and breathing on the tempo. Minimalist geometry for a clean talk "
    "backdrop.",
    kCategory, "#e2e8f0", kTagsRing};
constexpr auto kRingSettings = frame::pack_fields(kMotion, kRingFields);
constexpr MetaRow kNoiseWashMeta{"bg-min-soft-noise-wash", "Soft Noise Wash",
    "A calm grainy gradient that slowly shifts hue across the song with a gentle beat lift. Textured but never "
    "busy.",
    kCategory, "#94a3b8", kTagsWash};
constexpr auto kNoiseWashSettings = frame::pack_fields(kMotion, kNoiseWashFields);
constexpr MetaRow kHorizonMeta{"bg-min-calm-horizon", "Calm Horizon",
    "A minimal horizon line with a soft sun/glow that breathes gently on the beat. Serene and grounded.", kCategory,
    "#fb923c", kTagsHorizon};
constexpr auto kHorizonSettings = frame::pack_fields(kMotion, kHorizonFields);
constexpr MetaRow kColorWashMeta{"bg-min-slow-color-wash", "Slow Color Wash",
    "A full-frame colour slowly cycling through a tasteful palette, nudged forward by each beat. Pure, quiet colour.",
    kCategory, "#7dd3fc", kTagsCalmDreamy};
constexpr auto kColorWashSettings = frame::pack_fields(kMotion, kColorWashFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::Frame;

// `speed` as configured (the schema keeps it to 0.25..4), intensity unread.
constexpr frame::FrameRules kRules{};

// Takes an element index and a constant per property, and no time, so an element's base position,
// size and rate do not change with the beat; movement comes from the sine terms around it. Give
// every new property its own constant: with one constant for both x and y, the elements would line
// up along a diagonal.
double h(double i, double c) { return frame::element_hash(i, c); }

// A slider kept to 0..1.
double unit_setting(const DrawCtx& ctx, std::string_view key) { return frame::clamped(ctx, key, 0, 1); }

// The pack's beat pulse: period frames_per_beat, independent of the speed.
double beat_pulse(const DrawCtx& ctx, double k) { return frame::tempo(ctx, 1).pulse(k); }

// 0.5 + 0.5 sin(2π × cycles): a breath that starts at its middle.
double breath(double cycles, double offset = 0) { return 0.5 + 0.5 * std::sin(2 * kPi * cycles + offset); }

void fill_solid(scene::Scene& s, const Frame& f, const Color& c) { frame::fill(s, c, Rect{0, 0, f.w, f.h}); }

// Opens a layer that the caller must close with s.pop_layer() before going on to normal drawing
// such as the vignette. An early return between the two would leave the layer open; the loops
// inside such layers therefore use continue.
void open_screen(scene::Scene& s, const Frame& f) { frame::push_screen(s, Rect{0, 0, f.w, f.h}); }

}  // namespace

// ---- BreathingGradient -------------------------------------------------------------------

void draw_breathing_gradient(scene::Scene& s, const DrawCtx& ctx) {
    // Leaves before any fill or layer push, so an empty canvas adds nothing to the scene. The
    // other draws open with the same guard, ahead of sizes and divisions that depend on the
    // canvas.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bottom = col(ctx, "bottom");
    bg_kit::fill_v_gradient(s, col(ctx, "top"), bottom, f.w, f.h);
    // One breath takes 2 beats at speed 1, as the argument counts cycles and gains 0.5 per beat.
    // At beat 0 breath() gives 0.5, so the default depth of 0.4 starts at beta 0.2 and moves
    // between 0 and 0.4.
    const double beta = unit_setting(ctx, "breath") * breath(0.5 * f.speed * f.beats);
    // With beta in 0..1 the alpha runs from 0.04 to 0.18, inside the limits, which matter once the
    // constants change. Depth 0 leaves a steady glow of 0.04 and does not remove it.
    const double alpha = num::min(num::max(0.04 + 0.14 * beta, 0.0), 0.25);
    if (alpha > 0) bg_kit::soft_dot(s, col(ctx, "glow"), 0.5 * f.w, 0.46 * f.h, 0.6 * f.mx, alpha);
    // Drawn last, over the glow, and tinted with the lower gradient colour so the edges stay in
    // the scene's own hue.
    vignette(s, bottom, f.w, f.h, 0.45);
}

// ---- SoftBokeh ------------------------------------------------------------------------------

void draw_soft_bokeh(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bg"), disc[] = {col(ctx, "bokehA"), col(ctx, "bokehB")};
    fill_solid(s, f, bg);
    // The slider scales the pulse before it reaches both alpha and radius, so 0 stops the beat
    // reaction while the slow drift goes on.
    const double k = beat_pulse(ctx, 3) * unit_setting(ctx, "pulse");
    // A phase in radians, not cycles. A disc whose rate factor is 1 needs 2π / 0.12, about 52
    // beats at speed 1, for one full sway.
    const double P = 0.12 * f.speed * f.beats;
    open_screen(s, f);
    for (int i = 0; i < 7; ++i) {
        // For a hash and k in 0..1 this gives 0.06 to 0.18, so the cap of 0.22 leaves some
        // headroom for the pulse.
        const double a = num::clamp(0.06 + 0.08 * h(i, 1870.2) + 0.04 * k, 0.0, 0.22);
        if (!(a > 0)) continue;
        // The hash fixes an anchor and the sine moves the disc at most 4% of the width to either
        // side. The added i staggers the starting phases, and the hashed rate between 0.5 and 1.5
        // keeps the discs from swaying in step.
        const double x = f.w * (h(i, 311.7) + 0.04 * std::sin(P * (h(i, 935.1) + 0.5) + i));
        const double y = f.h * (h(i, 623.4) + 0.035 * std::cos(1.7 * i + P * (h(i, 1246.8) + 0.4)));
        const double r = f.u * (5 + 8 * h(i, 1558.5)) * (1 + 0.08 * k);
        // Alternating by index gives four discs of the first colour and three of the second.
        bg_kit::soft_dot(s, disc[i % 2], x, y, r, a);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.55);
}

// ---- FloatingOrb ------------------------------------------------------------------------------

void draw_floating_orb(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bg"), orb = col(ctx, "orb"), halo = col(ctx, "halo");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, halo, 0.12), f.w, f.h);
    const double pulse = beat_pulse(ctx, 3);
    // The offset is in radians and is added after the 2π factor, so 0.25 is a small lead and not a
    // quarter cycle: at beat 0 the breath stands at about 0.62 in place of 0.5.
    const double br = breath(0.5 * f.speed * f.beats, 0.25);
    const double S = unit_setting(ctx, "swell"), B = unit_setting(ctx, "bob");
    // Swell 0 holds the radius at 18 units; swell 1 with pulse and breath both at 1 reaches 18 ×
    // 1.1 = 19.8.
    const double R = 18 * f.u * (1 + S * (0.04 * pulse + 0.06 * br));
    // The bob runs at 0.4 cycles per beat against 0.5 for the breath, so at speed 1 they take 2.5
    // and 2 beats and come back into the same relation every 10 beats. The default bob of 0.4
    // moves the centre by 1 unit up and down.
    const double cx = 0.5 * f.w, cy = 0.5 * f.h + 2.5 * f.u * B * std::sin(2 * kPi * 0.4 * f.speed * f.beats);
    open_screen(s, f);
    bg_kit::soft_dot(s, halo, cx, cy, 2.4 * R, 0.1 + 0.05 * br * S);
    bg_kit::soft_dot(s, orb, cx, cy, R, 0.45 + 0.12 * br * S);
    // A smaller dot on the same centre makes a bright core. Its alpha is fixed, so the breathing
    // shows in the body and the halo around it.
    bg_kit::soft_dot(s, orb, cx, cy, 0.5 * R, 0.35);
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.6);
}

// ---- DotGridPulse --------------------------------------------------------------------------------

void draw_dot_grid_pulse(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bg"), dot = col(ctx, "dot");
    fill_solid(s, f, bg);
    // The density is clamped to 8..40 first, then rounded.
    const std::uint32_t n = rounded_count(frame::clamped(ctx, "density", 8, 40), 2, 40);
    // The column width also serves as the row step, which keeps the cells square on any aspect
    // ratio. A width of 1920 with 22 columns gives about 87.3. The lower bound on n keeps the
    // divisor above zero.
    const double d = f.w / n;
    // Rows 0 … m, held to the grid's bound on a hair-thin canvas.
    const std::uint32_t m = frame::grid_rows(f.h, d, n + 1);
    // The floor of 0.6 takes over when cells are narrower than 10, for example 40 columns on a
    // canvas under 400 wide, where the dots would otherwise shrink away.
    const double radius = num::max(0.06 * d, 0.6);
    // One full wave passes a given dot in 1 / 0.35, about 2.9 beats at speed 1.
    const double ph = 2 * kPi * 0.35 * f.speed * f.beats;
    const double depth = unit_setting(ctx, "wave");
    // Divisor of the wave term below; the floor of 1 keeps it from blowing up on a tiny canvas.
    const double span = num::max(f.w + f.h, 1.0);
    for (std::uint32_t j = 0; j <= m; ++j) {
        for (std::uint32_t i = 0; i <= n; ++i) {
            const double x = 0.5 * d + i * d, y = 0.5 * d + j * d;
            // The phase depends on x + y, so dots on the same anti-diagonal brighten together.
            // From the top left corner to the bottom right it goes from -3 to +3 radians, just
            // under one full wave, whatever the canvas size. Subtracting ph sends the crest
            // towards the bottom right.
            const double v = std::sin(6 * ((x - 0.5 * f.w) + (y - 0.5 * f.h)) / span - ph);
            // Depth 0 leaves an even grid at 0.06. The default 0.5 swings between 0.06 and 0.21,
            // and depth 1 tops out at 0.36, below the cap.
            const double a = num::min(num::max(0.06 + depth * 0.3 * (0.5 + 0.5 * v), 0.0), 0.42);
            if (!(a > 0)) continue;
            frame::fill(s, at_alpha(dot, a), scene::Circle{{x, y}, radius});
        }
    }
    vignette(s, bg, f.w, f.h, 0.4);
}

// ---- WaveLines ---------------------------------------------------------------------------------------

void draw_wave_lines(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bg"), line_a = col(ctx, "lineA"), line_b = col(ctx, "lineB");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, line_a, 0.06), f.w, f.h);
    // The default amplitude of 0.4 gives 0.88 units at rest and about 1.04 on a full pulse. At 0
    // the lines are still drawn, but straight.
    const double A = 2.2 * f.u * unit_setting(ctx, "amp") * (1 + 0.18 * beat_pulse(ctx, 2.5));
    // Radians again, scaled per line by 0.8 to 1.2 below, so the lines slide at slightly different
    // speeds and their spacing keeps changing.
    const double P = 0.5 * f.speed * f.beats;
    const double lw = num::max(0.22 * f.u, 0.8);
    open_screen(s, f);
    for (int i = 0; i < 5; ++i) {
        // Places the lines at 26, 38, 50, 62 and 74% of the height, symmetric about the middle.
        // Changing the line count means changing the 2 as well.
        const double y0 = f.h * (0.5 + 0.12 * (i - 2));
        // Number of waves across the width, from 2 to 4 and rarely whole, which is fine because
        // the two ends never have to join.
        const double k = 2 + 2 * h(i, 311.7);
        const double phi = 0.8 * i + P * (0.8 + 0.4 * h(i, 623.4));
        const Color c = at_alpha(frame::mix8(line_a, line_b, num::clamp(h(i, 935.1), 0.0, 1.0)),
                                 num::clamp(0.18 + 0.12 * h(i, 1246.8), 0.0, 1.0));
        scene::Path path;
        // Runs to 48 inclusive so that the path reaches both edges. Even the shortest wave, 4
        // across the width, gets 12 segments, enough to look curved. In both terms j is multiplied
        // by a double before the division, so no integer division creeps in.
        for (int j = 0; j <= 48; ++j) {
            frame::add_point(path, {f.w * j / 48, y0 + A * std::sin(phi + 2 * kPi * k * j / 48)});
        }
        frame::stroke(s, lw, c, path);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.45);
}

// ---- MeshGradientDrift --------------------------------------------------------------------------------

void draw_mesh_gradient_drift(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bg"), c1 = col(ctx, "c1"), c2 = col(ctx, "c2"), c3 = col(ctx, "c3");
    // One entry per pass of the loop below, which indexes it directly; raise the loop count and
    // this list together. The first two colours appear twice, so they weigh more in the mesh than
    // the third.
    const Color colours[] = {c1, c2, c3, c1, c2};
    fill_solid(s, f, bg);
    const double D = unit_setting(ctx, "drift");
    // The drift slider scales this swell as well as the movement, so 0 freezes the mesh
    // completely. At 1 a full pulse enlarges the blobs by 5%.
    const double swell = 1 + 0.05 * beat_pulse(ctx, 3) * D;
    const double W = 0.1 * f.speed * f.beats;
    open_screen(s, f);
    for (int i = 0; i < 5; ++i) {
        const double r = swell * f.u * (12 + 7 * h(i, 1558.5));
        // Anchors fall between 20 and 80% of the width and the drift adds at most 5%, so blob
        // centres stay within 15 to 85% and the soft edges overlap into a mesh.
        const double x = f.w * (0.2 + 0.6 * h(i, 311.7) + 0.05 * D * std::sin(W * (h(i, 935.1) + 0.5) + i));
        const double y = f.h * (0.2 + 0.6 * h(i, 623.4) + 0.04 * D * std::cos(1.3 * i + W * (h(i, 1246.8) + 0.4)));
        bg_kit::soft_dot(s, colours[i], x, y, r, 0.3);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.5);
}

// ---- SingleRing ------------------------------------------------------------------------------------------

void draw_single_ring(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bg"), ring = col(ctx, "ring"), accent = col(ctx, "accent");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, accent, 0.1), f.w, f.h);
    const double pulse = beat_pulse(ctx, 3);
    // Counts breaths: 0.5 per beat at speed 1. The rotation below is derived from it too, so a
    // change here alters both.
    const double q = 0.5 * f.speed * f.beats;
    const double br = breath(q), U = unit_setting(ctx, "breath");
    // The ring radius, 26 units at rest and 8% more at full slider, pulse and breath. The glow and
    // the moving highlight reuse it and so follow the ring as it breathes.
    const double S = 26 * f.u * (1 + U * (0.03 * pulse + 0.05 * br));
    open_screen(s, f);
    bg_kit::soft_dot(s, accent, f.cx, f.cy, 1.6 * S, 0.1 + 0.05 * br * U);
    // Closed before the stroke so that the ring is painted with its own alpha on the normal layer;
    // the highlight then opens a second layer on top of it.
    s.pop_layer();
    frame::stroke(s, num::max(0.28 * f.u, 1.0), at_alpha(ring, num::clamp(0.55 + 0.2 * br * U, 0.0, 1.0)),
                  scene::Circle{{f.cx, f.cy}, S});
    // One turn takes 8 breaths, which is 16 beats at speed 1. It starts at the right-hand side of
    // the ring and goes clockwise, as y grows downwards.
    const double theta = 2 * kPi * 0.125 * q;
    open_screen(s, f);
    // The same S as the stroke keeps the highlight centred on the line at any breath depth.
    bg_kit::soft_dot(s, ring, f.cx + S * std::cos(theta), f.cy + S * std::sin(theta), 4 * f.u,
                     0.35 + 0.15 * pulse * U);
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.55);
}

// ---- SoftNoiseWash ----------------------------------------------------------------------------------------

void draw_soft_noise_wash(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color palette[] = {col(ctx, "a"), col(ctx, "b"), col(ctx, "c")};
    // The song's progress drives the wash, not the speed: one pass over the song.
    const double p = num::clamp(ctx.progress, 0.0, 1.0) + 0.02 * beat_pulse(ctx, 3);
    // The lower colour runs 0.4 of a palette cycle ahead of the upper one, so the two ends differ
    // while both move on. It is kept in a variable because the vignette takes the same tint.
    const Color bottom = frame::palette_cycle(palette, p + 0.4);
    bg_kit::fill_v_gradient(s, frame::palette_cycle(palette, p), bottom, f.w, f.h);
    const double G = unit_setting(ctx, "grain");
    // Steps once every 4 beats, whatever the speed: beat 7.9 gives 1 and beat 8 gives 2. Between
    // steps the seeds below do not change, so the grain holds still instead of flickering on every
    // frame.
    const double Z = std::floor(0.25 * f.beats);
    const double radius = num::max(0.45 * f.u, 0.6);
    for (int i = 0; i < 240; ++i) {
        // The strength, x and y of a speck share one seed formula and differ in the number added
        // to Z. The term in i separates the specks from one another.
        const double g = hash01(311.7 * (Z + 3) + 127.1 * i + 13);
        // The default grain of 0.4 gives alphas of 0.008 to 0.028. Grain 0 makes every alpha 0,
        // and the test below then skips all 240 specks.
        const double a = G * (0.02 + 0.05 * g);
        if (!(a > 0)) continue;
        const double x = f.w * hash01(311.7 * (Z + 1) + 127.1 * i + 13);
        const double y = f.h * hash01(311.7 * (Z + 2) + 127.1 * i + 13);
        // The same g sets strength and colour, so white specks, with g above 0.5, are also the
        // stronger ones and black specks the fainter.
        frame::fill(s, at_alpha(g > 0.5 ? frame::kWhite : Color::black(), a), scene::Circle{{x, y}, radius});
    }
    vignette(s, bottom, f.w, f.h, 0.4);
}

// ---- CalmHorizon --------------------------------------------------------------------------------------------

void draw_calm_horizon(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color sky = col(ctx, "sky"), ground = col(ctx, "ground"), sun = col(ctx, "sun");
    fill_solid(s, f, sky);
    // Measured from the top, so a larger setting lowers the horizon: 0.62 on a height of 1080 puts
    // it at about 670.
    const double hy = frame::clamped(ctx, "horizon", 0.4, 0.8) * f.h;
    // Warms the sky towards the sun colour as it nears the horizon. The solid fill beneath has
    // already covered the canvas.
    frame::fill(s, scene::LinearGradient{{0, 0}, {0, hy}, {{0.0f, sky}, {1.0f, frame::mix8(sky, sun, 0.22)}}},
                Rect{0, 0, f.w, hy});
    const double br = breath(0.5 * f.speed * f.beats);
    const double Bt = unit_setting(ctx, "breath");
    const double Rs = 14 * f.u * (1 + Bt * (0.04 * beat_pulse(ctx, 3) + 0.06 * br));
    open_screen(s, f);
    // Halo and disc are centred on the horizon line itself, so their lower halves spill below it.
    // The ground fill that follows covers these halves and leaves a half-set sun; drawn in the
    // other order, the whole disc would show.
    bg_kit::soft_dot(s, sun, f.cx, hy, 2.2 * Rs, 0.14 + 0.06 * br * Bt);
    bg_kit::soft_dot(s, sun, f.cx, hy, Rs, 0.4 + 0.1 * br * Bt);
    s.pop_layer();
    frame::fill(s, ground, Rect{0, hy, f.w, f.h});
    open_screen(s, f);
    // A faint reflection, centred 3 units below the horizon. It needs its own layer after the
    // ground fill, which would otherwise paint over it.
    bg_kit::soft_dot(s, sun, f.cx, hy + 3 * f.u, 1.6 * Rs, 0.08 + 0.04 * br * Bt);
    s.pop_layer();
    // Drawn after both glows so that the thin line stays visible along the seam between sky and
    // ground.
    frame::stroke(s, num::max(0.16 * f.u, 0.6), at_alpha(frame::mix8(sun, ground, 0.35), 0.4),
                  scene::Line{{0, hy}, {f.w, hy}});
    vignette(s, ground, f.w, f.h, 0.5);
}

// ---- SlowColorWash -------------------------------------------------------------------------------------------

void draw_slow_color_wash(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color palette[] = {col(ctx, "c1"), col(ctx, "c2"), col(ctx, "c3"), col(ctx, "c4")};
    const double n = beat_pulse(ctx, 2.5) * unit_setting(ctx, "nudge");
    // At speed 1 the palette takes 25 beats to come round, or 6.25 beats per colour. The nudge is
    // added to the position and not accumulated, so it eases off again as the pulse decays, and
    // the long-term pace stays the same.
    const double p = 0.04 * f.speed * f.beats + 0.03 * n;
    // palette_cycle takes the index modulo the palette: a tiny negative p
    // (an unresolved negative speed) whose fract rounds to 1 wraps to c1.
    const Color lower = frame::palette_cycle(palette, p + 0.25);
    // With four colours a quarter cycle is one palette step: while the top shows c1 the bottom
    // shows c2, and the centre glow, half a cycle ahead, shows c3.
    bg_kit::fill_v_gradient(s, frame::palette_cycle(palette, p), lower, f.w, f.h);
    // No dot is added when the nudge is 0 or the pulse has died away. With n in 0..1 the alpha
    // reaches 0.05 at most.
    if (0.05 * n > 0)
        bg_kit::soft_dot(s, frame::palette_cycle(palette, p + 0.5), f.cx, f.cy, 0.7 * f.mx, num::min(0.05 * n, 0.12));
    vignette(s, lower, f.w, f.h, 0.4);
}

namespace {

// A row ties a member's metadata, settings and draw together, and nothing else checks that they
// match. A draw paired with another member's settings would still compile, yet look up keys that
// those settings do not declare. The row order is the order that members() hands out.
constexpr BackgroundMember kMembers[] = {
    {kBreathingMeta, kBreathingSettings, draw_breathing_gradient},
    {kBokehMeta, kBokehSettings, draw_soft_bokeh},
    {kOrbMeta, kOrbSettings, draw_floating_orb},
    {kDotGridMeta, kDotGridSettings, draw_dot_grid_pulse},
    {kWaveLinesMeta, kWaveLinesSettings, draw_wave_lines},
    {kMeshMeta, kMeshSettings, draw_mesh_gradient_drift},
    {kRingMeta, kRingSettings, draw_single_ring},
    {kNoiseWashMeta, kNoiseWashSettings, draw_soft_noise_wash},
    {kHorizonMeta, kHorizonSettings, draw_calm_horizon},
    {kColorWashMeta, kColorWashSettings, draw_slow_color_wash},
};

}  // namespace

// Returns a view of the constant table without copying it; the span stays valid for the life of
// the program and the caller owns nothing.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_minimal
