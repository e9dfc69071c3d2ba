// The liquid pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` and `intensity` as given and runs on the
// song's beat clock; the moving parts sit in a full-frame layer (Screen, or
// Multiply for the ink and the watercolour) that is popped before the
// vignette.
#include "component/backgrounds/bgpack_liquid.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/push_blend.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_liquid {

namespace {

using frame::col;
using frame::Frame;
using frame::mix8;
using frame::number;
using scene::Color;
using scene::Point;
using scene::Rect;

// Paints ten animated backgrounds, each computed afresh from the context, so a frame depends on
// the clock, the settings and the canvas and on nothing kept from an earlier call. Each draw
// returns on an empty canvas, reads its Frame through kRules, looks its settings up by id, paints
// a base, and then places shapes whose differences come from the item index and mostly from h().
// Because those hashes take only the item and a property number, a shape keeps its character from
// frame to frame while the beat count moves it. The table at the end joins descriptor, settings
// and draw, and members() hands it out.
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Liquid";

constexpr std::string_view kTagsPlasma[] = {"mood:dreamy", "mood:warm", "energy:mid", "format:music",
                                            "topic:abstract"};
constexpr std::string_view kTagsMetaballs[] = {"mood:playful", "mood:dreamy", "energy:mid", "format:music",
                                               "topic:abstract"};
constexpr std::string_view kTagsInk[] = {"mood:melancholy", "mood:mysterious", "energy:low",    "format:music",
                                         "format:podcast",  "topic:water",     "topic:abstract"};
constexpr std::string_view kTagsOil[] = {"mood:dreamy",    "mood:mysterious", "energy:mid",
                                         "format:music",   "topic:abstract",  "topic:tech"};
constexpr std::string_view kTagsMarble[] = {"mood:elegant",   "mood:calm",     "energy:low",    "format:music",
                                            "format:podcast", "topic:luxury",  "topic:abstract"};
constexpr std::string_view kTagsLava[] = {"mood:warm", "mood:aggressive", "energy:mid", "format:music",
                                          "topic:abstract"};
constexpr std::string_view kTagsChrome[] = {"mood:elegant", "mood:focused", "energy:mid",
                                            "format:music", "topic:tech",   "topic:luxury"};
constexpr std::string_view kTagsWatercolor[] = {"mood:calm",    "mood:warm",      "energy:low",
                                                "format:music", "format:podcast", "topic:abstract"};
constexpr std::string_view kTagsGooey[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music",
                                           "topic:abstract"};
constexpr std::string_view kTagsAurora[] = {"mood:dreamy",    "mood:calm",    "energy:low",    "format:music",
                                            "format:podcast", "topic:nature", "topic:abstract"};

// The number in the first braces is the intensity default, and speed is left to pack_fields. The
// ids are the strings the draw passes to col(), number() or count_floor(), so renaming one here
// means renaming it there too. The slider gives the default, the lowest and highest value and the
// step.
constexpr auto kPlasmaFields = frame::pack_fields(
    {0.6}, {color_row("plasmaA", "Plasma A", "#7c3aed"), color_row("plasmaB", "Plasma B", "#06b6d4"),
            color_row("plasmaC", "Plasma C", "#ec4899"), color_row("bgColor", "Backdrop", "#0a0418"),
            slider_row("cells", "Detail", "Style", 9, 4, 16, 1)});
constexpr auto kMetaballFields = frame::pack_fields(
    {0.7}, {color_row("ballA", "Blob A", "#22d3ee"), color_row("ballB", "Blob B", "#818cf8"),
            color_row("ballC", "Blob C", "#f472b6"), color_row("bgColor", "Backdrop", "#070512"),
            slider_row("size", "Blob size", "Layout", 46, 20, 90, 1)});
constexpr auto kInkFields = frame::pack_fields(
    {0.8}, {color_row("waterColor", "Water", "#e7e2d6"), color_row("inkA", "Ink A", "#11131c"),
            color_row("inkB", "Ink B", "#2b1d4e"), slider_row("blooms", "Cloud count", "Layout", 9, 4, 14, 1)});
constexpr auto kOilFields = frame::pack_fields(
    {0.7}, {color_row("sheenA", "Sheen A", "#f472b6"), color_row("sheenB", "Sheen B", "#22d3ee"),
            color_row("sheenC", "Sheen C", "#a3e635"), color_row("sheenD", "Sheen D", "#fbbf24"),
            color_row("bgColor", "Base", "#0b0f14")});
// The draw divides the beat count by `turns`, so a larger value is slower: at speed 1 the default
// 24 takes 24 beats for one full rotation.
constexpr auto kMarbleFields = frame::pack_fields(
    {0.6}, {color_row("stone", "Stone", "#1b2430"), color_row("veinA", "Vein A", "#e2e8f0"),
            color_row("veinB", "Vein B", "#7dd3fc"), slider_row("turns", "Beats / turn", "Motion", 24, 8, 64, 1)});
constexpr auto kLavaFields = frame::pack_fields(
    {0.8}, {color_row("hot", "Hot core", "#fde047"), color_row("lavaA", "Lava A", "#f97316"),
            color_row("lavaB", "Lava B", "#dc2626"), color_row("bgTop", "Backdrop top", "#1a0606"),
            color_row("bgBottom", "Backdrop bottom", "#0a0202"),
            slider_row("size", "Blob size", "Layout", 40, 18, 80, 1)});
constexpr auto kChromeFields = frame::pack_fields(
    {0.7}, {color_row("metalLo", "Metal low", "#0f172a"), color_row("metalHi", "Metal high", "#cbd5e1"),
            color_row("tint", "Tint", "#60a5fa"), color_row("highlight", "Highlight", "#ffffff")});
constexpr auto kWatercolorFields = frame::pack_fields(
    {0.5}, {color_row("paper", "Paper", "#fdf6ec"), color_row("washA", "Wash A", "#fca5a5"),
            color_row("washB", "Wash B", "#a5b4fc"), color_row("washC", "Wash C", "#86efac"),
            color_row("washD", "Wash D", "#fcd34d")});
constexpr auto kGooeyFields = frame::pack_fields(
    {0.8}, {color_row("gooA", "Goo A", "#f472b6"), color_row("gooB", "Goo B", "#fb923c"),
            color_row("gooC", "Goo C", "#4ade80"), color_row("bgColor", "Backdrop", "#120a1e"),
            slider_row("size", "Blob size", "Layout", 34, 16, 60, 1)});
constexpr auto kAuroraFields = frame::pack_fields(
    {0.7}, {color_row("ribA", "Ribbon A", "#34d399"), color_row("ribB", "Ribbon B", "#818cf8"),
            color_row("ribC", "Ribbon C", "#f472b6"), color_row("bgTop", "Backdrop top", "#050a16"),
            color_row("bgBottom", "Backdrop bottom", "#0a0518")});

// ---- Shared steps --------------------------------------------------------------------

// `speed` and `intensity` are used as configured.
constexpr frame::FrameRules kRules{};

// h(i, k): item i, property k.
double h(double i, double k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// The song's beat pulse (1 − beat phase)^k, one period per beat.
double song_pulse(const Frame& f, double k) { return beat_pulse(f.clock.frame, f.clock.fpb, k); }

// A colour cycling through `palette` as p runs over [0, 1): between colour
// k = floor(n p) and the next one (wrapping), mixed by the fraction. The
// index is kept to the palette, so a p that rounds up to 1 gives the first
// colour again instead of reading past the end.
Color cycle_color(std::span<const Color> palette, double p) {
    // The palette must hold at least one colour, since both n - 1 and the modulo need n > 0. With
    // three colours, p = 0.5 gives q = 1.5 and so k = 1, halfway between the second and third.
    // With p = 0.9, q = 2.7 mixes the third colour 70% towards the first, which closes the cycle
    // without a jump.
    const std::size_t n = palette.size();
    const double q = static_cast<double>(n) * p;
    const std::size_t k = num::min(num::sat<std::size_t>(std::floor(q)), n - 1);
    return mix8(palette[k], palette[(k + 1) % n], clamp01(q - static_cast<double>(k)));
}

// The fill of a band that fades out at both ends of the gradient line from
// `a` to `b`, at `alpha` (already 8-bit) in the middle.
scene::LinearGradient faded_band(Point a, Point b, const Color& color, double alpha) {
    // The outer stops keep the colour and drop only its alpha, so the band fades out without
    // drifting to another hue on the way.
    return {a, b, {{0.0f, at_alpha(color, 0)}, {0.5f, at_alpha(color, alpha)}, {1.0f, at_alpha(color, 0)}}};
}

// A radial blob whose stop alphas are each `strength` times a factor, kept
// to at most 1 and quantised.
void graded_blob(scene::Scene& s, const Color& color, double x, double y, double radius, double strength,
                 const float (&offsets)[3], const double (&factors)[3]) {
    // The three offsets must ascend and stay below 1, because the fixed last stop at 1 brings the
    // alpha to 0 and leaves no rim. A strength of 0.5 with factors 1, 0.55 and 0.15 gives alphas
    // of 0.5, 0.275 and 0.075 before quantising.
    const scene::ColorStop stops[] = {{offsets[0], at_alpha(color, num::min(strength * factors[0], 1.0))},
                                      {offsets[1], at_alpha(color, num::min(strength * factors[1], 1.0))},
                                      {offsets[2], at_alpha(color, num::min(strength * factors[2], 1.0))},
                                      {1.0f, at_alpha(color, 0)}};
    radial_blob(s, stops, x, y, radius);
}

// Opens a layer that the caller has to pop. Multiply can only darken what lies below, which is why
// the two users of it start from a light base.
void push_multiply(scene::Scene& s, const Frame& f) { util::push_blend(s, scene::Mix::Multiply, 1.0f, f.w, f.h); }

}  // namespace

std::vector<scene::Point> marble_arm_points(std::int32_t lo, std::int32_t hi, std::int32_t n, double r0,
                                            double unit, double phase, double sweep, double cx, double cy) {
    std::vector<scene::Point> points;
    // Both checks come before the reserve and the division: a reversed range would give a negative
    // size, and n = 0 would divide by zero.
    if (lo > hi || n == 0) return points;
    // The count is taken in 64 bits, as is the loop index, because hi - lo + 1 can exceed 32 bits
    // and an index of 32 bits could not step past the largest hi.
    points.reserve(static_cast<std::size_t>(std::int64_t{hi} - lo + 1));
    const double divisor = n;
    for (std::int64_t i = lo; i <= hi; ++i) {
        const double v = static_cast<double>(i) / divisor;
        // Radius and angle both grow linearly with v, which makes the turns evenly spaced. For i =
        // 10 and n = 20, v is 0.5, so the point lies 27.5 units beyond r0 after half the sweep.
        const double radius = r0 + v * unit * 55;
        const double angle = phase + v * sweep * kTau;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return points;
}

// ---- PlasmaField ------------------------------------------------------------------------

void draw_plasma_field(scene::Scene& s, const DrawCtx& ctx) {
    // Leaves before any layer is pushed, so the early return cannot unbalance the push and pop
    // below. The other draws open the same way.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bgColor");
    const Color palette[] = {col(ctx, "plasmaA"), col(ctx, "plasmaB"), col(ctx, "plasmaC")};
    const std::uint32_t n = frame::count_floor(ctx, "cells", 4, 16);
    fill_frame(s, bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // At speed 1 t advances by 1 in four beats. It is used as an angle in radians below, so the
    // plasma waves take many beats to repeat.
    const double I = f.intensity, t = f.beats * (f.speed * 0.25);
    const double L = clamp01(0.18 + I * 0.45);
    // The radius shrinks as the grid gets finer, so neighbouring blobs keep overlapping: nine
    // cells give 1.4 / 9 * 100, about 15.6 times f.u. The pulse adds at most a quarter of the
    // intensity on the beat.
    const double R = num::max((1 + song_pulse(f, 3) * I * 0.25) * (f.u * (1.4 / n) * 100), 1.0);
    if (L > 0 && R > 0.5) {
        for (std::uint32_t i = 0; i < n; ++i) {
            for (std::uint32_t j = 0; j < n; ++j) {
                // Samples at cell centres, with i running down the frame and j across it. For n =
                // 9 the first centre is at 0.5 / 9, about 0.056, so no blob is centred on an edge.
                const double v = (i + 0.5) / n, u = (j + 0.5) / n;
                // Four waves run vertically, horizontally and along the two diagonals, each at its
                // own rate or phase. Each lies in -1..1, so the sum stays within -4..4, which the
                // scaling in the next step relies on.
                const double sum = std::cos(6 * v - 0.8 * t) + std::sin(t + 6 * u) + std::sin(1.3 * t + 4 * (v + u)) +
                                   std::cos(5 * (u - v) - t);
                // The sum is brought to 0..1 first, so a sum of 2 becomes 0.75. The slow term then
                // shifts the whole field through the palette, once round in 80 beats at speed 1,
                // and the wrap brings the result back into the range cycle_color expects.
                const double p = frame::wrap(0.05 * t + (sum * 0.25 * 0.5 + 0.5), 1.0);
                frame::soft_blob(s, cycle_color(palette, p), u * f.w, v * f.h, R, L);
            }
        }
    }
    // The layer has to close before the vignette: inside a Screen layer a dark edge would add next
    // to nothing.
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.6);
}

// ---- MetaballBlobs ------------------------------------------------------------------------

void draw_metaball_blobs(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bgColor");
    const Color palette[] = {col(ctx, "ballA"), col(ctx, "ballB"), col(ctx, "ballC")};
    const double size = number(ctx, "size"), I = f.intensity;
    fill_frame(s, bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double t = f.beats * (f.speed * 0.3), P = song_pulse(f, 4);
    for (int i = 0; i < 7; ++i) {
        // The factor 0.5 turns the size setting from a diameter into a radius. With size 46 and
        // hashes of 0.5 the radius rests at 23 times f.u, and at intensity 0.7 it swells on the
        // beat by 0.7 * 0.4 = 28%, to about 29.4.
        const double r = f.u * (size * (0.7 + 0.6 * h(i, 6))) * 0.5 * (1 + I * P * (0.25 + 0.3 * h(i, 5)));
        // The centre stays between 20% and 80% of the frame on both axes. Hashed start angles
        // spread the blobs out, and separate hashed rates for x and y keep a blob from simply
        // circling.
        const double x = (30 * std::sin(kTau * h(i, 3) + t * (1 + 2.5 * h(i, 1))) + 50) / 100 * f.w;
        const double y = (30 * std::cos(kTau * h(i, 4) + t * (1 + 2.5 * h(i, 2))) + 50) / 100 * f.h;
        const Color& c = palette[i % 3];
        // The wide middle stop is what makes blobs appear to merge: where two soft skirts overlap,
        // Screen adds their light into a bridge between the cores.
        const scene::ColorStop stops[] = {
            {0.0f, at_alpha(c, 0.9)}, {0.55f, at_alpha(c, 0.4)}, {1.0f, at_alpha(c, 0)}};
        radial_blob(s, stops, x, y, num::max(r, 1.0));
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.7);
}

// ---- InkDiffusion ----------------------------------------------------------------------------

void draw_ink_diffusion(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color water = col(ctx, "waterColor"), ink_a = col(ctx, "inkA"), ink_b = col(ctx, "inkB");
    const std::uint32_t n = frame::count_floor(ctx, "blooms", 4, 14);
    bg_kit::fill_diag_gradient(s, water, mix8(water, Color::rgb8(180, 178, 168), 0.5), f.w, f.h);
    push_multiply(s, f);
    const double I = f.intensity, two_beats = 2 * f.clock.fpb;
    // Falls from 1 to 0 over two beats and then jumps back to 1. With 30 frames per beat, frame 45
    // gives 1 - 45 / 60 = 0.25 and frame 60 starts again at 1. The beat length must not be zero.
    const double m = 1 - std::fmod(f.clock.frame, two_beats) / two_beats;
    const double t = f.beats * (f.speed * 0.2) * 0.4;
    for (std::uint32_t i = 0; i < n; ++i) {
        // All clouds burst together but settle at their own pace, since the exponent runs from 2
        // to 3.5. Halfway through, at m = 0.5, the slowest still has 0.25 of the burst and the
        // quickest about 0.09.
        const double P = std::pow(m, 2 + 1.5 * h(i, 9));
        // Clouds rest at 0.35 and darken with the burst: intensity 0.8 gives 0.67 at its peak. The
        // cap of 0.85 matters only for intensities above 1.06, and a result of 0 is possible only
        // when intensity is negative.
        const double Q = num::clamp(0.35 + I * P * 0.4, 0.0, 0.85);
        if (Q <= 0) continue;
        const double breathing = (0.5 * std::sin(t + h(i, 7)) + 0.5) * 0.5 + 0.6;
        const double radius = num::max(f.u * (14 + 22 * h(i, 3)) * 0.5 * (I * P * 0.7 + breathing), 1.0);
        // Position depends on the index alone, so changing the cloud count adds or removes clouds
        // at the end without moving the others. The inks alternate by parity.
        graded_blob(s, i % 2 == 0 ? ink_a : ink_b, h(i, 1) * f.w, h(i, 2) * f.h, radius, Q, {0.0f, 0.4f, 0.8f},
                    {1, 0.55, 0.15});
    }
    s.pop_layer();
    vignette(s, ink_a, f.w, f.h, 0.4);
}

// ---- OilSlick ---------------------------------------------------------------------------------

void draw_oil_slick(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bgColor");
    const Color palette[] = {col(ctx, "sheenA"), col(ctx, "sheenB"), col(ctx, "sheenC"), col(ctx, "sheenD")};
    fill_frame(s, bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double t = f.beats * (f.speed * 0.12);
    // The half-thickness swings between 8 and 28 times f.u once every two beats. It follows the
    // beat count directly, so the speed setting changes the drift and the colours but not this
    // breathing.
    const double B = f.u * (10 * std::sin(f.beats * 0.5 * kTau) + 18);
    // Quantised here because faded_band takes its alpha as already 8-bit.
    const double A = qa(clamp01(0.12 + f.intensity * 0.3));
    for (int i = 0; i < 10; ++i) {
        const double fi = i / 10.0;
        // Bands sit a tenth of the colour cycle apart. At t = 0 band 5 has p = 0.5, and with four
        // colours that lands exactly on the third.
        const Color c = cycle_color(palette, frame::wrap(0.1 * t + fi, 1.0));
        const double yc = (fi + 0.06 * std::sin(0.2 * t + kTau * fi)) * f.h;
        // One sample of the ripple shared by both edges, so the ribbon keeps a vertical thickness
        // of 2B along its length. There are 1.5 waves across the frame, and each band runs one
        // radian ahead of the one before.
        const auto wave = [&](int j) {
            const double x = (j / 8.0) * f.w;
            return Point{x, 0.6 * B * std::sin(t + (x / f.w) * kTau * 1.5 + i)};
        };
        scene::Path path;
        path.move_to(0, yc - B);
        for (int j = 0; j <= 8; ++j) {
            const Point p = wave(j);
            path.line_to(p.x, yc - B + p.y);
        }
        // The lower edge is walked right to left so that the outline closes as a ribbon; walking
        // it left to right would cross the shape over itself.
        for (int j = 8; j >= 0; --j) {
            const Point p = wave(j);
            path.line_to(p.x, yc + B + p.y);
        }
        path.close();
        // The gradient stays level while the ribbon ripples by up to 0.6B. Where a crest carries
        // the ribbon past yc - B or yc + B the gradient is already at alpha 0, so the visible
        // sheen stays inside that strip.
        if (A > 0) frame::fill(s, faded_band({0, yc - B}, {0, yc + B}, c, A), path);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.5);
}

// ---- MarbleSwirl ------------------------------------------------------------------------------

void draw_marble_swirl(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color stone = col(ctx, "stone"), vein_a = col(ctx, "veinA"), vein_b = col(ctx, "veinB");
    bg_kit::fill_v_gradient(s, stone, frame::darken(stone, 0.4), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // The floor of 1 keeps the division defined and limits the rotation to one turn per beat at
    // speed 1.
    const double theta = (f.beats * f.speed / num::max(number(ctx, "turns"), 1.0)) * kTau;
    const double g = 1 + song_pulse(f, 4) * f.intensity * 0.04;
    const double a = 0.5 + 0.5 * f.intensity;
    for (int i = 0; i < 14; ++i) {
        const double start = theta + (i / 14.0) * kTau;
        const double r0 = f.u * (6 + 10 * h(i, 1)), spin = 1.5 + 2.5 * h(i, 2);
        // Indices 0 to 20 give 21 points, so the list is not empty and front() below is valid.
        // Changing the range or the divisor must keep that true.
        const auto points = marble_arm_points(0, 20, 20, r0, f.u, start, spin, f.w / 2, f.h / 2);
        const double z = g * (f.u * (0.8 + 1.6 * h(i, 3)));
        // Offset vertically, not along the normal: the vein thins where the
        // spiral runs up or down.
        scene::Path path;
        path.move_to(points.front().x, points.front().y - z);
        for (const Point& p : points) path.line_to(p.x, p.y - z);
        for (auto it = points.rbegin(); it != points.rend(); ++it) path.line_to(it->x, it->y + z);
        path.close();
        // The cap of 1 is applied later, at the fill, because intensity has no upper limit here.
        // At intensity 0.6 the base a is 0.8, which puts the veins between roughly 0.18 and 0.38.
        const double alpha = a * (0.22 + 0.25 * h(i, 4));
        if (alpha > 0) frame::fill(s, at_alpha(i % 2 == 0 ? vein_a : vein_b, num::min(alpha, 1.0)), path);
    }
    s.pop_layer();
    vignette(s, stone, f.w, f.h, 0.7);
}

// ---- LavaFlow -------------------------------------------------------------------------------

void draw_lava_flow(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color hot = col(ctx, "hot"), lava_a = col(ctx, "lavaA"), lava_b = col(ctx, "lavaB");
    const Color bottom = col(ctx, "bgBottom");
    const double size = number(ctx, "size");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double t = f.beats * (f.speed * 0.15), Q = song_pulse(f, 3) * f.intensity;
    // Both follow the cubed pulse. At intensity 0.8 on the beat the blobs are 14.4% larger and the
    // core alpha is 0.82; between beats they relax to 1 and 0.5.
    const double g = 1 + 0.18 * Q, core = clamp01(0.5 + 0.4 * Q);
    for (int i = 0; i < 8; ++i) {
        const double rise = frame::wrap(h(i, 2) + t * (0.4 + 0.4 * h(i, 1)), 1.0);
        const double x = (10 + 80 * h(i, 3) + 8 * std::sin(1.3 * t + 1.7 * i)) / 100 * f.w;
        // Maps rise 0 to 1.15 frame heights and rise 1 to -0.15, so y falls as the blob climbs.
        // The centre is outside the frame at both ends, where the wrap sends it back to the
        // bottom.
        const double y = (1.15 - 1.3 * rise) * f.h;
        const double radius = num::max(g * (f.u * (size * (0.6 + 0.7 * h(i, 4)))) * 0.5, 1.0);
        const Color& blob = i % 2 == 0 ? lava_a : lava_b;
        const scene::ColorStop stops[] = {{0.0f, at_alpha(hot, core)},
                                          {0.35f, at_alpha(blob, 0.7)},
                                          {0.75f, at_alpha(blob, 0.25)},
                                          {1.0f, at_alpha(blob, 0)}};
        radial_blob(s, stops, x, y, radius);
    }
    s.pop_layer();
    // The flash is painted after the pop, as a plain translucent fill over the whole picture. At
    // intensity 0.8 it peaks at 0.096, and the limit of 0.5 keeps high intensities from hiding the
    // scene.
    const double flash = num::clamp(0.12 * Q, 0.0, 0.5);
    if (flash > 0) fill_frame(s, at_alpha(lava_a, flash), f.w, f.h);
    vignette(s, bottom, f.w, f.h, 0.8);
}

// ---- LiquidChrome -----------------------------------------------------------------------------

void draw_liquid_chrome(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color lo = col(ctx, "metalLo"), hi = col(ctx, "metalHi"), tint = col(ctx, "tint");
    const double I = f.intensity;
    bg_kit::fill_v_gradient(s, mix8(lo, hi, 0.25), lo, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // Each band reaches 0.9 of the band spacing to either side of its centre, so neighbours
    // overlap and their fades blend into a continuous ripple.
    const double t = f.beats * (f.speed * 0.2), L = f.h / 9 * 0.9;
    const double K = qa(clamp01(0.2 + 0.5 * I));
    for (int i = 0; i < 9; ++i) {
        const double y = (i / 9.0) * f.h + f.u * (4 * std::sin(t + (i / 9.0) * kTau * 2));
        // Keeps the mix between 0.1 and 0.7, so no band reaches the pure low or high metal colour.
        // Adding i offsets neighbours by one radian and lets the shine travel down the frame.
        const double p = clamp01(0.4 + 0.3 * std::sin(t + i));
        const Color c = mix8(mix8(lo, hi, p), tint, 0.2);
        frame::fill(s, faded_band({0, y - L}, {0, y + L}, c, K), Rect{0, y - L, f.w, y + L});
    }
    s.pop_layer();
    // The highlight streak, tilted 0.35 rad, crosses the frame once per beat.
    const double p = f.clock.phase();
    // The fifth power makes the streak fade much faster than it travels: halfway through the beat
    // only about 3% of its starting strength is left, so it reads mainly on the left of the frame.
    const double S = clamp01(std::pow(1 - p, 5) * I * 0.55);
    if (S > 0) {
        const double sx = (1.4 * p - 0.2) * f.w, q = 10 * f.u;
        push_screen_layer(s, f.w, f.h);
        // The rectangle runs from one frame height above to one below the frame, so its ends stay
        // out of sight after the tilt. It is also twice as wide as the gradient, whose outer parts
        // are transparent.
        frame::fill(s, scene::Affine::rotate_about(-0.35, {sx, f.h / 2}),
                    faded_band({sx - q, 0}, {sx + q, 0}, col(ctx, "highlight"), S),
                    Rect{sx - 2 * q, -f.h, sx + 2 * q, 2 * f.h});
        s.pop_layer();
    }
    vignette(s, lo, f.w, f.h, 0.6);
}

// ---- WatercolorBleed --------------------------------------------------------------------------

void draw_watercolor_bleed(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color paper = col(ctx, "paper");
    const Color palette[] = {col(ctx, "washA"), col(ctx, "washB"), col(ctx, "washC"), col(ctx, "washD")};
    fill_frame(s, paper, f.w, f.h);
    push_multiply(s, f);
    const double R = 0.6 + 0.6 * f.intensity;
    const double b = f.beats * (f.speed * 0.5) * kTau, d = f.beats * (f.speed * 0.18);
    for (int i = 0; i < 11; ++i) {
        // Strength stays low because up to eleven washes multiply over each other. At intensity
        // 0.5, R is 0.9 and a wash lies between about 0.16 and 0.29.
        const double Y = num::clamp(R * (0.18 + 0.14 * h(i, 4)), 0.0, 0.6);
        if (Y <= 0) continue;
        // One offset drives both axes below, x by D and y by minus half of it, so each wash slides
        // back and forth along a shallow diagonal.
        const double D = f.u * std::sin(d * (0.4 + 0.4 * h(i, 5)) + i) * 4;
        const double breathing = (0.5 * std::sin(b + 0.6 * i) + 0.5) * 0.3 + 0.85;
        const double radius = num::max(f.u * (18 + 24 * h(i, 3)) * 0.5 * breathing, 1.0);
        graded_blob(s, palette[i % 4], h(i, 1) * f.w + D, h(i, 2) * f.h - 0.5 * D, radius, Y, {0.0f, 0.6f, 0.9f},
                    {1, 0.6, 0.2});
    }
    s.pop_layer();
    vignette(s, mix8(paper, palette[0], 0.3), f.w, f.h, 0.35);
}

// ---- GooeyBlobs -------------------------------------------------------------------------------

void draw_gooey_blobs(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bgColor");
    const Color palette[] = {col(ctx, "gooA"), col(ctx, "gooB"), col(ctx, "gooC")};
    const double size = number(ctx, "size");
    bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.5), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double t = f.beats * (f.speed * 0.3), E = song_pulse(f, 5) * f.intensity;
    // Stretching by sy and narrowing by its inverse keeps the blob's area. At E = 0.8, sy is 1.32
    // and sx about 0.76, while the hop lifts the blob by 4.8% of the height. The floor of 0.2
    // keeps the divisor positive when a negative intensity pulls sy down.
    const double hop = 0.06 * E, sy = 1 + 0.4 * E, sx = 1 / num::max(sy, 0.2);
    for (int i = 0; i < 6; ++i) {
        const double x = (28 * std::sin(kTau * h(i, 1) + t * (0.8 + 0.6 * h(i, 7))) + 50) / 100 * f.w;
        const double y = (0.12 * std::cos(1.4 * t + kTau * h(i, 2)) + 0.5 - hop) * f.h;
        const double r = num::max(f.u * (size * (0.7 + 0.6 * h(i, 3))) * 0.5, 1.0);
        const Color& c = palette[i % 3];
        // The gradient lies in the circle's own frame, so it stretches with it.
        frame::fill(s, scene::Affine{sx, 0, 0, sy, x, y},
                    scene::RadialGradient::centered(
                        {0, 0}, static_cast<float>(r),
                        {{0.0f, at_alpha(c, 0.92)}, {0.55f, at_alpha(c, 0.45)}, {1.0f, at_alpha(c, 0)}}),
                    scene::Circle{{0, 0}, r});
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.7);
}

// ---- AuroraLiquid -----------------------------------------------------------------------------

void draw_aurora_liquid(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bottom = col(ctx, "bgBottom");
    const Color palette[] = {col(ctx, "ribA"), col(ctx, "ribB"), col(ctx, "ribC")};
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double sway = std::sin(f.beats * 0.5 * kTau), t = f.beats * (f.speed * 0.2);
    const double g = 1 + song_pulse(f, 4) * f.intensity * 0.15;
    const double V = qa(clamp01(0.18 + 0.4 * f.intensity));
    for (int i = 0; i < 6; ++i) {
        const double v = (i + 0.5) / 6, yc = v * f.h;
        const double A = g * (f.u * (5 + 8 * h(i, 1))), T = g * (f.u * (3 + 5 * h(i, 2)));
        const auto edge = [&](int j, double offset) {
            const double x = (j / 12.0) * f.w;
            // The factor v + 1 gives lower ribbons more waves, from about 1.08 across the frame
            // for the first to 1.92 for the last. The sway adds up to one radian either way on a
            // two-beat cycle that the speed setting does not affect.
            const double phi = sway + (t + 1.3 * i + (v + 1) * ((x / f.w) * kTau));
            return Point{x, yc + A * std::sin(phi) + offset};
        };
        scene::Path path;
        path.move_to(edge(0, -T));
        for (int j = 1; j <= 12; ++j) path.line_to(edge(j, -T));
        for (int j = 12; j >= 0; --j) path.line_to(edge(j, T));
        path.close();
        // The gradient spans yc ± (A + T), the furthest the rippling edges can reach, so the whole
        // ribbon lies between its two transparent ends.
        if (V > 0) frame::fill(s, faded_band({0, yc - A - T}, {0, yc + A + T}, palette[i % 3], V), path);
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.6);
}

// ---- The pack ---------------------------------------------------------------------------------

namespace {

// Row order is the registry order. Each row must pair a draw with its own settings table, as the
// draw asks for exactly those ids.
constexpr BackgroundMember kMembers[] = {
    {{"bg-liq-plasma", "Plasma Field",
      "Smooth sin-based plasma colours flowing and folding in time with the beat. Hypnotic and warm.", kCategory,
      "#a855f7", kTagsPlasma},
     kPlasmaFields, draw_plasma_field},
    {{"bg-liq-metaballs", "Metaball Blobs",
      "Soft radial blobs drift and merge like lava, swelling on every beat. Organic and playful.", kCategory,
      "#22d3ee", kTagsMetaballs},
     kMetaballFields, draw_metaball_blobs},
    {{"bg-liq-ink", "Ink Diffusion",
      "Dark ink clouds bloom outward into water on every beat then slowly settle. Moody and tactile.", kCategory,
      "#1e1b4b", kTagsInk},
     kInkFields, draw_ink_diffusion},
    {{"bg-liq-oilslick", "Oil Slick",
      "Shifting iridescent rainbow sheen bands whose hue cycles with the tempo. Glossy and futuristic.", kCategory,
      "#a3e635", kTagsOil},
     kOilFields, draw_oil_slick},
    {{"bg-liq-marble", "Marble Swirl",
      "Two-tone marble veins swirl and rotate, locked to the beat. Luxurious and slow-moving.", kCategory,
      "#cbd5e1", kTagsMarble},
     kMarbleFields, draw_marble_swirl},
    {{"bg-liq-lavaflow", "Lava Flow",
      "Slow hot blobs rise through a dark fluid, their glow pulsing on every beat. Molten and intense.", kCategory,
      "#f97316", kTagsLava},
     kLavaFields, draw_lava_flow},
    {{"bg-liq-chrome", "Liquid Chrome",
      "Metallic gradient ripples with bright highlight sweeps that fire on the beat. Sleek and modern.", kCategory,
      "#94a3b8", kTagsChrome},
     kChromeFields, draw_liquid_chrome},
    {{"bg-liq-watercolor", "Watercolor Bleed",
      "Soft overlapping colour washes breathe in and out with the tempo. Gentle, papery and warm.", kCategory,
      "#fca5a5", kTagsWatercolor},
     kWatercolorFields, draw_watercolor_bleed},
    {{"bg-liq-gooey", "Gooey Blobs", "Bouncy rounded blobs squash and jiggle on every beat. Cartoonish, bright and bouncy.",
      kCategory, "#f472b6", kTagsGooey},
     kGooeyFields, draw_gooey_blobs},
    {{"bg-liq-auroraliquid", "Aurora Liquid",
      "Flowing horizontal colour ribbons sway and overlap with the tempo. Liquid, dreamy and wide.", kCategory,
      "#34d399", kTagsAurora},
     kAuroraFields, draw_aurora_liquid},
};

}  // namespace

// The span points into a table that lives as long as the program, so callers may hold on to it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_liquid
