// The abstract pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` and `intensity` as given (the tempo
// period divides by max(speed, 0.01)), starts from a backdrop fill and ends
// with a vignette in the backdrop colour.
#include "component/backgrounds/bgpack_abstract.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_abstract {

namespace {

using scene::Color;
using scene::Point;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Abstract";

constexpr std::string_view kTagsMoire[] = {"mood:mysterious", "mood:focused", "energy:mid", "format:music",
                                           "topic:abstract"};
constexpr std::string_view kTagsVoronoi[] = {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music",
                                             "topic:abstract"};
constexpr std::string_view kTagsSpiro[] = {"mood:elegant",   "mood:mysterious", "energy:mid",
                                           "format:music",   "topic:abstract",  "topic:science"};
constexpr std::string_view kTagsFlow[] = {"mood:dreamy",    "mood:calm",     "energy:mid",
                                          "format:music",   "topic:abstract", "topic:nature"};
constexpr std::string_view kTagsContours[] = {"mood:calm",     "mood:focused",  "energy:low",
                                              "format:music",  "format:podcast", "topic:abstract"};
constexpr std::string_view kTagsRipples[] = {"mood:dreamy",   "mood:mysterious", "energy:mid",
                                             "format:music",  "topic:abstract",  "topic:water"};
constexpr std::string_view kTagsTruchet[] = {"mood:playful", "mood:focused", "energy:mid", "format:music",
                                             "topic:abstract"};
constexpr std::string_view kTagsConstellation[] = {"mood:mysterious", "mood:focused", "energy:mid",
                                                   "format:music",    "topic:tech",   "topic:space"};
constexpr std::string_view kTagsStripes[] = {"mood:aggressive", "mood:playful", "energy:high",
                                             "format:music",    "topic:retro",  "topic:abstract"};
constexpr std::string_view kTagsWarpGrid[] = {"mood:mysterious", "mood:focused", "energy:mid",
                                              "format:music",    "topic:tech",   "topic:abstract"};

// The draws look settings up by these key strings, so a key renamed in a table must be renamed in
// its draw as well.
constexpr auto kMoireFields = frame::pack_fields(
    {0.7}, {color_row("lineA", "Grid A", "#38bdf8"), color_row("lineB", "Grid B", "#f472b6"),
            color_row("bgColor", "Backdrop", "#070912"), slider_row("lines", "Line count", "Style", 60, 20, 120, 2),
            slider_row("twist", "Twist", "Motion", 0.12, 0, 0.4, 0.01)});
// The keys c1, c2 and c3 are the ones palette3 reads, and bgColor the one start reads; both are
// shared by several members.
constexpr auto kVoronoiFields = frame::pack_fields(
    {0.6}, {color_row("c1", "Color 1", "#a78bfa"), color_row("c2", "Color 2", "#22d3ee"),
            color_row("c3", "Color 3", "#f472b6"), color_row("bgColor", "Backdrop", "#0a0712"),
            slider_row("seeds", "Seed count", "Style", 16, 6, 28, 1),
            slider_row("grid", "Resolution", "Style", 36, 16, 44, 2)});
constexpr auto kSpiroFields = frame::pack_fields(
    {0.7}, {color_row("c1", "Curve A", "#facc15"), color_row("c2", "Curve B", "#22d3ee"),
            color_row("c3", "Curve C", "#f472b6"), color_row("bgColor", "Backdrop", "#080610"),
            slider_row("ratio", "Gear ratio", "Style", 7, 2, 13, 1),
            slider_row("beatsPerTurn", "Beats / turn", "Motion", 16, 4, 48, 1)});
constexpr auto kFlowFields = frame::pack_fields(
    {0.6}, {color_row("c1", "Stroke A", "#34d399"), color_row("c2", "Stroke B", "#60a5fa"),
            color_row("bgColor", "Backdrop", "#060a0c"), slider_row("count", "Strokes", "Style", 320, 80, 400, 10),
            slider_row("scale", "Field scale", "Style", 3, 1, 7, 0.5)});
constexpr auto kContourFields = frame::pack_fields(
    {0.6}, {color_row("lineColor", "Contours", "#fb923c"), color_row("accentColor", "Accent line", "#fde68a"),
            color_row("bgColor", "Backdrop", "#0b0805"), slider_row("rings", "Ring count", "Style", 22, 8, 36, 1),
            slider_row("warp", "Warp amount", "Motion", 0.5, 0, 1, 0.05)});
constexpr auto kRippleFields = frame::pack_fields(
    {0.7}, {color_row("c1", "Wave A", "#2dd4bf"), color_row("c2", "Wave B", "#818cf8"),
            color_row("bgColor", "Backdrop", "#05080a"), slider_row("sources", "Sources", "Style", 4, 2, 7, 1),
            slider_row("waves", "Rings / source", "Style", 9, 4, 16, 1)});
constexpr auto kTruchetFields = frame::pack_fields(
    {0.6}, {color_row("lineColor", "Arcs", "#f97316"), color_row("altColor", "Alt arcs", "#fb7185"),
            color_row("bgColor", "Backdrop", "#0c0a08"), slider_row("cols", "Columns", "Style", 14, 6, 28, 1),
            slider_row("flip", "Flip chance", "Motion", 0.35, 0, 0.9, 0.05)});
constexpr auto kConstellationFields = frame::pack_fields(
    {0.6}, {color_row("dotColor", "Nodes", "#e0f2fe"), color_row("lineColor", "Links", "#60a5fa"),
            color_row("bgColor", "Backdrop", "#060810"), slider_row("count", "Nodes", "Style", 60, 20, 110, 2),
            slider_row("linkDist", "Link distance", "Style", 16, 6, 30, 1)});
constexpr auto kStripeFields = frame::pack_fields(
    {0.7}, {color_row("c1", "Stripe A", "#ef4444"), color_row("c2", "Stripe B", "#fafafa"),
            color_row("c3", "Stripe C", "#1d4ed8"), color_row("bgColor", "Backdrop", "#111111"),
            slider_row("stripes", "Stripe count", "Style", 18, 6, 40, 1),
            slider_row("bend", "Bend", "Motion", 0.5, 0, 1, 0.05)});
constexpr auto kWarpGridFields = frame::pack_fields(
    {0.6}, {color_row("lineColor", "Grid", "#22d3ee"), color_row("accentColor", "Crossings", "#f0abfc"),
            color_row("bgColor", "Backdrop", "#06070d"), slider_row("cells", "Cells across", "Style", 18, 6, 36, 1),
            slider_row("warp", "Warp depth", "Motion", 0.6, 0, 1, 0.05)});

// Moiré lines beyond the slider's 120 only thicken the bands; the ceiling
// keeps an unresolved setting from asking for billions of strokes.
constexpr std::uint32_t kMaxMoireLines = 480;

// ---- Shared steps --------------------------------------------------------------------

// The frame, its clock with a pulse of exponent k, and the backdrop colour
// already filled across the frame.
struct Start {
    frame::Beat t;
    Color bg;
};
// Has to run before any other drawing, because the opaque fill covers the whole frame. The
// backdrop colour is handed back because the closing vignette uses it again.
Start start(scene::Scene& s, const DrawCtx& ctx, double k) {
    Start st{frame::read_beat(ctx, {}, k), frame::col(ctx, "bgColor")};
    fill_frame(s, at_alpha(st.bg, 1), st.t.f.w, st.t.f.h);
    return st;
}

// The rotation by `angle` about the frame centre.
scene::Affine turn_about_centre(const frame::Frame& f, double angle) {
    // Shapes drawn through this transform are given relative to the centre: their origin (0, 0)
    // lands on (cx, cy).
    return scene::Affine::translate(f.cx, f.cy) * scene::Affine::rotate(angle);
}

// An open path through `points` in order.
scene::Path polyline(const std::vector<Point>& points) {
    // An empty list gives an empty path, and a single point gives a path with a move and no line.
    scene::Path path;
    for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? path.move_to(points[i]) : path.line_to(points[i]);
    return path;
}

// The palette (c1, c2, c3) read in order.
std::array<Color, 3> palette3(const DrawCtx& ctx) {
    return {frame::col(ctx, "c1"), frame::col(ctx, "c2"), frame::col(ctx, "c3")};
}

// ---- Members -------------------------------------------------------------------------------

void draw_moire(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const double twist = frame::number(ctx, "twist");
    const std::uint32_t n = frame::count(ctx, "lines", 4, kMaxMoireLines);
    const Color line_a = frame::col(ctx, "lineA"), line_b = frame::col(ctx, "lineB");
    // At speed 1 one full swing to both sides takes two beats.
    const double sway = std::sin(2 * kPi * f.beats * f.speed * 0.5);

    push_screen_layer(s, f.w, f.h);
    // `d` is the frame's diagonal and `g` the spacing of the lines. On a 1920 × 1080 frame with 60
    // lines, d is about 2203 and g about 36.7.
    const double d = std::hypot(f.w, f.h), g = d / n;
    const double a = num::clamp(0.5 * f.intensity + 0.5, 0.0, 1.0) * 0.55;
    const double sw = num::max(0.25 * f.u, 0.6);
    if (a > 0) {
        auto grid = [&](double angle, double offset, const Color& color) {
            const scene::Affine turn = turn_about_centre(f, angle);
            const Color ink = at_alpha(color, a);
            // Lines from -n to n cover a width of 2d, and each is 2d long. The corners lie only d
            // / 2 from the centre, so the grid fills the frame at any angle. The count is widened
            // to a signed type first, since negating the unsigned value would wrap.
            for (std::int64_t i = -std::int64_t{n}; i <= std::int64_t{n}; ++i) {
                const double x = offset + static_cast<double>(i) * g;
                frame::stroke(s, turn, sw, ink, scene::Line{{x, -d}, {x, d}});
            }
        };
        // A grid shifted by a whole spacing falls on itself, so the offset can wrap at `g` without
        // a visible jump.
        grid(twist * sway, std::fmod(t.phi * g, g), line_a);
        // The second grid turns against the first and starts from a tilt of 0.18, so the two still
        // cross when twist is 0. With twist 0.12 and no beat term, the angle between them runs
        // from 0.42 down to -0.06 as sway goes from -1 to 1. The half spacing keeps the two sets
        // of lines from starting in step.
        grid(0.18 - twist * sway + 0.22 * f.intensity * t.p, std::fmod(t.phi * g + 0.5 * g, g), line_b);
    }
    // Popped outside the test of `a`, so that push and pop stay paired when nothing is stroked,
    // and before the vignette, which has to lie over the finished grids.
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.75);
}

// Approximates the cells with a coarse grid of rectangles instead of computing their outlines.
// Each rectangle takes the colour of the seed nearest to its centre and fades towards the backdrop
// where two seeds are almost equally near. The work is columns × rows × seeds, at most 44 × 28 ×
// 28 = 34496 distance tests a frame.
void draw_voronoi(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const auto palette = palette3(ctx);
    const std::uint32_t m = frame::count(ctx, "seeds", 2, 28);
    const std::uint32_t cols = frame::count(ctx, "grid", 8, 44);
    // Follows the frame's proportions to keep the rectangles nearly square: 36 columns on 1920 ×
    // 1080 give 20.25, so 20 rows.
    const std::uint32_t rows = rounded_count(cols * f.h / f.w, 6, 28);

    const double clock = f.beats * f.speed * 0.25, hue_drift = 0.02 * clock;
    // The size matches the upper bound given to the seed count above; raising one means raising
    // both.
    std::array<Point, 28> seeds{};
    // Each seed circles a hashed home by up to 0.06 of the frame, and fract brings it back in at
    // the opposite edge: 0.98 + 0.06 becomes 0.04. The added `i` terms keep the seeds from moving
    // in unison.
    for (std::uint32_t i = 0; i < m; ++i)
        seeds[i] = {f.w * frame::fract(cell_hash(i, 1) + 0.06 * std::sin(clock + i)),
                    f.h * frame::fract(cell_hash(i, 2) + 0.06 * std::cos(0.8 * clock + 1.3 * i))};

    const double cw = f.w / cols, ch = f.h / rows, edge = cw + ch;
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            const Point p{cw * (c + 0.5), ch * (r + 0.5)};
            // f1 and f2 hold the squared distances to the nearest and second nearest seed.
            // Starting from infinity lets the first seeds fill them, and the minimum of two seeds
            // leaves both finite.
            double f1 = std::numeric_limits<double>::infinity(), f2 = f1;
            std::uint32_t k = 0;
            for (std::uint32_t i = 0; i < m; ++i) {
                const double dx = p.x - seeds[i].x, dy = p.y - seeds[i].y, dd = dx * dx + dy * dy;
                if (dd < f1) {
                    // The old nearest must move down to f2 before f1 is overwritten. Squared
                    // distances 9, 4, 6 give f1 = 9, then f1 = 4 with f2 = 9, then f2 = 6. On a
                    // tie the earlier seed keeps the rectangle.
                    f2 = f1;
                    f1 = dd;
                    k = i;
                } else if (dd < f2) {
                    f2 = dd;
                }
            }
            // Squares are enough for the comparisons, so roots are taken only here. `e` is 0 on
            // the border between two cells and reaches 1 once the gap in distance equals a
            // rectangle's width plus height.
            const double e = num::clamp((std::sqrt(f2) - std::sqrt(f1)) / edge, 0.0, 1.0);
            // k / m spreads the seeds around the palette, and the slow drift moves all of them
            // along it together.
            const Color base = frame::palette_cycle(palette, static_cast<double>(k) / m + hue_drift);
            const double b = 0.5 + 0.5 * t.p * cell_hash(k, 7);
            const double k1 = num::clamp(0.35 + 0.55 * f.intensity * b, 0.0, 1.0);
            // Borders keep a quarter of the cell colour, and the full colour is reached from e of
            // about 0.88 on.
            const double k2 = num::clamp(0.25 + 0.85 * e, 0.0, 1.0);
            frame::fill(s, frame::mix8(bg, frame::mix8(bg, base, k1), k2),
                        scene::Rect{cw * c, ch * r, cw * (c + 1), ch * (r + 1)});
        }
    }
    vignette(s, bg, f.w, f.h, 0.6);
}

// Traces three hypotrochoids, the paths of a pen fixed to a small circle that rolls inside a big
// one. They share both circles and differ in pen distance, stroke width, opacity and rotation.
void draw_spirograph(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 4);
    const frame::Frame& f = t.f;
    // Rounding makes nu = q - 1 a whole number, so the curve ends where it began; a ratio of 7
    // gives nu = 6. The floor of 2 keeps the small circle smaller than the big one, since at 1 the
    // term big - small would vanish.
    const double q = num::max(num::round(frame::number(ctx, "ratio")), 2.0);
    const double turn_len = num::max(frame::number(ctx, "beatsPerTurn"), 1.0);
    const auto palette = palette3(ctx);

    // One revolution takes turn_len / speed beats, so 16 beats at speed 1.
    const double turn = 2 * kPi * f.beats * f.speed / turn_len;
    const double big = 38 * f.u * (1 + 0.12 * f.intensity * t.p), small = big / q;
    const double nu = (big - small) / num::max(small, 0.001);
    push_screen_layer(s, f.w, f.h);
    for (int k = 0; k < 3; ++k) {
        const double a = (1 - 0.18 * k) * (0.6 + 0.4 * f.intensity);
        if (a <= 0) continue;
        // The pens sit at 0.55, 0.77 and 0.99 of the small radius. The farthest point, big - small
        // + pen, therefore stays inside the big circle.
        const double pen = small * (0.55 + 0.22 * k);
        const double width = num::max(f.u * (0.28 - 0.05 * k), 0.5);
        // The absolute value makes the extra turn rebound once a beat at speed 1 instead of
        // swinging through zero. Adding `k` makes the three curves rebound at different moments.
        const double psi = turn + 0.4 * k + 0.3 * std::abs(std::sin(2 * kPi * f.beats * f.speed * 0.5 + k));
        const double cp = std::cos(psi), sp = std::sin(psi);
        // 361 points for 360 steps: the last repeats the first and closes the open path.
        std::vector<Point> points(361);
        for (int j = 0; j <= 360; ++j) {
            const double theta = q * 2 * kPi * j / 360;
            const double x = (big - small) * std::cos(theta) + pen * std::cos(nu * theta);
            // The minus sign turns the pen against the direction in which the small circle's
            // centre travels, as rolling inside requires.
            const double y = (big - small) * std::sin(theta) - pen * std::sin(nu * theta);
            points[j] = {f.cx + x * cp - y * sp, f.cy + x * sp + y * cp};
        }
        frame::stroke(s, width, at_alpha(palette[k], a), polyline(points));
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.7);
}

// Smoothstepped value noise over whole-number corners whose values evolve
// with `tau`: each corner fades smoothly from one hashed value to the next
// as tau passes a whole number, so the field drifts instead of jumping
// (a corner hash of tau itself would be a new field every frame).
double flow_noise(double x, double y, double tau) {
    // ix and iy name the lower corner of the square that holds the point, and tx and ty the place
    // within it. The smoothstep turns 0.25 into 0.15625 and leaves 0, 0.5 and 1 as they are. It is
    // flat at both ends, which avoids creases where squares meet.
    const double ix = std::floor(x), iy = std::floor(y), tx = x - ix, ty = y - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // Time is split the same way: tau 3.25 blends the values of slices 3 and 4 with weight
    // 0.15625.
    const double slice = std::floor(tau), st = tau - slice, blend = st * st * (3 - 2 * st);
    auto corner = [&](double a, double b) {
        const double here = 12.9898 * a + 78.233 * b;
        // The v1 of one slice is the v0 of the next, which is why nothing jumps when floor(tau)
        // steps on.
        const double v0 = hash01(37.719 * slice + here), v1 = hash01(37.719 * (slice + 1) + here);
        return v0 + (v1 - v0) * blend;
    };
    // Blends along x on the two edges of the square first, then between the edges along y.
    const double lower = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * sx;
    const double upper = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * sx;
    return lower + (upper - lower) * sy;
}

// Draws short strokes, each followed for four steps through a field of directions taken from
// flow_noise. Starting place, opacity and colour come from hashes of the stroke's index, so no
// particle state is kept from one frame to the next.
void draw_flow_field(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 20, 400);
    const double scale = num::max(frame::number(ctx, "scale"), 0.5);
    const Color c1 = frame::col(ctx, "c1"), c2 = frame::col(ctx, "c2");

    // `tau` gains 0.2 a beat at speed 1, so the noise passes to a new slice every five beats.
    const double advance = t.phi + 0.4 * f.intensity * t.p, tau = f.beats * (f.speed * 0.2);
    const double step = 4 * f.u * (0.6 + 0.8 * f.intensity), sw = num::max(0.35 * f.u, 0.6);
    const double alpha_scale = 0.5 + 0.6 * f.intensity;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = alpha_scale * (0.35 + 0.5 * cell_hash(i, 5));
        if (a <= 0) continue;
        const Color color = frame::mix8(c1, c2, num::clamp(cell_hash(i, 9), 0.0, 1.0));
        // Only the start is wrapped into the frame. The later points may run past an edge, as
        // wrapping them would draw a line right across the picture.
        double x = f.w * frame::fr(0.01 * tau + (0.04 * advance + cell_hash(i, 1)));
        double y = f.h * frame::fr(0.02 * advance + cell_hash(i, 2));
        scene::Path path;
        path.move_to(x, y);
        for (int m = 0; m < 4; ++m) {
            // The position is divided by the frame size, so a scale of 3 lays three noise squares
            // across each side whatever the resolution. The factor 4π maps noise from 0 to 1 onto
            // two full turns: 0.25 gives π, which points left.
            const double angle = 4 * kPi * flow_noise(scale * x / f.w, scale * y / f.h, tau);
            x += step * std::cos(angle);
            y += step * std::sin(angle);
            path.line_to(x, y);
        }
        frame::stroke(s, sw, at_alpha(color, a), path);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.6);
}

// Strokes closed polygons of 120 sides around the centre, from the innermost outward, with radii
// bent by sines of the angle. The strokes go straight onto the backdrop, without a layer.
void draw_contours(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const double warp = frame::number(ctx, "warp");
    const std::uint32_t rings = frame::count(ctx, "rings", 4, 36);
    const Color line = frame::col(ctx, "lineColor"), accent = frame::col(ctx, "accentColor");

    // The corners lie at half the diagonal, so the outermost ring, at 0.6 of it before warping,
    // passes beyond them.
    const double outer = 0.6 * std::hypot(f.w, f.h), bw = num::max(0.22 * f.u, 0.5);
    const double tau = f.beats * f.speed * 0.3, sway = warp * std::sin(2 * kPi * f.beats * f.speed);
    // All rings jump outward at phase 0 and settle quickly: at phase 0.5 only an eighth of the
    // swell is left.
    const double swell = 0.12 * f.intensity * std::pow(1 - t.phi, 3);
    for (std::uint32_t k = 1; k <= rings; ++k) {
        const double u = static_cast<double>(k) / rings;
        // Every fifth ring takes the accent colour and double width; with 22 rings these are 5,
        // 10, 15 and 20.
        const bool is_accent = k % 5 == 0;
        // Opacity falls outward: the last factor is 0.18 for the outermost ring and comes close to
        // 0.68 near the centre.
        const double a = (0.5 + 0.6 * f.intensity) * (0.18 + 0.5 * (1 - u));
        if (a <= 0) continue;
        scene::Path path;
        for (int j = 0; j <= 120; ++j) {
            const double angle = 2 * kPi * j / 120;
            // The multiples of the angle, 5 and 7, have to stay whole numbers, or the radius would
            // differ at 0 and 2π and the ring would close with a step. The added 0.2 keeps some
            // bending at warp 0, and 4 * u shifts the bend from ring to ring.
            const double rho = outer * u *
                               (1 + (warp + 0.2) * (0.12 * std::sin(tau + 5 * angle + 4 * u) +
                                                    0.06 * std::sin(7 * angle - 1.3 * tau)) +
                                0.06 * sway + swell);
            const Point p{f.cx + rho * std::cos(angle), f.cy + rho * std::sin(angle)};
            j == 0 ? path.move_to(p) : path.line_to(p);
        }
        path.close();
        frame::stroke(s, is_accent ? 2 * bw : bw, at_alpha(is_accent ? accent : line, a), path);
    }
    vignette(s, bg, f.w, f.h, 0.7);
}

// Gives each source a set of circles evenly spaced in age. A single value, `grown`, sets both
// radius and opacity, so a ring widens as it fades and then starts again at its source.
void draw_ripples(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const std::uint32_t sources = frame::count(ctx, "sources", 1, 7);
    const std::uint32_t waves = frame::count(ctx, "waves", 2, 16);
    const Color c1 = frame::col(ctx, "c1"), c2 = frame::col(ctx, "c2");

    const double reach = 0.6 * std::hypot(f.w, f.h);
    const double glow = 0.5 + 0.5 * f.intensity * t.p, travel = f.beats * (f.speed * 0.5);
    const double rw = num::max(0.3 * f.u, 0.6);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t src = 0; src < sources; ++src) {
        // Keeps the sources in the middle 60 % of the frame in both directions.
        const Point c{f.w * (0.2 + 0.6 * cell_hash(src, 1)), f.h * (0.2 + 0.6 * cell_hash(src, 2))};
        const Color color = frame::mix8(c1, c2, num::clamp(cell_hash(src, 3), 0.0, 1.0));
        const double offset = cell_hash(src, 4);
        for (std::uint32_t k = 0; k < waves; ++k) {
            // `travel` gains 0.5 a beat at speed 1, so a ring needs two beats for its whole reach.
            // The term k / waves spaces the rings of one source, and the hashed offset keeps the
            // sources out of step.
            const double grown = num::max(frame::fr((travel + offset) + static_cast<double>(k) / waves), 0.0);
            const double radius = reach * grown, a = (1 - grown) * 0.55 * glow;
            // Skips rings too small or too faint to matter. It also hides the restart, since a
            // ring has faded to nothing when `grown` wraps and is still tiny just afterwards.
            if (radius > 1 && a > 0.01) frame::stroke(s, rw, at_alpha(color, a), scene::Circle{c, radius});
        }
        bg_kit::soft_dot(s, color, c.x, c.y, 3 * f.u, 0.4 + 0.4 * glow);
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.65);
}

// Covers the frame with square tiles that each hold two quarter arcs. The arcs end at the
// midpoints of the tile's sides in either orientation, so paths continue across borders however
// the neighbours lie.
void draw_truchet(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 1);
    const frame::Frame& f = t.f;
    const double flip = frame::number(ctx, "flip");
    const std::uint32_t cols = frame::count(ctx, "cols", 4, 28);
    const Color line = frame::col(ctx, "lineColor"), alt = frame::col(ctx, "altColor");
    const double size = f.w / cols;
    // Rounded up so that a partial last row is still drawn: 14 columns on 1920 × 1080 make tiles
    // of about 137, and 7.9 rows become 8.
    const std::uint32_t rows = rounded_count(std::ceil(f.h / size), 2, 24);

    const double a = num::min(0.5 + 0.5 * t.phi, 1.0) * (0.6 + 0.4 * f.intensity);
    if (a > 0) {
        const double sw = num::max(0.16 * size, 0.8), r = 0.5 * size;
        // `step` changes only when beats times speed passes a whole number, so the tiles hold
        // still in between. With evenly spread hashes, intensity 0.6 and flip 0.35 turn about 21 %
        // of the tiles.
        const double step = std::floor(f.beats * f.speed), threshold = f.intensity * flip;
        const Color inks[2] = {at_alpha(line, a), at_alpha(alt, a)};
        // A quarter arc of radius r round (cx, cy), its ends on the two sides
        // that `sx` and `sy` (±1) point along.
        auto arc = [&](double cx, double cy, double sx, double sy, const Color& ink) {
            scene::Path path;
            for (int m = 0; m <= 10; ++m) {
                // Ten straight pieces of 9 degrees each stand in for the quarter circle.
                const double theta = (m / 10.0) * kPi / 2;
                const Point p{cx + sx * r * std::cos(theta), cy + sy * r * std::sin(theta)};
                m == 0 ? path.move_to(p) : path.line_to(p);
            }
            frame::stroke(s, sw, ink, path);
        };
        for (std::uint32_t j = 0; j < rows; ++j) {
            for (std::uint32_t i = 0; i < cols; ++i) {
                const Color& ink = inks[(i + j) % 2];
                // Two tiles could share a key only if they lay 31 rows apart, more than the limit
                // of 24 rows allows, so each tile hashes on its own.
                const double key = 17.0 * j + 31.0 * i;
                const bool flipped = cell_hash(key, step) < threshold;
                // The comparison acts as an exclusive or: a flip reverses the tile's own fixed
                // orientation. At threshold 0 the pattern therefore stands still.
                const bool orientation = (cell_hash(key, 1) > 0.5) != flipped;
                const double x0 = size * i, y0 = size * j, x1 = x0 + size, y1 = y0 + size;
                // Arcs sit on opposite corners, and the signs point from each corner into the
                // tile.
                if (orientation) {
                    arc(x0, y0, 1, 1, ink);
                    arc(x1, y1, -1, -1, ink);
                } else {
                    arc(x1, y0, -1, 1, ink);
                    arc(x0, y1, 1, -1, ink);
                }
            }
        }
    }
    vignette(s, bg, f.w, f.h, 0.6);
}

// Places the nodes first, then links the pairs that are close enough, then draws the dots. Each
// pair is tested, which for 110 nodes means 5995 distances a frame.
void draw_constellation(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 4);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 8, 110);
    const double link = f.u * frame::number(ctx, "linkDist");
    const Color dot = frame::col(ctx, "dotColor"), line = frame::col(ctx, "lineColor");

    const double flash = f.intensity * t.p, orbit = f.beats * (f.speed * 0.25);
    // The size matches the upper bound of the node count above and must grow with it.
    std::array<Point, 110> at{};
    for (std::uint32_t i = 0; i < n; ++i) {
        // Nodes start at hashed angles and run at hashed rates between 0.04 and 0.12 of `orbit`,
        // so the web keeps changing shape instead of turning as one. The circle has a radius of
        // 0.12 of the frame and wraps at the edges.
        const double theta = 2 * kPi * cell_hash(i, 1) + orbit * (0.04 + 0.08 * cell_hash(i, 2));
        at[i] = {f.w * frame::fract(cell_hash(i, 3) + 0.12 * std::cos(theta)),
                 f.h * frame::fract(cell_hash(i, 4) + 0.12 * std::sin(theta))};
    }
    push_screen_layer(s, f.w, f.h);
    const double lw = num::max(0.18 * f.u, 0.4), strength = 0.3 + 0.6 * flash;
    const double l2 = link * link;
    // Starting `j` at i + 1 visits each pair once. Writing i + 1 < n rather than i < n - 1 avoids
    // unsigned wrapping at 0.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            const double dx = at[i].x - at[j].x, dy = at[i].y - at[j].y, d2 = dx * dx + dy * dy;
            if (d2 > l2) continue;
            // A link fades evenly with length and vanishes at the limit: at half the link distance
            // a strength of 0.3 gives 0.15. The floor of 1 prevents 0 / 0 when the link distance
            // is 0 and two nodes coincide.
            const double a = num::clamp(strength * (1 - std::sqrt(d2 / num::max(l2, 1.0))), 0.0, 1.0);
            if (a <= 0.02) continue;
            frame::stroke(s, lw, at_alpha(line, a), scene::Line{at[i], at[j]});
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const double r = 2 * (0.6 + 0.5 * flash) * f.u * (0.5 + 0.9 * cell_hash(i, 5));
        bg_kit::soft_dot(s, dot, at[i].x, at[i].y, r, num::clamp(0.4 + 0.5 * flash, 0.0, 1.0));
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.6);
}

// Fills one bent ribbon per stripe straight onto the backdrop, so where two overlap the later one
// lies on top.
void draw_stripes(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const double bend = frame::number(ctx, "bend");
    const std::uint32_t bands = frame::count(ctx, "stripes", 3, 40);
    const auto palette = palette3(ctx);

    // The sway drives the phase of the bend, not its size: at bend 0.5 the wave shifts by up to 2
    // radians either way.
    const double sway = std::sin(2 * kPi * f.beats * f.speed * 0.5), phase = 4 * bend * sway;
    const double a = num::clamp(0.85 + 0.15 * f.intensity, 0.0, 1.0);
    if (a > 0) {
        for (std::uint32_t i = 0; i < bands; ++i) {
            const Color color = frame::palette_cycle(palette, 0.1 * t.phi + static_cast<double>(i) / bands);
            // Over one beat a stripe slides by one slot, from i / bands towards (i + 1) / bands.
            const double centre = (i + t.phi) / bands;
            // 0.5 * f.w / bands is half a slot, so at a factor of 1 a stripe just fills its slot.
            // Without the beat term the factor runs from 0.7 to 1.0; the beat can push it above
            // that, and neighbours then overlap.
            const double hw = 0.5 * f.w * (0.7 + 0.6 * f.intensity * t.p + 0.3 * cell_hash(i, 2)) / bands;
            auto x_at = [&](double along) {
                // One full sine wave runs along the height, and 0.6 * i offsets it from stripe to
                // stripe. At bend 0.5 the shift is at most 0.06 of the width.
                return f.w * (centre + 0.12 * bend * std::sin(2 * kPi * along + 0.6 * i + phase));
            };
            scene::Path path;
            path.move_to(x_at(0) - hw, 0);
            for (int m = 1; m <= 14; ++m) path.line_to(x_at(m / 14.0) - hw, m / 14.0 * f.h);
            // The outline returns along the other edge in reverse order. Running both edges in the
            // same direction would make the ribbon cross itself.
            for (int m = 14; m >= 0; --m) path.line_to(x_at(m / 14.0) + hw, m / 14.0 * f.h);
            path.close();
            frame::fill(s, at_alpha(color, a), path);
        }
    }
    vignette(s, bg, f.w, f.h, 0.5);
}

// Bends a regular grid by moving its crossing points. Rows, columns and dots all take their
// positions from grid_point, so the dots sit exactly on the crossings of the warped lines.
void draw_warped_grid(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bg] = start(s, ctx, 3);
    const frame::Frame& f = t.f;
    const double warp = frame::number(ctx, "warp");
    const std::uint32_t cols = frame::count(ctx, "cells", 4, 36);
    // Keeps the cells close to square: 18 columns on 1920 × 1080 give 10.125, so 10 rows.
    const std::uint32_t rows = rounded_count(f.h * cols / f.w, 4, 24);
    const Color line = frame::col(ctx, "lineColor"), accent = frame::col(ctx, "accentColor");

    const double ip = f.intensity * t.p, travel = f.beats * (f.speed * 0.4);
    const double a = num::clamp(0.4 + 0.5 * f.intensity, 0.0, 1.0);
    if (a > 0) {
        // Warp 0 gives a straight grid. Even without the beat term half of the amplitude remains:
        // warp 0.6 gives 6 * 0.6 * 0.5 = 1.8 times f.u.
        const double amp = 6 * f.u * warp * (0.5 + ip), lw = num::max(0.2 * f.u, 0.5);
        auto grid_point = [&](std::uint32_t c, std::uint32_t r) {
            const double u = static_cast<double>(c) / cols, v = static_cast<double>(r) / rows;
            // The stronger sideways shift depends on the height and the stronger vertical one on
            // the width, which bends the lines into waves; shifts along their own direction would
            // merely slide the points. A point moves by at most 1.4 times amp on either axis.
            return Point{u * f.w + amp * (std::sin(travel + 4 * kPi * v) + 0.4 * std::cos(0.7 * travel + 2 * kPi * u)),
                         v * f.h + amp * (std::cos(4 * kPi * u - travel) + 0.4 * std::sin(0.7 * travel + 2 * kPi * v))};
        };
        const Color ink = at_alpha(line, a);
        // Runs to `rows` inclusive, since n cells have n + 1 lines; the column loops do the same.
        for (std::uint32_t r = 0; r <= rows; ++r) {
            scene::Path path;
            for (std::uint32_t c = 0; c <= cols; ++c) c == 0 ? path.move_to(grid_point(c, r)) : path.line_to(grid_point(c, r));
            frame::stroke(s, lw, ink, path);
        }
        for (std::uint32_t c = 0; c <= cols; ++c) {
            scene::Path path;
            for (std::uint32_t r = 0; r <= rows; ++r) r == 0 ? path.move_to(grid_point(c, r)) : path.line_to(grid_point(c, r));
            frame::stroke(s, lw, ink, path);
        }
        const double d = num::clamp(0.3 + 0.6 * ip, 0.0, 1.0);
        if (d > 0.02) {
            const double radius = num::max(0.4 * f.u * (0.6 + ip), 0.4);
            const Color dot = at_alpha(accent, d);
            for (std::uint32_t r = 0; r <= rows; ++r)
                for (std::uint32_t c = 0; c <= cols; ++c) frame::fill(s, dot, scene::Circle{grid_point(c, r), radius});
        }
    }
    vignette(s, bg, f.w, f.h, 0.65);
}

// ---- The pack ---------------------------------------------------------------------------

constexpr BackgroundMember kMembers[] = {
    {{"bg-abs-moire", "Moire Interference",
      "Two overlapping line grids drifting into shifting moire bands that snap on the beat. Hypnotic op-art.",
      kCategory, "#38bdf8", kTagsMoire},
     kMoireFields, draw_moire},
    {{"bg-abs-voronoi", "Voronoi Cells",
      "A drifting field of cells shaded by their nearest seed, each cell pulsing brighter on the beat. Crystalline "
      "and organic.",
      kCategory, "#a78bfa", kTagsVoronoi},
     kVoronoiFields, draw_voronoi},
    {{"bg-abs-spirograph", "Spirograph",
      "Nested rotating circles tracing glowing hypotrochoid curves, the whole pattern rotating in lock with the "
      "beat. Mathematical lace.",
      kCategory, "#facc15", kTagsSpiro},
     kSpiroFields, draw_spirograph},
    {{"bg-abs-flowfield", "Flow Field",
      "Hundreds of short strokes streaming along a smooth, evolving vector field that advances with the tempo. "
      "Generative wind.",
      kCategory, "#34d399", kTagsFlow},
     kFlowFields, draw_flow_field},
    {{"bg-abs-contours", "Contour Rings",
      "Topographic concentric contour lines that warp and breathe with the tempo, like an animated elevation map. "
      "Cartographic and calm.",
      kCategory, "#fb923c", kTagsContours},
     kContourFields, draw_contours},
    {{"bg-abs-ripples", "Interference Ripples",
      "Overlapping circular wave ripples emitted from several sources on each beat, crossing into shimmering "
      "interference. Pond-on-the-downbeat.",
      kCategory, "#2dd4bf", kTagsRipples},
     kRippleFields, draw_ripples},
    {{"bg-abs-truchet", "Truchet Tiles",
      "A grid of quarter-arc tiles whose orientations flip in rolling beat patterns, weaving endless maze-like "
      "paths. Generative tilework.",
      kCategory, "#f97316", kTagsTruchet},
     kTruchetFields, draw_truchet},
    {{"bg-abs-constellation", "Particle Constellation",
      "Drifting points linked by thin lines whenever they pass close, the whole web flashing brighter on every "
      "beat. Networked and alive.",
      kCategory, "#60a5fa", kTagsConstellation},
     kConstellationFields, draw_constellation},
    {{"bg-abs-stripes", "Kinetic Stripes",
      "Bold op-art stripes that bend, slide, and breathe their width with the tempo, throbbing on the beat. Loud, "
      "graphic, retro-poster energy.",
      kCategory, "#ef4444", kTagsStripes},
     kStripeFields, draw_stripes},
    {{"bg-abs-warpgrid", "Warped Grid",
      "A clean square grid pinched and rippled by a travelling sine warp that pumps on every beat. Digital fabric "
      "in motion.",
      kCategory, "#22d3ee", kTagsWarpGrid},
     kWarpGridFields, draw_warped_grid},
};

}  // namespace

// The table is a constant at namespace scope, so the span stays valid for the whole run of the
// program.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_abstract
