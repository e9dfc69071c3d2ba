// The geometric pack: descriptors and settings as tables, then one draw per
// member. Flat, hard-edged figures move on the tempo clock, whose speed floor
// is 0.01 here (a missing speed crawls rather than stops), and pulse on every
// tempo beat.
#include "component/backgrounds/bgpack_geometric.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_geometric {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Draws ten moving geometric backgrounds, picked through a table that pairs a descriptor and its
// settings with a draw function. A draw gives up on an empty canvas, reads the tempo clock, takes
// colours and sliders from the context by key, paints the backdrop and then lays its figures over
// it from back to front. Nothing is kept between frames: positions and colours come from the clock
// and from hashes of cell or shape numbers, so the same moment gives the same picture. Call order
// within a draw is paint order, and a pushed layer must be popped before the next figures go down.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Geometric";

constexpr std::string_view kTagsFan[] = {"mood:elegant", "mood:nostalgic", "energy:mid",
                                         "format:music", "topic:luxury",   "topic:retro"};
constexpr std::string_view kTagsHex[] = {"mood:focused", "mood:elegant",   "energy:mid",
                                         "format:music", "format:podcast", "topic:tech"};
constexpr std::string_view kTagsIso[] = {"mood:focused",   "mood:elegant", "energy:mid",    "format:music",
                                         "format:podcast", "topic:tech",   "topic:abstract"};
constexpr std::string_view kTagsBauhaus[] = {"mood:playful", "mood:elegant", "energy:mid",
                                             "format:music", "topic:retro",  "topic:abstract"};
constexpr std::string_view kTagsMondrian[] = {"mood:playful", "mood:uplifting", "energy:mid",
                                              "format:music", "topic:retro",    "topic:abstract"};
constexpr std::string_view kTagsMandala[] = {"mood:calm",    "mood:mysterious", "energy:mid",
                                             "format:music", "format:podcast",  "topic:abstract"};
constexpr std::string_view kTagsConcentric[] = {"mood:focused", "mood:euphoric", "energy:high", "format:music",
                                                "topic:abstract"};
constexpr std::string_view kTagsTessellation[] = {"mood:focused", "mood:mysterious", "energy:mid", "format:music",
                                                  "topic:abstract"};
constexpr std::string_view kTagsMesh[] = {"mood:elegant", "mood:dreamy",    "energy:mid",
                                          "format:music", "format:podcast", "topic:abstract"};
constexpr std::string_view kTagsTriangles[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                               "topic:abstract"};

// The keys are the strings ArtDecoFan::draw asks for, so a renamed key must change in both places.
// The 8 to 48 of the rays is repeated there as a clamp.
constexpr FieldRow kFanFields[] = {
    color_row("bgColor", "Backdrop", "#15110a"), color_row("goldLo", "Gold dim", "#8a6d2f"),
    color_row("goldHi", "Gold bright", "#f7e08a"), color_row("accent", "Accent arc", "#e6b422"),
    slider_row("rays", "Rays", "Style", 24, 8, 48, 1), slider_row("shimmer", "Shimmer", "Motion", 0.7, 0, 1, 0.05)};
constexpr FieldRow kHexFields[] = {
    color_row("bgColor", "Backdrop", "#06121a"), color_row("cellLo", "Cell dim", "#0e3a4a"),
    color_row("cellHi", "Cell lit", "#22d3ee"), color_row("edge", "Edge", "#08222c"),
    slider_row("cols", "Columns", "Style", 12, 6, 22, 1),
    slider_row("waveLen", "Wave length", "Motion", 1.2, 0.4, 3, 0.1)};
constexpr FieldRow kIsoFields[] = {
    color_row("bgColor", "Backdrop", "#11131f"), color_row("topFace", "Top face", "#c4b5fd"),
    color_row("leftFace", "Left face", "#7c3aed"), color_row("rightFace", "Right face", "#4c1d95"),
    slider_row("cols", "Columns", "Style", 8, 4, 14, 1), slider_row("lift", "Beat lift", "Motion", 0.7, 0, 1, 0.05)};
constexpr FieldRow kBauhausFields[] = {
    color_row("bgColor", "Paper", "#efe7d6"),  color_row("c1", "Shape 1", "#e63946"),
    color_row("c2", "Shape 2", "#1d3557"),     color_row("c3", "Shape 3", "#f4a261"),
    color_row("c4", "Shape 4", "#2a9d8f"),     slider_row("count", "Shapes", "Style", 14, 6, 28, 1),
    slider_row("drift", "Drift", "Motion", 0.6, 0, 1, 0.05)};
constexpr FieldRow kMondrianFields[] = {
    color_row("bgColor", "Canvas", "#f4f4f0"), color_row("red", "Red", "#e11d48"),
    color_row("blue", "Blue", "#2563eb"),      color_row("yellow", "Yellow", "#facc15"),
    color_row("line", "Grid line", "#111111"), slider_row("lineW", "Line weight", "Style", 1, 0.3, 2.5, 0.1),
    slider_row("shift", "Beat shift", "Motion", 0.7, 0, 1, 0.05)};
// The draw clamps rings to 3..16 and sides to 3..10 as here, but holds beatsPerTurn only from
// below, at 1.
constexpr FieldRow kMandalaFields[] = {
    color_row("bgColor", "Backdrop", "#06070f"), color_row("ringA", "Ring A", "#22d3ee"),
    color_row("ringB", "Ring B", "#a78bfa"),     color_row("ringC", "Ring C", "#f472b6"),
    slider_row("rings", "Rings", "Style", 9, 3, 16, 1), slider_row("sides", "Sides", "Style", 6, 3, 10, 1),
    slider_row("beatsPerTurn", "Beats / turn", "Motion", 8, 2, 32, 1)};
constexpr FieldRow kConcentricFields[] = {
    color_row("bgColor", "Backdrop", "#0a0a0a"), color_row("sqA", "Square A", "#f97316"),
    color_row("sqB", "Square B", "#fb7185"),     color_row("sqC", "Square C", "#fde047"),
    slider_row("count", "Rings", "Style", 16, 6, 40, 1),
    slider_row("rotate", "Rotation", "Motion", 0.4, 0, 1, 0.05)};
// The edge colour starts equal to the backdrop, so by default the outlines look like gaps between
// tiles rather than drawn lines.
constexpr FieldRow kTessellationFields[] = {
    color_row("bgColor", "Backdrop", "#0b1020"), color_row("tileA", "Tile A", "#38bdf8"),
    color_row("tileB", "Tile B", "#818cf8"),     color_row("tileC", "Tile C", "#f472b6"),
    color_row("edge", "Edge", "#0b1020"),        slider_row("cells", "Density", "Style", 9, 4, 18, 1),
    slider_row("morph", "Morph amount", "Motion", 0.6, 0, 1, 0.05)};
// GradientMeshBlocks::draw accepts more than these sliders offer: gap up to 0.4, hueSpread up to
// 2, and sat and val down to 0. Narrowing a slider here does not narrow what a stored setting can
// do.
constexpr FieldRow kMeshFields[] = {
    color_row("bgColor", "Backdrop", "#0a0a12"), slider_row("cols", "Columns", "Style", 6, 3, 12, 1),
    slider_row("sat", "Saturation", "Style", 0.7, 0.2, 1, 0.05),
    slider_row("val", "Brightness", "Style", 0.85, 0.3, 1, 0.05), slider_row("gap", "Gap", "Style", 0.05, 0, 0.2, 0.01),
    slider_row("hueSpread", "Hue spread", "Style", 0.6, 0, 1, 0.05)};
constexpr FieldRow kTriangleFields[] = {
    color_row("bgColor", "Backdrop", "#0c0f14"), color_row("triA", "Tri A", "#34d399"),
    color_row("triB", "Tri B", "#60a5fa"),       color_row("triC", "Tri C", "#f472b6"),
    color_row("edge", "Edge", "#0c0f14"),        slider_row("cols", "Columns", "Style", 7, 3, 14, 1),
    slider_row("flicker", "Flicker", "Motion", 0.7, 0, 1, 0.05)};

constexpr MetaRow kFanMeta{"bg-geo-deco-fan", "Art-Deco Fan",
    "Gold rays and stepped arcs radiate from the base like a Gatsby sunburst, shimmering on the beat. Glamorous and "
    "elegant.",
    kCategory, "#d4af37", kTagsFan};
constexpr MetaRow kHexMeta{"bg-geo-hexwave", "Hex Grid Wave",
    "A honeycomb of hexagons lit by a diagonal brightness wave that sweeps across in time with the tempo. Sleek and "
    "techy.",
    kCategory, "#06b6d4", kTagsHex};
constexpr MetaRow kIsoMeta{"bg-geo-iso-cubes", "Isometric Cube Field",
    "A grid of isometric cubes whose heights and face-shading rise and fall on the beat. Clean 2.5D geometry.",
    kCategory, "#a78bfa", kTagsIso};
constexpr MetaRow kBauhausMeta{"bg-geo-bauhaus", "Bauhaus Shapes",
    "Bold circles, triangles and bars in a primary palette drift across the frame and scale on the beat. Confident, "
    "poster-like.",
    kCategory, "#f59e0b", kTagsBauhaus};
constexpr MetaRow kMondrianMeta{"bg-geo-mondrian", "Mondrian Blocks",
    "De Stijl rectangles in primary colours whose fills shift and pulse with the beat. Bold, playful, graphic.",
    kCategory, "#ef4444", kTagsMondrian};
constexpr MetaRow kMandalaMeta{"bg-geo-mandala", "Polygon Mandala",
    "Nested regular polygons spin in alternating directions, beat-locked, with a pulsing core. Symmetric and "
    "meditative.",
    kCategory, "#22d3ee", kTagsMandala};
constexpr MetaRow kConcentricMeta{"bg-geo-concentric", "Concentric Squares",
    "Nested squares expand outward in a fresh ring on every beat. Op-art precision with a hypnotic pulse.", kCategory,
    "#f97316", kTagsConcentric};
constexpr MetaRow kTessellationMeta{"bg-geo-tessellation", "Tessellation Morph",
    "A tiled lattice of triangles and hexagons that morphs and rotates on every beat. Crisp, hypnotic, modern.",
    kCategory, "#38bdf8", kTagsTessellation};
constexpr MetaRow kMeshMeta{"bg-geo-mesh-blocks", "Gradient Mesh Blocks",
    "A tidy grid of cells, each its own soft diagonal gradient, with hues cycling and pulsing on the beat. Lush, "
    "modern, editorial.",
    kCategory, "#8b5cf6", kTagsMesh};
constexpr MetaRow kTrianglesMeta{"bg-geo-tri-subdiv", "Triangle Subdivision",
    "A field of recursively subdivided triangles that flicker and recolour on the beat. Low-poly, kinetic, graphic.",
    kCategory, "#34d399", kTagsTriangles};

constexpr auto kFanSettings = frame::pack_fields({0.7}, kFanFields);
constexpr auto kHexSettings = frame::pack_fields({0.8}, kHexFields);
constexpr auto kIsoSettings = frame::pack_fields({0.8}, kIsoFields);
constexpr auto kBauhausSettings = frame::pack_fields({0.7}, kBauhausFields);
constexpr auto kMondrianSettings = frame::pack_fields({0.6}, kMondrianFields);
constexpr auto kMandalaSettings = frame::pack_fields({0.7}, kMandalaFields);
constexpr auto kConcentricSettings = frame::pack_fields({0.8}, kConcentricFields);
constexpr auto kTessellationSettings = frame::pack_fields({0.7}, kTessellationFields);
constexpr auto kMeshSettings = frame::pack_fields({0.7}, kMeshFields);
constexpr auto kTriangleSettings = frame::pack_fields({0.7}, kTriangleFields);

// ---- The common frame ----------------------------------------------------------------

using frame::clamped;
using frame::col;
using frame::Frame;
using frame::number;
using frame::palette_cycle;

// `intensity` as read (members clamp it where they say); a missing or slow
// `speed` runs at 0.01.
constexpr frame::FrameRules kRules{.clamp_intensity = false, .speed_floor = 0.01};

// One frame of a member: the canvas and the tempo clock. The drawings count
// tempo beats (tau), speed included.
frame::Beat beat_of(const DrawCtx& ctx, double k) { return frame::read_beat(ctx, kRules, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// A count: the setting kept to lo..hi, then truncated (8.9 rays draw 8).
std::uint32_t truncated(const DrawCtx& ctx, std::string_view key, std::uint32_t lo, std::uint32_t hi) {
    return count_at_least(number(ctx, key), lo, hi);
}

// The 8-bit mix with its amount kept to 0..1.
Color mix(const Color& a, const Color& b, double t) { return frame::mix8(a, b, clamp01(t)); }

std::array<Color, 3> palette3(const DrawCtx& ctx, std::string_view a, std::string_view b, std::string_view c) {
    return {col(ctx, a), col(ctx, b), col(ctx, c)};
}

// A closed polygon through `points`; no points give an empty path.
scene::Path poly_path(std::span<const Point> points) {
    scene::Path path;
    if (points.empty()) return path;
    path.move_to(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) path.line_to(points[i]);
    // Closing adds the last edge back to the first point, so callers list each corner once and a
    // stroke still gets a full outline.
    path.close();
    return path;
}

// The corners of a regular polygon about `centre`, the first at `rotation`.
std::vector<Point> regular(Point centre, double radius, double rotation, std::uint32_t sides) {
    std::vector<Point> corners(sides);
    for (std::uint32_t v = 0; v < sides; ++v) {
        // With rotation 0 and six sides the corners lie at 0, 60, 120 degrees and so on. Such a
        // hexagon has corners at its left and right and flat edges above and below, which the
        // column spacing in HexGridWave depends on.
        const double a = rotation + 2 * kPi * v / sides;
        corners[v] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    return corners;
}

// ---- Members ----------------------------------------------------------------------------

struct ArtDecoFan {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor"), lo = col(ctx, "goldLo"), hi = col(ctx, "goldHi");
        const std::uint32_t n = truncated(ctx, "rays", 8, 48);
        const double shimmer = clamped(ctx, "shimmer", 0, 1), I = clamp01(f.intensity), p = t.p;

        bg_kit::fill_v_gradient(s, frame::darken(bg, 0.3), bg, f.w, f.h);
        // The centre sits 2% of the height below the bottom edge, so the point where the rays meet
        // stays out of view.
        const Point O{f.w / 2, 1.02 * f.h};
        const double L = 1.25 * f.mx;
        const auto edge = [&](std::uint32_t j) {
            // Runs from -1.12 pi at j = 0 to 0.12 pi at j = n, a sweep of 223.2 degrees that dips
            // 21.6 degrees below the horizontal on both sides. With 24 rays one ray is 9.3 degrees
            // wide.
            const double a = -1.12 * kPi + 1.24 * kPi * j / n;
            return Point{O.x + L * std::cos(a), O.y + L * std::sin(a)};
        };
        // The rays are screened together as one layer. The skip inside the loop is a continue, not
        // a return, so the pop after the loop is always reached.
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // A sine wave runs over the ray numbers: its crest moves 1.5 / 0.5 = 3 rays per tempo
            // beat. The first factor sets the crest's height, 0.5 between pulses and 0.5 + 0.6 *
            // 0.7 = 0.92 at p = 1 with the default shimmer.
            const double beta = clamp01((0.5 + 0.6 * p * shimmer) * (0.5 + 0.5 * std::sin(0.5 * i - 1.5 * t.tau)));
            const double alpha = clamp01(0.3 + 0.6 * beta);
            if (alpha <= 0.02) continue;
            // Ray i ends on the same point where ray i + 1 starts, so the fan has no seams. The
            // last ray asks for edge(n), which is the end of the sweep.
            const Point ray[] = {O, edge(i), edge(i + 1)};
            frame::fill(s, at_alpha(mix(lo, hi, beta), alpha), poly_path(ray));
        }
        s.pop_layer();
        for (int j = 0; j < 6; ++j) {
            // At phi = 1 arc j stands where arc j + 1 stands at phi = 0, so the arcs keep growing
            // without a jump when phi starts over. For j = 2 and phi = 0.5, fj is 0.417 and the
            // radius 0.29 L.
            const double fj = (t.phi + j) / 6, r = 0.7 * L * fj;
            const double alpha = clamp01((0.5 + 0.4 * p * I) * (1 - fj));
            // Drops an arc too small to see near the centre, and one that has faded out as fj
            // nears 1.
            if (r < 2 || alpha <= 0.02) continue;
            frame::stroke(s, num::max(0.9 * f.u * (1 - fj) + 0.6, 0.6), at_alpha(col(ctx, "accent"), alpha),
                          scene::Circle{O, r});
        }
        // Painted after the rays and arcs, so the glow covers the point where they meet. It grows
        // from 12 to 26 units at full pulse and intensity.
        bg_kit::soft_dot(s, hi, O.x, O.y, f.u * (12 + 14 * p * I), 0.55);
        vignette(s, bg, f.w, f.h, 0.6);
    }
};

// Hexagons stand in columns, with odd columns half a cell lower so that they interlock. A diagonal
// sine wave sets how far a cell goes from the dim to the lit colour.
struct HexGridWave {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        // Has to come before the maths below, which divides by the frame's width and height.
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor"), lo = col(ctx, "cellLo"), hi = col(ctx, "cellHi"), edge = col(ctx, "edge");
        const std::uint32_t n = truncated(ctx, "cols", 6, 22);

        fill_frame(s, bg, f.w, f.h);
        // Columns are 1.5 R apart and a hexagon is 2 R wide, so n columns take (1.5 n + 0.5) R. At
        // 1920 px and 12 columns R is 1920 / 18.5 = 103.8 px and the row step h about 179.8 px.
        // Drawing at 0.92 R leaves the gaps between cells.
        const double R = num::max(f.w / (1.5 * n + 0.5), 8.0), h = std::sqrt(3.0) * R, rho = 0.92 * R;
        const double width = num::max(0.05 * R, 0.6), A = 0.7 + 0.6 * t.p * f.intensity;
        // waveLen is a divisor in the wave below, so a missing or zero setting must not reach it.
        const double lambda = num::max(number(ctx, "waveLen"), 0.1);
        // R is at least 8 px, so the rows stay few on any canvas.
        const int m = num::sat<int>(std::ceil(f.h / h));
        for (int c = -1; c <= static_cast<int>(n); ++c) {
            const double x = 1.5 * R * c;
            // Matters when R was raised to 8 px: the columns then run past the right edge, and
            // those out of view are skipped.
            if (x < -1.5 * R || x > f.w + 1.5 * R) continue;
            // Column -1 counts as odd too. The remainder is -1 there, so a test for == 1 would
            // miss it and break the interlock.
            const bool odd = c % 2 != 0;
            for (int r = -1; r <= m + 1; ++r) {
                const double y = (odd ? h / 2 : 0) + h * r;
                if (y > f.h + h) continue;
                // The position sum runs from 0 at the top left to 2 at the bottom right, so 1 /
                // lambda waves fit along that diagonal, about 0.83 at the default 1.2. Taking off
                // 0.25 tau moves the wave on by one full cycle in four tempo beats.
                const double wv = 0.5 + 0.5 * std::sin(2 * kPi * ((x / f.w + y / f.h) * 0.5 / lambda - 0.25 * t.tau));
                // Squaring narrows the crest: a cell halfway up the wave gets 0.25 A, not 0.5 A.
                // The clamp is needed because intensity comes in unclamped and can push A above 1.
                const double lit = clamp01(A * wv * wv);
                const auto cell = poly_path(regular({x, y}, rho, 0, 6));
                frame::fill(s, mix(lo, hi, lit), cell);
                frame::stroke(s, width, edge, cell);
                // The strength is just 0.03 where the glow sets in and 0.3 at lit = 1, so glows
                // fade in instead of popping up.
                if (lit > 0.55) bg_kit::soft_dot(s, hi, x, y, 1.1 * R, 0.6 * (lit - 0.5));
            }
        }
        vignette(s, bg, f.w, f.h, 0.55);
    }
};

// Cubes are painted row by row from the top and from left to right, so a later one covers parts of
// those behind it. Reversing either loop would change which faces stay in view.
struct IsoCubeField {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        const Color top = col(ctx, "topFace"), left = col(ctx, "leftFace"), right = col(ctx, "rightFace");
        const std::uint32_t n = truncated(ctx, "cols", 4, 14);

        bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.4), f.w, f.h);
        // a is at least 20 px, so the rows stay few on any canvas.
        const double a = num::max(f.w / (n + 1), 20.0), h = a / 2;
        // Rows start 2 h above the frame, and the four extra ones make up for that and carry the
        // grid past the bottom. At 1080 px this gives 10 + 4 = 14 rows, the last at y = 1173.
        const std::uint32_t rows = num::sat<std::uint32_t>(std::trunc(f.h / h)) + 4;
        const double q = t.p * clamped(ctx, "lift", 0, 1);
        // The side shades depend on the pulse but not on the cube, so they are mixed once here.
        // The top shade also follows a cube's own height and is mixed inside the loop.
        const Color right_shade = at_alpha(mix(right, frame::kWhite, 0.28 * q), 250 / 255.0);
        const Color left_shade = at_alpha(mix(left, frame::kWhite, 0.2 * q), 250 / 255.0);
        const int span = static_cast<int>(n);
        for (std::uint32_t r = 0; r < rows; ++r) {
            const double y = h * r - a;
            if (y > f.h + 4 * h) continue;
            for (int c = -span; c <= span; ++c) {
                const double x = f.w / 2 + a * c;
                if (x < -2 * a || x > f.w + 2 * a) continue;
                // A fixed number for this row and column. It does not depend on time, so a cube
                // keeps its own place in the rise and fall from frame to frame.
                const double eta = hash01((19.0 * r + 53.0 * c) * 127.1 + 311.7 + 13);
                const double w = 0.5 + 0.5 * std::sin(0.2 * r + 0.3 * c + kPi * t.tau + 2 * kPi * eta);
                // Height goes from 1.4 h to 3.8 h with the wave, which takes two tempo beats, and
                // the pulse adds up to 1.8 h at q = 1. The 1.4 keeps the side faces from
                // collapsing at the bottom of the wave.
                const double z = h * (1.8 * q + 2.4 * w + 1.4);
                // y is the level of the cube's foot and z is taken off it, so the cube grows
                // upwards while its base stays put. The two side faces reuse these raised corners
                // and must change with them.
                const Point top_face[] = {{x, y - h - z}, {x + a, y - z}, {x, y + h - z}, {x - a, y - z}};
                const Point left_face[] = {{x - a, y - z}, {x, y + h - z}, {x, y + h}, {x - a, y}};
                const Point right_face[] = {{x, y + h}, {x, y + h - z}, {x + a, y - z}, {x + a, y}};
                // Everything is scaled by q, so tops show their plain colour between pulses and go
                // at most 40% towards white.
                const double lift = 0.4 * q * num::min(0.85 + 0.3 * q + 0.3 * w, 1.0);
                frame::fill(s, at_alpha(mix(top, frame::kWhite, lift), 250 / 255.0), poly_path(top_face));
                frame::fill(s, left_shade, poly_path(left_face));
                frame::fill(s, right_shade, poly_path(right_face));
            }
        }
        vignette(s, bg, f.w, f.h, 0.6);
    }
};

// Shapes get their kind, colour, place, size and drift from hashes of their index. Adding shapes
// with the slider therefore leaves the earlier ones as they were and paints the new ones on top.
struct BauhausShapes {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        const std::array<Color, 4> pal = {col(ctx, "c1"), col(ctx, "c2"), col(ctx, "c3"), col(ctx, "c4")};
        const std::uint32_t n = truncated(ctx, "count", 6, 28);
        const double drift = clamped(ctx, "drift", 0, 1), I = clamp01(f.intensity);
        // Song beats, without the speed factor: the drift frequency carries the speed.
        const double beats = t.b, g = 0.3 * t.p * I;

        fill_frame(s, bg, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // Indices 1 to 10 are filled and H[0] is left unset, so it must not be read.
            double H[11];
            for (int m = 1; m <= 10; ++m) H[m] = cell_hash(i, m);
            // The hash is cut into thirds: 0 is a circle, 1 a triangle, and whatever is left falls
            // to the bar in the last branch.
            const int kind = num::sat<int>(std::floor(3 * H[1]));
            // The remainder keeps the index inside the four colours even if the hash came out as
            // 1. A hash of 0.6 gives floor(2.4) = 2, the third colour.
            const Color c = at_alpha(pal[num::sat<std::size_t>(std::floor(4 * H[2])) % 4], clamp01(0.8 + 0.2 * H[9]));
            // A drift of 0 makes the swing zero and holds the shapes in place. With H[6] = 0.6 and
            // speed 1, fq is 0.25, so a sideways swing takes 4 song beats and the vertical one, at
            // 0.8 of that rate, takes 5.
            const double A = f.u * (4 + 6 * H[5]) * drift, fq = (0.1 + 0.25 * H[6]) * f.speed;
            const Point centre{H[3] * f.w + A * std::sin(2 * kPi * fq * beats + i),
                               H[4] * f.h + A * std::sin(2 * kPi * 0.8 * fq * beats + i + 1.7)};
            // The last hash gives shapes unequal shares of the pulse, from half of g to one and a
            // half times g. At full pulse and intensity that is a growth of 15% to 45%.
            const double size = f.u * (6 + 12 * H[7]) * (1 + g * (H[8] + 0.5));
            if (kind == 0) {
                frame::fill(s, c, scene::Circle{centre, num::max(size, 1.0)});
            } else if (kind == 1) {
                frame::fill(s, c, poly_path(regular(centre, size, 0.1 * t.tau + i, 3)));
            } else {
                // The bar is built around the origin, turned there and then moved into place.
                // Moving first would swing it around the corner of the frame.
                const auto turn = scene::Affine::rotate(0.05 * t.tau + 1.2 * (H[10] - 0.5)).then_translate(centre.x, centre.y);
                frame::fill(s, turn, c, Rect{-size, -0.22 * size, size, 0.22 * size});
            }
        }
        vignette(s, bg, f.w, f.h, 0.35);
    }
};

// One rectangle of the Mondrian layout.
struct Block {
    // The seed is fixed with the geometry. MondrianBlocks::draw combines it with the beat number,
    // so colours change while the layout holds.
    double x, y, w, h, seed;
};

// Splits (x, y, w, h) recursively into at most 16 blocks, depth first, the
// first part before the second. The cut side is at least 180 long, so both
// parts are at least 90; the layout depends only on the geometry. The whole
// frame is always cut when it is large enough: its hash alone would leave a
// 1920 × 1080 frame one flat block, not a composition of rectangles.
void split_block(std::uint32_t depth, double x, double y, double w, double h, std::vector<Block>& out) {
    // The first part of a cut keeps its parent's x and y, and after a cut in height its width as
    // well. The depth term is then what gives it a different seed, and so a different decision.
    const double seed = std::fabs(0.013 * x + 0.029 * y + 0.005 * w + 1.7 * depth);
    if (depth >= 4) {
        out.push_back({x, y, w, h, seed});
        return;
    }
    const double rho = hash01(311 * seed + 7);
    // Both sides must be short to stop here, because the longer side is the one that gets cut.
    // Below the top level a hash under 0.32 also ends the splitting, which gives blocks of mixed
    // sizes.
    if ((depth > 0 && rho < 0.32) || (w < 180 && h < 180)) {
        out.push_back({x, y, w, h, seed});
        return;
    }
    const double f = 0.35 + 0.3 * hash01(71 * seed + 1);
    if (w >= h) {
        // The cut falls at 35% to 65% of the width and is then held 90 away from both ends. At w =
        // 200 and f = 0.35 the raw 70 becomes 90 and leaves 110. For w under 180 the two bounds
        // would cross.
        const double cut = num::clamp(w * f, 90.0, w - 90);
        split_block(depth + 1, x, y, cut, h, out);
        split_block(depth + 1, x + cut, y, w - cut, h, out);
    } else {
        const double cut = num::clamp(h * f, 90.0, h - 90);
        split_block(depth + 1, x, y, w, cut, out);
        split_block(depth + 1, x, y + cut, w, h - cut, out);
    }
}

// A colour as the renderer's 8-bit bytes, alpha included.
bool same_bytes(const Color& a, const Color& b) {
    // Compares after rounding to bytes, so two colours that differ by less than a byte step and
    // look the same on screen count as equal.
    return q8(a.r) == q8(b.r) && q8(a.g) == q8(b.g) && q8(a.b) == q8(b.b) && q8(a.a) == q8(b.a);
}

struct MondrianBlocks {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        // The canvas colour fills two of the five slots, so about two blocks in five stay plain if
        // the hash is evenly spread.
        const std::array<Color, 5> pal = {col(ctx, "red"), col(ctx, "blue"), col(ctx, "yellow"), bg, bg};

        fill_frame(s, bg, f.w, f.h);
        std::vector<Block> blocks;
        split_block(0, 0, 0, f.w, f.h, blocks);
        // The beat number reduced in double: exact below 2^53, where a 32-bit
        // integer would wrap after a few hours at top speed.
        const double beat = std::fmod(std::floor(t.tau), 997.0);
        // Changes once per tempo beat, which deals the blocks new colours. The shift setting has
        // no part in this: at 0 it stops the lightening below, but the colours still change.
        const double sigma = (beat + 3) * 311.7;
        const double m = clamp01(0.25 * t.p * clamped(ctx, "shift", 0, 1));
        for (const Block& b : blocks) {
            Color c = pal[num::sat<std::size_t>(std::floor(5 * hash01(sigma + 127.1 * b.seed + 13))) % 5];
            // Canvas-coloured blocks stay out of the pulse. A palette colour the user sets equal
            // to the canvas is treated the same way.
            if (!same_bytes(c, bg)) c = frame::mix8(c, frame::kWhite, m);
            frame::fill(s, c, Rect::from_xywh(b.x, b.y, b.w, b.h));
        }
        const double width = num::max(f.u * clamped(ctx, "lineW", 0.3, 2.5) * 0.5, 1.0);
        const Color line = col(ctx, "line");
        // A second pass, because a stroke is centred on its rectangle's edge and a neighbour
        // filled later would cover half of it.
        for (const Block& b : blocks) frame::stroke(s, width, line, Rect::from_xywh(b.x, b.y, b.w, b.h));
    }
};

// Regular polygons share one centre. Neighbouring rings turn in opposite directions, and outer
// ones turn faster, drawn thinner and fainter.
struct PolygonMandala {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        const auto pal = palette3(ctx, "ringA", "ringB", "ringC");
        const std::uint32_t N = truncated(ctx, "rings", 3, 16), S = truncated(ctx, "sides", 3, 10);
        const Point C{f.cx, f.cy};

        fill_frame(s, bg, f.w, f.h);
        fill_frame(s,
                   scene::RadialGradient::centered(C, static_cast<float>(60 * f.u),
                                                   {{0.0f, at_alpha(pal[0], 31 / 255.0)}, {1.0f, at_alpha(bg, 0)}}),
                   f.w, f.h);
        // Intensity is not clamped here, so g can pass 1. The opacity further down is clamped for
        // that reason, while the ring radius simply grows with g.
        const double g = t.p * f.intensity;
        // A missing or zero turn length turns once per beat.
        const double omega = 2 * kPi * t.tau / num::max(number(ctx, "beatsPerTurn"), 1.0);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t j = 0; j < N; ++j) {
            const double tj = static_cast<double>(j + 1) / N;
            const double rho = 55 * f.u * tj * (1 + 0.08 * g);
            // Even rings turn one way and odd rings the other, with 15% more speed per step
            // outwards. At 8 beats per turn ring 0 needs 8 beats, and ring 4, at 1.6 times the
            // speed, needs 5.
            const double theta = (j % 2 == 0 ? 1 : -1) * omega * (1 + 0.15 * j);
            frame::stroke(s, num::max(f.u * (1.6 - tj), 0.8),
                          at_alpha(palette_cycle(pal, 0.01 * t.tau + tj), clamp01(0.85 - 0.5 * tj + 0.2 * g)),
                          poly_path(regular(C, rho, theta, S)));
        }
        s.pop_layer();
        // Painted after the layer is popped, so the core lies over the rings at normal blending
        // instead of being screened with them.
        bg_kit::soft_dot(s, palette_cycle(pal, 0.05 * t.tau), C.x, C.y, f.u * (4 + 6 * g), 0.9);
        vignette(s, bg, f.w, f.h, 0.7);
    }
};

// Squares grow outwards and fade, and a new one starts at the centre on each tempo beat.
struct ConcentricSquares {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 5);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        const auto pal = palette3(ctx, "sqA", "sqB", "sqC");
        const std::uint32_t n = truncated(ctx, "count", 6, 40);
        const double p = t.p * f.intensity, rotate = clamped(ctx, "rotate", 0, 1), R = 0.78 * f.mx;

        fill_frame(s, bg, f.w, f.h);
        // Counts from n - 1 down to 0, so the largest square is painted first. The test comes
        // before the decrement because an unsigned i is never below 0, and i >= 0 would loop for
        // ever.
        for (std::uint32_t i = n; i-- > 0;) {
            // At the end of a beat square i reaches the place where square i + 1 began. Size,
            // colour, angle and opacity all follow ti, so the handover does not show. With n = 16,
            // i = 7 and half a beat gone, ti is 0.469 and e about 0.64.
            const double ti = (i + frame::fract(t.tau)) / n, e = std::pow(1 - ti, 0.7);
            const double alpha = clamp01((0.85 + 0.3 * p) * e);
            if (alpha <= 0.01) continue;
            const double hs = num::max(R * ti, 1.0);
            // The 0.5 ti part twists outer squares against inner ones by up to half a radian, even
            // when the rotation setting is 0 and the spin stops.
            const auto turn = scene::Affine::rotate(0.12 * t.tau * rotate + 0.5 * ti).then_translate(f.cx, f.cy);
            frame::stroke(s, turn, num::max(1.2 * f.u * (e + 0.5), 0.8),
                          at_alpha(palette_cycle(pal, 1.5 * ti + 0.04 * t.tau), alpha), Rect{-hs, -hs, hs, hs});
        }
        bg_kit::soft_dot(s, pal[2], f.cx, f.cy, f.u * (3 + 5 * p), 0.9);
        vignette(s, bg, f.w, f.h, 0.5);
    }
};

// Tiles on a square lattice switch between triangle and hexagon as a wave passes along the
// diagonals. Tiles on one diagonal share the same phase and turn.
struct TessellationMorph {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor"), edge = at_alpha(col(ctx, "edge"), 179 / 255.0);
        const auto pal = palette3(ctx, "tileA", "tileB", "tileC");
        const std::uint32_t n = truncated(ctx, "cells", 4, 18);
        // Despite its name, pi is the beat pulse times intensity. The circle constant in this code
        // is kPi.
        const double morph = clamped(ctx, "morph", 0, 1), pi = t.p * clamp01(f.intensity);

        fill_frame(s, bg, f.w, f.h);
        // Cells are at least 8 px, so the rows stay few on any canvas.
        const double c = num::max(f.w / n, 8.0), rho = 0.62 * c * (1 + 0.22 * pi);
        const int R = num::sat<int>(std::ceil(f.h / c));
        const double width = num::max(0.02 * c, 0.8);
        // Starts one row and one column outside the frame, so tiles reaching over the edge fill
        // the border.
        for (int r = -1; r <= R; ++r) {
            for (int q = -1; q <= static_cast<int>(n); ++q) {
                const Point centre{c / 2 + c * q, c / 2 + c * r};
                const int d = q + r;
                const double w = 0.5 + 0.5 * std::sin(0.5 * kPi * t.tau + 0.4 * d);
                // At rest a tile is a hexagon while w is above 0.5, half of its four-beat cycle.
                // At p = 1 with morph 0.6 the bar drops to w > 0.2, so the pulse turns more tiles
                // into hexagons.
                const std::uint32_t sides = w + 0.5 * t.p * morph > 0.5 ? 6 : 3;
                // Neighbouring diagonals turn in opposite directions. Comparing with 0 also works
                // for the negative d at the top left, where an odd remainder is -1.
                const double theta = 0.4 * d + (d % 2 == 0 ? 0.18 : -0.18) * t.tau;
                const auto tile = poly_path(regular(centre, rho, theta, sides));
                const double shade = hash01((17.0 * r + 31.0 * q) * 127.1 + 2181.9 + 13);
                // The shade is a fixed offset per tile into a slowly moving palette. Tiles low in
                // the wave are the more opaque: 0.95 at w = 0 against 0.5 at w = 1, before the
                // pulse is added.
                frame::fill(s, at_alpha(palette_cycle(pal, 0.02 * t.tau + shade), clamp01(0.5 + 0.45 * (1 - w) + 0.2 * pi)),
                            tile);
                frame::stroke(s, width, edge, tile);
            }
        }
        vignette(s, bg, f.w, f.h, 0.55);
    }
};

// Rows of square cells down a frame of height `height`: the cell is at
// least a pixel, so a frame far narrower than tall still has bounded rows.
double cell_size(double width, std::uint32_t cols) { return num::max(width / cols, 1.0); }

struct GradientMeshBlocks {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        const std::uint32_t n = truncated(ctx, "cols", 3, 12);
        const double sat = clamped(ctx, "sat", 0, 1), val = clamped(ctx, "val", 0, 1);
        const double spread = clamped(ctx, "hueSpread", 0, 2);
        // The gap is a share of the cell, and half of it is taken from each side. At 1920 px, 6
        // columns and gap 0.05, c is 320 px and gi 8 px, which leaves 16 px between cells.
        const double c = cell_size(f.w, n), gi = clamped(ctx, "gap", 0, 0.4) * c / 2, G = t.p * f.intensity;
        // Rounded up so the bottom is covered: 1080 / 320 gives 4 rows, the last running past the
        // edge.
        const std::uint32_t R = num::sat<std::uint32_t>(std::ceil(f.h / c));

        fill_frame(s, bg, f.w, f.h);
        for (std::uint32_t r = 0; r < R; ++r) {
            for (std::uint32_t q = 0; q < n; ++q) {
                const Rect cell{gi + c * q, gi + c * r, c * (q + 1) - gi, c * (r + 1) - gi};
                // Written as a negated comparison so that an edge that is not a number is skipped
                // along with an empty cell.
                if (!(cell.x1 > cell.x0) || !(cell.y1 > cell.y0)) continue;
                const double id = 3.0 * r + 17.0 * q;
                // The hue moves on with time, steps along the diagonals and gets a small fixed
                // offset per cell. r + q stays below n + R, so the grid spans less than the chosen
                // spread, and a full trip round the hues takes about 17 tempo beats.
                const double hue = 0.06 * t.tau + spread * (r + q) / (n + R) + 0.05 * hash01(127.1 * id + 311.7 + 13);
                const double v = clamp01(val * (0.7 + 0.3 * (0.5 + 0.5 * std::sin(kPi * t.tau + 0.3 * id)) + 0.2 * G));
                const Color first = frame::hsv8(frame::fract(hue), sat, v);
                // The far corner is 0.08 further round the hue circle and 30% darker. Taking the
                // fraction wraps the sum, so 0.95 + 0.08 becomes 0.03.
                const Color second = frame::hsv8(frame::fract(hue + 0.08), sat, clamp01(0.7 * v));
                frame::fill(s,
                            scene::LinearGradient{{cell.x0, cell.y0}, {cell.x1, cell.y1},
                                                  {{0.0f, first}, {1.0f, second}}, scene::Extend::Pad},
                            cell);
            }
        }
        // Lays a white glow over the grid on the pulse and skips the extra layer when it would
        // hardly show. Intensity is unclamped in G, hence the cap of 1 on the layer's opacity.
        if (G > 0.05) {
            s.push_layer(scene::BlendMode(scene::Mix::Screen, scene::Compose::SrcOver), qa(num::min(0.25 * G, 1.0)),
                         scene::Affine::identity(), Rect{0, 0, f.w, f.h});
            fill_frame(s,
                       scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(0.7 * f.mx),
                                                       {{0.0f, Color::rgba8(255, 255, 255, 102)},
                                                        {1.0f, Color::rgba8(255, 255, 255, 0)}}),
                       f.w, f.h);
            s.pop_layer();
        }
        vignette(s, bg, f.w, f.h, 0.4);
    }
};

// What every cell of TriangleSubdivision shares.
struct TriStyle {
    std::array<Color, 3> palette;
    Color edge;  // at alpha 0.6
    // b is filled from t.tau, so it counts tempo beats with speed included, unlike the t.b that
    // BauhausShapes uses.
    double width, b, phi, p, intensity;
};

// The two triangles of one cell, or of each quarter when `split` is set and
// the cell is wider than 24 px (one level only).
void emit_tris(scene::Scene& s, bool split, const TriStyle& st, double x, double y, double w, double h, double id) {
    if (split && w > 24) {
        // Passing false stops the recursion after one level. The quarters get the numbers 3 id to
        // 3 id + 3, so their diagonals and shades differ from those of the whole cell.
        emit_tris(s, false, st, x, y, w / 2, h / 2, 3 * id);
        emit_tris(s, false, st, x + w / 2, y, w / 2, h / 2, 3 * id + 1);
        emit_tris(s, false, st, x, y + h / 2, w / 2, h / 2, 3 * id + 2);
        // The fourth quarter is not a call: the parameters are narrowed to it and the code below
        // draws it. x and y must move before w and h are halved, or the quarter would land too far
        // up and left.
        x += w / 2, y += h / 2, w /= 2, h /= 2, id = 3 * id + 3;
    }
    std::array<std::array<Point, 3>, 2> tris;
    // Picks the diagonal, top right to bottom left or top left to bottom right. It depends on the
    // id alone, so it holds steady over time for as long as the cell's split does not change.
    if (hash01(13 * id + 2) > 0.5)
        tris = {{{{{x, y}, {x + w, y}, {x, y + h}}}, {{{x + w, y}, {x + w, y + h}, {x, y + h}}}}};
    else
        tris = {{{{{x, y}, {x + w, y}, {x + w, y + h}}}, {{{x, y}, {x + w, y + h}, {x, y + h}}}}};
    // The flash dies off faster than the pulse: halfway through the beat only a quarter of p is
    // left. sigma steps on with the beat, so different triangles light up next time.
    const double flash = st.p * (1 - st.phi) * (1 - st.phi), sigma = 311.7 * std::floor(st.b);
    for (int j = 0; j < 2; ++j) {
        // The second triangle is numbered id + 0.5, between whole ids, so it does not share its
        // shade with the first triangle of id + 1. Dividing by 2.0 matters, as an integer division
        // would give both halves the same number.
        const double v = id + j / 2.0, shade = hash01(7 * v + 1);
        const Color base = palette_cycle(st.palette, 0.02 * st.b + shade);
        // Triangles whose hash is above 0.6 flash, about two in five if the hash is even. F tops
        // out at 0.5 for p = 1 and full intensity, and it both whitens the fill and makes it more
        // opaque.
        const double F = (hash01(sigma + 127.1 * v + 13) > 0.6 ? flash : 0) * st.intensity * 0.5;
        const auto path = poly_path(tris[j]);
        frame::fill(s, at_alpha(mix(base, frame::kWhite, F), clamp01(0.35 + 0.4 * shade + F)), path);
        frame::stroke(s, st.width, st.edge, path);
    }
}

// Lays a grid of square cells and decides anew on every tempo beat which ones are split into
// quarters. emit_tris does the drawing.
struct TriangleSubdivision {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 5);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bgColor");
        const std::uint32_t n = truncated(ctx, "cols", 3, 14);
        const double flicker = clamped(ctx, "flicker", 0, 1);
        const double c = cell_size(f.w, n);
        const std::uint32_t R = num::sat<std::uint32_t>(std::ceil(f.h / c));
        // Filled by position, so the values must keep the order of the fields in TriStyle.
        // Swapping two of the doubles would still compile.
        const TriStyle st{palette3(ctx, "triA", "triB", "triC"), at_alpha(col(ctx, "edge"), 0.6),
                          num::max(0.012 * c, 0.6), t.tau, t.phi, t.p, clamp01(f.intensity)};

        fill_frame(s, bg, f.w, f.h);
        const double beat = 311.7 * std::floor(t.tau);
        for (std::uint32_t r = 0; r <= R; ++r) {
            for (std::uint32_t q = 0; q < n; ++q) {
                const double id = 7.0 * r + 41.0 * q;
                // Flicker sets how many cells split: at 0.7 the hash must pass 0.685, about 31% of
                // cells, and at 0 it would have to pass 1. It does not affect the flashes, which
                // follow pulse and intensity.
                const bool split = hash01(beat + 127.1 * id + 13) > 1 - 0.45 * flicker;
                emit_tris(s, split, st, c * q, c * r, c, c, id);
            }
        }
        vignette(s, bg, f.w, f.h, 0.5);
    }
};

// In registry order: the tessellation first.
constexpr BackgroundMember kMembers[] = {
    {kTessellationMeta, kTessellationSettings, TessellationMorph::draw},
    {kIsoMeta, kIsoSettings, IsoCubeField::draw},
    {kMondrianMeta, kMondrianSettings, MondrianBlocks::draw},
    {kBauhausMeta, kBauhausSettings, BauhausShapes::draw},
    {kMandalaMeta, kMandalaSettings, PolygonMandala::draw},
    {kConcentricMeta, kConcentricSettings, ConcentricSquares::draw},
    {kHexMeta, kHexSettings, HexGridWave::draw},
    {kTrianglesMeta, kTriangleSettings, TriangleSubdivision::draw},
    {kFanMeta, kFanSettings, ArtDecoFan::draw},
    {kMeshMeta, kMeshSettings, GradientMeshBlocks::draw},
};

}  // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it.
// Its order is the registry order.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_geometric
