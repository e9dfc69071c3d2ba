// The science pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` raised to 0.25 and `intensity` kept to
// 0..1, paints a dark vertical gradient, draws its moving parts as light in
// one Screen layer (the circuit board excepted) and ends with a vignette in
// its bottom colour.
#include "component/backgrounds/bgpack_science.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_science {

namespace {

using scene::Color;
using scene::Point;

constexpr double kPi = std::numbers::pi;
// One full turn in radians. With `bs` standing for beats times speed, `sin(kTau * bs)` completes
// one cycle per beat at speed 1, which is how the draws below lock their waves to the clock.
constexpr double kTau = 2 * std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Science";

constexpr std::string_view kTagsMolecule[] = {"mood:focused", "mood:mysterious", "energy:low", "format:podcast",
                                              "topic:science"};
constexpr std::string_view kTagsHelix[] = {"mood:focused", "mood:dreamy", "energy:low", "format:podcast",
                                           "topic:science"};
constexpr std::string_view kTagsChart[] = {"mood:dreamy",    "mood:mysterious", "energy:low",
                                           "format:podcast", "topic:science",   "topic:space"};
constexpr std::string_view kTagsScope[] = {"mood:focused",   "mood:gritty",   "energy:mid",
                                           "format:podcast", "topic:science", "topic:tech"};
constexpr std::string_view kTagsBenzene[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast",
                                             "topic:science"};
constexpr std::string_view kTagsFlask[] = {"mood:calm", "mood:playful", "energy:low", "format:podcast",
                                           "topic:science"};
constexpr std::string_view kTagsCircuit[] = {"mood:focused",   "mood:mysterious", "energy:mid",
                                             "format:podcast", "topic:science",   "topic:tech"};
constexpr std::string_view kTagsAtom[] = {"mood:focused",   "mood:mysterious", "energy:mid",
                                          "format:podcast", "topic:science",   "topic:space"};
constexpr std::string_view kTagsVectors[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast",
                                             "topic:science"};
constexpr std::string_view kTagsPetri[] = {"mood:dreamy", "mood:calm", "energy:low", "format:podcast",
                                           "topic:science"};

// The first string of a pair is the stored value. draw_oscilloscope compares it with "lissajous"
// and draws the sine for anything else, so renaming that value here without changing the draw
// would lose the second curve.
constexpr ::schema::Choice kTraceModes[] = {{"sine", "Sine"}, {"lissajous", "Lissajous"}};

// The keys are the strings draw_molecule passes to `frame::count` and `frame::col`, so a key has
// to change in both places at once. The same tie holds between the other tables and their draws.
constexpr auto kMoleculeFields = frame::pack_fields(
    {0.5, 0.7}, {slider_row("count", "Molecules", "Style", 5, 2, 9, 1), color_row("atomA", "Atom A", "#38bdf8"),
                 color_row("atomB", "Atom B", "#f472b6"), color_row("bond", "Bonds", "#93c5fd"),
                 color_row("bgTop", "Top", "#0a1018"), color_row("bgBot", "Bottom", "#04070c")});
constexpr auto kHelixFields = frame::pack_fields(
    {0.55, 0.8}, {slider_row("rungs", "Rungs", "Style", 26, 10, 48, 1), color_row("strandA", "Strand A", "#34d399"),
                  color_row("strandB", "Strand B", "#22d3ee"), color_row("rung", "Rungs", "#fbbf24"),
                  color_row("bgTop", "Top", "#06120f"), color_row("bgBot", "Bottom", "#030806")});
constexpr auto kChartFields = frame::pack_fields(
    {0.5, 0.6}, {slider_row("groups", "Constellations", "Style", 5, 2, 8, 1),
                 slider_row("stars", "Stars each", "Style", 6, 3, 9, 1), color_row("star", "Stars", "#e0e7ff"),
                 color_row("line", "Chart lines", "#6366f1"), color_row("bgTop", "Sky top", "#080a18"),
                 color_row("bgBot", "Sky bottom", "#02030a")});
constexpr auto kScopeFields = frame::pack_fields(
    {0.6}, {select_row("mode", "Trace", "sine", kTraceModes, "Style"),
            slider_row("divs", "Grid divisions", "Style", 12, 6, 24, 1), color_row("trace", "Trace", "#4ade80"),
            color_row("grid", "Grid", "#143a24"), color_row("bgTop", "Top", "#04140b"),
            color_row("bgBot", "Bottom", "#020a06")});
constexpr auto kBenzeneFields = frame::pack_fields(
    {0.5, 0.7}, {slider_row("rings", "Lattice rings", "Style", 4, 2, 7, 1), color_row("hex", "Hex lines", "#c084fc"),
                 color_row("node", "Nodes", "#e9d5ff"), color_row("bgTop", "Top", "#0c0814"),
                 color_row("bgBot", "Bottom", "#050309")});
// The gradient colours are keyed `tintTop` and `tintBot` here, not `bgTop` and `bgBot`, so
// draw_flask has to pass these names to start.
constexpr auto kFlaskFields = frame::pack_fields(
    {0.55, 0.8}, {slider_row("count", "Bubbles", "Style", 36, 10, 70, 1), color_row("bubble", "Bubble", "#5eead4"),
                  color_row("tintTop", "Tint top", "#0a2622"), color_row("tintBot", "Tint bottom", "#04130f")});
constexpr auto kCircuitFields = frame::pack_fields(
    {0.6}, {slider_row("traces", "Traces", "Style", 14, 6, 26, 1), color_row("trace", "Trace", "#155e5e"),
            color_row("pulse", "Pulse", "#22d3ee"), color_row("pad", "Pads", "#67e8f9"),
            color_row("bgTop", "Board top", "#03120f"), color_row("bgBot", "Board bottom", "#010807")});
constexpr auto kAtomFields = frame::pack_fields(
    {0.55}, {slider_row("shells", "Shells", "Style", 4, 2, 6, 1), color_row("nucleus", "Nucleus", "#f59e0b"),
             color_row("shell", "Shells", "#3b82f6"), color_row("electron", "Electrons", "#93c5fd"),
             color_row("bgTop", "Top", "#0a0d18"), color_row("bgBot", "Bottom", "#04060c")});
constexpr auto kVectorFields = frame::pack_fields(
    {0.5, 0.7}, {slider_row("cols", "Columns", "Style", 16, 6, 24, 1), color_row("arrow", "Arrows", "#60a5fa"),
                 color_row("accent", "Accent", "#a78bfa"), color_row("bgTop", "Top", "#080c16"),
                 color_row("bgBot", "Bottom", "#04060c")});
constexpr auto kPetriFields = frame::pack_fields(
    {0.5, 0.6}, {slider_row("count", "Cells", "Style", 18, 6, 36, 1), color_row("cell", "Cell", "#a3e635"),
                 color_row("nucleus", "Nucleus", "#d9f99d"), color_row("bgTop", "Medium top", "#0c1408"),
                 color_row("bgBot", "Medium bottom", "#060a04")});

// Speed raised to 0.25, intensity kept to 0..1.
constexpr frame::FrameRules kRules{true, 0.25};

// ---- Shared steps --------------------------------------------------------------------

// The clock with a pulse of exponent k; the frame filled with the vertical
// gradient of the settings `top` and `bottom`; the bottom colour returned
// for the vignette.
struct Start {
    frame::Beat t;
    Color bottom;
};
Start start(scene::Scene& s, const DrawCtx& ctx, double k, std::string_view top = "bgTop",
            std::string_view bottom = "bgBot") {
    // The bottom colour is read once and serves both the gradient and the later vignette, so the
    // frame edges fade into the same colour the gradient ends in.
    Start st{frame::read_beat(ctx, kRules, k), frame::col(ctx, bottom)};
    // The gradient covers the whole frame, so start has to run before a member paints anything
    // else.
    bg_kit::fill_v_gradient(s, frame::col(ctx, top), st.bottom, st.t.f.w, st.t.f.h);
    return st;
}

// A filled circle in `color` at `alpha`, its radius at least `least`.
void disc(scene::Scene& s, const Color& color, double alpha, Point c, double radius, double least = 0.4) {
    // The floor keeps small discs from vanishing on small frames. With `f.u` at 1, a background
    // star of the chart asks for radius 0.18 and gets 0.4.
    frame::fill(s, at_alpha(color, alpha), scene::Circle{c, num::max(radius, least)});
}

// The last step of every member: the layer popped (when pushed) and the vignette.
void finish(scene::Scene& s, const frame::Frame& f, const Color& bottom, double strength, bool layer = true) {
    // The pop must pair with exactly one push_screen_layer, so draw_circuit, which pushes none,
    // passes false. It comes before the vignette because Screen blending cannot darken: a dark
    // vignette drawn inside the layer would leave the edges almost unchanged.
    if (layer) s.pop_layer();
    vignette(s, bottom, f.w, f.h, strength);
}

// ---- Members -------------------------------------------------------------------------------

void draw_molecule(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2);
    // `f` refers into `t`, the local copy made by the structured binding, so it stays valid until
    // the draw returns.
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 1, 12);
    const Color atom_a = frame::col(ctx, "atomA"), atom_b = frame::col(ctx, "atomB"), bond = frame::col(ctx, "bond");
    // The pulse swells atoms but not bonds. At a pulse of 1 the factor is 1.08 with intensity 0
    // and 1.22 with intensity 1.
    const double breath = 1 + t.p * (0.08 + 0.14 * f.intensity);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Molecules gather around 16 % or 84 % of the width, which leaves the middle clear. With
        // hashes in 0..1 the jitter adds at most 6 % either way, so the left group lies between 10
        // % and 22 %. No clock enters the hash arguments, so a molecule keeps its place while it
        // turns.
        const double side = cell_hash(i, 1) > 0.5 ? 0.16 : 0.84;
        const Point c{f.w * (side + (cell_hash(i, 2) - 0.5) * 0.12), f.h * (0.16 + 0.68 * cell_hash(i, 3))};
        const double len = f.u * (3.5 + 3.5 * cell_hash(i, 4));
        // The molecule index, taken as radians, gives neighbours different starting angles. At
        // speed 1 a molecule turns between about 0.026 (0.18 / 7) and 0.075 (0.3 / 4) of a full
        // turn per beat.
        const double theta =
            i + kTau * f.beats * f.speed * (0.18 + 0.12 * cell_hash(i, 5)) / (4 + 3 * cell_hash(i, 6));
        // This gives three or four atoms. The factor 1.99 keeps the floor at 0 or 1 even for a
        // hash of 1; a factor of 2 would then give five atoms and write past the four slots of
        // `outer`.
        const std::uint32_t atoms = 3 + static_cast<std::uint32_t>(std::floor(1.99 * cell_hash(i, 7)));
        std::array<Point, 4> outer{};
        // The bonds are drawn in a pass of their own and the end points kept, so the centre atom
        // and the outer atoms land on top of the bond ends.
        for (std::uint32_t j = 0; j < atoms; ++j) {
            const double phi = theta + kTau * j / atoms;
            outer[j] = {c.x + len * std::cos(phi), c.y + len * std::sin(phi)};
            frame::stroke(s, num::max(0.12 * len, 1.0), at_alpha(bond, num::min(0.35 + 0.1 * t.p, 1.0)),
                          scene::Line{c, outer[j]});
        }
        bg_kit::soft_dot(s, atom_a, c.x, c.y, breath * 0.7 * len, 0.5 + 0.2 * t.p);
        disc(s, atom_a, 0.85, c, breath * 0.34 * len);
        for (std::uint32_t j = 0; j < atoms; ++j) {
            // The seed is the sum `i + j`, so atom 1 of molecule 0 and atom 0 of molecule 1 get
            // the same mix of the two colours.
            const Color cj = frame::mix8(atom_a, atom_b, cell_hash(i + j, 8));
            bg_kit::soft_dot(s, cj, outer[j].x, outer[j].y, breath * 0.5 * len, 0.4 + 0.2 * t.p);
            disc(s, cj, 217 / 255.0, outer[j], breath * 0.24 * len);
        }
    }
    finish(s, f, bottom, 0.7);
}

void draw_helix(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2.5);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "rungs", 4, 64);
    const Color strand_a = frame::col(ctx, "strandA"), strand_b = frame::col(ctx, "strandB");
    const Color rung = frame::col(ctx, "rung");
    // At speed 1 a rung climbs 0.024 of its path per beat, so a full climb takes about 42 beats,
    // while the helix turns 0.12 of a turn per beat.
    const double drift = 0.024 * f.beats * f.speed, twist = 0.12 * f.beats * f.speed;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t j = 0; j < n; ++j) {
        const double u = frame::fract(static_cast<double>(j) / n + drift);
        // `u` runs from 5 % below the frame (y = 1.05 h) to 5 % above it (y = -0.05 h), so the
        // jump when `fract` wraps happens out of sight.
        const double y = 1.1 * f.h * (1 - u) - 0.05 * f.h;
        // The strands make three turns over the path. The count has to stay whole: `u` of 0 and 1
        // then give the same angle, and a rung that wraps from top to bottom still fits its
        // neighbours. `depth` is 1 when strand A is nearest and 0 when it is farthest.
        const double psi = kTau * (twist + 3 * u), depth = 0.5 + 0.5 * std::cos(psi);
        const double xa = 0.2 * f.w + 0.1 * f.w * std::sin(psi), xb = 0.2 * f.w - 0.1 * f.w * std::sin(psi);
        // Distance from rung `j` to the glowing rung, measured around the ring of `n` so that the
        // glow passes smoothly from the last rung to the first. With 26 rungs, the glow at 25 and
        // `j` = 1, the difference -24 wraps to 2, so `dist` is 2.
        const double m = frame::wrap(j - t.phi * n, n), dist = num::min(m, n - m);
        // The glow falls off in a straight line over four rungs: a distance of 2 gives 0.5, and 4
        // or more gives 0.
        const double g = num::max(0.0, 1 - num::min(dist / 4, 1.0));
        // A resting rung has alpha 0.18. At full glow, pulse and intensity the sum reaches 1.28,
        // which is why it is clamped.
        frame::stroke(s, num::max(0.5 * f.u, 1.0),
                      at_alpha(rung, num::clamp(0.18 + g * (0.5 + 0.4 * f.intensity) + 0.2 * t.p * g, 0.0, 1.0)),
                      scene::Line{{xa, y}, {xb, y}});
        // Below 0.2 the halo would be barely visible, so rungs more than 3.2 steps from the glow
        // skip it.
        if (g > 0.2) bg_kit::soft_dot(s, rung, (xa + xb) / 2, y, 0.06 * f.w * g, 0.25 * g);
        const double ra = f.u * (0.7 + 0.6 * depth);
        bg_kit::soft_dot(s, strand_a, xa, y, 1.6 * ra, 0.2 + 0.4 * depth);
        disc(s, strand_a, num::clamp(0.5 + 0.4 * depth, 0.0, 1.0), {xa, y}, ra);
        // Strand B is on the far side when strand A is near, so its size shrinks with `depth` from
        // 1.1 to 0.5 units while that of A grows from 0.7 to 1.3. Halo and alpha use `1 - depth`
        // for the same reason.
        const double rb = f.u * (1.1 - 0.6 * depth);
        bg_kit::soft_dot(s, strand_b, xb, y, 1.6 * rb, 0.2 + 0.4 * (1 - depth));
        disc(s, strand_b, num::clamp(0.5 + 0.4 * (1 - depth), 0.0, 1.0), {xb, y}, rb);
    }
    finish(s, f, bottom, 0.75);
}

void draw_chart(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 1);
    const frame::Frame& f = t.f;
    const std::uint32_t groups = frame::count(ctx, "groups", 1, 12), stars = frame::count(ctx, "stars", 2, 12);
    const Color star = frame::col(ctx, "star"), line = frame::col(ctx, "line");
    const double bs = f.beats * f.speed;
    // The loose stars are painted before the layer is pushed, so they blend straight onto the sky
    // and the constellations are screened over them.
    for (int i = 0; i < 70; ++i) {
        // A star twinkles at its own rate, from 0.3 to 1.3 cycles per beat at speed 1, and the
        // index shifts its phase so that the sky does not blink as one.
        const double twi = 0.5 + 0.5 * std::sin(kTau * bs * (0.3 + cell_hash(i, 13)) + i);
        disc(s, star, 0.12 + 0.18 * (0.4 + 0.6 * twi), {f.w * cell_hash(i, 11), f.h * cell_hash(i, 12)},
             0.18 * f.u);
    }
    push_screen_layer(s, f.w, f.h);
    // A constellation stays active for four beats at speed 1, then the next takes over. With 5
    // groups and `bs` = 22, floor(5.5) is 5 and the remainder 0, so the first is lit again. The
    // lower bound of 1 on `groups` keeps the divisor from being zero.
    const double active = std::fmod(std::floor(0.25 * bs), static_cast<double>(groups));
    // The 12 slots match the upper bound passed for `stars` above; raise the two together, or the
    // loop below writes past the end.
    std::array<Point, 12> at{};
    for (std::uint32_t g = 0; g < groups; ++g) {
        const double b = g == active ? 0.5 + 0.5 * std::sin(kTau * bs + g) : 0;
        // Idle groups rest at 0.16. The active one climbs to 1.01 at full intensity, so the alphas
        // derived from it are clamped.
        const double base = 0.16 + b * (0.45 + 0.4 * f.intensity);
        const Point c{f.w * (0.15 + 0.7 * cell_hash(g, 21)), f.h * (0.15 + 0.7 * cell_hash(g, 22))};
        const double spread = f.u * (10 + 10 * cell_hash(g, 23));
        for (std::uint32_t k = 0; k < stars; ++k) {
            // Steps of 7 give groups of up to seven stars their own seeds: group 0 uses 0 to 6 and
            // group 1 uses 7 to 13.
            const double seed = 7.0 * g + k;
            // The lower limit of 0.2 keeps stars from piling up at the centre; the factor 0.8 on
            // the next line flattens the group slightly.
            const double theta = kTau * cell_hash(seed, 31), r = spread * (0.2 + 0.8 * cell_hash(seed, 32));
            at[k] = {c.x + r * std::cos(theta), c.y + 0.8 * r * std::sin(theta)};
        }
        const Color ink = at_alpha(line, num::clamp(0.7 * base, 0.0, 1.0));
        // An open chain: `stars` points give one line fewer, and the last star is not joined back
        // to the first.
        for (std::uint32_t k = 0; k + 1 < stars; ++k)
            frame::stroke(s, num::max(0.16 * f.u, 0.6), ink, scene::Line{at[k], at[k + 1]});
        for (std::uint32_t k = 0; k < stars; ++k) {
            const double tw = 0.5 + 0.5 * std::sin(kTau * bs * (0.5 + cell_hash(g + k, 33)) + k);
            const double sa = num::clamp(base + 0.2 * tw, 0.0, 1.0);
            bg_kit::soft_dot(s, star, at[k].x, at[k].y, f.u * (1 + 1.5 * b), 0.6 * sa);
            disc(s, star, sa, at[k], f.u * (0.4 + 0.4 * b));
        }
    }
    finish(s, f, bottom, 0.8);
}

void draw_oscilloscope(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2);
    const frame::Frame& f = t.f;
    const std::uint32_t divs = frame::count(ctx, "divs", 2, 40);
    const bool lissajous = config_text(ctx.config, "mode") == "lissajous";
    const Color trace = frame::col(ctx, "trace"), grid = frame::col(ctx, "grid");
    // The height of the wave on either side of the axis. At full intensity and a pulse of 1 it is
    // 0.30 × 1.05 = 0.315 of the frame height, so the trace stays well inside the frame.
    const double amp = f.h * (0.18 + 0.12 * f.intensity) * (0.85 + 0.2 * t.p);

    const double gw = num::max(0.1 * f.u, 0.5);
    const Color grid_ink = at_alpha(grid, 0.5);
    // The loop includes `divs` itself so that both edges get a line: 12 divisions make 13 lines.
    // The lower bound of 2 keeps the division below from failing.
    for (std::uint32_t i = 0; i <= divs; ++i) {
        const double x = i * f.w / divs;
        frame::stroke(s, gw, grid_ink, scene::Line{{x, 0}, {x, f.h}});
    }
    for (std::uint32_t j = 0; j <= divs; ++j) {
        const double y = j * f.h / divs;
        frame::stroke(s, gw, grid_ink, scene::Line{{0, y}, {f.w, y}});
    }
    const Color axis_ink = at_alpha(grid, 0.9);
    frame::stroke(s, 1.8 * gw, axis_ink, scene::Line{{0, f.h / 2}, {f.w, f.h / 2}});
    frame::stroke(s, 1.8 * gw, axis_ink, scene::Line{{f.w / 2, 0}, {f.w / 2, f.h}});

    const double bs = f.beats * f.speed;
    scene::Path path;
    // 221 points make 220 straight pieces, enough for the curve to look smooth; including 220
    // brings `u` to exactly 1, so the sine reaches the right edge.
    for (int i = 0; i <= 220; ++i) {
        const double u = i / 220.0;
        // The Lissajous figure swings twice vertically for one horizontal swing, and the clock
        // shifts the vertical phase so that its shape slowly changes. The sine shows four waves
        // across the width and moves right by one wavelength per beat at speed 1; its envelope
        // runs from full height a quarter of the way across to 0.6 of it at three quarters.
        const Point p = lissajous
                            ? Point{f.w / 2 + 0.32 * f.w * (0.85 + 0.15 * t.p) * std::sin(6 * kPi * u),
                                    f.h / 2 + amp * std::sin(12 * kPi * u + 0.5 * bs)}
                            : Point{u * f.w, f.h / 2 + amp * (0.8 + 0.2 * std::sin(kTau * u)) *
                                                           std::sin(8 * kPi * u - kTau * bs)};
        i == 0 ? path.move_to(p) : path.line_to(p);
    }
    push_screen_layer(s, f.w, f.h);
    // The same path is stroked twice, first wide and faint as a glow, then narrow and bright as
    // the line itself.
    frame::stroke(s, num::max(1.4 * f.u, 2.0), at_alpha(trace, num::min(0.18 + 0.12 * t.p, 1.0)), path);
    frame::stroke(s, num::max(0.4 * f.u, 1.2), at_alpha(trace, 0.9), path);
    finish(s, f, bottom, 0.7);
}

void draw_benzene(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2.5);
    const frame::Frame& f = t.f;
    // The cast to a signed type matters: the loops start at `-rings`, which would wrap to a huge
    // number if the count stayed unsigned.
    const int rings = static_cast<int>(frame::count(ctx, "rings", 1, 10));
    const Color hex = frame::col(ctx, "hex"), node = frame::col(ctx, "node");
    const double size = 7 * f.u, root3 = std::sqrt(3.0);
    push_screen_layer(s, f.w, f.h);
    for (int q = -rings; q <= rings; ++q) {
        // Hexagons with flat tops and bottoms share sides when columns stand 1.5 sizes apart and
        // rows √3 sizes apart.
        const double cx = f.w / 2 + 1.5 * size * q;
        // A cell reaches at most `size` from its centre, so this margin drops columns that lie
        // wholly outside and keeps those cut by the edge.
        if (cx < -size || cx > f.w + size) continue;
        for (int r = -rings; r <= rings; ++r) {
            // Odd columns sit half a row lower so that the cells interlock. The test is `!= 0`
            // because in C++ `-1 % 2` is -1, and a comparison with 1 would miss the odd columns
            // left of the centre.
            const double cy = f.h / 2 + root3 * size * r + (q % 2 != 0 ? root3 * size / 2 : 0);
            if (cy < -size || cy > f.h + size) continue;
            const double dist = num::max(num::max(static_cast<double>(std::abs(q)), static_cast<double>(r)),
                                         std::abs(q + r) / 2.0);
            // The crest moves from 0 to `rings + 1` as `t.phi` goes from 0 to 1, and brightness
            // falls to nothing 1.5 rings away from it. With 4 rings and a phase of 0.4 the crest
            // is at 2, so a cell at distance 2.5 gets 1 - 0.5 / 1.5, about 0.67.
            const double wave = num::max(0.0, 1 - num::min(std::abs(dist - t.phi * (rings + 1)), 1.5) / 1.5);
            // Cells dim outward but keep a trace of light at the rim: with 4 rings, a distance of
            // 4 gives 1 - 4 / 4.5, about 0.11.
            const double fade = num::clamp(1 - dist / (rings + 0.5), 0.0, 1.0);
            const double a =
                num::clamp(0.07 + 0.16 * fade + wave * (0.18 + 0.25 * f.intensity) + 0.12 * t.p * wave, 0.0, 1.0);
            scene::Path outline;
            // Six corners 60 degrees apart, starting at the right-hand one; `close` adds the sixth
            // side.
            for (int k = 0; k < 6; ++k) {
                const Point p{cx + size * std::cos(k * kPi / 3), cy + size * std::sin(k * kPi / 3)};
                k == 0 ? outline.move_to(p) : outline.line_to(p);
            }
            outline.close();
            frame::stroke(s, num::max(0.16 * f.u, 0.6), at_alpha(hex, a), outline);
            if (wave > 0.3) disc(s, node, a, {cx, cy}, 0.4 * f.u * wave);
        }
    }
    finish(s, f, bottom, 0.8);
}

void draw_flask(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 4, "tintTop", "tintBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 2, 90);
    const Color bubble = frame::col(ctx, "bubble");
    const double bs = f.beats * f.speed;
    // Computed once, since it is the same for the bubbles that swell. The offset of 0.5 radians
    // puts the peak of the sine about 0.17 of a beat after the whole beat at speed 1.
    const double swell_amount = t.p * (0.5 + 0.5 * std::sin(kTau * bs + 0.5));
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double rate = 0.03 + 0.06 * cell_hash(i, 5);
        // A bubble climbs 0.009 to 0.027 of the height per beat at speed 1, so a full rise takes
        // roughly 37 to 111 beats; `fract` then starts it again at the bottom, where the alpha
        // below is weakest.
        const double prog = frame::fract(cell_hash(i, 2) + 0.3 * bs * rate);
        const double y = (1 - prog) * f.h;
        const double x = f.w * frame::fract(cell_hash(i, 1) + 0.015 * std::sin(0.45 * bs + i));
        // With evenly spread hashes about three bubbles in ten swell, by up to 40 % of their
        // radius; the rest ignore the pulse.
        const double swell = cell_hash(i, 6) > 0.7 ? swell_amount : 0;
        const double a = num::clamp(
            (0.4 + 0.6 * f.intensity) * (0.1 + 0.18 * cell_hash(i, 4)) * (0.3 + 0.7 * prog) + 0.15 * swell, 0.0, 1.0);
        const double r = f.u * (1.5 + 5 * cell_hash(i, 3)) * (1 + 0.4 * swell);
        bg_kit::soft_dot(s, bubble, x, y, 1.8 * r, 0.6 * a);
        frame::stroke(s, num::max(0.12 * r, 0.6), at_alpha(bubble, num::min(0.8 * a, 1.0)), scene::Circle{{x, y}, r});
        // The small white highlight sits up and to the left of the centre, well inside the rim,
        // and grows with the bubble.
        disc(s, frame::kWhite, num::min(0.5 * a, 1.0), {x - 0.3 * r, y - 0.3 * r}, 0.18 * r);
    }
    finish(s, f, bottom, 0.7);
}

void draw_circuit(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const std::uint32_t traces = frame::count(ctx, "traces", 2, 40);
    const Color trace = frame::col(ctx, "trace"), pulse = frame::col(ctx, "pulse"), pad = frame::col(ctx, "pad");
    // Pulse brightness runs from 0.3, with pulse and intensity at 0, to 1 with both at 1. Track,
    // pads and pulse dots take their size from `wt`, so they keep their proportions.
    const double pb = (0.5 + 0.5 * t.p) * (0.6 + 0.4 * f.intensity), wt = num::max(0.4 * f.u, 1.0);
    for (std::uint32_t i = 0; i < traces; ++i) {
        // For a hash below 1 this is three to five segments. Five segments have six corners, the
        // size of `corner`, so a longer trace needs a larger array.
        const int segments = 3 + static_cast<int>(std::floor(3 * cell_hash(i, 3)));
        std::array<Point, 6> corner{};
        corner[0] = {f.w * cell_hash(i, 1), f.h * cell_hash(i, 2)};
        bool horizontal = std::floor(2 * cell_hash(i, 4)) == 0;
        // Flipping the direction after a segment makes the corners right angles.
        for (int k = 0; k < segments; ++k, horizontal = !horizontal) {
            // The seed is a sum, so segment 1 of one trace has the same length and direction sign
            // as segment 0 of the next.
            const double seed = static_cast<double>(i) + k;
            const double len = 0.08 + 0.18 * cell_hash(seed, 5), dir = cell_hash(seed, 6) > 0.5 ? 1 : -1;
            // The new corner starts as a copy and one coordinate changes, which keeps the segment
            // parallel to an axis. Clamping holds the trace inside the frame; a segment pushed
            // against an edge can shrink to zero length.
            corner[k + 1] = corner[k];
            if (horizontal)
                corner[k + 1].x = num::clamp(corner[k].x + dir * len * f.w, 0.0, f.w);
            else
                corner[k + 1].y = num::clamp(corner[k].y + dir * len * f.h, 0.0, f.h);
        }
        scene::Path path;
        for (int k = 0; k <= segments; ++k) k == 0 ? path.move_to(corner[k]) : path.line_to(corner[k]);
        frame::stroke(s, wt, at_alpha(trace, 0.55), path);
        for (int k = 0; k <= segments; ++k) disc(s, pad, 0.4, corner[k], 1.4 * wt);

        const double u = frame::fract(cell_hash(i, 8) + f.beats * f.speed * (0.25 + 0.3 * cell_hash(i, 7)));
        // The whole part picks the segment and the fraction the place along it: `u` = 0.6 over 4
        // segments gives 2.4, so the pulse is 0.4 along segment 2. Segments take equal time, so
        // the pulse runs faster on long ones.
        const double pos = u * segments;
        // The upper limit keeps `corner[m + 1]` a valid corner even if `pos` were to reach
        // `segments`.
        const int m = num::clamp(num::sat<int>(std::floor(pos)), 0, segments - 1);
        const double along = pos - std::floor(pos);
        const Point p{corner[m].x + (corner[m + 1].x - corner[m].x) * along,
                      corner[m].y + (corner[m + 1].y - corner[m].y) * along};
        bg_kit::soft_dot(s, pulse, p.x, p.y, 3 * f.u * (0.7 + 0.4 * t.p), 0.5 * pb);
        disc(s, pulse, num::clamp(pb, 0.0, 1.0), p, 1.6 * wt);
    }
    finish(s, f, bottom, 0.7, false);
}

void draw_atom(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2.5);
    const frame::Frame& f = t.f;
    const std::uint32_t shells = frame::count(ctx, "shells", 1, 8);
    const Color nucleus = frame::col(ctx, "nucleus"), shell = frame::col(ctx, "shell");
    const Color electron = frame::col(ctx, "electron");
    const double breath = 1 + t.p * (0.06 + 0.12 * f.intensity);
    const Point c{0.32 * f.w, 0.38 * f.h};
    const double unit = 9 * f.u;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t j = 0; j < shells; ++j) {
        // Shells are evenly spaced and share the breathing factor. The vertical squeeze eases from
        // 0.6 by 0.1 per shell, and each shell is tilted half a radian further than the one inside
        // it.
        const double r = unit * (j + 1) * breath, flat = 0.6 + 0.1 * j, tilt = 0.5 * j;
        const scene::Affine orbit =
            scene::Affine::translate(c.x, c.y) * scene::Affine::rotate(tilt) * scene::Affine::scale(1, flat);
        frame::stroke(s, orbit, num::max(0.18 * f.u, 0.6), at_alpha(shell, num::min(0.25 + 0.15 / (j + 1), 1.0)),
                      scene::Circle{{0, 0}, r});
        // The number of electrons repeats 1, 2, 3 from the inside out.
        const std::uint32_t electrons = j % 3 + 1;
        for (std::uint32_t e = 0; e < electrons; ++e) {
            // Outer shells turn slower: at speed 1 the innermost makes half a turn per beat and
            // the second a quarter. Electrons of one shell are evenly spaced, and `j` shifts the
            // starting angle from shell to shell.
            const double alpha = kTau * f.beats * f.speed * 0.5 / (j + 1) + kTau * e / electrons + j;
            // These lines repeat by hand what `orbit` does to the ring: flatten, then tilt, then
            // move to the centre. The two must stay in step, or electrons leave their rings.
            const double ex = r * std::cos(alpha), ey = flat * r * std::sin(alpha);
            const Point p{c.x + std::cos(tilt) * ex - std::sin(tilt) * ey,
                          c.y + std::sin(tilt) * ex + std::cos(tilt) * ey};
            bg_kit::soft_dot(s, electron, p.x, p.y, 2 * f.u * breath, 0.4 + 0.2 * t.p);
            disc(s, electron, 0.95, p, 0.7 * f.u * breath, 0.6);
        }
    }
    bg_kit::soft_dot(s, nucleus, c.x, c.y, 1.4 * unit * breath, 0.5 + 0.25 * t.p);
    // The radius of 0.55 units stays inside the innermost ring, whose short half-axis is 0.6
    // units; both breathe by the same factor.
    disc(s, nucleus, 0.95, c, 0.55 * unit * breath);
    finish(s, f, bottom, 0.75);
}

// Rows of arrows beyond 8 per column only serve frames taller than 1 : 8;
// the bound keeps a sliver-wide canvas from asking for 10⁵ arrows.
constexpr std::uint32_t kRowsPerColumn = 8;

void draw_vector_field(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2);
    const frame::Frame& f = t.f;
    const std::uint32_t cols = frame::count(ctx, "cols", 2, 30);
    const Color arrow = frame::col(ctx, "arrow"), accent = frame::col(ctx, "accent");
    const double cell = f.w / cols;
    // Cells are square, so the width sets the row count, rounded up to cover the last partial row.
    // A 1920 × 1080 frame with 16 columns has cells of 120 and 9 rows. A 10 × 10000 frame would
    // ask for 16000 rows and is held to 128.
    const std::uint32_t rows = rounded_count(std::ceil(f.h / cell), 1, kRowsPerColumn * cols);
    // At full pulse and intensity the arrow is 0.34 × 1.2 = 0.408 of a cell long. It starts at the
    // cell centre, so its tip stays inside the cell.
    const double len = 0.34 * cell * (0.85 + t.p * (0.15 + 0.2 * f.intensity)), barb = 0.4 * len;
    const double lw = num::max(0.16 * f.u, 0.8), bs = f.beats * f.speed;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < cols; ++i) {
        for (std::uint32_t j = 0; j < rows; ++j) {
            const double x = cell * (i + 0.5), y = cell * (j + 0.5);
            // Rounding up can put the last row's centre below the frame: with cells of 120 and a
            // height of 1000, row 8 would sit at 1020.
            if (y > f.h) continue;
            // Arrows are faint in the middle and stronger outward, from 0.12 at the centre to
            // about 0.40 towards the corners.
            const double a = num::min(0.12 + 0.4 * std::hypot((x - f.w / 2) / f.w, (y - f.h / 2) / f.h), 0.55);
            // Two waves, one across the columns and one down the rows, run at different rates, so
            // the pattern does not simply slide. The angle stays within ±2.4 radians, and its sine
            // also picks the colour below.
            const double theta = 1.2 * std::sin(0.3 * bs + 3 * kPi * i / cols) +
                                 1.2 * std::cos(3 * kPi * j / rows - 0.21 * bs);
            const Color ink =
                at_alpha(frame::mix8(arrow, accent, num::clamp(0.5 + 0.5 * std::sin(theta), 0.0, 1.0)), a);
            const Point tip{x + len * std::cos(theta), y + len * std::sin(theta)};
            frame::stroke(s, lw, ink, scene::Line{{x, y}, tip});
            // A turn of 2.6 radians is about 149 degrees, so both barbs point back from the tip on
            // either side of the shaft.
            for (double turn : {2.6, -2.6})
                frame::stroke(s, lw, ink,
                              scene::Line{tip, {tip.x + barb * std::cos(theta + turn), tip.y + barb * std::sin(theta + turn)}});
        }
    }
    finish(s, f, bottom, 0.7);
}

void draw_petri(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, 2);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 2, 48);
    const Color cell = frame::col(ctx, "cell"), nucleus = frame::col(ctx, "nucleus");
    const double bs = f.beats * f.speed;
    // A broad, faint wash of the cell colour, laid on the medium before the layer is pushed so
    // that the cells glow over it.
    bg_kit::soft_dot(s, cell, f.w / 2, f.h / 2, f.mx / 2, 0.05);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The cell sways about its hashed place by 3 % of the width, very slowly; the index, taken
        // as radians, keeps cells from moving together, and `fract` brings one that crosses an
        // edge back in on the other side.
        const double x =
            f.w * frame::fract(cell_hash(i, 1) + 0.03 * std::sin(0.1 * bs * (0.02 + 0.03 * cell_hash(i, 5)) + i));
        const double y = f.h * frame::fract(cell_hash(i, 2) + 0.02 * std::cos(0.04 * bs + i));
        const double r = f.u * (3 + 6 * cell_hash(i, 3));
        // Cells with a hash above 0.5 divide and merge again, one cycle taking about 167 beats at
        // speed 1. `split` is how far each half moves from the middle, at most 0.7 of the radius.
        const double split =
            cell_hash(i, 6) > 0.5 ? 0.7 * r * num::clamp(0.5 + 0.5 * std::sin(kTau * 0.006 * bs + i), 0.0, 1.0) : 0;
        // The halves shrink as they part: at the widest split the radius is 0.79 `r` when `r` is
        // at least 1. The floor of 1 keeps the division steady for tiny cells.
        const double lobe = r * (1 - 0.3 * split / num::max(r, 1.0));
        const double shimmer = 0.5 + 0.5 * std::sin(kTau * bs + 0.4 * i);
        const double a = num::clamp(
            (0.5 + 0.5 * f.intensity) * (0.12 + 0.12 * cell_hash(i, 4)) + 0.06 * shimmer + 0.04 * t.p, 0.0, 1.0);
        // Captures by reference, which is fine because the lambda is called within the same pass
        // of the loop; both halves share height, size and alpha and differ just in `lx`.
        auto draw_lobe = [&](double lx) {
            bg_kit::soft_dot(s, cell, lx, y, 1.5 * r, 0.6 * a);
            frame::stroke(s, num::max(0.1 * r, 0.6), at_alpha(cell, a), scene::Circle{{lx, y}, lobe});
            bg_kit::soft_dot(s, nucleus, lx, y, 0.5 * r, 0.7 * a);
            disc(s, nucleus, a, {lx, y}, 0.22 * r);
        };
        // Below a tenth of the radius the halves would lie almost on top of each other and look
        // twice as bright, so a single cell is drawn until they part.
        if (split > 0.1 * r) {
            draw_lobe(x - split);
            draw_lobe(x + split);
        } else {
            draw_lobe(x);
        }
    }
    finish(s, f, bottom, 0.85);
}

// ---- The pack ---------------------------------------------------------------------------

constexpr BackgroundMember kMembers[] = {
    {{"bg-sci-molecule", "Molecule Orbit",
      "Ball-and-stick molecules rotating slowly near the frame edges, atoms breathing gently on the beat.", kCategory,
      "#38bdf8", kTagsMolecule},
     kMoleculeFields, draw_molecule},
    {{"bg-sci-helix", "Double Helix",
      "A DNA double helix drifting up one side of the frame, its rungs glowing softly in sequence with the beat.",
      kCategory, "#34d399", kTagsHelix},
     kHelixFields, draw_helix},
    {{"bg-sci-constellation", "Constellation Chart",
      "Star points joined by faint chart lines on a deep sky, one constellation breathing brighter at a time.",
      kCategory, "#a5b4fc", kTagsChart},
     kChartFields, draw_chart},
    {{"bg-sci-oscilloscope", "Oscilloscope",
      "A dark lab grid with a smooth phosphor trace — a sine or lissajous curve locked to the beat.", kCategory,
      "#4ade80", kTagsScope},
     kScopeFields, draw_oscilloscope},
    {{"bg-sci-benzene", "Benzene Lattice",
      "Faint hexagonal chemistry rings tiling outward from the center, pulsing gently in rings on the beat.",
      kCategory, "#c084fc", kTagsBenzene},
     kBenzeneFields, draw_benzene},
    {{"bg-sci-flask", "Flask Bubbles",
      "Soft bubbles rising through a tinted reagent field, popping subtly just off the beat. Calm and chemical.",
      kCategory, "#2dd4bf", kTagsFlask},
     kFlaskFields, draw_flask},
    {{"bg-sci-circuit", "Circuit Traces",
      "PCB-style traces routing across a board, with slow pulses of light travelling along them on the beat.",
      kCategory, "#22d3ee", kTagsCircuit},
     kCircuitFields, draw_circuit},
    {{"bg-sci-atom", "Atom Shells",
      "Concentric electron-shell rings around an off-center nucleus, electrons orbiting locked to the beat.",
      kCategory, "#f59e0b", kTagsAtom},
     kAtomFields, draw_atom},
    {{"bg-sci-vectorfield", "Vector Field",
      "A calm grid of tiny arrows reorienting in slow waves, their length swelling gently on the beat.", kCategory,
      "#60a5fa", kTagsVectors},
     kVectorFields, draw_vector_field},
    {{"bg-sci-petri", "Petri Glow",
      "A soft microscope view of cells drifting and dividing very slowly, membranes shimmering on the beat.",
      kCategory, "#a3e635", kTagsPetri},
     kPetriFields, draw_petri},
};

}  // namespace

// The span points at a constant table with static storage, so callers may keep it for the life of
// the program. The order of the entries is the registry order, so moving one changes what callers
// see.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_science
