// The fractal pack: descriptors and settings as tables, then one draw per
// member. Every figure is light in a Screen layer over a dark backdrop,
// moving on the tempo clock, and the frame ends with a vignette.
#include "component/backgrounds/bgpack_fractal.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_fractal {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Fractal";

constexpr std::string_view kTagsMandala[] = {"mood:dreamy",  "mood:mysterious", "energy:mid",
                                             "format:music", "topic:abstract",  "topic:faith"};
constexpr std::string_view kTagsKaleido[] = {"mood:euphoric", "mood:dreamy", "energy:high", "format:music",
                                             "topic:abstract"};
// Spiral and Koch share one list.
constexpr std::string_view kTagsScience[] = {"mood:mysterious", "mood:elegant",  "energy:mid",
                                             "format:music",    "topic:science", "topic:abstract"};
constexpr std::string_view kTagsTree[] = {"mood:dreamy",  "mood:calm",    "energy:low",
                                          "format:music", "topic:nature", "topic:abstract"};
constexpr std::string_view kTagsBloom[] = {"mood:dreamy", "mood:warm", "energy:mid", "format:music",
                                           "topic:abstract"};
constexpr std::string_view kTagsFlower[] = {"mood:mysterious", "mood:dreamy", "energy:low",
                                            "format:music",    "topic:faith", "topic:abstract"};
constexpr std::string_view kTagsSierpinski[] = {"mood:mysterious", "mood:euphoric", "energy:mid",
                                                "format:music",    "topic:science", "topic:abstract"};
constexpr std::string_view kTagsRings[] = {"mood:mysterious", "mood:elegant", "energy:mid", "format:music",
                                           "topic:abstract"};
constexpr std::string_view kTagsTunnel[] = {"mood:euphoric", "mood:mysterious", "energy:high",
                                            "format:music",  "topic:space",     "topic:abstract"};

// The first string in a row is the key that the member's draw looks up through count, number,
// clamped or col, so a rename has to be made in both places. The ranges passed in draw are equal
// to or wider than the slider's: "petals" slides over 4..24 while Mandala::draw passes 3..24.
// Raising a slider past the range in draw therefore needs both edits.
constexpr FieldRow kMandalaFields[] = {
    slider_row("rings", "Petal rings", "Style", 5, 2, 8, 1), slider_row("petals", "Petals / ring", "Style", 12, 4, 24, 1),
    slider_row("spin", "Beats / turn", "Motion", 24, 4, 64, 1), color_row("colA", "Inner", "#fde047"),
    color_row("colB", "Mid", "#f472b6"), color_row("colC", "Outer", "#8b5cf6"), color_row("bg", "Backdrop", "#0a0316")};
// The wedge slider moves in steps of 2 from 4, which keeps the count even. Kaleido::draw mirrors
// the odd wedges, and only an even count lets plain and mirrored wedges alternate all the way
// round the circle.
constexpr FieldRow kKaleidoFields[] = {
    slider_row("wedges", "Wedge count", "Style", 12, 4, 24, 2), slider_row("dots", "Shards / wedge", "Style", 7, 3, 14, 1),
    slider_row("spin", "Beats / turn", "Motion", 32, 4, 64, 1), color_row("colA", "Color A", "#22d3ee"),
    color_row("colB", "Color B", "#f472b6"), color_row("colC", "Color C", "#fde047"),
    color_row("bg", "Backdrop", "#05040d")};
constexpr FieldRow kSpiralFields[] = {
    slider_row("dots", "Dot count", "Style", 180, 40, 280, 1), slider_row("spin", "Beats / turn", "Motion", 40, 4, 80, 1),
    color_row("colA", "Core", "#fde047"), color_row("colB", "Mid", "#fb923c"), color_row("colC", "Edge", "#7c3aed"),
    color_row("bg", "Backdrop", "#0b0612")};
// Tree has no "spin" row, and neither have Bloom, Flower and Tunnel. Their draws leave Beat::theta
// alone and take their motion from the clock directly.
constexpr FieldRow kTreeFields[] = {
    slider_row("depth", "Recursion depth", "Style", 5, 2, 5, 1),
    slider_row("spread", "Branch spread", "Style", 0.5, 0.2, 0.9, 0.05), color_row("leaf", "Leaf", "#a3e635"),
    color_row("wood", "Wood", "#7c2d12"), color_row("bgTop", "Sky top", "#091226"),
    color_row("bgBot", "Sky bottom", "#02030a")};
constexpr FieldRow kKochFields[] = {
    slider_row("depth", "Recursion depth", "Style", 4, 1, 4, 1), slider_row("layers", "Nested copies", "Style", 4, 1, 8, 1),
    slider_row("spin", "Beats / turn", "Motion", 48, 4, 96, 1), color_row("colA", "Inner", "#a5f3fc"),
    color_row("colB", "Outer", "#6366f1"), color_row("bg", "Backdrop", "#04060f")};
constexpr FieldRow kBloomFields[] = {
    slider_row("bands", "Colour bands", "Style", 26, 6, 60, 1), slider_row("warp", "Edge warp", "Style", 0.4, 0, 1, 0.05),
    color_row("colA", "Band A", "#fde047"), color_row("colB", "Band B", "#fb7185"),
    color_row("colC", "Band C", "#6366f1"), color_row("colD", "Band D", "#22d3ee"), color_row("bg", "Core", "#05030a")};
constexpr FieldRow kFlowerFields[] = {
    slider_row("rings", "Grid rings", "Style", 4, 2, 7, 1), slider_row("radius", "Circle radius", "Style", 9, 4, 16, 0.5),
    color_row("colA", "Glow A", "#c084fc"), color_row("colB", "Glow B", "#22d3ee"),
    color_row("colC", "Glow C", "#fde047"), color_row("bg", "Backdrop", "#06030f")};
constexpr FieldRow kSierpinskiFields[] = {
    slider_row("depth", "Recursion depth", "Style", 5, 2, 5, 1), slider_row("spin", "Beats / turn", "Motion", 80, 8, 128, 1),
    color_row("colA", "Fill A", "#f59e0b"), color_row("colB", "Fill B", "#ec4899"),
    color_row("colC", "Fill C", "#22d3ee"), color_row("bg", "Backdrop", "#070310")};
constexpr FieldRow kRingsFields[] = {
    slider_row("count", "Polygon count", "Style", 16, 4, 40, 1), slider_row("sides", "Sides", "Style", 6, 3, 10, 1),
    slider_row("spin", "Beats / turn", "Motion", 36, 4, 80, 1), color_row("colA", "Inner", "#a78bfa"),
    color_row("colB", "Outer", "#22d3ee"), color_row("colC", "Accent", "#f472b6"),
    color_row("bg", "Backdrop", "#05040e")};
constexpr FieldRow kTunnelFields[] = {
    slider_row("rings", "Ring count", "Style", 22, 8, 40, 1), slider_row("sides", "Sides", "Style", 6, 3, 12, 1),
    slider_row("twist", "Twist", "Motion", 0.4, 0, 1.5, 0.05), color_row("colA", "Near", "#2dd4bf"),
    color_row("colB", "Mid", "#6366f1"), color_row("colC", "Far", "#db2777"),
    color_row("bg", "Vanishing point", "#04060c")};

constexpr MetaRow kMandalaMeta{"bg-frc-mandala", "Mandala Bloom",
    "A rotating mandala of petal rings, each ring counter-spinning and pulsing in size on the beat.", kCategory,
    "#f472b6", kTagsMandala};
constexpr MetaRow kKaleidoMeta{"bg-frc-kaleido", "Beat Kaleidoscope",
    "Mirrored wedges of dots and lines, the whole pattern recolouring and shifting on every beat.", kCategory,
    "#22d3ee", kTagsKaleido};
constexpr MetaRow kSpiralMeta{"bg-frc-spiral", "Golden Spiral",
    "A fibonacci phyllotaxis spiral of glowing dots at the 137.5° angle, advancing and brightening on the beat.",
    kCategory, "#fbbf24", kTagsScience};
constexpr MetaRow kTreeMeta{"bg-frc-tree", "Fractal Tree",
    "A recursive branching tree swaying in the wind, its branches lengthening and spreading on the beat.", kCategory,
    "#34d399", kTagsTree};
constexpr MetaRow kKochMeta{"bg-frc-koch", "Koch Snowflake",
    "A recursive Koch-snowflake outline rotating slowly and breathing its fractal bumps on the beat.", kCategory,
    "#67e8f9", kTagsScience};
constexpr MetaRow kBloomMeta{"bg-frc-bloom", "Escape Bloom",
    "Concentric escape-time colour bands rippling outward and breathing on the beat. Trippy and warm.", kCategory,
    "#fb7185", kTagsBloom};
constexpr MetaRow kFlowerMeta{"bg-frc-flower", "Flower of Life",
    "The sacred flower-of-life grid of overlapping circles, glowing in a ripple that radiates on the beat.",
    kCategory, "#c084fc", kTagsFlower};
constexpr MetaRow kSierpinskiMeta{"bg-frc-sierpinski", "Sierpinski Shimmer",
    "A field of Sierpinski triangles shimmering with per-cell pseudo-random light, flashing as one on the beat.",
    kCategory, "#f59e0b", kTagsSierpinski};
constexpr MetaRow kRingsMeta{"bg-frc-rings", "Nested Polygons",
    "Concentric regular polygons each rotated a little more, counter-spinning and pulsing on the beat.", kCategory,
    "#a78bfa", kTagsRings};
constexpr MetaRow kTunnelMeta{"bg-frc-tunnel", "Fractal Tunnel",
    "An endless zoom tunnel of nested shapes pulling inward, surging with each beat. Hypnotic descent.", kCategory,
    "#2dd4bf", kTagsTunnel};

constexpr auto kMandalaSettings = frame::pack_fields({0.7}, kMandalaFields);
constexpr auto kKaleidoSettings = frame::pack_fields({0.8}, kKaleidoFields);
constexpr auto kSpiralSettings = frame::pack_fields({0.7}, kSpiralFields);
constexpr auto kTreeSettings = frame::pack_fields({0.6}, kTreeFields);
constexpr auto kKochSettings = frame::pack_fields({0.7}, kKochFields);
constexpr auto kBloomSettings = frame::pack_fields({0.7}, kBloomFields);
constexpr auto kFlowerSettings = frame::pack_fields({0.8}, kFlowerFields);
constexpr auto kSierpinskiSettings = frame::pack_fields({0.85}, kSierpinskiFields);
constexpr auto kRingsSettings = frame::pack_fields({0.7}, kRingsFields);
constexpr auto kTunnelSettings = frame::pack_fields({0.8}, kTunnelFields);

// ---- The common frame ----------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;
using frame::number;
using frame::palette_cycle;

// `intensity` kept to 0..1; a missing or slow `speed` runs at 0.25.
constexpr frame::FrameRules kRules{.clamp_intensity = true, .speed_floor = 0.25};

// One frame of a member: the canvas, the tempo clock (b counts tempo beats,
// speed included), the beat pulse with the member's exponent and the spin.
struct Beat {
    Frame f;
    double S = 0;    // the shorter side
    double b = 0;    // tempo beats: frame ÷ fpb × speed
    double phi = 0;  // phase in the tempo period
    double p = 0;    // the beat pulse
    double theta = 0;  // the figure's turn: one every `spin` tempo beats
};

// `k` is the exponent of the beat pulse: 3 for most members, 3.5 for Kaleido and 4 for Sierpinski.
// The frame has to be read first, because every other value is derived from it.
Beat beat_of(const DrawCtx& ctx, double k) {
    Beat t;
    t.f = frame::read_frame(ctx, kRules);
    t.S = t.f.mn;
    t.b = t.f.bs;
    t.phi = t.f.clock.phase();
    t.p = t.f.clock.pulse(k);
    // With spin at 24 and b at 6 this gives 2π × 6 / 24, a quarter turn. The floor of 1 keeps the
    // divisor away from zero and limits the figure to one turn per tempo beat.
    t.theta = 2 * kPi * t.b / num::max(number(ctx, "spin"), 1.0);
    return t;
}

// Three palette colours.
std::array<Color, 3> palette3(const DrawCtx& ctx) { return {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")}; }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// A setting kept to lo..hi without rounding.
double clamped(const DrawCtx& ctx, std::string_view key, double lo, double hi) {
    return num::clamp(number(ctx, key), lo, hi);
}

// Canvas y grows downwards, so increasing angles run clockwise on screen and -π/2 points up. Tree,
// Koch and Sierpinski rely on this for their upright starting positions.
Point around(const Frame& f, double r, double angle) { return {f.cx + r * std::cos(angle), f.cy + r * std::sin(angle)}; }

// A closed regular polygon of max(sides, 3) corners about the origin.
scene::Path poly_path(std::uint32_t sides, double radius, double rotation) {
    // Fewer than three corners would enclose no area, so smaller counts become a triangle. Corner
    // 0 lies at the angle `rotation` itself: four sides with rotation 0 put corners at 0, 90, 180
    // and 270 degrees. The path stays about the origin, so Rings and Tunnel stroke it through a
    // translation to the canvas centre.
    const std::uint32_t n = num::max(sides, 3u);
    scene::Path path;
    for (std::uint32_t k = 0; k < n; ++k) {
        const double a = rotation + 2 * kPi * k / n;
        const Point corner{radius * std::cos(a), radius * std::sin(a)};
        if (k == 0)
            path.move_to(corner);
        else
            path.line_to(corner);
    }
    // Closing supplies the edge from the last corner back to the first, which is why the loop
    // doesn't repeat corner 0.
    path.close();
    return path;
}

// A closed path through `points`, each moved by `offset`.
scene::Path closed_path(const std::vector<Point>& points, Point offset = {}) {
    // The offset is added to the points themselves, so the result is already in canvas coordinates
    // and callers need no transform, unlike with poly_path.
    scene::Path path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point q{offset.x + points[i].x, offset.y + points[i].y};
        if (i == 0)
            path.move_to(q);
        else
            path.line_to(q);
    }
    path.close();
    return path;
}

// ---- Members ----------------------------------------------------------------------------

struct Mandala {
    // Backdrop and halo come first, then the rings inside the Screen layer, and the centre glow
    // and vignette after the layer is popped so that they lie over the finished rings. The other
    // members follow the same order, with small differences in what surrounds the layer.
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        // Leaving here is harmless to the scene because no layer has been pushed yet. Further
        // down, loops skip an item with continue and never return, so each push still meets its
        // pop.
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p, I = f.intensity, R = 0.46 * t.S;
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        // The lower bounds also protect the divisions by `rings` and `petals` below.
        const std::uint32_t rings = count(ctx, "rings", 1, 8), petals = count(ctx, "petals", 3, 24);

        fill_frame(s, bg, f.w, f.h);
        bg_kit::soft_dot(s, pal[1], f.cx, f.cy, R * (0.9 + 0.2 * p), 0.16 + 0.12 * p);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < rings; ++i) {
            // u runs from 0 up to, but not including, 1. Five rings give 0, 0.2, 0.4, 0.6 and 0.8,
            // which puts them at 0.18, 0.344, 0.508, 0.672 and 0.836 of R.
            const double u = static_cast<double>(i) / rings;
            const double beta = i % 2 == 0 ? t.theta : -t.theta;
            // Each ring swells once per tempo beat and is 0.8 radians ahead of the ring inside it,
            // so the crest appears to travel inwards.
            const double swell = 0.5 + 0.5 * std::sin(2 * kPi * t.b + 0.8 * i);
            const Color ring = palette_cycle(pal, 0.02 * t.b + u);
            const double a = clamp01(0.5 + 0.4 * swell);
            if (a <= 0) continue;
            const double Wi = R * (0.18 + 0.82 * u);
            const double L = 0.42 * Wi * (1 + 0.5 * p * I * (0.4 + 0.6 * swell));
            scene::Path petal;
            // The petal is a lens lying along +x with its base at the origin. A quadratic curve
            // reaches only half way to its control point, so the lens is 0.42 L wide at the
            // middle, not 0.84 L. One path serves the whole ring, because only the transform
            // differs between petals.
            petal.move_to(0, 0).quad_to(L / 2, -0.42 * L, L, 0).quad_to(L / 2, 0.42 * L, 0, 0).close();
            for (std::uint32_t j = 0; j < petals; ++j) {
                // Outer rings turn faster as well as in alternate directions: at u = 0.8 the turn
                // is 1.4 times that of the innermost ring.
                const double psi = beta * (1 + 0.5 * u) + 2 * kPi * j / petals;
                const Point at = around(f, Wi, psi);
                // The rotation must come before the translation. The petal turns about its own
                // base and is then carried to the ring, so it points straight outwards; in the
                // reverse order it would swing about the canvas origin.
                frame::fill(s, scene::Affine::rotate(psi).then_translate(at.x, at.y), at_alpha(ring, a), petal);
            }
            // The floor keeps the circle visible on small canvases, where 0.0025 of the shorter
            // side falls under 0.6; that happens below 240 pixels.
            frame::stroke(s, num::max(0.0025 * t.S, 0.6), at_alpha(ring, 0.3 + 0.2 * p),
                          scene::Circle{{f.cx, f.cy}, Wi});
        }
        s.pop_layer();
        bg_kit::soft_dot(s, pal[0], f.cx, f.cy, 0.12 * R * (1 + 0.5 * p), 0.7 + 0.3 * p);
        vignette(s, bg, f.w, f.h, 0.8);
    }
};

struct Kaleido {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3.5);
        const Frame& f = t.f;
        const double p = t.p, I = f.intensity, Rmax = 0.55 * f.diag;
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        const std::uint32_t wedges = count(ctx, "wedges", 2, 24), dots = count(ctx, "dots", 2, 16);

        fill_frame(s, bg, f.w, f.h);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t w = 0; w < wedges; ++w) {
            // The axis of this wedge; all its shards are placed relative to it.
            const double alpha = t.theta + 2 * kPi * w / wedges;
            const double sigma = w % 2 == 0 ? 1 : -1;  // odd wedges are mirror images
            const double ca = std::cos(alpha), sa = std::sin(alpha);
            for (std::uint32_t j = 0; j < dots; ++j) {
                // The hash takes only the shard number j, never the wedge w, so every wedge gets
                // the same shards and the pattern is symmetric. It is also the same in every
                // frame, so shards keep their places and don't flicker.
                const double frac = 0.12 + 0.85 * hash01(j * 127.1 + 311.7 + 13);
                const double r = Rmax * frac;
                const Color c = palette_cycle(pal, 0.13 * j + frac + 0.12 * t.b);
                // The twinkle is offset by one radian per shard and, like the position, doesn't
                // depend on the wedge, so all copies of a shard brighten together.
                const double a = clamp01((0.6 + 0.4 * p) * (0.4 + 0.5 * (0.5 + 0.5 * std::sin(2 * kPi * t.b + j))));
                if (a <= 0) continue;
                // Shards grow with their distance from the centre. At r = 0.5 Rmax and p = 0 the
                // radius is 0.6 × (0.018 + 0.02) Rmax, about 0.023 Rmax.
                const double g = (0.6 + I * p) * (0.018 * Rmax + 0.04 * r);
                // A glow of half a pixel or less would hardly show, so it isn't drawn.
                if (g <= 0.5) continue;
                // The shard's angle off the wedge axis, kept to the middle 80 % of the wedge.
                // Twelve wedges are 30 degrees wide each, so a shard centre stays within 12
                // degrees of the axis and doesn't cross into the neighbouring wedge.
                const double delta = (hash01(j * 127.1 + 623.4 + 13) - 0.5) * (2 * kPi / wedges) * 0.8;
                const double x = r * std::cos(delta), y = r * std::sin(delta);
                // This rotates (x, sigma × y) by alpha. Flipping y before the rotation reflects
                // the shard across its own wedge's axis; flipping afterwards would reflect it
                // across the canvas instead.
                bg_kit::soft_dot(s, c, f.cx + x * ca - sigma * y * sa, f.cy + x * sa + sigma * y * ca, g, a);
            }
        }
        s.pop_layer();
        bg_kit::soft_dot(s, pal[2], f.cx, f.cy, 0.08 * t.S * (1 + 0.5 * p), 0.5 + 0.3 * p);
        vignette(s, bg, f.w, f.h, 0.82);
    }
};

struct Spiral {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        // U is the length unit of the spiral: the dot at place q lies U × √q from the centre. With
        // a shorter side of 1000, U is 34 and place 100 lies 340 pixels out.
        const double p = t.p, U = 0.034 * t.S;
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        const std::uint32_t n = count(ctx, "dots", 8, 300);

        bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.5), f.w, f.h);
        // The beat gain is 0.6 at rest and reaches 1.4 with intensity and pulse at 1.
        const double G = 0.6 + 0.8 * f.intensity * p;
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // During each tempo period every dot slides to the place of the next.
            const double q = t.phi + i;
            // The square root makes the enclosed area grow in step with q, which spreads the dots
            // evenly instead of thinning them outwards. When phi wraps to 0, dot i drops back to
            // the place that dot i - 1 has just reached, so the pattern carries on and a new dot
            // starts in the centre.
            const double rho = U * std::sqrt(q);
            if (rho > 0.55 * f.diag) continue;
            const double ti = static_cast<double>(i) / n;
            // Three bands of light lie along the dot sequence, since 6π × ti makes three cycles.
            // The minus sign sends them outwards, one band spacing per tempo beat, and shade stays
            // within 0.35..1.
            const double shade = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(6 * kPi * ti - 2 * kPi * t.b));
            // This may exceed 1 on a strong beat. The halo's alpha is clamped, but the size z uses
            // the raw value, so dots go on growing after their brightness has reached its limit.
            const double a = G * shade;
            if (clamp01(a) <= 0.02) continue;
            const Color c = palette_cycle(pal, ti);
            // The factor is 137.5 degrees in radians. Because q includes the phase, radius and
            // angle advance together and a dot curves towards its next place instead of moving
            // straight there.
            const Point at = around(f, rho, t.theta + 2.399827721492203 * q);
            const double z = 0.5 * U * (0.6 + 0.8 * a);
            bg_kit::soft_dot(s, c, at.x, at.y, 1.8 * z, 0.5 * clamp01(a));
            frame::fill(s, at_alpha(c, a), scene::Circle{at, num::max(z, 0.4)});
        }
        s.pop_layer();
        bg_kit::soft_dot(s, pal[0], f.cx, f.cy, 3 * U * (1 + 0.4 * p), 0.6 + 0.3 * p);
        vignette(s, bg, f.w, f.h, 0.82);
    }
};

// What Tree hands to its branches: the frame's shape and clock.
struct TreeFrame {
    // Tree::draw fills this by position and every field is a double, so a changed order here would
    // still compile and mix the values up. short100 and long100 are hundredths of the shorter and
    // the longer side; progress is held to 0..1.
    double width, height, short100, long100, frame, fps, fpb, total_frames, progress;
};

struct Tree {
    struct Style {
        Color leaf, wood;
        // spread is the angle in radians by which each child leaves its parent's direction, sway
        // the amplitude of the swing in radians, and pulse the beat pulse.
        double spread, sway, pulse;
    };

    // One branch from (x, y) and everything that grows from it; a branch
    // shorter than a pixel, or the last level, is a leaf glow.
    static void branch(scene::Scene& s, const TreeFrame& tf, std::uint32_t depth, const Style& st, double x, double y,
                       double angle, double length, double seed) {
        const double p = st.pulse;
        // The depth test has to come before any `depth - 1` below, because depth is unsigned and
        // would wrap at 0.
        if (length < 1 || depth == 0) {
            // The added 4 pixels keep a glow visible even when the twig has shrunk to almost
            // nothing.
            bg_kit::soft_dot(s, st.leaf, x, y, (length + 4) * (1 + 0.6 * p), 0.5 + 0.4 * p);
            return;
        }
        // One sway cycle every two song beats, whatever the tempo speed.
        const double a = angle + st.sway * std::sin(seed + kPi * tf.frame / tf.fpb);
        // Children start from the swayed angle `a`, not from `angle`, so the sway adds up along
        // the limb and the tips move further than the trunk.
        const Point end{x + length * std::cos(a), y + length * std::sin(a)};
        // Depth counts down towards the tips, so width and colour follow it. With a shorter side
        // of 1000 the trunk at depth 5 is 9 pixels wide and one sixth leaf colour, and the last
        // twigs at depth 1 are 1.8 pixels wide and five sixths leaf colour.
        frame::stroke(s, num::max(tf.short100 * depth * 0.18, 0.8),
                      frame::mix8(st.wood, st.leaf, clamp01(1 - depth / 6.0)), scene::Line{{x, y}, end});
        const double fork = st.spread * (1 + 0.25 * p);
        // Each child derives its seed from the parent's by a different formula, so siblings sway
        // out of step while the tree keeps the same shape from frame to frame.
        branch(s, tf, depth - 1, st, end.x, end.y, a - fork, 0.72 * length, seed * 1.7 + 1);
        branch(s, tf, depth - 1, st, end.x, end.y, a + fork, 0.72 * length, seed * 2.3 + 2);
        // A third, shorter branch grows only where at least three levels remain, within 0.2
        // radians of the parent's direction. It decides the cost: a full tree of depth 5 has 94
        // strokes and 108 leaf glows, and one more level would roughly triple both.
        if (depth >= 3)
            branch(s, tf, depth - 1, st, end.x, end.y, a + (hash01(seed * 127.1 + 1558.5 + 13) - 0.5) * 0.4,
                   0.8 * 0.72 * length, seed * 3.1 + 3);
    }

    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p, I = f.intensity;
        const Color bot = col(ctx, "bgBot");
        // The cap bounds the recursion in branch, whose work roughly triples with each level above
        // 3.
        const std::uint32_t depth = count(ctx, "depth", 1, 5);

        bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bot, f.w, f.h);
        const Style st{col(ctx, "leaf"), col(ctx, "wood"), clamped(ctx, "spread", 0.1, 1.0),
                       (1 + 0.5 * p) * (0.06 + 0.1 * I), p};
        // The trunk length. With each level at 0.72 of the one before, five levels in a straight
        // line reach 0.2 × 2.88, about 0.58 of the canvas height at rest.
        const double L = 0.2 * f.h * (1 + 0.18 * p * I);
        const TreeFrame tf{f.w,
                           f.h,
                           f.mn / 100,
                           f.mx / 100,
                           f.clock.frame,
                           static_cast<double>(ctx.fps),
                           f.clock.fpb,
                           num::max(ctx.duration * ctx.fps, 1.0),
                           clamp01(ctx.progress)};
        push_screen_layer(s, f.w, f.h);
        // The root stands just above the bottom edge and grows upwards. Its seed of 1 differs from
        // the mirror tree's 7, so the two don't sway in unison.
        branch(s, tf, depth, st, f.w / 2, 0.98 * f.h, -kPi / 2, L, 1);
        // The hanging mirror tree, at half strength.
        s.push_layer(scene::BlendMode(scene::Mix::Screen, scene::Compose::SrcOver), 0.5f, scene::Affine::identity(),
                     Rect{0, 0, f.w, f.h});
        // The hanging tree is one level shallower at full depth and starts from a shorter trunk,
        // which costs about a third of the main tree.
        branch(s, tf, num::min(depth, 4u), st, f.w / 2, 0.02 * f.h, kPi / 2, 0.7 * L, 7);
        // The first pop blends the half-strength tree into the outer Screen layer and the second
        // blends that layer onto the sky. Both must come before the vignette.
        s.pop_layer();
        s.pop_layer();
        vignette(s, bot, f.w, f.h, 0.78);
    }
};

struct Koch {
    // One edge from `a` towards `b` (b not appended), its middle thirds
    // raised by `bump` towards the right of the direction of travel.
    static void subdivide(std::vector<Point>& points, std::uint32_t depth, Point a, Point b, double bump) {
        // Only the start point is stored, since the end is the start of the next edge. The three
        // sides of the triangle can thus share one list without duplicate corners, and closed_path
        // adds the final edge.
        if (depth == 0) {
            points.push_back(a);
            return;
        }
        const Point p1{a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
        const Point p3{a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3};
        const Point m{(p1.x + p3.x) / 2, (p1.y + p3.y) / 2};
        const double k = bump * 0.28867513459481287;
        const Point q{m.x + k * (p1.y - p3.y), m.y + k * (p3.x - p1.x)};
        // The four calls follow the direction of travel, so the points come out in outline order.
        // Each level multiplies them by four: at depth 4 a side has 256 points and the whole
        // outline 768, while depth 0 leaves a plain triangle.
        subdivide(points, depth - 1, a, p1, bump);
        subdivide(points, depth - 1, p1, q, bump);
        subdivide(points, depth - 1, q, p3, bump);
        subdivide(points, depth - 1, p3, b, bump);
    }

    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p, R = 0.42 * t.S;
        const Color a_col = col(ctx, "colA"), b_col = col(ctx, "colB"), bg = col(ctx, "bg");
        const std::uint32_t depth = count(ctx, "depth", 0, 4), layers = count(ctx, "layers", 1, 8);

        fill_frame(s, bg, f.w, f.h);
        bg_kit::soft_dot(s, b_col, f.cx, f.cy, R * (0.9 + 0.2 * p), 0.14 + 0.1 * p);
        // A factor on the height of the bumps, 1 at rest and up to 1.6 with intensity and pulse at
        // 1.
        const double bump = 1 + 0.6 * f.intensity * p;
        push_screen_layer(s, f.w, f.h);
        std::vector<Point> points;
        for (std::uint32_t i = 0; i < layers; ++i) {
            const double u = static_cast<double>(i) / layers;
            // Each copy is larger than the last and turned a little further. With four layers the
            // radii are 0.28, 0.46, 0.64 and 0.82 of R, and each step adds 0.6 × 0.25 + 0.2 = 0.35
            // radians.
            const double r = R * (0.28 + 0.72 * u), alpha = t.theta + 0.6 * u + 0.2 * i;
            Point v[3];
            for (int k = 0; k < 3; ++k) {
                const double a = alpha - kPi / 2 + 2 * kPi * k / 3;
                v[k] = {r * std::cos(a), r * std::sin(a)};
            }
            // Without this the next outline would be joined to the previous one. The vector keeps
            // its storage, so later layers don't allocate again.
            points.clear();
            subdivide(points, depth, v[0], v[1], bump);
            subdivide(points, depth, v[1], v[2], bump);
            subdivide(points, depth, v[2], v[0], bump);
            if (points.size() < 3) continue;
            // Outer copies are drawn thinner and fainter, so the larger outlines don't overpower
            // the inner ones.
            frame::stroke(s, num::max(0.004 * t.S * (1 - 0.5 * u), 0.8),
                          at_alpha(frame::mix8(a_col, b_col, u), (0.7 + 0.3 * p) * (0.35 + 0.5 * (1 - u))),
                          closed_path(points, {f.cx, f.cy}));
        }
        s.pop_layer();
        vignette(s, bg, f.w, f.h, 0.82);
    }
};

struct Bloom {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p, Rmax = 0.6 * f.diag;
        const std::array<Color, 4> pal = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC"), col(ctx, "colD")};
        const Color bg = col(ctx, "bg");
        const std::uint32_t bands = count(ctx, "bands", 2, 80);
        const double warp = clamped(ctx, "warp", 0, 1);

        fill_frame(s, bg, f.w, f.h);
        // The steady part moves the colours, and the pulse adds a push that falls back as p
        // decays.
        const double shift = 0.25 * t.b + 0.15 * f.intensity * p;
        push_screen_layer(s, f.w, f.h);
        // 48 steps round the circle, with point 48 falling on point 0 again. The size must match
        // the loop below, which writes by index, and the one buffer is reused for every band.
        std::vector<Point> outline(49);
        // Outermost first, so that inner bands cover outer ones.
        for (std::uint32_t i = bands; i-- > 0;) {
            const double ti = static_cast<double>(i) / bands;
            // The added 0.02 gives the innermost band, where ti is 0, a radius of its own. Alpha
            // falls from 0.85 in the centre towards 0.35 at the rim.
            const double r = Rmax * (ti + 0.02), a = clamp01(0.85 - 0.5 * ti);
            if (r <= 1 || a <= 0.02) continue;
            // Subtracting the shift moves the colours outwards: a given colour sits at a ti that
            // grows by half the shift, so 0.25 per tempo beat carries it an eighth of the way to
            // the rim.
            const Color c = palette_cycle(pal, 2 * ti - shift);
            for (int j = 0; j < 49; ++j) {
                const double psi = 2 * kPi * j / 48;
                // Six lobes, up to 18 % in or out at full warp. The 6 must stay a whole number or
                // the outline would not meet itself after one turn. The last term shifts the lobes
                // from band to band, one full cycle from centre to rim.
                const double rj = r * (1 + 0.18 * warp * std::sin(6 * psi + 0.3 * t.b + 2 * kPi * ti));
                outline[j] = {rj * std::cos(psi), rj * std::sin(psi)};
            }
            frame::fill(s, at_alpha(c, a), closed_path(outline, {f.cx, f.cy}));
        }
        s.pop_layer();
        bg_kit::soft_dot(s, pal[0], f.cx, f.cy, 0.08 * Rmax * (1 + 0.6 * p), 0.7 + 0.3 * p);
        vignette(s, bg, f.w, f.h, 0.7);
    }
};

struct Flower {
    struct Centre {
        // x and y are offsets from the canvas centre before the slow rotation. `ring` is a double
        // so that dividing it by the ring count isn't an integer division.
        double x, y, ring;
    };

    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p;
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        const std::uint32_t rings = count(ctx, "rings", 1, 7);
        // The radius setting is in hundredths of the shorter side: 9 on a side of 1000 gives 90
        // pixels. It is also the spacing between rings, so circles of the first ring pass through
        // the centre.
        const double r0 = t.S / 100 * number(ctx, "radius");

        fill_frame(s, bg, f.w, f.h);
        std::vector<Centre> centres{{0, 0, 0}};
        for (std::uint32_t q = 1; q <= rings; ++q)
            for (std::uint32_t j = 0; j < 6 * q; ++j) {
                // Ring q holds 6q centres evenly spaced on a circle. Together with the middle one
                // that makes 1 + 3 × rings × (rings + 1), so 61 for four rings and 169 for seven.
                const double a = 2 * kPi * j / (6 * q);
                centres.push_back({q * r0 * std::cos(a), q * r0 * std::sin(a), static_cast<double>(q)});
            }
        // One turn every 64 tempo beats.
        const double omega = 2 * kPi * t.b / 64, co = std::cos(omega), so = std::sin(omega);
        const double K = 1 + 0.3 * p * f.intensity, B = 0.7 + 0.3 * p, width = num::max(0.003 * t.S, 0.7);
        push_screen_layer(s, f.w, f.h);
        for (std::size_t n = 0; n < centres.size(); ++n) {
            const Centre& c = centres[n];
            // 0 in the middle and 1 on the outer ring, the same scale as the phase it is compared
            // with below. With four rings and phi at 0.5, ring 2 gets g = 1, rings 1 and 3 get
            // 0.25, and the middle and the outer ring get 0.
            const double rho = c.ring / rings;
            // A band of light running from the middle to the outer ring once per tempo period.
            const double g = clamp01(1 - 3 * std::fabs(rho - t.phi));
            const Color colour = palette_cycle(pal, 0.01 * n + rho);
            // The constant 0.25 keeps the whole grid faintly visible where the band of light isn't
            // passing.
            const double a = clamp01(B * (0.6 * g + 0.25));
            if (a <= 0) continue;
            const Point at{f.cx + c.x * co - c.y * so, f.cy + c.x * so + c.y * co};
            // Only circles near the band get a halo, which saves a draw for the others. The beat
            // factor K scales the halo alone; the circle itself keeps r0, so the overlaps of the
            // grid don't change.
            if (g > 0.05) bg_kit::soft_dot(s, colour, at.x, at.y, K * r0 * (1.2 + 0.8 * g), 0.4 * g);
            frame::stroke(s, width, at_alpha(colour, a), scene::Circle{at, r0});
        }
        s.pop_layer();
        vignette(s, bg, f.w, f.h, 0.82);
    }
};

struct Sierpinski {
    using Triangle = std::array<Point, 3>;

    static Point mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

    // The corner triangles of each level, the middle one left out.
    static void recurse(std::vector<Triangle>& triangles, std::uint32_t depth, Point a, Point b, Point c) {
        // Each level triples the cells, so depth 5 yields 243 triangles and depth 0 the single
        // outer one.
        if (depth == 0) {
            triangles.push_back({a, b, c});
            return;
        }
        const Point ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        // The order of the three calls fixes each cell's index, and draw hashes that index for
        // shimmer and colour. Reordering them would deal the light out differently.
        recurse(triangles, depth - 1, a, ab, ca);
        recurse(triangles, depth - 1, ab, b, bc);
        recurse(triangles, depth - 1, ca, bc, c);
    }

    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const double p = t.p, I = f.intensity;
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        const std::uint32_t depth = count(ctx, "depth", 0, 5);

        fill_frame(s, bg, f.w, f.h);
        const double R = 0.5 * t.S * (1 + 0.06 * p * I);
        Point v[3];
        // Corner 0 points up when theta is 0. Turning only the three outer corners is enough,
        // since every cell is built from their midpoints.
        for (int k = 0; k < 3; ++k) v[k] = around(f, R, t.theta - kPi / 2 + 2 * kPi * k / 3);
        std::vector<Triangle> triangles;
        recurse(triangles, depth, v[0], v[1], v[2]);
        push_screen_layer(s, f.w, f.h);
        for (std::size_t n = 0; n < triangles.size(); ++n) {
            // The hash depends on the index alone, so a cell keeps its shimmer phase and colour
            // offset from frame to frame. Without that the field would be noise.
            const double h = hash01(n * 127.1 + 311.7 + 13);
            // Each cell swings between 0.25 and 0.8 once every two tempo beats, at its own phase.
            // The pulse term is the same for all cells, which is what makes them flash together.
            const double a = clamp01(0.4 * p * I + 0.25 + 0.55 * (0.5 + 0.5 * std::sin(kPi * t.b + 2 * kPi * h)));
            if (a <= 0.05) continue;
            const Triangle& tri = triangles[n];
            scene::Path path;
            path.move_to(tri[0]).line_to(tri[1]).line_to(tri[2]).close();
            frame::fill(s, at_alpha(palette_cycle(pal, 0.05 * t.b + h), 0.9 * a), path);
        }
        s.pop_layer();
        vignette(s, bg, f.w, f.h, 0.8);
    }
};

struct Rings {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p, I = f.intensity, R = 0.48 * t.S * (1 + 0.08 * p * I);
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        const std::uint32_t n = count(ctx, "count", 1, 40), sides = count(ctx, "sides", 3, 10);

        fill_frame(s, bg, f.w, f.h);
        bg_kit::soft_dot(s, pal[0], f.cx, f.cy, R * (0.9 + 0.2 * p), 0.14 + 0.1 * p);
        push_screen_layer(s, f.w, f.h);
        // poly_path works about the origin, so this translation puts each polygon in the middle of
        // the canvas.
        const auto centred = scene::Affine::translate(f.cx, f.cy);
        for (std::uint32_t i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / n;
            const double rho = R * (0.04 + 0.96 * u);
            // Neighbours turn in opposite directions. The fixed part fans them out by 144 degrees
            // over the whole set, which is 9 degrees per polygon at 16.
            const double beta = (i % 2 == 0 ? t.theta : -t.theta) + 0.8 * kPi * u;
            // Two crests lie between centre and rim and move outwards, covering half the radius
            // per tempo beat. The same swell drives brightness and size.
            const double swell = 0.5 + 0.5 * std::sin(4 * kPi * u - 2 * kPi * t.b);
            const double a = clamp01((0.3 + 0.5 * (1 - u)) * (0.7 + 0.3 * swell));
            if (a <= 0.02) continue;
            frame::stroke(s, centred, num::max(0.0045 * t.S * (1 - 0.5 * u), 0.7),
                          at_alpha(palette_cycle(pal, 0.01 * t.b + u), a),
                          poly_path(sides, rho * (1 + 0.12 * I * p * swell), beta));
        }
        s.pop_layer();
        // Drawn after the layer is popped, so the accent disc covers the small polygons in the
        // centre instead of blending with them.
        frame::fill(s, at_alpha(pal[2], 230 / 255.0),
                    scene::Circle{{f.cx, f.cy}, num::max(0.04 * R * (1 + 0.5 * p), 0.4)});
        vignette(s, bg, f.w, f.h, 0.82);
    }
};

struct Tunnel {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const double p = t.p, Rmax = 0.62 * f.diag;
        const auto pal = palette3(ctx);
        const Color bg = col(ctx, "bg");
        const std::uint32_t rings = count(ctx, "rings", 2, 40), sides = count(ctx, "sides", 3, 12);
        const double twist = clamped(ctx, "twist", 0, 1.5);

        fill_frame(s, bg, f.w, f.h);
        // The pulse pushes the zoom ahead by up to 0.3 of a ring spacing at full intensity and
        // lets it slip back as it decays.
        const double z = t.b + 0.3 * p * f.intensity, zf = frame::fract(z);
        push_screen_layer(s, f.w, f.h);
        const auto centred = scene::Affine::translate(f.cx, f.cy);
        // Counting down draws the far, small rings first and the near ones over them. The
        // test-then-decrement form is needed because i is unsigned: `i >= 0` would always hold.
        for (std::uint32_t i = rings; i-- > 0;) {
            // Rings crowd towards the vanishing point and move inward one
            // spacing per tempo beat.
            const double d = (zf + i) / rings, e = 1 - d;
            // d stays below 1 because zf does, so e is positive and the power is defined. The
            // exponent does the crowding: e = 0.9 gives 0.79 of Rmax, 0.5 gives 0.22 and 0.1 less
            // than 0.01.
            const double rho = Rmax * std::pow(e, 2.2);
            // Rings that have shrunk to a pixel are dropped; the centre glow drawn afterwards
            // covers that spot.
            if (rho <= 1) continue;
            const double a = clamp01((0.7 + 0.3 * p) * (0.8 * e + 0.1));
            if (a <= 0.02) continue;
            // twist is in whole turns between the nearest and the farthest depth, so 0.4 turns a
            // ring at the vanishing point 144 degrees further than one at the rim. Odd rings take
            // the negative angle.
            const double beta = 0.15 * t.b + twist * d * 2 * kPi;
            frame::stroke(s, centred, num::max(t.S / 100 * (1.2 * e + 0.4), 0.8),
                          at_alpha(palette_cycle(pal, 0.05 * z + d), a),
                          poly_path(sides, rho, i % 2 == 0 ? beta : -beta));
        }
        s.pop_layer();
        bg_kit::soft_dot(s, pal[0], f.cx, f.cy, 0.05 * Rmax * (1 + 0.8 * p), 0.6 + 0.4 * p);
        vignette(s, bg, f.w, f.h, 0.85);
    }
};

// Each row ties a member's descriptor and settings to its draw function. A new member needs all
// three, and its draw must read the keys that its own settings declare.
constexpr BackgroundMember kMembers[] = {
    {kMandalaMeta, kMandalaSettings, Mandala::draw},
    {kKaleidoMeta, kKaleidoSettings, Kaleido::draw},
    {kSpiralMeta, kSpiralSettings, Spiral::draw},
    {kTreeMeta, kTreeSettings, Tree::draw},
    {kKochMeta, kKochSettings, Koch::draw},
    {kBloomMeta, kBloomSettings, Bloom::draw},
    {kFlowerMeta, kFlowerSettings, Flower::draw},
    {kSierpinskiMeta, kSierpinskiSettings, Sierpinski::draw},
    {kRingsMeta, kRingsSettings, Rings::draw},
    {kTunnelMeta, kTunnelSettings, Tunnel::draw},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// callers have nothing to free.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_fractal
