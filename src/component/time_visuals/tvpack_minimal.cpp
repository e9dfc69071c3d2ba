/*
 * Draws ten small song-progress widgets and lists them, with their metadata and settings, in one
 * table that members() hands out. Each draw function returns at once on an empty canvas, then
 * builds a FrameValues from the context and takes its settings, the canvas size f.W by f.H and the
 * progress f.p from it. Corner-style widgets measure themselves first and ask f.box for a place,
 * while edge and rail widgets work from fractions of the canvas. Shapes are drawn back to front,
 * so faint tracks come before the bright progress on top. The functions keep no state between
 * frames, so a frame depends only on its context.
 */
#include "component/time_visuals/tvpack_minimal.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_minimal {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kHairline, kDotOrbit, kBracket, kTicker, kFraction, kPulseRing, kBaseline, kSideRail, kCounter, kEclipse };

// Each tag list holds one mood, one energy level and both formats. kCalmLow and kElegantLow serve
// three rows of kMeta each, so editing one of them retags three members; the other lists belong to
// one row each.
constexpr std::string_view kCalmLow[] = {"mood:calm", "energy:low", "format:music", "format:podcast"};
constexpr std::string_view kElegantLow[] = {"mood:elegant", "energy:low", "format:music", "format:podcast"};
constexpr std::string_view kFocusedMid[] = {"mood:focused", "energy:mid", "format:music", "format:podcast"};
constexpr std::string_view kCalmMid[] = {"mood:calm", "energy:mid", "format:music", "format:podcast"};
constexpr std::string_view kFocusedLow[] = {"mood:focused", "energy:low", "format:music", "format:podcast"};
constexpr std::string_view kDreamyLow[] = {"mood:dreamy", "energy:low", "format:music", "format:podcast"};

constexpr std::string_view kCategory = "Minimal";

// Rows must stand in the order of Index, because kMembers picks them by those enumerators.
// Swapping two rows here without swapping the enumerators still compiles, but gives a widget
// another one's id, name and tags.
constexpr MetaRow kMeta[] = {
    {"tvm-hairline", "Hairline",
     "A 1px full-width progress hairline at the frame edge, with a tiny timecode floating over the playhead.",
     kCategory, "#fafaf9", kCalmLow},
    {"tvm-dot-orbit", "Dot Orbit",
     "A single dot orbits a faint ring exactly once over the song, with the timecode resting in the center.",
     kCategory, "#e4e4e7", kCalmLow},
    {"tvm-bracket-corner", "Bracket Corner",
     "Elegant thin corner brackets frame a small timecode; the brackets gently breathe on the beat.", kCategory,
     "#fafaf9", kElegantLow},
    {"tvm-ticker-tape", "Ticker Tape",
     "A minimal ruler strip of tick marks; the current-time tick stands taller and carries the label.", kCategory,
     "#fbbf24", kFocusedMid},
    {"tvm-fraction", "Fraction",
     "Current over total as a stacked typographic fraction; the hairline divider doubles as a progress bar.",
     kCategory, "#fafaf9", kElegantLow},
    {"tvm-pulse-ring", "Pulse Ring", "A thin ring traces the song's progress as an arc, with a soft pulse on each beat.",
     kCategory, "#34d399", kCalmMid},
    {"tvm-baseline-dot", "Baseline Dot",
     "Ten tiny dots mark each tenth of the song and a sliding underline tracks progress; passed dots brighten.",
     kCategory, "#fafaf9", kFocusedLow},
    {"tvm-side-rail", "Side Rail",
     "A vertical progress rail on the edge with a small timecode chip sliding down as the song plays.", kCategory,
     "#60a5fa", kCalmLow},
    {"tvm-counterweight", "Counterweight",
     "Elapsed time at one end, remaining at the other, joined by a hairline whose balance point marks progress.",
     kCategory, "#fafaf9", kElegantLow},
    {"tvm-eclipse", "Eclipse",
     "Two thin overlapping circles; one slides across the other as the song plays — full eclipse means done.",
     kCategory, "#f5f5f4", kDreamyLow},
};

// The first string of each choice is the stored value that the drawing code compares with. "top"
// is tested in at_top and "left" in draw_side_rail; any other value falls to the bottom or the
// right, so renaming one here must be matched there.
constexpr ::schema::Choice kEdges[] = {{"bottom", "Bottom"}, {"top", "Top"}};
constexpr ::schema::Choice kSides[] = {{"left", "Left"}, {"right", "Right"}};

// Used by the three members that span the canvas width (hairline, ticker tape, counterweight) in
// place of a position row, since only their height on the canvas can be chosen.
constexpr FieldRow edge_row() { return select_row("edge", "Edge", "bottom", kEdges, "Layout"); }
// Only the label varies. The key stays "textColor", which is what the draw functions read, even
// where the label says "Current" or "Elapsed".
constexpr FieldRow text_row(std::string_view label = "Text") { return color_row("textColor", label, "#fafaf9"); }
// The value multiplies f.pulse in the draw functions, so 0 stops the beat motion altogether and 1
// gives its full reach.
constexpr FieldRow pulse_row(std::string_view label, double def) {
    return slider_row("pulse", label, "Motion", def, 0, 1, 0.05);
}
// The ring members' size slider.
constexpr FieldRow ring_size_row() { return slider_row("size", "Size", "Layout", 150, 70, 360, 1); }

// The keys in these field tables are the strings the matching draw function looks up, and the
// compiler does not check that the two agree. "size" changes meaning between members: here it is
// the text size, in the ring members the side of the square box, and in the baseline dot the width
// of the row.
constexpr FieldRow kHairlineFields[] = {
    edge_row(),
    slider_row("size", "Text size", "Type", 22, 12, 60, 1),
    font_row("montserrat"),
    color_row("trackColor", "Track", "#52525b"),
    color_row("fillColor", "Progress", "#fafaf9"),
    text_row(),
    show_text_row(),
};
constexpr FieldRow kDotOrbitFields[] = {
    position_row("bottom-right"),
    ring_size_row(),
    color_row("ringColor", "Ring", "#52525b"),
    color_row("dotColor", "Dot", "#e4e4e7"),
    text_row(),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kBracketFields[] = {
    position_row("bottom-right"),
    slider_row("size", "Text size", "Type", 30, 14, 80, 1),
    font_row("oswald"),
    color_row("bracketColor", "Brackets", "#fafaf9"),
    text_row(),
    color_row("dimColor", "Duration", "#a1a1aa"),
    pulse_row("Beat breath", 0.5),
    toggle_row("showDuration", "Show duration", true),
};
// The tick count is the number of gaps, not of lines: draw_ticker_tape draws one line more, so 40
// gives 41.
constexpr FieldRow kTickerFields[] = {
    edge_row(),
    slider_row("ticks", "Tick count", "Layout", 40, 12, 96, 1),
    slider_row("size", "Text size", "Type", 22, 12, 56, 1),
    font_row("oswald"),
    color_row("tickColor", "Ticks", "#71717a"),
    color_row("accent", "Active tick", "#fbbf24"),
    text_row(),
};
constexpr FieldRow kFractionFields[] = {
    position_row("bottom-right"),
    slider_row("size", "Text size", "Type", 40, 16, 100, 1),
    font_row("montserrat"),
    text_row("Current"),
    color_row("dimColor", "Total", "#a1a1aa"),
    color_row("accent", "Progress", "#fafaf9"),
};
constexpr FieldRow kPulseRingFields[] = {
    position_row("bottom-right"),
    ring_size_row(),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("accent", "Progress", "#34d399"),
    text_row(),
    font_row("poppins"),
    pulse_row("Beat pulse", 0.5),
    show_text_row(),
};
constexpr FieldRow kBaselineFields[] = {
    position_row("bottom-center"),
    slider_row("size", "Width", "Layout", 240, 120, 520, 1),
    color_row("dimColor", "Pending", "#52525b"),
    color_row("accent", "Passed", "#fafaf9"),
    text_row(),
    font_row("montserrat"),
    show_text_row(),
};
// This member has no show_text_row; its own showChip toggle hides the timecode, and draw_side_rail
// reads that flag straight from the config.
constexpr FieldRow kSideRailFields[] = {
    select_row("side", "Side", "right", kSides, "Layout"),
    slider_row("size", "Chip size", "Type", 22, 12, 50, 1),
    font_row("montserrat"),
    color_row("trackColor", "Rail", "#3f3f46"),
    color_row("accent", "Progress", "#60a5fa"),
    text_row(),
    toggle_row("showChip", "Show timecode chip", true),
};
constexpr FieldRow kCounterFields[] = {
    edge_row(),
    slider_row("size", "Text size", "Type", 24, 12, 60, 1),
    font_row("montserrat"),
    text_row("Elapsed"),
    color_row("dimColor", "Remaining", "#a1a1aa"),
    color_row("accent", "Balance", "#fafaf9"),
};
constexpr FieldRow kEclipseFields[] = {
    position_row("bottom-right"),
    ring_size_row(),
    color_row("fixedColor", "Fixed circle", "#52525b"),
    color_row("movingColor", "Moving circle", "#f5f5f4"),
    text_row(),
    font_row("montserrat"),
    pulse_row("Beat shimmer", 0.4),
    show_text_row(),
};

// ---- Drawing helpers --------------------------------------------------------------------------

// The progress arc: 65 points from twelve o'clock to the absolute angle `end`.
scene::Path arc_path(double cx, double cy, double r, double end) {
    // The path stays open, as closing it would stroke a chord from the arc's end back to twelve
    // o'clock. The segment count is fixed, so even a full circle turns by only about 5.6 degrees
    // per segment.
    return polyline(arc_points(cx, cy, r, -kPi / 2, end, 64), false);
}

// The widget sits at the top only for exactly "top".
bool at_top(const FrameValues& f, std::string_view key) { return f.str(key) == "top"; }

// A one-line text in the member's font with line height 1.
text::Layout set(const FrameValues& f, const std::string& s, text::Align align, double size, double spacing,
                 double max_width) {
    return f.lay_out(s, align, size, 1, spacing, max_width);
}

// A centred layout drawn with the box of its line at (left, top).
void draw_boxed(scene::Scene& scene, const text::Layout& layout, double left, double top, double max_width,
                const scene::Color& c) {
    // max_width has to be the width the layout was set with, because the centring happened inside
    // that width and boxed_x has to undo it. The callers here pass the same value to both.
    draw_text(scene, layout, boxed_x(layout, left, max_width), top, c);
}

// The edge strips' timecode: centred over xP, kept over the track from m to
// m + L (the track's end wins for a text wider than the track).
double over_track(double xP, double w, double m, double L) { return num::clamp(xP - w / 2, m, m + L - w); }

}  // namespace

// ---- Hairline ----------------------------------------------------------------------------------

void draw_hairline(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The edge decides both the line's height and the side the timecode hangs on, so that the text
    // always lies toward the middle of the canvas.
    const bool top = at_top(f, "edge");
    const double yL = top ? 0.08 * f.H : 0.92 * f.H;
    // The margins take 6% of the width on each side, and the floor of 1 keeps the track from
    // vanishing on a tiny canvas. With W = 1920, m is 115.2 and L is 1689.6, so at p = 0.5 the
    // playhead is at 960.
    const double m = 0.06 * f.W, L = num::max(f.W - 2 * m, 1.0), xP = m + f.p * L;
    const scene::Color fill_c = f.col("fillColor");

    line(scene, at_alpha8(f.col("trackColor"), 89), 1.0, m, yL, m + L, yL);
    line(scene, fill_c, 1.4, m, yL, xP, yL);
    line(scene, fill_c, 1.4, xP, yL - 5, xP, yL + 5);

    if (!f.show_text) return;
    const double size = f.num("size");
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, size, 0.04 * size, f.W);
    // The playhead mark reaches 5 past the line on both sides, so these offsets leave a gap of 6
    // below it at the top edge and 8 above it at the bottom edge. The layout is drawn from its
    // top, hence the height is subtracted in the second case.
    const double ty = top ? yL + 11 : yL - 13 - t.height;
    // On a 1920 wide canvas a text 60 wide would start at 85.2 when p = 0; over_track moves it to
    // 115.2, the start of the track. At the end of the song its right edge stops at 1804.8 in the
    // same way.
    draw_boxed(scene, t, over_track(xP, t.width, m, L), ty, f.W, f.col("textColor"));
}

// ---- Dot orbit ----------------------------------------------------------------------------------

void draw_dot_orbit(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.39 * s;

    stroke(scene, at_alpha8(f.col("ringColor"), 102), 1.0, scene::Circle{{cx, cy}, R});
    // Taking off a quarter turn puts the start at twelve o'clock instead of three, so p = 0 and p
    // = 1 both land at the top.
    const auto dot = polar(cx, cy, R, f.p * kTau - kPi / 2);
    // The dot swells and shrinks by 12%, one cycle every f.F frames. At size 150 the radius moves
    // between 3.96 and 5.04. Multiplying by kTau first makes the division a floating-point one, so
    // the motion does not step.
    const double r = num::max(0.03 * s * (1 + 0.12 * std::sin(kTau * ctx.frame / f.F)), 1.0);
    disc(scene, f.col("dotColor"), dot.x, dot.y, r);

    if (!f.show_text) return;
    const double fs = 0.17 * s;
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.02 * fs, s);
    draw_boxed(scene, t, cx - t.width / 2.0, cy - t.height / 2.0, s, f.col("textColor"));
}

// ---- Bracket corner ------------------------------------------------------------------------------

void draw_bracket_corner(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const std::string label =
        flag(ctx.config, "showDuration") ? pair(m_ss(ctx.t), m_ss(ctx.duration), true) : m_ss(ctx.t);
    const auto t = set(f, label, text::Align::Center, s, 0.06 * s, f.W);
    // The text must be laid out before the box can be sized. The padding is 0.7 * s on the left
    // and right but only 0.42 * s above and below: at s = 30 that adds 42 to the width and 25.2 to
    // the height.
    const double q = 0.7 * s, bw = 2 * q + t.width, bh = 1.2 * q + t.height;
    const auto at = f.box(bw, bh);

    // G pushes the brackets outward on the beat while the box and the text stay where they are, so
    // the timecode does not shake. At s = 30 with the slider at 0.5, a pulse of 1 moves each side
    // by 1.8.
    const double G = f.pulse(4) * f.num("pulse") * s * 0.12;
    // An arm never takes more than 1/2.5 of a side, so two arms on the same side cover at most 80%
    // of it and a gap remains between the corners. At s = 30 the uncapped length is 16.5.
    const double a = num::min(num::min(0.55 * s, bw / 2.5), bh / 2.5);
    const double w = num::max(0.05 * s, 1.0);
    const scene::Color c = f.col("bracketColor");
    const double X0 = at.x - G, Y0 = at.y - G, X1 = at.x + bw + G, Y1 = at.y + bh + G;
    line(scene, c, w, X0, Y0, X0 + a, Y0);
    line(scene, c, w, X0, Y0, X0, Y0 + a);
    line(scene, c, w, X1 - a, Y0, X1, Y0);
    line(scene, c, w, X1, Y0, X1, Y0 + a);
    line(scene, c, w, X0, Y1 - a, X0, Y1);
    line(scene, c, w, X0, Y1, X0 + a, Y1);
    line(scene, c, w, X1 - a, Y1, X1, Y1);
    line(scene, c, w, X1, Y1 - a, X1, Y1);

    draw_boxed(scene, t, at.x + (bw - t.width) / 2, at.y + (bh - t.height) / 2, f.W, f.col("textColor"));
}

// ---- Ticker tape ---------------------------------------------------------------------------------

void draw_ticker_tape(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const bool top = at_top(f, "edge");
    const double m = 0.06 * f.W, L = num::max(f.W - 2 * m, 1.0);
    // d points from the ruler toward the middle of the canvas. The tick lengths below are
    // multiplied by it, so one piece of code serves both edges.
    const double y0 = top ? 0.1 * f.H : 0.9 * f.H, d = top ? 1.0 : -1.0;
    const std::uint32_t n = count(f.num("ticks"), 2);

    const scene::Color tick = at_alpha8(f.col("tickColor"), 140);
    // The bound is inclusive so that the last tick closes the strip at m + L. L * i is already a
    // double, which keeps the division by n from truncating.
    for (std::uint32_t i = 0; i <= n; ++i) {
        const double xi = m + L * i / n;
        // Every fifth tick is longer, counted from the left end; with n = 40 that makes nine long
        // ticks, at 0, 5 and so on up to 40. If n is not a multiple of 5, the last tick is a short
        // one.
        line(scene, tick, 1.0, xi, y0, xi, y0 + d * (i % 5 == 0 ? 10.2 : 6));
    }
    // The active tick follows f.p smoothly and does not snap to the ruler, so it often stands
    // between two ticks.
    const double xA = m + f.p * L, yT = y0 + d * 19.2;
    line(scene, f.col("accent"), 1.6, xA, y0, xA, yT);

    const double size = f.num("size");
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, size, 0.04 * size, f.W);
    const double ty = top ? yT + 6 : yT - t.height - 6;
    draw_boxed(scene, t, over_track(xA, t.width, m, L), ty, f.W, f.col("textColor"));
}

// ---- Fraction ------------------------------------------------------------------------------------

void draw_fraction(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    // Only a right-hand position aligns the lines at their ends; left and centre positions both
    // align them at their starts.
    const bool end = h_anchor(f.str("position")) == HAnchor::Right;
    const text::Align align = end ? text::Align::End : text::Align::Start;
    const double M = 0.4 * f.W;
    const auto num_t = set(f, m_ss(ctx.t), align, s, 0, M);
    const auto den_t = set(f, m_ss(ctx.duration), align, 0.6 * s, 0, M);
    // The box is as wide as the wider line, which also sets the divider's length. At s = 40 the
    // gap g is 7.2, used once above and once below the divider, hence 2 * g in the box height.
    const double bw = num::max(num_t.width, den_t.width), g = 0.18 * s;
    const auto at = f.box(bw, 2 * g + num_t.height + den_t.height);
    // End-aligned lines end at the box's right edge, start-aligned ones begin at its left.
    const double tx = end ? ended_x(at.x + bw, M) : at.x;
    const scene::Color dim = f.col("dimColor");

    draw_text(scene, num_t, tx, at.y, f.col("textColor"));
    const double yD = at.y + num_t.height + g;
    line(scene, at_alpha8(dim, 77), 1.2, at.x, yD, at.x + bw, yD);
    // Progress runs from left to right in both alignments. It lies over the faint full-width
    // divider, whose uncovered rest shows the time still to go.
    line(scene, f.col("accent"), 2.0, at.x, yD, at.x + f.p * bw, yD);
    draw_text(scene, den_t, tx, yD + g, dim);
}

// ---- Pulse ring ----------------------------------------------------------------------------------

void draw_pulse_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    // B joins the beat and the slider, and drives both the ring's growth and the glow. At size 150
    // with B = 0.5 the radius goes from 60 to 61.2.
    const double B = f.pulse(4) * f.num("pulse");
    const double R = 0.4 * s * (1 + 0.04 * B), u = num::max(0.025 * s, 1.5);
    const scene::Color accent = f.col("accent");

    stroke(scene, at_alpha8(f.col("trackColor"), 153), u, scene::Circle{{cx, cy}, R});
    const auto arc = arc_path(cx, cy, R, f.p * kTau - kPi / 2);
    // The wide glow goes under the sharp arc, so it shows only as a halo along the played part. At
    // B = 0.5 its alpha is 0.2, and below the threshold the stroke is skipped because it would
    // hardly be seen.
    if (B > 0.01) stroke(scene, at_alpha(accent, num::min(0.4 * B, 1.0)), 2.6 * u, arc);
    stroke(scene, accent, u, arc);

    if (!f.show_text) return;
    const double fs = 0.17 * s;
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.02 * fs, s);
    draw_boxed(scene, t, cx - t.width / 2.0, cy - t.height / 2.0, s, f.col("textColor"));
}

// ---- Baseline dot --------------------------------------------------------------------------------

void draw_baseline_dot(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double L = num::max(f.num("size"), 20.0);
    const double fs = 0.1 * L;
    // The text is set before the box is placed, since its height is part of the box. With text
    // off, the empty layout is never read, because block and the final draw both test f.show_text.
    const auto t = f.show_text ? set(f, m_ss(ctx.t), text::Align::Center, fs, 0.04 * fs, f.W) : text::Layout{};
    const double block = f.show_text ? t.height + 10.0 : 10.0;
    const double g = num::max(0.012 * L, 2.0);
    const auto at = f.box(L, 2 * g + block);

    const scene::Color dim = f.col("dimColor"), accent = f.col("accent");
    for (int i = 0; i < 10; ++i) {
        const double x = at.x + L * i / 9, y = at.y + g;
        // Ten dots leave nine gaps, so dot i lights when p reaches i/9. At p = 0.5 dots 0 to 4 are
        // lit (4/9 is 0.444) and dot 5 (0.556) is not; dot 0 is lit from the start. The small
        // tolerance lets a dot light even if rounding leaves p just under its threshold, which
        // matters most for the last one at p = 1.
        if (f.p + 0.000001 >= i / 9.0) {
            disc(scene, accent, x, y, g);
        } else {
            disc(scene, at_alpha8(dim, 179), x, y, 0.7 * g);
        }
    }
    const double yB = at.y + 2 * g + 6;
    line(scene, at_alpha8(dim, 102), 1.0, at.x, yB, at.x + L, yB);
    const double xP = at.x + f.p * L;
    // The underline is a short piece centred on the playhead and cut off at the ends of the row.
    // At L = 240 it is 38.4 long in mid-song and 19.2 at the very start and end.
    line(scene, accent, 2.0, num::max(xP - 0.08 * L, at.x), yB, num::min(xP + 0.08 * L, at.x + L), yB);

    if (f.show_text) draw_boxed(scene, t, at.x + (L - t.width) / 2, yB + 6, f.W, f.col("textColor"));
}

// ---- Side rail -----------------------------------------------------------------------------------

void draw_side_rail(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const bool left = f.str("side") == "left";
    const double xR = left ? 0.06 * f.W : 0.94 * f.W, yA = 0.14 * f.H, yB = 0.86 * f.H;
    const scene::Color accent = f.col("accent");

    line(scene, at_alpha8(f.col("trackColor"), 153), 1.4, xR, yA, xR, yB);
    // The rail covers the middle 72% of the height. With H = 1080 it runs from 151.2 to 928.8, so
    // at p = 0.25 the head is at 345.6.
    const double yP = yA + num::max(yB - yA, 1.0) * f.p;
    line(scene, accent, 2.0, xR, yA, xR, yP);
    disc(scene, accent, xR, yP, 3);

    if (!flag(ctx.config, "showChip")) return;
    const double size = f.num("size"), M = 0.2 * f.W;
    const auto t = set(f, m_ss(ctx.t), left ? text::Align::Start : text::Align::End, size, 0.04 * size, M);
    // Centred on the head, kept along the rail (the rail's foot wins for a text taller than the rail).
    const double ty = num::clamp(yP - t.height / 2.0, yA, yB - t.height);
    // The chip always lies on the inner side of the rail, 12 away from it. On the right the text
    // is end-aligned, so ended_x is needed to turn its right edge into a drawing position.
    draw_text(scene, t, left ? xR + 12 : ended_x(xR - 12, M), ty, f.col("textColor"));
}

// ---- Counterweight -------------------------------------------------------------------------------

void draw_counterweight(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const double yL = at_top(f, "edge") ? 0.1 * f.H : 0.9 * f.H;
    const double M = 0.25 * f.W, m = 0.06 * f.W;
    const auto elapsed = set(f, m_ss(ctx.t), text::Align::Start, s, 0.04 * s, M);
    const auto left = set(f, minus(m_ss(remaining(ctx.t, ctx.duration))), text::Align::End, s, 0.04 * s, M);
    const scene::Color dim = f.col("dimColor"), accent = f.col("accent");

    // Both texts use the height of the elapsed one, so they share the same top and stay level with
    // each other.
    const double ty = yL - elapsed.height / 2.0;
    draw_text(scene, elapsed, m, ty, f.col("textColor"));
    draw_text(scene, left, ended_x(f.W - m, M), ty, dim);

    // The line fills the space the two texts leave, so its ends move when a text changes width.
    // With W = 1920, s = 24 and texts 60 and 70 wide, it runs from 189.6 to 1720.4, and p = 0.5
    // puts the balance point at 955.
    const double Q = m + elapsed.width + 0.6 * s, R = f.W - m - left.width - 0.6 * s;
    line(scene, at_alpha8(dim, 102), 1.0, Q, yL, R, yL);
    const double X = Q + num::max(R - Q, 1.0) * f.p;
    line(scene, at_alpha8(accent, 217), 1.6, Q, yL, X, yL);

    const double k = 0.22 * s;
    // The triangle's tip rises slightly above the line and its base lies below it, so the line
    // appears to rest on it. At s = 24, k is 5.28 and the tip is about 1 above the line.
    const scene::Point fulcrum[] = {{X, yL - 0.2 * k}, {X - k, yL + k}, {X + k, yL + k}};
    fill(scene, accent, polyline(fulcrum, true));
}

// ---- Eclipse -------------------------------------------------------------------------------------

void draw_eclipse(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    // The circles sit above the middle of the box to leave room for the timecode, which starts at
    // 0.86 * s, below the circles' lowest point of about 0.73 * s.
    const double cx = at.x + s / 2, cy = at.y + 0.43 * s, r = 0.3 * s;

    stroke(scene, at_alpha8(f.col("fixedColor"), 179), 1.2, scene::Circle{{cx, cy}, r});
    // The beat changes only the moving circle's radius, by at most 6% for a pulse of 1, and the
    // floor of 0.1 keeps the radius positive.
    const double shimmer = num::max(1 + 0.06 * f.pulse(5) * f.num("pulse"), 0.1);
    // The distance between the centres shrinks from 2 * r to 0. At s = 150, r is 45: the circles
    // just touch at p = 0, are 45 apart at p = 0.5 and coincide at p = 1, apart from the shimmer.
    stroke(scene, f.col("movingColor"), 1.4, scene::Circle{{cx - 2 * r * (1 - f.p), cy}, r * shimmer});

    if (!f.show_text) return;
    const double fs = 0.11 * s;
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.04 * fs, s);
    draw_boxed(scene, t, cx - t.width / 2.0, at.y + 0.86 * s, s, f.col("textColor"));
}

namespace {

// The table stands below the draw functions because it names them. Index ties a row only to its
// metadata; the field table and the function are matched by hand, so a new member needs all three
// put together here.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kHairline], kHairlineFields, draw_hairline},
    {kMeta[kDotOrbit], kDotOrbitFields, draw_dot_orbit},
    {kMeta[kBracket], kBracketFields, draw_bracket_corner},
    {kMeta[kTicker], kTickerFields, draw_ticker_tape},
    {kMeta[kFraction], kFractionFields, draw_fraction},
    {kMeta[kPulseRing], kPulseRingFields, draw_pulse_ring},
    {kMeta[kBaseline], kBaselineFields, draw_baseline_dot},
    {kMeta[kSideRail], kSideRailFields, draw_side_rail},
    {kMeta[kCounter], kCounterFields, draw_counterweight},
    {kMeta[kEclipse], kEclipseFields, draw_eclipse},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_minimal
