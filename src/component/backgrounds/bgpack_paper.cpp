// The papercraft pack: descriptors and settings as tables, then one draw per
// member. Every piece goes straight into the scene (no layers), most with a
// soft offset shadow, and every member ends with a vignette.
#include "component/backgrounds/bgpack_paper.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_paper {

namespace {

using scene::Affine;
using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Papercraft";

constexpr std::string_view kTagsOrigami[] = {"mood:playful", "mood:warm", "energy:mid", "format:music",
                                             "format:podcast"};
constexpr std::string_view kTagsCutLayers[] = {"mood:calm",    "mood:warm",      "energy:low",
                                               "format:music", "format:podcast", "topic:nature"};
constexpr std::string_view kTagsConfetti[] = {"mood:playful", "mood:euphoric", "energy:high", "format:music",
                                              "topic:party"};
constexpr std::string_view kTagsCollage[] = {"mood:warm",    "mood:playful",   "energy:mid",
                                             "format:music", "format:podcast", "topic:abstract"};
constexpr std::string_view kTagsPopUp[] = {"mood:playful", "mood:warm",      "energy:mid",
                                           "format:music", "format:podcast", "topic:story"};
constexpr std::string_view kTagsQuilt[] = {"mood:warm", "mood:nostalgic", "energy:mid", "format:music",
                                           "format:podcast"};
constexpr std::string_view kTagsCraft[] = {"mood:playful", "mood:warm", "energy:mid", "format:music",
                                           "format:podcast"};
constexpr std::string_view kTagsPinwheel[] = {"mood:playful", "mood:uplifting", "energy:mid", "format:music",
                                              "topic:nature"};
constexpr std::string_view kTagsNotebook[] = {"mood:playful",   "mood:warm",  "energy:low", "format:music",
                                              "format:podcast", "topic:study"};

// The keys are the link to the code: draw_origami reads "count", "size" and the colours back by
// these exact strings, so a renamed key has to change in both places. A slider row holds default,
// minimum, maximum and step, here 40, 8, 90 and 1.
constexpr FieldRow kOrigamiFields[] = {
    slider_row("count", "Triangle count", "Style", 40, 8, 90, 1), slider_row("size", "Paper size", "Style", 16, 6, 30, 1),
    color_row("paperA", "Paper A", "#ef8354"),                     color_row("paperB", "Paper B", "#4f9da6"),
    color_row("paperC", "Paper C", "#ffd166"),                     color_row("bgTop", "Backdrop top", "#fdf3e3"),
    color_row("bgBot", "Backdrop bottom", "#f4d9b8")};
constexpr FieldRow kCutLayerFields[] = {
    slider_row("layers", "Hill layers", "Style", 5, 2, 7, 1), slider_row("bumps", "Bumps / layer", "Style", 5, 2, 10, 1),
    color_row("near", "Near hill", "#386641"),                 color_row("far", "Far hill", "#a7c957"),
    color_row("skyTop", "Sky top", "#fefae0"),                 color_row("skyBot", "Sky bottom", "#ffd6a5"),
    color_row("sun", "Sun", "#f8961e")};
constexpr FieldRow kConfettiFields[] = {
    slider_row("count", "Confetti count", "Style", 120, 30, 260, 1),
    slider_row("fall", "Fall speed", "Motion", 1, 0.3, 3, 0.1),
    color_row("colA", "Paper A", "#ff6b6b"),
    color_row("colB", "Paper B", "#ffd93d"),
    color_row("colC", "Paper C", "#6bcB77"),
    color_row("colD", "Paper D", "#4d96ff"),
    color_row("bg", "Backdrop", "#2b2d42")};
constexpr FieldRow kCollageFields[] = {
    slider_row("count", "Scrap count", "Style", 16, 4, 36, 1),
    slider_row("rough", "Edge roughness", "Style", 0.4, 0, 1, 0.05),
    color_row("colA", "Scrap A", "#e07a5f"),
    color_row("colB", "Scrap B", "#81b29a"),
    color_row("colC", "Scrap C", "#f2cc8f"),
    color_row("colD", "Scrap D", "#3d405b"),
    color_row("bg", "Backdrop", "#f4f1de")};
constexpr FieldRow kPopUpFields[] = {
    slider_row("flats", "Pop-up flats", "Style", 12, 4, 24, 1), color_row("colA", "Flat A", "#f25f5c"),
    color_row("colB", "Flat B", "#ffe066"),                      color_row("colC", "Flat C", "#247ba0"),
    color_row("pageTop", "Page top", "#fff8e7"),                 color_row("pageBot", "Page bottom", "#e6c79c")};
// colD has two uses in draw_quilt: it is the fourth patch colour and, darkened by 0.3, the cloth
// that shows in the seams between patches.
constexpr FieldRow kQuiltFields[] = {
    slider_row("cols", "Columns", "Style", 10, 4, 20, 1), slider_row("rows", "Rows", "Style", 7, 3, 16, 1),
    color_row("colA", "Patch A", "#c44536"),               color_row("colB", "Patch B", "#197278"),
    color_row("colC", "Patch C", "#e9c46a"),               color_row("colD", "Patch D", "#283d3b"),
    color_row("stitch", "Stitch line", "#fff4e6")};
constexpr FieldRow kStitchFields[] = {
    slider_row("count", "Felt shapes", "Style", 18, 6, 40, 1),
    slider_row("dashes", "Stitches / shape", "Style", 22, 8, 48, 1),
    color_row("colA", "Felt A", "#ff8fab"),
    color_row("colB", "Felt B", "#8ac926"),
    color_row("colC", "Felt C", "#ffca3a"),
    color_row("thread", "Thread", "#ffffff"),
    color_row("bg", "Board", "#2d3142")};
constexpr FieldRow kShapesFields[] = {
    slider_row("count", "Shape count", "Style", 28, 8, 70, 1), slider_row("size", "Shape size", "Style", 12, 5, 24, 1),
    color_row("colA", "Paper A", "#577590"),                    color_row("colB", "Paper B", "#f3722c"),
    color_row("colC", "Paper C", "#90be6d"),                    color_row("colD", "Paper D", "#f9c74f"),
    color_row("bg", "Backdrop", "#f7ede2")};
constexpr FieldRow kPinwheelFields[] = {
    slider_row("count", "Pinwheels", "Style", 14, 4, 30, 1), slider_row("blades", "Blades each", "Style", 6, 3, 8, 1),
    slider_row("turns", "Beats / turn", "Motion", 6, 1, 24, 1), color_row("colA", "Blade A", "#06aed5"),
    color_row("colB", "Blade B", "#dd2d4a"),                  color_row("colC", "Blade C", "#f0a500"),
    color_row("bgTop", "Sky top", "#caf0f8"),                 color_row("bgBot", "Sky bottom", "#90e0ef")};
// draw_notebook compares the stored choice with "grid" and treats any other value as ruled, so the
// first id only has to match the default given in the select row below.
constexpr schema::Choice kPageStyles[] = {{"ruled", "Ruled"}, {"grid", "Grid"}};
constexpr FieldRow kNotebookFields[] = {
    slider_row("count", "Cut-outs", "Style", 18, 6, 40, 1),
    slider_row("ruling", "Line spacing", "Style", 5, 2, 12, 0.5),
    select_row("style", "Page style", "ruled", kPageStyles, "Style"),
    color_row("paper", "Page", "#fdfcf7"),
    color_row("line", "Rule line", "#bcd4e6"),
    color_row("margin", "Margin line", "#e76f51"),
    color_row("cutA", "Cut-out A", "#3a7ca5"),
    color_row("cutB", "Cut-out B", "#f4a259"),
    color_row("cutC", "Cut-out C", "#88a87b")};

constexpr MetaRow kOrigamiMeta{"bg-pap-origami", "Origami Folds",
     "Folded origami triangles in two-tone paper, creasing and unfolding on every beat. Crisp and crafty.", kCategory,
     "#ef8354", kTagsOrigami};
constexpr MetaRow kCutLayersMeta{"bg-pap-cut-layers", "Cut-Paper Hills",
     "Overlapping rounded cut-paper hill ranges receding into a paper sky, each layer swaying on the beat.",
     kCategory, "#6a994e", kTagsCutLayers};
constexpr MetaRow kConfettiMeta{"bg-pap-confetti", "Paper Confetti",
     "Flat paper confetti tumbling down the frame, a fresh burst spilling out on every beat. Pure party.", kCategory,
     "#ff6b6b", kTagsConfetti};
constexpr MetaRow kCollageMeta{"bg-pap-collage", "Torn Collage",
     "Layers of torn-paper collage shapes with ragged edges, jittering and breathing on the beat. Artsy and tactile.",
     kCategory, "#e07a5f", kTagsCollage};
constexpr MetaRow kPopUpMeta{"bg-pap-popup", "Pop-Up Book",
     "A pop-up-book scene whose layered paper flats spring upright on the beat then settle back. Storybook charm.",
     kCategory, "#f25f5c", kTagsPopUp};
constexpr MetaRow kQuiltMeta{"bg-pap-quilt", "Patchwork Quilt",
     "A cosy patchwork quilt of fabric squares with alternating colours, a shimmer rippling across them on the beat.",
     kCategory, "#c44536", kTagsQuilt};
constexpr MetaRow kStitchMeta{"bg-pap-stitch", "Felt Stitches",
     "Soft felt shapes outlined by dashed running-stitch lines, the whole craft board pulsing on every beat.",
     kCategory, "#ff8fab", kTagsCraft};
constexpr MetaRow kShapesMeta{"bg-pap-shapes", "Paper Shapes",
     "Construction-paper circles, triangles and squares floating and bobbing gently to the beat. Playful and clean.",
     kCategory, "#577590", kTagsCraft};
constexpr MetaRow kPinwheelMeta{"bg-pap-pinwheel", "Paper Pinwheels",
     "A field of paper pinwheels whose blades spin in time with the song and gust faster on every beat.", kCategory,
     "#06aed5", kTagsPinwheel};
constexpr MetaRow kNotebookMeta{"bg-pap-notebook", "Notebook Page",
     "A ruled grid notebook page with little paper cut-outs pinned on, bobbing and tilting on the beat. Cosy and "
     "crafty.",
     kCategory, "#3a7ca5", kTagsNotebook};

constexpr auto kOrigamiSettings = frame::pack_fields({0.8}, kOrigamiFields);
constexpr auto kCutLayersSettings = frame::pack_fields({0.7}, kCutLayerFields);
constexpr auto kConfettiSettings = frame::pack_fields({0.85}, kConfettiFields);
constexpr auto kCollageSettings = frame::pack_fields({0.75}, kCollageFields);
constexpr auto kPopUpSettings = frame::pack_fields({0.85}, kPopUpFields);
constexpr auto kQuiltSettings = frame::pack_fields({0.8}, kQuiltFields);
constexpr auto kStitchSettings = frame::pack_fields({0.8}, kStitchFields);
constexpr auto kShapesSettings = frame::pack_fields({0.7}, kShapesFields);
constexpr auto kPinwheelSettings = frame::pack_fields({0.85}, kPinwheelFields);
constexpr auto kNotebookSettings = frame::pack_fields({0.7}, kNotebookFields);

// ---- Shared reads and pieces ------------------------------------------------------------

using frame::col;
using frame::count;
using frame::mix8;
using frame::number;

// The pack floors `speed` at 0.25 and uses `intensity` as configured.
constexpr frame::FrameRules kRules{false, 0.25};

const Color kBlack = Color::black();
const Color kWhite = frame::kWhite;

// Element i of the stream k: the pack's per-use constants are k × 311.7.
double h(double i, double k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// Black (or white) at an alpha written n / 255.
Color shade(const Color& c, int n) { return at_alpha(c, n / 255.0); }

// place(x, y, θ, s): translate, then rotate, then scale.
Affine place(double x, double y, double theta, double s) {
    // The product applies to a point from right to left: scaled first, then turned, then moved.
    // With θ = 0, place(100, 50, 0, 10) takes the point (0, −1) to (0, −10) and then to (100, 40).
    // Callers can therefore build a shape once at unit size about the origin and reuse it for
    // every piece.
    return Affine::translate(x, y) * Affine::rotate(theta) * Affine::scale(s);
}

// A closed polygon through `points`.
template <std::size_t N>
scene::Path polygon(const Point (&points)[N]) {
    scene::Path p;
    p.move_to(points[0]);
    for (std::size_t k = 1; k < N; ++k) p.line_to(points[k]);
    p.close();
    return p;
}

// A closed outline of `vertices` points, point(k) for k = 0 … vertices − 1.
template <class PointAt>
scene::Path outline(int vertices, PointAt point) {
    scene::Path p;
    // The callback runs once per vertex in rising order, and vertex 0 has to be the move that
    // opens the path. The closing edge comes from close(), so point(vertices) is not asked for and
    // callers need not repeat the first point.
    for (int k = 0; k < vertices; ++k) k == 0 ? p.move_to(point(k)) : p.line_to(point(k));
    p.close();
    return p;
}

// One of `colors` by element index.
template <std::size_t N>
const Color& pick(const Color (&colors)[N], std::uint32_t i) {
    // The index wraps round the palette, so with three colours element 5 gets colour 2. The result
    // refers into the caller's array, which must outlive it.
    return colors[i % N];
}

// floor(3 × hash), kept to 0..2.
int kind_of(double hash) { return num::sat<int>(num::min(std::floor(3 * hash), 2.0)); }

// A vertical linear gradient between two points, padded.
scene::LinearGradient v_gradient(Point a, const Color& ca, Point b, const Color& cb) {
    return scene::LinearGradient{a, b, {{0.0f, ca}, {1.0f, cb}}};
}

// ---- The polygon routine ------------------------------------------------------------

// A closed polygon about the origin: vertex k at angle a + (k ÷ n) × 2π,
// radius r; with a = −π/2 vertex 0 points straight up. The pack only asks
// for 3, 5 or 7 vertices.
scene::Path poly_path(int n, double r, double a) {
    // A polygon needs three sides to enclose an area, and the lower bound also keeps the division
    // below away from zero.
    const int sides = num::clamp(n, 3, 64);
    return outline(sides, [&](int k) {
        // The cast makes k ÷ sides a real fraction; as integers it would be 0 for every vertex.
        // For n = 3, r = 1 and a = −π/2 the angles are −90°, 30° and 150°, giving about (0, −1),
        // (0.87, 0.5) and (−0.87, 0.5).
        const double angle = a + (double(k) / sides) * 2 * kPi;
        return Point{r * std::cos(angle), r * std::sin(angle)};
    });
}

// ---- Origami --------------------------------------------------------------------------

void draw_origami(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity;
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, f.w, f.h);
    const Color paper[] = {col(ctx, "paperA"), col(ctx, "paperB"), col(ctx, "paperC")};
    // The limits passed here are 1 and 90, wider at the bottom than the slider's 8 to 90.
    const std::uint32_t n = count(ctx, "count", 1, 90);
    const double S = f.u * number(ctx, "size");
    // All three outlines are at unit size and built once before the loop. The right and left
    // halves share the edge x = 0, which becomes the fold, and together they cover exactly the
    // whole triangle used for the shadow.
    const scene::Path whole = polygon({Point{0, -1}, Point{0.92, 0.6}, Point{-0.92, 0.6}});
    const scene::Path right = polygon({Point{0, -1}, Point{0.92, 0.6}, Point{0, 0.6}});
    const scene::Path left = polygon({Point{0, -1}, Point{0, 0.6}, Point{-0.92, 0.6}});
    const Color crease = at_alpha(kWhite, clamp01(0.25 + 0.4 * p));
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each quantity takes its own hash stream (1 for x, 2 for y, 3 for size, 4 for angle). The
        // values depend on the index alone, so a triangle keeps its place from frame to frame, and
        // reusing a stream number would tie two properties together.
        const double x = f.w * h(i, 1), y = f.h * h(i, 2);
        const double sc =
            S * (0.55 + 0.9 * h(i, 3)) * (0.65 + 0.35 * (0.5 + 0.5 * std::sin(2 * kPi * b + 0.7 * i)) + 0.35 * I * p);
        // The starting angle lies within half a turn either way, for hashes from 0 to 1. Even
        // triangles then drift one way and odd ones the other, by 0.05 radians for each unit of b.
        const double theta = (h(i, 4) - 0.5) * 2 * kPi + (i % 2 == 0 ? 0.05 * b : -0.05 * b);
        const Color& c = pick(paper, i);
        const Affine T = place(x, y, theta, sc);
        // The offset is multiplied in on the right of T, so it is in the triangle's own units and
        // turns and grows with it. The shadow must be painted before the two halves or it would
        // darken them.
        frame::fill(s, T * Affine::translate(0.12, 0.16), shade(kBlack, 31), whole);
        frame::fill(s, T, c, right);
        frame::fill(s, T, frame::darken(c, 0.28), left);
        // The line follows the edge shared by the two halves and is drawn after both, so it lies
        // over their seam.
        frame::stroke(s, T, 0.05, crease, scene::Line{{0, -1}, {0, 0.6}});
    }
    vignette(s, bgBot, f.w, f.h, 0.45);
}

// ---- CutLayers ------------------------------------------------------------------------

void draw_cut_layers(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, w = f.w, H = f.h, m = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), col(ctx, "skyBot"), w, H);
    const Color near = col(ctx, "near"), far = col(ctx, "far"), sun = col(ctx, "sun");
    // Bumps start at 2, which keeps B usable as a divisor for the crest positions; a single layer
    // is allowed and has its own case in the loop.
    const std::uint32_t L = count(ctx, "layers", 1, 7), B = count(ctx, "bumps", 2, 10);
    const double R = 0.16 * H * (1 + 0.18 * p * I);
    const double sx = 0.7 * w, sy = 0.3 * H + 0.01 * H * std::sin(kPi * b);
    bg_kit::soft_dot(s, sun, sx, sy, 1.6 * R, 0.4);
    frame::fill(s, sun, scene::Circle{{sx, sy}, R});
    // Layers are painted from the farthest to the nearest, so each hill covers the foot of the one
    // behind it. Reversing the loop would hide the distant hills.
    for (std::uint32_t k = 0; k < L; ++k) {
        // tk runs from 0 at the back to 1 at the front: five layers give 0, 0.25, 0.5, 0.75 and 1.
        // A single layer takes 0, since L − 1 would otherwise divide by zero.
        const double tk = L == 1 ? 0.0 : double(k) / (L - 1);
        const double y0 = H * (0.45 + 0.42 * tk);
        // Nearer layers swing further, which gives the depth effect. With I = 1 the reach is 0.1 ×
        // 1.6 × 4 = 0.64 m at the back and 0.1 × 1.6 × 20 = 3.2 m at the front. The 1.3 × k term
        // keeps the layers out of step.
        const double dx = 0.1 * (I + 0.6) * (4 + 16 * tk) * m * std::sin(2 * kPi * b + 1.3 * k);
        const double dy = 0.1 * (2 + 8 * tk) * m * p * I;
        scene::Path hill;
        hill.move_to(0, H).line_to(0, y0);
        // The loop includes j = B, because B bumps need B + 1 crest points to span the full width.
        for (std::uint32_t j = 0; j <= B; ++j) {
            const double xj = dx + j * w / B;
            // For hashes from 0 to 1 the first factor gives 0.04 to 0.10 of H, and the second
            // scales it from 0.6 at the back to 1.3 at the front. The nearest crests are thus
            // 0.052 to 0.13 of H high.
            const double Hj = H * (0.04 + 0.06 * h(7.0 * k + j, 1)) * (0.6 + 0.7 * tk);
            // The first crest has no predecessor to curve from, so it is reached by a straight
            // line. Each later one is joined by a quadratic whose control point sits half a step
            // back and at 1.5 times the height, which bows the outline upwards between crests.
            if (j == 0)
                hill.line_to(xj, y0 - Hj - dy);
            else
                hill.quad_to(dx + (j - 0.5) * w / B, y0 - 1.5 * Hj - dy, xj, y0 - Hj - dy);
        }
        // The bottom corners stay at the frame's edges; dx and dy enter only the crest points, so
        // a hill sways at the top while its foot is fixed.
        hill.line_to(w, H).close();
        // The same outline, raised by 1.2 % of H, goes down first. Once the hill covers it, only a
        // thin strip above the crest remains, which reads as a shadow on the layer behind. The
        // gradient fades it from nothing above y0 to 31/255 black just below.
        frame::fill(s, Affine::translate(0, -0.012 * H),
                    v_gradient({0, y0 - 0.08 * H}, at_alpha(kBlack, 0), {0, y0 + 0.04 * H}, shade(kBlack, 31)), hill);
        frame::fill(s, mix8(far, near, tk), hill);
    }
    vignette(s, frame::darken(near, 0.3), w, H, 0.4);
}

// ---- Confetti -------------------------------------------------------------------------

void draw_confetti(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color bg = col(ctx, "bg");
    bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.35), f.w, f.h);
    const Color paper[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC"), col(ctx, "colD")};
    const std::uint32_t n = count(ctx, "count", 1, 260);
    // The floor of 0.1 keeps the pieces moving even if the stored fall speed is zero or negative.
    const double g = b * num::max(number(ctx, "fall"), 0.1);
    for (std::uint32_t i = 0; i < n; ++i) {
        // u is the piece's progress down the frame, wrapped to 0..1 so that it starts again at the
        // top. The divisor lies between 2 and 5, so pieces fall at different rates: with first
        // hash 0.9, second hash 0 and g = 1, 0.9 + 0.5 = 1.4 wraps to 0.4.
        const double u = frame::fract(h(i, 1) + g / (2 + 3 * h(i, 2)));
        // The path runs from 5 % above the frame to 5 % below it, so the jump back to the top
        // happens out of sight.
        const double y = -0.05 * f.h + 1.1 * f.h * u;
        const double x = f.w * frame::fract(h(i, 3) + 0.06 * frame::fract(std::sin(2 * kPi * (0.5 + h(i, 1)) * b + i))) +
                         4 * m * (h(i, 9) - 0.5) * p * I * (1 - u);
        const double sz = m * (0.7 + 1.4 * h(i, 4));
        const double theta = kPi * b * (1 + 2.5 * h(i, 5)) + i;
        // The value stays between 0.35 and 1. Used as a vertical squash it looks like a piece
        // turning over, and because it does not reach zero the piece is never reduced to a line.
        const double tumble = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(3 * b + i));
        // The uneven scale stands rightmost, so it squashes the paper along its own short side
        // before the turn; placed after the rotation it would skew the rectangle.
        const Affine T = Affine::translate(x, y) * Affine::rotate(theta) * Affine::scale(sz, sz * tumble);
        // A flatter piece is also darker, as if turned from the light: at tumble 0.35 the share of
        // black is 0.4 × 0.65 = 0.26, and at 1 it is none.
        frame::fill(s, T, mix8(pick(paper, i), kBlack, 0.4 * (1 - tumble)), Rect{-1.3, -0.9, 1.3, 0.9});
    }
    vignette(s, bg, f.w, f.h, 0.55);
}

// ---- Collage --------------------------------------------------------------------------

void draw_collage(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color bg = col(ctx, "bg");
    frame::fill(s, bg, Rect{0, 0, f.w, f.h});
    const Color scrap[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC"), col(ctx, "colD")};
    const std::uint32_t n = count(ctx, "count", 1, 36);
    // Roughness 0 still leaves a J of 0.18, so scraps are not perfect circles; roughness 1 gives
    // 0.68.
    const double J = 0.18 + 0.5 * clamp01(number(ctx, "rough"));
    const Color edge = at_alpha(kWhite, clamp01(0.2 + 0.4 * p * I));
    const double edge_width = num::max(0.4 * m, 1.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double R = m * (10 + 22 * h(i, 3)) * (1 + 0.18 * p * I * (0.5 + 0.5 * std::sin(2 * kPi * b + i)));
        // The shake is multiplied by p × I, so a scrap rests at its hashed position when either is
        // 0 and strays at most 0.6 m on each axis when both are 1. The second axis uses another
        // phase, so scraps do not all move along one diagonal.
        const double cx = f.w * h(i, 1) + 0.6 * m * p * I * std::sin(3 * kPi * b + 2.1 * i);
        const double cy = f.h * h(i, 2) + 0.6 * m * p * I * std::sin(3 * kPi * b + 3.7 * i + 1);
        const scene::Path torn = outline(14, [&](int k) {
            // The radius varies by J / 2 either way: at J = 0.68 it runs from 0.66 R to 1.34 R.
            // The hash depends on scrap and vertex but not on time, so the torn edge keeps its
            // shape while R swells. The step of 31 exceeds the 14 vertices, so no two scraps share
            // a cell.
            const double d = R * (1 + J * (h(31.0 * i + k, 7) - 0.5)), a = 2 * kPi * k / 14;
            return Point{cx + d * std::cos(a), cy + d * std::sin(a)};
        });
        frame::fill(s, Affine::translate(0.06 * R, 0.09 * R), shade(kBlack, 33), torn);
        frame::fill(s, pick(scrap, i), torn);
        frame::stroke(s, edge_width, edge, torn);
    }
    vignette(s, frame::darken(bg, 0.4), f.w, f.h, 0.4);
}

// ---- PopUp ----------------------------------------------------------------------------

void draw_popup(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 2.5);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color pageBot = col(ctx, "pageBot");
    bg_kit::fill_v_gradient(s, col(ctx, "pageTop"), pageBot, f.w, f.h);
    const double G = 0.82 * f.h;
    frame::fill(s, v_gradient({0, G}, pageBot, {0, f.h}, frame::darken(pageBot, 0.25)), Rect{0, G, f.w, f.h});
    const Color flat[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
    const std::uint32_t n = count(ctx, "flats", 1, 24);
    // Each flat has a slot of width c, and the lower limit of 1 on n keeps this division valid. At
    // a width of 1200 with 12 flats, c is 100 and the first flat is centred at 50, shifted by up
    // to 30 either way.
    const double c = f.w / n;
    const Color crease = at_alpha(kWhite, clamp01(0.25 + 0.4 * p));
    const double crease_width = num::max(0.5 * m, 1.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = (i + 0.5) * c + 0.6 * c * (h(i, 1) - 0.5);
        const double W = c * (0.7 + 0.6 * h(i, 2)), H = f.h * (0.18 + 0.32 * h(i, 3));
        // u is how far a flat stands up. With p × I = 0 it moves between 0.45 × 0.7 = 0.315 and
        // 0.45; with p × I = 1 it moves between 0.7 and 1. The i-dependent phase sends a ripple
        // along the row, and the clamp stops a flat from stretching past full height or vanishing.
        const double u = num::clamp(
            (0.45 + 0.55 * p * I) * (0.7 + 0.3 * (0.5 + 0.5 * std::sin(2 * kPi * b + 6 * (i + 0.5) / n))), 0.1, 1.0);
        // The shadow lengthens as the flat leans over: it is 0.1 H when u is 1 and about 0.92 H
        // when u is 0.315.
        const double sl = 0.1 * H + 1.2 * H * (1 - u);
        frame::fill(s, shade(kBlack, 26),
                    polygon({Point{x - W / 2, G}, Point{x + W / 2, G}, Point{x + W / 2 + 0.3 * sl, G + sl},
                             Point{x - W / 2 + 0.3 * sl, G + sl}}));
        scene::Path body;
        // The sides rise to 0.55 H and a curve joins them. A quadratic passes halfway between the
        // middle of its ends and its control point, so the top is at (0.55 + 1.25) / 2 = 0.9 H,
        // not at 1.25 H.
        body.move_to(-W / 2, 0).line_to(-W / 2, -0.55 * H).quad_to(0, -1.25 * H, W / 2, -0.55 * H).line_to(W / 2, 0).close();
        const Affine T = Affine::translate(x, G) * Affine::scale(1, u) * Affine::translate(0, -H);
        frame::fill(s, T, mix8(pick(flat, i), kBlack, 0.3 * (1 - u)), body);
        frame::stroke(s, T, crease_width, crease, scene::Line{{-0.4 * W, -0.55 * H}, {0.4 * W, -0.55 * H}});
    }
    // The page fold is drawn after the flats so that it runs unbroken across the full width.
    frame::stroke(s, num::max(0.4 * m, 1.0), shade(kBlack, 31), scene::Line{{0, G}, {f.w, G}});
    vignette(s, frame::darken(pageBot, 0.3), f.w, f.h, 0.4);
}

// ---- Quilt ----------------------------------------------------------------------------

void draw_quilt(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity;
    const Color patch[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC"), col(ctx, "colD")};
    frame::fill(s, frame::darken(patch[3], 0.3), Rect{0, 0, f.w, f.h});
    const std::uint32_t C = count(ctx, "cols", 1, 20), R = count(ctx, "rows", 1, 16);
    // e is the seam, 6 % of the shorter cell side, taken off every edge of a patch. Using the
    // shorter side keeps the seam equally wide both ways when cells are not square.
    const double cw = f.w / C, ch = f.h / R, e = 0.06 * num::min(cw, ch);
    const Color stitch = shade(col(ctx, "stitch"), 204);
    const double stitch_width = num::max(0.3 * f.u, 0.8);
    for (std::uint32_t r = 0; r < R; ++r) {
        for (std::uint32_t c = 0; c < C; ++c) {
            const double cx = cw / 2 + cw * c, cy = ch / 2 + ch * r;
            // A diagonal wave of light from the top-left corner, once per tempo beat.
            const double phi = frame::fract(b - double(r + c) / num::max(double(R + C), 1.0));
            // Only the first quarter of the cycle is lit, brightest at its start: phi = 0.1 gives
            // 0.6, and anything from 0.25 up gives 0.
            const double band = num::max(0.0, 1 - num::min(4 * phi, 1.0));
            const double k = I * (0.4 + 0.4 * p) * band;
            // Moving one column adds 2, so a row alternates between two colours: row 0 goes 0, 2,
            // 0, 2 and row 1 goes 3, 1, 3, 1. The integer r / 2 adds an extra shift every second
            // row, which breaks up a plain repeat.
            const Color lit = mix8(patch[(3 * r + r / 2 + 2 * c) % 4], kWhite, clamp01(0.6 * k));
            // A lit patch swells into its seam. In a square cell of 100, e is 6 and the half side
            // is 44; at k = 0.8 it grows to about 46.1, still short of the cell edge at 50.
            const double hx = (cw / 2 - e) * (1 + 0.06 * k), hy = (ch / 2 - e) * (1 + 0.06 * k);
            frame::fill(s,
                        v_gradient({cx, cy - hy}, mix8(lit, kWhite, 0.12), {cx, cy + hy}, frame::darken(lit, 0.18)),
                        Rect{cx - hx, cy - hy, cx + hx, cy + hy});
            // Six dashes start at sixths of the patch width and are each a tenth of it long: on a
            // patch 120 wide they begin at 0, 20, 40 and so on and are 12 long. They use hx and
            // hy, so they move with the swelling edge.
            for (int j = 0; j < 6; ++j) {
                const double x0 = cx - hx + 2 * hx * j / 6, x1 = cx - hx + 2 * hx * (j / 6.0 + 0.1);
                frame::stroke(s, stitch_width, stitch, scene::Line{{x0, cy - hy}, {x1, cy - hy}});
                frame::stroke(s, stitch_width, stitch, scene::Line{{x0, cy + hy}, {x1, cy + hy}});
            }
        }
    }
    vignette(s, kBlack, f.w, f.h, 0.45);
}

// ---- Stitch ---------------------------------------------------------------------------

void draw_stitch(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color bg = col(ctx, "bg");
    bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.4), f.w, f.h);
    const Color felt[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
    const Color thread = shade(col(ctx, "thread"), 217);
    const std::uint32_t n = count(ctx, "count", 1, 40), D = count(ctx, "dashes", 4, 48);
    const double width = num::max(0.35 * m, 1.0) * (1 + 0.4 * p);
    // These counts are indexed by kind_of, whose cap at 2 keeps the lookup inside the array. Each
    // must be even, because the outline alternates long and short radii; an odd count would put
    // two long ones side by side where it closes. The results are stars with 5, 6 and 4 tips.
    constexpr int kPoints[] = {10, 12, 8};
    for (std::uint32_t i = 0; i < n; ++i) {
        const double cx = f.w * h(i, 1), cy = f.h * h(i, 2);
        const double R = m * (8 + 14 * h(i, 3)) * (1 + 0.22 * p * I * (0.5 + 0.5 * std::sin(2 * kPi * b + 1.3 * i)));
        const int K = kPoints[kind_of(h(i, 8))];
        const scene::Path star = outline(K, [&](int j) {
            const double rho = j % 2 == 0 ? R : 0.7 * R, a = 2 * kPi * j / K;
            return Point{cx + rho * std::cos(a), cy + 0.92 * rho * std::sin(a)};
        });
        frame::fill(s, Affine::translate(0.05 * R, 0.08 * R), shade(kBlack, 46), star);
        frame::fill(s, pick(felt, i), star);
        // The seam follows a smooth ellipse at 0.86 of the outer radius, with the same 0.92
        // flattening as the star, rather than the star's zigzag edge.
        const auto on_ellipse = [&](double a) {
            return Point{cx + 0.86 * R * std::cos(a), cy + 0.92 * 0.86 * R * std::sin(a)};
        };
        for (std::uint32_t j = 0; j < D; ++j) {
            // The seam creeps round by 0.3 of a turn per unit of b, and the wrap keeps the angle
            // within one turn. Each dash is a straight chord over 0.55 of its share: with 20
            // dashes a share is 18° and the dash covers 9.9°.
            const double a = 2 * kPi * frame::fract(0.3 * b + double(j) / D);
            frame::stroke(s, width, thread, scene::Line{on_ellipse(a), on_ellipse(a + 0.55 * 2 * kPi / D)});
        }
    }
    vignette(s, bg, f.w, f.h, 0.5);
}

// ---- Shapes ---------------------------------------------------------------------------

void draw_shapes(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color bg = col(ctx, "bg");
    const Color paper[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC"), col(ctx, "colD")};
    bg_kit::fill_v_gradient(s, bg, mix8(bg, paper[0], 0.12), f.w, f.h);
    const std::uint32_t n = count(ctx, "count", 1, 70);
    const double S = m * number(ctx, "size");
    const Color shadow = shade(kBlack, 26);
    const scene::Path triangle = poly_path(3, 1, -kPi / 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Even and odd shapes are pushed in opposite vertical directions, so the field does not
        // jump as one block.
        const double bounce = (i % 2 == 0 ? 3 : -3) * m * p * I;
        const double x = f.w * h(i, 1) + 2 * m * std::sin(kPi * b + 1.7 * i);
        const double y = f.h * h(i, 2) + m * (2 + 5 * I) * std::sin(2 * kPi * b + 0.9 * i) + bounce;
        const double r = S * (0.4 + 1.1 * h(i, 3)) * (1 + 0.12 * p * I);
        const Color& c = pick(paper, i);
        const double theta = 0.4 * b * (h(i, 6) - 0.5);
        // Stream 8 decides the kind from the index alone, so a shape stays a circle, triangle or
        // square throughout.
        switch (kind_of(h(i, 8))) {
            case 0:
                frame::fill(s, shadow, scene::Circle{{x + 0.08 * r, y + 0.1 * r}, r});
                frame::fill(s, c, scene::Circle{{x, y}, r});
                // The highlight stays inside the disc: its centre is about 0.42 r away and its
                // radius is 0.35 r, so it reaches 0.77 r at most.
                frame::fill(s, shade(kWhite, 46), scene::Circle{{x - 0.3 * r, y - 0.3 * r}, 0.35 * r});
                break;
            case 1: {
                const Affine T = place(x, y, theta, r);
                // Here the shadow offset is in the triangle's own space and turns with it, while
                // the circle above, which has no visible rotation, uses a plain frame offset.
                frame::fill(s, T * Affine::translate(0.08, 0.1), shadow, triangle);
                frame::fill(s, T, c, triangle);
                break;
            }
            default: {
                // The extra 18° gives squares a tilt even while theta is 0, so they do not all
                // begin aligned with the frame.
                const Affine T = place(x, y, theta + kPi / 10, r);
                const Rect square{-0.8, -0.8, 0.8, 0.8};
                frame::fill(s, T * Affine::translate(0.1, 0.12), shadow, square);
                frame::fill(s, T, c, square);
                break;
            }
        }
    }
    vignette(s, frame::darken(bg, 0.3), f.w, f.h, 0.4);
}

// ---- Pinwheel -------------------------------------------------------------------------

void draw_pinwheel(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, f.w, f.h);
    const Color blade[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
    const std::uint32_t n = count(ctx, "count", 1, 30), B = count(ctx, "blades", 3, 8);
    // The floor of 1 avoids dividing by zero. With 6 beats per turn, b = 6 gives exactly 2π.
    const double sigma = 2 * kPi * b / num::max(number(ctx, "turns"), 1.0);
    // A blade fills 0.78 of its share of the circle, leaving a gap before the next: with six
    // blades that is 46.8° out of 60°.
    const double gust = 0.8 * p * I, sweep = 0.78 * 2 * kPi / B;
    const Color stick = shade(Color::rgb8(120, 90, 60), 204);
    const double stick_width = num::max(0.5 * m, 1.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double cx = f.w * h(i, 1), cy = f.h * h(i, 2), R = m * (6 + 14 * h(i, 3));
        const double d = i % 2 == 0 ? 1 : -1;
        // d reverses both the steady turn and the gust, so a gust pushes every wheel further in
        // its own direction. The hash makes some wheels up to 1.6 times as fast, and adding i
        // gives each a different starting angle.
        const double phi = i + d * (sigma * (1 + 0.6 * h(i, 4)) + gust);
        frame::stroke(s, stick_width, stick, scene::Line{{cx, cy}, {cx, cy + 1.6 * R}});
        for (std::uint32_t k = 0; k < B; ++k) {
            const double a = phi + 2 * kPi * k / B;
            scene::Path wing;
            // The blade goes from the hub to a tip at R, bows out through a control point at 1.25
            // R and ends at 0.55 R, which gives the folded, lopsided look. Angles are already
            // rotated, so the path is built directly in frame coordinates and needs no transform.
            wing.move_to(cx, cy)
                .line_to(cx + R * std::cos(a), cy + R * std::sin(a))
                .quad_to(cx + 1.25 * R * std::cos(a + sweep / 2), cy + 1.25 * R * std::sin(a + sweep / 2),
                         cx + 0.55 * R * std::cos(a + sweep), cy + 0.55 * R * std::sin(a + sweep))
                .close();
            // Neighbouring blades step through the colours, and the odd ones are darkened as well.
            // With four blades the last and first share a colour, but the last is the darker one,
            // so they can still be told apart.
            const Color& c = blade[(i + k) % 3];
            frame::fill(s, k % 2 == 1 ? frame::darken(c, 0.18) : c, wing);
        }
        frame::fill(s, mix8(kWhite, pick(blade, i), 0.3), scene::Circle{{cx, cy}, num::max(0.16 * R, 0.4)});
        bg_kit::soft_dot(s, kWhite, cx, cy, 0.4 * R * (0.5 + p), 0.3 + 0.4 * p);
    }
    vignette(s, frame::darken(bgBot, 0.25), f.w, f.h, 0.35);
}

// ---- Notebook -------------------------------------------------------------------------

void draw_notebook(scene::Scene& s, const DrawCtx& ctx) {
    // An empty canvas returns here: with a zero side the line spacing is 0
    // and the rules below would never end.
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double b = t.tau, p = t.p, I = f.intensity, m = f.u;
    const Color paper = col(ctx, "paper"), margin = col(ctx, "margin");
    frame::fill(s, paper, Rect{0, 0, f.w, f.h});
    // The spacing is the step of both rule loops below, so the floor of 1 keeps a small or zero
    // setting from stalling them.
    const double sp = m * num::max(number(ctx, "ruling"), 1.0);
    const double rule_width = num::max(0.2 * m, 0.6);
    const Color rule = shade(col(ctx, "line"), 204);
    // A thin canvas could ask for tens of thousands of rules: kMaxLines caps each direction.
    int lines = 0;
    for (double y = sp; y < f.h && lines < frame::kMaxLines; y += sp, ++lines)
        frame::stroke(s, rule_width, rule, scene::Line{{0, y}, {f.w, y}});
    if (config_text(ctx.config, "style") == "grid") {
        // The count starts again so that the vertical rules get the full cap, whatever the
        // horizontal ones used.
        lines = 0;
        for (double x = sp; x < f.w && lines < frame::kMaxLines; x += sp, ++lines)
            frame::stroke(s, rule_width, rule, scene::Line{{x, 0}, {x, f.h}});
    }
    frame::stroke(s, num::max(0.35 * m, 1.0), shade(margin, 179), scene::Line{{0.1 * f.w, 0}, {0.1 * f.w, f.h}});
    const Color cut[] = {col(ctx, "cutA"), col(ctx, "cutB"), col(ctx, "cutC")};
    const Color pin = mix8(margin, kWhite, 0.2);
    const std::uint32_t n = count(ctx, "count", 1, 40);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Centres lie between 0.12 and 0.94 of the width, so they start to the right of the margin
        // line at 0.1. A cut-out's body can still reach over that line.
        const double x = f.w * (0.12 + 0.82 * h(i, 1));
        const double y = f.h * (0.08 + 0.84 * h(i, 2)) + 2 * m * p * I + m * (1 + 3 * I) * std::sin(2 * kPi * b + 1.1 * i);
        const double e = m * (4 + 8 * h(i, 3)) * (1 + 0.1 * p * I);
        const double theta = 0.4 * (h(i, 7) - 0.5) + 0.12 * (I + 0.5) * std::sin(2 * kPi * b + 2.0 * i);
        const int kind = kind_of(h(i, 8));
        const Affine T = Affine::translate(x, y) * Affine::rotate(theta);
        // The shadow is shifted in frame space before the rotation applies, so it falls down and
        // to the right however the cut-out is tilted.
        const Affine shadow_T = Affine::translate(x + 0.12 * e, y + 0.16 * e) * Affine::rotate(theta);
        // The size e is built into each outline, which is why neither transform above contains a
        // scale. The one shape serves both shadow and paper, so they cannot differ.
        const scene::Shape shape = kind == 0   ? scene::Shape{poly_path(5, e, -kPi / 2)}
                                   : kind == 1 ? scene::Shape{Rect{-e, -e, e, e}}
                                               : scene::Shape{poly_path(7, e, double(i))};
        frame::fill(s, shadow_T, shade(kBlack, 31), shape);
        frame::fill(s, T, pick(cut, i), shape);
        // The light strip covers the top quarter of the square, from −e to −0.5 e out of a height
        // of 2 e, and uses T so that it tilts with the paper.
        if (kind == 1) frame::fill(s, T, shade(kWhite, 38), Rect{-e, -e, e, -0.5 * e});
        // The pin is placed in frame space, so it stays straight above the centre while the paper
        // sways under it. Its radius does not drop below 2, which keeps it visible on a small
        // canvas.
        frame::fill(s, pin, scene::Circle{{x, y - 0.7 * e}, num::max(0.9 * m, 2.0)});
        bg_kit::soft_dot(s, kWhite, x, y - 0.7 * e, 1.6 * m * (0.5 + p), 0.2 + 0.4 * p);
    }
    vignette(s, frame::darken(paper, 0.2), f.w, f.h, 0.35);
}

// ---- Registry --------------------------------------------------------------------------

constexpr BackgroundMember kMembers[] = {
    {kOrigamiMeta, kOrigamiSettings, draw_origami},       {kCutLayersMeta, kCutLayersSettings, draw_cut_layers},
    {kConfettiMeta, kConfettiSettings, draw_confetti},    {kCollageMeta, kCollageSettings, draw_collage},
    {kPopUpMeta, kPopUpSettings, draw_popup},             {kQuiltMeta, kQuiltSettings, draw_quilt},
    {kStitchMeta, kStitchSettings, draw_stitch},          {kShapesMeta, kShapesSettings, draw_shapes},
    {kPinwheelMeta, kPinwheelSettings, draw_pinwheel},    {kNotebookMeta, kNotebookSettings, draw_notebook},
};

}  // namespace

// The span points at a constant array that lasts for the whole run, so callers may keep it. The
// order of the rows is the order they see, and a new member needs its meta row, its packed
// settings and its draw function together in one row.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_paper
