/*
 * Draws ten faint clock and progress widgets, each with its own function, settings table and
 * registry row. A drawing function wraps the context in FrameValues, reads its settings, works out
 * a box or an edge strip, paints the shapes and then, where the settings allow it, the time. No
 * function keeps state between frames; motion comes from the frame number through sines and from
 * hashes of an index. Layers pushed for clipping or blending are popped in the same function,
 * before any drawing that must escape them. The registry table at the end ties metadata, fields
 * and function together.
 */
#include "component/time_visuals/tvpack_ambient.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "component/push_blend.h"
#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_ambient {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kFaintArc, kDimOrb, kEdgeGlow, kGhost, kBreathing, kMote, kHalo, kShadow, kMeter, kWhisper };

constexpr std::string_view kCategory = "Ambient";

constexpr std::string_view kCalmDreamy[] = {"mood:calm", "mood:dreamy", "energy:low", "format:music",
                                            "format:podcast"};
constexpr std::string_view kWarmDreamy[] = {"mood:warm", "mood:dreamy", "energy:low", "format:music",
                                            "format:podcast"};
constexpr std::string_view kEdgeGlowTags[] = {"mood:calm",      "mood:dreamy", "energy:low", "format:music",
                                              "format:podcast", "topic:water"};
constexpr std::string_view kGhostTags[] = {"mood:mysterious", "mood:dreamy", "energy:low", "format:music",
                                           "format:podcast"};
constexpr std::string_view kMoteTags[] = {"mood:dreamy", "mood:nostalgic", "energy:low", "format:music",
                                          "format:podcast"};
constexpr std::string_view kDreamyCalm[] = {"mood:dreamy", "mood:calm", "energy:low", "format:music",
                                            "format:podcast"};
constexpr std::string_view kShadowTags[] = {"mood:mysterious", "mood:dark", "energy:low", "format:music",
                                            "format:podcast"};
constexpr std::string_view kWhisperTags[] = {"mood:calm", "mood:focused", "energy:low", "format:music",
                                             "format:podcast"};

// The rows stand in the order of the Index enumerators, which the registry table uses to look them
// up. A row moved here without its enumerator would give a widget another one's name and tags.
constexpr MetaRow kMeta[] = {
    {"tvam-faint-arc", "Faint Arc",
     "A whisper-thin quarter arc tucked in a corner, sweeping with the song; a micro timecode rides its tip.",
     kCategory, "#a5b4fc", kCalmDreamy},
    {"tvam-dim-orb", "Dim Orb",
     "A soft glowing orb that arcs from dim to bright at the song's midpoint and back, a tiny clock beneath.",
     kCategory, "#fcd34d", kWarmDreamy},
    {"tvam-edge-glow", "Edge Glow",
     "A soft gradient glow creeps along the bottom edge with progress; a ghost clock floats at its leading front.",
     kCategory, "#7dd3fc", kEdgeGlowTags},
    {"tvam-ghost-numerals", "Ghost Numerals",
     "A large, very low-alpha timecode that haunts the lower frame on a screen blend — present but barely there.",
     kCategory, "#cbd5e1", kGhostTags},
    {"tvam-breathing-line", "Breathing Line",
     "A short horizontal line breathes longer and shorter on a slow cycle; its maximum reach is pinned to progress.",
     kCategory, "#c4b5fd", kCalmDreamy},
    {"tvam-mote-clock", "Mote Clock",
     "A handful of drifting dust-motes loosely orbit a small timecode on slow deterministic paths.", kCategory,
     "#bef264", kMoteTags},
    {"tvam-halo-ring", "Halo Ring",
     "A faint double ring whose gap quietly closes as the song completes; the time rests in the middle.", kCategory,
     "#a5f3fc", kDreamyCalm},
    {"tvam-shadow-time", "Shadow Time",
     "The clock rendered as a soft dark shadow only — readable over light backgrounds, ethereal over dark.",
     kCategory, "#1e293b", kShadowTags},
    {"tvam-gradient-meter", "Gradient Meter",
     "A vertical edge strip whose soft gradient height equals progress — no hard edges — with the time beside it.",
     kCategory, "#f0abfc", kDreamyCalm},
    {"tvam-whisper-ticks", "Whisper Ticks",
     "Sparse minute ticks along the bottom; passed ticks dim, a slow now-tick pulses, remaining time sits at the "
     "right.",
     kCategory, "#94a3b8", kWhisperTags},
};

constexpr ::schema::Choice kEdges[] = {{"bottom", "Bottom"}, {"top", "Top"}};
constexpr ::schema::Choice kSides[] = {{"left", "Left"}, {"right", "Right"}};

// Fixes the key "size" and a step of 1, so the drawing functions can read the same key whatever
// the label says (Glow height, Max width, Strip width).
constexpr FieldRow size_row(std::string_view label, std::string_view group, double def, double lo, double hi) {
    return slider_row("size", label, group, def, lo, hi, 1);
}
// The defaults suit most widgets; the ghost numerals pass their own range of 0.05 to 0.6 in steps
// of 0.01, because they need finer control at very low opacity.
constexpr FieldRow opacity_row(double def, std::string_view label = "Opacity", double lo = 0.1, double hi = 1,
                               double step = 0.05) {
    return slider_row("opacity", label, "Colors", def, lo, hi, step);
}
constexpr FieldRow text_row(std::string_view label = "Text", std::string_view def = "#e2e8f0") {
    return color_row("textColor", label, def);
}

// The keys in these tables are the strings the drawing functions ask for, so renaming one means
// changing both places. The numbers of a size row are default, minimum and maximum.
constexpr FieldRow kFaintArcFields[] = {
    position_row("bottom-right"),
    size_row("Size", "Layout", 200, 90, 460),
    color_row("trackColor", "Track", "#52525b"),
    color_row("arcColor", "Arc", "#a5b4fc"),
    text_row(),
    opacity_row(0.45),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kDimOrbFields[] = {
    position_row("bottom-right"),
    size_row("Size", "Layout", 170, 80, 420),
    color_row("orbColor", "Orb", "#fcd34d"),
    color_row("coreColor", "Core", "#fffbeb"),
    text_row(),
    opacity_row(0.55, "Peak opacity"),
    font_row("poppins"),
    show_text_row(),
};
// Has an edge instead of a position: the glow spans the frame's width and is not placed as a box.
constexpr FieldRow kEdgeGlowFields[] = {
    select_row("edge", "Edge", "bottom", kEdges, "Layout"),
    size_row("Glow height", "Layout", 90, 30, 240),
    color_row("glowColor", "Glow", "#7dd3fc"),
    text_row(),
    opacity_row(0.4),
    font_row("montserrat"),
    show_text_row(),
};
// There is neither a position nor a show-text row, since the numerals are the whole widget and are
// moved only vertically, by a percentage of the frame height.
constexpr FieldRow kGhostFields[] = {
    size_row("Size", "Type", 200, 80, 520),
    font_row("anton"),
    text_row("Numerals"),
    opacity_row(0.18, "Opacity", 0.05, 0.6, 0.01),
    slider_row("yOffset", "Vertical", "Layout", 30, -45, 45, 1),
};
constexpr FieldRow kBreathingFields[] = {
    position_row("bottom-center"),
    size_row("Max width", "Layout", 320, 120, 640),
    color_row("lineColor", "Line", "#c4b5fd"),
    text_row(),
    opacity_row(0.5),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kMoteFields[] = {
    position_row("bottom-right"),
    size_row("Size", "Layout", 200, 90, 460),
    slider_row("motes", "Mote count", "Layout", 7, 3, 16, 1),
    color_row("moteColor", "Motes", "#bef264"),
    text_row(),
    opacity_row(0.5),
    font_row("montserrat"),
};
constexpr FieldRow kHaloFields[] = {
    position_row("bottom-right"),
    size_row("Size", "Layout", 180, 80, 440),
    color_row("ringColor", "Rings", "#a5f3fc"),
    text_row(),
    opacity_row(0.45),
    font_row("poppins"),
    show_text_row(),
};
// Offers no text colour, because the clock is painted only as copies in the shadow colour.
constexpr FieldRow kShadowFields[] = {
    position_row("bottom-right"),
    size_row("Size", "Type", 64, 24, 200),
    font_row("oswald"),
    color_row("shadowColor", "Shadow", "#0f172a"),
    opacity_row(0.4),
    slider_row("spread", "Softness", "Colors", 0.5, 0, 1, 0.05),
    toggle_row("centiseconds", "Centiseconds", false),
};
constexpr FieldRow kMeterFields[] = {
    select_row("side", "Side", "left", kSides, "Layout"),
    size_row("Strip width", "Layout", 60, 16, 160),
    color_row("meterColor", "Meter", "#f0abfc"),
    text_row(),
    opacity_row(0.4),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kWhisperFields[] = {
    select_row("edge", "Edge", "bottom", kEdges, "Layout"),
    slider_row("maxTicks", "Max ticks", "Layout", 24, 6, 60, 1),
    color_row("tickColor", "Ticks", "#94a3b8"),
    color_row("nowColor", "Now tick", "#e2e8f0"),
    text_row("Text", "#cbd5e1"),
    opacity_row(0.45),
    font_row("montserrat"),
};

// ---- Drawing helpers --------------------------------------------------------------------------

constexpr double kMargin = 0.05;

// The quarter arc: 49 points from −3π/4 (up and to the left) to the absolute angle `end`.
scene::Path arc_path(double cx, double cy, double r, double end) {
    // The start angle and the 48 segments are fixed, so a short sweep gets the same number of
    // points as the full quarter. The path stays open; closing it would add a chord.
    return polyline(arc_points(cx, cy, r, -3 * kPi / 4, end, 48), false);
}

// `opacity` clamped to [0, 1].
double opacity(const FrameValues& f) { return num::clamp(f.num("opacity"), 0.0, 1.0); }

// A one-line text in the member's font.
text::Layout set(const FrameValues& f, const std::string& s, text::Align align, double size, double spacing,
                 double max_width, double line_height = 1) {
    // The parameter order differs from lay_out: here the spacing comes before the width and the
    // line height is last, so that it can default to 1.
    return f.lay_out(s, align, size, line_height, spacing, max_width);
}

// A centre-aligned text centred on x = c (translated by c − M/2).
void draw_on(scene::Scene& scene, const text::Layout& t, double c, double top, double max_width,
             const scene::Color& color) {
    draw_centred(scene, t, c, top, max_width, color, WideLine::AtStart);
}

// A glow filling the circle (cx, cy, r) from its centre outwards.
void glow(scene::Scene& scene, double cx, double cy, double r, scene::ColorStops stops) {
    fill(scene, radial(cx, cy, r, std::move(stops)), scene::Circle{{cx, cy}, r});
}

// sin(2π·frame/(n·B)): a breath of n beats.
double breath(const FrameValues& f, double n) { return std::sin(kTau * f.ctx.frame / (n * f.F)); }

// The elapsed clock laid out centred with measure s and centred on the
// point (cx, cy); its letter spacing is `spacing` × the font size.
void clock_in_middle(scene::Scene& scene, const FrameValues& f, double cx, double cy, double s, double size,
                     double spacing, const scene::Color& c) {
    // The same s serves as the layout's width and as the centring measure; the two must agree or
    // the line shifts sideways. Half the laid-out height is taken off to turn the centre into a
    // top edge.
    const auto t = set(f, m_ss(f.ctx.t), text::Align::Center, size, spacing * size, s);
    draw_on(scene, t, cx, cy - t.height / 2.0, s, c);
}

}  // namespace

// ---- Faint arc -----------------------------------------------------------------------------------

void draw_faint_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size"), o = opacity(f);
    const auto at = f.box(s, s, kMargin);
    // The stroke is at least 1 wide: at size 200 it is 2.4, while below a size of about 83 the
    // floor takes over.
    const double cx = at.x + s / 2, cy = at.y + s / 2, r = 0.42 * s, w = num::max(0.012 * s, 1.0);
    const scene::Color arc = f.col("arcColor");

    // The track runs the full quarter at 0.4 of the opacity and is painted first, so the brighter
    // arc covers its swept part.
    stroke(scene, at_alpha(f.col("trackColor"), 0.4 * o), w, arc_path(cx, cy, r, -kPi / 4));
    // Maps f.p from 0 to 1 onto −135° to −45° over the top; f.p = 0.5 gives −90°, straight up.
    const double th = -3 * kPi / 4 + f.p * kPi / 2;
    stroke(scene, at_alpha(arc, o), w, arc_path(cx, cy, r, th));
    const auto tip = polar(cx, cy, r, th);
    // The outer stop is the arc colour at zero alpha, not another colour, so the glow fades
    // without changing hue.
    glow(scene, tip.x, tip.y, 0.08 * s, {{0.0f, at_alpha(arc, 0.7 * o)}, {1.0f, at_alpha(arc, 0)}});

    if (!f.show_text) return;
    const double fs = 0.1 * s;
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.04 * fs, s);
    // Follows the tip, kept inside the widget's box (its far side wins for a text larger than the box).
    const double tx = num::clamp(tip.x - t.width / 2.0, at.x, at.x + s - t.width);
    const double ty = num::clamp(tip.y + 0.4 * t.height, at.y, at.y + s - t.height);
    draw_text(scene, t, boxed_x(t, tx, s), ty, at_alpha(f.col("textColor"), o));
}

// ---- Dim orb -------------------------------------------------------------------------------------

void draw_dim_orb(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size"), o = opacity(f);
    const auto at = f.box(s, s, kMargin);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.4 * s;
    // Brightness follows half a sine wave: with the default opacity of 0.55 it is about 0.14 at
    // f.p = 0, 0.55 at 0.5 and about 0.14 again at 1. The inner max stops a negative sine from
    // pulling it below the 0.25 base.
    const double b = num::clamp(o * (0.25 + 0.75 * num::max(std::sin(kPi * f.p), 0.0)), 0.0, 1.0);
    // Swells and shrinks both glows by 4% over four beats.
    const double k = 1 + 0.04 * breath(f, 4);
    const scene::Color orb = f.col("orbColor");

    // The wide halo goes down first and the core on top. At size 170 the core radius is 37.4 and
    // the halo's 89.8, before the breath is applied.
    glow(scene, cx, cy, 2.4 * (0.22 * s) * k,
         {{0.0f, at_alpha(orb, 0.5 * b)}, {0.55f, at_alpha(orb, 0.18 * b)}, {1.0f, at_alpha(orb, 0)}});
    glow(scene, cx, cy, 0.22 * s * k, {{0.0f, at_alpha(f.col("coreColor"), b)}, {1.0f, at_alpha(orb, 0.3 * b)}});

    if (!f.show_text) return;
    const double fs = 0.11 * s;
    // The clock starts 2.6 core radii below the centre. The halo reaches at most 2.4 · 1.04, about
    // 2.5, so it stays clear of the digits even at its fullest breath.
    draw_on(scene, set(f, m_ss(ctx.t), text::Align::Center, fs, 0.06 * fs, s), cx, cy + 2.6 * (0.22 * s), s,
            at_alpha(f.col("textColor"), 0.8 * o));
}

// ---- Edge glow -----------------------------------------------------------------------------------

void draw_edge_glow(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size"), o = opacity(f);
    const bool top = f.str("edge") == "top";
    const double F = num::max(f.W, 1.0) * f.p;
    // y0 and y1 bound the strip from top to bottom, while ye is the frame edge where the glow is
    // strongest and yi the inner side where it ends. Keeping the pairs apart lets one gradient
    // serve both edges.
    const double y0 = top ? 0 : f.H - s, y1 = top ? s : f.H, ye = top ? 0 : f.H, yi = top ? s : f.H - s;
    const scene::Color c = f.col("glowColor");

    // Cuts the glow off at the front F, so the full-width fill below shows only up to there. The
    // layer has to be popped before the clock is drawn, or the clock would be clipped too.
    push_clip(scene, scene::Rect{0, y0, num::max(F, 0.0), y1});
    fill(scene, linear(0, ye, 0, yi, {{0.0f, at_alpha(c, o)}, {1.0f, at_alpha(c, 0)}}), scene::Rect{0, y0, f.W, y1});
    // The bright front is 18% of the width, but no longer than the distance covered: with f.W =
    // 1920 it is 345.6, yet only 192 while F is 192, so it starts at the left edge.
    const double L = num::min(0.18 * f.W, num::max(F, 1.0));
    fill(scene, linear(F - L, 0, F, 0, {{0.0f, at_alpha(c, 0)}, {1.0f, at_alpha(c, 0.45 * o)}}),
         scene::Rect{F - L, y0, F, y1});
    scene.pop_layer();

    if (!f.show_text) return;
    const double fs = num::clamp(0.4 * s, 14.0, 60.0);
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.06 * fs, f.W);
    // Keeps the clock 12 behind the front, and 12 from the left edge while the front is still too
    // close. The upper bound is itself held at 12 or more, so the range stays valid for a text
    // wider than the frame.
    const double tx = num::clamp(F - t.width - 12, 12.0, num::max(f.W - t.width - 12, 12.0));
    const double ty = top ? s - t.height - 8 : (f.H - s) + (s - t.height) / 2;
    // The text is 0.25 more opaque than the glow it sits on, capped at 1: the default 0.4 becomes
    // 0.65.
    draw_text(scene, t, boxed_x(t, tx, f.W), ty, at_alpha(f.col("textColor"), num::min(o + 0.25, 1.0)));
}

// ---- Ghost numerals ------------------------------------------------------------------------------

void draw_ghost_numerals(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double size = f.num("size");
    // The spacing is negative and scales with the size, −6 at the default 200, which draws the big
    // digits closer together.
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, size, -0.03 * size, f.W, 0.9);
    // The layer's opacity and the screen mix make the numerals faint, not their own alpha.
    util::push_blend(scene, scene::Mix::Screen, static_cast<float>(opacity(f)), f.W, f.H);
    // Drawing at x = 0 still centres the numerals, because the layout is centre-aligned within
    // f.W. Vertically the text's middle sits at half the height plus the offset: with f.H = 1080
    // and an offset of 30 that is 540 + 324 = 864.
    draw_text(scene, t, 0, 0.5 * f.H + (f.num("yOffset") / 100) * f.H - 0.5 * t.height, f.col("textColor"));
    scene.pop_layer();
}

// ---- Breathing line ------------------------------------------------------------------------------

void draw_breathing_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double l = num::max(f.num("size"), 20.0), o = opacity(f);
    const double fs = num::clamp(0.06 * l, 12.0, 40.0);
    // With the text off, the empty layout stands in and its height is not used: hb becomes 0 and
    // the box shrinks to the 4 that hold the line.
    const auto t = f.show_text ? set(f, m_ss(ctx.t), text::Align::Center, fs, 0.06 * fs, f.W) : text::Layout{};
    const double hb = f.show_text ? t.height + 12.0 : 0.0;
    const auto at = f.box(l, hb + 4, kMargin);
    // The line lies in the middle of the box's lowest 4, under the clock and a gap of 12.
    const double N = at.x + l / 2, O = at.y + hb + 2;
    // The reach grows with f.p but starts at 5% of the full width: for 320 it is 16 at f.p = 0 and
    // 160 at 0.5.
    const double M = num::max(l * f.p, 0.05 * l);
    const scene::Color c = f.col("lineColor");

    line(scene, at_alpha(c, 0.25 * o), 1, N - M / 2, O, N + M / 2, O);
    // Half the bright line's length swings between 55% and 100% of half the reach over five beats.
    // With a reach of 160 that is 44 to 80, so it does not pass the ends of the faint guide drawn
    // above.
    const double h = 0.5 * M * (0.55 + 0.45 * (1 + breath(f, 5)) / 2);
    line(scene, at_alpha(c, o), 2, N - h, O, N + h, O);

    if (f.show_text) draw_on(scene, t, N, at.y, f.W, at_alpha(f.col("textColor"), o));
}

// ---- Mote clock ----------------------------------------------------------------------------------

void draw_mote_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size"), o = opacity(f);
    // The upper limit of 16 matches the slider and bounds the loop even if a setting holds a
    // larger number.
    const std::uint32_t n = count(f.num("motes"), 1, 16);
    const auto at = f.box(s, s, kMargin);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    // Seconds since the first frame, so the drift has the same speed at any frame rate. The floor
    // of 1 avoids a division by zero.
    const double u = ctx.frame / num::max(static_cast<double>(ctx.fps), 1.0);
    const scene::Color c = f.col("moteColor");

    for (std::uint32_t k = 0; k < n; ++k) {
        const double i = k;
        // The hashes take only the mote's index, with a different factor or offset for each trait.
        // A mote therefore keeps its orbit, speed and brightness from frame to frame without
        // anything being stored.
        const double h1 = hash01(1.7 * i + 0.3), h2 = hash01(2.3 * i + 1.1), h3 = hash01(3.1 * i),
                     h4 = hash01(5.9 * i), h5 = hash01(0.7 * i), h6 = hash01(8.1 * i), h7 = hash01(4.4 * i);
        // For hashes from 0 to 1 the radius stays below 0.45 · 0.78 · 1.12, about 0.39 of the
        // size. With the glow of up to 0.072 added it still fits the half box of 0.5.
        const double rho = 0.45 * s * (0.18 + 0.6 * h1) * (1 + 0.12 * std::sin(u * 0.2 * (1 + h5) + i));
        const double d = h3 > 0.5 ? 1 : -1;
        // The hash h4 sets the starting angle. The speed lies between 0.04 and 0.1 turns per
        // second, so a round takes 25 down to 10 seconds, in the direction of d.
        const double th = kTau * h4 + d * u * (0.04 + 0.06 * h2) * kTau;
        // The vertical radius is 0.78 of the horizontal one, which flattens the orbit into an
        // ellipse.
        const double mx = cx + rho * std::cos(th), my = cy + 0.78 * rho * std::sin(th);
        const double rm = num::max(0.012 * s * (1 + h6), 1.0);
        const scene::Color mote = at_alpha(c, o * (0.3 + 0.5 * h7));
        glow(scene, mx, my, 3 * rm, {{0.0f, mote}, {1.0f, at_alpha(c, 0)}});
        disc(scene, mote, mx, my, rm);
    }

    clock_in_middle(scene, f, cx, cy, s, 0.11 * s, 0.06, at_alpha(f.col("textColor"), o));
}

// ---- Halo ring -----------------------------------------------------------------------------------

void draw_halo_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size"), o = opacity(f);
    const auto at = f.box(s, s, kMargin);
    const double cx = at.x + s / 2, cy = at.y + s / 2, Ro = 0.4 * s;
    // The gap starts at 32% of the outer radius and shrinks to nothing, while a 1% breath keeps
    // the inner ring moving. At size 180 the outer radius is 72 and the inner goes from about 49
    // to 72. The floor of 0.05 · s keeps the radius positive.
    const double ri = num::max(Ro - num::max(0.32 * Ro * (1 - f.p), 0.0) + 0.01 * Ro * breath(f, 5), 0.05 * s);
    const double w = num::max(0.01 * s, 1.0);
    const scene::Color c = f.col("ringColor");

    stroke(scene, at_alpha(c, 0.7 * o), w, scene::Circle{{cx, cy}, Ro});
    stroke(scene, at_alpha(c, o), w, scene::Circle{{cx, cy}, ri});
    // In the last tenth a band of light fades in around 85% of the radius: at f.p = 0.95 k is 0.5.
    // Centre and rim stay transparent, so the clock in the middle is not washed out.
    if (f.p > 0.9) {
        const double k = num::clamp((f.p - 0.9) / 0.1, 0.0, 1.0);
        glow(scene, cx, cy, Ro, {{0.0f, at_alpha(c, 0)}, {0.85f, at_alpha(c, 0.25 * o * k)}, {1.0f, at_alpha(c, 0)}});
    }

    if (f.show_text) clock_in_middle(scene, f, cx, cy, s, 0.13 * s, 0.04, at_alpha(f.col("textColor"), o));
}

// ---- Shadow time ---------------------------------------------------------------------------------

void draw_shadow_time(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double size = f.num("size"), o = opacity(f), softness = num::clamp(f.num("spread"), 0.0, 1.0);
    const std::string clock = flag(ctx.config, "centiseconds") ? m_ss_cc(ctx.t) : m_ss(ctx.t);
    const bool right = h_anchor(f.str("position")) == HAnchor::Right;
    // The same E is used as the layout's width and in the shift of x below. For an end-aligned
    // clock the two cancel out; with different values the text would leave its box.
    const double E = f32(f.W / 2);
    const auto t = set(f, clock, right ? text::Align::End : text::Align::Start, size, 0.04 * size, E);
    // The box takes the laid-out text's own size, so the layout has to come first.
    const auto at = f.box(t.width, t.height, kMargin);
    // An end-aligned line's right edge falls on the right of the text's own box.
    const double x = right ? at.x + t.width - E : at.x;
    // Pb is the base offset and P the furthest one, 1 to 3 times as large depending on the
    // softness. Size 64 and softness 0.5 give 3.2 and 6.4.
    const double Pb = num::max(0.05 * size, 1.0), P = Pb * (1 + 2 * softness);
    const scene::Color c = f.col("shadowColor");

    // Four copies step down and to the right, each fainter than the last, which imitates a blur.
    // At opacity 0.4 their alphas are 0.0825, 0.065, 0.0475 and 0.03.
    for (int j = 1; j <= 4; ++j) {
        const double k = j / 4.0;
        draw_text(scene, t, x + k * P, at.y + k * P, at_alpha(c, 0.25 * o * (1 - 0.7 * k)));
    }
    // The strongest copy comes last, near the text's true place, and gives the digits a readable
    // core: alpha 0.24 at opacity 0.4.
    draw_text(scene, t, x + 0.6 * Pb, at.y + 0.6 * Pb, at_alpha(c, 0.6 * o));
}

// ---- Gradient meter ------------------------------------------------------------------------------

void draw_gradient_meter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double sw = num::max(f.num("size"), 4.0), op = opacity(f);
    const bool left = f.str("side") == "left";
    const double x0 = left ? 0 : f.W - sw, x1 = left ? sw : f.W;
    // The fill's top edge, which rises from the frame's bottom: f.p = 0.25 leaves it at three
    // quarters of the height. The max keeps it from dropping below the frame.
    const double yT = f.H - num::max(f.p * f.H, 0.0);
    const double edge = left ? 0 : f.W, inner = left ? sw : f.W - sw;
    const scene::Color c = f.col("meterColor");
    const scene::Rect strip{x0, yT, x1, f.H};

    push_clip(scene, strip);
    // The first gradient fades to nothing exactly at the moving top, so the level shows no hard
    // edge. The second adds light at the frame's side and fades towards the inner side.
    fill(scene, linear(0, f.H, 0, yT, {{0.0f, at_alpha(c, op)}, {1.0f, at_alpha(c, 0)}}), strip);
    fill(scene, linear(edge, 0, inner, 0, {{0.0f, at_alpha(c, 0.6 * op)}, {1.0f, at_alpha(c, 0)}}), strip);
    scene.pop_layer();

    if (!f.show_text) return;
    const double fs = num::clamp(0.5 * sw, 14.0, 48.0), M = f32(0.3 * f.W);
    const auto t = set(f, m_ss(ctx.t), left ? text::Align::Start : text::Align::End, fs, 0.04 * fs, M);
    // On the right the text is end-aligned in a block M wide, so the whole block is shifted to end
    // 10 before the strip. M must be the width used in the layout.
    const double tx = left ? sw + 10 : (f.W - sw) - 10 - M;
    // Centres the clock on the fill's top edge but keeps it 12 inside the frame. The upper bound
    // is held at 12 or more, so the range stays valid in a very low frame.
    const double ty = num::clamp(yT - t.height / 2.0, 12.0, num::max(f.H - t.height - 12, 12.0));
    draw_text(scene, t, tx, ty, at_alpha(f.col("textColor"), num::min(op + 0.3, 1.0)));
}

// ---- Whisper ticks -------------------------------------------------------------------------------

void draw_whisper_ticks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double o = opacity(f);
    const bool top = f.str("edge") == "top";
    // Ticks keep 6% of the width free on both sides: f.W = 1920 gives a margin of 115.2 and a
    // track of 1689.6.
    const double mW = 0.06 * f.W, L = num::max(f.W - 2 * mW, 1.0);
    // The ticks grow from the baseline towards the frame's middle: downwards at the top edge,
    // upwards at the bottom.
    const double yb = top ? 0.1 * f.H : 0.9 * f.H, dir = top ? 1 : -1, u = num::clamp(0.012 * f.H, 4.0, 18.0);

    // Whole minutes, whole minutes per tick and the candidate ticks; at most
    // n + 1 of them, whatever the duration.
    const double D = num::max(ctx.duration, 1.0);
    const std::uint64_t n = count(f.num("maxTicks"), 2, 60);
    const std::uint64_t T = num::max(num::sat<std::uint64_t>(std::ceil(D / 60)), std::uint64_t{1});
    // Division rounded up, written with the remainder so that no sum can overflow. 61 minutes with
    // 24 ticks give 61 / 24 = 2, remainder 13, so a step of 3 and 21 candidates.
    const std::uint64_t step = num::max(T / n + (T % n != 0 ? 1 : 0), std::uint64_t{1});
    const std::uint64_t candidates = num::max(T / step, std::uint64_t{1}) + 1;
    const scene::Color tick = f.col("tickColor");
    for (std::uint64_t i = 0; i < candidates; ++i) {
        const double si = static_cast<double>(i) * static_cast<double>(step) * 60;
        // Minutes were rounded up, so the last candidate can lie past the end. For 200 seconds T
        // is 4, and the tick at 240 is dropped after those at 0, 60, 120 and 180.
        if (si > D) break;
        const double at = num::min(1.0, si / D), x = mW + L * at;
        // The tiny tolerance lets a tick exactly at the current place count as passed despite
        // rounding. Passed ticks get 0.3 of the opacity, coming ones 0.7.
        line(scene, at_alpha(tick, at <= f.p + 0.000001 ? 0.3 * o : 0.7 * o), 1, x, yb, x, yb + dir * u);
    }

    // Turns the four-beat sine into 0 to 1. The now-tick uses it for both alpha and length, from
    // 2.2 to 3 times a normal tick.
    const double k = (breath(f, 4) + 1) / 2, x = mW + L * f.p;
    line(scene, at_alpha(f.col("nowColor"), o * (0.6 + 0.4 * k)), 1.6, x, yb, x, yb + dir * u * (2.2 + 0.8 * k));

    const double fs = num::clamp(0.02 * f.H, 12.0, 30.0), R = f32(0.2 * f.W);
    const auto t = set(f, minus(m_ss(remaining(ctx.t, ctx.duration))), text::Align::End, fs, 0.04 * fs, R);
    // Beyond the now-tick's furthest reach (3 u), so it never passes over a digit.
    const double ty = top ? yb + 3 * u + 6 : yb - 3 * u - t.height - 6;
    // The layout is end-aligned and R wide, so starting it at mW + L − R makes the text end level
    // with the last tick's limit.
    draw_text(scene, t, mW + L - R, ty, at_alpha(f.col("textColor"), num::min(o + 0.2, 1.0)));
}

namespace {

// Each entry joins metadata, fields and drawing function of one widget. The three must belong
// together: a function paired with another's fields would ask for keys that its table does not
// offer.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kFaintArc], kFaintArcFields, draw_faint_arc},
    {kMeta[kDimOrb], kDimOrbFields, draw_dim_orb},
    {kMeta[kEdgeGlow], kEdgeGlowFields, draw_edge_glow},
    {kMeta[kGhost], kGhostFields, draw_ghost_numerals},
    {kMeta[kBreathing], kBreathingFields, draw_breathing_line},
    {kMeta[kMote], kMoteFields, draw_mote_clock},
    {kMeta[kHalo], kHaloFields, draw_halo_ring},
    {kMeta[kShadow], kShadowFields, draw_shadow_time},
    {kMeta[kMeter], kMeterFields, draw_gradient_meter},
    {kMeta[kWhisper], kWhisperFields, draw_whisper_ticks},
};

}  // namespace

// The span refers to a table with static storage, so callers may keep it for the program's whole
// run.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_ambient
