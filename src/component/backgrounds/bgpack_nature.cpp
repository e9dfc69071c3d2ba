// The nature pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` and `intensity` as given (a negative
// speed runs the motion backwards; the beat pulse's period divides by
// max(speed, 0.01)), truncates its count setting into the draw's own range,
// and paints particles or light over a vertical two-colour gradient.
#include "component/backgrounds/bgpack_nature.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_nature {

namespace {

using frame::col;
using frame::Frame;
using scene::Affine;
using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Nature";

// Each row of kMembers names one of these tag arrays. They have static storage, so a descriptor
// that merely views its array stays valid for the whole run.
constexpr std::string_view kTagsRain[] = {"mood:melancholy", "mood:calm",    "energy:low", "format:music",
                                          "format:podcast",  "topic:nature", "topic:water"};
constexpr std::string_view kTagsPetals[] = {"mood:romantic", "mood:calm",    "energy:low", "format:music",
                                            "format:podcast", "topic:nature", "topic:love"};
constexpr std::string_view kTagsCaustics[] = {"mood:calm",      "mood:dreamy", "energy:low",  "format:music",
                                              "format:podcast", "topic:water", "topic:nature"};
constexpr std::string_view kTagsFireflies[] = {"mood:dreamy",    "mood:nostalgic", "energy:low",
                                               "format:music",   "format:podcast", "topic:nature"};
constexpr std::string_view kTagsSnow[] = {"mood:calm",    "mood:melancholy", "energy:low",
                                          "format:music", "format:podcast",  "topic:nature"};
constexpr std::string_view kTagsSunbeams[] = {"mood:uplifting", "mood:warm",      "energy:low",
                                              "format:music",   "format:podcast", "topic:nature"};
constexpr std::string_view kTagsLeaves[] = {"mood:nostalgic", "mood:warm",      "energy:mid",
                                            "format:music",   "format:podcast", "topic:nature"};
constexpr std::string_view kTagsBubbles[] = {"mood:calm",      "mood:playful", "energy:low",  "format:music",
                                             "format:podcast", "topic:water",  "topic:nature"};
constexpr std::string_view kTagsBamboo[] = {"mood:calm",    "mood:focused",   "energy:low",
                                            "format:music", "format:podcast", "topic:nature"};
constexpr std::string_view kTagsSunset[] = {"mood:warm",    "mood:romantic",  "energy:low",
                                            "format:music", "format:podcast", "topic:nature"};

// The first string of each row is the key that draw_rain_glass passes to col or count_floor.
// Renaming a key here means renaming it there too, and nothing at compile time ties the two. The
// draw holds the count to its own limits, 8 to 200, which are wider than the 20 and 160 given in
// the row.
constexpr auto kRainFields = frame::pack_fields(
    {0.7}, {color_row("glassTop", "Glass top", "#243447"), color_row("glassBottom", "Glass bottom", "#0e1822"),
            color_row("dropColor", "Raindrops", "#aecbe0"), color_row("mistColor", "Mist", "#cfe2ef"),
            slider_row("drops", "Streak count", "Style", 80, 20, 160, 5)});
constexpr auto kPetalFields = frame::pack_fields(
    {0.6}, {color_row("skyTop", "Sky top", "#fde7ef"), color_row("skyBottom", "Sky bottom", "#f7c9da"),
            color_row("petalA", "Petal A", "#f9b4cc"), color_row("petalB", "Petal B", "#ef88ad"),
            color_row("petalC", "Petal C", "#ffffff"), slider_row("petals", "Petal count", "Style", 70, 20, 160, 5)});
constexpr auto kCausticFields = frame::pack_fields(
    {0.7}, {color_row("deepTop", "Water top", "#0c5466"), color_row("deepBottom", "Water deep", "#031f2e"),
            color_row("caustic", "Caustic light", "#9bf6e6"), color_row("glow", "Surface glow", "#bdf3ff"),
            slider_row("cells", "Caustic density", "Style", 26, 10, 50, 2)});
constexpr auto kFireflyFields = frame::pack_fields(
    {0.8}, {color_row("duskTop", "Dusk top", "#1b2a4a"), color_row("duskBottom", "Meadow", "#0a1a12"),
            color_row("fly", "Firefly", "#eaff9a"), color_row("fly2", "Firefly warm", "#ffd96b"),
            slider_row("flies", "Firefly count", "Style", 60, 15, 140, 5)});
constexpr auto kSnowFields = frame::pack_fields(
    {0.6}, {color_row("skyTop", "Sky top", "#243b55"), color_row("skyBottom", "Sky bottom", "#0c1622"),
            color_row("snow", "Snow", "#f2f8ff"), slider_row("flakes", "Flake count", "Style", 110, 30, 200, 10)});
constexpr auto kSunbeamFields = frame::pack_fields(
    {0.7}, {color_row("fogTop", "Fog top", "#3a5a40"), color_row("fogBottom", "Fog floor", "#101c14"),
            color_row("ray", "Ray light", "#fff4cc"), slider_row("rays", "Ray count", "Style", 14, 5, 28, 1)});
constexpr auto kLeafFields = frame::pack_fields(
    {0.7}, {color_row("skyTop", "Sky top", "#f3c97b"), color_row("skyBottom", "Sky bottom", "#a8521f"),
            color_row("leafA", "Leaf A", "#e0632a"), color_row("leafB", "Leaf B", "#c9421d"),
            color_row("leafC", "Leaf C", "#f0a93c"), slider_row("leaves", "Leaf count", "Style", 55, 15, 130, 5)});
constexpr auto kBubbleFields = frame::pack_fields(
    {0.7}, {color_row("waterTop", "Water top", "#0e7490"), color_row("waterBottom", "Water deep", "#021620"),
            color_row("bubble", "Bubble", "#cdf4ff"), slider_row("bubbles", "Bubble count", "Style", 70, 20, 160, 5)});
constexpr auto kBambooFields = frame::pack_fields(
    {0.7}, {color_row("skyTop", "Sky top", "#cfe8c9"), color_row("skyBottom", "Sky haze", "#8fbf7e"),
            color_row("stalk", "Bamboo", "#1f3318"), color_row("grass", "Grass", "#33501f"),
            slider_row("stalks", "Stalk count", "Style", 16, 6, 30, 1)});
constexpr auto kSunsetFields = frame::pack_fields(
    {0.7}, {color_row("skyTop", "Sky top", "#27395e"), color_row("skyMid", "Sky mid", "#e0658a"),
            color_row("skyBottom", "Horizon", "#ffb347"), color_row("cloud", "Cloud", "#3a2440"),
            color_row("sun", "Sun glow", "#ffd27a"), slider_row("layers", "Cloud layers", "Style", 4, 2, 6, 1)});

// ---- Shared steps --------------------------------------------------------------------

// `speed` and `intensity` are used as configured.
constexpr frame::FrameRules kRules{};

// r(i, k): item i, property k.
double r(double i, double k) { return cell_hash(i, k); }

// v − trunc(v), plus 1 when negative: a fraction in [0, 1).
double wrap(double v) { return frame::wrap(v, 1.0); }

// A drifting item's height: as `phase` runs over [0, 1) it falls through
// `extent` pixels, starting `above` pixels above the top.
double fall_y(double phase, double extent, double above) { return extent * wrap(phase) - above; }

// k × speed × beats: a clock running k times as fast as the tempo.
double clock_at(const Frame& f, double k) { return k * f.speed * f.beats; }

// translate(x, y) · rotate(θ) · scale(1, k): a flat shape tumbling in place.
Affine tumble(double x, double y, double theta, double k) {
    const double c = std::cos(theta), s = std::sin(theta);
    // The first column is the plain rotated x axis and the second is the rotated y axis shortened
    // by k, so the squash acts along the shape's own length before it turns. With θ = 0 and k =
    // 0.5, a tip at (0, -s) lands at (x, y - 0.5 s).
    return {c, s, -k * s, k * c, x, y};
}

// The pointed outline of a petal or a leaf of half length `s`, its sides
// bulging by `bulge` × s about the point `lift` × s above its centre.
scene::Path blade(double s, double bulge, double lift) {
    scene::Path p;
    // Both sides are quadratic curves, which reach only halfway to their control point, so the
    // real half width is half the bulge. With bulge 0.9 each side passes 0.45 s from the axis. The
    // tips stay at ±s, which is what the callers' off-frame margins rely on.
    p.move_to(0, -s).quad_to(bulge * s, -lift * s, 0, s).quad_to(-bulge * s, -lift * s, 0, -s).close();
    return p;
}

using bg_kit::soft_dot;

}  // namespace

// ---- RainGlass -------------------------------------------------------------------------------

// The six mist glows: their place as fractions of the frame and their size in units.
struct MistGlow {
    // `size` is a diameter: the draw halves it before using it as a radius.
    double x, y, size;
};
// The loop in draw_rain_glass runs to a literal 6, so adding or removing a row means changing that
// bound as well.
constexpr MistGlow kMist[] = {
    {0.6400759749230929, 0.49725150574668076, 23.66919709853937},
    {0.4329500599833409, 0.5868077804167114, 21.551924950428656},
    {0.8328288425691426, 0.6138136092107743, 26.61190739966696},
    {0.655475244313493, 0.4842084195879579, 27.77147674765729},
    {0.5368003889307147, 0.5339175229921238, 22.0698811792754},
    {0.9880976093882055, 0.5319387619027112, 22.256213893095264},
};

// Paints back to front: gradient, mist, streaks with their beads, vignette. Positions come from
// the frame's beat count and from r(i, k), with nothing kept between calls, so a frame can be
// drawn on its own or out of order.
void draw_rain_glass(scene::Scene& s, const DrawCtx& ctx) {
    // Returning here, before a layer is pushed, keeps pushes and pops balanced on an empty canvas.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "drops", 8, 200);
    const Color drop = col(ctx, "dropColor"), mist = col(ctx, "mistColor"), bottom = col(ctx, "glassBottom");
    // The mist clock m and the sway clock leave out `speed`: they take five beats and two beats
    // per cycle whatever the setting. F, the fall clock, does scale with it.
    const double I = f.intensity, m = kTau * 0.2 * f.beats, F = 0.6 * f.speed * f.beats, sway = kPi * f.beats;
    const double p = f.clock.pulse(4);
    bg_kit::fill_v_gradient(s, col(ctx, "glassTop"), bottom, f.w, f.h);
    for (int i = 0; i < 6; ++i) {
        // The absolute sine moves a glow from its home down by at most 3 units and back, never
        // above it. Adding i, in radians, keeps the six out of step.
        const MistGlow& g = kMist[i];
        soft_dot(s, mist, f.w * g.x, f.h * g.y + 3 * f.u * std::fabs(std::sin(m + i)), f.u * g.size / 2,
                 0.05 + 0.04 * I);
    }
    // The streaks and beads go into a screen layer, which can only lighten what lies beneath. It
    // has to be popped before the vignette, whose darkening would otherwise be composited with the
    // streaks.
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // At intensity 1 the opacity runs from 0.18 to 0.58 for r from 0 to 1, and at intensity 0
        // it is half that. An intensity of -1 makes the first factor zero, and the next line then
        // skips the streak.
        const double a = (0.5 + 0.5 * I) * (0.18 + 0.4 * r(i, 5));
        if (a <= 0) continue;
        const double d = 0.5 * f.u * std::sin(sway + i), L = f.u * (3 + 9 * r(i, 2)), x = f.w * r(i, 1);
        // A streak leaves the bottom and comes back entirely above the top.
        const double y = fall_y(r(i, 4) + F * (0.4 + 1.2 * r(i, 3)), f.h + L, L);
        // The foot takes 0.6 of the sway that the head takes, so a streak tilts as it swings
        // instead of sliding sideways. The stroke's floor of 0.4 keeps thin streaks visible on
        // small canvases.
        const Point foot{x + 0.6 * d, y + L};
        frame::stroke(s, num::max(0.3 * f.u * (r(i, 6) + 0.4), 0.4), at_alpha(drop, num::min(a, 0.9)),
                      scene::Line{{x + d, y}, foot});
        // The bead at the foot swells by up to 60% at the start of the pulse and shrinks back as
        // the pulse decays.
        soft_dot(s, drop, foot.x, foot.y, f.u * (1 + 0.6 * p) * (0.6 + 0.6 * r(i, 7)), num::min(a, 0.8));
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.6);
}

// ---- Petals ----------------------------------------------------------------------------------

void draw_petals(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "petals", 8, 200);
    const Color palette[] = {col(ctx, "petalA"), col(ctx, "petalB"), col(ctx, "petalC")};
    const Color bottom = col(ctx, "skyBottom");
    // F drives both the fall and the spin, S the sideways sway and T the tumble. At speed 1 the
    // sway takes two beats per cycle, since S grows by π per beat. All three stop at speed 0.
    const double I = f.intensity, F = clock_at(f, 0.4), S = clock_at(f, kPi), T = clock_at(f, kTau * 0.6);
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), bottom, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Multiplying by 3 splits the hash into thirds, one per colour. The min with 2 keeps the
        // index inside the table should r return exactly 1, which would give 3.
        const Color& c = palette[num::min(num::sat<std::uint32_t>(3 * r(i, 9)), 2u)];
        const double a = (0.6 + 0.4 * I) * (0.4 + 0.5 * r(i, 7));
        // Petals too faint to notice are skipped before any path is built. At intensity 1 the
        // opacity starts at 0.4, so the cutoff matters only for strongly negative intensities.
        if (a <= 0.02) continue;
        const double size = f.u * (1 + 1.8 * r(i, 5));
        const double x = f.w * r(i, 1) + f.u * std::sin(S + 1.3 * i) * (3 + 4 * r(i, 4));
        // The centre runs from 4 units above the top to 4 units below the bottom. A petal reaches
        // at most 2.8 units from its centre, so it is out of sight when it wraps. At speed 1 a
        // petal with r(i, 2) = 0.5 covers 0.4 × 0.9 = 0.36 of the way per beat, a full fall in
        // about 2.8 beats.
        const double y = fall_y(r(i, 3) + F * (0.4 + r(i, 2)), f.h + 8 * f.u, 4 * f.u);
        // k stays between 0.35 and 0.9, so a petal seems to turn over without ever collapsing to a
        // line. The offset i gives each petal its own starting angle.
        const double theta = kTau * F * (1.5 + 2 * r(i, 6)) + i, k = 0.35 + 0.55 * std::fabs(std::sin(T + i));
        frame::fill(s, tumble(x, y, theta, k), at_alpha(c, num::min(a, 0.95)), blade(size, 0.9, 0.2));
    }
    vignette(s, bottom, f.w, f.h, 0.4);
}

// ---- Caustics --------------------------------------------------------------------------------

void draw_caustics(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "cells", 8, 60);
    const Color bottom = col(ctx, "deepBottom"), glow = col(ctx, "glow"), caustic = col(ctx, "caustic");
    // Q, the intensity factor, scales the opacity of the glows and also the strength of their
    // swelling on the pulse. It is 1 at intensity 1 and 0.5 at intensity 0.
    const double I = f.intensity, R = clock_at(f, 0.5), p = f.clock.pulse(3), Q = 0.5 + 0.5 * I;
    bg_kit::fill_v_gradient(s, col(ctx, "deepTop"), bottom, f.w, f.h);
    // A light wash over the upper half. Both stops use the glow colour and differ only in opacity,
    // so it fades out at mid height without a visible edge or a shift in hue.
    frame::fill(s,
                scene::LinearGradient{{0, 0},
                                      {0, f.h / 2},
                                      {{0.0f, at_alpha(glow, 0.28 * (0.6 + 0.4 * I))}, {1.0f, at_alpha(glow, 0)}}},
                Rect{0, 0, f.w, f.h / 2});
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // One wave, t, drives opacity here and radius below, so a glow grows as it brightens. At
        // intensity 1 the opacity moves between 0.1 and 0.45. The rate varies by item through r(i,
        // 3), so the glows drift out of step.
        const double t = 0.5 + 0.5 * std::sin(R * (1 + r(i, 3)) + i), a = Q * (0.1 + 0.35 * t);
        if (a <= 0.02) continue;
        // At intensity 1 the pulse enlarges a glow by up to 35%, on top of the 0.5 to 1.2 factor
        // that t contributes.
        const double radius = (1 + 0.35 * p * Q) * f.u * (3 + 7 * r(i, 4)) * (0.5 + 0.7 * t);
        // The wobble wraps: a glow whose home is near an edge jumps across the frame.
        const double x = f.w * wrap(r(i, 1) + 0.06 * std::sin(0.3 * R + i));
        // The vertical wobble runs at a different rate and offset from the horizontal one, so a
        // glow wanders along a curve and not back and forth on one line.
        const double y = f.h * wrap(r(i, 2) + 0.05 * std::cos(0.25 * R + 1.7 * i));
        soft_dot(s, caustic, x, y, radius, num::min(a, 0.7));
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.8);
}

// ---- Fireflies -------------------------------------------------------------------------------

void draw_fireflies(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "flies", 8, 160);
    const Color cool = col(ctx, "fly"), warm = col(ctx, "fly2"), bottom = col(ctx, "duskBottom");
    const double B = clock_at(f, 1), p = f.clock.pulse(5), Q = 0.5 + 0.5 * f.intensity;
    bg_kit::fill_v_gradient(s, col(ctx, "duskTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The hash sets where in its blink a firefly starts, and a second one sets its rate, 1 to
        // 2.5 radians per beat at speed 1, so the swarm does not blink in unison.
        const double t = 0.5 + 0.5 * std::sin(kTau * r(i, 4) + B * (1 + 1.5 * r(i, 3)));
        // The pulse lifts all the flies together while t keeps their own blink. At intensity 1 a
        // fly in its dark phase still reaches 0.5 at the start of the pulse, then falls back
        // towards 0.6 t.
        const double a = Q * (0.5 * p + 0.6 * t);
        // This also drops flies in the dark part of their blink: at intensity 1 with the pulse
        // spent, those with t of about 0.067 or less are not drawn.
        if (a <= 0.04) continue;
        const Color& c = r(i, 8) < 0.5 ? cool : warm;
        // The centre stays between 5% and 95% of the width and, by the next line, 15% and 95% of
        // the height, so unlike the falling items a firefly needs no wrapping.
        const double x = f.w * (0.5 + 0.45 * std::sin(2.1 * i + B * (0.3 + 0.4 * r(i, 1))));
        const double y = f.h * (0.55 + 0.4 * std::cos(1.3 * i + B * (0.25 + 0.3 * r(i, 2))));
        const double z = f.u * (0.8 + 1.2 * r(i, 5)) * (0.7 + 0.8 * a);
        // A wide, faint halo goes first and the small core over it. Both sizes follow z, which
        // grows with a, so a fly swells as it lights up.
        soft_dot(s, c, x, y, 2.4 * z, num::min(0.5 * a, 0.7));
        frame::fill(s, at_alpha(c, a), scene::Circle{{x, y}, num::max(0.45 * z, 0.4)});
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.85);
}

// ---- Snowfall --------------------------------------------------------------------------------

void draw_snowfall(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "flakes", 8, 200);
    const Color snow = col(ctx, "snow"), bottom = col(ctx, "skyBottom");
    const double F = clock_at(f, 0.35), S = clock_at(f, kTau * 0.4), Q = 0.5 + 0.5 * f.intensity;
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), bottom, f.w, f.h);
    // Near flakes (deep d) fall faster, sway wider and are larger and brighter.
    for (std::uint32_t i = 0; i < n; ++i) {
        // One hash, d, stands for depth and feeds opacity, sway, fall rate and size together.
        // Using separate hashes would break the link between big, bright and fast that gives the
        // parallax.
        const double d = r(i, 9), a = Q * (0.4 + 0.5 * d);
        if (a <= 0.03) continue;
        const double x = f.w * r(i, 1) + f.u * std::sin(S + 1.7 * i) * (1.5 + 4 * d);
        // The fall factor runs from 0.3 at d = 0 to 1.2 at d = 1, so the nearest flakes fall four
        // times as fast as the farthest. The margin of 2 units at each end hides the jump of the
        // core, whose radius is at most 0.6 × 2.2 = 1.32 units.
        const double y = fall_y(r(i, 3) + F * (0.3 + 0.9 * d), f.h + 4 * f.u, 2 * f.u);
        const double z = 0.6 * f.u * (0.4 + 1.8 * d);
        soft_dot(s, snow, x, y, 2 * z, num::min(0.4 * a, 0.5));
        frame::fill(s, at_alpha(snow, num::min(a, 0.95)), scene::Circle{{x, y}, num::max(z, 0.4)});
    }
    vignette(s, bottom, f.w, f.h, 0.7);
}

// ---- Sunbeams --------------------------------------------------------------------------------

void draw_sunbeams(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "rays", 4, 40);
    const Color ray = col(ctx, "ray"), bottom = col(ctx, "fogBottom");
    // The rays fan out from a source above the frame.
    const double ox = 0.22 * f.w, oy = -0.25 * f.h, L = 1.4 * (f.w + f.h);
    // g swings the whole fan together, one cycle in four beats at speed 1, while G makes the rays
    // shimmer separately.
    const double g = std::sin(clock_at(f, kTau * 0.25)), G = clock_at(f, kTau * 0.3), p = f.clock.pulse(3);
    // The pulse takes the brightness from 55% up to full. E scales the rays and the source glow
    // alike, so they brighten together.
    const double E = (0.55 + 0.45 * p) * (0.5 + 0.5 * f.intensity);
    bg_kit::fill_v_gradient(s, col(ctx, "fogTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Angles are in radians from the positive x axis, turning downward because y grows down.
        // The fan starts at 0.35 and spans up to 1.1; with 14 rays the last sits at 0.35 + 1.1 ×
        // 13 / 14 ≈ 1.37. The sweep adds at most 0.25 either way. hw is half a ray's angular
        // width, 0.014 to 0.038.
        const double c = 0.35 + 1.1 * i / n + 0.25 * g, hw = 0.004 + 0.02 * (0.5 + 1.2 * r(i, 2));
        const double strength = E * (0.05 + 0.1 * r(i, 3) + 0.06 * std::fabs(std::sin(G + i)));
        if (strength <= 0.01) continue;
        scene::Path wedge;
        // A thin triangle from the source. L is longer than the distance from the source to the
        // farthest corner of the frame, so the far edge of the wedge falls outside the picture.
        wedge.move_to(ox, oy)
            .line_to(ox + L * std::cos(c - hw), oy + L * std::sin(c - hw))
            .line_to(ox + L * std::cos(c + hw), oy + L * std::sin(c + hw))
            .close();
        // The gradient is centred on the source and reaches zero at L. A ray loses 60% of its
        // strength by 0.6 L, before the limits of 0.6 and 0.4 come into play.
        frame::fill(s,
                    scene::RadialGradient::centered({ox, oy}, static_cast<float>(L),
                                                    {{0.0f, at_alpha(ray, num::min(strength, 0.6))},
                                                     {0.6f, at_alpha(ray, num::min(0.4 * strength, 0.4))},
                                                     {1.0f, at_alpha(ray, 0)}}),
                    wedge);
    }
    s.pop_layer();
    // A broad glow centred 0.07 of the height above the top edge, below the point where the rays
    // meet. It comes after the pop, so it is painted over the rays normally and not screened.
    soft_dot(s, ray, ox, oy + 0.18 * f.h, 28 * f.u, 0.18 * E);
    vignette(s, bottom, f.w, f.h, 0.6);
}

// ---- AutumnLeaves ----------------------------------------------------------------------------

void draw_autumn_leaves(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "leaves", 8, 160);
    const Color palette[] = {col(ctx, "leafA"), col(ctx, "leafB"), col(ctx, "leafC")};
    const Color bottom = col(ctx, "skyBottom");
    const double I = f.intensity, F = clock_at(f, 0.45), S = clock_at(f, kPi);
    const double rib = num::max(0.25 * f.u, 0.4);
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), bottom, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // As with the petals, the hash picks one of three colours, and the min guards the index if
        // r returns 1.
        const Color& c = palette[num::min(num::sat<std::uint32_t>(3 * r(i, 9)), 2u)];
        const double a = (0.6 + 0.4 * I) * (0.55 + 0.4 * r(i, 7));
        if (a <= 0.03) continue;
        const double size = f.u * (1.4 + 2 * r(i, 5));
        const double x = f.w * r(i, 1) + f.u * std::sin(S + i) * (3 + 5 * r(i, 4));
        // The 4 unit margins cover the largest leaf, whose half length is 1.4 + 2 = 3.4 units, so
        // the wrap from bottom to top happens out of sight.
        const double y = fall_y(r(i, 3) + F * (0.4 + r(i, 2)), f.h + 8 * f.u, 4 * f.u);
        // The squash uses the sway clock S, and the absolute value halves its cycle, so at speed 1
        // a leaf flips over once per beat. k runs from 0.3 to 1, so a leaf is never fully edge-on.
        const double theta = 1.7 * i + kTau * F * (2 + 3 * r(i, 6)), k = 0.3 + 0.7 * std::fabs(std::sin(S + i + 0.5));
        const Affine at = tumble(x, y, theta, k);
        frame::fill(s, at, at_alpha(c, num::min(a, 0.95)), blade(size, 1, 0.1));
        // The rib shares the leaf's transform and spans from tip to tip, so it stays on the
        // midline through the spin and the squash. It has the leaf's colour too, and shows because
        // it adds opacity over a translucent fill.
        frame::stroke(s, at, rib, at_alpha(c, num::min(0.5 * a, 0.6)), scene::Line{{0, -size}, {0, size}});
    }
    vignette(s, bottom, f.w, f.h, 0.5);
}

// ---- Bubbles ---------------------------------------------------------------------------------

// The running integral, in beats since frame 0, of the tempo pulse
// (1 − phase)^k: each whole period adds period ÷ (k + 1), the current one
// the part of it already passed. It grows by at most one beat per beat, so
// a clock that adds it surges on the pulse and never runs backwards.
double pulse_integral(const frame::Tempo& clock, double k) {
    // Frames already spent in the current period. `clock.period` is a divisor below and must not
    // be zero.
    const double rest = std::fmod(clock.frame, clock.period);
    // Taking the remainder off first makes the quotient a whole number up to floating-point error,
    // and round removes that error. Rounding the plain quotient instead would count a period as
    // finished from its midpoint on.
    const double whole = std::round((clock.frame - rest) / clock.period);
    // Integrating (1 - x)^k from 0 to q gives (1 - (1 - q)^(k + 1)) / (k + 1). This line computes
    // the numerator; the division is shared with the whole periods on the return line. At the end
    // of a period it reaches 1, matching the step in `whole`, so the sum has no jump.
    const double passed = 1 - std::pow(1 - rest / clock.period, k + 1);
    // period / fpb turns periods into beats. With period = fpb = 30, k = 3 and frame 75: rest is
    // 15, whole is 2, passed is 1 - 0.5^4 = 0.9375, and the result is 2.9375 / 4 ≈ 0.73 beats.
    return clock.period / clock.fpb * (whole + passed) / (k + 1);
}

// Bubbles rise on a clock that already includes the pulse, so the beat changes their speed and not
// their size. The screen layer holds halo, rim and highlight, and is popped before the vignette.
void draw_bubbles(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "bubbles", 8, 200);
    const Color bubble = col(ctx, "bubble"), bottom = col(ctx, "waterBottom");
    const double Q = 0.5 + 0.5 * f.intensity;
    // The rise runs at 0.5 × speed per beat, surging by up to 0.8 Q of that
    // as the pulse decays: the surge is added to the clock, not scaled into
    // it, so the bubbles rise steadily however late in the song.
    const double R = 0.5 * f.speed * (f.beats + 0.8 * Q * pulse_integral(f.clock, 3));
    const double V = clock_at(f, kTau * 0.7);
    const double rim = num::max(0.3 * f.u, 0.4);
    bg_kit::fill_v_gradient(s, col(ctx, "waterTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = Q * (0.2 + 0.35 * r(i, 6));
        if (a <= 0.03) continue;
        const double b = f.u * (0.6 + 2.4 * r(i, 5));
        const double x = f.w * r(i, 1) + f.u * std::sin(V + 2 * i) * (1 + 2 * r(i, 4));
        // From 3 units below the bottom to 3 units above the top, then again below.
        const double y = f.h + 3 * f.u - (f.h + 6 * f.u) * wrap(r(i, 3) + R * (0.4 + 1.1 * r(i, 2)));
        // Three parts make a bubble: a faint halo, a thin rim and a highlight up and to the left.
        // The rim's radius is at most 3 units, the margin used for y above, so it has left the
        // frame when the bubble wraps.
        soft_dot(s, bubble, x, y, 1.6 * b, num::min(0.35 * a, 0.4));
        frame::stroke(s, rim, at_alpha(bubble, num::min(a, 0.7)), scene::Circle{{x, y}, num::max(b, 0.5)});
        // The highlight has 1.2 times the rim's opacity and so reads as a glint. Its offset and
        // radius scale with b, with a floor of 0.4 on the radius for tiny bubbles.
        frame::fill(s, at_alpha(bubble, num::min(1.2 * a, 0.85)),
                    scene::Circle{{x - 0.3 * b, y - 0.3 * b}, num::max(0.22 * b, 0.4)});
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.8);
}

// ---- BambooWind ------------------------------------------------------------------------------

void draw_bamboo_wind(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "stalks", 4, 40);
    const Color stalk = col(ctx, "stalk"), grass = col(ctx, "grass"), bottom = col(ctx, "skyBottom");
    const double u = f.u, g = f.clock.pulse(2.5);
    // One wind bends everything: a gust on the beat over a slow swell.
    const double wind = (0.6 * g + 0.4 * (0.5 + 0.5 * std::sin(clock_at(f, kTau * 0.3)))) * (0.5 + 0.5 * f.intensity);
    // Separate clocks for grass, canes and leaves, at 0.5, 0.4 and 0.6 cycles per beat at speed 1,
    // keep the three from swaying in lockstep even though they share `wind`.
    const double Gs = clock_at(f, kTau * 0.5), A = clock_at(f, kTau * 0.4), Lf = clock_at(f, kTau * 0.6);
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), bottom, f.w, f.h);
    for (int j = 0; j < 70; ++j) {
        // f.w is a double, so the division by 70 keeps its fraction. The blades stand at even
        // steps, each moved right by up to 2 units so that the row does not look regular.
        const double bx = f.w * j / 70 + 2 * u * r(j, 1), bh = u * (10 + 14 * r(j, 2));
        // The blade's own sway goes both ways, while the wind part pushes to the right for
        // intensities above -1. At full wind it adds 3 to 6 units at the tip.
        const double B = 1.5 * u * std::sin(Gs + j) + u * wind * (3 + 3 * r(j, 3));
        // This local hides the blade() function inside the loop, so the petal outline cannot be
        // called by that name here.
        scene::Path blade;
        // The base stays fixed, 0.8 units wide, the control points take half the bend and the tip
        // all of it. The two sides have controls at different heights, 0.6 and 0.5 of the blade.
        blade.move_to(bx - 0.4 * u, f.h)
            .quad_to(bx + 0.5 * B, f.h - 0.6 * bh, bx + B, f.h - bh)
            .quad_to(bx + 0.5 * B, f.h - 0.5 * bh, bx + 0.4 * u, f.h)
            .close();
        frame::fill(s, at_alpha(grass, num::min(0.25 + 0.2 * r(j, 4), 0.6)), blade);
    }
    // The divisor must stay a floating-point 255.0: with integers 230 / 255 would be 0 and the
    // leaves would vanish.
    const Color leaf = at_alpha(stalk, 230 / 255.0);
    for (std::uint32_t k = 0; k < n; ++k) {
        // Each cane stands near the middle of its own slot, shifted by up to 2 units either way.
        // On a frame 1920 wide with 16 canes the slots are 120 wide and the first centre is at 60.
        // Tops lie 5% to 25% of the way down.
        const double sx = f.w * (k + 0.5) / n + 4 * u * (r(k, 5) - 0.5), ty = f.h * (0.05 + 0.2 * r(k, 8));
        const double B = 2.5 * u * std::sin(A + 1.3 * k) + u * wind * (5 + 5 * r(k, 7));
        scene::Path cane;
        // The foot is fixed and the tip moves by B, with the control point midway in height and in
        // bend.
        cane.move_to(sx, f.h).quad_to(sx + 0.5 * B, (ty + f.h) / 2, sx + B, ty);
        frame::stroke(s, num::max(1.6 * u * (1 + r(k, 6)), 1.0), stalk, cane);
        // The leaves hang at the tip and at 5 and 10 units below it. The shares 1, 0.85 and 0.7 of
        // B make the lower points lean less, so the leaves roughly follow the cane as it moves.
        const Point hangs[] = {{sx + B, ty}, {sx + 0.85 * B, ty + 5 * u}, {sx + 0.7 * B, ty + 10 * u}};
        for (std::uint32_t m = 0; m < 3; ++m) {
            // The sign alternates sides by k + m: cane 0 has its leaves right, left, right, and
            // cane 1 left, right, left. Lengths use the same sum, so leaf 1 of one cane is as long
            // as leaf 0 of the next.
            const double len = u * (4 + 3 * r(k + m, 9)), sigma = (k + m) % 2 == 0 ? 1 : -1;
            const double flutter = u * std::sin(Lf + k + m) + 0.3 * B;
            const Point p = hangs[m];
            scene::Path path;
            // The outline leaves the hanging point, rises to a tip half a length higher and
            // returns by a lower curve, the gap between the curves giving the leaf its width. The
            // flutter moves the tip and controls but not the hanging point, so the leaf stays
            // attached.
            path.move_to(p)
                .quad_to(p.x + 0.5 * sigma * len + flutter, p.y - 0.3 * len, p.x + sigma * len + flutter,
                         p.y - 0.5 * len)
                .quad_to(p.x + 0.5 * sigma * len + flutter, p.y + 0.6 * u, p.x, p.y)
                .close();
            frame::fill(s, leaf, path);
        }
    }
    vignette(s, bottom, f.w, f.h, 0.45);
}

// ---- CloudSunset -----------------------------------------------------------------------------

void draw_cloud_sunset(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count_floor(ctx, "layers", 2, 8);
    const Color top = col(ctx, "skyTop"), bottom = col(ctx, "skyBottom"), sun = col(ctx, "sun");
    const Color cloud = col(ctx, "cloud");
    const double I = f.intensity, b = std::sin(clock_at(f, kTau * 0.5));
    // The sun's size swings from 1 up to 1.25 at intensity 1, one breath in two beats at speed 1.
    const double S = 1 + 0.25 * (0.5 + 0.5 * b) * (0.5 + 0.5 * I);
    bg_kit::fill_v_gradient(s, top, bottom, f.w, f.h);
    // The middle colour is laid over the two-colour base, at about 0.85 opacity halfway down. It
    // fades to nothing at both edges, where the base colours show unchanged.
    frame::fill(s,
                scene::LinearGradient{{0, 0},
                                      {0, f.h},
                                      {{0.0f, at_alpha(top, 0)},
                                       {0.5f, at_alpha(col(ctx, "skyMid"), 217 / 255.0)},
                                       {1.0f, at_alpha(bottom, 0)}}},
                Rect{0, 0, f.w, f.h});
    push_screen_layer(s, f.w, f.h);
    // The wide glow follows intensity; the small one keeps a fixed opacity, so a sun remains at
    // low intensity. Both grow with S about the same centre.
    soft_dot(s, sun, 0.5 * f.w, 0.72 * f.h, 38 * f.u * S, 0.4 * (0.6 + 0.4 * I));
    soft_dot(s, sun, 0.5 * f.w, 0.72 * f.h, 14 * f.u * S, 0.6);
    s.pop_layer();
    // Far layers first: nearer ones sit lower, drift faster and are larger and denser.
    for (std::uint32_t l = 0; l < n; ++l) {
        // t runs from 0 for the farthest layer to 1 for the nearest: with 4 layers 0, 0.33, 0.67
        // and 1. The max keeps the divisor from being zero if a single layer were allowed.
        const double t = static_cast<double>(l) / num::max(n - 1, 1u);
        const double yl = f.h * (0.3 + 0.5 * t), drift = clock_at(f, 1) * (0.04 + 0.05 * t), grow = 0.6 + 0.8 * t;
        const Color puff_colour = at_alpha(cloud, num::min(0.9 * (0.55 + 0.35 * t), 0.95));
        const std::uint32_t puffs = l + 5;
        for (std::uint32_t j = 0; j < puffs; ++j) {
            // A distinct hash row for each puff. A layer has at most 7 + 5 = 12 puffs, well below
            // 31, so rows of different layers do not overlap. Raising the layer limit past 27
            // would break that.
            const double q = 31.0 * l + j;
            // The puffs scroll right and come back in from beyond the left edge.
            const double x = 1.4 * f.w * wrap(drift + static_cast<double>(j) / puffs + 0.2 * r(q, 1)) - 0.2 * f.w;
            const double y = yl + 6 * f.u * (r(q, 2) - 0.5);
            // The circle is centred on the origin so that the 0.42 flattens it about its own
            // centre before it is moved to (x, y). Scaling a circle already placed at y would
            // shift its height as well.
            frame::fill(s, Affine{1, 0, 0, 0.42, x, y}, puff_colour,
                        scene::Circle{{0, 0}, f.u * (10 + 14 * r(q, 3)) * grow});
        }
    }
    // The vignette uses the top colour here, where the other draws use the bottom one. The bottom
    // is the bright horizon, orange by default, and would tint the edges instead of darkening
    // them.
    vignette(s, top, f.w, f.h, 0.55);
}

// ---- The pack ---------------------------------------------------------------------------------

namespace {

// Each row joins a descriptor, its settings and the draw that reads them. The draw finds its
// settings by string key, so pairing it with another member's fields would still compile but leave
// it asking for keys that are not there.
constexpr BackgroundMember kMembers[] = {
    {{"bg-nat-rain-glass", "Rain on Glass",
      "Streaking raindrops trickle down a misty windowpane; fall speed rides the tempo and drips ripple on the beat.",
      kCategory, "#5b7a99", kTagsRain},
     kRainFields, draw_rain_glass},
    {{"bg-nat-petals", "Falling Petals",
      "Cherry-blossom petals drift down and sway on the breeze, their sway timed to the tempo.", kCategory, "#f6a5c0",
      kTagsPetals},
     kPetalFields, draw_petals},
    {{"bg-nat-caustics", "Underwater Caustics",
      "Rippling webs of light dance over a blue-green depth, the ripples pulsing on the beat.", kCategory, "#2dd4bf",
      kTagsCaustics},
     kCausticFields, draw_caustics},
    {{"bg-nat-fireflies", "Fireflies Meadow",
      "Glowing fireflies drift and blink across a dusk gradient, their flicker synced to the beat.", kCategory,
      "#d9f99d", kTagsFireflies},
     kFireflyFields, draw_fireflies},
    {{"bg-nat-snowfall", "Snowfall",
      "Snowflakes drift down through a cold winter haze, density and sway tied to the tempo.", kCategory, "#dbeafe",
      kTagsSnow},
     kSnowFields, draw_snowfall},
    {{"bg-nat-sunbeams", "Sunbeams", "God-rays sweep slowly through a soft fog, their brightness pulsing on the beat.",
      kCategory, "#fde68a", kTagsSunbeams},
     kSunbeamFields, draw_sunbeams},
    {{"bg-nat-autumn-leaves", "Autumn Leaves",
      "Warm leaves tumble and spin as they fall across a golden-hour sky, spin rate tied to the tempo.", kCategory,
      "#e07b39", kTagsLeaves},
     kLeafFields, draw_autumn_leaves},
    {{"bg-nat-bubbles", "Bubbling Water", "Bubbles rise through deep water, surging faster on every beat.", kCategory,
      "#38bdf8", kTagsBubbles},
     kBubbleFields, draw_bubbles},
    {{"bg-nat-bamboo-wind", "Bamboo Wind",
      "Silhouette bamboo stalks and grass sway in wind gusts that pulse with the beat.", kCategory, "#3f6212",
      kTagsBamboo},
     kBambooFields, draw_bamboo_wind},
    {{"bg-nat-cloud-sunset", "Cloud Drift Sunset",
      "Layered clouds drift across a gradient sunset while the warm glow breathes with the tempo.", kCategory,
      "#fb7185", kTagsSunset},
     kSunsetFields, draw_cloud_sunset},
};

}  // namespace

// The span views the constant table above, so it stays valid for the whole run and callers have
// nothing to free.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_nature
