/*
 * Draws twelve camera-themed timers and pairs each with the metadata and settings fields that
 * describe it. A call to members() hands out the table, and a draw function reached through it
 * reads the frame context and the configured values through FrameValues, lays itself out from one
 * base size, and paints back to front into the scene. The draw functions keep nothing between
 * frames: motion comes from the frame number, beat position, time and progress, and irregular
 * motion from hash01 seeded with a frame or second count. The field keys and the string keys read
 * while drawing must agree, because nothing but their spelling links them.
 */
#include "component/time_visuals/tvpack_camera.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_camera {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

// The pack's members in registry order.
enum Index { kFinder, kVhs, kCctv, kCamcorder, kZoom, kExposure, kNight, kDrone, kAction, kFocus, kOnAir, kSuper8 };

// Some tag lists serve several members: this one also tags the zoom rocker and the exposure strip,
// and kVhsTags also tags the camcorder status. An edit made for one member therefore changes the
// others too.
constexpr std::string_view kFinderTags[] = {"mood:focused", "mood:gritty", "energy:mid", "topic:tech", "format:music"};
constexpr std::string_view kVhsTags[] = {"mood:nostalgic", "mood:gritty", "energy:mid", "topic:retro",
                                         "format:music"};
constexpr std::string_view kCctvTags[] = {"mood:gritty", "mood:mysterious", "energy:low", "topic:tech",
                                          "format:music"};
constexpr std::string_view kNightTags[] = {"mood:gritty", "mood:mysterious", "energy:mid", "topic:tech",
                                           "format:music"};
constexpr std::string_view kDroneTags[] = {"mood:focused", "mood:epic", "energy:high", "topic:tech", "format:music"};
constexpr std::string_view kActionTags[] = {"mood:gritty", "mood:aggressive", "energy:high", "topic:tech",
                                            "format:music"};
constexpr std::string_view kFocusTags[] = {"mood:focused", "mood:nostalgic", "energy:mid", "topic:tech",
                                           "format:music"};
constexpr std::string_view kOnAirTags[] = {"mood:gritty",  "mood:focused", "energy:mid",
                                           "topic:tech",   "format:music", "format:podcast"};
constexpr std::string_view kSuper8Tags[] = {"mood:nostalgic", "mood:warm", "energy:mid", "topic:retro",
                                            "format:music"};

constexpr std::string_view kCategory = "Camera";

// Rows are picked by the Index enumerators, so the order here must match the enum. A row inserted
// in one place only would give later members the wrong name, text and tags without a compile
// error.
constexpr MetaRow kMeta[] = {
    {"tvv-director-viewfinder", "Director Viewfinder",
     "Full-frame director's finder: corner brackets, breathing crosshair, lens readout, timecode and aspect marks.",
     kCategory, "#fafaf9", kFinderTags},
    {"tvv-vhs-rec", "VHS REC",
     "A camcorder tape burn-in: blinking ● REC, SP counter, tape-remaining slug and a tracking-noise band.", kCategory,
     "#ef4444", kVhsTags},
    {"tvv-cctv-cam", "CCTV Cam",
     "A security-camera slug: CAM channel badge, blinking REC square, timestamp burn-in and a slow scanline sweep.",
     kCategory, "#a3e635", kCctvTags},
    {"tvv-camcorder-status", "Camcorder Status",
     "Battery draining with the song and a mini cassette with spinning spools, plus REMAIN and counter readouts.",
     kCategory, "#4ade80", kVhsTags},
    {"tvv-zoom-rocker", "Zoom Rocker",
     "A W–T zoom bar whose thumb rides the song's progress, with a live focal-length readout above it.", kCategory,
     "#38bdf8", kFinderTags},
    {"tvv-exposure-strip", "Exposure Strip",
     "A DSLR info bar: ISO / f-stop / shutter / WB readouts, a beat-swung EV meter and timecode, progress along its "
     "edge.",
     kCategory, "#fbbf24", kFinderTags},
    {"tvv-night-vision", "Night Vision",
     "A green NV scope: ticked ring with a rotating sweep, crosshair, gain flicker and range/clock readouts.",
     kCategory, "#4ade80", kNightTags},
    {"tvv-drone-telemetry", "Drone Telemetry",
     "An FPV panel: artificial horizon tilting with the beat, ALT/SPD/BAT readouts, GPS bars and timecode.",
     kCategory, "#38bdf8", kDroneTags},
    {"tvv-action-cam", "Action Cam",
     "A compact recording pill: blinking dot, elapsed time, a 4K60 badge and a thin progress bar along its base.",
     kCategory, "#ef4444", kActionTags},
    {"tvv-focus-pull", "Focus Pull",
     "A lens distance scale (0.5m→∞) with an AF marker pulled along by the song, snapping bright on the beat.",
     kCategory, "#a78bfa", kFocusTags},
    {"tvv-on-air-lamp", "On Air Lamp",
     "A studio ON AIR lamp glowing with the beat, with a LIVE timecode line and signal-strength bars beneath.",
     kCategory, "#ef4444", kOnAirTags},
    {"tvv-super8-counter", "Super-8 Counter",
     "A spinning film reel ringed by a progress arc, with footage (FT) and frame (FR) counters beside it.", kCategory,
     "#fbbf24", kSuper8Tags},
};

// Fixes the section to "Layout", so that the size and inset rows below need only a key, a label,
// the default, the two limits and, where 1 is too coarse, a step.
constexpr FieldRow layout_slider(std::string_view key, std::string_view label, double def, double lo, double hi,
                                 double step = 1) {
    return slider_row(key, label, "Layout", def, lo, hi, step);
}

// The first string of each pair is the stored value. draw_exposure_strip compares it with "top"
// and treats anything else as the bottom edge, so renaming that value here would silently move the
// strip.
constexpr ::schema::Choice kEdgeChoices[] = {{"top", "Top"}, {"bottom", "Bottom"}};

// The viewfinder spans the canvas, so it has an inset in place of the size and position rows. The
// VHS and CCTV overlays likewise have no position row, because they pin their parts to the canvas
// edges.
constexpr FieldRow kFinderFields[] = {
    layout_slider("inset", "Frame inset %", 5, 2, 14, 0.5),
    color_row("lineColor", "Frame lines", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("accentColor", "Crosshair", "#f59e0b"),
    font_row("teko"),
    toggle_row("thirds", "Thirds grid", false),
    toggle_row("crosshair", "Crosshair", true),
};
constexpr FieldRow kVhsFields[] = {
    layout_slider("size", "Size", 46, 20, 110),
    color_row("recColor", "REC dot", "#ef4444"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("dimColor", "Labels", "#d4d4d8"),
    font_row("oswald"),
    toggle_row("jitter", "Tape jitter", true, "Motion"),
    toggle_row("tracking", "Tracking band", true, "Motion"),
};
constexpr FieldRow kCctvFields[] = {
    layout_slider("size", "Size", 34, 16, 80),
    color_row("textColor", "Text", "#e7e5e4"),
    color_row("accentColor", "REC mark", "#ef4444"),
    color_row("slugColor", "Slug", "#0a0a0a"),
    font_row("teko"),
    toggle_row("scanline", "Scanline sweep", true, "Motion"),
};
constexpr FieldRow kCamcorderFields[] = {
    position_row("top-right"),
    layout_slider("size", "Size", 220, 100, 420),
    color_row("lineColor", "Lines", "#e7e5e4"),
    color_row("fillColor", "Battery fill", "#4ade80"),
    color_row("warnColor", "Low warn", "#ef4444"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
};
constexpr FieldRow kZoomFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Bar width", 420, 180, 900),
    color_row("trackColor", "Track", "#52525b"),
    color_row("thumbColor", "Thumb", "#38bdf8"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kExposureFields[] = {
    select_row("edge", "Edge", "bottom", kEdgeChoices, "Layout"),
    layout_slider("size", "Strip height", 54, 28, 120),
    color_row("slugColor", "Strip", "#0a0a0a"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("accentColor", "Meter / progress", "#fbbf24"),
    font_row("teko"),
};
constexpr FieldRow kNightFields[] = {
    position_row("top-center"),
    layout_slider("size", "Size", 240, 100, 480),
    color_row("scopeColor", "Scope", "#4ade80"),
    color_row("textColor", "Text", "#bbf7d0"),
    font_row("teko"),
    toggle_row("flicker", "Gain flicker", true, "Motion"),
};
constexpr FieldRow kDroneFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 260, 140, 480),
    color_row("lineColor", "Lines", "#e7e5e4"),
    color_row("horizonColor", "Horizon", "#38bdf8"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
};
constexpr FieldRow kActionFields[] = {
    position_row("top-left"),
    layout_slider("size", "Size", 56, 32, 120),
    color_row("pillColor", "Pill", "#18181b"),
    color_row("recColor", "REC dot", "#ef4444"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
};
constexpr FieldRow kFocusFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Scale width", 460, 200, 900),
    color_row("lineColor", "Scale", "#d4d4d8"),
    color_row("accentColor", "AF marker", "#a78bfa"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kOnAirFields[] = {
    position_row("top-right"),
    layout_slider("size", "Size", 220, 120, 420),
    color_row("lampColor", "Lamp", "#ef4444"),
    color_row("textColor", "Lamp text", "#fef2f2"),
    color_row("infoColor", "Info text", "#fafaf9"),
    font_row("bebas"),
};
constexpr FieldRow kSuper8Fields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 190, 100, 380),
    color_row("reelColor", "Reel", "#e7e5e4"),
    color_row("arcColor", "Progress arc", "#fbbf24"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
};

// ---- Helpers ------------------------------------------------------------------------------

using enum HAnchor;

// The floor holds whatever the configuration says, so the proportions derived from the size never
// collapse to zero or turn negative. Each caller passes its own floor, from 8 for text-sized
// overlays up to 100 for the focus scale.
double size_at_least(const FrameValues& f, double floor) { return num::max(f.num("size"), floor); }

// On during the first of every two beats: fmod(frame, 2F) / 2F < 0.5.
bool blink_on(const FrameValues& f) {
    // F is the length of a beat in frames. With F = 15 the period is 30, so frames 0 to 14 are on,
    // 15 to 29 are off, and frame 30 is on again.
    const double period = 2 * f.F;
    return std::fmod(static_cast<double>(f.ctx.frame), period) / period < 0.5;
}

// A pulse decaying over four beats, from 1 on the bar's first frame: the
// phase is fmod(frame, 4F) / 4F.
double bar_phase(const FrameValues& f) {
    // The value returned is the phase itself, rising from 0 towards 1 and then starting over. With
    // F = 15 the period is 60, so frame 75 gives 15 / 60 = 0.25. draw_vhs_rec turns it into a
    // decaying pulse with a cube, while draw_cctv_cam uses it directly as a position down the
    // screen.
    const double period = 4 * f.F;
    return std::fmod(static_cast<double>(f.ctx.frame), period) / period;
}

// max(t, 0), a NaN t giving 0.
double t0(const DrawCtx& ctx) { return num::max(ctx.t, 0.0); }

// A polyline along the arc from a0 to a1 in n segments, not closed.
scene::Path arc_path(double cx, double cy, double r, double a0, double a1, std::uint32_t n) {
    // Left open because a closed polyline would add a straight chord from the last point back to
    // the first.
    return polyline(arc_points(cx, cy, r, a0, a1, n), false);
}

// Three spokes at a, a + 2π/3 and a + 4π/3 from radius r0 to r1.
void spokes(scene::Scene& scene, const scene::Color& c, double width, double cx, double cy, double r0, double r1,
            double a) {
    // The three spokes are alike, so the figure looks the same after each third of a turn; callers
    // that choose a speed should judge it by that shorter repeat.
    for (int k = 0; k < 3; ++k) radial_line(scene, c, width, cx, cy, r0, r1, a + k * kTau / 3);
}

// Signal bars of growing height, the first `lit` solid and the rest at alpha 0.25.
void signal_bars(scene::Scene& scene, const scene::Color& c, int bars, double lit, double x, double bw, double yb,
                 double w, double h0, double dh) {
    // Bars stand on the common base line yb and grow upwards. They advance by 2 * bw, which leaves
    // a gap as wide as a bar, so n bars span (2n - 1) * bw in all.
    for (int i = 0; i < bars; ++i) {
        const double bx = x + 2 * i * bw, hi = w * (h0 + dh * i);
        // The index is compared with a double, so lit = 3 makes bars 0, 1 and 2 solid. A lit of 0
        // or less dims them all, and one at or above the bar count makes them all solid.
        fill(scene, i < lit ? c : at_alpha(c, 0.25), scene::Rect{bx, yb - hi, bx + bw, yb});
    }
}

}  // namespace

// ---- Director viewfinder ------------------------------------------------------------------------

void draw_director_viewfinder(scene::Scene& scene, const DrawCtx& ctx) {
    // Each draw function makes this test first, before it builds FrameValues or derives a size
    // from the canvas.
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double W = f.W, H = f.H;
    // The slider gives a percentage from 2 to 14. The clamp also covers stored values outside that
    // range: at its limit of 0.2 the frame still keeps 60 % of the width and of the height.
    const double k = num::clamp(f.num("inset") / 100, 0.0, 0.2);
    const double ix = k * W, iy = k * H, x1 = W - ix, y1 = H - iy;
    // Written as a negated "greater than" so that a NaN bound also leaves here, since any
    // comparison with NaN is false.
    if (!(x1 > ix && y1 > iy)) return;
    const scene::Color frame = f.col("lineColor"), ink = f.col("textColor");
    // Detail scales with the shorter side, so it looks alike in landscape and portrait. On a 1920
    // by 1080 canvas s = 1080, the bracket size a is 54 and the line width is 2.8; on small
    // canvases the width stops at 1.5 so that lines stay visible.
    const double s = num::min(W, H), a = 0.05 * s, lw = num::max(0.0026 * s, 1.5);
    const double cx = (ix + x1) / 2, cy = (iy + y1) / 2;

    brackets(scene, frame, ix, iy, x1, y1, a, lw);
    const scene::Color mark = at_alpha(frame, 0.85);
    // Four short ticks point inwards from the middle of each side of the inset frame, at a little
    // under half the bracket size.
    line(scene, mark, lw, cx, iy, cx, iy + 0.45 * a);
    line(scene, mark, lw, cx, y1, cx, y1 - 0.45 * a);
    line(scene, mark, lw, ix, cy, ix + 0.45 * a, cy);
    line(scene, mark, lw, x1, cy, x1 - 0.45 * a, cy);
    // The thirds divide the inset frame, not the whole canvas, so the grid moves with the inset
    // setting.
    if (flag(ctx.config, "thirds")) {
        const scene::Color grid = at_alpha(frame, 0.16);
        line(scene, grid, 1, ix + (x1 - ix) / 3, iy, ix + (x1 - ix) / 3, y1);
        line(scene, grid, 1, ix, iy + (y1 - iy) / 3, x1, iy + (y1 - iy) / 3);
        line(scene, grid, 1, ix + 2 * (x1 - ix) / 3, iy, ix + 2 * (x1 - ix) / 3, y1);
        line(scene, grid, 1, ix, iy + 2 * (y1 - iy) / 3, x1, iy + 2 * (y1 - iy) / 3);
    }
    if (flag(ctx.config, "crosshair")) {
        const scene::Color accent = f.col("accentColor");
        // The circle and its cross lines share r, so the whole crosshair breathes as one and the
        // lines keep reaching 0.8 r beyond the circle.
        const double r = s * (0.02 + 0.005 * f.pulse(5));
        stroke(scene, accent, lw, scene::Circle{{cx, cy}, r});
        line(scene, accent, lw, cx - 1.8 * r, cy, cx + 1.8 * r, cy);
        line(scene, accent, lw, cx, cy - 1.8 * r, cx, cy + 1.8 * r);
    }
    // The text indent o is 1.3 times the bracket size, which starts the corner readouts beyond the
    // corner marks. The bottom row sits 1.15 text heights above the frame's lower edge.
    const double z = num::max(0.026 * s, 10.0), o = 1.3 * a, top = iy + 2 * lw, bottom = y1 - 1.15 * z;
    put_text(scene, f, "DIR • A-CAM", {z, 0.08 * z, true}, Left, ix + o, top, ink);
    put_text(scene, f, timecode(ctx), {z, 0.06 * z}, Right, x1 - o, top, ink);
    // The focal length is derived from progress: 24 at the start and 85 at the end. Halfway it is
    // 24 + 30.5 = 54.5, which rounds to the even neighbour and shows 54MM.
    put_text(scene, f, fixed(24 + 61 * f.p, 0, Ties::Even) + "MM T2.8", {z, 0.06 * z}, Left, ix + o, bottom, ink);
    put_text(scene, f, fixed(100 * f.p, 0, Ties::Even) + "%", {z, 0.06 * z}, Right, x1 - o, bottom, ink);
    put_text(scene, f, "2.39:1", {z, 0.1 * z}, Center, cx, bottom, at_alpha(ink, 0.75));
}

// ---- VHS REC ------------------------------------------------------------------------------------

void draw_vhs_rec(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // One margin, taken from the width, serves all four sides, so the corner texts sit equally far
    // from the vertical and horizontal edges.
    const double W = f.W, H = f.H, z = size_at_least(f, 8), m = 0.05 * W;
    const double n = ctx.frame;
    // One offset per frame is added to the dot and to every text, so the burn-in shakes as a whole
    // and the gaps between its parts hold. At size 46 it stays within about 1.6 pixels sideways
    // and 0.9 vertically. Seeding from the frame number gives a frame the same offset whenever it
    // is drawn.
    double jx = 0, jy = 0;
    if (flag(ctx.config, "jitter")) {
        jx = (2 * hash01(1.7 * n) - 1) * 0.035 * z;
        jy = (2 * hash01(2.3 * n + 9) - 1) * 0.02 * z;
    }
    const scene::Color rec = f.col("recColor"), ink = f.col("textColor"), dim = f.col("dimColor");

    if (blink_on(f)) {
        const double cx = m + 0.2 * z + jx, cy = m + 0.55 * z + jy;
        // The glow goes down first and fades to nothing at 0.48 z, so the solid dot of 0.2 z
        // covers its brightest part. Both vanish in the off beat, while the REC text stays.
        disc(scene, radial(cx, cy, 0.48 * z, {{0.0f, at_alpha(rec, 0.7)}, {1.0f, at_alpha(rec, 0)}}), cx, cy,
             0.48 * z);
        disc(scene, rec, cx, cy, 0.2 * z);
    }
    put_text(scene, f, "REC", {z, 0.1 * z, true}, Left, m + 0.56 * z + jx, m + jy, ink);
    // The counter must be drawn before "SP": put_text returns the width it used, and the label is
    // placed 0.4 z to the left of that.
    const double wc = put_text(scene, f, h_mm_ss(ctx.t), {z, 0.06 * z}, Right, W - m + jx, m + jy, ink);
    put_text(scene, f, "SP", {0.62 * z, 0.08 * z, true}, Right, W - m + jx - wc - 0.4 * z, m + 0.12 * z + jy, dim);
    const double yb = H - m - 0.85 * z + jy;
    put_text(scene, f, "T-" + m_ss(remaining(ctx.t, ctx.duration)), {0.7 * z, 0.06 * z}, Left, m + jx, yb, dim);
    put_text(scene, f, "T-120", {0.7 * z, 0.08 * z, true}, Right, W - m + jx, yb, dim);

    // The tracking band has to stay the last item, because this return and the next one end the
    // function.
    if (!flag(ctx.config, "tracking")) return;
    // The cube makes the band strongest on the bar's first frame and quick to fade. A quarter of
    // the way in, e is 0.75³ = 0.42, and it drops below the 0.05 cut-off at about 63 % of the bar,
    // after which nothing more is drawn.
    const double e = std::pow(1 - bar_phase(f), 3);
    if (!(e > 0.05)) return;
    const double slice = W / 36;
    for (int i = 0; i < 36; ++i) {
        // Halving and flooring the frame number holds each noise pattern for two frames, and the
        // 13.7 * i term gives the 36 cells different seeds. The value serves as opacity, at most
        // half of e, and cells under 0.02 are skipped as next to invisible.
        const double seed = std::floor(n / 2) + 13.7 * i, k = e * 0.5 * hash01(seed);
        if (k < 0.02) continue;
        const double x = i * W / 36;
        // The seed is shifted by 4 so that width does not follow opacity. A dash covers 0.3 to 0.9
        // of its slice and so never touches the next one: at a width of 1920 the slices are 53.3
        // pixels and the dashes 16 to 48.
        fill(scene, at_alpha(ink, k),
             scene::Rect{x, 0.93 * H, x + slice * (0.3 + 0.6 * hash01(seed + 4)), 0.93 * H + 0.12 * z});
    }
}

// ---- CCTV cam -----------------------------------------------------------------------------------

void draw_cctv_cam(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double W = f.W, H = f.H, z = size_at_least(f, 8), m = 0.03 * W;
    // The vertical bracket margin grows with the aspect ratio, up to double. At 1920 by 1080 m is
    // 57.6 and my is 57.6 * 1.78 = 102.4; on a portrait canvas my falls below m. Only the brackets
    // use it, while the texts keep to m on both axes. Taking at least 1 for H keeps the division
    // defined.
    const double my = m * num::min(W / num::max(H, 1.0), 2.0);
    const scene::Color ink = f.col("textColor");

    brackets(scene, at_alpha(ink, 0.6), m, my, W - m, H - my, 1.1 * z, 1.5);
    fill(scene, at_alpha(f.col("slugColor"), 0.7), rounded(m + 0.6 * z, m + 0.6 * z, m + 4.0 * z, m + 1.95 * z, 0.1 * z));
    // The channel steps once a minute through 01 … 08; an infinite t has no
    // minute and shows 01.
    const auto channel = num::sat<std::int64_t>(std::fmod(std::floor(t0(ctx) / 60), 8.0)) + 1;
    // At t = 125 the minute count is floor(125 / 60) = 2, so the badge reads CAM 03. At t = 480
    // the remainder is 0 again and it returns to CAM 01.
    put_text(scene, f, "CAM " + padded(channel, 2), {z, 0.08 * z, true}, Left, m + z, m + 0.675 * z, ink);
    const double xr = W - m - 0.6 * z;
    // Only the square blinks. The REC text ends 0.59 z left of xr whether or not the square is
    // there, which leaves a gap of 0.25 z beside it.
    if (blink_on(f)) fill(scene, f.col("accentColor"), scene::Rect{xr - 0.34 * z, m + 0.8 * z, xr, m + 1.14 * z});
    put_text(scene, f, "REC", {0.8 * z, 0.08 * z, true}, Right, xr - 0.59 * z, m + 0.62 * z, ink);
    put_text(scene, f, timecode(ctx), {z, 0.06 * z}, Left, m + 0.6 * z, H - m - 1.6 * z, ink);
    put_text(scene, f, "DVR", {0.8 * z, 0.1 * z, true}, Right, xr, H - m - 1.48 * z, at_alpha(ink, 0.6));
    if (flag(ctx.config, "scanline")) {
        // The band takes one bar to travel from the top edge to the bottom and then jumps back. It
        // is centred on yy, so at either end half of it lies outside the canvas, and its gradient
        // fades to nothing at both edges so that no hard line shows.
        const double yy = bar_phase(f) * H;
        fill(scene,
             linear(0, yy - 0.5 * z, 0, yy + 0.5 * z,
                    {{0.0f, at_alpha(ink, 0)}, {0.5f, at_alpha(ink, 0.1)}, {1.0f, at_alpha(ink, 0)}}),
             scene::Rect{0, yy - 0.5 * z, W, yy + 0.5 * z});
    }
}

// ---- Camcorder status ---------------------------------------------------------------------------

void draw_camcorder_status(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // Every part below is a fraction of w, and f.box turns the w by h footprint and the position
    // setting into the top-left corner that the parts are offset from.
    const double w = size_at_least(f, 60), h = 0.52 * w;
    const auto at = f.box(w, h);
    const double x = at.x, y = at.y;
    const scene::Color ink = f.col("lineColor"), text_color = f.col("textColor");

    // A low battery (below 20 %) turns to the warning colour and flashes in
    // the second half of each beat.
    const double b = num::clamp(1 - ctx.progress, 0.0, 1.0);
    // The comparison is strict, so exactly 20 % still counts as normal. At progress 0.85 the
    // charge is 0.15, and the level alternates between opacity 0.95 and 0.25 within each beat.
    const bool low = b < 0.2;
    const scene::Color level = at_alpha(f.col(low ? "warnColor" : "fillColor"), low && f.phase >= 0.5 ? 0.25 : 0.95);
    const double bw = 0.34 * w, bh = 0.14 * w, lw = num::max(0.01 * w, 1.2), pad = 0.18 * bh;
    stroke(scene, ink, lw, rounded(x, y, x + bw, y + bh, 0.16 * bh));
    fill(scene, ink, scene::Rect{x + bw, y + 0.3 * bh, x + bw + 0.16 * bh, y + 0.7 * bh});
    // The level is inset by pad on all sides, and only its inner width scales with the charge, so
    // it drains from the right. At w = 220 the inner width is 74.8 - 2 * 5.5 = 63.7, and half a
    // charge fills 31.9 of it.
    fill(scene, level, scene::Rect{x + pad, y + pad, x + pad + (bw - 2 * pad) * b, y + bh - pad});

    const double z = 0.105 * w;
    put_text(scene, f, fixed(100 * b, 0, Ties::Even) + "%", {z, 0.04 * z}, Left, x + bw + 0.5 * bh, y - 0.12 * bh,
             text_color);
    put_text(scene, f, "REMAIN " + m_ss(remaining(ctx.t, ctx.duration)), {0.78 * z, 0.05 * z, true}, Left, x,
             y + 1.25 * bh, at_alpha(text_color, 0.7));

    const double ch = 0.2 * w, yk = y + 0.55 * h, yc = yk + 0.5 * ch, r = 0.3 * ch;
    stroke(scene, ink, lw, rounded(x, yk, x + 0.5 * w, yk + ch, 0.18 * ch));
    // One turn every 16 beats on the left spool, half as fast again on the right.
    const double turn = f.beats * 0.25 * kTau * 0.25;
    const scene::Color rim = at_alpha(ink, 0.9), spoke = at_alpha(ink, 0.8);
    // Each pair holds a spool's centre x and its angle. The centres, 0.14 w and 0.36 w, lie evenly
    // about the middle of the 0.5 w wide cassette, and the differing angles keep the two from
    // turning in step.
    for (const auto& [sx, a] : {std::pair{x + 0.14 * w, turn}, std::pair{x + 0.36 * w, 1.5 * turn}}) {
        stroke(scene, rim, lw, scene::Circle{{sx, yc}, r});
        spokes(scene, spoke, lw, sx, yc, 0.25 * r, 0.85 * r, a);
    }
    put_text(scene, f, h_mm_ss(ctx.t), {z, 0.04 * z}, Left, x + 0.5 * w + 0.4 * ch, yc - 0.62 * z, text_color);
}

// ---- Zoom rocker --------------------------------------------------------------------------------

void draw_zoom_rocker(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = size_at_least(f, 80), h = 0.13 * w;
    const auto at = f.box(w, h);
    const double x = at.x, y = at.y, yb = y + 0.62 * h, z = 0.5 * h;
    const scene::Color ink = f.col("textColor"), track = f.col("trackColor");

    put_text(scene, f, "W", {z, 0, true}, Left, x, yb - 0.62 * z, ink);
    put_text(scene, f, "T", {z, 0, true}, Right, x + w, yb - 0.62 * z, ink);
    // The track is shortened by 0.65 h at each end to leave room for the W and T letters. At w =
    // 420 that takes 35.5 from each side and leaves a length of 349.
    const double x0 = x + 0.65 * h, x1 = x + w - 0.65 * h, L = x1 - x0;
    line(scene, at_alpha(track, 0.9), 2, x0, yb, x1, yb);
    const scene::Color tick = at_alpha(track, 0.7);
    for (int i = 0; i <= 10; ++i) {
        const double tx = x0 + L * i / 10;
        line(scene, tick, 1.2, tx, yb - 0.08 * h, tx, yb + 0.08 * h);
    }
    // The half-width hw swells with the beat on both sides of cx, so the thumb's centre keeps
    // marking the exact progress.
    const double cx = x0 + L * f.p, hw = w * (0.012 + 0.005 * f.pulse(4));
    fill(scene, f.col("thumbColor"), rounded(cx - hw, yb - 0.21 * h, cx + hw, yb + 0.21 * h, 0.8 * hw));
    // The focal length runs from 24 to 300, for example 24 + 276 * 0.25 = 93mm at a quarter. The
    // label follows the thumb, but its centre is held between 8 % and 92 % of the width so that it
    // does not run far past the bar's ends.
    put_text(scene, f, fixed(24 + 276 * f.p, 0, Ties::Even) + "mm", {z, 0.04 * z}, Center,
             num::clamp(cx, x + 0.08 * w, x + 0.92 * w), y - 0.4 * z, ink);
    if (f.show_text)
        put_text(scene, f, m_ss(ctx.t), {0.8 * z, 0.05 * z}, Center, x + 0.5 * w, yb + 0.18 * h, at_alpha(ink, 0.7));
}

// ---- Exposure strip -----------------------------------------------------------------------------

void draw_exposure_strip(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double W = f.W, H = f.H, sh = size_at_least(f, 20);
    // Selects both the strip's place and, further down, which of its long sides faces the picture
    // and carries the progress line.
    const bool top = f.str("edge") == "top";
    const double y0 = top ? 0 : H - sh, yc = y0 + 0.5 * sh;
    const scene::Color ink = f.col("textColor"), accent = f.col("accentColor");

    fill(scene, at_alpha(f.col("slugColor"), 0.7), scene::Rect{0, y0, W, y0 + sh});
    // The progress line runs along the strip's inner edge.
    const double ye = top ? y0 + sh : y0;
    // The line is 3 pixels high and centred on the edge, so half of it lies on the strip and half
    // on the picture. It is painted after the strip, which would otherwise cover its inner half.
    fill(scene, accent, scene::Rect{0, ye - 1.5, f.p * W, ye + 1.5});

    const double z = 0.52 * sh, yt = yc - 0.62 * z;
    // A 180° shutter: 1/(2 × fps).
    const std::uint64_t shutter = 2 * std::uint64_t{num::max(ctx.fps, 1u)};
    // A rate of 30 shows 1/60. A rate of 0 is counted as 1 and shows 1/2, and the doubling is done
    // in 64 bits so that a very large rate cannot wrap. The other readings are fixed text.
    put_text(scene, f, "ISO 400   F/2.8   1/" + std::to_string(shutter) + "   5600K", {z, 0.06 * z}, Left, 0.03 * W, yt,
             ink);

    // The meter is centred at 62 % of the canvas width, but its own width follows the strip
    // height. A taller strip therefore widens the meter towards the texts on both sides.
    const double mx = 0.62 * W, mw = 3.2 * sh, ml = mx - 0.5 * mw;
    const scene::Color tick = at_alpha(ink, 0.6);
    // Nine ticks divide the meter into eight parts; even ones are long, and i = 4 falls exactly on
    // the centre mx.
    for (int i = 0; i <= 8; ++i) {
        const double tx = ml + mw * i / 8, d = i % 2 == 0 ? 0.22 * sh : 0.12 * sh;
        line(scene, tick, 1.2, tx, yc - d, tx, yc + d);
    }
    // The needle makes one full swing every two beats and is furthest right at half a beat. Its
    // reach is 0.45 of the meter's width, so it turns back before the end ticks, which stand at
    // 0.5.
    const double nx = mx + 0.45 * mw * std::sin(kTau * 0.5 * f.beats);
    line(scene, accent, 2.2, nx, yc - 0.3 * sh, nx, yc + 0.3 * sh);
    put_text(scene, f, "EV", {0.7 * z, 0.06 * z, true}, Left, ml - 0.55 * sh, yt + 0.1 * sh, tick);
    put_text(scene, f, timecode(ctx), {z, 0.05 * z}, Right, 0.97 * W, yt, ink);
}

// ---- Night vision -------------------------------------------------------------------------------

void draw_night_vision(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 40);
    // The scope fills the upper s by s square, and the extra 0.18 s of height makes room for the
    // range and clock line beneath it.
    const auto at = f.box(s, 1.18 * s);
    const double x = at.x, y = at.y, cx = x + 0.5 * s, cy = y + 0.5 * s, R = 0.46 * s;
    const double lw = num::max(0.008 * s, 1.2);
    const scene::Color scope = f.col("scopeColor"), ink = f.col("textColor");
    // The gain flickers frame by frame.
    const double g = flag(ctx.config, "flicker") ? 0.8 + 0.2 * hash01(3.1 * ctx.frame) : 1;
    // What is painted with these two colours flickers together: the ring, centre dot, sweep, NV-1,
    // range and clock. The ticks, cross lines, trail and gain label take the undimmed colours with
    // a fixed opacity, so they stay steady.
    const scene::Color scope_g = at_alpha(scope, g), ink_g = at_alpha(ink, g);

    stroke(scene, scope_g, 1.4 * lw, scene::Circle{{cx, cy}, R});
    const scene::Color tick = at_alpha(scope, 0.85);
    // Every third tick starts further in, at 0.86 R instead of 0.92 R, which marks the four
    // quarter points where the cross lines meet the ring.
    for (int i = 0; i < 12; ++i) radial_line(scene, tick, lw, cx, cy, (i % 3 == 0 ? 0.86 : 0.92) * R, R, kTau * i / 12);
    const scene::Color cross = at_alpha(scope, 0.55);
    line(scene, cross, lw, cx - R, cy, cx + R, cy);
    line(scene, cross, lw, cx, cy - R, cx, cy + R);
    disc(scene, scope_g, cx, cy, 1.6 * lw);
    // One turn every four beats, from straight up, with a trail behind.
    const double a = kTau * 0.25 * f.beats - kPi / 2;
    radial_line(scene, scope_g, 1.3 * lw, cx, cy, 0, 0.96 * R, a);
    // The trail spans the 0.7 radians, about 40 degrees, that the sweep has just passed, and ends
    // at its tip because both use the radius 0.96 R. Swapping the sign would put it ahead of the
    // motion.
    stroke(scene, at_alpha(scope, 0.18), 2.2 * lw, arc_path(cx, cy, 0.96 * R, a - 0.7, a, 16));

    const double z = 0.1 * s;
    put_text(scene, f, "NV-1", {z, 0.08 * z, true}, Left, x, y, ink_g);
    put_text(scene, f, "GAIN 12DB", {0.8 * z, 0.06 * z, true}, Right, x + s, y + 0.15 * z, at_alpha(ink, 0.7));
    // The range is the remaining time in whole seconds, padded to four digits: 75.4 seconds left
    // reads RNG 0075M.
    put_text(scene, f, "RNG " + fixed(remaining(ctx.t, ctx.duration), 0, Ties::Even, 4, Fill::Zeros) + "M",
             {z, 0.06 * z}, Left, x, y + s, ink_g);
    put_text(scene, f, mm_ss(ctx.t), {z, 0.06 * z}, Right, x + s, y + s, ink_g);
}

// ---- Drone telemetry ----------------------------------------------------------------------------

void draw_drone_telemetry(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = size_at_least(f, 80), h = 0.62 * w;
    const auto at = f.box(w, h);
    const double x = at.x, y = at.y;
    const double r = 0.36 * h, hx = x + 0.42 * h, hy = y + 0.46 * h, lw = num::max(0.007 * w, 1.2);
    const scene::Color frame = f.col("lineColor"), horizon = f.col("horizonColor"), ink = f.col("textColor");

    // The ground and horizon rock once every two beats, seen through the instrument's round window.
    const double theta = 0.16 * std::sin(kTau * 0.5 * f.beats);
    // The rotation applies first and the shift second, so the shapes drawn under T use coordinates
    // centred on the dial and turn about its middle. In the other order they would swing around
    // the canvas origin.
    const auto T = scene::Affine::translate(hx, hy) * scene::Affine::rotate(theta);
    // The clip stays in force until pop_layer, so the two must remain paired and no return may be
    // added between them.
    push_clip(scene, scene::Circle{{hx, hy}, r});
    // The ground reaches 2 r sideways and downwards, beyond the window at any tilt, so the only
    // edge of it that can be seen is the horizon at local y = 0.
    fill_under(scene, T, at_alpha(horizon, 0.22), scene::Rect{-2 * r, 0, 2 * r, 2 * r});
    stroke_under(scene, T, horizon, 1.5 * lw, scene::Line{{-r, 0}, {r, 0}});
    const scene::Color pitch = at_alpha(horizon, 0.6);
    stroke_under(scene, T, pitch, lw, scene::Line{{-0.4 * r, -0.45 * r}, {0.4 * r, -0.45 * r}});
    stroke_under(scene, T, pitch, lw, scene::Line{{-0.4 * r, 0.45 * r}, {0.4 * r, 0.45 * r}});
    scene.pop_layer();

    // Drawn after the clip is released, since the clip would cut off the outer half of the ring's
    // stroke. The two dashes and the dot that follow are not under T, so they stay level as a
    // fixed reference for the rocking horizon.
    stroke(scene, frame, 1.4 * lw, scene::Circle{{hx, hy}, r});
    line(scene, frame, 1.6 * lw, hx - 0.3 * r, hy, hx - 0.1 * r, hy);
    line(scene, frame, 1.6 * lw, hx + 0.1 * r, hy, hx + 0.3 * r, hy);
    disc(scene, frame, hx, hy, 1.4 * lw);

    const double z = 0.085 * w, tx = hx + r + 0.14 * h, ty = y + 0.18 * h;
    // Speed swings between 9 and 19 once per beat. The 0.5 offset starts it at 14 + 5 * sin(0.5) =
    // 16.4 rather than at the middle value.
    const double speed = 14 + 5 * std::sin(kTau * f.beats + 0.5);
    const double battery = 100 * num::clamp(1 - ctx.progress, 0.0, 1.0);
    // Altitude is the elapsed time in seconds with one decimal, so it climbs steadily. Padding to
    // a fixed character count keeps short and long values at the same length.
    put_text(scene, f, "ALT " + fixed(t0(ctx), 1, Ties::Even, 5, Fill::Blanks) + "M", {z, 0.05 * z}, Left, tx, ty,
             ink);
    put_text(scene, f, "SPD " + fixed(speed, 1, Ties::Even, 4, Fill::Blanks) + "MS", {z, 0.05 * z}, Left, tx,
             ty + 1.3 * z, ink);
    put_text(scene, f, "BAT " + fixed(battery, 0, Ties::Even, 3, Fill::Blanks) + "%", {z, 0.05 * z}, Left, tx,
             ty + 2.6 * z, ink);
    put_text(scene, f, "GPS", {0.8 * z, 0.06 * z, true}, Left, x, y, at_alpha(ink, 0.7));
    // 2, 3 or 4 bars lit, changing once a second.
    const double lit = std::floor(2 + 3 * hash01(7.3 * std::floor(t0(ctx))));
    // With a hash of 0.5 the count is floor(2 + 1.5) = 3 lit bars. The four bars are 0.02, 0.032,
    // 0.044 and 0.056 of w high and stand to the right of the GPS label.
    signal_bars(scene, ink, 4, lit, x + 0.16 * w, 0.018 * w, y + 0.95 * z, w, 0.02, 0.012);
    put_text(scene, f, timecode(ctx), {0.9 * z, 0.05 * z}, Left, x, y + h - 1.05 * z, at_alpha(ink, 0.75));
}

// ---- Action cam ---------------------------------------------------------------------------------

void draw_action_cam(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double k = size_at_least(f, 20);
    const auto at = f.box(4.4 * k, k);
    const double x = at.x, y = at.y;
    const scene::Color rec = f.col("recColor"), ink = f.col("textColor");

    fill(scene, at_alpha(f.col("pillColor"), 0.78), rounded(x, y, x + 4.4 * k, y + k, 0.5 * k));
    const double rd = k * (0.16 + 0.04 * f.pulse(5));
    // In the off beat the dot dims to 0.35 instead of vanishing, so the pill keeps its mark at all
    // times.
    disc(scene, blink_on(f) ? rec : at_alpha(rec, 0.35), x + 0.52 * k, y + 0.5 * k, rd);
    const double fz = 0.4 * k;
    // The row is laid out from left to right: the clock starts after the dot's radius, the divider
    // 0.3 k after the clock's measured width, and the badge 0.3 k after the divider. A change in
    // radius or clock width therefore moves everything to its right.
    const double wc = put_text(scene, f, mm_ss(ctx.t), {fz, 0.04 * fz}, Left, x + 0.8 * k + rd, y + 0.5 * k - 0.66 * fz,
                               ink);
    const double bx = x + 1.1 * k + rd + wc;
    line(scene, at_alpha(ink, 0.35), 1.2, bx, y + 0.28 * k, bx, y + 0.72 * k);
    put_text(scene, f, "4K•60", {0.78 * fz, 0.06 * fz, true}, Left, bx + 0.3 * k, y + 0.5 * k - 0.52 * fz,
             at_alpha(ink, 0.75));
    // At this height the pill's round ends take up about 0.15 k on each side, so the inset of 0.42
    // k keeps the whole bar within the pill. Both lines share x0, and the coloured one is drawn
    // over the faint one.
    const double yb = y + 0.86 * k, x0 = x + 0.42 * k, x1 = x + 4.4 * k - 0.42 * k;
    line(scene, at_alpha(ink, 0.2), 2, x0, yb, x1, yb);
    line(scene, rec, 2, x0, yb, x0 + (x1 - x0) * f.p, yb);
}

// ---- Focus pull ---------------------------------------------------------------------------------

void draw_focus_pull(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = size_at_least(f, 100), h = 0.14 * w;
    const auto at = f.box(w, h);
    const double x = at.x, y = at.y, yl = y + 0.55 * h, z = 0.42 * h;
    const scene::Color scale = f.col("lineColor"), ink = f.col("textColor");

    line(scene, at_alpha(scale, 0.9), 2, x, yl, x + w, yl);
    // The marks are evenly spaced whatever their values. Their number is tied to the loop bound of
    // 5 and to the factor 5 used for lit, so adding a mark means changing all three.
    static constexpr std::string_view kMarks[] = {"0.5", "1", "2", "5", "10", "∞"};
    // Picks the mark nearest the marker: at p = 0.45, 5 * p is 2.25, which rounds to 2 and
    // brightens the "2". The cap keeps the index on the last mark.
    const int lit = num::min(num::round_to<int>(5 * f.p), 5);
    const scene::Color minor = at_alpha(scale, 0.45), dim = at_alpha(ink, 0.55);
    for (int i = 0; i <= 5; ++i) {
        const double xi = x + w * i / 5;
        line(scene, scale, 1.6, xi, yl - 0.14 * h, xi, yl + 0.14 * h);
        put_text(scene, f, kMarks[i], {z}, Center, xi, yl + 0.2 * h, i == lit ? ink : dim);
        // Leaves after the last mark, because the minor ticks fill the space to the next mark and
        // would run past the scale's end.
        if (i == 5) break;
        for (const double q : {0.25, 0.5, 0.75}) {
            const double mx = xi + q * w / 5;
            line(scene, minor, 1, mx, yl - 0.07 * h, mx, yl + 0.07 * h);
        }
    }
    // The marker's lower edge stays put; its upper edge rises on the beat.
    const double pulse = f.pulse(5);
    const scene::Color marker = at_alpha(f.col("accentColor"), 0.7 + 0.3 * pulse);
    // All the marker's parts take their height from base and q, so the pulse that changes q
    // stretches the brackets upwards and carries the AF label along, while the stem down to the
    // scale keeps its length.
    const double mx = x + w * f.p, q = h * (0.34 + 0.08 * pulse), base = yl - 0.34 * h;
    brackets(scene, marker, mx - 0.3 * h, base - q, mx + 0.3 * h, base, 0.165 * h, 2);
    line(scene, marker, 1.6, mx, base, mx, yl - 0.02 * h);
    put_text(scene, f, "AF", {0.82 * z, 0.06 * z, true}, Center, mx, base - 0.5 * q - 0.55 * z, marker);
    if (!f.show_text) return;
    // The time ends at the scale's right end, or just left of the marker once
    // the marker reaches it.
    const std::string clock = m_ss(ctx.t);
    const TextLook look{0.85 * z, 0.05 * z};
    // The clock is measured before it is drawn because its place depends on its width. The
    // measurement uses the look's own size and spacing; if they differed from the drawn text, the
    // test below would switch at the wrong moment.
    const double tw = f.lay_out(clock, text::Align::Start, look.size, 1, look.spacing, f.W).width;
    // At w = 460, h is 64.4 and 0.35 h is 22.5. For a clock 50 wide the switch comes once the
    // marker passes 387.5, about 84 % of the scale; at 400 the clock then ends at 377.5.
    const double right = mx + 0.35 * h > x + w - tw ? num::min(x + w, mx - 0.35 * h) : x + w;
    put_text(scene, f, clock, look, Right, right, y - 0.3 * z, at_alpha(ink, 0.7));
}

// ---- On air lamp --------------------------------------------------------------------------------

void draw_on_air_lamp(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = size_at_least(f, 60), lh = 0.36 * w;
    const auto at = f.box(w, 0.58 * w);
    const double x = at.x, y = at.y, cx = x + 0.5 * w, cy = y + 0.18 * w;
    const scene::Color lamp = f.col("lampColor"), ink = f.col("textColor"), info = f.col("infoColor");

    // The lamp breathes once every two beats.
    const double g = 0.5 + 0.5 * std::sin(kTau * 0.5 * f.beats);
    // The halo is painted first so that the sign lies on top of it. Its radius of 0.62 w exceeds
    // half the sign's width, so light spills out on all sides, and its centre opacity moves
    // between 0.35 and 0.6.
    disc(scene, radial(cx, cy, 0.62 * w, {{0.0f, at_alpha(lamp, 0.35 + 0.25 * g)}, {1.0f, at_alpha(lamp, 0)}}), cx,
         cy, 0.62 * w);
    const auto sign = rounded(x, y, x + w, y + lh, 0.18 * lh);
    // The same g drives the sign and its halo, so they brighten together. The sign never falls
    // below 0.72 opacity, which keeps it legible at the dim end.
    fill(scene, at_alpha(lamp, 0.72 + 0.28 * g), sign);
    stroke(scene, at_alpha(ink, 0.85), num::max(0.012 * w, 1.5), sign);
    const double z = 0.56 * lh, z2 = 0.075 * w;
    put_text(scene, f, "ON AIR", {z, 0.14 * z, true}, Center, cx, cy - 0.62 * z, ink);
    put_text(scene, f, "LIVE • " + timecode(ctx), {z2, 0.08 * z2, true}, Center, cx, y + lh + 0.05 * w,
             at_alpha(info, 0.9));
    // 2 to 5 bars lit, changing once a second.
    const double lit = num::min(std::floor(2 + 4 * hash01(11.7 * std::floor(t0(ctx)))), 5.0);
    const double bw = 0.024 * w;
    // Five bars and four gaps span 9 * bw, so starting 4.5 * bw left of cx centres the row under
    // the sign.
    signal_bars(scene, info, 5, lit, cx - 4.5 * bw, bw, y + lh + 0.1 * w + 1.5 * z2, w, 0.018, 0.012);
}

// ---- Super-8 counter ----------------------------------------------------------------------------

void draw_super8_counter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 60), h = 0.62 * s;
    const auto at = f.box(s, h);
    const double x = at.x, y = at.y, cx = x + 0.45 * h, cy = y + 0.5 * h, R = 0.4 * h;
    const double lw = num::max(0.009 * s, 1.3);
    const scene::Color reel = f.col("reelColor"), arc = f.col("arcColor"), ink = f.col("textColor");

    stroke(scene, reel, 1.4 * lw, scene::Circle{{cx, cy}, R});
    stroke(scene, at_alpha(reel, 0.8), lw, scene::Circle{{cx, cy}, 0.22 * R});
    // One turn every 16 beats.
    spokes(scene, at_alpha(reel, 0.85), 1.2 * lw, cx, cy, 0.25 * R, 0.88 * R, f.beats * 0.5 * kTau * 0.125);
    // The arc is left out until progress passes 0.2 %, where it would be no more than a speck at
    // the top of the reel.
    if (f.p > 0.002) {
        // The segment count grows with the arc, at 48 to a full turn, so no segment covers more
        // than 7.5 degrees. Half progress gives 24, and the lower bound of 1 keeps a very short
        // arc drawable.
        const auto n = num::max(num::sat<std::uint32_t>(std::ceil(48 * f.p)), 1u);
        stroke(scene, arc, 1.6 * lw, arc_path(cx, cy, 1.16 * R, -kPi / 2, -kPi / 2 + kTau * f.p, n));
    }
    const double fz = 0.1 * s, tx = cx + 1.3 * R + 0.1 * h, by = y + 0.08 * h;
    fill(scene, at_alpha(arc, 0.92), rounded(tx, by, tx + 1.7 * fz, by + 1.15 * fz, 0.23 * fz));
    // The badge text is a fixed dark colour instead of the text setting, because it lies on a
    // badge filled with the arc colour.
    put_text(scene, f, "S8", {0.85 * fz, 0.06 * fz, true}, Center, tx + 0.85 * fz, by + 0.115 * fz,
             scene::Color::rgb8(0x1c, 0x19, 0x17));
    // One foot of film every three seconds.
    put_text(scene, f, "FT " + fixed(t0(ctx) / 3, 0, Ties::Even, 4, Fill::Zeros),
             {fz * (1 + 0.05 * f.pulse(5)), 0.05 * fz}, Left, tx, by + 1.55 * fz, ink);
    // Shows the raw frame number padded to five digits, so frame 42 reads FR 00042. Unlike the
    // footage line above, its size does not pulse.
    put_text(scene, f, "FR " + padded(ctx.frame, 5), {0.85 * fz, 0.05 * fz}, Left, tx, by + 2.85 * fz,
             at_alpha(ink, 0.7));
}

// ---- Registration ------------------------------------------------------------------------------

namespace {
// Each row joins a member's metadata, its fields and its draw function. The Index name guards only
// the first of these, so the fields and the function must be matched by hand. The row order is the
// order callers see.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kFinder], kFinderFields, draw_director_viewfinder},
    {kMeta[kVhs], kVhsFields, draw_vhs_rec},
    {kMeta[kCctv], kCctvFields, draw_cctv_cam},
    {kMeta[kCamcorder], kCamcorderFields, draw_camcorder_status},
    {kMeta[kZoom], kZoomFields, draw_zoom_rocker},
    {kMeta[kExposure], kExposureFields, draw_exposure_strip},
    {kMeta[kNight], kNightFields, draw_night_vision},
    {kMeta[kDrone], kDroneFields, draw_drone_telemetry},
    {kMeta[kAction], kActionFields, draw_action_cam},
    {kMeta[kFocus], kFocusFields, draw_focus_pull},
    {kMeta[kOnAir], kOnAirFields, draw_on_air_lamp},
    {kMeta[kSuper8], kSuper8Fields, draw_super8_counter},
};
}  // namespace

// The span points at a constant array that lasts as long as the program, so callers may keep it
// and have nothing to free.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_camera
