// The focus pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` raised to 0.25 and `intensity` kept to
// 0..1, draws its light in one Screen layer at low alphas (the dunes draw
// straight onto the frame) and ends with a vignette.
#include "component/backgrounds/bgpack_focus.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_focus {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Ten draw functions turn the current beat into a picture, and a table binds each to its
// descriptor and settings rows. Nothing is stored between frames: a draw reads its frame and
// settings from the context, derives positions, sizes and alphas from `beats × speed`, and paints.
// Paint order carries the result. The opaque field comes first, then light, then whatever must
// cover or escape the light layer, and the vignette last. Per-item variety comes from an item's
// index, through hashes or phase offsets, so an item keeps its character from frame to frame.
constexpr double kTau = 2 * std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Focus";

// The tag lists are named arrays at namespace scope, so views on them held by `kMembers` stay
// valid for the whole run.
constexpr std::string_view kTagsHorizon[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                             "format:music"};
constexpr std::string_view kTagsPool[] = {"mood:dreamy",  "mood:calm",    "energy:low",
                                          "format:podcast", "format:music", "topic:abstract"};
constexpr std::string_view kTagsDunes[] = {"mood:calm",      "mood:mysterious", "energy:low",
                                           "format:podcast", "format:music",    "topic:nature"};
constexpr std::string_view kTagsEclipse[] = {"mood:dark",      "mood:mysterious", "energy:low",
                                             "format:podcast", "format:music",    "topic:space"};
constexpr std::string_view kTagsBands[] = {"mood:calm",      "mood:focused", "energy:low",
                                           "format:podcast", "format:music", "topic:abstract"};
constexpr std::string_view kTagsEmbers[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast",
                                            "format:music"};
constexpr std::string_view kTagsRings[] = {"mood:calm",      "mood:focused", "energy:low",
                                           "format:podcast", "format:music", "topic:water"};
constexpr std::string_view kTagsVeil[] = {"mood:dreamy", "mood:calm", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kTagsTide[] = {"mood:calm",      "mood:melancholy", "energy:low",
                                          "format:podcast", "format:music",    "topic:water"};
constexpr std::string_view kTagsOrbit[] = {"mood:dreamy",    "mood:mysterious", "energy:low",
                                           "format:podcast", "format:music",    "topic:space"};

// The row keys are the strings that the matching draw looks up (`glow`, `sky`, `ground`, `level`
// here). The compiler does not tie the two together, so a key has to be renamed in both places.
constexpr auto kHorizonFields = frame::pack_fields(
    {0.5, 0.4}, {color_row("glow", "Horizon glow", "#2c5f8a"), color_row("sky", "Sky", "#05070d"),
                 color_row("ground", "Ground", "#020308"),
                 slider_row("level", "Horizon height", "Style", 0.62, 0.4, 0.85, 0.01)});
constexpr auto kPoolFields = frame::pack_fields(
    {0.5, 0.4}, {color_row("colA", "Pool A", "#3b2a6b"), color_row("colB", "Pool B", "#1e4f6b"),
                 color_row("colC", "Pool C", "#5a2a52"), color_row("bg", "Field", "#040409")});
// The slider's ends, 3 and 8, lie inside the 2 to 10 that `draw_dunes` passes to `frame::count`.
// The other sliders of this pack sit inside the limits of their draws in the same way.
constexpr auto kDunesFields = frame::pack_fields(
    {0.5, 0.4}, {slider_row("layers", "Dune layers", "Style", 5, 3, 8, 1), color_row("rim", "Rim light", "#3a5a7a"),
                 color_row("dune", "Dune", "#0a121c"), color_row("sky", "Sky", "#070b14")});
constexpr auto kEclipseFields = frame::pack_fields(
    {0.5, 0.5}, {color_row("corona", "Corona", "#8a7ab5"), color_row("disc", "Disc", "#020205"),
                 color_row("bg", "Field", "#06060c"), slider_row("size", "Disc size", "Style", 0.5, 0.3, 0.7, 0.01)});
constexpr auto kBandsFields = frame::pack_fields(
    {0.5, 0.4}, {slider_row("bands", "Bands", "Style", 5, 3, 9, 1), color_row("colA", "Band A", "#1c3450"),
                 color_row("colB", "Band B", "#2a2a52"), color_row("bg", "Field", "#04060c")});
constexpr auto kEmbersFields = frame::pack_fields(
    {0.5, 0.5}, {slider_row("count", "Embers", "Style", 18, 6, 40, 1), color_row("warm", "Ember warm", "#c2682a"),
                 color_row("hot", "Ember hot", "#e8a85a"), color_row("bg", "Field", "#060302")});
constexpr auto kRingsFields = frame::pack_fields(
    {0.5, 0.5}, {slider_row("rings", "Rings", "Style", 6, 3, 12, 1), color_row("ring", "Ring", "#2f6a6a"),
                 color_row("bg", "Field", "#04080a")});
constexpr auto kVeilFields = frame::pack_fields(
    {0.5, 0.4}, {color_row("veilA", "Veil top", "#2f7a6a"), color_row("veilB", "Veil bottom", "#3a4a8a"),
                 color_row("bg", "Field", "#04060a")});
constexpr auto kTideFields = frame::pack_fields(
    {0.5, 0.5}, {color_row("moon", "Moon path", "#9ab2cc"), color_row("sea", "Sea", "#05101c"),
                 color_row("sky", "Sky", "#070a14"),
                 slider_row("level", "Horizon height", "Style", 0.5, 0.35, 0.7, 0.01)});
constexpr auto kOrbitFields = frame::pack_fields(
    {0.5, 0.5}, {color_row("orbA", "Orb A", "#3a5a8a"), color_row("orbB", "Orb B", "#6a3a7a"),
                 color_row("bg", "Field", "#04050b"),
                 slider_row("radius", "Orbit radius", "Style", 0.22, 0.1, 0.4, 0.01)});

// Speed raised to 0.25, intensity kept to 0..1.
constexpr frame::FrameRules kRules{true, 0.25};

// ---- Shared steps --------------------------------------------------------------------

// 0.5 + 0.5 × sin(2π × x): a breath that is 0.5 at x = 0.
double breath(double x) { return 0.5 + 0.5 * std::sin(kTau * x); }

// The frame rectangle filled with `brush`.
void flat(scene::Scene& s, const frame::Frame& f, const scene::Brush& brush) {
    // Covers the frame from corner to corner, so a call with opaque colours hides what was drawn
    // before.
    frame::fill(s, brush, Rect{0, 0, f.w, f.h});
}

// The last step of every member: the light layer popped, then the vignette.
void finish(scene::Scene& s, const frame::Frame& f, const Color& color, double strength) {
    // Needs exactly one layer pushed by the caller. The pop has to come first: Screen blending can
    // only lighten, so a vignette drawn inside the layer could not darken the edges.
    s.pop_layer();
    vignette(s, color, f.w, f.h, strength);
}

// ---- Members -------------------------------------------------------------------------------

void draw_horizon(scene::Scene& s, const DrawCtx& ctx) {
    // Works from one breath value that drives the band's height, its alpha and the central glow
    // together, so they swell as one.
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color glow = frame::col(ctx, "glow"), ground = frame::col(ctx, "ground");
    const double level = frame::clamped(ctx, "level", 0.3, 0.9);
    // One breath takes 4 beats at speed 1: 0.5 at beat 0, 1 at beat 1, 0 at beat 3.
    const double br = breath(0.25 * f.speed * f.beats);
    // `bh` is half the band's height, from 0.16 to 0.28 of the frame. On a frame 1000 high with
    // level 0.62, the band spans 460 to 780 at the smallest breath and 340 to 900 at the largest.
    const double hy = level * f.h, bh = f.h * (0.16 + 0.12 * br);
    // Runs from 0.1 to 0.32 at full intensity. At intensity 0 the alpha rests at 0.1, but the band
    // still changes size.
    const double a = num::clamp(0.1 + 0.22 * br * f.intensity, 0.0, 1.0);
    bg_kit::fill_v_gradient(s, frame::col(ctx, "sky"), ground, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    frame::band_fill(s, glow, a, f.w, hy - bh, hy + bh);
    bg_kit::soft_dot(s, glow, f.w / 2, hy, f.mx * (0.4 + 0.1 * br), 0.5 * a);
    // Popped here rather than through `finish`, because the horizon line is drawn straight onto
    // the frame between the pop and the vignette.
    s.pop_layer();
    // The floor of 0.5 keeps the line from thinning away on small frames. Its alpha breathes
    // between 0.12 and 0.22, whatever the intensity.
    frame::stroke(s, num::max(0.12 * f.u, 0.5), at_alpha(glow, 0.12 + 0.1 * br), scene::Line{{0, hy}, {f.w, hy}});
    vignette(s, ground, f.w, f.h, 0.7);
}

// One blob carries the whole picture: its colour cycles, its centre wanders and its radius
// breathes, each at its own rate, so the three rarely line up the same way.
void draw_pool(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color bg = frame::col(ctx, "bg");
    const Color palette[] = {frame::col(ctx, "colA"), frame::col(ctx, "colB"), frame::col(ctx, "colC")};
    const double z = breath(0.2 * f.speed * f.beats);
    flat(s, f, bg);
    // One pass through the three colours every 20 ÷ s beats.
    const Color m = frame::palette_cycle(palette, 0.05 * f.speed * f.beats);
    // The centre strays at most 5% of the width and height from the middle. The rates 0.13 and
    // 0.11 differ, so at speed 1 the path closes only after 100 beats, when x has made 13 swings
    // and y 11. The added 1 and 2 are phases in radians, outside the factor `kTau`.
    const double cx = f.w * (0.5 + 0.05 * std::sin(kTau * 0.13 * f.speed * f.beats + 1));
    const double cy = f.h * (0.5 + 0.05 * std::sin(kTau * 0.11 * f.speed * f.beats + 2));
    const double a = num::clamp(0.18 + 0.14 * z * f.intensity, 0.0, 1.0);
    push_screen_layer(s, f.w, f.h);
    // The last stop keeps the colour `m` and drops only its alpha, so the blob fades out without
    // shifting towards another tint.
    const scene::ColorStop stops[] = {{0.0f, at_alpha(m, a)}, {0.45f, at_alpha(m, 0.45 * a)}, {1.0f, at_alpha(m, 0)}};
    radial_blob(s, stops, cx, cy, f.mx * (0.45 + 0.12 * z));
    finish(s, f, bg, 0.85);
}

// Paints silhouettes from back to front, each nearer dune covering the lower part of those behind
// it. Reversing the loop would hide the far ridges.
void draw_dunes(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count(ctx, "layers", 2, 10);
    const Color sky = frame::col(ctx, "sky"), dune = frame::col(ctx, "dune"), rim = frame::col(ctx, "rim");
    const double drift = 0.1 * f.speed * f.beats;
    bg_kit::fill_v_gradient(s, sky, frame::mix8(sky, Color::black(), 0.5), f.w, f.h);
    for (std::uint32_t k = 0; k < n; ++k) {
        // Nearness, from 1/n up to exactly 1. With 5 layers it runs 0.2, 0.4 and so on to 1, so
        // the base line goes from 0.48 to 0.9 of the height and the amplitude from 0.05 to 0.09.
        const double t = (k + 1.0) / n;
        const double yb = f.h * (0.4 + 0.5 * t), amp = f.h * (0.04 + 0.05 * t), freq = 1.5 + 0.6 * k;
        // The parallax: with 5 layers the farthest moves at 0.36 of the drift and the nearest at
        // the full drift. The step of 1.7 per layer keeps neighbouring ridges from rising and
        // falling together.
        const double phi = 1.7 * k + drift * (0.2 + 0.8 * t);
        // Samples the ridge at 49 points, with `u` running from 0 to 1 so that it meets both frame
        // edges. The 48 also stands in both loops below and has to change with them. With 8 layers
        // the front ridge's second wave has 9.69 cycles, about five segments each, so higher
        // frequencies need more samples to stay smooth.
        const auto ridge = [&](int j) {
            const double u = j / 48.0;
            return Point{f.w * u, yb + amp * std::sin(phi + kTau * freq * u) +
                                      0.4 * amp * std::sin(0.6 * phi + kTau * 1.7 * freq * u)};
        };
        scene::Path body;
        // Starts and ends at the bottom corners, so the fill reaches from the ridge to the foot of
        // the frame.
        body.move_to(0, f.h);
        for (int j = 0; j <= 48; ++j) body.line_to(ridge(j));
        body.line_to(f.w, f.h).close();
        // Far dunes keep more of the sky colour: t = 0.2 gives 52% dune, and t = 1 gives the plain
        // dune colour.
        frame::fill(s, frame::mix8(sky, dune, num::min(0.4 + 0.6 * t, 1.0)), body);
        const double ra = num::clamp(0.06 + 0.16 * t * f.intensity, 0.0, 1.0);
        if (!(ra > 0)) continue;
        // A separate open path for the rim: stroking the closed `body` would also draw light down
        // the sides and along the bottom.
        scene::Path line;
        line.move_to(ridge(0));
        for (int j = 1; j <= 48; ++j) line.line_to(ridge(j));
        frame::stroke(s, num::max(0.18 * f.u * t, 0.6), at_alpha(rim, ra), line);
    }
    // Calls the vignette directly, since no layer was pushed and `finish` would pop one.
    vignette(s, Color::black(), f.w, f.h, 0.7);
}

// Builds the corona as light around an empty centre, then lays the disc over it. The slow breath
// and the beat pulse add up in one strength `c`, used for both the glow and the ring.
void draw_eclipse(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color corona = frame::col(ctx, "corona"), bg = frame::col(ctx, "bg");
    const double z = frame::clamped(ctx, "size", 0.2, 0.8);
    const double br = breath(0.25 * f.speed * f.beats), p = f.clock.pulse(1.5);
    // Intensity scales only the beat flash.
    const double c = num::clamp(0.12 + 0.12 * br + 0.12 * p * f.intensity, 0.0, 1.0);
    // `size` is the disc's diameter as a share of `f.mn`; 0.5 gives a radius of a quarter of it.
    const double r = 0.5 * f.mn * z;
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, Color::black(), 0.6), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // The light peaks just outside the disc edge (0.4 × 2.6 = 1.04 radii).
    const scene::ColorStop stops[] = {{0.0f, at_alpha(corona, 0)},
                                      {0.34f, at_alpha(corona, 0)},
                                      {0.4f, at_alpha(corona, 0.6 * c)},
                                      {0.55f, at_alpha(corona, 0.18 * c)},
                                      {1.0f, at_alpha(corona, 0)}};
    // The stops are fractions of this 2.6 radii, so changing the factor moves the peak off the
    // disc edge. The light begins at 0.34 × 2.6 = 0.884 radii, just under the disc.
    radial_blob(s, stops, f.cx, f.cy, 2.6 * r);
    // The ring is centred on the disc's edge, so the disc drawn later hides its inner half and
    // only the outer half shows.
    frame::stroke(s, num::max(0.5 * f.u * (1 + 0.4 * p), 1.0), at_alpha(corona, 1.5 * c),
                  scene::Circle{{f.cx, f.cy}, r});
    s.pop_layer();
    // Has to follow the pop: a dark fill inside the Screen layer would add almost nothing and
    // leave the glow showing through.
    frame::fill(s, frame::col(ctx, "disc"), scene::Circle{{f.cx, f.cy}, r});
    vignette(s, Color::black(), f.w, f.h, 0.8);
}

// Gives each band a direction, pace, start, tint and alpha from its own hash channel. The second
// argument of `cell_hash` differs for each property, so that they vary independently of one
// another.
void draw_bands(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count(ctx, "bands", 2, 12);
    const Color bg = frame::col(ctx, "bg"), col_a = frame::col(ctx, "colA"), col_b = frame::col(ctx, "colB");
    const double drift = 0.1 * f.speed * f.beats;
    flat(s, f, bg);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = num::clamp(0.06 + 0.08 * cell_hash(i, 5) + 0.06 * f.intensity, 0.0, 1.0);
        if (!(a > 0)) continue;
        // `sigma` sends the band down (1) or up (-1), and `rate` lies between 0.3 and 1. At speed
        // 1 the fastest pace is 0.015 of the height per beat, so one round of 1.4 heights takes
        // about 93 beats.
        const double sigma = cell_hash(i, 2) > 0.5 ? 1 : -1, rate = 0.3 + 0.7 * cell_hash(i, 1);
        // From 0.2 h above the top to 0.2 h below the bottom, then round again.
        const double yc = f.h * (frame::wrap(cell_hash(i, 3) + 0.15 * sigma * drift * rate, 1.4) - 0.2);
        frame::band_fill(s, frame::mix8(col_a, col_b, cell_hash(i, 4)), a, f.w, yc - 0.25 * f.h, yc + 0.25 * f.h);
    }
    finish(s, f, bg, 0.7);
}

// Each ember twinkles on its own period while drifting far more slowly, so the movement is read
// mainly from the fading.
void draw_embers(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count(ctx, "count", 2, 60);
    const Color warm = frame::col(ctx, "warm"), hot = frame::col(ctx, "hot"), bg = frame::col(ctx, "bg");
    bg_kit::fill_v_gradient(s, frame::mix8(bg, Color::black(), 0.4), bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // Two time scales: `t` drives the twinkle and `d` the drift. At speed 1 a twinkle lasts 16 to
    // 40 beats, as `period` runs from 4 to 10, while the quickest ember needs about 1,390 beats to
    // climb the full height.
    const double t = f.beats * (f.speed * 0.25), d = f.beats * (f.speed * 0.06);
    const double peak = 0.18 + 0.3 * f.intensity;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double period = 4 + 6 * cell_hash(i, 3);
        // The sine is moved into 0 to 1 before the power, since a negative base with the exponent
        // 2.2 would give NaN. The power keeps embers dim for most of the cycle: halfway up, 0.5
        // becomes about 0.22.
        const double g = std::pow(0.5 * std::sin(kTau * cell_hash(i, 4) + (t / period) * kTau) + 0.5, 2.2);
        const double a = num::clamp(peak * g, 0.0, 1.0);
        // Written as a negation so that NaN is skipped along with zero.
        if (!(a > 0)) continue;
        const Color c = frame::mix8(warm, hot, num::clamp(cell_hash(i, 8), 0.0, 1.0));
        // Rising, and re-entering at the bottom after leaving the top.
        const double y = frame::wrap(cell_hash(i, 2) - d * 0.008 * (cell_hash(i, 7) + 0.5), 1.0) * f.h;
        const double x = frame::wrap(cell_hash(i, 1) + d * 0.01 * (cell_hash(i, 6) - 0.5), 1.0) * f.w;
        const double r = f.u * (1 + 2.5 * cell_hash(i, 5));
        // A wide halo in the ember's own mix, then a small core that always takes the `hot`
        // colour. The core's radius has a floor of 0.4, so it does not vanish on small frames.
        bg_kit::soft_dot(s, c, x, y, 3 * r, a);
        frame::fill(s, at_alpha(hot, num::min(0.8 * a, 1.0)), scene::Circle{{x, y}, num::max(0.4 * r, 0.4)});
    }
    finish(s, f, bg, 0.85);
}

// Makes endless expansion out of one repeating phase: the rings sit evenly spaced along the
// journey and advance together by one spacing per phase cycle.
void draw_rings(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count(ctx, "rings", 1, 16);
    const Color ring = frame::col(ctx, "ring"), bg = frame::col(ctx, "bg");
    bg_kit::fill_v_gradient(s, frame::mix8(bg, frame::kWhite, 0.02), bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // One phase cycle takes 2 beats at speed 1, so a ring needs 2 × n beats from centre to
    // `reach`: 12 beats with 6 rings.
    const double phase = frame::fract(f.beats * (f.speed * 0.5)), reach = 0.85 * f.mx;
    const double base = 0.08 + 0.1 * f.intensity;
    for (std::uint32_t k = 0; k < n; ++k) {
        // When the phase falls from 1 to 0, ring k stands where ring k + 1 takes over, so no jump
        // shows. With 4 rings, ring 0 at phase 0.99 is at 0.2475, and after the reset ring 1 is at
        // 0.25.
        const double p = (phase + k) / n;
        if (p >= 1) continue;
        // Rising over the first quarter of the journey, then fading with the
        // square of the distance left.
        const double r = reach * p, a = num::clamp(base * (1 - p) * ((1 - p) * num::min(4 * p, 1.0)), 0.0, 1.0);
        // Drops rings still too small to see and those faded out. The alpha peaks at p = 0.25 with
        // 0.5625 × `base`; at full intensity the cut of 0.005 ends a ring at about 0.83 of the
        // reach.
        if (r <= 1 || a <= 0.005) continue;
        frame::stroke(s, num::max(0.4 * f.u * (1 - 0.5 * p), 0.6), at_alpha(ring, a),
                      scene::Circle{{f.cx, f.cy}, r});
    }
    finish(s, f, bg, 0.75);
}

// Builds the curtain from seven strands, each a column of soft dots over a narrow gradient strip.
// Neighbouring strands take slightly shifted phases, so the sway travels across the curtain.
void draw_veil(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color veil_a = frame::col(ctx, "veilA"), veil_b = frame::col(ctx, "veilB"), bg = frame::col(ctx, "bg");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, Color::black(), 0.5), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // An angle in radians, unlike the cycle counts multiplied by `kTau` elsewhere: at speed 1 the
    // main sway takes about 52 beats.
    const double a = f.speed * 0.12 * f.beats;
    const double b = 0.5 * std::sin(f.beats * (f.speed * 0.25) * kTau) + 0.5;
    const double k = 0.05 + f.intensity * (0.1 * b);
    // `q` is half the strip's width, about 1% of the frame's. `c` runs at 0.8 of the pace of `a`,
    // so the dots slide slowly against their strip.
    const double glow_r = 0.06 * f.w * (1 + 0.2 * b), q = 0.06 * f.w * 0.18, c = 0.8 * a;
    for (int i = 0; i <= 6; ++i) {
        const double u = i / 6.0;
        // The middle strand is the brightest.
        const double alpha = ((1 - 2 * std::fabs(u - 0.5)) * 0.5 + 0.5) * k;
        if (!(alpha > 0)) continue;
        // Strand centres are spread from 0.17 to 0.39 of the width, and the two sways add at most
        // 0.09 either way. The strips' centres therefore stay between 0.08 and 0.48, in the left
        // half of the frame.
        const double x = std::sin(a + 1.6 * u) * f.w * 0.06 + f.w * std::sin(3 * u + 0.6 * a) * 0.03 +
                         (f.w * (u - 0.5) * 0.22 + 0.28 * f.w);
        const Color g = frame::mix8(veil_a, veil_b, num::min(u, 1.0));
        // The dots sit in the middle of eight equal slices of the height, from 0.0625 to 0.9375. A
        // different count needs both of those constants changed. The 0.5 × j phase bends the
        // column.
        for (int j = 0; j < 8; ++j)
            bg_kit::soft_dot(s, g, x + f.w * 0.02 * std::sin(2 * u + c + 0.25 + 0.5 * j), (0.0625 + 0.125 * j) * f.h,
                             glow_r, 0.8 * alpha);
        frame::fill(s,
                    scene::LinearGradient{{0, 0},
                                          {0, f.h},
                                          {{0.0f, at_alpha(veil_a, num::min(alpha, 1.0))},
                                           {1.0f, at_alpha(veil_b, num::min(0.3 * alpha, 1.0))}}},
                    Rect{x - q, 0, x + q, f.h});
    }
    finish(s, f, bg, 0.8);
}

// The glow and the glints are placed from `yh`, the same height at which the gradient switches
// from sky to sea, so light and horizon move together with `level`.
void draw_tide(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color moon = frame::col(ctx, "moon"), sea = frame::col(ctx, "sea"), sky = frame::col(ctx, "sky");
    // The limits also keep the gradient's stops in rising order, strictly between its ends at 0
    // and 1.
    const double level = frame::clamped(ctx, "level", 0.3, 0.75), yh = level * f.h;
    flat(s, f, sky);
    // A sky lightened a touch towards the horizon, a hard edge there and a
    // sea darkening towards the bottom.
    flat(s, f,
         scene::LinearGradient{{0, 0},
                               {0, f.h},
                               {{0.0f, sky},
                                {static_cast<float>(num::max(level - 0.001, 0.0)), frame::mix8(sky, moon, 0.06)},
                                {static_cast<float>(level), sea},
                                {1.0f, frame::mix8(sea, Color::black(), 0.6)}}});
    push_screen_layer(s, f.w, f.h);
    const double b = 0.5 * std::sin(f.beats * (f.speed * 0.25) * kTau) + 0.5;
    bg_kit::soft_dot(s, moon, f.w / 2, yh, 0.14 * f.w * (1 + 0.1 * b), 0.1 + 0.1 * b * f.intensity);
    const double ph = f.beats * (f.speed * 0.5) * kTau, base = 0.06 + 0.12 * f.intensity;
    for (int k = 0; k < 22; ++k) {
        // The half step keeps the rows off both the horizon and the bottom edge: `v` runs from
        // about 0.023 to 0.977.
        const double v = (k + 0.5) / 22;
        // Each row flickers on its own: 1.3 × k shifts its phase, and v + 0.4 makes lower rows run
        // up to about three times as fast as the top one. The first factor dims the rows
        // downwards, to about 0.61 at the last.
        const double a =
            num::clamp((1 - 0.4 * v) * (base * (0.5 * std::sin(1.3 * k + ph * (v + 0.4)) + 0.5)), 0.0, 1.0);
        if (!(a > 0)) continue;
        // Glints widen towards the viewer and shimmer sideways.
        const double y = yh + (f.h - yh) * v, half = (0.02 + 0.14 * v) * f.w;
        // The shift is at most 1% of the width, while the shortest half length is about 2.3%, so
        // each glint still crosses the centre line.
        const double o = std::sin(0.5 * ph + k) * f.w * 0.01;
        frame::stroke(s, num::max(f.u * (0.3 + 0.6 * v), 0.6), at_alpha(moon, a),
                      scene::Line{{f.w / 2 - half + o, y}, {f.w / 2 + half + o, y}});
    }
    finish(s, f, Color::black(), 0.75);
}

// Computes one offset from the centre and uses it with both signs, which keeps the orbs exactly
// opposite each other at any angle.
void draw_orbit(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color orb_a = frame::col(ctx, "orbA"), orb_b = frame::col(ctx, "orbB"), bg = frame::col(ctx, "bg");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, Color::black(), 0.5), f.w, f.h);
    // One turn every 48 beats at speed 1, squashed into an ellipse on wide frames.
    const double r = f.mn * frame::clamped(ctx, "radius", 0.05, 0.45);
    // On a 1920 by 1080 frame this gives 0.5625. Square and tall frames keep a circle, and very
    // wide ones stop at 0.5, so the orbit never flattens into a line.
    const double squash = num::clamp(f.h / f.w, 0.5, 1.0);
    const double theta = (f.beats * f.speed / 48) * kTau;
    const double dx = r * std::cos(theta), dy = squash * r * std::sin(theta);
    const Point a{f.cx + dx, f.cy + dy}, b_pos{f.cx - dx, f.cy - dy};
    const double b = 0.5 * std::sin(f.beats * (f.speed * 0.25) * kTau) + 0.5;
    const double g = f.mx * (0.2 + 0.04 * b);
    // The two orbs brighten in turn.
    const double alpha_a = num::clamp(0.14 + 0.08 * b * f.intensity, 0.0, 1.0);
    // Uses 1 - b where the other orb uses b: at full intensity the pair goes from 0.22 and 0.12 to
    // 0.14 and 0.20.
    const double alpha_b = num::clamp(0.12 + 0.08 * (1 - b) * f.intensity, 0.0, 1.0);
    push_screen_layer(s, f.w, f.h);
    bg_kit::soft_dot(s, orb_a, a.x, a.y, g, alpha_a);
    bg_kit::soft_dot(s, orb_b, b_pos.x, b_pos.y, g, alpha_b);
    // Smaller, paler cores over the wide halos give each orb a bright centre; their alpha follows
    // the halo's, so both dim together.
    bg_kit::soft_dot(s, frame::mix8(orb_a, frame::kWhite, 0.3), a.x, a.y, 0.3 * g, 0.9 * alpha_a);
    bg_kit::soft_dot(s, frame::mix8(orb_b, frame::kWhite, 0.3), b_pos.x, b_pos.y, 0.3 * g, 0.9 * alpha_b);
    finish(s, f, bg, 0.82);
}

}  // namespace

// Each row joins a descriptor, its settings rows and its draw. The draws share one signature, so a
// row naming another member's draw would still compile; check the three parts together when adding
// or moving a row.
constexpr BackgroundMember kMembers[] = {
    {{"bg-foc-horizon", "Breathing Horizon",
      "A vast dark field with a faint band of horizon glow that very slowly inhales and exhales over several beats. "
      "Calm and grounding for long sessions.",
      kCategory, "#1e3a5f", kTagsHorizon},
     kHorizonFields, draw_horizon},
    {{"bg-foc-pool", "Color Pool",
      "A single deep radial pool of colour that very slowly shifts its hue and size, set in near-black. Hypnotic and "
      "steady for ambient long-form.",
      kCategory, "#3b2a6b", kTagsPool},
     kPoolFields, draw_pool},
    {{"bg-foc-dunes", "Dune Layers",
      "Overlapping smooth dark dune curves with a faint rim light, parallax-drifting at glacial speeds. Layered depth "
      "that stays calm behind text.",
      kCategory, "#1b2a3a", kTagsDunes},
     kDunesFields, draw_dunes},
    {{"bg-foc-eclipse", "Eclipse",
      "A dark disc ringed by a thin corona of light that brightens only fractionally on the beat. Minimal, focused and "
      "atmospheric.",
      kCategory, "#5a4a7a", kTagsEclipse},
     kEclipseFields, draw_eclipse},
    {{"bg-foc-bands", "Band Drift",
      "Wide horizontal soft-edged tonal bands sliding past each other at different glacial speeds. Quiet, layered "
      "motion that never distracts.",
      kCategory, "#24405a", kTagsBands},
     kBandsFields, draw_bands},
    {{"bg-foc-embers", "Ember Field",
      "A near-black field scattered with a handful of distant warm embers that slowly fade in and out. Sparse, cozy "
      "and very low-key.",
      kCategory, "#7a3a1a", kTagsEmbers},
     kEmbersFields, draw_embers},
    {{"bg-foc-rings", "Concentric Breath",
      "Extremely faint concentric rings expanding outward like very slow ripples on still water. Meditative and "
      "barely-there.",
      kCategory, "#1f4a4a", kTagsRings},
     kRingsFields, draw_rings},
    {{"bg-foc-veil", "Veil",
      "A single soft curtain of light, aurora-like but dimmer and far slower, swaying gently at one edge of a dark "
      "field.",
      kCategory, "#2a6a5a", kTagsVeil},
     kVeilFields, draw_veil},
    {{"bg-foc-tide", "Night Tide",
      "A barely-visible dark sea horizon with a slow specular moon-path shimmering on the water. Deeply calm for sleep "
      "and relax audio.",
      kCategory, "#2a4a6a", kTagsTide},
     kTideFields, draw_tide},
    {{"bg-foc-orbit", "Slow Orbit",
      "Two dim soft orbs slowly orbiting each other over minutes, their rotation gently beat-locked. Quiet celestial "
      "motion for deep work.",
      kCategory, "#3a4a7a", kTagsOrbit},
     kOrbitFields, draw_orbit},
};

// The span points at the constant table itself. It stays valid for the whole run, and can be used
// even while other globals are being initialised.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_focus
