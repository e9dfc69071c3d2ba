/*
 * Draws ten science-fiction song clocks, such as a radar, a warp gauge and a holographic dial, and
 * offers them to the registry as one table. Each draw function returns at once on an empty canvas,
 * then builds a FrameValues from the context and reads its settings by key. It works out a layout
 * from the size setting and paints from back to front, so later shapes cover earlier ones. Motion
 * comes from the frame's time, beat and progress values and from fixed formulas; this code keeps
 * no state between frames. The metadata rows, field rows and draw functions meet in kMembers,
 * which members() hands out.
 */
#include "component/time_visuals/tvpack_sci.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_sci {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kReticle, kRadar, kHex, kSegment, kTelemetry, kOrbit, kScan, kWarp, kCorners, kHolo };

// Shared by four members (Reticle, Hex Readout, Telemetry Stack and Holo Dial), so an edit here
// changes the tags of all four.
constexpr std::string_view kTechFocused[] = {"mood:focused", "energy:mid", "format:music", "format:podcast",
                                             "topic:tech"};
constexpr std::string_view kRadarTags[] = {"mood:mysterious", "energy:mid", "format:music", "format:podcast",
                                           "topic:space"};
constexpr std::string_view kSegmentTags[] = {"mood:focused", "energy:high", "format:music", "format:podcast",
                                             "topic:tech"};
// Holds the same words as kRadarTags, but a change here reaches Orbit Tracker alone.
constexpr std::string_view kOrbitTags[] = {"mood:mysterious", "energy:mid", "format:music", "format:podcast",
                                           "topic:space"};
constexpr std::string_view kScanTags[] = {"mood:focused", "energy:high", "format:music", "format:podcast",
                                          "topic:tech"};
constexpr std::string_view kWarpTags[] = {"mood:epic", "energy:high", "format:music", "format:podcast",
                                          "topic:space"};
constexpr std::string_view kCornersTags[] = {"mood:mysterious", "energy:mid", "format:music", "format:podcast",
                                             "topic:tech"};

// Rows are picked by the Index enumerators, so their order must match the enum. A row inserted in
// the middle needs its enumerator at the same place, or the later members would take on a
// neighbour's name and tags.
constexpr MetaRow kMeta[] = {
    {"tvs-reticle", "Reticle",
     "A targeting reticle: crosshair ticks and two counter-rotating segmented rings, timecode docked beside it.",
     "Sci-Fi", "#22d3ee", kTechFocused},
    {"tvs-radar-sweep", "Radar Sweep",
     "A circular radar with a beat-locked sweeping beam, progress shown as a brightening ring sector and "
     "deterministic blips.",
     "Sci-Fi", "#34d399", kRadarTags},
    {"tvs-hex-readout", "Hex Readout",
     "A hexagon panel outline with timecode inside and small corner data tags — BPM ticks and percent complete.",
     "Sci-Fi", "#22d3ee", kTechFocused},
    {"tvs-segment-arc", "Segment Arc",
     "A 270° arc of discrete segments filling with progress; the active segment flickers on the beat with a digital "
     "readout in the gap.",
     "Sci-Fi", "#f59e0b", kSegmentTags},
    {"tvs-telemetry-stack", "Telemetry Stack",
     "An edge stack of thin labeled bars — elapsed, remaining and progress — with bracket ends and a blinking cursor "
     "square.",
     "Sci-Fi", "#22d3ee", kTechFocused},
    {"tvs-orbit-tracker", "Orbit Tracker",
     "Concentric thin ellipses with a satellite dot per ring orbiting at beat-locked speeds, centre timecode.",
     "Sci-Fi", "#a78bfa", kOrbitTags},
    {"tvs-scanline-band", "Scanline Band",
     "A narrow band of vertical scan ticks; a bright cursor moves with progress trailing a glow, with timecode riding "
     "above it.",
     "Sci-Fi", "#22d3ee", kScanTags},
    {"tvs-warp-gauge", "Warp Gauge",
     "A vertical chevron stack lighting bottom-up with progress; chevrons pulse on the beat with a readout below.",
     "Sci-Fi", "#38bdf8", kWarpTags},
    {"tvs-crosshair-corners", "Crosshair Corners",
     "Four corner brackets that converge slightly toward centre over the song's duration, with tiny timecodes in two "
     "corners.",
     "Sci-Fi", "#22d3ee", kCornersTags},
    {"tvs-holo-dial", "Holo Dial",
     "A dial of radial tick marks with a glowing needle at progress angle, a ghost needle echoing on the beat, and a "
     "decimal percent readout.",
     "Sci-Fi", "#2dd4bf", kTechFocused},
};

// The key is "size" whatever the label says, because the draw functions read f.num("size") even
// where the user sees Width, Height or Bracket size.
constexpr FieldRow size_row(std::string_view label, double def, double lo, double hi) {
    return slider_row("size", label, "Layout", def, lo, hi, 1);
}

// The keys in these field tables must match the strings the draw function passes to f.col and
// f.num. Renaming one means changing both places.
constexpr FieldRow kReticleFields[] = {
    position_row("bottom-right"),           size_row("Size", 220, 100, 480),
    color_row("ringColor", "Rings", "#22d3ee"), color_row("crossColor", "Crosshair", "#67e8f9"),
    color_row("textColor", "Text", "#e0f7fb"), font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kRadarFields[] = {
    position_row("bottom-left"),
    size_row("Size", 230, 100, 480),
    color_row("gridColor", "Grid", "#0f5132"),
    color_row("sweepColor", "Sweep", "#34d399"),
    color_row("blipColor", "Blips", "#a7f3d0"),
    color_row("textColor", "Text", "#d1fae5"),
    font_row("oswald"),
    show_text_row(),
};
// There is no show_text_row here, and draw_hex_readout draws its text without testing show_text.
// The telemetry and holo dial members work the same way.
constexpr FieldRow kHexFields[] = {
    position_row("top-right"),
    size_row("Size", 230, 110, 480),
    color_row("panelColor", "Panel", "#22d3ee"),
    color_row("tagColor", "Tags", "#fbbf24"),
    color_row("textColor", "Text", "#e0f7fb"),
    font_row("teko"),
};
constexpr FieldRow kSegmentFields[] = {
    position_row("bottom-right"),
    size_row("Size", 240, 110, 500),
    slider_row("segments", "Segments", "Layout", 32, 12, 64, 1),
    color_row("trackColor", "Empty", "#3f2a05"),
    color_row("fillColor", "Filled", "#f59e0b"),
    color_row("textColor", "Text", "#fde68a"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kTelemetryFields[] = {
    position_row("bottom-left"),
    size_row("Width", 300, 160, 560),
    color_row("barColor", "Bars", "#22d3ee"),
    color_row("trackColor", "Track", "#164e57"),
    color_row("labelColor", "Labels", "#7dd3fc"),
    color_row("textColor", "Values", "#e0f7fb"),
    font_row("oswald"),
};
constexpr FieldRow kOrbitFields[] = {
    position_row("top-left"),
    size_row("Size", 240, 110, 500),
    color_row("ringColor", "Orbits", "#5b4b8a"),
    color_row("satColor", "Satellites", "#a78bfa"),
    color_row("textColor", "Text", "#ede9fe"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kScanFields[] = {
    position_row("bottom-center"),
    size_row("Width", 640, 240, 1200),
    color_row("tickColor", "Ticks", "#155e63"),
    color_row("cursorColor", "Cursor", "#22d3ee"),
    color_row("textColor", "Text", "#e0f7fb"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kWarpFields[] = {
    position_row("bottom-right"),
    size_row("Height", 320, 160, 560),
    slider_row("chevrons", "Chevrons", "Layout", 12, 5, 24, 1),
    color_row("trackColor", "Empty", "#1e3a4a"),
    color_row("fillColor", "Lit", "#38bdf8"),
    color_row("textColor", "Text", "#e0f2fe"),
    font_row("oswald"),
    show_text_row(),
};
// No position_row: the brackets are placed from the canvas edges by the inset, not inside a
// movable box.
constexpr FieldRow kCornersFields[] = {
    slider_row("inset", "Inset", "Layout", 7, 2, 18, 0.5),
    size_row("Bracket size", 90, 30, 220),
    slider_row("converge", "Convergence", "Motion", 0.5, 0, 1, 0.05),
    color_row("lineColor", "Brackets", "#22d3ee"),
    color_row("textColor", "Text", "#cffafe"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kHoloFields[] = {
    position_row("bottom-left"),
    size_row("Size", 240, 110, 500),
    color_row("tickColor", "Ticks", "#155e59"),
    color_row("needleColor", "Needle", "#2dd4bf"),
    color_row("textColor", "Text", "#ccfbf1"),
    font_row("teko"),
};

// ---- Drawing helpers --------------------------------------------------------------------------

// A soft disc: the colour at `alpha` in the middle fading to nothing at the rim.
void glow(scene::Scene& scene, const scene::Color& c, double cx, double cy, double radius, double alpha) {
    // Written as negated comparisons so that NaN is turned away too, along with zero and negative
    // values.
    if (!(radius > 0) || !(alpha > 0)) return;
    // Both stops use the same colour and differ only in alpha. The alpha is capped at 1 because
    // callers add beat terms to it.
    disc(scene, radial(cx, cy, radius, {{0.0f, at_alpha(c, num::min(alpha, 1.0))}, {1.0f, at_alpha(c, 0)}}), cx, cy,
         radius);
}

// A hexagon with a vertex left and right, from the right-hand vertex on clockwise.
scene::Path hexagon(double cx, double cy, double r) {
    scene::Point corners[6];
    // Steps of 60 degrees starting at angle 0 put two corners level with the centre, at cx + r and
    // cx - r. The top and bottom edges are therefore flat and lie about 0.87 r from the centre.
    // draw_hex_readout relies on the side corners when it attaches its tag bars.
    for (int k = 0; k < 6; ++k) corners[k] = polar(cx, cy, r, k * kPi / 3);
    return polyline(corners, true);
}

// The radius may be negative: draw_radar_sweep passes -Q to reach the opposite side of the centre.
scene::Point toward(scene::Point c, double r, double a) { return polar(c.x, c.y, r, a); }

void segment(scene::Scene& scene, const scene::Color& c, double width, scene::Point a, scene::Point b) {
    stroke(scene, c, width, scene::Line{a, b});
}

// Takes two opposite corners, not a corner with a width and height.
void rect(scene::Scene& scene, const scene::Brush& b, double x0, double y0, double x1, double y1) {
    fill(scene, b, scene::Rect{x0, y0, x1, y1});
}

// A centre-aligned text of measure `width` drawn centred on x = cx with its top at y.
void centred(scene::Scene& scene, const FrameValues& f, std::string_view s, double size, double spacing, double width,
             double cx, double y, const scene::Color& c) {
    // The layout does the centring inside its measure, so the box has to start half a measure left
    // of cx. The measure may be wider than the member itself, as in draw_warp_gauge.
    draw_text(scene, f.lay_out(s, text::Align::Center, size, 1, spacing, width), cx - width / 2, y, c);
}

// A start-aligned text at (x, y), or ending at x = right.
text::Layout start_text(const FrameValues& f, std::string_view s, double size, double spacing, double max_width) {
    // Only lays the text out; the caller draws it. Getting the layout back first lets a caller
    // subtract its width from a right edge, which is how the right-aligned readouts are placed.
    return f.lay_out(s, text::Align::Start, size, 1, spacing, max_width);
}

// The width counts the characters before the percent sign, so a width of 3 has room for 100 plus
// the sign.
std::string percent_padded(double p, int width) { return padded(percent(p), width) + "%"; }

// The square box of side m every round member sits in, and its centre.
struct Square {
    // Callers unpack this by position as m, x0, y0, cx, cy. Reordering the fields would compile
    // and silently swap coordinates.
    double m, x0, y0, cx, cy;
};
Square square(const FrameValues& f, double lo) {
    // The floor lies below the slider minimum of the members that use it (60 against 100 for the
    // reticle), so it matters only for a setting outside the slider's range. A size of 240 gives a
    // centre 120 right of and 120 below the box corner.
    const double m = num::max(f.num("size"), lo);
    const auto at = f.box(m, m);
    return {m, at.x, at.y, at.x + m / 2, at.y + m / 2};
}

}  // namespace

// ---- Reticle ---------------------------------------------------------------------------------

void draw_reticle(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const auto [m, x0, y0, cx, cy] = square(f, 60);
    const double R = m / 2;
    const scene::Point c{cx, cy};
    const scene::Color ring = f.col("ringColor"), cross = f.col("crossColor");

    glow(scene, ring, cx, cy, 1.05 * R, 0.1);
    // The product is 0.045 radians per beat. After 8 beats the outer ring has turned 0.36 one way
    // and the inner ring about 0.5 the other way.
    const double rot = f.beats * 0.25 * 0.18;
    for (int k = 0; k < 8; ++k) {
        // Eight slots of 45 degrees, with 62 percent of each drawn, give arcs of about 28 degrees
        // with gaps of about 17.
        const double a = rot + k * kPi / 4;
        arc_stroke(scene, 6, at_alpha(ring, 0.85), cx, cy, 0.92 * R, a, a + 0.62 * kPi / 4, 2);
    }
    for (int k = 0; k < 8; ++k) {
        // The odd multiples of 22.5 degrees shift the inner ring by half a slot, so its arcs do
        // not start in line with the outer ones. The minus sign makes it turn the other way.
        const double a = (2 * k + 1) * kPi / 8 - 1.4 * rot;
        arc_stroke(scene, 5, at_alpha(ring, 0.55), cx, cy, 0.7 * R, a, a + 0.45 * kPi / 4, 1.4);
    }
    // The pulse moves only the outer ends of the crosshair, from 0.55 R at 0 to 0.6 R at 1. The
    // inner ends stay at 0.16 R, which leaves the centre open for the dot.
    const double pulse = f.pulse(5);
    for (const double a : {0.0, kPi, kPi / 2, -kPi / 2})
        segment(scene, cross, 1.6, toward(c, 0.16 * R, a), toward(c, 0.55 * R + 0.05 * R * pulse, a));
    disc(scene, at_alpha(cross, num::clamp(0.6 + 0.4 * pulse, 0.0, 1.0)), cx, cy, 2.2);
    // The progress marker rides on the inner ring. Taking off a quarter turn puts zero progress at
    // the top, and progress 0.25 then lands at the right, so it runs clockwise.
    const auto q = toward(c, 0.7 * R, f.p * kTau - kPi / 2);
    glow(scene, cross, q.x, q.y, 0.12 * R, 0.8);
    disc(scene, cross, q.x, q.y, 2.6);

    if (f.show_text) {
        const double s = 0.13 * m;
        // The text top is 2 percent of m below the square, outside the box that was passed to
        // f.box.
        centred(scene, f, m_ss_cc(ctx.t), s, 0.04 * s, m, cx, y0 + 1.02 * m, f.col("textColor"));
    }
}

// ---- Radar sweep ---------------------------------------------------------------------------------

void draw_radar_sweep(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const auto [m, x0, y0, cx, cy] = square(f, 60);
    const double Q = 0.9 * m / 2;
    const scene::Point c{cx, cy};
    const scene::Color grid = f.col("gridColor"), sweep = f.col("sweepColor"), blip = f.col("blipColor");

    for (const double r : {Q / 3, 2 * Q / 3, Q}) stroke(scene, at_alpha(grid, 0.9), 1, scene::Circle{c, r});
    for (int k = 0; k < 4; ++k)
        segment(scene, at_alpha(grid, 0.7), 0.8, toward(c, -Q, k * kPi / 2), toward(c, Q, k * kPi / 2));
    stroke(scene, sweep, 1.4, scene::Circle{c, Q});

    // At frame 2 * F the fraction is 0.5, so the angle is half a turn less a quarter and the beam
    // points straight down.
    const double A = fract(ctx.frame / (4 * f.F)) * kTau - kPi / 2;  // a turn every four beats
    // Ten spokes, each 0.05 radians behind the last, form the fading tail. Alpha falls from 0.5 to
    // 0.05 and width from 2.5 to 1.15. The angle is subtracted because the beam turns clockwise,
    // so the tail must trail on the other side.
    for (int j = 0; j < 10; ++j)
        segment(scene, at_alpha(sweep, 0.5 * (1 - j / 10.0)), 1 + 1.5 * (1 - j / 10.0), c, toward(c, Q, A - 0.05 * j));
    segment(scene, sweep, 2, c, toward(c, Q, A));
    // The progress arc starts at the top and lies over the rim circle, so it has to be stroked
    // after it.
    arc_stroke(scene, 48, at_alpha(sweep, 0.9), cx, cy, Q, -kPi / 2, f.p * kTau - kPi / 2, 3);

    for (int i = 0; i < 6; ++i) {
        // The angle and distance depend on i alone, which keeps the blips in place from frame to
        // frame.
        const double theta = kTau * hash01(7.3 * i + 1);
        const auto q = toward(c, Q * (0.25 + 0.7 * hash01(3.1 * i + 4)), theta);
        // Finds the shortest angle between blip and beam. fmod keeps the sign of its first
        // operand, so a negative result gets a full turn added, and anything past half a turn is
        // measured the other way round. For theta = 6.0 and A = -0.2 the difference 6.2 folds to
        // about 0.083, so near is about 0.83.
        double d = std::fmod(theta - A, kTau);
        if (d < 0) d += kTau;
        const double delta = d > kPi ? kTau - d : d;
        // Reaches 0 at half a radian on either side, so a blip brightens before the beam arrives
        // as well as after.
        const double near = num::clamp(1 - 2 * delta, 0.0, 1.0);  // 1 under the beam
        if (near > 0.02) glow(scene, blip, q.x, q.y, 6 + 6 * near, 0.5 + 0.4 * near);
        disc(scene, at_alpha(blip, num::min(0.35 + 0.65 * near, 1.0)), q.x, q.y, 2 + 1.5 * near);
    }

    if (f.show_text) {
        const double s = 0.12 * m;
        centred(scene, f, m_ss(ctx.t), s, 0.05 * s, m, cx, cy - 0.6 * s, f.col("textColor"));
    }
}

// ---- Hex readout ---------------------------------------------------------------------------------

void draw_hex_readout(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const auto [m, x0, y0, cx, cy] = square(f, 80);
    const double r = 0.92 * m / 2;
    const scene::Color panel = f.col("panelColor"), tag = f.col("tagColor");

    glow(scene, panel, cx, cy, 1.05 * r, 0.08);
    // The outline breathes once per beat, with alpha between 0.4 and 1.
    stroke(scene, at_alpha(panel, num::clamp(0.7 + 0.3 * std::sin(kTau * f.beats), 0.0, 1.0)), 2,
           hexagon(cx, cy, r));
    stroke(scene, at_alpha(panel, 0.4), 0.8, hexagon(cx, cy, 0.86 * r));
    // The tag bars begin at the hexagon's side corners and end about 0.56 m from the centre, which
    // is about 0.06 m beyond the box on each side.
    rect(scene, tag, cx + r, cy, cx + 1.22 * r, cy + 3);
    rect(scene, tag, cx - 1.22 * r, cy, cx - r, cy + 3);

    const double s = 0.2 * m;
    centred(scene, f, mm_ss(ctx.t), s, 0.03 * s, m, cx, cy - 0.55 * s, f.col("textColor"));
    const double ts = 0.085 * m;
    // The remainder keeps the tag to three digits: beat 1234.9 is cut to 1234 and shown as 234.
    const std::int64_t beat = num::sat<std::int64_t>(std::trunc(f.beats)) % 1000;
    const scene::Color tag_text = at_alpha(tag, 0.9);
    draw_text(scene, start_text(f, "T" + padded(beat, 3), ts, 0.05 * ts, m), x0 + 0.18 * m, y0 + 0.7 * m, tag_text);
    // Laid out before drawing because its width sets the start. The right edge at 0.82 m mirrors
    // the left tag at 0.18 m.
    const auto pct = start_text(f, percent_padded(f.p, 2), ts, 0.05 * ts, m);
    draw_text(scene, pct, x0 + 0.82 * m - pct.width, y0 + 0.7 * m, tag_text);
}

// ---- Segment arc ---------------------------------------------------------------------------------

void draw_segment_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const auto [m, x0, y0, cx, cy] = square(f, 80);
    const double U = 0.88 * m / 2;
    // n must be at least 1: S divides by it, and n - 1 below is unsigned and would wrap at zero.
    const std::uint32_t n = count(f.num("segments"), 4);
    // 1.5 pi is the 270 degree sweep, so 32 segments get about 8.4 degrees each.
    const double S = 1.5 * kPi / n, W = f.pulse(6);
    // Capped at the last segment so that one is still active at the end. With n = 32, progress 0.5
    // gives 16, so segments 0 to 15 are filled and 16 flickers; progress 1 gives 32, which is cut
    // to 31.
    const std::uint32_t active = num::min(n - 1, num::sat<std::uint32_t>(std::floor(f.p * n)));
    const scene::Color on = f.col("fillColor"), off = at_alpha(f.col("trackColor"), 0.9);

    for (std::uint32_t i = 0; i < n; ++i) {
        // Starts at the lower left and runs clockwise over the top to the lower right, which
        // leaves the opening at the bottom. Drawing 0.7 of each step makes the gaps between
        // segments.
        const double a0 = 3 * kPi / 4 + i * S, a1 = a0 + 0.7 * S;
        if (i < active) {
            arc_stroke(scene, 4, at_alpha(on, 0.95), cx, cy, U, a0, a1, 4);
        } else if (i > active) {
            arc_stroke(scene, 4, off, cx, cy, U, a0, a1, 4);
        } else {
            const auto mid = polar(cx, cy, U, (a0 + a1) / 2);
            // The glow goes down before the arc so that the segment stays crisp on top of it.
            glow(scene, on, mid.x, mid.y, 9, 0.3 + 0.5 * W);
            arc_stroke(scene, 4, at_alpha(on, num::clamp(0.4 + 0.6 * W, 0.0, 1.0)), cx, cy, U, a0, a1, 5);
        }
    }
    if (f.show_text) {
        const scene::Color tc = f.col("textColor");
        const double s = 0.18 * m, ps = 0.09 * m;
        centred(scene, f, m_ss(ctx.t), s, 0.04 * s, m, cx, cy - 0.35 * s, tc);
        centred(scene, f, percent_padded(f.p, 2), ps, 0.05 * ps, m, cx, cy + 0.7 * s, at_alpha(tc, 0.7));
    }
}

// ---- Telemetry stack ---------------------------------------------------------------------------------

void draw_telemetry_stack(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The row unit g follows from the width, so the whole stack scales together. A width of 300
    // gives g = 25.5 and a box height of 122.4.
    const double Wd = num::max(f.num("size"), 120.0), g = 0.085 * Wd;
    const auto [x0, y0] = f.box(Wd, 4.8 * g);
    const double xl = x0 + 0.04 * Wd, xr = xl + 0.62 * Wd;
    const scene::Color bar = f.col("barColor");
    // A zero duration must not divide by zero.
    const double total = num::max(ctx.duration, 0.001), left = remaining(ctx.t, ctx.duration);
    // The label views string literals, which outlive the frame. The value is text formatted for
    // this frame, so the row owns it.
    struct Row {
        std::string_view label;
        std::string value;
        double fraction;
    };
    const Row rows[] = {
        {"T-ELAPSED", mm_ss(ctx.t), num::clamp(ctx.t / total, 0.0, 1.0)},
        {"T-REMAIN", mm_ss(left), num::min(left / total, 1.0)},
        {"PROGRESS", percent_padded(f.p, 3), f.p},
    };
    const double ls = 0.5 * g, vs = 0.6 * g;
    // The 3 must match the number of rows. The box height of 4.8 g depends on it too: with a step
    // of 1.9 g the last bar ends at 4.64 g.
    for (int i = 0; i < 3; ++i) {
        const double yi = y0 + 1.9 * g * i, top = yi + 0.5 * g, bottom = yi + 0.84 * g;
        draw_text(scene, start_text(f, rows[i].label, ls, 0.06 * ls, Wd), xl, yi, at_alpha(f.col("labelColor"), 0.85));
        rect(scene, at_alpha(f.col("trackColor"), 0.9), xl, top, xr, bottom);
        // Clamped so that a fill cannot run past its track, and an empty fill is skipped rather
        // than drawn with no width.
        const double filled = 0.62 * Wd * num::clamp(rows[i].fraction, 0.0, 1.0);
        if (filled > 0) rect(scene, bar, xl, top, xl + filled, bottom);
        // The end brackets stand 4 units above and below the bar.
        for (const double x : {xl, xr}) line(scene, at_alpha(bar, 0.9), 1.4, x, top - 4, x, bottom + 4);
        draw_text(scene, start_text(f, rows[i].value, vs, 0.04 * ls, Wd), xr + 0.05 * Wd, yi + 0.18 * g,
                  f.col("textColor"));
    }
    // The cursor square shows while the phase is in its first half, and its lower edge sits on the
    // bottom of the box.
    if (f.phase < 0.5) rect(scene, bar, xl, y0 + 4.8 * g - 0.28 * g, xl + 0.28 * g, y0 + 4.8 * g);
}

// ---- Orbit tracker ---------------------------------------------------------------------------------

void draw_orbit_tracker(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const auto [m, x0, y0, cx, cy] = square(f, 80);
    const double R = m / 2;
    const scene::Color ring = at_alpha(f.col("ringColor"), 0.85), sat = f.col("satColor");
    const double ox = cx, oy = cy;  // named copies: a lambda cannot capture the bindings
    // The vertical radius is 0.62 of the horizontal one, which makes the orbit look tilted. The
    // path and its satellite both use this function, so the dot stays on its line.
    const auto on_ellipse = [&](double a, double t) {
        return scene::Point{ox + a * std::cos(t), oy + 0.62 * a * std::sin(t)};
    };
    for (int i = 0; i < 3; ++i) {
        // Gives horizontal radii of 0.4 R, 0.675 R and 0.95 R.
        const double a = R * (0.4 + 0.275 * i);
        // 48 steps need 49 points: the last repeats the first and closes the ring, since the
        // polyline is drawn as open.
        scene::Point orbit[49];
        for (int j = 0; j <= 48; ++j) orbit[j] = on_ellipse(a, kTau * j / 48);
        stroke(scene, ring, 1, polyline(orbit, false));
        const double dir = i == 1 ? -1 : 1;  // the middle satellite runs the other way
        // The satellites turn 0.25, 0.425 and 0.6 radians per beat from the inner to the outer
        // ring, and the 1.7 i offset keeps them from starting in line.
        const auto q = on_ellipse(a, 1.7 * i + dir * 0.5 * f.beats * (0.5 + 0.35 * i));
        glow(scene, sat, q.x, q.y, 0.07 * R, 0.6);
        disc(scene, sat, q.x, q.y, 1.5 + 0.025 * R);
    }
    disc(scene, at_alpha(sat, 0.8), cx, cy, 2.5);
    if (f.show_text) {
        const double s = 0.13 * m;
        // The outer ellipse reaches down to about 0.79 m, so text starting at 0.92 m stays clear
        // of it.
        centred(scene, f, m_ss(ctx.t), s, 0.05 * s, m, cx, y0 + 0.92 * m, f.col("textColor"));
    }
}

// ---- Scanline band ---------------------------------------------------------------------------------

void draw_scanline_band(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The canvas limit is applied last and so wins over the minimum: on a canvas 100 wide the band
    // is 96, not 160.
    const double v = num::min(num::max(f.num("size"), 160.0), 0.96 * f.W), I = 0.06 * v;
    const auto [x0, y0] = f.box(v, I);
    const double cy = y0 + I / 2;
    const scene::Color tick = f.col("tickColor"), cursor = f.col("cursorColor");

    line(scene, at_alpha(tick, 0.9), 1, x0, cy, x0 + v, cy);
    // 40 gaps need 41 ticks. Every fifth one is full height, which gives nine tall ticks including
    // both ends.
    for (int j = 0; j <= 40; ++j) {
        const double x = x0 + v * j / 40;
        if (j % 5 == 0) {
            line(scene, tick, 1.2, x, cy - I / 2, x, cy + I / 2);
        } else {
            line(scene, at_alpha(tick, 0.7), 0.8, x, cy - 0.28 * I, x, cy + 0.28 * I);
        }
    }
    const double X = x0 + v * f.p;
    // The trail fades out to the left over 8 percent of the band width. Near zero progress it
    // reaches past the band's left end.
    rect(scene, linear(X - 0.08 * v, cy, X, cy, {{0.0f, at_alpha(cursor, 0)}, {1.0f, at_alpha(cursor, 0.35)}}),
         X - 0.08 * v, cy - 0.4 * I, X, cy + 0.4 * I);
    glow(scene, cursor, X, cy, 0.9 * I, 0.5);
    line(scene, cursor, 2.2, X, cy - 0.62 * I, X, cy + 0.62 * I);
    disc(scene, cursor, X, cy - 0.62 * I, 2.5);
    disc(scene, cursor, X, cy + 0.62 * I, 2.5);

    if (f.show_text) {
        const double s = 0.85 * I;
        const double xc = num::clamp(X, x0 + I, x0 + 0.94 * v);
        centred(scene, f, m_ss_cc(ctx.t), s, 0.04 * s, v, xc, cy - 0.7 * I - s, f.col("textColor"));
    }
}

// ---- Warp gauge ---------------------------------------------------------------------------------

void draw_warp_gauge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The size setting is the height here, and the width follows from it.
    const double H = num::max(f.num("size"), 120.0), w = 0.32 * H;
    const auto [x0, y0] = f.box(w, H);
    const double cx = x0 + w / 2;
    const std::uint32_t n = count(f.num("chevrons"), 3);
    // Rounds to the nearest chevron instead of cutting down. With 12 chevrons the first lights at
    // about 4 percent and the last at about 96 percent.
    const auto lit = num::round_to<std::int64_t>(f.p * n);
    // The chevrons take the top 84 percent of the height. The readout starts at about 0.86 H, so
    // the two do not meet.
    const double P = 0.84 * H / n, pulse = f.pulse(4);
    const scene::Color on = f.col("fillColor"), on_stroke = at_alpha(on, num::clamp(0.85 + 0.15 * pulse, 0.0, 1.0));
    const scene::Color off = at_alpha(f.col("trackColor"), 0.9);

    for (std::uint32_t i = 0; i < n; ++i) {
        // Index 0 sits at the bottom, so the stack lights upward. With H = 320 and 12 chevrons P
        // is 22.4, and the centres run from 257.6 for the first up to 11.2 for the last, measured
        // from the top of the box.
        const double yi = y0 + P * (n - 1 - i) + 0.5 * P;
        // lit is a signed 64-bit value, so the unsigned index is widened to it and the comparison
        // holds for every index.
        const bool is_lit = i < lit;
        // Only the tip rises with the pulse, so a lit chevron sharpens while its arms stay in
        // place.
        const double lift = is_lit ? 0.05 * w * pulse : 0;
        const scene::Point chevron[] = {
            {cx - 0.42 * w, yi + 0.31 * P}, {cx, yi - 0.31 * P - lift}, {cx + 0.42 * w, yi + 0.31 * P}};
        stroke(scene, is_lit ? on_stroke : off, 3, polyline(chevron, false));
        if (is_lit) glow(scene, on, cx, yi, 0.5 * w, 0.12 + 0.12 * pulse);
    }
    if (f.show_text) {
        const double s = 0.4 * w;
        // A measure of twice the gauge width leaves room for a timecode wider than the narrow
        // stack.
        centred(scene, f, m_ss(ctx.t), s, 0.05 * s, 2 * w, cx, y0 + H - 1.1 * s, f.col("textColor"));
    }
}

// ---- Crosshair corners ---------------------------------------------------------------------------------

void draw_crosshair_corners(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The short side scales the drift toward the centre and the text size. On a 1920 by 1080
    // canvas with inset 7 and convergence 0.5, d grows from 134.4 at the start to 166.8 at the
    // end.
    const double W = f.W, H = f.H, short_side = num::min(W, H);
    // The inset is a share of the width on both axes.
    const double d = f.num("inset") / 100 * W + 0.06 * short_side * num::clamp(f.num("converge"), 0.0, 1.0) * f.p;
    const double K = num::max(f.num("size"), 20.0);
    const scene::Color lc = f.col("lineColor");
    const scene::Color arm = at_alpha(lc, num::clamp(0.75 + 0.25 * std::sin(kTau * f.beats), 0.0, 1.0));
    // sx and sy are the directions from each corner point into the canvas, so one loop can draw
    // the four brackets.
    const struct {
        double x, y, sx, sy;
    } corners[] = {{d, d, 1, 1}, {W - d, d, -1, 1}, {d, H - d, 1, -1}, {W - d, H - d, -1, -1}};
    for (const auto& c : corners) {
        line(scene, arm, 2, c.x, c.y, c.x + c.sx * K, c.y);
        line(scene, arm, 2, c.x, c.y, c.x, c.y + c.sy * K);
        disc(scene, at_alpha(lc, 0.9), c.x, c.y, 2);
    }
    if (f.show_text) {
        // The limits take over when the short side is below about 636 or above about 1818.
        const double s = num::clamp(0.022 * short_side, 14.0, 40.0);
        const scene::Color tc = f.col("textColor");
        draw_text(scene, start_text(f, m_ss_cc(ctx.t), s, 0.05 * s, W), d + K + 8, d - 0.1 * s, tc);
        // Laid out first because the total ends 8 units before the lower right bracket's arm, and
        // its start depends on its width. This mirrors the elapsed time at the upper left.
        const auto total = start_text(f, m_ss(ctx.duration), s, 0.05 * s, W);
        draw_text(scene, total, W - d - K - 8 - total.width, H - d - 0.95 * s, at_alpha(tc, 0.7));
    }
}

// ---- Holo dial ---------------------------------------------------------------------------------

void draw_holo_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const auto [m, x0, y0, cx, cy] = square(f, 80);
    const double R = m / 2, S = 0.9 * R;
    const scene::Point c{cx, cy};
    const scene::Color tick = f.col("tickColor"), needle = f.col("needleColor");

    glow(scene, needle, cx, cy, 0.9 * S, 0.06);
    // One tick every 6 degrees. Every fifth is heavier and reaches further in, and they share the
    // outer radius S, so the rim stays even.
    for (int i = 0; i < 60; ++i) {
        const bool major = i % 5 == 0;
        radial_line(scene, major ? tick : at_alpha(tick, 0.7), major ? 1.6 : 0.8, cx, cy, S, (major ? 0.8 : 0.87) * S,
                    kTau * i / 60 - kPi / 2);
    }
    stroke(scene, at_alpha(tick, 0.6), 1, scene::Circle{c, S});
    const double a = f.p * kTau - kPi / 2, pulse = f.pulse(3);
    const auto tip = toward(c, 0.82 * S, a);
    // The ghost runs ahead of the needle by up to about 14 degrees at pulse 1, then fades and
    // falls back onto it as the pulse dies. It is skipped once it would be almost invisible.
    if (pulse > 0.02) segment(scene, at_alpha(needle, num::min(0.4 * pulse, 1.0)), 2, c, toward(c, 0.82 * S, a + 0.25 * pulse));
    // A wide faint stroke under the thin solid one gives the needle its halo, so it has to come
    // first.
    segment(scene, at_alpha(needle, 0.25), 5, c, tip);
    segment(scene, needle, 2.2, c, tip);
    glow(scene, needle, tip.x, tip.y, 0.12 * R, 0.7);
    disc(scene, needle, tip.x, tip.y, 2.6);
    // The hub is drawn after the needle to cover its inner end.
    disc(scene, needle, cx, cy, 0.05 * R);

    const double s = 0.15 * m;
    // Keeps one decimal, so progress 0.1234 reads 12.3%.
    centred(scene, f, fixed(100 * f.p, 1) + "%", s, 0.04 * s, m, cx, cy + 0.28 * R, f.col("textColor"));
}

// ---- Registration ---------------------------------------------------------------------------------

namespace {
// Each row joins the metadata, fields and draw function of one member. Nothing checks that the
// three belong together, so a mixed-up row compiles and shows the wrong settings.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kReticle], kReticleFields, draw_reticle},
    {kMeta[kRadar], kRadarFields, draw_radar_sweep},
    {kMeta[kHex], kHexFields, draw_hex_readout},
    {kMeta[kSegment], kSegmentFields, draw_segment_arc},
    {kMeta[kTelemetry], kTelemetryFields, draw_telemetry_stack},
    {kMeta[kOrbit], kOrbitFields, draw_orbit_tracker},
    {kMeta[kScan], kScanFields, draw_scanline_band},
    {kMeta[kWarp], kWarpFields, draw_warp_gauge},
    {kMeta[kCorners], kCornersFields, draw_crosshair_corners},
    {kMeta[kHolo], kHoloFields, draw_holo_dial},
};
}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run and
// nothing is copied.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_sci
