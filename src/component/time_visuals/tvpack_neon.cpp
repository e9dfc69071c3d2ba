/*
 * Paints ten neon-styled displays of how far a song has played and publishes them in one table
 * that pairs metadata and settings with a draw function. A draw call returns at once on an empty
 * canvas, gathers the frame's values and settings in a FrameValues, then typically paints back to
 * front: unlit tubes, the part lit by progress, a dot or needle at the live end, and the time. The
 * glow is built from stacked translucent layers, so call order decides what covers what. Nothing
 * is remembered between frames; flicker is hashed from the frame number.
 */
#include "component/time_visuals/tvpack_neon.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_neon {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kSign, kRing, kLaser, kTubes, kBorder, kHeart, kArrow, kHalo, kOrbit, kVoltage };

// Shared by the sign, ring and tube rows of kMeta, so a tag changed here changes all three.
// kBorderTags (border, orbit) and kHeartTags (heart, voltage) are shared in the same way.
constexpr std::string_view kCityDark[] = {"mood:dark", "energy:mid", "format:music", "format:podcast", "topic:city"};
constexpr std::string_view kLaserTags[] = {"mood:euphoric", "energy:high", "format:music", "topic:party"};
constexpr std::string_view kBorderTags[] = {"mood:mysterious", "energy:mid", "format:music", "format:podcast",
                                            "topic:city"};
constexpr std::string_view kHeartTags[] = {"mood:aggressive", "energy:high", "format:music", "topic:city"};
constexpr std::string_view kArrowTags[] = {"mood:playful", "energy:mid", "format:music", "format:podcast",
                                           "topic:city"};
constexpr std::string_view kHaloTags[] = {"mood:euphoric", "energy:mid", "format:music", "format:podcast",
                                          "topic:party"};

// Rows are picked by the Index enumerators, so their order must match the enum. A row inserted
// here without its enumerator would give the displays after it the wrong id, name and colour, and
// the code would still compile.
constexpr MetaRow kMeta[] = {
    {"tvx-neon-sign-clock", "Neon Sign Clock",
     "Timecode as a glowing neon sign over a faint unlit backing tube, with the occasional flicker.", "Neon", "#ff3da6",
     kCityDark},
    {"tvx-glow-ring", "Glow Ring",
     "A neon ring tracing progress as an arc, with a hot haloed dot riding the live end and the timecode inside.",
     "Neon", "#22d3ee", kCityDark},
    {"tvx-laser-baseline", "Laser Baseline",
     "A glowing baseline laser across the bottom with a vertical beam that snaps to the playhead on every beat.",
     "Neon", "#a855f7", kLaserTags},
    {"tvx-tube-bars", "Tube Bars",
     "A tight cluster of short neon tubes that light in sequence with progress; the newest tube buzzes on the beat.",
     "Neon", "#34d399", kCityDark},
    {"tvx-electric-border", "Electric Border",
     "A thin neon frame that draws itself clockwise with progress, with the timecode anchored at the start corner.",
     "Neon", "#38bdf8", kBorderTags},
    {"tvx-pulse-heart", "Pulse Heart",
     "A neon EKG line that spikes on every beat and scrolls along a flat baseline; timecode at the right edge.", "Neon",
     "#fb7185", kHeartTags},
    {"tvx-neon-arrow", "Neon Arrow",
     "Glowing chevrons pointing right that light up in sequence like a motel sign, stepping with progress.", "Neon",
     "#fbbf24", kArrowTags},
    {"tvx-halo-digits", "Halo Digits",
     "Large timecode where each digit owns a slowly hue-cycling neon halo; the colon pulses on the beat.", "Neon",
     "#e879f9", kHaloTags},
    {"tvx-twin-orbit", "Twin Orbit",
     "Two neon dots orbiting a glowing ellipse in opposite directions, meeting exactly at song end; centered "
     "timecode.",
     "Neon", "#2dd4bf", kBorderTags},
    {"tvx-voltage-meter", "Voltage Meter",
     "A neon arc gauge with a glowing needle at the progress angle; the beat makes the needle quiver.", "Neon",
     "#f43f5e", kHeartTags},
};

// The key is fixed to "size" because each draw function here reads its scale under that name. What
// the number measures differs by display: a diameter, a tube height, a beam height or the frame's
// inset.
constexpr FieldRow size_row(std::string_view label, double def, double lo, double hi,
                            std::string_view group = "Layout") {
    return slider_row("size", label, group, def, lo, hi, 1);
}

// The keys in these tables are matched by plain strings in the draw functions, so renaming one
// means changing both places. Here the time is the whole picture: with the text switched off the
// sign draws nothing at all.
constexpr FieldRow kSignFields[] = {
    position_row("bottom-right"),
    size_row("Size", 120, 40, 320),
    color_row("tubeColor", "Tube", "#ff3da6"),
    color_row("backingColor", "Off tube", "#3a1030"),
    font_row("anton"),
    slider_row("flicker", "Flicker", "Motion", 0.5, 0, 1, 0.05),
    show_text_row(),
};
constexpr FieldRow kRingFields[] = {
    position_row("bottom-right"),
    size_row("Size", 200, 90, 480),
    color_row("trackColor", "Track", "#143036"),
    color_row("arcColor", "Arc", "#22d3ee"),
    color_row("textColor", "Text", "#e0fbff"),
    font_row("teko"),
    show_text_row(),
};
// There is no position row because the laser ignores placement: it spans the frame at 92% of its
// height.
constexpr FieldRow kLaserFields[] = {
    size_row("Beam height", 90, 30, 300),
    color_row("laserColor", "Laser", "#a855f7"),
    color_row("beamColor", "Beam", "#f0abfc"),
    color_row("textColor", "Text", "#f5e8ff"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kTubesFields[] = {
    position_row("bottom-left"),
    size_row("Tube height", 70, 24, 220),
    slider_row("count", "Tubes", "Layout", 14, 4, 40, 1),
    color_row("offColor", "Unlit", "#16302a"),
    color_row("litColor", "Lit", "#34d399"),
    color_row("textColor", "Text", "#dcfce7"),
    font_row("teko"),
    show_text_row(),
};
// There is no position row here either. The frame follows the canvas edges, and "size" is its
// distance from them in pixels.
constexpr FieldRow kBorderFields[] = {
    size_row("Inset", 26, 6, 120),
    color_row("trackColor", "Unlit frame", "#0e2230"),
    color_row("lineColor", "Line", "#38bdf8"),
    color_row("textColor", "Text", "#e0f4ff"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kHeartFields[] = {
    position_row("bottom-center"),
    size_row("Height", 90, 30, 260),
    slider_row("width", "Width", "Layout", 0.7, 0.3, 0.95, 0.01),
    color_row("lineColor", "Line", "#fb7185"),
    color_row("textColor", "Text", "#ffe4e6"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kArrowFields[] = {
    position_row("bottom-center"),
    size_row("Chevron size", 50, 20, 160),
    slider_row("count", "Chevrons", "Layout", 6, 3, 16, 1),
    color_row("offColor", "Unlit", "#3a2a05"),
    color_row("litColor", "Lit", "#fbbf24"),
    color_row("textColor", "Text", "#fff7e0"),
    font_row("oswald"),
    show_text_row(),
};
// There is no show-text row, since the digits are the display and the draw function does not test
// for it. yOffset is a percentage of the frame height, so 45 on a 1000 px high frame moves the
// text 450 px down.
constexpr FieldRow kHaloFields[] = {
    size_row("Size", 200, 80, 460, "Type"),
    font_row("anton"),
    slider_row("yOffset", "Vertical", "Layout", 0, -45, 45, 1),
    color_row("textColor", "Digits", "#ffffff"),
    color_row("haloA", "Halo A", "#e879f9"),
    color_row("haloB", "Halo B", "#22d3ee"),
    slider_row("hueSpeed", "Hue cycle", "Motion", 0.4, 0, 2, 0.05),
};
constexpr FieldRow kOrbitFields[] = {
    position_row("bottom-center"),
    size_row("Size", 220, 90, 520),
    color_row("ringColor", "Ring", "#134e4a"),
    color_row("dotA", "Dot A", "#2dd4bf"),
    color_row("dotB", "Dot B", "#f472b6"),
    color_row("textColor", "Text", "#eafff9"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kVoltageFields[] = {
    position_row("bottom-right"),
    size_row("Size", 240, 100, 520),
    color_row("dialColor", "Dial", "#3a0d18"),
    color_row("arcColor", "Arc", "#f43f5e"),
    color_row("needleColor", "Needle", "#fda4af"),
    color_row("textColor", "Text", "#ffe4e6"),
    font_row("teko"),
    show_text_row(),
};

// ---- Drawing helpers --------------------------------------------------------------------------

scene::Color solid(anim::Rgb c, double alpha) { return at_alpha(scene::Color::rgb8(c.r, c.g, c.b), alpha); }

// Each 8-bit channel moved the share f of the way to white.
scene::Color lightened(anim::Rgb c, double f, double alpha) {
    return at_alpha(mix_rounded(c, {255, 255, 255}, f), alpha);
}

void neon_line(scene::Scene& scene, anim::Rgb c, double x0, double y0, double x1, double y1, double width,
               double intensity) {
    const scene::Point ends[] = {{x0, y0}, {x1, y1}};
    neon_stroke(scene, polyline(ends, false), c, width, intensity);
}

// 33 points along the ellipse from the top (−π/2) to `end`; an end below
// −π/2 runs anticlockwise.
std::vector<scene::Point> arc_path_ellipse(double cx, double cy, double rx, double ry, double end) {
    std::vector<scene::Point> out;
    out.reserve(33);
    for (int k = 0; k <= 32; ++k) {
        // k = 0 gives the top and k = 32 gives `end` exactly, so a dot placed at the same angle
        // sits on the tip of the trail. With y growing downwards, a rising angle runs clockwise.
        const double a = -kPi / 2 + (end + kPi / 2) * k / 32;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

// The pack's timecode: one layout drawn twice at one place, a faint
// underlay first, then textColor.
void timecode(scene::Scene& scene, const FrameValues& f, const text::Layout& block, double x, double y,
              anim::Rgb under, int under_alpha) {
    // under_alpha is on the 0 to 255 scale, so 64 is about a quarter opaque. The second draw reads
    // "textColor", so a member that calls this needs that field.
    draw_text(scene, block, x, y, solid(under, under_alpha / 255.0));
    draw_text(scene, block, x, y, f.col("textColor"));
}

// Gives a setting as 8-bit channels, which the glow helpers need for mixing towards white and
// setting their own alpha. f.col gives a ready-made drawing colour instead.
anim::Rgb rgb(const FrameValues& f, std::string_view key) { return config_rgb(f.ctx.config, key); }

}  // namespace

void neon_stroke(scene::Scene& scene, const scene::Path& path, anim::Rgb c, double width, double intensity) {
    const double i = num::min(intensity, 1.0);
    // Written as a negated test so that a NaN intensity is turned away along with zero and
    // negative ones.
    if (!(i > 0)) return;
    // The widest layer goes first so that the narrower, brighter ones land on top. A tube of width
    // 10 at full intensity is 40 wide at alpha 0.1, then 22 at 0.28, then a core of 10 at 0.95.
    // Callers pass the core width, so the glow reaches 1.5 widths beyond it on each side.
    stroke(scene, solid(c, 0.1 * i), 4 * width, path);
    stroke(scene, solid(c, 0.28 * i), 2.2 * width, path);
    stroke(scene, lightened(c, 0.55, 0.95 * i), width, path);
}

void neon_dot(scene::Scene& scene, anim::Rgb c, double cx, double cy, double r) {
    if (!(r > 0)) return;
    // The halo's gradient reaches alpha 0 exactly at the disc's radius, which avoids a visible
    // rim; change one 3.2 and the others must follow. For r = 10 the halo has radius 32, the body
    // 10 and the core 4.5.
    disc(scene,
         radial(cx, cy, 3.2 * r, {{0.0f, solid(c, 140 / 255.0)}, {0.5f, solid(c, 46 / 255.0)}, {1.0f, solid(c, 0)}}),
         cx, cy, 3.2 * r);
    disc(scene, solid(c, 217 / 255.0), cx, cy, r);
    disc(scene, lightened(c, 0.7, 242 / 255.0), cx, cy, 0.45 * r);
}

std::vector<scene::Point> arc_path(std::uint32_t segments, double cx, double cy, double r, double a0, double a1) {
    // The floor matters just after the start, when a caller's segment count is scaled by progress:
    // ceil(64 * 0.002) is 1, which is raised to 2.
    return arc_points(cx, cy, r, a0, a1, num::max(segments, 2u));
}

// ---- Neon sign clock ---------------------------------------------------------------------------------

void draw_neon_sign_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    if (!f.show_text) return;
    const double s = num::max(f.num("size"), 20.0);
    const auto block = f.lay_out(m_ss(ctx.t), text::Align::Start, s, 1, 0.02 * s, f.W);
    const auto at = f.box(block.width, block.height);

    // Hashing the frame number instead of drawing a random number makes the flicker repeatable
    // when a frame is rendered again or out of order.
    const double h = hash01(ctx.frame * 0.21 + 11);
    // The dip runs from 0 at h = 0.86 down towards -1 at h = 1, and the flicker setting scales it.
    // With h = 0.93 the dip is -0.5, and a flicker of 0.5 gives a level of 1 - 0.25 = 0.75.
    const double dip = h > 0.86 ? (0.86 - h) / 0.14 : 0;  // about one frame in seven
    const double level = num::clamp(1 + f.num("flicker") * dip, 0.0, 1.0);
    const double breath = std::sin(kTau * ctx.frame / f.F);
    const anim::Rgb tube = rgb(f, "tubeColor");
    // The backing tube is not multiplied by `level`, so the digits stay readable as unlit glass
    // when a flicker dims the light.
    draw_text(scene, block, at.x, at.y, at_alpha8(f.col("backingColor"), 230));
    draw_text(scene, block, at.x, at.y, solid(tube, 0.12 * level));
    draw_text(scene, block, at.x, at.y, solid(tube, 0.3 * level));
    // The absolute value makes the core brighten twice per beat. Before `level` is applied its
    // alpha moves between 0.65 + 0.15 = 0.8 and 0.65 + 0.3 = 0.95.
    draw_text(scene, block, at.x, at.y,
              lightened(tube, 0.6, level * (0.65 + 0.3 * (0.5 + 0.5 * std::fabs(breath)))));
}

// ---- Glow ring ---------------------------------------------------------------------------------

void draw_glow_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The other measures scale from s, and the radius stays under s / 2 to leave room inside the
    // box for the stroke's glow.
    const double s = num::max(f.num("size"), 40.0), r = 0.42 * s;
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    const anim::Rgb arc = rgb(f, "arcColor");

    // From -π/2 to 3π/2 is one full turn starting at the top, the same starting point as the lit
    // arc drawn over it.
    neon_stroke(scene, polyline(arc_path(64, cx, cy, r, -kPi / 2, 3 * kPi / 2), false), rgb(f, "trackColor"),
                0.018 * s, 0.6);
    // Below a thousandth of the song the arc has next to no length, so neither it nor its dot is
    // drawn.
    if (f.p > 0.001) {
        const double e = kTau * f.p - kPi / 2;
        // The segment count grows with the arc so that its facets match the track's. At p = 0.25
        // the arc uses 16 segments and ends at angle 0, the right-hand side.
        const auto n = num::sat<std::uint32_t>(std::ceil(64 * f.p));
        neon_stroke(scene, polyline(arc_path(n, cx, cy, r, -kPi / 2, e), false), arc, 0.024 * s, 1);
        const auto end = polar(cx, cy, r, e);
        neon_dot(scene, arc, end.x, end.y, s * (0.028 + 0.018 * f.pulse(4)));
    }
    if (f.show_text) {
        const auto block = f.lay_out(m_ss(ctx.t), text::Align::Center, 0.22 * s, 1, 0, s);
        // The text is centred inside a layout of width s, so starting that layout at cx - s / 2
        // puts its middle on the ring's centre.
        timecode(scene, f, block, cx - s / 2, cy - block.height / 2, arc, 64);
    }
}

// ---- Laser baseline ---------------------------------------------------------------------------------

void draw_laser_baseline(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The margin e is 6% of the width on each side, and the playhead moves only between the
    // margins. On a 1000 px frame e is 60 and span 880, so p = 0.5 puts the beam at x = 500.
    const double bh = num::max(f.num("size"), 20.0), e = 0.06 * f.W, span = num::max(f.W - 2 * e, 1.0);
    const double yb = 0.92 * f.H;
    const anim::Rgb beam = rgb(f, "beamColor");

    neon_line(scene, rgb(f, "laserColor"), e, yb, f.W - e, yb, 2.2, 1);
    // k shortens the beam as the pulse fades and also serves as its intensity. A beam height of 90
    // is 90 at a pulse of 1 and 54 at 0.
    const double xp = e + span * f.p, pulse = f.pulse(5), k = 0.6 + 0.4 * pulse;
    neon_line(scene, beam, xp, yb, xp, yb - bh * k, 2 + 1.5 * pulse, k);
    neon_dot(scene, beam, xp, yb, 4 + 4 * pulse);
    if (f.show_text) {
        const double size = 0.34 * bh;
        const auto block = f.lay_out(pair(m_ss(ctx.t), m_ss(ctx.duration), false), text::Align::Center, size, 1,
                                     0.04 * size, f.W, true);
        // Follows the playhead inside the margins; a label wider than the
        // span between them keeps to the right-hand bound.
        const double left = num::clamp(xp - block.width / 2, e, f.W - e - block.width);
        // The label's height is taken from the beam's current tip, 6 px above it, so the time
        // rises and sinks with the beat.
        timecode(scene, f, block, boxed_x(block, left, f.W), yb - bh * k - block.height - 6, beam, 77);
    }
}

// ---- Tube bars ---------------------------------------------------------------------------------

void draw_tube_bars(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // At least one tube is needed: n is unsigned, and n - 1 below would wrap to a huge number at
    // 0.
    const std::uint32_t n = count(f.num("count"), 1);
    const double h = num::max(f.num("size"), 12.0), tw = num::max(0.11 * h, 2.0), g = num::max(0.16 * h, 3.0);
    // There is one gap fewer than there are tubes. Fourteen tubes of height 70 are 7.7 wide with
    // gaps of 11.2, so the row is 107.8 + 145.6 = 253.4 wide.
    const double width = n * tw + (n - 1) * g;
    // With text the box grows to 1.54 h: the tubes, a gap of 0.18 h, and a row for text of size
    // 0.3 h with a fifth added. The text is drawn at 1.18 h, so both places must change together.
    const auto at = f.box(width, f.show_text ? h + 0.18 * h + 1.2 * 0.3 * h : h);
    // Rounding down counts only tubes whose share is complete; the next one is the live tube. With
    // 14 tubes and p = 0.55, 7.7 gives tubes 0 to 6 steady and tube 7 buzzing. At p = 1 all are
    // steady.
    const auto lit = num::sat<std::uint32_t>(std::floor(f.p * n));
    const anim::Rgb on = rgb(f, "litColor"), off = rgb(f, "offColor");

    for (std::uint32_t i = 0; i < n; ++i) {
        const double xi = at.x + i * (tw + g) + tw / 2;
        if (i < lit) {
            neon_line(scene, on, xi, at.y, xi, at.y + h, tw, 1);
        } else if (i == lit && f.p < 1) {
            // The tube's index is part of the seed, so the buzz pattern changes as progress moves
            // to the next tube.
            const double v = hash01(ctx.frame * 0.21 + 3.0 * i);
            // A buzz takes away at most half of the light: v = 0.93 gives 1 - 0.5 * 0.5 = 0.75.
            const double buzz = num::clamp(v <= 0.86 ? 1 : 1 - 0.5 * (v - 0.86) / 0.14, 0.0, 1.0);
            neon_line(scene, on, xi, at.y, xi, at.y + h, tw, (0.55 + 0.45 * f.pulse(6)) * buzz);
        } else {
            neon_line(scene, off, xi, at.y, xi, at.y + h, 0.8 * tw, 0.7);
        }
    }
    if (f.show_text) {
        const auto block = f.lay_out(m_ss(ctx.t), text::Align::Center, 0.3 * h, 1, 0, f.W);
        timecode(scene, f, block, centred_x(block, at.x + width / 2, f.W), at.y + 1.18 * h, on, 64);
    }
}

// ---- Electric border ---------------------------------------------------------------------------------

void draw_electric_border(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double W = f.W, H = f.H;
    // The upper limit is applied last and so wins over the 2 px floor. A size of 120 on a 200 by
    // 200 canvas becomes 98, which leaves a 4 px square instead of a rectangle turned inside out.
    const double d = num::min(num::max(f.num("size"), 2.0), num::min(W, H) / 2 - 2);
    // The first corner is repeated at the end, so the open polyline closes visually and edge k
    // always runs from corners[k] to corners[k + 1].
    const scene::Point corners[] = {{d, d}, {W - d, d}, {W - d, H - d}, {d, H - d}, {d, d}};
    const anim::Rgb lc = rgb(f, "lineColor");
    neon_stroke(scene, polyline(corners, false), rgb(f, "trackColor"), 1.6, 0.7);

    // The lit path walks the edges clockwise from the top-left corner.
    const double L = num::max(2 * (W - 2 * d) + 2 * (H - 2 * d), 1.0) * f.p;
    // Starting with the corner already in the list keeps lit.back() valid when the loop adds
    // nothing.
    std::vector<scene::Point> lit{corners[0]};
    double done = 0;
    // The limit of four edges ends the walk at p = 1 even if rounding leaves `done` a hair short
    // of L.
    for (int k = 0; k < 4 && L > 0 && done < L; ++k) {
        const scene::Point a = corners[k], b = corners[k + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double share = num::clamp((L - done) / num::max(len, 0.000001), 0.0, 1.0);
        lit.push_back({a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share});
        done += len * share;
    }
    if (f.p > 0.001) {
        neon_stroke(scene, polyline(lit, false), lc, 2, 1);
        neon_dot(scene, lc, lit.back().x, lit.back().y, 4 + 3 * f.pulse(4));
    }
    if (f.show_text) {
        // The text scales with the inset but not below 14 px, so a thin border still has a
        // readable time.
        const double size = num::max(1.1 * d, 14.0);
        const auto block = f.lay_out(m_ss(ctx.t), text::Align::Start, size, 1, 0.03 * size, W);
        timecode(scene, f, block, d + 8, d + 8, lc, 64);
    }
}

// ---- Pulse heart ---------------------------------------------------------------------------------

namespace {
// A bell curve with height 1 at c, falling to about 0.37 at a distance of s on either side.
double bump(double psi, double c, double s) {
    const double z = (psi - c) / s;
    return std::exp(-z * z);
}
// One heartbeat over ψ in [0, 1): P wave, Q dip, R spike, S dip, T wave.
double ekg(double psi) {
    // The R spike sets the scale at about 1; the other terms are shares of it, and the minus signs
    // make the dips. All five are practically 0 at ψ = 0 and ψ = 1, so consecutive beats join
    // without a step.
    return 0.18 * bump(psi, 0.3, 0.03) - 0.22 * bump(psi, 0.42, 0.012) + 1.0 * bump(psi, 0.46, 0.012) -
           0.35 * bump(psi, 0.5, 0.015) + 0.3 * bump(psi, 0.66, 0.05);
}
}  // namespace

void draw_pulse_heart(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double h = num::max(f.num("size"), 20.0);
    // The width setting is a share of the frame, kept within 0.2 to 0.98 and then to at least 40
    // px.
    const double w = num::max(num::clamp(f.num("width"), 0.2, 0.98) * f.W, 40.0);
    const auto at = f.box(w, h);
    const double y0 = at.y + h / 2;
    const anim::Rgb lc = rgb(f, "lineColor");

    scene::Point trace[121];
    for (int j = 0; j <= 120; ++j) {
        const double u = j / 120.0;
        // 4 * u fits four heartbeats into the width, 30 intervals each. As the phase rises each
        // spike moves left by a quarter of the width per beat, landing where its neighbour was, so
        // the wrap to 0 does not show. At phase 0 the first spike is at u = 0.46 / 4 = 0.115.
        // Subtracting from y0 makes it point up.
        trace[j] = {at.x + w * u, y0 - 0.42 * h * ekg(fract(f.phase + 4 * u))};
    }
    const double pulse = f.pulse(6);
    neon_stroke(scene, polyline(trace, false), lc, 2 + 0.8 * pulse, 0.85 + 0.15 * pulse);
    if (f.show_text) {
        const double size = 0.3 * h;
        const auto block = f.lay_out(m_ss(ctx.t), text::Align::Start, size, 1, 0.04 * size, w);
        // The block is placed by its own width, so its right edge stays 4 px inside the box
        // however long the time gets.
        timecode(scene, f, block, at.x + w - block.width - 4, at.y - 0.06 * h, lc, 77);
    }
}

// ---- Neon arrow ---------------------------------------------------------------------------------

void draw_neon_arrow(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 16.0), cw = 0.55 * s;
    const std::uint32_t n = count(f.num("count"), 1);
    // Six chevrons of size 50 are 27.5 wide with gaps of 11: 165 + 55 = 220. Width plus gap is the
    // 0.77 s pitch used in the loop below, so the two must agree.
    const double row = n * cw + (n - 1) * 0.22 * s;
    const auto at = f.box(row, f.show_text ? s + 0.25 * s + 1.2 * 0.42 * s : s);
    // Rounding up lights a chevron as soon as its share begins, unlike the tube bars. With six
    // chevrons, p = 0.4 gives ceil(2.4) = 3 lit, the newest being index 2.
    const auto lit = num::sat<std::uint32_t>(std::ceil(f.p * n));
    const auto chase = num::sat<std::uint32_t>(std::floor(f.phase * n));  // once across the row per beat
    // The test keeps the unsigned subtraction from wrapping at the very start, when nothing is lit
    // yet.
    const std::uint32_t newest = lit > 0 ? lit - 1 : 0;
    const anim::Rgb on = rgb(f, "litColor"), off = rgb(f, "offColor");

    for (std::uint32_t i = 0; i < n; ++i) {
        const double xi = at.x + i * 0.77 * s;
        const scene::Point chevron[] = {{xi, at.y}, {xi + cw, at.y + s / 2}, {xi, at.y + s}};
        // The chase fills the row up to its own position, over chevrons that progress has not
        // reached, and starts again on the next beat. With three lit out of six and a phase of
        // 0.7, chase is 4: chevrons 0 to 4 glow, 2 and 4 at full intensity.
        if (i < lit || i <= chase) {
            neon_stroke(scene, polyline(chevron, false), on, 0.07 * s, i == chase || i == newest ? 1 : 0.8);
        } else {
            neon_stroke(scene, polyline(chevron, false), off, 0.05 * s, 0.7);
        }
    }
    if (f.show_text) {
        const double size = 0.42 * s;
        const auto block = f.lay_out(m_ss(ctx.t), text::Align::Center, size, 1, 0.03 * size, f.W);
        timecode(scene, f, block, centred_x(block, at.x + row / 2, f.W), at.y + 1.25 * s, on, 64);
    }
}

// ---- Halo digits ---------------------------------------------------------------------------------

void draw_halo_digits(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const std::string clock = m_ss(ctx.t);
    const double N = num::max(static_cast<double>(clock.size()), 1.0);  // the clock text is ASCII
    // This layout is never drawn. It supplies the width and height that place the row and size the
    // halos.
    const auto whole = f.lay_out(clock, text::Align::Center, s, 1, 0.04 * s, f.W);
    // Centred on the frame unless the lyric lies there: then above or below its rows.
    const double ty = clear_of_lyric(f.H / 2 + f.H * f.num("yOffset") / 100 - whole.height / 2, whole.height,
                                     f.W / 2 - whole.width / 2.0 - 0.25 * whole.height,
                                     f.W / 2 + whole.width / 2.0 + 0.25 * whole.height, 0.25 * whole.height, f.H);
    const double cy = ty + whole.height / 2;
    // Time comes from the frame number, and the result is in colour cycles. At the default speed
    // of 0.4 it grows by 0.04 per second, so a halo takes 25 seconds to go from A to B and back.
    const double hue = ctx.frame / num::max(static_cast<double>(ctx.fps), 1.0) * f.num("hueSpeed") * 0.1;
    const double pulse = f.pulse(5);
    const scene::Color digits = f.col("textColor");
    const anim::Rgb a = rgb(f, "haloA"), b = rgb(f, "haloB");

    // The characters go side by side without the measuring layout's spacing.
    // Every halo is drawn before any digit: a neighbour's halo (the colon's
    // glow is as wide as a digit) would otherwise veil the digit before it.
    using Glyph = decltype(f.lay_out(clock, text::Align::Start, s, 1, 0, f.W));
    std::vector<std::pair<Glyph, double>> placed;  // each character with its pen
    double pen = f.W / 2 - whole.width / 2;
    for (std::size_t i = 0; i < clock.size(); ++i) {
        auto glyph = f.lay_out(std::string_view(clock).substr(i, 1), text::Align::Start, s, 1, 0, f.W);
        const double gx = pen + glyph.width / 2;
        if (clock[i] == ':') {
            // The colon's glow grows with the pulse, from 0.45 to 0.7 of the text height for
            // pulses from 0 to 1, and takes the text colour rather than the halo colours.
            const double r = (0.45 + 0.25 * pulse) * whole.height;
            const anim::Rgb base = config_rgb(ctx.config, "textColor");
            const double alpha = num::clamp(0.4 + 0.4 * pulse, 0.0, 1.0);
            disc(scene, radial(gx, cy, r, {{0.0f, lightened(base, 0.2, alpha)}, {1.0f, lightened(base, 0.2, 0)}}), gx,
                 cy, r);
        } else {
            // i / N spreads one cycle over the characters, and `tri` folds it so the colour
            // returns to A without a jump. For "3:07" at hue 0, the "0" has t = 0.5 and is fully
            // B, while the "7" has t = 0.75 and is halfway between.
            const double t = fract(hue + i / N);
            const double tri = num::clamp(1 - std::fabs(2 * t - 1), 0.0, 1.0);
            const scene::Color halo = mix_rounded(a, b, tri);
            const double r = whole.height / 2;
            disc(scene,
                 radial(gx, cy, r, {{0.0f, at_alpha8(halo, 128)}, {0.6f, at_alpha8(halo, 46)}, {1.0f, at_alpha(halo, 0)}}),
                 gx, cy, r);
        }
        // The width must be read before the layout is moved into the list, because a moved-from
        // glyph can no longer be relied on.
        const double width = glyph.width;
        placed.emplace_back(std::move(glyph), pen);
        pen += width;
    }
    for (const auto& [glyph, x] : placed) draw_text(scene, glyph, x, ty, digits);
}

// ---- Twin orbit ---------------------------------------------------------------------------------

void draw_twin_orbit(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 50.0);
    const auto at = f.box(s, 0.7 * s);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.35 * s, rx = 0.45 * s, ry = 0.3 * s;
    const anim::Rgb dot_a = rgb(f, "dotA"), dot_b = rgb(f, "dotB");

    scene::Point ring[65];
    // Point 64 falls on point 0 again, which closes the ring.
    for (int j = 0; j <= 64; ++j) ring[j] = {cx + rx * std::cos(kTau * j / 64), cy + ry * std::sin(kTau * j / 64)};
    neon_stroke(scene, polyline(ring, false), rgb(f, "ringColor"), 0.012 * s, 0.7);
    // A clockwise from the top, B anticlockwise: they meet at the bottom
    // halfway and at the top at the end.
    const double a = kTau * f.p - kPi / 2, b = -kPi / 2 - kTau * f.p;
    neon_stroke(scene, polyline(arc_path_ellipse(cx, cy, rx, ry, a), false), dot_a, 0.014 * s, 0.85);
    neon_stroke(scene, polyline(arc_path_ellipse(cx, cy, rx, ry, b), false), dot_b, 0.014 * s, 0.85);
    const double r = s * (0.022 + 0.012 * f.pulse(4));
    // Dots come after both trails so that they sit on top. When they meet, B covers A.
    neon_dot(scene, dot_a, cx + rx * std::cos(a), cy + ry * std::sin(a), r);
    neon_dot(scene, dot_b, cx + rx * std::cos(b), cy + ry * std::sin(b), r);
    if (f.show_text) {
        const auto block = f.lay_out(m_ss(ctx.t), text::Align::Center, 0.16 * s, 1, 0, s);
        timecode(scene, f, block, cx - s / 2, cy - block.height / 2, dot_a, 56);
    }
}

// ---- Voltage meter ---------------------------------------------------------------------------------

void draw_voltage_meter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 60.0);
    auto at = f.box(s, 0.62 * s);
    // The dial's low end and its "100" reach below the box: a box near the
    // bottom edge (a narrow frame's small margin) is raised to keep them in.
    const double low_end = 0.55 * s + 1.16 * 0.42 * s * 0.5 + 0.05 * s;
    at.y = num::min(at.y, f.H - 0.01 * f.H - low_end);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.55 * s, r = 0.42 * s;
    // Maps 0 to 1 onto a half turn clockwise. The scale starts on the left, 30° above the hub's
    // level, points straight up at v = 1/3, and ends on the right, 30° below that level.
    const auto theta = [](double v) { return 7 * kPi / 6 + kPi * v; };
    const anim::Rgb arc = rgb(f, "arcColor"), needle = rgb(f, "needleColor");

    neon_stroke(scene, polyline(arc_path(48, cx, cy, r, 7 * kPi / 6, 13 * kPi / 6), false), rgb(f, "dialColor"),
                0.022 * s, 0.8);
    if (f.p > 0.001) {
        const auto n = num::sat<std::uint32_t>(std::ceil(48 * f.p));
        neon_stroke(scene, polyline(arc_path(n, cx, cy, r, 7 * kPi / 6, theta(f.p)), false), arc, 0.026 * s, 1);
    }
    const struct {
        double v;
        std::string_view label;
    } ticks[] = {{0, "0"}, {0.25, "25"}, {0.5, "50"}, {0.75, "75"}, {1, "100"}};
    for (const auto& t : ticks) {
        const double th = theta(t.v);
        const auto label = f.lay_out(t.label, text::Align::Center, 0.06 * s, 1, 0, s);
        // Labels sit outside the arc at 1.16 r and ticks run inwards to 0.86 r. The needle stops
        // at 0.82 r, so it does not touch the ticks.
        const auto at_label = polar(cx, cy, 1.16 * r, th);
        draw_centred(scene, label, at_label.x, at_label.y - label.height / 2, s, solid(arc, 191 / 255.0));
        const auto p0 = polar(cx, cy, 0.86 * r, th), p1 = polar(cx, cy, r, th);
        neon_line(scene, arc, p0.x, p0.y, p1.x, p1.y, 0.008 * s, 0.7);
    }
    // The needle quivers twice per beat, fading with the pulse.
    const double a = theta(f.p) + 0.05 * std::sin(2 * kTau * ctx.frame / f.F) * f.pulse(6);
    const auto tip = polar(cx, cy, 0.82 * r, a);
    neon_line(scene, needle, cx, cy, tip.x, tip.y, 0.02 * s, 1);
    // The hub dot is drawn last to cover the root of the needle.
    neon_dot(scene, needle, cx, cy, 0.03 * s);
    if (f.show_text) {
        // Never wider than a clock under ten minutes: the needle sweeps up through
        // the readout, and a longer song's must not give it more digits to cross.
        const TextStyle style{f.str("font"), text::Align::Center, 0.13 * s, 1, 0, s};
        // The size is worked out from the song's duration and not from the current time, so the
        // readout does not change size while the song plays.
        const auto fit = fitted_time(ctx.fonts, m_ss_cc(ctx.duration), style,
                                     widest_time_width(ctx.fonts, m_ss_cc(599.99), style));
        const auto block = f.lay_out(m_ss_cc(ctx.t), text::Align::Center, fit.size, 1, 0, s);
        timecode(scene, f, block, cx - s / 2, cy - 0.28 * s, arc, 64);
    }
}

// ---- Registration ---------------------------------------------------------------------------------

namespace {
// The order of this array is the order members() hands out. Each row takes metadata, fields and
// function separately, so a mismatched row would still compile.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kSign], kSignFields, draw_neon_sign_clock},
    {kMeta[kRing], kRingFields, draw_glow_ring},
    {kMeta[kLaser], kLaserFields, draw_laser_baseline},
    {kMeta[kTubes], kTubesFields, draw_tube_bars},
    {kMeta[kBorder], kBorderFields, draw_electric_border},
    {kMeta[kHeart], kHeartFields, draw_pulse_heart},
    {kMeta[kArrow], kArrowFields, draw_neon_arrow},
    {kMeta[kHalo], kHaloFields, draw_halo_digits},
    {kMeta[kOrbit], kOrbitFields, draw_twin_orbit},
    {kMeta[kVoltage], kVoltageFields, draw_voltage_meter},
};
}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run of the
// program.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_neon
