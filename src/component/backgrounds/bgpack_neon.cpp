// The neon pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_neon.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_neon {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Neon";

// Every tag has the form `group:value`. Each list in this pack names two moods, one energy level,
// at least one format and one or more topics, so a new member's list should carry all four groups.
constexpr std::string_view kTagsTunnel[] = {"mood:euphoric", "mood:mysterious", "energy:high", "format:music",
                                            "topic:tech"};
constexpr std::string_view kTagsLaser[] = {"mood:nostalgic", "mood:epic", "energy:high",
                                           "format:music",   "topic:tech", "topic:retro"};
constexpr std::string_view kTagsCircuit[] = {"mood:focused", "mood:dark", "energy:mid", "format:music",
                                             "topic:tech"};
constexpr std::string_view kTagsHolo[] = {"mood:dreamy",  "mood:elegant", "energy:mid",
                                          "format:music", "topic:luxury", "topic:abstract"};
constexpr std::string_view kTagsSkyline[] = {"mood:dark",    "mood:gritty", "energy:high",
                                             "format:music", "topic:city",  "topic:tech"};
constexpr std::string_view kTagsRain[] = {"mood:dark",      "mood:melancholy", "energy:mid", "format:music",
                                          "format:podcast", "topic:city",      "topic:tech"};
constexpr std::string_view kTagsTerrain[] = {"mood:epic",    "mood:nostalgic", "energy:high",
                                             "format:music", "topic:retro",    "topic:tech"};
constexpr std::string_view kTagsTrails[] = {"mood:epic",    "mood:euphoric", "energy:high",
                                            "format:music", "topic:city",    "topic:tech"};
constexpr std::string_view kTagsSign[] = {"mood:gritty",  "mood:nostalgic", "energy:mid",
                                          "format:music", "topic:city",     "topic:retro"};
constexpr std::string_view kTagsData[] = {"mood:dark", "mood:focused", "energy:high", "format:music",
                                          "topic:tech"};

// NeonTunnel's `ringB` default is three hex digits, which the colour parser
// does not take: the rings shade to black until the user picks a colour.
constexpr FieldRow kTunnelFields[] = {
    color_row("ringA", "Ring cyan", "#22d3ee"), color_row("ringB", "Ring magenta", "#f0f"),
    color_row("bgColor", "Backdrop", "#05010f"), slider_row("rings", "Ring count", "Style", 18, 6, 28, 1),
    slider_row("warp", "Warp punch", "Motion", 0.5, 0, 1, 0.05)};
// The four numbers of a slider row are its default, lowest value, highest value and step: `lines`
// starts at 16 and runs from 8 to 26. The string keys must match those the draw functions read
// through `col`, `number` and `count_floor`, since nothing ties the two together at compile time.
constexpr FieldRow kLaserFields[] = {
    color_row("gridColor", "Grid", "#ff2bd6"), color_row("horizonColor", "Horizon glow", "#22d3ee"),
    color_row("bgTop", "Sky top", "#10001f"), color_row("bgBottom", "Floor base", "#02000a"),
    slider_row("lines", "Depth lines", "Style", 16, 8, 26, 1), slider_row("cols", "Lanes", "Style", 14, 6, 24, 1)};
constexpr FieldRow kCircuitFields[] = {
    color_row("traceColor", "Traces", "#0e7a4f"), color_row("pulseColor", "Pulse", "#39ff14"),
    color_row("padColor", "Solder pads", "#22d3ee"), color_row("bgColor", "Board", "#02100a"),
    slider_row("traces", "Trace count", "Style", 40, 16, 80, 2)};
constexpr FieldRow kHoloFields[] = {
    color_row("bgColor", "Backdrop", "#06030f"), slider_row("bands", "Bands", "Style", 14, 6, 24, 1),
    slider_row("sat", "Saturation", "Style", 0.85, 0.3, 1, 0.05),
    slider_row("hueSpread", "Hue spread", "Style", 0.6, 0.1, 1.5, 0.05)};
constexpr FieldRow kSkylineFields[] = {
    color_row("cityColor", "City glow", "#ff2bd6"), color_row("skyTop", "Sky top", "#0a021a"),
    color_row("skyHorizon", "Sky horizon", "#3a0a4a"), color_row("windowColor", "Windows", "#22d3ee"),
    slider_row("buildings", "Buildings", "Style", 26, 12, 44, 1),
    slider_row("glitch", "Glitch punch", "Motion", 0.6, 0, 1, 0.05)};
constexpr FieldRow kRainFields[] = {
    color_row("rainA", "Streak cyan", "#22d3ee"), color_row("rainB", "Streak magenta", "#ff2bd6"),
    color_row("bgTop", "Air top", "#04030f"), color_row("bgBottom", "Street", "#0a0418"),
    slider_row("drops", "Drops", "Style", 120, 40, 240, 10)};
constexpr FieldRow kTerrainFields[] = {
    color_row("wireColor", "Wireframe", "#00ffd5"), color_row("sunColor", "Sun", "#ff5ea8"),
    color_row("skyTop", "Sky top", "#1a0633"), color_row("skyBottom", "Sky mid", "#3a0a5a"),
    slider_row("rows", "Depth rows", "Style", 14, 8, 22, 1), slider_row("cols", "Mesh width", "Style", 18, 8, 30, 1)};
constexpr FieldRow kTrailsFields[] = {
    color_row("trailA", "Trail warm", "#ff8a00"), color_row("trailB", "Trail cool", "#2bd6ff"),
    color_row("bgColor", "Backdrop", "#04040c"), slider_row("trails", "Trail count", "Style", 9, 4, 18, 1),
    slider_row("segments", "Smoothness", "Style", 26, 12, 48, 2)};
constexpr FieldRow kSignFields[] = {
    color_row("tubeA", "Tube pink", "#ff2bd6"), color_row("tubeB", "Tube cyan", "#22d3ee"),
    color_row("tubeC", "Tube lime", "#aaff00"), color_row("bgColor", "Wall", "#0a060c"),
    slider_row("signs", "Sign shapes", "Style", 7, 3, 14, 1)};
constexpr FieldRow kDataFields[] = {
    color_row("blockA", "Block green", "#39ff14"), color_row("blockB", "Block cyan", "#22d3ee"),
    color_row("bgColor", "Backdrop", "#01080a"), slider_row("streams", "Streams", "Style", 26, 10, 48, 1),
    slider_row("blocks", "Blocks / stream", "Style", 10, 4, 20, 1)};

constexpr MetaRow kTunnelMeta{"bg-neo-tunnel", "Neon Tunnel",
     "Glowing concentric neon rings rushing toward the viewer, advancing on every beat. Hypnotic hi-tech drive for "
     "electronic tracks.",
     kCategory, "#22d3ee", kTagsTunnel};
constexpr auto kTunnelSettings = frame::pack_fields({0.7}, kTunnelFields);
constexpr MetaRow kLaserMeta{"bg-neo-laser-grid", "Laser Grid",
     "A glowing wireframe floor and ceiling grid scrolling on tempo into a neon horizon. Pure synthwave hi-tech.",
     kCategory, "#ff2bd6", kTagsLaser};
constexpr auto kLaserSettings = frame::pack_fields({0.7}, kLaserFields);
constexpr MetaRow kCircuitMeta{"bg-neo-circuit", "Circuit Board",
     "Glowing circuit traces with bright data pulses racing along them on the beat. Hi-tech motherboard energy.",
     kCategory, "#39ff14", kTagsCircuit};
constexpr auto kCircuitSettings = frame::pack_fields({0.7}, kCircuitFields);
constexpr MetaRow kHoloMeta{"bg-neo-holo-foil", "Holographic Foil",
     "Shifting iridescent diagonal holo bands whose hues cycle with the tempo. Trading-card sheen for slick modern "
     "visuals.",
     kCategory, "#b388ff", kTagsHolo};
constexpr auto kHoloSettings = frame::pack_fields({0.8}, kHoloFields);
constexpr MetaRow kSkylineMeta{"bg-neo-glitch-skyline", "Glitch Skyline",
     "A neon city skyline silhouette that tears and jitters with RGB-split glitches on the beat. Cyberpunk noir at "
     "night.",
     kCategory, "#ff2bd6", kTagsSkyline};
constexpr auto kSkylineSettings = frame::pack_fields({0.7}, kSkylineFields);
constexpr MetaRow kRainMeta{"bg-neo-rain", "Neon Rain",
     "Blade-Runner neon streaks falling through wet city air, speeding with tempo and flickering on the beat. Moody "
     "cyberpunk downpour.",
     kCategory, "#22d3ee", kTagsRain};
constexpr auto kRainSettings = frame::pack_fields({0.7}, kRainFields);
constexpr MetaRow kTerrainMeta{"bg-neo-terrain", "Wireframe Terrain",
     "A scrolling neon wireframe mountain landscape flying past beat-locked under a synth sun. Retro-futurist "
     "flythrough.",
     kCategory, "#00ffd5", kTagsTerrain};
constexpr auto kTerrainSettings = frame::pack_fields({0.7}, kTerrainFields);
constexpr MetaRow kTrailsMeta{"bg-neo-light-trails", "Light Trails",
     "Long glowing light-streak trails sweeping across the frame in arcs, surging on the beat. Long-exposure "
     "traffic-light energy.",
     kCategory, "#ff8a00", kTagsTrails};
constexpr auto kTrailsSettings = frame::pack_fields({0.7}, kTrailsFields);
constexpr MetaRow kSignMeta{"bg-neo-sign", "Neon Sign Flicker",
     "Abstract neon tube shapes that buzz and flicker in beat patterns against a dark brick wall. Late-night bar "
     "signage.",
     kCategory, "#ff2bd6", kTagsSign};
constexpr auto kSignSettings = frame::pack_fields({0.8}, kSignFields);
constexpr MetaRow kDataMeta{"bg-neo-data-stream", "Data Stream",
     "Vertical streams of glowing data blocks flowing downward, surging brighter and faster on every beat. "
     "Server-room data-flow vibe.",
     kCategory, "#39ff14", kTagsData};
constexpr auto kDataSettings = frame::pack_fields({0.7}, kDataFields);

// ---- Shared reads and shapes ---------------------------------------------------------

using frame::col;
using frame::count_floor;
using frame::Frame;
using frame::number;

// `speed` and `intensity` are used as configured.
constexpr frame::FrameRules kRules{};

// H(i, k): attribute k of element i.
double h(double i, double k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// 0 below `lo`, 1 above `hi`, linear between: how far an element has faded in.
double fade_in(double z, double lo, double hi) {
    // With both ends returned early, the division is reached only between the limits, so `lo` must
    // be below `hi`; equal limits would divide zero by zero at z == lo. For example, fade_in(0.1,
    // 0.02, 0.18) is 0.08 / 0.16 = 0.5.
    if (z < lo) return 0;
    if (z > hi) return 1;
    return (z - lo) / (hi - lo);
}

// Six members start from this flat backdrop; the laser grid, skyline, rain and terrain start from
// a vertical gradient instead. It has to come first, because it covers the whole frame.
void fill_solid(scene::Scene& s, const Frame& f, const Color& color) { fill_frame(s, at_alpha(color, 1), f.w, f.h); }

// A vertical linear gradient over `r` from its top edge to its bottom one.
scene::LinearGradient down(const Rect& r, scene::ColorStops stops) {
    // Both end points share one x, so the colour depends on y alone. The stops are taken by value
    // and moved on, which lets callers pass a temporary list.
    return {{r.x0, r.y0}, {r.x0, r.y1}, std::move(stops)};
}

// A gradient stop list that rises from clear to `peak` at `at` and falls back.
scene::ColorStops ridge(const Color& color, float at, double peak) {
    // `at` has to lie between 0 and 1 to keep the stops in ascending order. All three stops carry
    // the same colour, so only the opacity changes along the ridge and the faded ends take on no
    // other tint.
    return {{0.0f, at_alpha(color, 0)}, {at, at_alpha(color, peak)}, {1.0f, at_alpha(color, 0)}};
}

// A vertical gradient band `r` screened over the frame. Its layer is
// clipped to the band's pixels: screen over nothing changes nothing, so the
// picture is that of a full-frame layer at a fraction of the cost.
void screen_band(scene::Scene& s, const Frame& f, const Rect& r, scene::ColorStops stops) {
    // The push here and the pop below form a pair; a return between them would leave later drawing
    // inside this clipped layer.
    frame::push_screen(s, frame::pixel_bounds(r, f.w, f.h));
    frame::fill(s, down(r, std::move(stops)), r);
    s.pop_layer();
}

}  // namespace

// Builds a glowing line from three strokes of one segment, widest and faintest first, so that the
// bright core ends up on top. Width 2 at alpha 1 gives strokes 6.4, 3.6 and 2 wide at alphas 0.22,
// 0.45 and 1. It stands outside the unnamed namespaces and so has external linkage, unlike the
// helpers around it.
void glow_line(scene::Scene& scene, const Color& color, double x0, double y0, double x1, double y1, double width,
               double alpha) {
    const double a = clamp01(alpha);
    // The negated comparisons also turn away a NaN width, which `width <= 0` would let through.
    // Callers rely on this exit too: the last piece of a light trail arrives with alpha 0 and adds
    // no strokes.
    if (!(width > 0) || !(a > 0)) return;
    const scene::Line line{{x0, y0}, {x1, y1}};
    frame::stroke(scene, 3.2 * width, at_alpha(color, num::min(0.22 * a, 1.0)), line);
    frame::stroke(scene, 1.8 * width, at_alpha(color, num::min(0.45 * a, 1.0)), line);
    // The core is kept at least 0.6 wide so that thin lines on small canvases do not fade out.
    frame::stroke(scene, num::max(width, 0.6), at_alpha(color, a), line);
}

namespace {

// ---- Members -------------------------------------------------------------------------

void draw_tunnel(scene::Scene& s, const DrawCtx& ctx) {
    // Each draw leaves here on an empty canvas, before it reads the frame or pushes a layer, so no
    // layer is left open and the divisions by sizes below are not reached.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color ring_a = col(ctx, "ringA"), ring_b = col(ctx, "ringB"), bg = col(ctx, "bgColor");
    const double warp = number(ctx, "warp");
    fill_solid(s, f, bg);
    frame::centre_glow(s, at_alpha(ring_a, 26 / 255.0), at_alpha(bg, 1), f.w, f.h, 0.7 * f.mx);
    const double q3 = f.clock.pulse(3), q25 = f.clock.pulse(2.5);
    // The offset of 1.6 radians is close to a quarter turn, so x and y trace almost a circle. The
    // centre goes round once per two units of `f.beats`, at a radius of 4 * u * intensity, and
    // stays still at intensity 0.
    const Point c{f.cx + 4 * f.u * f.intensity * std::sin(kPi * f.beats),
                  f.cy + 4 * f.u * f.intensity * std::sin(kPi * f.beats + 1.6)};

    push_screen_layer(s, f.w, f.h);
    // The depth spacing follows the setting as read, kept to the ring count's range.
    const double m = num::min(num::max(number(ctx, "rings"), 4.0), 28.0);
    const std::uint32_t n = count_floor(ctx, "rings", 4, 28);
    // The pulse term pushes the rings ahead of their steady advance, and `warp` scales that push;
    // at warp 0 only the steady motion is left.
    const double travel = f.bs + 0.35 * q3 * warp, r_max = 0.75 * f.mx;
    for (std::uint32_t j = 0; j < n; ++j) {
        // Each ring's depth wraps from 1 back to 0, so a fixed set of rings looks endless. With m
        // = 18 and travel = 2, ring 0 is at 2/18 = 0.11, while ring 17 is at 19/18, which wraps to
        // 0.06.
        const double z = frame::fract((travel + j) / m);
        // The power makes rings crawl near the centre and rush at the rim, which reads as
        // perspective: halfway in depth, z = 0.5, gives only about 0.2 of the full radius.
        const double r = r_max * std::pow(z, 2.3);
        if (!(r > 0.5)) continue;
        const double d = num::min(r / r_max, 1.0);
        // Two fades hide the wrap. `fade_in` brings a ring up from nothing between 2% and 18% of
        // the full radius, and 1 - d^4 takes it back to nothing at the rim, so the jump from rim
        // to centre happens while the ring is invisible.
        const double a = clamp01((0.5 + 0.5 * f.intensity) * clamp01((1 - std::pow(d, 4)) * fade_in(d, 0.02, 0.18)));
        if (!(a > 0)) continue;
        const double lw = f.u * (0.5 + 2.2 * z) + warp * q25 * f.u;
        // The colour depends on the ring's index plus a slow drift, so neighbours differ by 1/m of
        // the way from `ringA` to `ringB`. One full colour cycle takes 20 units of travel.
        const Color ring = frame::mix8(ring_a, ring_b, clamp01(frame::fract(0.05 * travel + j / m)));
        const scene::Circle circle{c, r};
        frame::stroke(s, 3 * lw, at_alpha(ring, num::min(0.2 * a, 1.0)), circle);
        frame::stroke(s, 1.6 * lw, at_alpha(ring, num::min(0.45 * a, 1.0)), circle);
        frame::stroke(s, num::max(lw, 0.6), at_alpha(ring, a), circle);
    }
    s.pop_layer();
    // Drawn after the pop, so the centre dot and the vignette land on the finished frame and are
    // not part of the screen layer. The other members place their vignette in the same way.
    bg_kit::soft_dot(s, ring_a, c.x, c.y, 10 * f.u * (1 + 0.4 * q25), clamp01(0.55 + 0.3 * f.intensity));
    vignette(s, bg, f.w, f.h, 0.85);
}

void draw_laser_grid(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color grid = col(ctx, "gridColor"), horizon = col(ctx, "horizonColor"), bottom = col(ctx, "bgBottom");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);
    const double hy = f.h / 2, q2 = f.clock.pulse(2), u = f.u;
    // The glow band reaches from 12 u above the horizon to 2 u below it. Its peak at 0.7 of those
    // 14 u falls 9.8 u down, which is 2.2 u above the horizon line.
    const Rect band{0, hy - 12 * u, f.w, hy + 2 * u};
    frame::fill(s, down(band, ridge(horizon, 0.7f, num::min(0.35 + 0.25 * q2, 1.0))), band);

    push_screen_layer(s, f.w, f.h);
    const double scroll = 0.5 * f.bs + 0.12 * f.clock.pulse(3);
    const std::uint32_t depth = count_floor(ctx, "lines", 4, 26), lanes = count_floor(ctx, "cols", 4, 24);
    // The floor (towards the bottom edge, +1) then the ceiling (-1).
    for (const double side : {1.0, -1.0}) {
        for (std::uint32_t j = 0; j < depth; ++j) {
            const double z = frame::fract((scroll + j) / depth);
            // Squaring the depth bunches the cross lines at the horizon and spreads them towards
            // the edge: z = 0.5 lies a quarter of the way out. `side` mirrors the same lines, so
            // floor and ceiling move together.
            const double y = hy + side * hy * z * z;
            // A line wraps from the edge back to the horizon, so it has to start invisible there;
            // it gains full strength by z = 0.2. Its width grows from 0.4 u to 2 u on the way, to
            // match the perspective.
            glow_line(s, grid, 0, y, f.w, y, u * (0.4 + 1.6 * z * z),
                      (0.5 + 0.5 * f.intensity) * clamp01((1 - 0.2 * z) * fade_in(z, 0.02, 0.2)));
        }
        const double end_y = side > 0 ? f.h : 0;
        // The lane count is made signed before it is negated, as an unsigned value would wrap to a
        // huge number. The loop covers both signs and zero: 14 lanes draw 29 lines on each side of
        // the horizon.
        for (std::int64_t k = -static_cast<std::int64_t>(lanes); k <= static_cast<std::int64_t>(lanes); ++k) {
            const double t = static_cast<double>(k) / lanes;
            glow_line(s, grid, f.cx, hy, f.cx + 0.85 * f.w * t, end_y, 0.7 * u,
                      (0.35 + 0.4 * f.intensity) * (1 - 0.3 * std::fabs(t)));
        }
    }
    s.pop_layer();
    bg_kit::soft_dot(s, horizon, f.cx, hy, 18 * u * (1 + 0.3 * q2), clamp01(0.4 + 0.3 * f.intensity));
    vignette(s, bottom, f.w, f.h, 0.7);
}

void draw_circuit(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color trace = col(ctx, "traceColor"), pulse = col(ctx, "pulseColor"), pad = col(ctx, "padColor"),
                bg = col(ctx, "bgColor");
    fill_solid(s, f, bg);
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count_floor(ctx, "traces", 8, 80);
    const double q3 = f.clock.pulse(3), phase = f.clock.phase(), u = f.u;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Positions, lengths and directions come from hashes of the trace index alone, so the
        // board looks the same on each frame with no stored state. Reusing an attribute number
        // would tie two properties together.
        const Point p0{h(i, 1) * f.w, h(i, 2) * f.h};
        // For hashes from 0 to 1, each leg is between 0.112 and 0.602 of `f.mn` long.
        const double l1 = 1.4 * f.mn * (0.08 + 0.35 * h(i, 4)), l2 = 1.4 * f.mn * (0.08 + 0.35 * h(i, 5));
        const double sign = h(i, 6) > 0.5 ? 1 : -1;
        const bool across_first = h(i, 3) > 0.5;
        // A trace is an L of two straight legs. The hash chooses whether the horizontal or the
        // vertical leg comes first, and the shared sign sends both legs right and down, or left
        // and up.
        const Point p1 = across_first ? Point{p0.x + sign * l1, p0.y} : Point{p0.x, p0.y + sign * l1};
        const Point p2 = across_first ? Point{p1.x, p1.y + sign * l2} : Point{p1.x + sign * l2, p1.y};
        const double trace_alpha = 0.35 + 0.25 * f.intensity;
        glow_line(s, trace, p0.x, p0.y, p1.x, p1.y, 0.55 * u, trace_alpha);
        glow_line(s, trace, p1.x, p1.y, p2.x, p2.y, 0.55 * u, trace_alpha);
        bg_kit::soft_dot(s, pad, p0.x, p0.y, 1.8 * u, 128 / 255.0);
        bg_kit::soft_dot(s, pad, p2.x, p2.y, 1.8 * u, 128 / 255.0);
        // A trace this short keeps its lines and pads but gets no moving pulse.
        if (!(l1 + l2 > 1)) continue;
        // `p` is a distance along both legs, with a hashed start so that the pulses do not run in
        // step. With legs of 100 and 50 and a fraction of 0.8, p is 120, so the pulse is 20/50 =
        // 0.4 along the second leg.
        const double p = frame::fract(phase + h(i, 7)) * (l1 + l2);
        const auto along = [](Point a, Point b, double t) { return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
        // Raising the divisor to at least 1 avoids dividing by a zero length when one leg has
        // collapsed, and the cap at 1 below keeps the pulse from passing the end pad.
        const Point at = p <= l1 ? along(p0, p1, p / num::max(l1, 1.0))
                                 : along(p1, p2, num::min((p - l1) / num::max(l2, 1.0), 1.0));
        bg_kit::soft_dot(s, pulse, at.x, at.y, u * (2 + 1.5 * q3), clamp01((0.6 + 0.4 * q3) * (0.5 + 0.5 * f.intensity)));
        // A small opaque core inside the soft halo; unlike the halo it does not depend on the
        // intensity, and its radius stays at 0.4 or more.
        frame::fill(s, at_alpha(pulse, 1), scene::Circle{at, num::max(0.7 * u, 0.4)});
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.7);
}

// The six-sector HSV colour at value 1, each channel a truncated byte.
Color holo_hue(double hue, double sat) {
    // Hue 0.6 at saturation 0.85 gives 6 * 0.6 = 3.6, so sector 3 with fraction 0.6. Then p = 0.15
    // and v = 0.49, and row {p, v, 1} becomes the bytes 38, 124 and 255.
    const double sector = std::floor(6 * hue), frac = 6 * hue - sector;
    const double p = 1 - sat, v = 1 - sat * frac, t = 1 - sat * (1 - frac);
    // Hue 1 gives sector 6, which wraps to sector 0, the same as hue 0. `fmod` keeps the sign of
    // its input, so a negative sector needs the added 6 below: -1 becomes 5.
    const double k = std::fmod(sector, 6.0);
    const int which = num::sat<int>(k < 0 ? k + 6 : k);
    const std::array<std::array<double, 3>, 6> rgb = {{{1, t, p}, {v, 1, p}, {p, 1, t}, {p, v, 1}, {t, p, 1}, {1, p, v}}};
    const auto& c = rgb[static_cast<std::size_t>(num::clamp(which, 0, 5))];
    const auto byte = [](double x) { return num::clamp(num::sat<int>(255 * x), 0, 255); };
    return Color::rgb8(static_cast<std::uint8_t>(byte(c[0])), static_cast<std::uint8_t>(byte(c[1])),
                       static_cast<std::uint8_t>(byte(c[2])));
}

void draw_holo_foil(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bgColor");
    const double sat = number(ctx, "sat"), spread = number(ctx, "hueSpread");
    fill_solid(s, f, bg);
    const double sway = kPi * f.beats, kick = 0.05 * f.clock.pulse(2);

    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count_floor(ctx, "bands", 4, 24);
    // The band length, 1.2 * (w + h), exceeds the frame's diagonal, so the cut ends stay outside
    // the picture after the rotation. A 1920 by 1080 frame with 14 bands has a span of 3600, a
    // pitch of about 257 and a half height of 108.
    const double span = 1.2 * (f.w + f.h), pitch = span / n, half = 0.42 * pitch;
    // Rotated by −0.7 radian about the centre: the bands rise to the right.
    const scene::Affine turned = scene::Affine::rotate(-0.7).then_translate(f.cx, f.cy);
    const double peak = clamp01(0.35 + 0.35 * f.intensity);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Worked out in the unrotated space about the origin; `turned` then places the band. All
        // bands share the first sway, and the last term shifts each by its own phase, so the gaps
        // between them breathe by up to 0.15 of a pitch per band.
        const double y = f.intensity * std::sin(sway) * pitch * 0.4 + pitch * (i - n / 2.0) +
                         0.15 * pitch * std::sin(0.5 * i + sway);
        const double hue = frame::fract(frame::fract(static_cast<double>(i) / n * spread + f.bs * 0.12 + kick));
        const Rect band{-span / 2, y - half, span / 2, y + half};
        frame::fill(s, turned, down(band, ridge(holo_hue(hue, sat), 0.5f, peak)), band);
    }
    s.pop_layer();

    // The sheen crosses from −0.2 w to 1.2 w once every two tempo periods.
    const double period = f.clock.fpb / num::max(0.5 * f.speed, 0.01);
    // At a quarter of the period, x is (1.4 * 0.25 - 0.2) * w = 0.15 w. The lower limit on the
    // divisor above gives a very long period at speed 0 where there would otherwise be a division
    // by zero.
    const double x = (1.4 * std::fmod(f.clock.frame, period) / period - 0.2) * f.w;
    push_screen_layer(s, f.w, f.h);
    fill_frame(s, scene::LinearGradient{{x - f.w / 4, 0}, {x + f.w / 4, f.h}, ridge(frame::kWhite, 0.5f, clamp01(0.12 + 0.12 * f.intensity))},
               f.w, f.h);
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.55);
}

// The skyline's closed outline with every building moved by `offset` and
// every third roof raised by the jitter (the others by 0.4 of it).
scene::Path skyline(const Frame& f, std::uint32_t n, double ground, double offset, double jitter) {
    const double pitch = f.w / n;
    scene::Path p;
    // The outline begins and ends at the frame's bottom corners and ignores `offset` there, so a
    // tear moves the buildings while the ground strip stays in place.
    p.move_to(0, f.h).line_to(0, ground);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = offset + pitch * i;
        // y grows downwards, so the roof stands 0.12 to 0.57 of the frame height above the ground,
        // and a negative jitter raises it.
        const double roof = ground - f.h * (0.12 + 0.45 * h(i, 1)) + jitter * (i % 3 == 0 ? 1 : 0.4);
        // A building takes 0.78 to 0.98 of its pitch, which leaves a gap before the next one, so
        // the outline never doubles back over a neighbour.
        const double x2 = x + pitch * (0.78 + 0.2 * h(i, 2));
        p.line_to(x, ground).line_to(x, roof).line_to(x2, roof).line_to(x2, ground);
    }
    p.line_to(f.w, ground).line_to(f.w, f.h).close();
    return p;
}

void draw_glitch_skyline(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color city = col(ctx, "cityColor"), top = col(ctx, "skyTop"), windows = col(ctx, "windowColor");
    const double glitch = number(ctx, "glitch");
    bg_kit::fill_v_gradient(s, top, col(ctx, "skyHorizon"), f.w, f.h);
    const double ground = 0.92 * f.h, u = f.u;
    const std::uint32_t n = count_floor(ctx, "buildings", 6, 44);
    const double pitch = f.w / n;

    // Bursts just after each period start and just after its middle.
    const double phase = f.clock.phase();
    const bool active = phase < 0.12 || (phase > 0.5 && phase < 0.57);
    // `tear` moves the coloured copies sideways and `jitter` moves the roofs. Outside a burst both
    // are 0, and a `glitch` setting of 0 switches them off altogether.
    const double tear = active ? u * glitch * (4 + 14 * f.clock.pulse(6)) : 0;
    // The hash is fed the whole part of `f.bs`, so the jitter holds still through a burst and
    // changes only with the next step. Subtracting 0.5 centres it, giving at most 3 * u * glitch
    // either way.
    const double jitter = active ? 6 * u * glitch * (hash01(127.1 * std::floor(f.bs) + 2805.3 + 13) - 0.5) : 0;

    push_screen_layer(s, f.w, f.h);
    // The red copy goes left and the blue one right, before the dark city is filled on top. Only
    // the slivers that stick out stay visible, which makes the colour split; with no tear the city
    // covers both copies.
    frame::fill(s, Color::rgba8(255, 40, 80, 128), skyline(f, n, ground, -tear, jitter));
    frame::fill(s, Color::rgba8(40, 120, 255, 128), skyline(f, n, ground, tear, jitter));
    s.pop_layer();
    const scene::Path outline = skyline(f, n, ground, 0, jitter);
    frame::fill(s, Color::rgb8(2, 1, 8), outline);
    frame::stroke(s, 1.6 * u, at_alpha(city, clamp01(0.55 + 0.3 * f.intensity)), outline);
    const Rect street{0, ground, f.w, f.h};
    frame::fill(s, down(street, {{0.0f, at_alpha(city, 77 / 255.0)}, {1.0f, at_alpha(city, 0)}}), street);

    // Windows sit on the unshifted buildings; only the lit ones glow.
    push_screen_layer(s, f.w, f.h);
    // Fractions of the pitch, not of the building's own width. The narrowest building is 0.78 of a
    // pitch wide, so the last column at 0.66 still falls inside its wall.
    constexpr double kColumns[] = {0.22, 0.44, 0.66};
    for (std::uint32_t i = 0; i < n; ++i) {
        // This must stay equal to the height used in `skyline`, without the jitter; if the two
        // drift apart, windows hang above the roof or sink below it.
        const double tall = f.h * (0.12 + 0.45 * h(i, 1));
        // A building 40 u tall gives 40 / 3.2 = 12.5, so 12 rows. The limit of 24 also bounds the
        // work: 44 buildings with 24 rows of 3 make 3168 candidate windows at most.
        const int rows = num::sat<int>(num::clamp(std::floor(tall / (3.2 * u)), 1.0, 24.0));
        for (int r = 0; r < rows; ++r) {
            const double y = ground - tall + 2 * u + 3.2 * u * r;
            const double k = 31.0 * i + 7.0 * r;
            for (int c = 0; c < 3; ++c) {
                // One hash decides both whether a window is lit and how bright it is, so lit
                // windows range from 0.385 to 0.7 before the flicker. It does not depend on time,
                // so the same windows stay lit.
                const double on = hash01(127.1 * (k + c) + 3428.7 + 13);
                if (!(on > 0.55)) continue;
                // Each window has its own phase in a cycle of 5 units of `f.bs`. It is at full
                // brightness for the last 30% of the cycle and at 0.6 of it otherwise.
                const double flicker = frame::fract(0.2 * f.bs + hash01(127.1 * (k + c) + 3740.4 + 13)) > 0.7 ? 1 : 0.6;
                bg_kit::soft_dot(s, windows, pitch * i + pitch * kColumns[c], y, u, num::min(0.7 * on * flicker, 1.0));
            }
        }
    }
    s.pop_layer();
    vignette(s, top, f.w, f.h, 0.7);
}

void draw_rain(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color rain_a = col(ctx, "rainA"), rain_b = col(ctx, "rainB"), top = col(ctx, "bgTop");
    bg_kit::fill_v_gradient(s, top, col(ctx, "bgBottom"), f.w, f.h);
    const double e = f.clock.pulse(4), u = f.u;

    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count_floor(ctx, "drops", 20, 240);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double v = 0.6 + 1.8 * h(i, 2);
        // The fall is a fraction that wraps, so a drop that finishes starts again at the top. Its
        // hashed offset spreads the drops over the height, and `v` gives them speeds from 0.6 to
        // 2.4.
        const double p = frame::fract(h(i, 4) + f.bs * 0.6 * v);
        const double g = num::min(p / 0.08, 1.0);
        // With no pulse the inner term is 0.4 + 0.6 * 0.4 = 0.64. At full pulse it can reach 1.12,
        // which the clamp cuts to 1. `g` fades a new drop in over the first 8% of its fall.
        const double a = (0.5 + 0.5 * f.intensity) * clamp01((0.4 + 0.6 * (0.4 + e * (0.3 + 0.5 * h(i, 6)))) * g);
        if (!(a > 0.02)) continue;
        // The head goes from one streak length above the top edge at p = 0 to the bottom edge at p
        // = 1, so a drop enters from outside the frame.
        const double len = u * (4 + 14 * h(i, 3)), head = (f.h + len) * p - len;
        // Drops drift right by 0.12 of the frame width over a whole fall, and each streak leans by
        // 0.12 of its own length.
        const double x = h(i, 1) * f.w + 0.12 * f.w * p, d = u * (0.25 + 0.6 * h(i, 8));
        const Color c = h(i, 7) > 0.5 ? rain_a : rain_b;
        frame::fill(s,
                    scene::LinearGradient{{x, head - len},
                                          {x + 0.12 * len, head},
                                          {{0.0f, at_alpha(c, 0)}, {1.0f, at_alpha(c, num::min(a, 1.0))}}},
                    frame::capsule(Rect{x - d, head - len, x + 0.12 * len + d, head}, d));
    }
    s.pop_layer();
    screen_band(s, f, Rect{0, 0.8 * f.h, f.w, f.h},
                {{0.0f, at_alpha(rain_a, 0)}, {1.0f, at_alpha(rain_a, clamp01(0.12 + 0.1 * e))}});
    vignette(s, top, f.w, f.h, 0.7);
}

void draw_terrain(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color wire = col(ctx, "wireColor"), sun = col(ctx, "sunColor"), top = col(ctx, "skyTop");
    bg_kit::fill_v_gradient(s, top, col(ctx, "skyBottom"), f.w, f.h);
    const double hy = 0.48 * f.h, u = f.u;
    const double sun_r = 14 * u * (1 + 0.15 * f.clock.pulse(2.5) * f.intensity);
    // The sun's centre sits 0.6 of its radius above the horizon. It is tied to the pulsing radius,
    // so the centre moves up a little as the sun swells.
    const Point sun_at{f.cx, hy - 0.6 * sun_r};
    frame::fill(s,
                scene::RadialGradient::centered(sun_at, static_cast<float>(1.6 * sun_r),
                                                {{0.0f, at_alpha(sun, 242 / 255.0)},
                                                 {0.7f, at_alpha(sun, 102 / 255.0)},
                                                 {1.0f, at_alpha(sun, 0)}}),
                scene::Circle{sun_at, 1.6 * sun_r});

    push_screen_layer(s, f.w, f.h);
    const double scroll = 0.5 * f.bs + 0.1 * f.clock.pulse(3);
    const std::uint32_t rows = count_floor(ctx, "rows", 6, 22), cols = count_floor(ctx, "cols", 6, 30);
    for (std::uint32_t r = 0; r < rows; ++r) {
        // Only the fraction of `scroll` moves the rows, so row r travels from r / rows to (r + 1)
        // / rows and then starts over. With 14 rows, row 7 moves from 0.5 to 0.571, the depth at
        // which row 8 began.
        const double z = frame::fract((std::fmod(scroll, 1.0) + r) / rows);
        const double a = (0.5 + 0.5 * f.intensity) * clamp01(fade_in(z, 0.03, 0.25));
        if (!(a > 0.02)) continue;
        const double psi = scroll + 6.0 * r / rows, lift = 40 * u * z * z;
        // The squared depth gives the perspective: row baselines run from the horizon at 0.48 h
        // down to the bottom edge, since 0.48 + 0.52 = 1, and the half width grows from 0.275 w to
        // 1.045 w, past the frame's sides. `lift` makes near hills taller.
        const double base = hy + 0.52 * f.h * z * z, half = 0.55 * f.w * (0.5 + 1.4 * z * z);
        // Captures this row's values by reference, so it is usable only within the current pass of
        // the loop.
        const auto vertex = [&](std::uint32_t c) {
            const double sx = 2.0 * c / cols - 1;
            // The three sines add up to between -1.75 and 1.75, so the height can leave the range
            // 0 to 1; the clamp turns those parts into flat peaks and valley floors.
            const double height = clamp01(0.5 + 0.5 * (std::sin(2.3 * sx + 0.7 * psi) +
                                                        0.5 * std::sin(5.1 * sx - 0.4 * psi + 1.3) +
                                                        0.25 * std::sin(9.7 * sx + 0.9 * psi)));
            return Point{f.cx + half * sx, base - lift * height};
        };
        Point prev = vertex(0);
        // Runs up to and including `cols`, so `cols` segments join cols + 1 vertices and the row
        // ends at sx = 1.
        for (std::uint32_t c = 1; c <= cols; ++c) {
            const Point next = vertex(c);
            glow_line(s, wire, prev.x, prev.y, next.x, next.y, 0.5 * u, a);
            prev = next;
        }
    }
    s.pop_layer();
    vignette(s, top, f.w, f.h, 0.6);
}

void draw_light_trails(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color warm = col(ctx, "trailA"), cool = col(ctx, "trailB"), bg = col(ctx, "bgColor");
    fill_solid(s, f, bg);
    push_screen_layer(s, f.w, f.h);
    const double q2 = f.clock.pulse(2), travel = 0.4 * f.bs + 0.18 * f.clock.pulse(3), u = f.u;
    const std::uint32_t n = count_floor(ctx, "trails", 3, 18), segments = count_floor(ctx, "segments", 6, 48);
    for (std::uint32_t i = 0; i < n; ++i) {
        const Color c = frame::mix8(warm, cool, h(i, 5));
        const double y0 = (0.1 + 0.8 * h(i, 1)) * f.h, amp = (0.05 + 0.18 * h(i, 2)) * f.h;
        const double waves = 1 + 2 * h(i, 3), v = 0.6 + 0.8 * h(i, 6);
        // The hash splits the trails into two directions. Each trail's own speed `v`, from 0.6 to
        // 1.4, keeps them from moving as a block.
        const double p = h(i, 4) > 0.5 ? frame::fract(travel * v) : frame::fract(-travel * v);
        const double wobble = 0.3 * f.intensity * amp * std::sin(kPi * f.beats + i);
        const double len = 0.45 + 0.3 * h(i, 7);
        const double lw = u * (0.6 + 1.4 * h(i, 8)) * (1 + 0.4 * q2 * f.intensity);
        // The path is fixed for each trail, and the trail slides along it as `p` changes. Adding
        // `i` to the angle shifts the wave, so trails with similar settings do not run parallel.
        const auto curve = [&](double x) { return y0 + amp * std::sin(2 * kPi * waves * x + i); };
        const auto point = [&](std::uint32_t m) {
            // m = 0 is the head, which runs from -0.2 to 1.2 of the width and so wraps outside the
            // frame. With p = 0.5 and len = 0.6, the head is at 0.5 and the last point at 1.4 *
            // (0.5 - 0.6) - 0.2 = -0.34.
            const double x = 1.4 * (p - len * m / segments) - 0.2;
            return Point{x * f.w, curve(x) + wobble};
        };
        Point prev = point(0);
        for (std::uint32_t m = 1; m <= segments; ++m) {
            const Point next = point(m);
            const double sm = static_cast<double>(m) / segments;
            // The trail narrows to 0.4 of its width and its alpha falls to 0 at the last segment,
            // so it has no visible cut end.
            glow_line(s, c, prev.x, prev.y, next.x, next.y, lw * (1 - 0.6 * sm),
                      (0.5 + 0.5 * f.intensity) * std::pow(1 - sm, 1.4));
            prev = next;
        }
        const double head = 1.4 * p - 0.2;
        bg_kit::soft_dot(s, c, head * f.w, curve(head), u * (3 + 2 * q2), clamp01(0.7 + 0.3 * f.intensity));
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.7);
}

// One neon sign outline of size r about the origin: 0 heart, 1 bolt, 2 an
// open ring, 3 a five-pointed star.
scene::Path sign_shape(int shape, double r) {
    scene::Path p;
    switch (shape) {
        case 0:
            // Two mirrored curves run from the tip at the bottom, 0.6 r below the origin, up to
            // the notch at -0.3 r and back.
            p.move_to(0, 0.6 * r)
                .curve_to(-r, -0.2 * r, -0.5 * r, -r, 0, -0.3 * r)
                .curve_to(0.5 * r, -r, r, -0.2 * r, 0, 0.6 * r)
                .close();
            break;
        case 1:
            // Left open, like the ring below, so the stroke has two loose ends as a bent tube
            // would.
            p.move_to(-0.3 * r, -r).line_to(0.2 * r, -0.2 * r).line_to(-0.1 * r, -0.1 * r).line_to(0.3 * r, r);
            break;
        case 2:
            for (int j = 0; j <= 24; ++j) {
                // The arc spans 1.64 pi, about 295 degrees, which leaves a gap of about 65
                // degrees. Its 24 straight pieces need 25 points, hence the inclusive loop.
                const double a = -0.4 + 1.64 * kPi * j / 24;
                const Point pt{r * std::cos(a), r * std::sin(a)};
                if (j == 0) p.move_to(pt); else p.line_to(pt);
            }
            break;
        default:
            for (int j = 0; j <= 10; ++j) {
                // Even points lie on the full radius and odd ones at 0.42 of it, which gives five
                // tips. Subtracting a quarter turn puts the first tip at the top, and point 10
                // falls back on point 0.
                const double a = 2 * kPi * j / 10 - kPi / 2, rr = j % 2 == 0 ? r : 0.42 * r;
                const Point pt{rr * std::cos(a), rr * std::sin(a)};
                if (j == 0) p.move_to(pt); else p.line_to(pt);
            }
            p.close();
            break;
    }
    return p;
}

void draw_sign(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color tubes[] = {col(ctx, "tubeA"), col(ctx, "tubeB"), col(ctx, "tubeC")};
    const Color bg = col(ctx, "bgColor");
    fill_solid(s, f, bg);
    fill_frame(s,
               scene::RadialGradient::centered({0.5 * f.w, 0.4 * f.h}, static_cast<float>(0.6 * f.mx),
                                               {{0.0f, Color::rgba8(40, 24, 36, 128)}, {1.0f, at_alpha(bg, 1)}}),
               f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t n = count_floor(ctx, "signs", 2, 14);
    // Held for two units of `f.bs`, so a sign stays dark or lit for a stretch and does not change
    // on each frame.
    const double step = std::floor(0.5 * f.bs), u = f.u;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Color tube = tubes[i % 3];
        const double r = 22 * u * (0.5 + 0.5 * h(i, 3));
        // A hash of 0.6 gives 2.4, so shape 2, the ring. Any result above 2 falls to the star in
        // `sign_shape`.
        const int shape = num::sat<int>(std::floor(4 * h(i, 4)));
        const double rate = 0.5 + 1.5 * h(i, 5), flash = frame::fract(4 * h(i, 6) + f.bs * rate);
        // Driven by the frame number and not by the tempo: one buzz takes about 2 pi / 0.7, or 9
        // frames, at each tempo. The square keeps it positive and sharpens its peaks.
        const double buzz = std::pow(0.5 + 0.5 * std::sin(0.7 * f.clock.frame + 13.0 * i), 2);
        // `step` and `i` are added, so sign i takes over at the next step the state that sign i +
        // 1 has now, and the dark spots wander along the list.
        const bool dark = hash01(127.1 * (step + i) + 2181.9 + 13) > 0.85;
        // A lit sign starts each flash at 1 and eases down to 0.6; halfway through it is at 0.7. A
        // dark sign keeps a faint 0.15, so its shape can still be seen.
        const double level = dark ? 0.15 : 0.6 + 0.4 * (1 - flash) * (1 - flash);
        const double a = clamp01((0.7 + 0.3 * f.intensity * buzz) * level);
        const double tw = u * (1.4 + h(i, 8));
        const scene::Affine at = scene::Affine::translate((0.15 + 0.7 * h(i, 1)) * f.w, (0.15 + 0.7 * h(i, 2)) * f.h);
        const scene::Path outline = sign_shape(shape, r);
        // The shape is built about the origin and placed by `at`. The strokes go from the wide
        // halo to the thin white core, and the order matters, as a later halo would wash over the
        // core.
        frame::stroke(s, at, 3.5 * tw, at_alpha(tube, num::min(0.18 * a, 1.0)), outline);
        frame::stroke(s, at, 2 * tw, at_alpha(tube, num::min(0.4 * a, 1.0)), outline);
        frame::stroke(s, at, tw, at_alpha(tube, a), outline);
        frame::stroke(s, at, num::max(0.4 * tw, 0.6), at_alpha(frame::kWhite, num::min(0.7 * a, 1.0)), outline);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.8);
}

void draw_data_stream(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color block_a = col(ctx, "blockA"), block_b = col(ctx, "blockB"), bg = col(ctx, "bgColor");
    fill_solid(s, f, bg);
    const double flow = 0.7 * f.bs + 0.15 * f.clock.pulse(3), g = f.clock.pulse(2.5);

    push_screen_layer(s, f.w, f.h);
    const std::uint32_t streams = count_floor(ctx, "streams", 6, 48), blocks = count_floor(ctx, "blocks", 3, 20);
    const double cw = f.w / streams, slot = f.h / blocks;
    for (std::uint32_t i = 0; i < streams; ++i) {
        // The limit rises from 0.85 to 0.95 with the intensity, so a stronger setting fills in
        // more streams. The hash is fixed per stream, so the same columns stay empty over time.
        if (h(i, 9) > 0.85 + 0.1 * f.intensity) continue;
        const double x = cw * (i + 0.5);
        const Color c = h(i, 3) > 0.45 ? block_a : block_b;
        const double sc = flow * (0.5 + 1.6 * h(i, 1));
        // The visible blocks are chosen anew each time the stream moves a slot.
        const double gate = (std::floor(sc) + 4) * 311.7;
        for (std::uint32_t b = 0; b < blocks; ++b) {
            // A block is left out when its hash is 0.35 or less. The hash includes `gate`, so the
            // gaps are redrawn as the stream moves on.
            if (!(hash01(127.1 * (17.0 * i + b) + gate + 13) > 0.35)) continue;
            // Blocks are spaced evenly by b / blocks, and the sum wraps, so a block leaving the
            // bottom comes back at the top. With 10 blocks, an offset of 0.2 and sc = 3, block 9
            // is at 4.1, which wraps to 0.1.
            const double p = frame::fract(h(i, 2) + sc + static_cast<double>(b) / blocks);
            // Starting one slot above the top edge lets a block slide into view, as it is at most
            // 0.8 of a slot tall.
            const double y = (f.h + slot) * p - slot, tail = clamp01(1 - p);
            const double a = clamp01((0.5 + 0.5 * f.intensity) * (0.35 + 0.5 * tail + 0.3 * g));
            // This hash leaves out `gate`, so a block keeps its height, 0.4 to 0.8 of a slot,
            // while the choice of visible blocks changes.
            const double bh = slot * (0.4 + 0.4 * hash01(127.1 * (7.0 * i + b) + 1870.2 + 13));
            const Rect r{x - 0.3 * cw, y, x + 0.3 * cw, y + bh};
            frame::fill(s,
                        down(r, {{0.0f, at_alpha(c, 0.3 * a)}, {0.5f, at_alpha(c, a)}, {1.0f, at_alpha(c, 0.3 * a)}}),
                        frame::capsule(r, 0.108 * cw));
            // Only blocks in the last 12% of their fall get this extra glow, which brightens the
            // lower end of the streams.
            if (tail < 0.12) bg_kit::soft_dot(s, c, x, y + bh / 2, 0.84 * cw, a);
        }
    }
    s.pop_layer();
    // The scan band uses the same `flow` as the blocks, pulse included, and crosses the frame
    // twice for each unit of it.
    const double ys = frame::fract(2 * flow) * f.h;
    screen_band(s, f, Rect{0, ys - 8 * f.u, f.w, ys + 8 * f.u}, ridge(block_a, 0.5f, clamp01(0.1 + 0.1 * g)));
    vignette(s, bg, f.w, f.h, 0.7);
}

// The order here is the order in which the registry sees the members. Each row has to pair a meta
// row, settings and draw function of the same member, which the compiler does not check, since the
// draw functions share one signature.
constexpr BackgroundMember kMembers[] = {
    {kTunnelMeta, kTunnelSettings, draw_tunnel},
    {kLaserMeta, kLaserSettings, draw_laser_grid},
    {kCircuitMeta, kCircuitSettings, draw_circuit},
    {kHoloMeta, kHoloSettings, draw_holo_foil},
    {kSkylineMeta, kSkylineSettings, draw_glitch_skyline},
    {kRainMeta, kRainSettings, draw_rain},
    {kTerrainMeta, kTerrainSettings, draw_terrain},
    {kTrailsMeta, kTrailsSettings, draw_light_trails},
    {kSignMeta, kSignSettings, draw_sign},
    {kDataMeta, kDataSettings, draw_data_stream},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run
// and callers need not copy it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_neon
