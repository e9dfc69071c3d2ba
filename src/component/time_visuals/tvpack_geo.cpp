/*
 * Draws ten progress figures, one free function per figure, each emitting the fills, strokes and
 * text of a single frame. A draw function returns at once on an empty canvas, then builds a
 * FrameValues from the context, reads its settings by key, derives its lengths and paints from
 * back to front. The keys it reads are declared in its field table, so a key has to be renamed in
 * both places. The meta rows, field tables and draw functions are joined in kMembers, which
 * members() hands out. These functions store nothing between frames; the sliding diagonal also
 * depends on where the lyric's rows currently lie.
 */
#include "component/time_visuals/tvpack_geo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "component/lyric_area.h"
#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_geo {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------------------

enum Member { kPie, kTriangle, kSpiral, kDiamond, kMoons, kConcentric, kGolden, kPixel, kOrbit, kSplit };

// Tag lists are shared by mood and energy, so an edit reaches all members naming the list: this
// one serves the pie wedge, the half moons and the pixel bar.
constexpr std::string_view kPlayfulMid[] = {"mood:playful", "energy:mid", "format:music", "format:podcast",
                                            "topic:abstract"};
constexpr std::string_view kElegantMid[] = {"mood:elegant", "energy:mid", "format:music", "format:podcast",
                                            "topic:abstract"};
constexpr std::string_view kFocusedMid[] = {"mood:focused", "energy:mid", "format:music", "format:podcast",
                                            "topic:abstract"};
constexpr std::string_view kPlayfulHigh[] = {"mood:playful", "energy:high", "format:music", "format:podcast",
                                             "topic:abstract"};
constexpr std::string_view kEuphoricHigh[] = {"mood:euphoric", "energy:high", "format:music", "format:podcast",
                                              "topic:abstract"};
constexpr std::string_view kElegantLow[] = {"mood:elegant", "energy:low", "format:music", "format:podcast",
                                            "topic:abstract"};
constexpr std::string_view kDreamyMid[] = {"mood:dreamy", "energy:mid", "format:music", "format:podcast",
                                           "topic:abstract"};
constexpr std::string_view kAggressiveHigh[] = {"mood:aggressive", "energy:high", "format:music", "format:podcast",
                                                "topic:abstract"};

constexpr std::string_view kCategory = "Geometric";

// The rows must stay in the order of enum Member, because kMembers picks them by kMeta[kPie] and
// so on. A row moved without its enumerator would pair a title with another figure's drawing.
constexpr MetaRow kMeta[] = {
    {"tvg-pie-wedge", "Pie Wedge",
     "A clean circle that fills as a pie wedge with progress; the wedge edge pulses on every beat.", kCategory,
     "#ef4444", kPlayfulMid},
    {"tvg-triangle-stack", "Triangle Stack",
     "A triangle subdivided into horizontal slices that fill from the bottom up; the active slice breathes on the "
     "beat.",
     kCategory, "#f59e0b", kElegantMid},
    {"tvg-square-spiral", "Square Spiral",
     "A rectangular spiral drawn progressively, tracing inward toward a timecode at its center.", kCategory, "#22d3ee",
     kFocusedMid},
    {"tvg-diamond-grid", "Diamond Grid",
     "A grid of diamonds that flip from outline to filled in a fixed shuffled order as progress advances.", kCategory,
     "#a78bfa", kPlayfulHigh},
    {"tvg-half-moons", "Half Moons",
     "A row of alternating up/down semicircles that fill left to right; the active one rocks with the beat.",
     kCategory, "#34d399", kPlayfulMid},
    {"tvg-concentric", "Concentric",
     "Nested squares where the number of lit rings tracks progress; the outermost lit ring pulses on the beat.",
     kCategory, "#fb7185", kEuphoricHigh},
    {"tvg-golden-arc", "Golden Arc",
     "A quarter-circle arc in each corner growing toward its neighbours with progress; when they meet, the song ends.",
     kCategory, "#eab308", kElegantLow},
    {"tvg-pixel-bar", "Pixel Bar",
     "A chunky bar of large square pixels with a smoothly-filling partial pixel, a tick scale and geometric labels.",
     kCategory, "#38bdf8", kPlayfulMid},
    {"tvg-orbit-trio", "Orbit Trio",
     "Three outline shapes orbit a common center at beat-locked speeds; their orbit radius shrinks toward a center "
     "timecode.",
     kCategory, "#c084fc", kDreamyMid},
    {"tvg-split-line", "Split Line",
     "A bold diagonal line whose intercept slides across the frame with progress; a small circle rides it carrying "
     "the timecode.",
     kCategory, "#f43f5e", kAggressiveHigh},
};

// The limits given here describe the setting only. The draw functions apply their own lower bounds
// again, for example a size of at least 20 for the pie although its slider starts at 80.
constexpr FieldRow layout_slider(std::string_view key, std::string_view label, double def, double lo, double hi) {
    return slider_row(key, label, "Layout", def, lo, hi, 1);
}
// Light text by default; the split line declares its own row instead, since its text lies on a
// light marker.
constexpr FieldRow text_row() { return color_row("textColor", "Text", "#fafaf9"); }

constexpr FieldRow kPieFields[] = {
    position_row("bottom-right"),         layout_slider("size", "Size", 220, 80, 520),
    color_row("ringColor", "Outline", "#fafaf9"), color_row("fillColor", "Wedge", "#ef4444"),
    text_row(),                           font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kTriangleFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 220, 80, 520),
    layout_slider("slices", "Slices", 9, 3, 24),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#f59e0b"),
    text_row(),
    font_row("archivo"),
    show_text_row(),
};
constexpr FieldRow kSpiralFields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 240, 100, 520),
    layout_slider("turns", "Turns", 4, 2, 8),
    color_row("trackColor", "Track", "#27272a"),
    color_row("lineColor", "Line", "#22d3ee"),
    text_row(),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kDiamondFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 260, 100, 520),
    layout_slider("cols", "Columns", 6, 2, 12),
    layout_slider("rows", "Rows", 3, 1, 8),
    color_row("outlineColor", "Outline", "#52525b"),
    color_row("fillColor", "Filled", "#a78bfa"),
    text_row(),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kMoonsFields[] = {
    position_row("bottom-center"),
    layout_slider("count", "Count", 10, 3, 24),
    layout_slider("radius", "Radius", 24, 8, 60),
    layout_slider("gap", "Gap", 6, 0, 40),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#34d399"),
    text_row(),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kConcentricFields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 240, 100, 520),
    layout_slider("rings", "Rings", 7, 3, 16),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Lit", "#fb7185"),
    text_row(),
    font_row("teko"),
    show_text_row(),
};
// There is no position row: the four arcs are tied to the frame's corners, and the inset is what
// moves them.
constexpr FieldRow kGoldenFields[] = {
    layout_slider("inset", "Inset", 60, 10, 200),
    layout_slider("thickness", "Thickness", 5, 1, 24),
    color_row("trackColor", "Track", "#27272a"),
    color_row("arcColor", "Arc", "#eab308"),
    text_row(),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kPixelFields[] = {
    position_row("bottom-center"),
    layout_slider("width", "Width", 520, 200, 1200),
    layout_slider("pixels", "Pixels", 24, 8, 60),
    layout_slider("pxGap", "Pixel gap", 3, 0, 12),
    color_row("trackColor", "Empty", "#27272a"),
    color_row("fillColor", "Filled", "#38bdf8"),
    text_row(),
    font_row("bebas"),
    show_text_row("Show labels"),
};
constexpr FieldRow kOrbitFields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 240, 100, 520),
    color_row("orbitColor", "Orbit ring", "#3f3f46"),
    color_row("shapeColor", "Shapes", "#c084fc"),
    text_row(),
    font_row("poppins"),
    show_text_row(),
};
// There is no position row here either, as progress itself decides where the line and marker lie.
// The dark text default is chosen against the light default of the marker.
constexpr FieldRow kSplitFields[] = {
    layout_slider("thickness", "Line weight", 6, 1, 24),
    layout_slider("angle", "Angle", 26, 0, 60),
    layout_slider("dotSize", "Marker", 46, 16, 120),
    color_row("lineColor", "Line", "#f43f5e"),
    color_row("dotColor", "Marker", "#fafaf9"),
    color_row("textColor", "Text", "#0a0a0a"),
    font_row("anton"),
    show_text_row(),
};

// ---- Helpers ------------------------------------------------------------------------------

// A count of this pack: at least 1, rounded, capped.
std::uint32_t count_under(const FrameValues& f, std::string_view key) { return count(f.num(key), 1); }

// When showText is on: `s` at size z, centred on x with its top at y.
void caption(scene::Scene& scene, const FrameValues& f, const std::string& s, double z, double x, double y) {
    // Callers pass their text unconditionally and rely on this test. Those that need the text's
    // size for their own layout measure it separately.
    if (!f.show_text) return;
    // Letter spacing is 4% of the size. Callers that measure the clock beforehand repeat these
    // same arguments, and have to keep doing so for their measurements to match what is drawn.
    const auto block = f.lay_out(s, text::Align::Center, z, 1, 0.04 * z, f.W);
    draw_centred(scene, block, x, y, f.W, f.col("textColor"), WideLine::AtStart);
}

// An open polyline arc of 40 segments per quarter turn of sweep (at least 2),
// running backwards from `start` when direction is −1.
scene::Path arc_path(double cx, double cy, double r, double start, double sweep, double direction) {
    // The floor of 0.05 quarters gives 0.05 × 40 = 2 segments for even the smallest sweep. A sweep
    // of π/8 is 0.25 quarters and gets 10.
    const double quarters = num::max(std::fabs(sweep) / (kPi / 2), 0.05);
    // At least 2 also keeps the division by n below away from zero, and the cap bounds the path's
    // length.
    const auto n = num::clamp(num::sat<std::uint32_t>(std::ceil(quarters * 40)), 2u, kMaxCount);
    scene::Path path;
    for (std::uint32_t i = 0; i <= n; ++i) {
        // The direction is a double, so i / n is not an integer division. With −1 the angle runs
        // from start down to start − sweep.
        const double a = start + sweep * (direction * i / n);
        const scene::Point pt = polar(cx, cy, r, a);
        if (i == 0) {
            path.move_to(pt);
        } else {
            path.line_to(pt);
        }
    }
    return path;
}

}  // namespace

// ---- Pie wedge ---------------------------------------------------------------------------------

void draw_pie_wedge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The floor keeps the radius and the text size above zero when the setting is tiny, zero or
    // negative.
    const double s = num::max(f.num("size"), 20.0), r = s / 2;
    const auto at = f.box(s, s);
    const double cx = at.x + r, cy = at.y + r;
    const scene::Color ring = f.col("ringColor");
    const double pulse = f.pulse(4);

    // At progress 0 neither the wedge nor its edge line is drawn, only the outline and the clock.
    if (f.p > 0) {
        // A full turn gets 160 chords, so the rim stays equally fine as the wedge grows: progress
        // 0.25 uses 40 of them over 90°. The minimum of 2 gives a very thin wedge some area.
        const auto n = num::max(num::sat<std::uint32_t>(std::ceil(160 * f.p)), 2u);
        scene::Path wedge;
        wedge.move_to(cx, cy);
        // Angles start at −π/2, the top of the circle. At progress 0.25 the last point is at −π/2
        // + π/2 = 0, pointing right. Progress is multiplied in before the division by n, so the
        // last point falls on the true edge.
        for (std::uint32_t i = 0; i <= n; ++i) wedge.line_to(polar(cx, cy, 0.9 * r, -kPi / 2 + 2 * kPi * f.p * i / n));
        wedge.close();
        fill(scene, f.col("fillColor"), wedge);
        // This is the angle of the wedge's last rim point, which puts the pulsing line exactly on
        // the moving edge.
        const double A = 2 * kPi * f.p - kPi / 2;
        // A pulse of 0 gives half opacity and width 2, a pulse of 1 full opacity and width 6.
        stroke(scene, at_alpha(ring, 0.5 + 0.5 * pulse), 2 + 4 * pulse,
               scene::Line{{cx, cy}, polar(cx, cy, 0.9 * r, A)});
    }
    // The outline comes after the wedge so that the fill, which has the same radius, does not
    // cover the inner half of its stroke.
    stroke(scene, ring, 2, scene::Circle{{cx, cy}, 0.9 * r});
    caption(scene, f, m_ss(ctx.t), 0.13 * s, at.x + r, at.y + 1.04 * s);
}

// ---- Triangle stack ----------------------------------------------------------------------------

void draw_triangle_stack(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 20.0);
    const std::uint32_t n = count_under(f, "slices");
    // The box holds the triangle only; the clock is drawn below it, from 1.04 × s downwards.
    const auto at = f.box(s, s);
    const double x = at.x, y = at.y, cx = x + s / 2;
    const scene::Color track = f.col("trackColor"), lit = f.col("fillColor");
    // Index of the slice being filled, counted from the bottom. With 9 slices and progress 0.5,
    // floor(4.5) = 4: slices 0 to 3 are lit and slice 4 breathes. At progress 1 the floor would
    // give n, which no slice has, so the cap leaves the top slice breathing.
    const double k = num::min(n - 1.0, std::floor(f.p * n));
    // Opacity swings between 0.45 and 0.9, one full cycle for each unit of f.beats, so the active
    // slice never vanishes.
    const double breath = 0.45 + 0.45 * (0.5 + 0.5 * std::sin(2 * kPi * f.beats));

    for (std::uint32_t i = 0; i < n; ++i) {
        // Slice 0 lies on the base and y grows downwards, hence the 1 − i / n. Neighbouring slices
        // compute their common edge from the same fraction.
        const double yb = y + s * (1 - static_cast<double>(i) / n), yt = y + s * (1 - (i + 1.0) / n);
        // Distance from the apex as a fraction of the height, which is also the width there as a
        // fraction of the base. With 9 slices, the lowest runs from 8/9 of the base's width to all
        // of it. The clamp removes rounding beyond the apex or base.
        const double ub = num::clamp((yb - y) / s, 0.0, 1.0), ut = num::clamp((yt - y) / s, 0.0, 1.0);
        scene::Path slice;
        // Four corners, clockwise from the top left. For the topmost slice ut is 0, so the two
        // upper corners coincide and the slice becomes a triangle.
        slice.move_to(cx - ut * s / 2, yt).line_to(cx + ut * s / 2, yt).line_to(cx + ub * s / 2, yb);
        slice.line_to(cx - ub * s / 2, yb).close();
        // The progress test matters at the very start, where k is already 0: without it the lowest
        // slice would breathe before anything has been played.
        const scene::Color c = i < k ? lit : i == k && f.p > 0 ? at_alpha(lit, breath) : track;
        fill(scene, c, slice);
    }
    // The outline is drawn over the slices so their fills do not hide its inner half.
    scene::Path outline;
    outline.move_to(cx, y).line_to(x + s, y + s).line_to(x, y + s).close();
    stroke(scene, at_alpha(lit, 0.9), 2, outline);
    caption(scene, f, m_ss(ctx.t), 0.12 * s, cx, y + 1.04 * s);
}

// ---- Square spiral -----------------------------------------------------------------------------

void draw_square_spiral(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const std::uint32_t n = count_under(f, "turns");
    const auto at = f.box(s, s);

    // The corner list; a turn after the first repeats the point the last one ended on.
    std::vector<scene::Point> pts{at};
    // Inset gained per turn. For size 240 and 4 turns it is 120 / 4.5 ≈ 26.7, so after the last
    // turn a core about one step wide remains instead of the sides meeting.
    const double d = (s / 2) / (n + 0.5);
    double L = at.x, T = at.y, R = at.x + s, B = at.y + s;
    for (std::uint32_t turn = 0; turn < n; ++turn) {
        pts.push_back({R, T});
        pts.push_back({R, B});
        pts.push_back({L, B});
        // The top moves in before the left side is finished, so the path ends one step below its
        // start rather than closing. That offset is what makes it a spiral.
        T = T + d;
        pts.push_back({L, T});
        L = L + d;
        R = R - d;
        B = B - d;
        // Stops once the remaining rectangle is narrower than one step, before the sides could
        // cross and turn the path inside out.
        if (R - L < d || B - T < d) break;
        pts.push_back({R, T});
    }
    const std::size_t m = pts.size();
    // The whole track is stroked first, and the played part then retraces the same points on top
    // of it.
    if (m >= 2) stroke(scene, f.col("trackColor"), 2, polyline(pts, false));

    // One list entry per equal share of the song, however long its segment.
    const double q = num::max(f.p * (m - 1.0), 0.0);
    // With nothing played there is no segment to draw, so the path is left out entirely.
    if (q > 0 && m >= 2) {
        scene::Path done;
        done.move_to(pts[0]);
        const double j = std::floor(q);
        // Number of complete segments. With 21 entries and progress 0.52, q is 10.4: ten segments
        // are drawn whole and 40% of the eleventh follows. The cap keeps the index inside the
        // list.
        const std::size_t whole = num::min(m - 1, num::sat<std::size_t>(j));
        for (std::size_t i = 1; i <= whole; ++i) done.line_to(pts[i]);
        const double frac = q - j;
        // At progress 1 `whole` is already the last index, so the second test prevents reading a
        // point beyond the end.
        if (frac > 0 && whole + 1 < m) {
            const auto& a = pts[whole];
            const auto& b = pts[whole + 1];
            done.line_to(a.x + frac * (b.x - a.x), a.y + frac * (b.y - a.y));
        }
        stroke(scene, f.col("lineColor"), 3, done);
    }
    const double z = 0.14 * s;
    if (f.show_text) {
        // On a plate of the track's colour over the innermost turns, which the
        // line reaches at the song's end.
        const std::string clock = m_ss(ctx.t);
        // Same text, size, spacing and width limit as caption uses below, so that the plate fits
        // the digits. A change to one needs the same change in the other.
        const auto block = f.lay_out(clock, text::Align::Center, z, 1, 0.04 * z, f.W);
        // The plate is 0.15 × z wider than the text on either side, and `top` is the height at
        // which the caption starts.
        const double half = block.width / 2.0 + 0.15 * z, top = at.y + s / 2 - 0.6 * z;
        fill(scene, f.col("trackColor"),
             rounded(at.x + s / 2 - half, top - 0.1 * z, at.x + s / 2 + half, top + block.height + 0.1 * z, 0.15 * z));
    }
    caption(scene, f, m_ss(ctx.t), z, at.x + s / 2, at.y + s / 2 - 0.6 * z);
}

// ---- Diamond grid ------------------------------------------------------------------------------

void draw_diamond_grid(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const std::uint32_t nc = count_under(f, "cols"), nr = count_under(f, "rows");
    // Cells are square, so the column count alone sets their size and the rows set the grid's
    // height.
    const double cell = s / nc, gh = cell * nr;
    // The additional 0.16 × s reserves room below the grid for the clock.
    const auto at = f.box(s, gh + 0.16 * s);
    // Columns × rows can reach 4096² from an unresolved setting: draw at most kMaxCount.
    const auto N = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{nc} * nr, kMaxCount));
    // Number of ranks that are filled. A 6 × 3 grid at progress 0.5 has lit = 9, which fills the
    // ranks 0 to 8.
    const double lit = num::round(f.p * N);
    const double grow = 1 + 0.25 * f.pulse(5);
    const scene::Color outline = f.col("outlineColor"), filled = f.col("fillColor");

    for (std::uint32_t i = 0; i < N; ++i) {
        const double cx = at.x + cell * (i % nc) + cell / 2, cy = at.y + cell * (i / nc) + cell / 2;
        // The rank is the cell's turn to flip. It depends only on the index and the cell count, so
        // it is the same in each frame and filled cells stay filled as progress grows. Two cells
        // may share a rank and then flip together.
        const double rank = std::floor(hash01(12.9898 * i + 4) * N);
        // Only the rank that flipped last swells with the beat. At a pulse of 1 it grows from 0.4
        // to 0.5 of a cell, which just touches the cell's borders.
        const double h = 0.4 * cell * (rank + 1 == lit ? grow : 1);
        scene::Path diamond;
        diamond.move_to(cx, cy - h).line_to(cx + h, cy).line_to(cx, cy + h).line_to(cx - h, cy).close();
        if (rank < lit) {
            fill(scene, filled, diamond);
        } else {
            stroke(scene, outline, 1.5, diamond);
        }
    }
    caption(scene, f, m_ss(ctx.t), 0.5 * cell, at.x + s / 2, at.y + gh + 0.03 * s);
}

// ---- Half moons --------------------------------------------------------------------------------

void draw_half_moons(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const std::uint32_t n = count_under(f, "count");
    const double r = num::max(f.num("radius"), 4.0), g = num::max(f.num("gap"), 0.0);
    // n discs of width 2r with n − 1 gaps between them: 10 discs of radius 24 with gaps of 6 take
    // 480 + 54 = 534.
    const double w = 2 * n * r + g * (n - 1.0);
    const auto at = f.box(w, 3.4 * r);
    // Flat edges of all the half discs lie on this line; even ones rise above it by r and odd ones
    // hang below it by r.
    const double yc = at.y + r;
    // With 10 discs and progress 0.35, floor(3.5) = 3: discs 0 to 2 are lit and disc 3 rocks. At
    // progress 1 this is n, an index no disc has, so all are lit and none rocks.
    const double active = num::min(static_cast<double>(n), std::floor(f.p * n));
    // A tilt of at most 0.22 radians either way, about 12.6°.
    const double rock = 0.22 * std::sin(2 * kPi * f.beats);
    const scene::Color track = f.col("trackColor"), lit = f.col("fillColor");

    for (std::uint32_t i = 0; i < n; ++i) {
        const double cx = at.x + r + i * (2 * r + g);
        // Even discs bulge upwards, odd ones downwards.
        const double from = i % 2 == 0 ? kPi : 0;
        // Closing the half circle adds the straight edge through its centre.
        const auto moon = polyline(arc_points(cx, yc, r, from, from + kPi, 22), true);
        const scene::Color c = i < active ? lit : track;
        // The active disc keeps the empty colour and is marked by its tilt and a lit outline.
        // Requiring progress above 0 leaves the whole row at rest at the start.
        if (f.p > 0 && i == active) {
            // Turning about the middle of the flat edge keeps the disc in its place in the row
            // while it rocks.
            const auto rocked = scene::Affine::rotate_about(rock, {cx, yc});
            fill_under(scene, rocked, c, moon);
            stroke_under(scene, rocked, at_alpha(lit, 0.9), 2, moon);
        } else {
            fill(scene, c, moon);
        }
    }
    caption(scene, f, m_ss(ctx.t), 0.95 * r, at.x + w / 2, at.y + 2.25 * r);
}

// ---- Concentric --------------------------------------------------------------------------------

void draw_concentric(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const std::uint32_t n = count_under(f, "rings");
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    const double z = 0.13 * s;
    // The innermost ring stays clear of the clock: the rings close up when
    // their even spacing would bring it onto the digits.
    const auto clock = f.lay_out(m_ss(ctx.t), text::Align::Center, z, 1, 0.04 * z, f.W);
    // Half the side of the square that the rings must leave free: the larger of the clock's half
    // width and 0.6 × z, plus a margin. Without text nothing is reserved.
    const double clear = f.show_text ? num::max(clock.width / 2.0, 0.6 * z) + 0.03 * s : 0;
    double step = (s / 2) / n;
    // For size 240 and 7 rings the even step is 17.1 and the innermost half side is also 17.1,
    // while clear is at least 25.9, so the step shrinks to 15.7 or less. The n > 1 test guards the
    // division. A clock wider than the square gives a step of 0, and the rings coincide.
    if (n > 1 && s / 2 - step * (n - 1) < clear) step = num::max(s / 2 - clear, 0.0) / (n - 1);
    // Ring 0 is the outermost, so rings light from the outside inwards. With 7 rings and progress
    // 0.4, round(2.8) = 3 are lit.
    const double lit = num::round(f.p * n), pulse = f.pulse(4);
    const scene::Color track = f.col("trackColor"), on = f.col("fillColor");

    for (std::uint32_t i = 0; i < n; ++i) {
        double e = s / 2 - step * i;
        const bool is_lit = i < lit;
        // The ring that lit last, the innermost of the lit ones, swells by up to 0.4 of a step at
        // a pulse of 1, which keeps it inside its outer neighbour.
        if (is_lit && i + 1 == lit) e += 0.4 * step * pulse;
        e = num::max(e, 2.0);
        stroke(scene, is_lit ? on : track, is_lit ? 3 : 1.5, scene::Rect{cx - e, cy - e, cx + e, cy + e});
    }
    caption(scene, f, m_ss(ctx.t), z, cx, cy - 0.6 * z);
}

// ---- Golden arc --------------------------------------------------------------------------------

void draw_golden_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double e = num::max(f.num("inset"), 2.0), th = num::max(f.num("thickness"), 0.5);
    // Each arc is centred on an inset corner and reaches the middle of the frame's shorter side.
    // At 1920 × 1080 with inset 60 the radius is 540 − 60 = 480, so the arcs of the upper and
    // lower corners touch at height 540.
    const double R = num::max(num::min(f.W, f.H) / 2 - e, 10.0);
    const scene::Color track = f.col("trackColor"), arc = f.col("arcColor");
    struct Corner {
        double x, y, start;
    };
    // `start` is the angle at which the quarter facing into the frame begins. For the upper left
    // corner that is 0, running to π/2: from pointing right to pointing down.
    const Corner corners[] = {
        {e, e, 0}, {f.W - e, e, kPi / 2}, {f.W - e, f.H - e, kPi}, {e, f.H - e, 3 * kPi / 2}};

    for (const auto& c : corners) {
        stroke(scene, track, 0.6 * th, arc_path(c.x, c.y, R, c.start, kPi / 2, 1));
        if (f.p > 0) {
            // Both ends grow towards the middle of the quarter.
            const double g = (kPi / 4) * num::min(f.p, 1.0);
            // At progress 0.5 each end covers 22.5°, leaving 45° open in the middle. At 1 both
            // cover 45° and meet. The second call runs backwards from the quarter's far end.
            stroke(scene, arc, th, arc_path(c.x, c.y, R, c.start, g, 1));
            stroke(scene, arc, th, arc_path(c.x, c.y, R, c.start + kPi / 2, g, -1));
        }
    }
    const double z = 0.05 * num::min(f.W, f.H);
    caption(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), z, e + 0.12 * f.W, f.H - e - 1.4 * z);
}

// ---- Pixel bar ---------------------------------------------------------------------------------

void draw_pixel_bar(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The cap is applied last, so on a narrow frame 94% of its width wins over the minimum of 40.
    const double bw = num::min(num::max(f.num("width"), 40.0), 0.94 * f.W);
    const std::uint32_t n = count_under(f, "pixels");
    const double g = num::max(f.num("pxGap"), 0.0);
    // Width left after the gaps, shared among the pixels: (520 − 3 × 23) / 24 ≈ 18.8. Gaps that
    // use up the whole width would make this negative, so a pixel is at least 2 wide and the bar
    // may then exceed bw.
    const double px = num::max((bw - g * (n - 1.0)) / n, 2.0), pitch = px + g;
    // The label row lies above the bar and pushes it down, so without text it takes no height.
    const double lh = f.show_text ? 1.2 * px : 0;
    const auto at = f.box(bw, 1.85 * px + lh);
    const double yp = at.y + lh;
    const scene::Color track = f.col("trackColor"), lit = f.col("fillColor");
    // 24 pixels at progress 0.35 give q = 8.4: pixels 0 to 7 are full and pixel 8 is filled over
    // 40% of its width from the left. At progress 1 the fraction is 0 and no partial pixel is
    // drawn.
    const double q = f.p * n, k = std::floor(q), frac = q - k;

    for (std::uint32_t i = 0; i < n; ++i) {
        const double x0 = at.x + pitch * i;
        fill(scene, track, scene::Rect{x0, yp, x0 + px, yp + px});
        if (i < k) fill(scene, lit, scene::Rect{x0, yp, x0 + px, yp + px});
        if (frac > 0 && i == k) fill(scene, lit, scene::Rect{x0, yp, x0 + frac * px, yp + px});
    }
    const double top = yp + 1.18 * px;
    const scene::Color major = at_alpha(lit, 0.85), minor = at_alpha(lit, 0.4);
    for (std::uint32_t j = 0; j <= n; ++j) {
        // Shifting by half a gap puts a tick in the middle of the gap before pixel j. The loop
        // runs to n inclusive, so the last tick closes the scale half a gap beyond the bar.
        const double tx = at.x + pitch * j - g / 2;
        if (j % 4 == 0) {
            line(scene, major, 2, tx, top, tx, top + 0.45 * px);
        } else {
            line(scene, minor, 1, tx, top, tx, top + 0.2475 * px);
        }
    }
    caption(scene, f,
            percent_and_times(ctx.progress, ctx.t, ctx.duration), 0.95 * px,
            at.x + bw / 2, at.y);
}

// ---- Orbit trio --------------------------------------------------------------------------------

void draw_orbit_trio(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2;
    const double z = 0.12 * s, zs = num::max(0.07 * s, 4.0);
    // The orbit closes in with the song, but stops short of the clock.
    const auto clock = f.lay_out(m_ss_cc(ctx.t), text::Align::Center, z, 1, 0.04 * z, f.W);
    // Distance from the centre to a corner of the clock's box, plus the shape's half size and 4
    // more. It is taken to the corner because the shapes pass the clock at all angles.
    const double clear = f.show_text ? std::hypot(clock.width / 2.0, 0.55 * z) + zs + 4 : 0;
    // For size 240 the radius would shrink from 98.4 to 29.5, but with text shown clear is at
    // least 36.6, so the orbit stops shrinking before the end.
    const double R = num::max(0.41 * s * (1 - 0.7 * f.p), clear);
    const scene::Color shape = f.col("shapeColor");
    stroke(scene, at_alpha(f.col("orbitColor"), 0.8), 1, scene::Circle{{cx, cy}, R});

    constexpr double kSpeeds[] = {0.25, -0.4, 0.6};  // quarter turns per beat
    for (int i = 0; i < 3; ++i) {
        // The shapes start 120° apart and drift: after one beat they have turned by 22.5°, −36°
        // and 54°. The angle follows f.beats directly, so no position has to be carried over from
        // the previous frame.
        const double theta = 2 * kPi * i / 3 + f.beats * kSpeeds[i] * kPi / 2;
        const scene::Point q = polar(cx, cy, R, theta);
        if (i == 0) {
            stroke(scene, shape, 2.5, scene::Circle{q, zs});
        } else if (i == 1) {
            // The square is built around the origin, turned there and then moved onto the orbit.
            // Using theta for the turn keeps one flat side towards the centre.
            stroke_under(scene, scene::Affine::translate(q.x, q.y) * scene::Affine::rotate(theta), shape, 2.5,
                         scene::Rect{-zs, -zs, zs, zs});
        } else {
            // Three corners 120° apart at distance zs from the shape's own centre, turning along
            // with the orbit angle.
            const scene::Point corners[] = {polar(q.x, q.y, zs, theta - kPi / 2), polar(q.x, q.y, zs, theta + kPi / 6),
                                            polar(q.x, q.y, zs, theta + 5 * kPi / 6)};
            stroke(scene, shape, 2.5, polyline(corners, true));
        }
    }
    caption(scene, f, m_ss_cc(ctx.t), z, cx, cy - 0.55 * z);
}

// ---- Split line --------------------------------------------------------------------------------

// The frame less `rows`, as a clip. Rows of a dense lyric overlap their
// neighbours, and where two holes overlap their windings add up to showing
// again: the rows are cut into pieces that do not overlap, band by band
// between their top and bottom edges, each piece wound against the frame.
scene::Path outside_rows(std::span<const scene::Rect> rows, double W, double H) {
    std::vector<scene::Rect> finite;
    std::vector<double> edges;
    // Empty or non-finite rectangles are dropped before the sorts, since a NaN has no place in an
    // ordering. Each one kept contributes its top and bottom as cutting edges.
    for (const auto& r : rows)
        if (std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1) && r.x0 < r.x1 &&
            r.y0 < r.y1)
            finite.push_back(r), edges.push_back(r.y0), edges.push_back(r.y1);
    std::ranges::sort(edges);
    // Equal edges are merged so that no band of zero height arises.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    scene::Path out;
    // The frame is wound one way round and the pieces below the other way, so inside a piece the
    // windings cancel to zero and leave a hole.
    out.move_to(0, 0).line_to(W, 0).line_to(W, H).line_to(0, H).close();
    // Rows at 0 to 10 and 8 to 18 give the bands 0 to 8, 8 to 10 and 10 to 18. Writing i + 1 <
    // size() also handles an empty list, where size() − 1 would wrap around.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double top = edges[i], bottom = edges[i + 1];
        // Bands are cut at every row edge, so a row either spans a band completely or stays out of
        // it.
        std::vector<std::pair<double, double>> across;
        for (const auto& r : finite)
            if (r.y0 <= top && r.y1 >= bottom) across.emplace_back(r.x0, r.x1);
        std::ranges::sort(across);
        // The inner loop advances k past all the spans it merges, hence no increment here. Spans 0
        // to 50, 40 to 90 and 120 to 150 become 0 to 90 and 120 to 150.
        for (std::size_t k = 0; k < across.size();) {
            const double x0 = across[k].first;
            double x1 = across[k].second;
            // The maximum matters when a span lies wholly within an earlier one; taking its end
            // would shorten the piece.
            for (++k; k < across.size() && across[k].first <= x1; ++k) x1 = num::max(x1, across[k].second);
            out.move_to(x0, top).line_to(x0, bottom).line_to(x1, bottom).line_to(x1, top).close();
        }
    }
    return out;
}

// Works in three stages: size the marker from the song's longest time, find its place on the
// diagonal clear of the lyric, then draw the line clipped around the lyric's rows with the marker
// and clock on top.
void draw_split_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double th = num::max(f.num("thickness"), 0.5), a = f.num("angle") * kPi / 180;
    const double d = num::max(f.num("dotSize"), 8.0);
    const scene::Color line_color = f.col("lineColor");
    // The marker travels the diagonal but stays whole inside the frame, with
    // the clock on it.
    // The marker is wide enough for the widest time of the song to lie on it.
    const double z = 0.42 * d;
    const TextStyle style{f.str("font"), text::Align::Center, z, 1, 0, 2 * d};
    // Measured from the duration rather than the current time, so the marker keeps its size while
    // the digits change.
    const double widest = widest_time_width(ctx.fonts, m_ss(ctx.duration), style);
    // Half the diagonal of the text's box would just enclose it in the circle; the factor 0.55
    // instead of 0.5 leaves a tenth to spare.
    const double r = f.show_text ? num::max(d / 2, 0.55 * std::hypot(widest, z)) : d / 2;
    const double measure = num::max(2 * d, 2 * r);
    const auto clock = f.lay_out(m_ss(ctx.t), text::Align::Center, z, 1, 0, measure);
    const double reach = r + th / 2;
    // Limits for the fraction along the diagonal. A reach of 54 on a 1080 high frame gives 0.05
    // and 0.95. Using the shorter side satisfies the longer one as well.
    const double q_lo = reach / num::min(f.W, f.H), q_hi = 1 - reach / num::min(f.W, f.H);
    double q = num::clamp(f.p, q_lo, q_hi);
    // Where the marker would lie on the lyric, it steps along the diagonal to
    // the nearest place clear of its rows.
    const auto on_lyric = [&](double at) {
        // Tests the square around the marker and its border, not the circle itself.
        return over_lyric(at * f.W - reach, at * f.H - reach, at * f.W + reach, at * f.H + reach);
    };
    if (on_lyric(q))
        for (int step = 1; step <= 1000; ++step) {
            // Looks both ways in steps of a thousandth of the diagonal, trying the later place
            // first at equal distance. If no place within the limits is free, q keeps its value
            // and the marker stays where progress puts it.
            const double before = q - step / 1000.0, after = q + step / 1000.0;
            if (after <= q_hi && !on_lyric(after)) {
                q = after;
                break;
            }
            if (before >= q_lo && !on_lyric(before)) {
                q = before;
                break;
            }
        }
    const scene::Point P{q * f.W, q * f.H};
    // Half length of the line. W + H exceeds the frame's diagonal, so both ends lie outside the
    // frame at any angle and from any marker position.
    const double L = 1.2 * (f.W + f.H);
    const scene::Line split{{P.x - L * std::cos(a), P.y - L * std::sin(a)}, {P.x + L * std::cos(a), P.y + L * std::sin(a)}};

    // The line crossing the frame passes behind the lyric's rows, never over their letters.
    const auto rows = lyric_rows();
    // The clip layer is opened only when there are rows, and the pop below tests the same
    // condition, so pushes and pops stay balanced.
    if (!rows.empty()) push_clip(scene, outside_rows(rows, f.W, f.H));
    // A soft shadow, 2 lower and 4 wider than the line, drawn first so the line covers its middle.
    stroke_under(scene, scene::Affine::translate(0, 2), at_alpha(scene::Color::black(), 0.25), th + 4, split);
    stroke(scene, line_color, th, split);
    if (!rows.empty()) scene.pop_layer();
    // Drawn after the clip is removed, so the marker appears whole even beside a row.
    fill(scene, f.col("dotColor"), scene::Circle{P, r});
    stroke(scene, line_color, th / 2, scene::Circle{P, r});
    // The clock was laid out centred in a box of width measure, so the box is placed half that
    // width left of the marker's centre.
    if (f.show_text) draw_text(scene, clock, P.x - measure / 2, P.y - clock.height / 2.0, f.col("textColor"));
}

// ---- Registration ------------------------------------------------------------------------------

namespace {
// The array order is the registry order of the pack. It stands below the draw functions because it
// takes their addresses.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kPie], kPieFields, draw_pie_wedge},
    {kMeta[kTriangle], kTriangleFields, draw_triangle_stack},
    {kMeta[kSpiral], kSpiralFields, draw_square_spiral},
    {kMeta[kDiamond], kDiamondFields, draw_diamond_grid},
    {kMeta[kMoons], kMoonsFields, draw_half_moons},
    {kMeta[kConcentric], kConcentricFields, draw_concentric},
    {kMeta[kGolden], kGoldenFields, draw_golden_arc},
    {kMeta[kPixel], kPixelFields, draw_pixel_bar},
    {kMeta[kOrbit], kOrbitFields, draw_orbit_trio},
    {kMeta[kSplit], kSplitFields, draw_split_line},
};
}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_geo
