/*
 * Draws ten quiet song-progress clocks and lists them, with their editor fields, in one table that
 * members() hands out. Each draw function returns at once on an empty canvas, then reads its
 * settings through FrameValues, works out a layout in fractions of the size setting or of the
 * frame, and paints from back to front. Song progress f.p drives the fills and sweeps, the frame
 * number drives the breathing, and ctx.t drives the printed time. Nothing is kept between frames,
 * so a frame is drawn from its DrawCtx alone.
 */
#include "component/time_visuals/tvpack_focus.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_focus {

namespace {

constexpr double kPi = std::numbers::pi;
// One full turn in radians. Angles here start at -kPi / 2, twelve o'clock, and grow clockwise
// because y points down the screen.
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index {
    kPomodoroRing,
    kBreathDot,
    kHairlineEdge,
    kSessionClock,
    kSandFill,
    kOrbitDot,
    kEclipseMeter,
    kTallyPulse,
    kZenArc,
    kFadingTicks,
};

constexpr std::string_view kCategory = "Focus";

constexpr std::string_view kPomodoroTags[] = {"mood:focused", "mood:calm", "energy:low", "topic:study",
                                              "format:podcast"};
constexpr std::string_view kBreathTags[] = {"mood:calm",   "mood:dreamy",    "energy:low",
                                            "topic:study", "format:podcast", "format:music"};
constexpr std::string_view kHairlineTags[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                              "format:music"};
constexpr std::string_view kSessionTags[] = {"mood:calm", "mood:focused", "energy:low", "topic:study",
                                             "format:podcast"};
constexpr std::string_view kSandTags[] = {"mood:calm", "mood:warm", "energy:low", "topic:study", "format:podcast"};
constexpr std::string_view kOrbitTags[] = {"mood:dreamy", "mood:calm",      "energy:low",
                                           "topic:space", "format:podcast", "format:music"};
constexpr std::string_view kEclipseTags[] = {"mood:dreamy", "mood:mysterious", "energy:low",
                                             "topic:space", "format:podcast",  "format:music"};
constexpr std::string_view kTallyTags[] = {"mood:focused", "mood:calm", "energy:low", "topic:study", "format:podcast"};
constexpr std::string_view kZenTags[] = {"mood:calm",   "mood:dreamy",    "energy:low",
                                         "topic:study", "format:podcast", "format:music"};
constexpr std::string_view kFadeTags[] = {"mood:calm", "mood:focused", "energy:low", "topic:study", "format:podcast"};

// The hex colour in each row repeats the default of that member's main colour field, such as
// "#ef4444" for the ring's fillColor, so a changed default has to be changed in both places.
constexpr MetaRow kMeta[] = {
    {"tvfc-pomodoro", "Pomodoro Ring",
     "A clean timer ring fills over the song with a soft dot riding the head; elapsed time rests in the center.",
     kCategory, "#ef4444", kPomodoroTags},
    {"tvfc-breath", "Breath Dot",
     "A dot inhales and exhales on a slow four-beat cycle inside a faint count arc, with a small timecode beside it.",
     kCategory, "#5eead4", kBreathTags},
    {"tvfc-hairline", "Hairline Edge",
     "A 2px progress line tracing the very top edge of the frame, with a tiny floating timecode chip at its head.",
     kCategory, "#fafaf9", kHairlineTags},
    {"tvfc-session", "Session Clock",
     "An understated elapsed-over-total pair stacked across a thin divider, breathing almost imperceptibly.",
     kCategory, "#e4e4e7", kSessionTags},
    {"tvfc-sand", "Sand Fill",
     "A small rounded vial fills bottom-up with progress while a few deterministic grains drift down; time beside it.",
     kCategory, "#fbbf24", kSandTags},
    {"tvfc-orbit", "Orbit Dot",
     "A dot orbits a thin circle once every few beats; faint count rings accrue as the session deepens; time below.",
     kCategory, "#818cf8", kOrbitTags},
    {"tvfc-eclipse", "Eclipse Meter",
     "A dark disc slides across a lit disc as progress grows — full eclipse means the session is done; timecode "
     "beneath.",
     kCategory, "#f59e0b", kEclipseTags},
    {"tvfc-tally", "Tally Pulse",
     "A row of tally-mark strokes — one added every few beats, capped — with the running clock at the end.",
     kCategory, "#a78bfa", kTallyTags},
    {"tvfc-zen-arc", "Zen Arc",
     "A single incomplete brush-like arc with fat round caps sweeps with progress; the time rests at its center.",
     kCategory, "#fafaf9", kZenTags},
    {"tvfc-fade-ticks", "Fading Ticks",
     "A circle of tick marks where elapsed ticks fade away and remaining ticks stay bright; remaining time in the "
     "middle.",
     kCategory, "#34d399", kFadeTags},
};

// Only the value "top" is tested when drawing; whatever else the setting holds is drawn along the
// bottom.
constexpr ::schema::Choice kEdges[] = {{"top", "Top"}, {"bottom", "Bottom"}};

// For members whose size is the extent of the whole drawing. Where the size is that of the type,
// the row is written out with slider_row in the "Type" group instead.
constexpr FieldRow size_row(double def, double lo, double hi) { return slider_row("size", "Size", "Layout", def, lo, hi, 1); }
constexpr FieldRow text_row(std::string_view label = "Text") { return color_row("textColor", label, "#fafaf9"); }
constexpr FieldRow motion_row(std::string_view key, std::string_view label, double def, double lo, double hi,
                              double step) {
    return slider_row(key, label, "Motion", def, lo, hi, step);
}

// The keys in these field tables are the strings the draw functions pass to f.num, f.col and
// f.str, so renaming a key means changing both places. The compiler does not link them.
constexpr FieldRow kPomodoroFields[] = {
    position_row("bottom-right"),
    size_row(170, 80, 420),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("fillColor", "Fill", "#ef4444"),
    text_row(),
    font_row("poppins"),
    motion_row("pulse", "Head breath", 0.4, 0, 1, 0.05),
    show_text_row(),
};
constexpr FieldRow kBreathFields[] = {
    position_row("bottom-left"),
    size_row(150, 70, 360),
    color_row("arcColor", "Count arc", "#3f3f46"),
    color_row("dotColor", "Dot", "#5eead4"),
    text_row(),
    font_row("montserrat"),
    show_text_row(),
};
// There is no position row, because the line spans the frame and only its edge can be chosen. The
// chip has its own showChip switch in place of the usual text toggle.
constexpr FieldRow kHairlineFields[] = {
    select_row("edge", "Edge", "top", kEdges, "Layout"),
    slider_row("size", "Chip size", "Type", 18, 11, 44, 1),
    font_row("montserrat"),
    color_row("trackColor", "Track", "#52525b"),
    color_row("fillColor", "Progress", "#fafaf9"),
    color_row("chipColor", "Chip", "#18181b"),
    text_row(),
    toggle_row("showChip", "Show timecode chip", true),
};
constexpr FieldRow kSessionFields[] = {
    position_row("top-left"),
    slider_row("size", "Text size", "Type", 34, 16, 90, 1),
    font_row("oswald"),
    text_row("Elapsed"),
    color_row("dimColor", "Total", "#a1a1aa"),
    color_row("accent", "Divider", "#e4e4e7"),
    motion_row("pulse", "Breath", 0.3, 0, 1, 0.05),
};
constexpr FieldRow kSandFields[] = {
    position_row("bottom-right"),
    size_row(130, 70, 320),
    color_row("glassColor", "Glass", "#52525b"),
    color_row("sandColor", "Sand", "#fbbf24"),
    text_row(),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kOrbitFields[] = {
    position_row("bottom-center"),
    size_row(160, 80, 380),
    motion_row("beatsPerOrbit", "Beats / orbit", 4, 1, 16, 1),
    color_row("ringColor", "Rings", "#3f3f46"),
    color_row("dotColor", "Dot", "#818cf8"),
    text_row(),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kEclipseFields[] = {
    position_row("bottom-right"),
    size_row(150, 70, 360),
    color_row("litColor", "Lit disc", "#f59e0b"),
    color_row("darkColor", "Dark disc", "#18181b"),
    text_row(),
    font_row("poppins"),
    motion_row("pulse", "Glow breath", 0.4, 0, 1, 0.05),
    show_text_row(),
};
constexpr FieldRow kTallyFields[] = {
    position_row("bottom-left"),
    size_row(200, 100, 480),
    motion_row("beatsPerMark", "Beats / mark", 4, 1, 16, 1),
    slider_row("maxMarks", "Max marks", "Layout", 20, 5, 40, 1),
    color_row("markColor", "Marks", "#a78bfa"),
    text_row(),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kZenFields[] = {
    position_row("bottom-right"),
    size_row(190, 90, 440),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("inkColor", "Ink", "#fafaf9"),
    text_row(),
    font_row("poppins"),
    motion_row("pulse", "Breath", 0.3, 0, 1, 0.05),
    show_text_row(),
};
constexpr FieldRow kFadeFields[] = {
    position_row("bottom-right"),
    size_row(180, 90, 420),
    slider_row("ticks", "Tick count", "Layout", 60, 24, 120, 1),
    color_row("remainColor", "Remaining", "#34d399"),
    color_row("spentColor", "Spent", "#3f3f46"),
    text_row(),
    font_row("montserrat"),
    toggle_row("showText", "Show remaining", true),
};

// ---- Drawing helpers ----------------------------------------------------------------------

// The pack's arc: n + 1 points from a0 to a1, open.
scene::Path arc_path(double cx, double cy, double r, double a0, double a1, std::uint32_t n) {
    return polyline(arc_points(cx, cy, r, a0, a1, n), false);
}

// A one-line text in the member's font with line height 1.
text::Layout set(const FrameValues& f, const std::string& s, text::Align align, double size, double spacing,
                 double max_width) {
    return f.lay_out(s, align, size, 1, spacing, max_width);
}

// The elapsed clock, centre-aligned over a measure of s, centred on x = c
// with its top at `top` (or, with top_at_middle, centred on y = top too).
void clock_centred(scene::Scene& scene, const FrameValues& f, double c, double top, double s, double size,
                   double spacing_frac, std::string_view key, bool top_at_middle, const std::string& label) {
    const auto t = set(f, label, text::Align::Center, size, spacing_frac * size, s);
    draw_centred(scene, t, c, top_at_middle ? top - t.height / 2.0 : top, s, f.col(key));
}

// Beats elapsed, counted from the seconds rather than the frame: the beat
// lasts max(frames_per_beat / max(fps, 1), 10⁻⁶) seconds and t is taken as it
// is. A non-finite count (only from a direct call with a non-finite t) is 0.
double beats_from_seconds(const DrawCtx& ctx, double per) {
    const double b = num::max(static_cast<double>(ctx.frames_per_beat) / num::max(ctx.fps, 1u), 1e-6);
    const double o = ctx.t / b / per;
    return std::isfinite(o) ? o : 0.0;
}

// The sand vial's falling grains: across, speed and phase.
struct Grain {
    double across, speed, phase;
};
// Fixed values rather than random ones, so the same frame renders the same way each time. across
// is a fraction of the vial's width, and phase staggers the starts so the grains do not fall in a
// row.
constexpr Grain kGrains[] = {
    {0.21731003104068805, 0.4, 0},
    {0.5195857550163054, 0.8293867607448192, 0.7861738890496781},
    {0.6332618283626289, 0.47946102490677733, 0.8879195424888167},
    {0.4836780184501549, 0.48724207825071064, 0.7518260141476958},
    {0.37938475207884037, 0.7818990307154309, 0.00503291155473562},
    {0.6507040384371066, 0.6268288372779353, 0.20676293825090397},
};

}  // namespace

// ---- Pomodoro ring ------------------------------------------------------------------------

void draw_pomodoro_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.41 * s, w = num::max(0.04 * s, 2.0);
    const scene::Color fill_c = f.col("fillColor");

    stroke(scene, at_alpha8(f.col("trackColor"), 140), w, scene::Circle{{cx, cy}, R});
    // The head's angle, shared by the end of the arc and the dot so that they cannot drift apart.
    // At p = 0.25 it is 0, which is three o'clock.
    const double theta = kTau * f.p - kPi / 2;
    stroke(scene, fill_c, w, arc_path(cx, cy, R, -kPi / 2, theta, 72));
    // One swell and shrink takes two beats, as the sine runs over kPi per beat. At the default
    // pulse of 0.4 the dot varies by 10 percent either way, and a pulse of 0 holds it still.
    const double k = 1 + 0.25 * std::sin(kPi * ctx.frame / f.F) * f.num("pulse");
    const double d = num::max(0.9 * w * k, 1.5);
    const auto head = polar(cx, cy, R, theta);
    // The translucent halo goes down first, at twice the dot's radius, so that the solid dot stays
    // crisp on top.
    disc(scene, at_alpha8(fill_c, 64), head.x, head.y, 2 * d);
    disc(scene, fill_c, head.x, head.y, d);

    if (f.show_text) clock_centred(scene, f, cx, cy, s, 0.18 * s, 0.02, "textColor", true, m_ss(ctx.t));
}

// ---- Breath dot ---------------------------------------------------------------------------

void draw_breath_dot(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s / 2);
    const double cx = at.x + s / 4, cy = at.y + s / 4, A = 0.2 * s;
    const scene::Color dot = f.col("dotColor");

    stroke(scene, at_alpha8(f.col("arcColor"), 102), 1.2, scene::Circle{{cx, cy}, A});
    // Breath from 0 to 1 over four beats. It starts at 0.5, is full after one beat and empty after
    // three. The arc and the dot both use it, so they grow and shrink together and neither follows
    // song progress.
    const double b = (std::sin(kTau * ctx.frame / (4 * f.F)) + 1) / 2;
    stroke(scene, at_alpha8(dot, 179), 1.6, arc_path(cx, cy, A, -kPi / 2, kTau * b - kPi / 2, 48));
    // The radius runs from 18 to 70 percent of the circle's. At size 150 the circle is 30 pixels,
    // so the dot goes from 5.4 to 21, with a floor of 1 so it does not vanish at small sizes.
    const double D = num::max(A * (0.18 + (0.7 - 0.18) * b), 1.0);
    disc(scene, at_alpha8(dot, 46), cx, cy, 1.8 * D);
    disc(scene, dot, cx, cy, D);

    if (!f.show_text) return;
    const double fs = 0.14 * s;
    // Towards the right edge the text ends at the box's right edge; elsewhere it follows the circle.
    const bool end = h_anchor(f.str("position")) == HAnchor::Right;
    const auto t = set(f, m_ss(ctx.t), end ? text::Align::End : text::Align::Start, fs, 0.03 * fs, s / 2);
    // The x given is the left edge of a measure s / 2 wide, not of the glyphs. End-aligned text
    // starting its measure at at.x + s / 2 therefore finishes at at.x + s.
    draw_text(scene, t, end ? at.x + s / 2 : cx + A + 0.09 * s, cy - t.height / 2.0, f.col("textColor"));
}

// ---- Hairline edge ------------------------------------------------------------------------

void draw_hairline_edge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const bool top = f.str("edge") == "top";
    const double y = top ? 0.018 * f.H : 0.982 * f.H;
    const double hx = num::max(f.p * f.W, 0.0);
    const scene::Color fill_c = f.col("fillColor");

    line(scene, at_alpha8(f.col("trackColor"), 89), 2, 0, y, f.W, y);
    line(scene, fill_c, 2, 0, y, hx, y);
    if (!flag(ctx.config, "showChip")) return;

    const double fs = f.num("size");
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.04 * fs, f.W);
    // Padding is half the type size at each side and 0.28 of it above and below, which is the
    // offset the text is drawn at further down.
    const double cw = fs + t.width, ch = 0.56 * fs + t.height;
    // Centred on the head, 4 pixels from both frame edges; a chip wider than the frame sits at 4.
    const double cx0 = num::clamp(hx - cw / 2, 4.0, num::max(f.W - cw - 4, 4.0));
    const double cy0 = top ? y + 8 : y - 8 - ch;
    fill(scene, at_alpha8(f.col("chipColor"), 209), rounded(cx0, cy0, cx0 + cw, cy0 + ch, 0.35 * ch));
    line(scene, at_alpha8(fill_c, 153), 1.2, hx, y, hx, top ? y + 8 : y - 8);
    // The text was centred over a measure as wide as the frame, so half the frame is taken off the
    // chip's centre to find where that measure begins.
    draw_text(scene, t, cx0 + cw / 2 - f.W / 2, cy0 + 0.28 * fs, f.col("textColor"));
}

// ---- Session clock ------------------------------------------------------------------------

void draw_session_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double fs = f.num("size"), M = 0.4 * f.W;
    const bool end = h_anchor(f.str("position")) == HAnchor::Right;
    const text::Align align = end ? text::Align::End : text::Align::Start;
    const auto elapsed = set(f, mm_ss(ctx.t), align, fs, 0.05 * fs, M);
    // The total is set smaller, but over the same measure M, so that one x position serves both
    // lines.
    const auto total = set(f, mm_ss(ctx.duration), align, 0.62 * fs, 0.05 * fs, M);
    // The wider line sets the box and the divider, so the rule always spans both times.
    const double bw = num::max(elapsed.width, total.width), g = 0.22 * fs;
    const auto at = f.box(bw, elapsed.height + 2 * g + total.height);
    // End-aligned lines both end at the box's right edge.
    const double tx = end ? at.x + bw - M : at.x;

    draw_text(scene, elapsed, tx, at.y, f.col("textColor"));
    // Opacity between 0.35 and 0.35 + 0.4 * pulse over four beats, which is 0.35 to 0.47 at the
    // default pulse of 0.3. The divider stays visible even with pulse at 0.
    const double a = 0.35 + 0.4 * f.num("pulse") * (0.5 + 0.5 * std::sin(kTau * ctx.frame / (4 * f.F)));
    const double dy = at.y + elapsed.height + g;
    line(scene, at_alpha(f.col("accent"), a), 1.2, at.x, dy, at.x + bw, dy);
    draw_text(scene, total, tx, at.y + elapsed.height + 2 * g, f.col("dimColor"));
}

// ---- Sand fill ----------------------------------------------------------------------------

void draw_sand_fill(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, 0.78 * s);
    const double x = at.x, y = at.y, vw = 0.34 * s, vb = y + 0.78 * s;
    const auto vial = rounded(x, y, x + vw, vb, 0.153 * s);
    // The sand's surface. It starts at the vial's floor and reaches the rim at p = 1, since y
    // grows downwards.
    const double ys = vb - 0.78 * s * f.p;
    const scene::Color sand = f.col("sandColor");

    // Sand and grains are plain shapes, and the clip is what gives them the vial's rounded
    // corners. It must be closed by pop_layer before the outline is stroked, or the outer half of
    // that stroke would be cut away.
    push_clip(scene, vial);
    fill(scene, sand, scene::Rect{x, ys, x + vw, vb});
    // The grains run on seconds, not beats.
    const double T = ctx.frame / static_cast<double>(num::max(ctx.fps, 1u));
    // The free height above the sand. Grains fall through this distance only, so they disappear at
    // the surface and their path shortens as the vial fills.
    const double e = num::max(ys - y, 0.0), r = num::max(0.017 * s, 0.8);
    const scene::Color grain = at_alpha8(sand, 191);
    // A grain completes speed / 4 falls per second: the first, at 0.4, takes 10 s from rim to
    // surface, and the fastest just under 5 s. frac sends it back to the rim.
    for (const auto& g : kGrains) disc(scene, grain, x + vw * g.across, y + e * frac(T * g.speed / 4 + g.phase), r);
    scene.pop_layer();
    stroke(scene, at_alpha8(f.col("glassColor"), 153), 1.4, vial);

    if (!f.show_text) return;
    const double fs = 0.16 * s;
    const auto t = set(f, m_ss(ctx.t), text::Align::Start, fs, 0.03 * fs, 0.7 * s);
    draw_text(scene, t, x + 0.44 * s, (y + vb) / 2 - t.height / 2.0, f.col("textColor"));
}

// ---- Orbit dot ----------------------------------------------------------------------------

void draw_orbit_dot(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + 0.31 * s, R = 0.42 * (0.62 * s);
    const scene::Color dot = f.col("dotColor");

    stroke(scene, at_alpha8(f.col("ringColor"), 115), 1.2, scene::Circle{{cx, cy}, R});
    // Whole part and fraction of the same number do two jobs: the whole part counts finished
    // orbits and the fraction places the dot. At 2.25 there are two inner rings and the dot stands
    // at three o'clock.
    const double o = beats_from_seconds(ctx, num::max(f.num("beatsPerOrbit"), 0.25));
    const std::uint32_t n = num::min(num::sat<std::uint32_t>(std::floor(o)), 6u);
    const scene::Color ring = at_alpha8(dot, 46);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Rings step inwards from 0.78 of the orbit's radius to 0.28 for the sixth, which is why
        // the count stops at six: a few more would reach zero and then a negative radius.
        const double ri = R * (0.78 - 0.1 * i);
        if (ri > 2) stroke(scene, ring, 1, scene::Circle{{cx, cy}, ri});
    }
    const auto D = polar(cx, cy, R, kTau * frac(o) - kPi / 2);
    // The dot swells by 12 percent either way once per beat. This runs on the frame number, while
    // its place on the orbit comes from seconds.
    const double d = num::max(0.1 * R * (1 + 0.12 * std::sin(kTau * ctx.frame / f.F)), 1.5);
    disc(scene, at_alpha8(dot, 51), D.x, D.y, 1.9 * d);
    disc(scene, dot, D.x, D.y, d);

    if (f.show_text) clock_centred(scene, f, cx, at.y + 0.66 * s, s, 0.16 * s, 0.03, "textColor", false, m_ss(ctx.t));
}

// ---- Eclipse meter ------------------------------------------------------------------------

void draw_eclipse_meter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + 0.41 * s, E = 0.3 * s;
    const scene::Color lit = f.col("litColor");

    // Glow opacity swings over two beats from 0.12 up to 0.12 + 0.16 * pulse, which is 0.184 at
    // the default pulse of 0.4.
    const double a = 0.12 + 0.16 * f.num("pulse") * (0.5 + 0.5 * std::sin(kPi * ctx.frame / f.F));
    disc(scene, at_alpha(lit, a), cx, cy, 1.35 * E);
    disc(scene, lit, cx, cy, E);
    // Without the clip the dark disc would show outside the lit one, to its left, for most of the
    // song.
    push_clip(scene, scene::Circle{{cx, cy}, E});
    // Both discs have radius E. At p = 0 the centres are 2 * E apart and the discs just touch; at
    // p = 0.5 they are E apart; at p = 1 they coincide and the lit disc is covered.
    disc(scene, f.col("darkColor"), cx - 2 * E + 2 * E * f.p, cy, E);
    scene.pop_layer();
    // Drawn after the clip is closed, so the rim is whole and still marks the disc when it is
    // fully dark.
    stroke(scene, at_alpha8(lit, 204), 1.2, scene::Circle{{cx, cy}, E});

    if (f.show_text) clock_centred(scene, f, cx, at.y + 0.84 * s, s, 0.12 * s, 0.03, "textColor", false, m_ss(ctx.t));
}

// ---- Tally pulse --------------------------------------------------------------------------

void draw_tally_pulse(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double l = f.num("size");
    const std::uint32_t u = count(f.num("maxMarks"), 1);
    const double earned = std::floor(beats_from_seconds(ctx, num::max(f.num("beatsPerMark"), 0.25)));
    const std::uint32_t n = num::min(u, num::sat<std::uint32_t>(earned));

    std::optional<text::Layout> clock;
    // Laid out before the marks because its width is needed to size the box. With the text off,
    // both the width and the gap are 0.
    if (f.show_text) clock = set(f, m_ss(ctx.t), text::Align::Start, 0.11 * l, 0.04 * 0.11 * l, 0.5 * l);
    const double tw = clock ? clock->width : 0, g = clock ? 0.06 * l : 0;
    // Each group of five leaves a wider gap after it.
    std::vector<double> offsets;
    offsets.reserve(n);
    double L = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        offsets.push_back(L);
        // The step is 0.045 * l, plus 0.05 * l after each fifth mark, so the first six marks sit
        // at 0, 0.045, 0.09, 0.135, 0.18 and 0.275 times l. Twenty marks come to 1.1 * l, so the
        // row can be wider than the size setting.
        L += i % 5 == 4 ? 0.045 * l + 0.05 * l : 0.045 * l;
    }
    const double hb = 0.16 * l;
    // The width has a floor of 0.3 * l for the first beats, when there are few or no marks. After
    // that the box grows with each new one.
    const auto at = f.box(num::max(tw + g + L, 0.3 * l), hb);
    const double k = num::max(0.012 * l, 1.5);
    const scene::Color mark = f.col("markColor");
    for (std::uint32_t i = 0; i < n; ++i) {
        const double U = at.x + offsets[i];
        if (i % 5 == 4) {
            // The fifth mark is the slash across its group. Its slot is 0.18 * l after the first
            // stroke, so going back by that much, and by k more at both ends, carries it just past
            // the four uprights.
            line(scene, mark, k, U - 0.18 * l - k, at.y + 0.85 * hb, U + k, at.y + 0.15 * hb);
        } else {
            line(scene, mark, k, U, at.y, U, at.y + hb);
        }
    }
    if (clock) draw_text(scene, *clock, at.x + L + g, at.y + (hb - clock->height) / 2, f.col("textColor"));
}

// ---- Zen arc ------------------------------------------------------------------------------

void draw_zen_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.37 * s, u = num::max(0.08 * s, 3.0);
    // The gap is centred on twelve o'clock.
    const double span = 0.83 * kTau, a0 = kPi / 2 - span / 2;
    const scene::Color ink = f.col("inkColor");

    stroke(scene, at_alpha8(f.col("trackColor"), 128), 0.7 * u, arc_path(cx, cy, R, a0, a0 + span, 72));
    // The small minimum keeps the sweep from having no length at the very start of the song.
    const auto sweep = arc_path(cx, cy, R, a0, a0 + span * num::max(f.p, 0.001), 72);
    // Breathing only thickens the stroke, by up to 6 percent at full pulse. The same factor scales
    // the wash and the ink, so their proportion holds.
    const double k = 1 + 0.06 * f.num("pulse") * (0.5 + 0.5 * std::sin(kPi * ctx.frame / f.F));
    stroke(scene, at_alpha8(ink, 36), 1.6 * u * k, sweep);
    stroke(scene, ink, u * k, sweep);

    if (f.show_text) clock_centred(scene, f, cx, cy, s, 0.17 * s, 0.02, "textColor", true, m_ss(ctx.t));
}

// ---- Fading ticks -------------------------------------------------------------------------

void draw_fading_ticks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = f.num("size");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, K = 0.35 * s, I = 0.41 * s, w = num::max(0.008 * s, 1.0);
    const std::uint32_t n = count(f.num("ticks"), 24, 120);
    // Ticks already spent, rounded down so that a tick changes only when its share of the song is
    // over. With 60 ticks, p = 0.5 gives 30, and p = 1 spends the whole circle.
    const std::uint32_t j = num::sat<std::uint32_t>(std::floor(f.p * n));
    const scene::Color spent = at_alpha8(f.col("spentColor"), 41), remain = f.col("remainColor");

    for (std::uint32_t i = 0; i < n; ++i) {
        // Ticks go clockwise from the top, so they are used up in the direction a clock hand
        // moves.
        radial_line(scene, i < j ? spent : remain, w, cx, cy, K, I, kTau * i / n - kPi / 2);
    }
    if (f.show_text) {
        clock_centred(scene, f, cx, cy, s, 0.17 * s, 0.02, "textColor", true, m_ss(remaining(ctx.t, ctx.duration)));
    }
}

namespace {

// Joins each kMeta row to its fields and its draw function. It stands below the draw functions
// because it takes their addresses. A new clock needs an enumerator and a kMeta row at the same
// position, a field table and a row here.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kPomodoroRing], kPomodoroFields, draw_pomodoro_ring},
    {kMeta[kBreathDot], kBreathFields, draw_breath_dot},
    {kMeta[kHairlineEdge], kHairlineFields, draw_hairline_edge},
    {kMeta[kSessionClock], kSessionFields, draw_session_clock},
    {kMeta[kSandFill], kSandFields, draw_sand_fill},
    {kMeta[kOrbitDot], kOrbitFields, draw_orbit_dot},
    {kMeta[kEclipseMeter], kEclipseFields, draw_eclipse_meter},
    {kMeta[kTallyPulse], kTallyFields, draw_tally_pulse},
    {kMeta[kZenArc], kZenFields, draw_zen_arc},
    {kMeta[kFadingTicks], kFadeFields, draw_fading_ticks},
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it for the life of
// the program.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_focus
