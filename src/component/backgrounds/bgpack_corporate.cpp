// The corporate pack: descriptors and settings as tables, then one draw per
// member. Speed is floored at 0.25 and intensity kept to 0..1; the beat
// pulse p falls linearly over one tempo period and each member raises it to
// its own power.
#include "component/backgrounds/bgpack_corporate.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_corporate {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsSweep[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                           "topic:business"};
// The tag tables are passed whole into the meta rows below, so a tag edited here changes what
// every row naming that table announces.
constexpr std::string_view kTagsGlass[] = {"mood:elegant", "mood:calm",      "energy:low",
                                           "format:podcast", "topic:business", "topic:tech"};
constexpr std::string_view kTagsDots[] = {"mood:focused",   "mood:calm",      "energy:mid",
                                          "format:podcast", "topic:business", "topic:tech"};
// Two members share this table, Ribbon Waves and Horizon Line, so retagging one of them alone
// needs a table of its own.
constexpr std::string_view kTagsCalm[] = {"mood:elegant", "mood:calm", "energy:low", "format:podcast",
                                          "topic:business"};
constexpr std::string_view kTagsBlocks[] = {"mood:focused",   "mood:elegant",   "energy:low",
                                            "format:podcast", "topic:business", "topic:tech"};
constexpr std::string_view kTagsBeams[] = {"mood:elegant", "mood:uplifting", "energy:mid", "format:podcast",
                                           "topic:business"};
constexpr std::string_view kTagsHex[] = {"mood:focused",   "mood:mysterious", "energy:mid",
                                         "format:podcast", "topic:business",  "topic:tech"};
constexpr std::string_view kTagsMesh[] = {"mood:elegant",   "mood:dreamy",    "energy:low",
                                          "format:podcast", "topic:business", "topic:tech"};
constexpr std::string_view kTagsBars[] = {"mood:uplifting", "mood:focused", "energy:mid", "format:podcast",
                                          "topic:business"};

// The first string of each row is the key its draw passes to col or count. A renamed key has to
// change in the draw as well, since nothing at compile time links the two.
constexpr FieldRow kSweepFields[] = {color_row("light", "Light", "#eef4ff"), color_row("brand", "Brand", "#3b82f6"),
                                     color_row("sheen", "Sheen", "#ffffff")};
// The draw accepts a wider count than the slider offers: 1 to 18 panels against 2 to 12 here. The
// other sliders in the pack relate to their draws in the same way, so a slider range can grow a
// little without touching the drawing code.
constexpr FieldRow kGlassFields[] = {
    slider_row("panels", "Panels", "Style", 6, 2, 12, 1), color_row("glass", "Glass", "#7dd3fc"),
    color_row("accent", "Accent", "#a78bfa"), color_row("bgTop", "Top", "#0d1424"),
    color_row("bgBot", "Bottom", "#070b14")};
constexpr FieldRow kDotsFields[] = {
    slider_row("cols", "Columns", "Style", 18, 6, 30, 1), color_row("dot", "Dot", "#38bdf8"),
    color_row("bgTop", "Top", "#0a1018"), color_row("bgBot", "Bottom", "#05080d")};
constexpr FieldRow kRibbonFields[] = {
    slider_row("ribbons", "Ribbons", "Style", 3, 1, 5, 1), color_row("colA", "Ribbon A", "#22d3ee"),
    color_row("colB", "Ribbon B", "#6366f1"), color_row("bgTop", "Top", "#0b1220"),
    color_row("bgBot", "Bottom", "#080d18")};
constexpr FieldRow kBlockFields[] = {
    slider_row("rows", "Rows", "Style", 4, 2, 7, 1), color_row("face", "Block", "#818cf8"),
    color_row("glint", "Glint", "#e0e7ff"), color_row("bgTop", "Top", "#0c1020"),
    color_row("bgBot", "Bottom", "#070912")};
constexpr FieldRow kBeamFields[] = {
    slider_row("beams", "Beams", "Style", 5, 2, 9, 1), color_row("beam", "Beam", "#0ea5e9"),
    color_row("warm", "Warm tint", "#a855f7"), color_row("bgTop", "Top", "#0a0f1c"),
    color_row("bgBot", "Bottom", "#060912")};
constexpr FieldRow kHexFields[] = {
    slider_row("cols", "Columns", "Style", 9, 4, 18, 1), color_row("line", "Lattice", "#1f3b3a"),
    color_row("fill", "Fill", "#2dd4bf"), color_row("bgTop", "Top", "#081413"),
    color_row("bgBot", "Bottom", "#040b0a")};
constexpr FieldRow kMeshFields[] = {
    slider_row("blobs", "Blobs", "Style", 5, 3, 8, 1), color_row("colA", "Color A", "#8b5cf6"),
    color_row("colB", "Color B", "#3b82f6"), color_row("colC", "Color C", "#ec4899"),
    color_row("base", "Base", "#0b0f1e")};
// The bar colours form a left to right blend in the draw, not a mapping from height: colA belongs
// to the first bar and the following ones move towards colB.
constexpr FieldRow kBarFields[] = {
    slider_row("bars", "Bars", "Style", 14, 5, 30, 1), color_row("colA", "Bar low", "#34d399"),
    color_row("colB", "Bar high", "#60a5fa"), color_row("bgTop", "Top", "#0a1018"),
    color_row("bgBot", "Bottom", "#070b12")};
constexpr FieldRow kHorizonFields[] = {color_row("sky", "Sky", "#0b1d3a"), color_row("ground", "Ground", "#060a14"),
                                       color_row("line", "Horizon", "#38bdf8")};

// One category string serves all ten meta rows, which keeps the pack together under a single
// heading.
constexpr std::string_view kCategory = "Corporate";

constexpr MetaRow kSweepMeta{"bg-cor-slide-sweep", "Slide Sweep",
    "A soft brand-blue diagonal gradient with a gentle sheen sweeping across, like a clean title slide.", kCategory,
    "#3b82f6", kTagsSweep};
constexpr auto kSweepSettings = frame::pack_fields({0.6}, kSweepFields);
constexpr MetaRow kGlassMeta{"bg-cor-glass-panels", "Glass Panels",
    "Translucent overlapping rounded panels parallax-drifting at the edges for a frosted, premium slide feel.",
    kCategory, "#60a5fa", kTagsGlass};
constexpr auto kGlassSettings = frame::pack_fields({0.6}, kGlassFields);
constexpr MetaRow kDotsMeta{"bg-cor-dot-matrix", "Dot Matrix",
    "A fine, even dot grid where a gentle brightness wave rolls through in time with the beat.", kCategory,
    "#38bdf8", kTagsDots};
constexpr auto kDotsSettings = frame::pack_fields({0.7}, kDotsFields);
constexpr MetaRow kRibbonMeta{"bg-cor-ribbon-waves", "Ribbon Waves",
    "Two or three smooth flowing ribbon curves gliding along the bottom third, swaying gently with the beat.",
    kCategory, "#22d3ee", kTagsCalm};
constexpr auto kRibbonSettings = frame::pack_fields({0.6}, kRibbonFields);
constexpr MetaRow kBlockMeta{"bg-cor-iso-blocks", "Iso Blocks",
    "Faint isometric cubes stacked in a corner, one top face glinting softly on each beat. Architectural and calm.",
    kCategory, "#818cf8", kTagsBlocks};
constexpr auto kBlockSettings = frame::pack_fields({0.6}, kBlockFields);
constexpr MetaRow kBeamMeta{"bg-cor-beam-diag", "Beam Diagonals",
    "Wide soft light beams crossing the frame at an angle, slowly rebalancing their glow with the beat.", kCategory,
    "#0ea5e9", kTagsBeams};
constexpr auto kBeamSettings = frame::pack_fields({0.6}, kBeamFields);
constexpr MetaRow kHexMeta{"bg-cor-hex-lattice", "Hex Lattice",
    "A pale hexagon lattice with a few cells filling softly in sequence, like a network coming online on the beat.",
    kCategory, "#2dd4bf", kTagsHex};
constexpr auto kHexSettings = frame::pack_fields({0.65}, kHexFields);
constexpr MetaRow kMeshMeta{"bg-cor-mesh-drift", "Mesh Drift",
    "A modern multi-point gradient mesh of soft colour blobs slowly orbiting — the premium SaaS hero look.",
    kCategory, "#8b5cf6", kTagsMesh};
constexpr auto kMeshSettings = frame::pack_fields({0.6}, kMeshFields);
constexpr MetaRow kBarMeta{"bg-cor-rising-bars", "Rising Bars",
    "Abstract minimal bar-chart silhouettes along the footer, breathing upward gently in time with the beat.",
    kCategory, "#34d399", kTagsBars};
constexpr auto kBarSettings = frame::pack_fields({0.65}, kBarFields);
constexpr MetaRow kHorizonMeta{"bg-cor-horizon", "Horizon Line",
    "A vast clean two-tone gradient split by a single glowing horizon line that pulses subtly with the beat.",
    kCategory, "#38bdf8", kTagsCalm};
constexpr auto kHorizonSettings = frame::pack_fields({0.6}, kHorizonFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;

// All ten draws hand these rules to frame::read_frame, so a change here alters the pace of the
// whole pack.
constexpr frame::FrameRules kRules{true, 0.25};

// A draw number for element i. Each constant c stands for one property, such as place, size or
// colour, so those vary independently; giving two properties the same c would lock them together.
// Time is not an argument, so an element keeps its traits from frame to frame and only the phases
// built on f.bs move it.
double h(double i, double c) { return frame::element_hash(i, c); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// The linear beat pulse: 1 on each tempo period's first frame, falling towards 0.
double pulse(const Frame& f) { return f.clock.pulse(1); }

// Opens a layer over the full frame that the caller has to close with s.pop_layer(). The draws
// close it before the vignette, so the edge tint falls on the finished picture instead of being
// blended in with the lights.
void open_screen(scene::Scene& s, const Frame& f) { frame::push_screen(s, Rect{0, 0, f.w, f.h}); }

// A vertical linear gradient from y0 to y1 with `stops`.
scene::LinearGradient v_gradient(double y0, double y1, scene::ColorStops stops) {
    // Both ends sit at x = 0, so colour changes with y alone. y0 and y1 are frame coordinates, not
    // offsets within the shape being filled, and may reach past that shape.
    return {{0, y0}, {0, y1}, std::move(stops)};
}

// Stops fading `c` in from clear to `alpha` at the middle and out again.
scene::ColorStops clear_peak_clear(const Color& c, double alpha) {
    // The outer stops are c itself at alpha 0 rather than some other clear colour, so the fade
    // keeps its hue all the way out.
    return {{0.0f, at_alpha(c, 0)}, {0.5f, at_alpha(c, alpha)}, {1.0f, at_alpha(c, 0)}};
}

// A closed polygon through `points`.
template <std::size_t N>
scene::Path polygon(const Point (&points)[N]) {
    // Corners are joined in array order, so callers list them around the outline; a crossed order
    // would give a bow-tie instead of a face.
    scene::Path path;
    path.move_to(points[0]);
    for (std::size_t i = 1; i < N; ++i) path.line_to(points[i]);
    path.close();
    return path;
}

}  // namespace

// ---- SlideSweep ------------------------------------------------------------------------

void draw_slide_sweep(scene::Scene& s, const DrawCtx& ctx) {
    // Each draw in the pack starts with this test, before any setting is read, so an empty canvas
    // leaves the scene untouched.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color light = col(ctx, "light"), brand = col(ctx, "brand"), sheen = col(ctx, "sheen");
    bg_kit::fill_diag_gradient(s, frame::mix8(light, brand, 0.06), frame::darken(brand, 0.18), f.w, f.h);
    const double P = pulse(f) * pulse(f);
    // Stripes follow the diagonals x + y = l, and l runs from 0 at the top left corner to D = w +
    // h at the bottom right. Neighbouring stripes lie d / √2 apart measured across, so a width of
    // 1.4 d makes each point fall under about two of them and leaves no gaps.
    const double D = f.w + f.h, d = D / 26, lw = num::max(1.4 * d, 2.0);
    // The sheen's centre travels from -0.2 D to 1.2 D and then jumps back. Its reach R is 0.16 D,
    // less than the 0.2 D of overrun at either end, so the jump happens while no stripe is lit.
    // One pass takes 1 / 0.18, about 5.6, units of f.bs.
    const double c = 1.4 * D * frame::fract(0.18 * f.bs) - 0.2 * D;
    const double R = num::max(0.16 * D, 1.0);
    open_screen(s, f);
    for (int i = 0; i < 26; ++i) {
        const double l = i * d;
        // Brightness falls in a straight line from 1 at the centre to 0 at distance R. Stripes at
        // 0.02 or less would hardly show and are skipped.
        const double g = num::max(1 - num::min(std::fabs(l - c) / R, 1.0), 0.0);
        if (g <= 0.02) continue;
        // The main term uses g squared for a narrow core, while the beat term uses plain g and so
        // spreads wider. At full intensity, on the beat and at the centre, this gives 0.28 + 0.05
        // = 0.33.
        const double a = clamp01((0.12 + 0.16 * f.intensity) * g * g + 0.05 * P * g);
        // Both end points satisfy x + y = l and are cut to the frame. On 1920 × 1080, stripe 13
        // has l = 1500 and runs from (1500, 0) to (420, 1080); once l exceeds the width, the first
        // point slides down the right edge instead.
        frame::stroke(s, lw, at_alpha(sheen, a),
                      scene::Line{{num::min(l, f.w), num::max(l - f.w, 0.0)}, {num::max(l - f.h, 0.0), num::min(l, f.h)}});
    }
    s.pop_layer();
    // Drawn after the layer is closed, so this faint band is painted normally over the stripes. It
    // peaks at half height and is clear at 0.3 and 0.7 of the height, which hides its borders.
    frame::fill(s, v_gradient(0.3 * f.h, 0.7 * f.h, clear_peak_clear(light, 15 / 255.0)), Rect{0, 0, f.w, f.h});
    vignette(s, frame::darken(brand, 0.45), f.w, f.h, 0.4);
}

// ---- GlassPanels ---------------------------------------------------------------------------

void draw_glass_panels(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color glass = col(ctx, "glass"), accent = col(ctx, "accent"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t n = count(ctx, "panels", 1, 18);
    const double q = 0.12 * f.bs;
    // A slow swell shared by all panels, between 0.85 and 1 times their size, with a full cycle
    // every two units of f.bs.
    const double B = 0.85 + 0.15 * (0.5 + 0.5 * std::sin(2 * kPi * 0.5 * f.bs));
    const double lw = num::max(0.18 * f.u, 1.0), K = 0.6 + 0.6 * f.intensity;
    for (std::uint32_t idx = 0; idx < n; ++idx) {
        const double i = idx;
        // e acts as depth, from 0.3 to 1 for a hash in 0..1. It scales opacity, drift distance and
        // drift speed together, so fainter panels also move less and slower, which gives the
        // parallax.
        const double e = 0.3 + 0.7 * h(i, 2805.3);
        const double a = clamp01(0.1 * K * e + 0.05);
        if (a <= 0) continue;
        const Color c = frame::mix8(glass, accent, clamp01(h(i, 2181.9)));
        const double pw = B * (0.16 + 0.2 * h(i, 935.1)) * f.w;
        const double ph = (0.6 + 0.7 * h(i, 1246.8)) * pw;
        const double theta = 0.5 * (h(i, 1558.5) - 0.5);
        // Panels start 0.22 to 0.5 of the width away from the middle, on a side picked by a
        // separate hash. Their centres therefore begin in the outer 28 % on the left or right,
        // leaving the middle of the slide quieter.
        const double X = 0.22 + 0.28 * h(i, 311.7);
        const double x0 = h(i, 3117) > 0.5 ? (0.5 + X) * f.w : (0.5 - X) * f.w;
        const double cx = x0 + 0.04 * f.w * e * std::sin(0.9 * i + q * e);
        const double cy = f.h * h(i, 623.4) + 0.03 * f.h * e * std::cos(0.8 * q * e + i);
        const double side = num::min(pw, ph);
        // The panel is built around the origin so that the transform below turns it about its own
        // centre. The corner radius is at least 2, yet never more than half the short side: a side
        // of 3 asks for 2 and gets 1.5.
        const auto panel = scene::RoundedRect::make(Rect{-pw / 2, -ph / 2, pw / 2, ph / 2},
                                                    num::min(num::max(0.18 * side, 2.0), 0.5 * side));
        const double cs = std::cos(theta), sn = std::sin(theta);
        const scene::Affine place{cs, sn, -sn, cs, cx, cy};
        frame::fill(s, place, at_alpha(c, a), panel);
        frame::stroke(s, place, lw, at_alpha(frame::kWhite, num::min(1.4 * a, 1.0)), panel);
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.55);
}

// ---- DotMatrix ------------------------------------------------------------------------------------

void draw_dot_matrix(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color dot = col(ctx, "dot"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t n = count(ctx, "cols", 2, 48);
    // Cells are squares of side c, and each dot sits at a cell's centre. The count's lower limit
    // of 2 keeps this division away from zero.
    const double c = f.w / n;
    const std::uint32_t r = frame::grid_rows(f.h, c, n);
    const double rho0 = num::max(0.09 * c, 1.0), q = 0.6 * f.bs, A = 0.4 + 0.4 * f.intensity;
    const double P = pulse(f) * pulse(f);
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t k = 0; k < r; ++k) {
            const double x = c * (j + 0.5), y = c * (k + 0.5);
            // The phase depends on j + k, so the crests are diagonals, three wavelengths across
            // the grid, and they roll towards the bottom right as q grows. The leading 3.0 makes
            // the division a floating one; whole-number division would flatten the wave.
            const double v = 0.5 + 0.5 * std::sin(2 * kPi * (3.0 * (j + k) / (n + r) - q));
            // The 0.16 term keeps the grid faintly visible in the troughs, where v is 0. At a
            // crest on the beat with full intensity the sum is 0.8 + 0.16 + 0.2 = 1.16, hence the
            // clamp.
            const double a = clamp01(A * v + 0.16 + 0.2 * P * v);
            const double rho = rho0 * (1 + (0.6 + 0.5 * P) * v);
            frame::fill(s, at_alpha(dot, a), scene::Circle{{x, y}, num::max(rho, 0.4)});
            // The halo's strength starts from 0 at the threshold v = 0.6 and reaches 0.16 at a
            // crest, so it grows in smoothly instead of popping on.
            if (v > 0.6) bg_kit::soft_dot(s, dot, x, y, 3 * rho, 0.4 * (v - 0.6));
        }
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.55);
}

// ---- RibbonWaves ------------------------------------------------------------------------------------

void draw_ribbon_waves(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color col_a = col(ctx, "colA"), col_b = col(ctx, "colB"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t n = count(ctx, "ribbons", 1, 6);
    const double phi = 0.3 * f.bs, p = pulse(f);
    const double K = 0.7 + 0.6 * f.intensity + 0.2 * p * p;
    const double L = clamp01(0.18 + 0.18 * f.intensity), lw = num::max(0.25 * f.u, 1.0);
    for (std::uint32_t idx = 0; idx < n; ++idx) {
        const double i = idx;
        // The mix fraction i / n begins at 0 and stops short of 1: three ribbons use 0, 0.33 and
        // 0.67.
        const Color c = frame::mix8(col_a, col_b, num::min(i / n, 1.0));
        // Each ribbon rests 0.09 of the height lower than the one before, plus a small hashed
        // offset, so later ribbons are painted in front and further down.
        const double y0 = f.h * (0.66 + 0.09 * i + 0.04 * h(i, 311.7));
        const double A = K * f.h * (0.05 + 0.05 * h(i, 623.4));
        const double k = 1.3 + 1.4 * h(i, 935.1);
        // Every ribbon has its own starting phase and a speed between 0.6 and 1.2 times phi, so
        // the crests drift apart instead of swaying as one.
        const double psi = 1.7 * i + phi * (0.6 + 0.6 * h(i, 1246.8));
        scene::Path edge;
        for (int j = 0; j <= 48; ++j) {
            const double t = j / 48.0;
            // The second wave has half the spatial frequency and runs 1.3 times as fast, so the
            // curve changes shape as it moves rather than sliding along rigidly. Together the two
            // can carry the edge up to 1.4 A from y0.
            frame::add_point(edge, {t * f.w, y0 + A * std::sin(psi + 2 * kPi * k * t) +
                                                  0.4 * A * std::cos(1.3 * psi + kPi * k * t)});
        }
        // The fill needs a closed shape down to the bottom corners, so it works on a copy. The
        // edge itself stays open, and the highlight stroked below follows the crest without
        // outlining the frame's sides.
        scene::Path body = edge;
        body.line_to(f.w, f.h).line_to(0, f.h).close();
        frame::fill(s, v_gradient(y0 - A, f.h, {{0.0f, at_alpha(c, L)}, {1.0f, at_alpha(c, L / 4)}}), body);
        frame::stroke(s, lw, at_alpha(frame::kWhite, num::min(0.7 * L, 1.0)), edge);
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.45);
}

// ---- IsoBlocks -------------------------------------------------------------------------------------------

void draw_iso_blocks(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color face = col(ctx, "face"), glint = col(ctx, "glint"), bg_bot = col(ctx, "bgBot");
    // No screen layer is opened in this draw; the cubes are painted straight onto the gradient, so
    // there is nothing to pop at the end.
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    const std::uint32_t n = count(ctx, "rows", 1, 10);
    const double S = 0.07 * f.mn, lw = num::max(0.04 * S, 0.6), p = pulse(f);
    // The cube of p gives a sharp flash that dies quickly, and the 0.2 floor keeps the chosen face
    // lit between beats. Full intensity on the beat reaches 1.1 and is clamped to 1.
    const double g = clamp01(p * p * p * (0.5 + 0.4 * f.intensity) + 0.2);
    // The glint walks n² steps over n (n + 1) / 2 cubes, then rests.
    const double G = frame::wrap(std::floor(f.bs), static_cast<double>(n) * n);
    // Counts cubes across all rows and is not reset per row. It is a double so that it compares
    // directly with G; both hold whole numbers, which makes the equality test exact.
    double number = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        // The last row rests at 0.82 of the height and the others climb from it by 1.7 S. A cube
        // is 2 S tall, so neighbouring rows overlap by 0.3 S.
        const double y = 0.82 * f.h - 1.7 * S * (n - 1.0 - j);
        for (std::uint32_t k = 0; k <= j; ++k, ++number) {
            // Row j holds j + 1 cubes placed from right to left at 2 S intervals and centred on
            // 0.82 of the width. For j = 2 the offsets are +2 S, 0 and -2 S, which builds a
            // pyramid.
            const double x = 0.82 * f.w + S * j - 2 * S * k;
            // The three faces meet at (x, y), the cube's near corner. They are filled at falling
            // strengths, top, left, right, and that difference alone gives the impression of light
            // from above.
            const Point top[] = {{x, y - S}, {x + S, y - S / 2}, {x, y}, {x - S, y - S / 2}};
            const Point left[] = {{x - S, y - S / 2}, {x, y}, {x, y + S}, {x - S, y + S / 2}};
            const Point right[] = {{x + S, y - S / 2}, {x, y}, {x, y + S}, {x + S, y + S / 2}};
            const scene::Path top_face = polygon(top);
            frame::fill(s, at_alpha(face, 36 / 255.0), top_face);
            frame::fill(s, at_alpha(face, 23 / 255.0), polygon(left));
            frame::fill(s, at_alpha(face, 15 / 255.0), polygon(right));
            frame::stroke(s, lw, at_alpha(face, 56 / 255.0), top_face);
            if (number == G) {
                frame::fill(s, at_alpha(glint, g), top_face);
                bg_kit::soft_dot(s, glint, x, y - S / 2, 2.2 * S, g / 2);
            }
        }
    }
    vignette(s, bg_bot, f.w, f.h, 0.55);
}

// ---- BeamDiagonals ------------------------------------------------------------------------------------------

void draw_beam_diagonals(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color beam = col(ctx, "beam"), warm = col(ctx, "warm"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t n = count(ctx, "beams", 1, 14);
    const double D = f.w + f.h, q = 0.1 * f.bs, theta = 2 * kPi * 0.4 * f.bs;
    const double A = 0.12 + 0.14 * f.intensity;
    const double cs = std::cos(0.5), sn = std::sin(0.5);
    for (std::uint32_t idx = 0; idx < n; ++idx) {
        const double i = idx;
        // The 0.8 i offset staggers the beams, so the glow passes from one to the next while the
        // 0.06 term keeps even the dimmest visible.
        const double a = clamp01(A * (0.5 + 0.5 * std::sin(theta + 0.8 * i)) + 0.06);
        if (a <= 0) continue;
        // Beams are spaced evenly by (i + 0.5) / n, then each wanders by at most 3 % of the width
        // at its own speed.
        const double x = f.w * ((i + 0.5) / n + 0.03 * std::sin(q * (0.3 + 0.4 * h(i, 311.7)) + i));
        const Color c = frame::mix8(beam, warm, clamp01(h(i, 1558.5)));
        const double hw = 0.06 * D * (1 + 1.2 * h(i, 623.4));
        // Gradient and rectangle are given in the beam's own axes, turned by half a radian about
        // (x, h / 2). A half length of 0.6 D carries both ends beyond the frame at this angle, so
        // only the soft long sides are seen.
        frame::fill(s, scene::Affine{cs, -sn, sn, cs, x, f.h / 2},
                    scene::LinearGradient{{-hw, 0}, {hw, 0}, clear_peak_clear(c, a)},
                    Rect{-hw, -0.6 * D, hw, 0.6 * D});
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.55);
}

// ---- HexLattice ---------------------------------------------------------------------------------------------

void draw_hex_lattice(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color line = col(ctx, "line"), fill = col(ctx, "fill"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    const std::uint32_t n = count(ctx, "cols", 2, 24);
    // R is the distance from a cell's centre to its corners. Cells stand on a point, so they are
    // √3 R wide and their rows lie 1.5 R apart, which lets neighbours share edges.
    const double R = f.w / (1.5 * n + 0.5), step_x = std::sqrt(3.0) * R;
    // r + 1 rows of n + 1 cells; a zero or hair-thin width (R → 0) would ask
    // for rows without end, so r is held to the grid's bound.
    const std::uint32_t r = frame::grid_rows(f.h, 1.5 * R, n + 1);
    const double lw = num::max(0.12 * f.u, 0.5), q = 0.12 * f.bs;
    const double L = 0.18 + 0.25 * f.intensity, P = std::pow(pulse(f), 2.5);
    const Color edge = at_alpha(line, 179 / 255.0);
    for (std::uint32_t k = 0; k <= r; ++k) {
        const double y = 1.5 * R * k;
        // Skips rows whose top corner, at y - R, is already below the frame. The row count is only
        // an upper bound, so this test does the exact cut.
        if (y > f.h + R) continue;
        for (std::uint32_t j = 0; j <= n; ++j) {
            // Odd rows shift by half a cell to interlock. With 9 columns on a width of 1920, R is
            // about 137 and the step about 238; cell 9 of an even row lies at 2138, past the limit
            // of 2039, and is skipped.
            const double x = step_x * j + (k % 2 == 1 ? step_x / 2 : 0);
            if (x > f.w + step_x / 2) continue;
            scene::Path hex;
            for (int v = 0; v < 6; ++v) {
                // Starting at -90 degrees puts the first corner straight up, which is what the row
                // and column spacing above relies on.
                const double angle = (-90 + 60 * v) * kPi / 180;
                frame::add_point(hex, {x + R * std::cos(angle), y + R * std::sin(angle)});
            }
            hex.close();
            frame::stroke(s, lw, edge, hex);
            // Each cell runs the same cycle from its own hashed starting point, so fills appear
            // scattered over the lattice. A full cycle takes 1 / 0.12, about 8.3, units of f.bs.
            const double e = frame::fract(q + hash01(311.7 * 3.1 * k + 127.1 * j + 13));
            if (e < 0.18) {
                // A cell is lit for the first 18 % of its cycle: t jumps to 1 at the start and
                // falls to 0 by the end. At e = 0.09 it is 0.5, half strength.
                const double t = 1 - e / 0.18;
                const double a = clamp01(L * t + 0.1 * P * t);
                if (a > 0) frame::fill(s, at_alpha(fill, a), hex);
            }
        }
    }
    vignette(s, bg_bot, f.w, f.h, 0.55);
}

// ---- MeshDrift -----------------------------------------------------------------------------------------------

void draw_mesh_drift(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color base = col(ctx, "base");
    const Color cycle[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
    // The flat base goes down before the layer opens, so the blobs brighten it; the vignette later
    // returns the edges to the same colour.
    frame::fill(s, base, Rect{0, 0, f.w, f.h});
    open_screen(s, f);
    const std::uint32_t n = count(ctx, "blobs", 1, 12);
    const double q = 0.15 * f.bs, a = clamp01(0.22 + 0.22 * f.intensity), p = pulse(f);
    const double G = 1 + 0.05 * p * p;
    for (std::uint32_t idx = 0; idx < n; ++idx) {
        const double i = idx;
        // Colours lie on the cycle colA → colB → colC → colA.
        const Color c = frame::palette_cycle(cycle, h(i, 2181.9));
        // The radius is taken from the frame's longer side, 0.22 to 0.38 of it, so the blobs
        // overlap broadly and read as one mesh rather than separate spots.
        const double r = G * (0.22 + 0.16 * h(i, 1558.5)) * f.mx;
        const double alpha = 2 * i + q * (0.6 + 0.8 * h(i, 1246.8));
        const double o = f.mn * (0.06 + 0.08 * h(i, 935.1));
        // Centres start in the middle half of the frame and circle there by a small offset o. The
        // vertical phase runs at 0.8 of the horizontal one, so the path is a slowly changing loop
        // and not a plain circle.
        const double x = f.w * (0.25 + 0.5 * h(i, 311.7)) + o * std::cos(alpha);
        const double y = f.h * (0.25 + 0.5 * h(i, 623.4)) + o * std::sin(0.8 * alpha);
        // At half radius the alpha is 0.45 a, slightly under the 0.5 a of a straight fade, which
        // softens the outer part.
        const scene::ColorStop stops[] = {
            {0.0f, at_alpha(c, a)}, {0.5f, at_alpha(c, num::min(0.45 * a, 1.0))}, {1.0f, at_alpha(c, 0)}};
        radial_blob(s, stops, x, y, r);
    }
    s.pop_layer();
    vignette(s, base, f.w, f.h, 0.45);
}

// ---- RisingBars ------------------------------------------------------------------------------------------------

void draw_rising_bars(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color col_a = col(ctx, "colA"), col_b = col(ctx, "colB"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    const std::uint32_t n = count(ctx, "bars", 2, 48);
    const double d = f.w / n, bw = 0.62 * d, yb = 0.985 * f.h, Hm = 0.34 * f.h;
    const double theta = 2 * kPi * 0.5 * f.bs, p = pulse(f), P = p * p;
    const double B = clamp01(0.4 + 0.4 * f.intensity), rg = (0.7 + 0.2 * P) * bw;
    for (std::uint32_t idx = 0; idx < n; ++idx) {
        const double i = idx;
        // A travelling wave between 0.6 and 1: the 0.4 i offset makes each bar breathe a little
        // out of step with the last.
        const double e = 0.6 + 0.4 * (0.5 + 0.5 * std::sin(theta + 0.4 * i));
        // The beat term only adds, so bars hop upwards on the beat and settle back. For hashes in
        // 0..1, phi stays between 0.15 and 0.93, which puts the bars at about 5 % to 32 % of the
        // frame's height.
        const double phi =
            num::clamp(e * (0.25 + 0.6 * h(i, 311.7)) + 0.08 * P * (0.3 + 0.7 * h(i, 623.4)), 0.05, 1.0);
        const double H = num::max(Hm * phi, 2.0), yt = yb - H, x = d * (i + 0.5);
        const Color c = frame::mix8(col_a, col_b, num::min(i / n, 1.0));
        // Bars are strongest at the top and fade to 0.18 B at the footer line. The corner radius
        // is capped at half the shorter side because a bar may be only 2 high.
        frame::fill(s, v_gradient(yt, yb, {{0.0f, at_alpha(c, B)}, {1.0f, at_alpha(c, 0.18 * B)}}),
                    scene::RoundedRect::make(Rect{x - bw / 2, yt, x + bw / 2, yb},
                                             num::min(0.28 * bw, 0.5 * num::min(bw, H))));
        if (rg > 0.3) bg_kit::soft_dot(s, c, x, yt, rg, 0.3 * B);
    }
    // Drawn after the bars so the footer line crosses over their rounded lower corners and gives
    // them a common ground.
    frame::stroke(s, num::max(0.15 * f.u, 1.0), at_alpha(col_a, 77 / 255.0), scene::Line{{0, yb}, {f.w, yb}});
    vignette(s, bg_bot, f.w, f.h, 0.4);
}

// ---- Horizon ------------------------------------------------------------------------------------------------------

void draw_horizon(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const Color sky = col(ctx, "sky"), ground = col(ctx, "ground"), line = col(ctx, "line");
    // The horizon sways 1.2 % of the height around 0.6. Sky, ground, glow and line all take their
    // position from Y, so they move together and no seam opens between the two halves.
    const double Y = f.h * (0.6 + 0.012 * std::sin(2 * kPi * 0.3 * f.bs));
    const double p = pulse(f), P = p * p, sigma = 0.5 + 0.5 * std::sin(2 * kPi * f.bs);
    frame::fill(s, v_gradient(0, Y, {{0.0f, frame::darken(sky, 0.4)}, {1.0f, frame::mix8(sky, line, 0.25)}}),
                Rect{0, 0, f.w, Y});
    frame::fill(s, v_gradient(Y, f.h, {{0.0f, frame::mix8(ground, line, 0.12)}, {1.0f, frame::darken(ground, 0.5)}}),
                Rect{0, Y, f.w, f.h});
    open_screen(s, f);
    const double hb = 0.16 * f.h * (1 + 0.1 * P);
    frame::fill(s,
                v_gradient(Y - hb, Y + hb,
                           clear_peak_clear(line, clamp01(0.18 + 0.18 * f.intensity * sigma + 0.12 * P))),
                Rect{0, Y - hb, f.w, Y + hb});
    frame::stroke(s, num::max(0.22 * f.u, 1.0) * (1 + 0.3 * P), at_alpha(line, num::min(0.6 + 0.4 * P, 1.0)),
                  scene::Line{{0, Y}, {f.w, Y}});
    const double glow = 0.3 * f.w * (1 + 0.08 * P);
    // On a canvas no more than about one unit wide the glow would shrink to nearly nothing, so it
    // is left out.
    if (glow > 0.3) bg_kit::soft_dot(s, line, f.w / 2, Y, glow, 0.1 + 0.1 * f.intensity * sigma);
    s.pop_layer();
    vignette(s, frame::darken(ground, 0.6), f.w, f.h, 0.5);
}

namespace {

// Each row joins a member's description, its settings and its draw. Nothing else checks that the
// three belong together, so a mismatched row would compile and have a draw ask for keys its
// settings lack. The row order is the order members() hands out.
constexpr BackgroundMember kMembers[] = {
    {kSweepMeta, kSweepSettings, draw_slide_sweep},
    {kGlassMeta, kGlassSettings, draw_glass_panels},
    {kDotsMeta, kDotsSettings, draw_dot_matrix},
    {kRibbonMeta, kRibbonSettings, draw_ribbon_waves},
    {kBlockMeta, kBlockSettings, draw_iso_blocks},
    {kBeamMeta, kBeamSettings, draw_beam_diagonals},
    {kHexMeta, kHexSettings, draw_hex_lattice},
    {kMeshMeta, kMeshSettings, draw_mesh_drift},
    {kBarMeta, kBarSettings, draw_rising_bars},
    {kHorizonMeta, kHorizonSettings, draw_horizon},
};

}  // namespace

// The span refers to the constant table above, which lives as long as the program, so callers may
// keep it without copying.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_corporate
