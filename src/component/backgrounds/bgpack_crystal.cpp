// The crystal pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` raised to 0.25 and `intensity` as given
// (only the alphas derived from it are kept to 0..1), paints its backdrop,
// draws its light in a Screen layer and ends with a vignette in its backdrop
// colour.
#include "component/backgrounds/bgpack_crystal.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_crystal {

namespace {

using scene::Affine;
using scene::Color;
using scene::ColorStop;
using scene::Point;

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Crystal";

constexpr std::string_view kTagsGems[] = {"mood:elegant", "mood:dreamy", "energy:mid", "format:music",
                                          "topic:luxury"};
constexpr std::string_view kTagsPrism[] = {"mood:elegant", "mood:mysterious", "energy:mid",
                                           "format:music", "topic:science",   "topic:luxury"};
constexpr std::string_view kTagsShards[] = {"mood:aggressive", "mood:elegant", "energy:high", "format:music",
                                            "topic:luxury"};
constexpr std::string_view kTagsHolo[] = {"mood:dreamy",  "mood:elegant", "energy:mid",
                                          "format:music", "topic:luxury", "topic:retro"};
constexpr std::string_view kTagsGeode[] = {"mood:mysterious", "mood:elegant", "energy:mid", "format:music",
                                           "topic:luxury"};
constexpr std::string_view kTagsLattice[] = {"mood:elegant", "mood:focused",   "energy:mid",
                                             "format:music", "format:podcast", "topic:luxury"};
constexpr std::string_view kTagsRefraction[] = {"mood:dreamy",  "mood:calm",      "energy:low",
                                                "format:music", "format:podcast", "topic:water"};
constexpr std::string_view kTagsIce[] = {"mood:elegant", "mood:calm",      "energy:low",
                                         "format:music", "format:podcast", "topic:nature"};
constexpr std::string_view kTagsFacetBall[] = {"mood:elegant", "mood:euphoric", "energy:mid", "format:music",
                                               "topic:luxury"};
constexpr std::string_view kTagsQuartz[] = {"mood:elegant", "mood:mysterious", "energy:mid", "format:music",
                                            "topic:luxury"};

// The first string of each row is the key that draw_gems passes to frame::count, frame::number or
// frame::col, so renaming a key here means renaming it there too. The same pairing holds between
// every field table below and the draw listed beside it in kMembers.
constexpr auto kGemsFields = frame::pack_fields(
    {0.8}, {slider_row("count", "Gem count", "Style", 22, 6, 40, 1),
            slider_row("spin", "Beats / turn", "Motion", 18, 4, 48, 1), color_row("gemA", "Gem A", "#22d3ee"),
            color_row("gemB", "Gem B", "#a855f7"), color_row("gemC", "Gem C", "#f472b6"),
            color_row("spark", "Sparkle", "#ffffff"), color_row("bgTop", "Sky", "#0a0420"),
            color_row("bgBot", "Floor", "#02010a")});
// draw_prism limits these again when it reads them: 2 to 20 for `bands`, which is wider than the
// slider, and 0.2 to 1 for `spread`, which equals it. Widening a slider past the limits in the
// draw has no effect on the picture unless both are changed.
constexpr auto kPrismFields = frame::pack_fields(
    {0.85}, {slider_row("bands", "Rainbow bands", "Style", 7, 4, 14, 1),
             slider_row("spread", "Spread", "Style", 0.55, 0.2, 1, 0.05), color_row("beam", "Beam", "#ffffff"),
             color_row("glass", "Prism glass", "#9ca3af"), color_row("bg", "Backdrop", "#05030f")});
constexpr auto kShardsFields = frame::pack_fields(
    {0.85}, {slider_row("count", "Shard count", "Style", 60, 16, 120, 1), color_row("glassA", "Glass A", "#38bdf8"),
             color_row("glassB", "Glass B", "#e0f2fe"), color_row("sweep", "Light sweep", "#ffffff"),
             color_row("bg", "Backdrop", "#040810")});
constexpr auto kHoloFields = frame::pack_fields(
    {0.8}, {slider_row("bands", "Foil bands", "Style", 60, 16, 120, 1),
            slider_row("angle", "Foil angle", "Style", 0.35, 0, 1, 0.05), color_row("tintA", "Tint A", "#f472b6"),
            color_row("tintB", "Tint B", "#38bdf8"), color_row("sheen", "Sheen", "#ffffff"),
            color_row("bg", "Backdrop", "#0a0614")});
constexpr auto kGeodeFields = frame::pack_fields(
    {0.85}, {slider_row("rings", "Tooth rings", "Style", 5, 2, 8, 1),
             slider_row("teeth", "Teeth / ring", "Style", 30, 12, 64, 1), color_row("coreA", "Core", "#f0abfc"),
             color_row("coreB", "Core glow", "#c084fc"), color_row("crystal", "Crystal", "#7c3aed"),
             color_row("tip", "Tooth tip", "#e9d5ff"), color_row("bg", "Rock", "#0c0518")});
constexpr auto kLatticeFields = frame::pack_fields(
    {0.85}, {slider_row("cells", "Lattice density", "Style", 12, 5, 24, 1), color_row("line", "Lattice", "#155e63"),
             color_row("node", "Node", "#5eead4"), color_row("spark", "Sparkle", "#ffffff"),
             color_row("bgTop", "Top", "#03121a"), color_row("bgBot", "Bottom", "#010608")});
constexpr auto kRefractionFields = frame::pack_fields(
    {0.8}, {slider_row("lines", "Caustic lines", "Style", 26, 8, 48, 1),
            slider_row("detail", "Wave detail", "Style", 64, 24, 120, 1), color_row("caustic", "Caustic", "#7dd3fc"),
            color_row("caustic2", "Caustic 2", "#a7f3d0"), color_row("bgTop", "Deep", "#021a2e"),
            color_row("bgBot", "Floor", "#01080f")});
constexpr auto kIceFields = frame::pack_fields(
    {0.7}, {slider_row("seeds", "Frost seeds", "Style", 9, 3, 16, 1),
            slider_row("branches", "Branches / seed", "Style", 6, 3, 10, 1), color_row("frost", "Frost", "#bae6fd"),
            color_row("frost2", "Frost 2", "#e0f2fe"), color_row("glow", "Glow", "#ffffff"),
            color_row("bgTop", "Glass top", "#071b2b"), color_row("bgBot", "Glass bottom", "#020a12")});
constexpr auto kFacetBallFields = frame::pack_fields(
    {0.85}, {slider_row("spin", "Beats / spin", "Motion", 14, 4, 48, 1),
             slider_row("scatter", "Scatter dots", "Style", 70, 20, 140, 1), color_row("gemA", "Gem A", "#fb7185"),
             color_row("gemB", "Gem B", "#38bdf8"), color_row("hi", "Highlight", "#ffffff"),
             color_row("bg", "Backdrop", "#0a0411")});
constexpr auto kQuartzFields = frame::pack_fields(
    {0.85}, {slider_row("points", "Burst points", "Style", 7, 2, 14, 1),
             slider_row("needles", "Needles / burst", "Style", 14, 6, 28, 1),
             color_row("needleA", "Needle A", "#fde68a"), color_row("needleB", "Needle B", "#fca5a5"),
             color_row("tip", "Tip glow", "#ffffff"), color_row("bgTop", "Top", "#140a06"),
             color_row("bgBot", "Bottom", "#070302")});

// Speed raised to 0.25; intensity as configured.
constexpr frame::FrameRules kRules{false, 0.25};

// ---- Shared pieces ---------------------------------------------------------------------

// The pack's six-colour spectrum, once round as u goes from 0 to 1.
constexpr std::array<Color, 6> kSpectrum = {
    Color::rgb8(255, 70, 130), Color::rgb8(255, 180, 60),  Color::rgb8(120, 255, 150),
    Color::rgb8(60, 220, 255), Color::rgb8(120, 130, 255), Color::rgb8(220, 90, 255),
};
// The fraction of a tiny negative u rounds to exactly 1, one step past the
// last colour: the cycle wraps that index to the first colour, the colour
// the spectrum reaches there anyway.
Color rainbow(double u) { return frame::palette_cycle(kSpectrum, u); }

Affine at(double x, double y) { return Affine::translate(x, y); }

// A linear gradient from `from` to `to` with the stops as given.
scene::LinearGradient linear(Point from, Point to, scene::ColorStops stops) {
    // The stops are taken by value and moved on, so a caller's temporary list is not copied a
    // second time. Pad carries the end colours on past `from` and `to`, so a shape that sticks out
    // beyond the gradient line still gets paint.
    return {from, to, std::move(stops), scene::Extend::Pad};
}

// A closed polygon of straight segments.
template <std::size_t N>
scene::Path polygon(const std::array<Point, N>& points) {
    // The path starts at points[0], so N must be at least 1. The closing edge comes from close(),
    // which means callers list every corner once and do not repeat the first: three points give
    // one move, two lines and the closing side.
    scene::Path p;
    p.move_to(points[0]);
    for (std::size_t i = 1; i < N; ++i) p.line_to(points[i]);
    p.close();
    return p;
}

// A filled circle in `color` at `alpha`.
void disc(scene::Scene& s, const Color& color, double alpha, Point c, double radius) {
    frame::fill(s, at_alpha(color, alpha), scene::Circle{c, radius});
}

// The last step of every member: the light layer popped and the vignette.
void finish(scene::Scene& s, const frame::Frame& f, const Color& backdrop, double strength) {
    // Exactly one layer must be open here, the one the caller pushed. It has to be popped before
    // the vignette, because Screen can only brighten what lies below and a darkening edge drawn
    // inside it would be lost. Draws that paint ordinary shapes after their light pop the layer
    // themselves and don't call this.
    s.pop_layer();
    vignette(s, backdrop, f.w, f.h, strength);
}

// ---- Gems to geode -----------------------------------------------------------------------

void draw_gems(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 5);
    const frame::Frame& f = t.f;
    // The slider reaches 40, but no more than 22 gems are ever drawn.
    const std::uint32_t n = frame::count(ctx, "count", 1, 22);
    // One full turn takes `spin` units of t.tau: at 18, a t.tau of 9 gives half a turn. The floor
    // of 1 rules out a division by zero and caps the rate at one turn per unit.
    const double theta = kTau * t.tau / num::max(frame::number(ctx, "spin"), 1.0);
    // Intensity scales the sparkle's opacity but not its size: at t.p = 1 an intensity of 0 gives
    // 0.4 and an intensity of 1 gives 1.0. Only the opacity is clamped; `grow` follows t.p
    // directly.
    const double sparkle = num::clamp(t.p * (0.4 + 0.6 * f.intensity), 0.0, 1.0), grow = 0.5 + 0.8 * t.p;
    const std::array<Color, 3> gem = {frame::col(ctx, "gemA"), frame::col(ctx, "gemB"), frame::col(ctx, "gemC")};
    const Color spark = frame::col(ctx, "spark"), bottom = frame::col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // Nothing is stored between frames: a gem's place, size, corner count and turn are worked out
    // from its index and the time. The second argument of cell_hash separates the properties, so a
    // new property needs a number that this loop does not use yet.
    for (std::uint32_t i = 0; i < n; ++i) {
        const Color& c = gem[i % 3];
        // The sway is a sine added to a fixed home position. Horizontally it repeats every 2 beats
        // and vertically every 2.5, so a gem retraces its path after 10 beats. The terms 1.7 * i
        // and 0.9 * i shift the phase per gem, which keeps the gems from swaying in step.
        const double x = f.w * cell_hash(i, 1) + 3 * f.u * std::sin(kTau * 0.5 * f.beats + 1.7 * i);
        const double y = f.h * cell_hash(i, 2) + 2 * f.u * std::sin(kTau * 0.4 * f.beats + 0.9 * i);
        const double r = f.u * (3 + 6 * cell_hash(i, 3));
        // A hash of 0.8 gives floor(3.2) = 3 and therefore 7 corners, while a hash below 0.25
        // gives the minimum of 4.
        const auto sides = num::sat<std::uint32_t>(4 + std::floor(4 * cell_hash(i, 4)));
        // One hash picks the direction and another the rate, so `spin` is a nominal value: a rate
        // hash of 0.4 turns at exactly theta, and smaller ones turn more slowly.
        const double turn = (cell_hash(i, 5) > 0.5 ? 1 : -1) * theta * (0.6 + cell_hash(i, 6));
        // The index doubles as the seed for the corner distances, so the gem keeps its silhouette
        // while `turn` changes. The same path serves the fill and the stroke, which makes the rim
        // follow the facets exactly.
        const scene::Path outline = gem_path(sides, r, turn, i);
        // The outline is placed by the translation, so the gradient is given
        // around the gem's own origin: it spans the gem wherever it floats.
        frame::fill(s, at(x, y),
                    linear({-r, -r}, {r, r},
                           {{0.0f, at_alpha(frame::mix8(c, spark, 0.55), 242 / 255.0)},
                            {0.5f, at_alpha(c, 217 / 255.0)},
                            {1.0f, at_alpha(frame::mix8(c, Color::black(), 0.45), 230 / 255.0)}}),
                    outline);
        frame::stroke(s, at(x, y), num::max(0.18 * f.u, 0.6), at_alpha(spark, 0.4), outline);
        if (sparkle > 0.02) {
            // The glint's angle includes `turn`, so it stays fixed to one spot of the gem, 0.7 of
            // the radius out, and rides round with it.
            const double phi = kTau * cell_hash(i, 7) + turn;
            bg_kit::soft_dot(s, spark, x + 0.7 * r * std::cos(phi), y + 0.7 * r * std::sin(phi), grow * r, sparkle);
        }
    }
    finish(s, f, bottom, 0.7);
}

void draw_prism(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "bands", 2, 20);
    const double spread = frame::clamped(ctx, "spread", 0.2, 1);
    const Color beam = frame::col(ctx, "beam"), glass = frame::col(ctx, "glass"), bg = frame::col(ctx, "bg");
    const double yb = f.h / 2 + 1.5 * f.u * std::sin(kTau * 0.5 * f.beats);
    // This is the point where the beam ends and the fan begins, not the top corner of the prism,
    // which sits at yb - size. The ray, the bands and the body all derive from yb, so the whole
    // arrangement bobs as one.
    const Point apex{0.32 * f.w, yb};
    // `reach` takes a band with angle 0 from 0.32 to 1.47 times f.w, so its far end lies well
    // beyond f.w and the cut-off tip of the triangle does not show.
    const double width = 1.2 * f.u * (1 + 0.6 * t.p), size = 13 * f.u, reach = 1.15 * f.w;
    fill_frame(s, bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const scene::Line ray{{0, yb - 0.2 * size}, apex};
    // The beam is stroked twice along the same line, first wide and faint as a glow and then
    // narrow and strong as the core.
    frame::stroke(s, 2.5 * width, at_alpha(beam, 0.12 + 0.1 * t.p), ray);
    frame::stroke(s, width, at_alpha(beam, 217 / 255.0), ray);
    // This is the whole opening angle in radians. With a spread of 0.55 it is about 0.25 at t.p =
    // 0 and about 0.74 at t.p = 1 with full intensity, which is what makes the fan flare.
    const double fan = spread * 0.9 * (0.5 + t.p * (0.4 + 0.6 * f.intensity));
    // The half width of a band at its far end is divided by n, so a larger band count gives
    // thinner bands and the total amount of light stays in the same range. For 7 bands it starts
    // at about 0.072 of `reach`.
    const double half = 0.16 * reach * (kPi / n) * (1 + 0.4 * t.p), band_alpha = 0.5 + 0.25 * t.p;
    for (std::uint32_t i = 0; i < n; ++i) {
        // u runs from 0 to 1 inclusive, in sixths for 7 bands, so the outer bands lie exactly on
        // the edges of the fan. The floor of 1 keeps the division defined should n ever be 1.
        const double u = static_cast<double>(i) / num::max(n - 1, 1u);
        const double a = fan * (u - 0.5) + 0.08;
        // Only 0.85 of the spectrum is used, because at a full 1 the cycle would be back at its
        // first colour and both edges of the fan would look alike.
        const Color c = rainbow(0.85 * u);
        const double sa = std::sin(a), ca = std::cos(a);
        const Point end{apex.x + reach * ca, apex.y + reach * sa};
        // (sa, -ca) is perpendicular to the band's direction (ca, sa). Stepping `half` to either
        // side of the end point therefore gives a slim triangle that opens symmetrically from the
        // shared apex.
        const std::array<Point, 3> band = {apex, Point{end.x + half * sa, end.y - half * ca},
                                           Point{end.x - half * sa, end.y + half * ca}};
        frame::fill(s,
                    linear(apex, end,
                           {{0.0f, at_alpha(c, 0)}, {0.15f, at_alpha(c, band_alpha)}, {1.0f, at_alpha(c, 0)}}),
                    polygon(band));
    }
    // The layer is popped before the glass is drawn, so the body and its rim are blended normally
    // over the beam and the bands instead of being screened into them. That is why this draw ends
    // with its own vignette call instead of finish().
    s.pop_layer();
    const std::array<Point, 3> body = {Point{apex.x, yb - size}, Point{apex.x - 0.9 * size, yb + 0.7 * size},
                                       Point{apex.x + 0.9 * size, yb + 0.7 * size}};
    frame::fill(s,
                linear({apex.x - size, yb - size}, {apex.x + size, yb + size},
                       {{0.0f, at_alpha(beam, 0.4)}, {0.5f, at_alpha(glass, 82 / 255.0)},
                        {1.0f, at_alpha(glass, 31 / 255.0)}}),
                polygon(body));
    frame::stroke(s, num::max(0.3 * f.u, 1.0), at_alpha(beam, 0.7 + 0.3 * t.p), polygon(body));
    vignette(s, bg, f.w, f.h, 0.78);
}

void draw_shards(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 1, 120);
    const Color glass_a = frame::col(ctx, "glassA"), glass_b = frame::col(ctx, "glassB");
    const Color sweep = frame::col(ctx, "sweep"), bg = frame::col(ctx, "bg");
    // The sweep is multiplied by t.p, so at t.p = 0 no shard is lit whatever the intensity. An
    // intensity of 0 still leaves half of the effect.
    const double light = t.p * (0.5 + 0.5 * f.intensity);
    fill_frame(s, bg, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double dir = kTau * cell_hash(i, 1);
        // u is the shard's progress from the centre outwards. The hash staggers the starts and
        // fract sends a shard back to the centre when it is done: with a hash of 0.9 and t.tau = 1
        // the sum is 1.08, so u is 0.08 on the next trip.
        const double u = frame::fract(cell_hash(i, 2) + 0.18 * t.tau);
        // The parabola is 0 at both ends of the trip and 1 halfway, for example 0.75 at u = 0.25.
        // It hides the jump from the rim back to the centre, so a change to the range of u must
        // keep both ends at zero.
        const double fade = num::clamp(4 * u * (1 - u), 0.0, 1.0);
        if (fade <= 0.02) continue;
        const double k = f.u * (1 + 3 * cell_hash(i, 3)) * (0.5 + 0.8 * u);
        const scene::Path outline = polygon(std::array<Point, 3>{Point{0, -k}, {0.45 * k, 0.8 * k}, {-0.3 * k, 0.7 * k}});
        const double r = 0.62 * f.mx * u;
        const double x = f.cx + r * std::cos(dir), y = f.cy + 0.92 * r * std::sin(dir);
        // The rotation stands on the right, so the shard first turns about its own origin and is
        // then moved into place. Swapped, it would swing around the frame's corner instead.
        const Affine place = at(x, y) * Affine::rotate(dir + kTau * cell_hash(i, 4) + 1.08 * t.tau);
        const Color c = frame::mix8(glass_a, glass_b, cell_hash(i, 5));
        // q is the angle between the shard's direction and a sweep that makes 0.9 turns per unit
        // of t.tau, expressed as a fraction of a turn. Wrapping first keeps it in one period
        // however large t.tau has grown.
        const double q = frame::wrap(dir - kTau * 0.9 * t.tau, kTau) / kTau;
        // The bracket is a triangle wave that peaks at q = 0.5, on the far side from the sweep
        // angle, and falls to 0 at q = 0 and q = 1. The sixth power narrows it to a beam: at q =
        // 0.4 the bracket is 0.8 and only about 0.26 remains.
        const double lit = std::pow(1 - 2 * std::fabs(q - 0.5), 6) * light;
        // Capping the mix at 0.9 leaves a tenth of the glass colour in the brightest shard, so
        // shards stay distinguishable under the sweep.
        frame::fill(s, place, at_alpha(frame::mix8(c, sweep, num::clamp(lit, 0.0, 0.9)), 0.45 + 0.4 * fade),
                    outline);
        frame::stroke(s, place, num::max(0.12 * f.u, 0.5), at_alpha(sweep, 0.3 * fade + 0.6 * lit), outline);
        if (lit > 0.05) bg_kit::soft_dot(s, sweep, x, y, 2 * k, lit);
    }
    finish(s, f, bg, 0.78);
}

void draw_holo(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "bands", 4, 160);
    // The slider's 0 to 1 maps to -90 to +90 degrees; the default 0.35 gives -27 degrees. phi is
    // the direction in which the bands follow one another, not the direction they run in.
    const double phi = kPi * frame::clamped(ctx, "angle", 0, 1) - kPi / 2;
    const Color tint_a = frame::col(ctx, "tintA"), tint_b = frame::col(ctx, "tintB");
    const Color sheen = frame::col(ctx, "sheen"), bg = frame::col(ctx, "bg");
    // The hue shift has a steady part and a part that follows t.p. At full intensity the second
    // adds up to 0.43 of the spectrum and runs back as t.p falls.
    const double drift = 0.12 * t.tau + t.p * (0.18 + 0.25 * f.intensity);
    fill_frame(s, bg, f.w, f.h);
    // This is the length of the frame's projection onto the direction phi. For a 1600 by 900 frame
    // it is 1600 at phi = 0 and about 1834 at -27 degrees. The floor of 1 keeps `pitch` above
    // zero.
    const double span = num::max(std::fabs(f.w * std::cos(phi)) + std::fabs(f.h * std::sin(phi)), 1.0);
    const double pitch = span / n, reach = f.mx;
    // A band is 1.2 pitches thick, so neighbours overlap by a fifth of a pitch and no seams open
    // between them. It is built lying along x around the origin; `turn` adds a quarter turn to
    // phi, which sets its long side across the stacking direction.
    const scene::Rect band{-reach, -0.6 * pitch, reach, 0.6 * pitch};
    const Affine turn = Affine::rotate(phi + kPi / 2);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double along = span * (u - 0.5);
        // The phase advances by 6 radians across the sheet, just under one full cycle, so about
        // one bright zone is visible at a time and it travels with the beats.
        const double wave = 0.5 + 0.5 * std::sin(kTau * f.beats + 6 * u);
        const Color tint = frame::mix8(tint_a, tint_b, u);
        const Color c = frame::mix8(tint, rainbow(u + drift), 0.55);
        const Color ink = frame::mix8(c, sheen, num::clamp((0.15 + 0.2 * t.p) * wave, 0.0, 1.0));
        frame::fill(s, at(f.cx + along * std::cos(phi), f.cy + along * std::sin(phi)) * turn,
                    at_alpha(ink, 0.18 + 0.22 * wave), band);
    }
    // The sheen below is an ordinary translucent fill over the finished foil, so the Screen layer
    // has to be closed first.
    s.pop_layer();
    fill_frame(s,
               scene::RadialGradient::centered({f.cx + 0.4 * f.w * std::sin(kTau * 0.5 * f.beats), f.cy},
                                               static_cast<float>(f.w / 2),
                                               {{0.0f, at_alpha(sheen, 0.18 + 0.15 * t.p)}, {1.0f, at_alpha(sheen, 0)}}),
               f.w, f.h);
    vignette(s, bg, f.w, f.h, 0.72);
}

void draw_geode(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t rings = frame::count(ctx, "rings", 1, 8), teeth = frame::count(ctx, "teeth", 3, 64);
    const Color core_a = frame::col(ctx, "coreA"), core_b = frame::col(ctx, "coreB");
    const Color crystal = frame::col(ctx, "crystal"), tip = frame::col(ctx, "tip"), bg = frame::col(ctx, "bg");
    const double breath = 1 + t.p * (0.08 + 0.14 * f.intensity), omega = 0.04 * t.tau, m = f.mn;
    fill_frame(s, bg, f.w, f.h);
    // Rings go from the outermost to the innermost, so the teeth of an inner ring cover the feet
    // of the ring outside it. No Screen layer is opened here, which makes this order decide what
    // is visible. The test before the decrement lets the unsigned counter reach 0 and stop; a test
    // for r >= 0 would never fail.
    for (std::uint32_t r = rings; r-- > 0;) {
        // Ring 0 starts at 0.08 * m and each further ring lies 0.072 * m outside the last, all
        // scaled by `breath`. The tooth length below is not scaled, so the beat moves the teeth
        // outwards without stretching them.
        const double radius = (0.08 * m + 0.072 * m * r) * breath;
        const double length = 0.072 * m * (0.9 + 0.4 * cell_hash(r, 1));
        const double spin = r % 2 == 0 ? omega : -omega;
        const Color base =
            frame::darken(frame::mix8(crystal, core_b, 0.7 * r / static_cast<double>(rings)), 0.3);
        // Each tooth's base takes 90 percent of its share of the circle, leaving a narrow gap to
        // the next. With 30 teeth at radius 100 the share is about 20.9 and `half` about 9.4.
        const double half = 0.45 * kTau * radius / teeth;
        for (std::uint32_t j = 0; j < teeth; ++j) {
            const double a = spin + kTau * j / teeth, ca = std::cos(a), sa = std::sin(a);
            const Point foot{f.cx + radius * ca, f.cy + radius * sa};
            // The ring and tooth indices are folded into one hash key, so the lengths vary along a
            // ring as well as from ring to ring, from 0.85 of `length` upwards.
            const double reach = radius + length * (0.85 + 0.5 * cell_hash(31.0 * r + j, 2));
            const Point end{f.cx + reach * ca, f.cy + reach * sa};
            const std::array<Point, 3> tooth = {Point{foot.x - half * sa, foot.y + half * ca}, end,
                                                Point{foot.x + half * sa, foot.y - half * ca}};
            frame::fill(s,
                        linear(foot, end, {{0.0f, at_alpha(base, 242 / 255.0)}, {1.0f, at_alpha(tip, 217 / 255.0)}}),
                        polygon(tooth));
        }
    }
    const double core = 0.072 * m * breath;
    // The halo spreads 2.6 times as far as the core and goes down first; the core disc then covers
    // its middle and only the outer glow shows over the teeth.
    bg_kit::soft_dot(s, core_b, f.cx, f.cy, 2.6 * core, 0.35 + 0.35 * t.p);
    frame::fill(s,
                scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(core),
                                                {{0.0f, at_alpha(frame::kWhite, 242 / 255.0)},
                                                 {0.5f, at_alpha(core_a, 1)},
                                                 {1.0f, at_alpha(core_b, 0.6)}}),
                scene::Circle{{f.cx, f.cy}, core});
    vignette(s, bg, f.w, f.h, 0.82);
}

// ---- Lattice to quartz ----------------------------------------------------------------------

// Lattice rows beyond 8 per column are not drawn: no frame up to 1 : 8 has
// more, and the bound keeps a sliver-wide canvas from asking for 10⁵ nodes.
constexpr std::uint32_t kRowsPerColumn = 8;

void draw_lattice(scene::Scene& s, const DrawCtx& ctx) {
    // The early return also protects the arithmetic below: with f.w = 0 the cell size would be 0
    // and the column count 0 / 0.
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "cells", 2, 24);
    const double cell = f.w / n;
    // f.w / cell is n again except for rounding, which may leave it just under n and lose a column
    // in the truncation. The loops below run two steps past the counts, which makes up for that.
    // For f.w = 1920, f.h = 1080 and 12 cells, a cell is 160 and there are 6 rows.
    const auto cols = num::sat<std::int64_t>(std::trunc(f.w / cell));
    const auto rows = num::min(num::sat<std::int64_t>(std::trunc(f.h / cell)), std::int64_t{kRowsPerColumn} * cols);
    // The radius of the travelling ring grows from 0 to 0.9 * f.mx and starts over with every
    // whole unit of t.tau.
    const double ring = 0.9 * f.mx * frame::fract(t.tau);
    const Color line = frame::col(ctx, "line"), node = frame::col(ctx, "node"), spark = frame::col(ctx, "spark");
    const Color bottom = frame::col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // The diagonals start at y = 0 and move sideways by f.h on their way down, so starts well
    // outside the frame are needed to fill its lower corners. With 12 columns and 6 rows `reach`
    // is 24, which makes 49 starts and 98 lines.
    const std::int64_t reach = (cols + 3) + (rows + 3);
    const double lw = num::max(0.16 * f.u, 0.5);
    const Color ink = at_alpha(line, 179 / 255.0);
    for (std::int64_t k = -reach; k <= reach; ++k) {
        const double x = cell * static_cast<double>(k);
        frame::stroke(s, lw, ink, scene::Line{{x, 0}, {x + f.h, f.h}});
        frame::stroke(s, lw, ink, scene::Line{{x, 0}, {x - f.h, f.h}});
    }
    for (std::int64_t j = -1; j <= rows + 2; ++j) {
        const double y = cell * static_cast<double>(j);
        if (y < -cell || y > f.h + cell) continue;
        for (std::int64_t i = -1; i <= cols + 2; ++i) {
            // Every other row is shifted by half a cell. The comparison is with 0 and not with 1
            // because j starts at -1, and -1 % 2 is -1 in C++.
            const double x = cell * static_cast<double>(i) + (j % 2 != 0 ? cell / 2 : 0);
            if (x < -cell || x > f.w + cell) continue;
            const double d = std::hypot(x - f.cx, y - f.cy);
            // The wave is 1 on the ring and falls in a straight line to 0 two cells away on either
            // side. With cells of 160, a node 80 from the ring gets 0.75.
            const double wave = num::max(1 - num::min(std::fabs(d - ring) / (2 * cell), 1.0), 0.0);
            const double twinkle = 0.5 + 0.5 * std::sin(13.0 * j + 7.0 * i + kTau * f.beats);
            // A node away from the ring rests at 0.2, since both other terms are multiplied by
            // `wave`. At a wave of 0.75, a twinkle of 1, an intensity of 0.5 and t.p = 0, the
            // result is 0.2 + 0.75 * 0.8 = 0.8.
            const double bright = num::clamp(0.2 + (0.4 + 0.6 * twinkle) * wave * (0.6 + 0.4 * f.intensity) +
                                                 0.4 * t.p * wave,
                                             0.0, 1.0);
            if (bright <= 0.05) continue;
            const Color c = frame::mix8(node, spark, wave);
            const double r = 0.4 * f.u * (0.6 + 1.4 * bright);
            if (wave > 0.1) bg_kit::soft_dot(s, c, x, y, 3 * r, 0.5 * bright);
            disc(s, c, bright, {x, y}, num::max(r, 0.4));
        }
    }
    finish(s, f, bottom, 0.74);
}

void draw_refraction(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "lines", 2, 60), d = frame::count(ctx, "detail", 8, 200);
    const Color caustic = frame::col(ctx, "caustic"), caustic2 = frame::col(ctx, "caustic2");
    const Color bottom = frame::col(ctx, "bgBot");
    const double bright = 0.35 + t.p * (0.4 + 0.5 * f.intensity);
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Lines are centred in n equal strips, so the first and last keep half a strip from the
        // edges: with 26 lines on a height of 1080 the first rests at about 20.8.
        const double base = (i + 0.5) / n * f.h;
        const double amp = 0.04 * f.h * (0.6 + 0.8 * cell_hash(i, 1)) * (1 + 0.5 * t.p);
        // k is the number of waves across the frame and need not be whole, since the ends of a
        // line never have to meet. Each line also has its own speed, and adding i offsets the
        // phases so that neighbours start out of step.
        const double k = 1.5 + 3 * cell_hash(i, 2), phase = t.tau * (0.6 + 0.8 * cell_hash(i, 3)) + i;
        const Color c = frame::mix8(caustic, caustic2, cell_hash(i, 4));
        scene::Path wave;
        // The inclusive bound yields d + 1 points, so the last one has u = 1 and the line ends
        // exactly at f.w. `detail` sets only how finely the curve is sampled, not its shape.
        for (std::uint32_t j = 0; j <= d; ++j) {
            const double u = static_cast<double>(j) / d, a = kTau * u;
            // Two sines are added: the second has half the height, a higher frequency and the
            // opposite sign on `phase`, so the two run against each other and the line keeps
            // changing form instead of just sliding. The offset from `base` stays within 1.5 *
            // amp.
            const Point p{u * f.w, base + amp * std::sin(phase + k * a) +
                                       0.5 * amp * std::sin((1 + 1.7 * k) * a - 0.8 * phase)};
            if (j == 0)
                wave.move_to(p);
            else
                wave.line_to(p);
        }
        frame::stroke(s, num::max(0.9 * f.u, 2.0), at_alpha(c, 0.25 * bright), wave);
        frame::stroke(s, num::max(0.22 * f.u, 0.7), at_alpha(c, bright), wave);
    }
    finish(s, f, bottom, 0.75);
}

void draw_ice(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t seeds = frame::count(ctx, "seeds", 1, 16), branches = frame::count(ctx, "branches", 3, 12);
    const Color frost = frame::col(ctx, "frost"), frost2 = frame::col(ctx, "frost2"), glow = frame::col(ctx, "glow");
    const Color bottom = frame::col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double lw = num::max(0.2 * f.u, 0.6);
    for (std::uint32_t i = 0; i < seeds; ++i) {
        const Point seed{f.w * cell_hash(i, 1), f.h * cell_hash(i, 2)};
        // Four factors multiply: a fixed size per seed, a slow swell between 0.4 and 1.0 that
        // repeats every 2 beats, and a beat term that starts at 0.6. With a hash of 0.5, a sine of
        // 0 and t.p = 0 the arm is 12 * 0.7 * 0.6 = 5.04 times f.u.
        const double len = f.u * (8 + 8 * cell_hash(i, 3)) * (0.7 + 0.3 * std::sin(kTau * 0.5 * f.beats + i)) *
                           (0.6 + t.p * (0.3 + 0.5 * f.intensity));
        const double shimmer = 0.5 + 0.5 * std::sin(kTau * f.beats + 3.0 * i);
        const Color c = frame::mix8(frost, frost2, shimmer);
        const double alpha = num::clamp(0.4 + 0.3 * shimmer + 0.25 * t.p * f.intensity, 0.0, 1.0);
        const Color main = at_alpha(c, alpha), spur = at_alpha(c, num::min(0.8 * alpha, 1.0));
        const double psi = 0.6 * cell_hash(i, 4);
        for (std::uint32_t k = 0; k < branches; ++k) {
            const double a = psi + kTau * k / branches;
            frame::stroke(s, lw, main, scene::Line{seed, {seed.x + len * std::cos(a), seed.y + len * std::sin(a)}});
            // Spurs shrink towards the tip, from 0.224 of the arm at the first position to 0.056
            // at the last, which gives the feathered outline. Each position has one spur per side,
            // 0.9 radians off the arm. An arm thus costs 9 strokes, so 9 seeds with 6 branches
            // make 486; extra positions add up quickly.
            for (const double along : {0.2, 0.4, 0.6, 0.8}) {
                const Point p{seed.x + along * len * std::cos(a), seed.y + along * len * std::sin(a)};
                const double spur_len = 0.28 * len * (1 - along);
                for (const double side : {a - 0.9, a + 0.9})
                    frame::stroke(s, 0.7 * lw, spur,
                                  scene::Line{p, {p.x + spur_len * std::cos(side), p.y + spur_len * std::sin(side)}});
            }
        }
        bg_kit::soft_dot(s, glow, seed.x, seed.y, f.u * (2 + 2.5 * t.p), 0.25 + 0.4 * t.p);
    }
    finish(s, f, bottom, 0.7);
}

void draw_facet_ball(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    // The draw accepts 200 but no more than 140 dots are ever drawn.
    const std::uint32_t n = frame::count(ctx, "scatter", 1, 140);
    const double spin = kTau * t.tau / num::max(frame::number(ctx, "spin"), 1.0);
    const Color gem_a = frame::col(ctx, "gemA"), gem_b = frame::col(ctx, "gemB");
    const Color hi = frame::col(ctx, "hi"), bg = frame::col(ctx, "bg");
    const double radius = 15 * f.u * (1 + 0.04 * t.p);
    const scene::Circle sphere{{f.cx, f.cy}, radius};
    fill_frame(s, bg, f.w, f.h);
    fill_frame(s,
               scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(0.7 * f.mx),
                                               {{0.0f, at_alpha(gem_a, 0.06 + 0.05 * t.p)}, {1.0f, at_alpha(bg, 1)}}),
               f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double dot_alpha = num::clamp(0.28 + t.p * (0.4 + 0.4 * f.intensity), 0.0, 1.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double dir = cell_hash(i, 4) > 0.5 ? 1 : -1;
        // All dots share the rotation of the ball and add a slow drift of their own in either
        // direction. The bare i spreads the starting angles one radian apart.
        const double a = spin + i + dir * t.tau * (0.15 + 0.5 * cell_hash(i, 1));
        const double rho = 24 + 34 * cell_hash(i, 2);
        // rho is in percent of the frame and y is squashed to 0.78, so the dots move on ellipses
        // that follow the frame's proportions. Large values leave the frame for part of the orbit:
        // a rho of 55 reaches 105 percent at its rightmost point.
        const Point p{(50 + rho * std::cos(a)) / 100 * f.w, (50 + 0.78 * rho * std::sin(a)) / 100 * f.h};
        const double r = f.u * (0.5 + 1.5 * cell_hash(i, 3));
        const Color c = frame::mix8(gem_a, gem_b, cell_hash(i, 5));
        bg_kit::soft_dot(s, c, p.x, p.y, r * (2.4 + 1.5 * t.p), dot_alpha);
        disc(s, c, dot_alpha, p, num::max(0.6 * r, 0.4));
    }
    // The ball must hide the dots behind it. Inside the Screen layer its opaque fill would only
    // brighten them, so the layer is closed first.
    s.pop_layer();
    // The gradient's centre is offset by half a radius, so the farthest point of the ball lies 1.5
    // radii away. With a gradient radius of 1.7 that is about 0.88 of the way, and the rim comes
    // close to the last colour without reaching it.
    frame::fill(s,
                scene::RadialGradient::centered({f.cx - 0.3 * radius, f.cy - 0.4 * radius},
                                                static_cast<float>(1.7 * radius),
                                                {{0.0f, at_alpha(frame::mix8(gem_a, hi, 0.5), 1)},
                                                 {0.55f, at_alpha(gem_a, 1)},
                                                 {1.0f, at_alpha(frame::darken(gem_b, 0.4), 1)}}),
                sphere);
    // This layer serves as a clip: facets near the rim stick out past the ball and are cut at
    // `sphere`. It must be popped before the highlight and the rim stroke, or the outer half of
    // that stroke would be cut away as well.
    s.push_layer(scene::BlendMode(scene::Mix::Normal), 1.0f, Affine::identity(), sphere);
    for (std::uint32_t k = 0; k < 64; ++k) {
        const double beta = spin + kTau * k / 64;
        const double size = radius * (0.16 + 0.14 * cell_hash(k, 2));
        // The square root spreads the facets evenly over the disc's area; a plain hash would crowd
        // them at the centre. A hash of 0.25 lands at 0.48 of the radius.
        const double q = 0.96 * radius * std::sqrt(cell_hash(k, 1));
        // The light turns 1.3 times as fast as the facets, so it slowly passes from one to the
        // next instead of sticking to the same ones. The base of the power lies between 0 and 1,
        // which keeps the fractional exponent defined; a quarter turn from the peak it has dropped
        // to about 0.18.
        const double light =
            num::clamp((0.5 + 0.4 * t.p) * std::pow(0.5 + 0.5 * std::cos(beta - 1.3 * spin), 2.5), 0.0, 1.0);
        const Color c = frame::mix8(frame::darken(frame::mix8(gem_b, gem_a, cell_hash(k, 4)), 0.25), hi, light);
        frame::fill(s, at(f.cx + q * std::cos(beta), f.cy + q * std::sin(beta)), at_alpha(c, 217 / 255.0),
                    gem_path(3, size, beta + kTau * cell_hash(k, 3), k));
    }
    s.pop_layer();
    bg_kit::soft_dot(s, hi, f.cx - 0.3 * radius, f.cy - 0.35 * radius, 0.6 * radius, 0.5 + 0.3 * t.p);
    frame::stroke(s, num::max(0.3 * f.u, 1.0), at_alpha(hi, 77 / 255.0), sphere);
    vignette(s, bg, f.w, f.h, 0.82);
}

void draw_quartz(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 5);
    const frame::Frame& f = t.f;
    const std::uint32_t bursts = frame::count(ctx, "points", 1, 16), needles = frame::count(ctx, "needles", 3, 32);
    const Color needle_a = frame::col(ctx, "needleA"), needle_b = frame::col(ctx, "needleB");
    const Color tip = frame::col(ctx, "tip"), bottom = frame::col(ctx, "bgBot");
    const double flare = 1 + t.p * (0.25 + 0.45 * f.intensity);
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    const double half = 0.5 * f.u * (0.6 + 0.6 * f.intensity);
    const Color tip_ink = at_alpha(tip, 217 / 255.0);
    for (std::uint32_t i = 0; i < bursts; ++i) {
        // Centres are drawn in from the edges by 12 percent of the frame, so a burst starts inside
        // the picture although its needles may run out of it.
        const Point c{f.w * (0.12 + 0.76 * cell_hash(i, 1)), f.h * (0.12 + 0.76 * cell_hash(i, 2))};
        const double turn = (i % 2 == 0 ? 0.06 : -0.06) * t.tau;
        const double scale = f.u * (10 + 10 * cell_hash(i, 3)) * flare;
        const Color ink = at_alpha(frame::mix8(needle_a, needle_b, cell_hash(i, 4)), 179 / 255.0);
        for (std::uint32_t j = 0; j < needles; ++j) {
            // Needles are spaced evenly and then pushed forward by up to about 0.15 radians, which
            // breaks the regular star. `turn` applies to the whole burst, and its sign alternates
            // with i so that successive bursts rotate in opposite directions.
            const double a = turn + kTau * j / needles + 0.15 * cell_hash(i + j, 5);
            const double len = scale * (0.55 + 0.7 * cell_hash(17.0 * i + j, 6));
            const double ca = std::cos(a), sa = std::sin(a);
            const Point end{c.x + len * ca, c.y + len * sa};
            // A needle is widest at the burst's centre and narrows to a point. All bases of a
            // burst overlap there, and the soft dot drawn after the loop covers that hub.
            const std::array<Point, 3> needle = {Point{c.x - half * sa, c.y + half * ca}, end,
                                                 Point{c.x + half * sa, c.y - half * ca}};
            frame::fill(s, linear(c, end, {{0.0f, ink}, {1.0f, tip_ink}}), polygon(needle));
        }
        bg_kit::soft_dot(s, tip, c.x, c.y, f.u * (2.5 + 3 * t.p), 0.3 + 0.5 * t.p);
    }
    finish(s, f, bottom, 0.76);
}

// ---- The pack ---------------------------------------------------------------------------------

constexpr BackgroundMember kMembers[] = {
    {{"bg-cry-gems", "Floating Gems",
      "Faceted gemstones drifting and slowly turning, each catching a hard light and sparkling on every beat.",
      kCategory, "#22d3ee", kTagsGems},
     kGemsFields, draw_gems},
    {{"bg-cry-prism", "Prism Dispersion",
      "A glass prism splitting a white beam into a fan of rainbow bands that flares wider on every beat.", kCategory,
      "#a855f7", kTagsPrism},
     kPrismFields, draw_prism},
    {{"bg-cry-shards", "Glass Shards",
      "Shattered glass shards drifting outward from the center as a bright light sweep crosses them on the beat.",
      kCategory, "#38bdf8", kTagsShards},
     kShardsFields, draw_shards},
    {{"bg-cry-holo", "Holographic Foil",
      "A liquid iridescent holographic foil sheet whose rainbow sheen slides and shifts hue on every beat.",
      kCategory, "#f472b6", kTagsHolo},
     kHoloFields, draw_holo},
    {{"bg-cry-geode", "Crystal Geode",
      "Concentric rings of jagged crystal teeth ring a glowing amethyst core that breathes with the beat.",
      kCategory, "#c084fc", kTagsGeode},
     kGeodeFields, draw_geode},
    {{"bg-cry-lattice", "Diamond Lattice",
      "A precise diamond lattice whose intersection nodes light up in a sparkle wave rolling on the beat.",
      kCategory, "#5eead4", kTagsLattice},
     kLatticeFields, draw_lattice},
    {{"bg-cry-refraction", "Caustic Refraction",
      "Overlapping wavy caustic light lines, like sun through water on glass, rippling and brightening on the beat.",
      kCategory, "#7dd3fc", kTagsRefraction},
     kRefractionFields, draw_refraction},
    {{"bg-cry-ice", "Frost Crystals",
      "Dendritic frost branches feathering out from seed points across cold glass, shimmering on the beat.",
      kCategory, "#bae6fd", kTagsIce},
     kIceFields, draw_ice},
    {{"bg-cry-facet-ball", "Faceted Sphere",
      "A jewel-cut faceted sphere spinning to the beat, throwing scattered gem-coloured light across the frame.",
      kCategory, "#fb7185", kTagsFacetBall},
     kFacetBallFields, draw_facet_ball},
    {{"bg-cry-quartz", "Quartz Bursts",
      "Bursts of slender tapered quartz needles radiating from points, flaring outward on every beat.", kCategory,
      "#fde68a", kTagsQuartz},
     kQuartzFields, draw_quartz},
};

}  // namespace

// Corners sit at equal angles, with a distance of 0.82 to about 1.18 times the radius taken from
// the hash of corner index and seed. The outline can therefore reach past `radius`. Rotation only
// shifts the angles, so the same n and seed always give the same shape turned. The path is centred
// on the origin and must be placed by the caller, and n below 3 is raised to a triangle.
scene::Path gem_path(std::uint32_t n, double radius, double rotation, double seed) {
    const std::uint32_t m = num::max(n, 3u);
    scene::Path p;
    for (std::uint32_t j = 0; j < m; ++j) {
        const double a = rotation + static_cast<double>(j) / m * kTau;
        const double d = radius * (0.82 + 0.36 * cell_hash(j, seed));
        const Point v{d * std::cos(a), d * std::sin(a)};
        if (j == 0)
            p.move_to(v);
        else
            p.line_to(v);
    }
    p.close();
    return p;
}

// The span refers to a constant table with static storage, so it stays valid for the whole run and
// needs no owner. Its order is that of kMembers, which makes moving an entry there a visible
// change for callers that rely on the order.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_crystal
