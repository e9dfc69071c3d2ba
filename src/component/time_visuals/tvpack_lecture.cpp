/*
 * Draws ten progress displays in the style of teaching material, one free function per display,
 * each painting a single frame from its context. A draw function returns on an empty canvas, reads
 * its settings through FrameValues, and measures its text first where the text decides the size of
 * the box. It then asks f.box for a place, except for the tab row, which spans the frame, and
 * paints back to front. Keys are matched by string between the field tables and the draw
 * functions. The helpers set() and covered() are shared for text and for partly drawn curves, and
 * kMembers joins meta rows, fields and functions for members().
 */
#include "component/time_visuals/tvpack_lecture.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_lecture {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;
// Every placed member of the pack keeps this fraction of the width from the frame's edges.
constexpr double kMargin = 0.05;

// ---- Tables -------------------------------------------------------------------------------

enum Index {
    kLessonRuler,
    kPartPips,
    kChecklistTicks,
    kChapterRing,
    kChalkLine,
    kPageCount,
    kTimerSlab,
    kPercentDial,
    kTabProgress,
    kMilestoneFlags,
};

constexpr std::string_view kCategory = "Lecture";

// Some lists serve two members, so an edit reaches both: this one tags the lesson ruler and the
// page count, and kFocusedCalmMidBusiness the timer slab and the tab row.
constexpr std::string_view kFocusedCalmLowStudy[] = {"mood:focused", "mood:calm", "energy:low", "topic:study",
                                                     "format:podcast"};
constexpr std::string_view kFocusedUpliftingMidStudy[] = {"mood:focused", "mood:uplifting", "energy:mid",
                                                          "topic:study", "format:podcast"};
constexpr std::string_view kChecklistTags[] = {"mood:focused", "mood:uplifting", "energy:low", "topic:study",
                                               "topic:business", "format:podcast"};
constexpr std::string_view kFocusedCalmMidStudy[] = {"mood:focused", "mood:calm", "energy:mid", "topic:study",
                                                     "format:podcast"};
constexpr std::string_view kChalkTags[] = {"mood:nostalgic", "mood:warm", "energy:low", "topic:study",
                                           "format:podcast"};
constexpr std::string_view kFocusedCalmMidBusiness[] = {"mood:focused", "mood:calm", "energy:mid", "topic:business",
                                                        "format:podcast"};
constexpr std::string_view kDialTags[] = {"mood:focused", "mood:uplifting", "energy:mid", "topic:business",
                                          "topic:science", "format:podcast"};
constexpr std::string_view kFlagTags[] = {"mood:uplifting", "mood:playful", "energy:mid", "topic:study",
                                          "format:podcast"};

// The rows must follow the order of enum Index, since kMembers looks them up through its
// enumerators.
constexpr MetaRow kMeta[] = {
    {"tvlc-lesson-ruler", "Lesson Ruler",
     "A ruler strip with major and minor tick marks and a slider marker at progress, the timecode floating above it.",
     kCategory, "#f59e0b", kFocusedCalmLowStudy},
    {"tvlc-part-pips", "Part Pips",
     "Course-part dots with the active part ringed and pulsing on every beat, the clock set beside them.", kCategory,
     "#22c55e", kFocusedUpliftingMidStudy},
    {"tvlc-checklist-ticks", "Checklist Ticks",
     "A vertical mini-checklist whose rows get a hand tick as progress crosses each one's fraction, time at the top.",
     kCategory, "#22c55e", kChecklistTags},
    {"tvlc-chapter-ring", "Chapter Ring",
     "A ring divided into gapped chapter segments that fill with the accent as they pass, the clock centered beneath.",
     kCategory, "#f59e0b", kFocusedCalmMidStudy},
    {"tvlc-chalk-line", "Chalk Line",
     "A hand-drawn-feel progress line wobbling across a small board panel, the time chalked above in dusty color.",
     kCategory, "#e7e5e4", kChalkTags},
    {"tvlc-page-count", "Page Count",
     "A page x / y readout driven by progress over N pages, with a turning-corner triangle that flips each page and a "
     "timecode.",
     kCategory, "#f59e0b", kFocusedCalmLowStudy},
    {"tvlc-timer-slab", "Timer Slab",
     "A rounded slab carrying a bold elapsed timer over a thin under-rule that drains with the remaining fraction.",
     kCategory, "#0ea5e9", kFocusedCalmMidBusiness},
    {"tvlc-percent-dial", "Percent Dial",
     "A small semicircle gauge sweeping 0 to 100 percent, with the percentage and clock stacked beside it.", kCategory,
     "#22c55e", kDialTags},
    {"tvlc-tab-progress", "Tab Progress",
     "A row of folder-tab shapes that tint as they are passed, with the current time set inside the active tab.",
     kCategory, "#0ea5e9", kFocusedCalmMidBusiness},
    {"tvlc-milestone-flags", "Milestone Flags",
     "A baseline with small flag posts at the fifths; passed flags raise up and wave, with a clock at the line's end.",
     kCategory, "#ef4444", kFlagTags},
};

// draw_tab_progress compares the stored value with "bottom" literally, so that string has to
// change in both places; a label can change freely.
constexpr ::schema::Choice kAnchors[] = {{"top", "Top edge"}, {"bottom", "Bottom edge"}};

// The draw functions put their own floor under the size, so these limits are not what protects
// their arithmetic.
constexpr FieldRow size_row(double def, double lo, double hi) { return slider_row("size", "Size", "Layout", def, lo, hi, 1); }
constexpr FieldRow count_row(std::string_view key, std::string_view label, double def, double lo, double hi) {
    return slider_row(key, label, "Layout", def, lo, hi, 1);
}

constexpr FieldRow kLessonRulerFields[] = {
    position_row("bottom-center"),
    size_row(360, 160, 720),
    count_row("divisions", "Major ticks", 10, 4, 20),
    color_row("rulerColor", "Ruler", "#a8a29e"),
    color_row("markerColor", "Marker", "#f59e0b"),
    color_row("textColor", "Timecode", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
// There is no show-text row: the clock is part of the row's measured width and is drawn in all
// cases. The timer slab, the percent dial and the tab row do the same.
constexpr FieldRow kPartPipsFields[] = {
    position_row("bottom-left"),
    size_row(220, 100, 460),
    count_row("parts", "Parts", 5, 2, 9),
    color_row("trackColor", "Upcoming", "#44403c"),
    color_row("doneColor", "Passed", "#22c55e"),
    color_row("activeColor", "Active ring", "#86efac"),
    color_row("textColor", "Clock", "#fafaf9"),
    font_row("oswald"),
    slider_row("pulse", "Beat pulse", "Motion", 0.5, 0, 1, 0.05),
};
constexpr FieldRow kChecklistTicksFields[] = {
    position_row("bottom-right"),
    size_row(200, 100, 420),
    count_row("items", "Items", 5, 3, 8),
    color_row("boxColor", "Boxes", "#78716c"),
    color_row("tickColor", "Ticks", "#22c55e"),
    color_row("textColor", "Time", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kChapterRingFields[] = {
    position_row("bottom-right"),
    size_row(180, 90, 360),
    count_row("chapters", "Chapters", 8, 3, 16),
    color_row("trackColor", "Track", "#44403c"),
    color_row("fillColor", "Passed", "#f59e0b"),
    color_row("textColor", "Clock", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
// There is no text colour, because the clock is written in the chalk colour.
constexpr FieldRow kChalkLineFields[] = {
    position_row("bottom-center"),
    size_row(380, 160, 720),
    color_row("boardColor", "Board", "#1c2b24"),
    color_row("chalkColor", "Chalk", "#e7e5e4"),
    color_row("trackColor", "Track", "#5f6b64"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kPageCountFields[] = {
    position_row("bottom-right"),
    size_row(180, 90, 380),
    count_row("pages", "Pages", 12, 3, 40),
    color_row("paperColor", "Paper", "#f5f5f4"),
    color_row("inkColor", "Ink", "#292524"),
    color_row("accentColor", "Corner", "#f59e0b"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kTimerSlabFields[] = {
    position_row("bottom-left"),
    size_row(200, 100, 440),
    color_row("slabColor", "Slab", "#1c1917"),
    color_row("textColor", "Timer", "#fafaf9"),
    color_row("railColor", "Remaining rail", "#0ea5e9"),
    font_row("bebas"),
};
constexpr FieldRow kPercentDialFields[] = {
    position_row("bottom-left"),
    size_row(200, 100, 420),
    color_row("trackColor", "Track", "#44403c"),
    color_row("fillColor", "Fill", "#22c55e"),
    color_row("pctColor", "Percent", "#fafaf9"),
    color_row("textColor", "Clock", "#a8a29e"),
    font_row("oswald"),
};
// An edge choice replaces the position row, as the tabs stretch across the whole frame and can
// only move between top and bottom.
constexpr FieldRow kTabProgressFields[] = {
    select_row("anchor", "Anchor", "top", kAnchors, "Layout"),
    size_row(60, 28, 130),
    count_row("tabs", "Tabs", 6, 3, 10),
    color_row("trackColor", "Upcoming", "#3f3f46"),
    color_row("doneColor", "Passed", "#0ea5e9"),
    color_row("activeColor", "Active", "#38bdf8"),
    color_row("textColor", "Time", "#fafaf9"),
    font_row("oswald"),
};
constexpr FieldRow kMilestoneFlagsFields[] = {
    position_row("bottom-center"),
    size_row(360, 160, 720),
    color_row("lineColor", "Baseline", "#a8a29e"),
    color_row("flagColor", "Passed flag", "#ef4444"),
    color_row("postColor", "Posts", "#78716c"),
    color_row("textColor", "Clock", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};

// ---- Drawing helpers ----------------------------------------------------------------------

// A one-line text in the member's font with line height 1.
text::Layout set(const FrameValues& f, const std::string& s, text::Align align, double size, double spacing,
                 double max_width, bool uppercase = false) {
    return f.lay_out(s, align, size, 1, spacing, max_width, uppercase);
}

// The part of a track of n steps already covered at progress p: the
// fractions min(i / n, p) for i = 0 … max(ceil(p·n), 1), so the last point
// lies exactly at p and the covered part retraces the track.
std::vector<double> covered(std::uint32_t n, double p) {
    // For n = 40 and p = 0.33, ceil(13.2) = 14, so the fractions run 0, 0.025 … 0.325 and end with
    // min(0.35, 0.33) = 0.33. At p = 0 the minimum of 1 yields two equal points, so a caller still
    // gets a list it can join up.
    const auto k = num::max(num::sat<std::uint32_t>(std::ceil(p * n)), 1u);
    std::vector<double> out;
    out.reserve(k + 1);
    for (std::uint32_t i = 0; i <= k; ++i) out.push_back(num::min(static_cast<double>(i) / n, p));
    return out;
}

scene::Path triangle(double x0, double y0, double x1, double y1, double x2, double y2) {
    const scene::Point pts[] = {{x0, y0}, {x1, y1}, {x2, y2}};
    return polyline(pts, true);
}

}  // namespace

// ---- Lesson ruler -------------------------------------------------------------------------

void draw_lesson_ruler(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    // Four steps per major division, so each fourth tick is a major one: 10 divisions give 41
    // ticks, 11 of them major.
    const std::uint32_t D = count(f.num("divisions"), 2), n = 4 * D;
    // M is the height of a major tick and the unit for the marker; its floor and that of the text
    // size keep a small ruler readable.
    const double M = num::max(0.05 * s, 10.0), fs = num::max(0.07 * s, 12.0);
    const double T = f.show_text ? 1.2 * fs : 0;
    // Heights from the bottom up: the ticks, a zone for the marker and the text. At size 360 M is
    // 18, so the text ends 1.4 × 18 + 6 = 31.2 above the bottom, clear of the marker's top at 27.
    const double bh = M + (0.4 * M + T) + 6;
    const auto at = f.box(s, bh, kMargin);
    // B is the bottom edge, from which the baseline, the ticks and the marker are all measured
    // upwards.
    const double x = at.x, B = at.y + bh;
    const scene::Color ruler = f.col("rulerColor");

    fill(scene, ruler, scene::Rect{x, B - 1.5, x + s, B});
    const scene::Color major = at_alpha8(ruler, 242), minor = at_alpha(ruler, 0.6);
    for (std::uint32_t i = 0; i <= n; ++i) {
        // Dividing by n last puts the first and last ticks exactly on the ruler's ends.
        const double tx = x + s * i / n;
        if (i % 4 == 0) {
            fill(scene, major, scene::Rect{tx - 0.8, B - M, tx + 0.8, B});
        } else {
            fill(scene, minor, scene::Rect{tx - 0.5, B - 0.5 * M, tx + 0.5, B});
        }
    }
    const double mx = x + s * f.p;
    // The marker points down with its tip just above the bottom edge, and its flat top stands half
    // a tick height above the major ticks.
    fill(scene, f.col("markerColor"), triangle(mx, B - 1, mx - 0.6 * M, B - 1.5 * M, mx + 0.6 * M, B - 1.5 * M));

    if (!f.show_text) return;
    const auto t = set(f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), text::Align::Start, fs, 0.04 * fs, s);
    // Centred over the marker, kept within the ruler's span (its right end wins for a text wider than the ruler).
    draw_text(scene, t, num::clamp(mx - t.width / 2, x, x + s - t.width), at.y, f.col("textColor"));
}

// ---- Part pips ----------------------------------------------------------------------------

void draw_part_pips(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    // At least one part, so that N − 1 below cannot wrap around in unsigned arithmetic.
    const std::uint32_t N = count(f.num("parts"), 1);
    const double q = num::clamp(f.num("pulse"), 0.0, 1.0);
    const double fs = num::max(0.16 * s, 12.0);
    // The clock is laid out before the box is placed, because its width and height are part of the
    // box.
    const auto clock = set(f, m_ss(ctx.t), text::Align::Start, fs, 0.02 * fs, s);
    // d is a dot's diameter and rw the width of the row, with gaps of 1.4 × d. At size 220 with 5
    // parts, d is 19.8 and rw is 99 + 110.9 = 209.9.
    const double d = 0.09 * s, rw = N * d + 1.4 * d * (N - 1);
    const double bh = num::max(2 * d, double{clock.height});
    const auto at = f.box(rw + 1.6 * d + clock.width, bh, kMargin);
    const double cy = at.y + bh / 2;
    const double pulse = num::clamp(f.pulse(4), 0.0, 1.0);
    // Index of the current part: progress 0.5 of 5 parts gives floor(2.5) = 2. At progress 1 the
    // floor gives N, so the cap keeps the last part active to the end.
    const std::uint32_t A = num::min(num::sat<std::uint32_t>(std::floor(f.p * N)), N - 1);
    const scene::Color done = f.col("doneColor"), track = f.col("trackColor"), active = f.col("activeColor");

    for (std::uint32_t i = 0; i < N; ++i) {
        // Dot and gap together make a pitch of 2.4 × d, matching the row width reserved above.
        const double cx = at.x + d / 2 + 2.4 * d * i;
        // The active dot is painted in the track colour here and covered by the active colour
        // further down.
        disc(scene, i < A ? done : track, cx, cy, d / 2);
        if (i != A) continue;
        // On the beat the ring widens and fades: with the setting at 0.5 its radius goes from 0.95
        // × d to 1.2 × d and its opacity from 1 to 0.65. Even at the full setting it reaches 1.45
        // × d, short of the neighbouring dot, whose edge is 1.9 × d away.
        stroke(scene, at_alpha(active, 1 - 0.35 * pulse), num::max(0.16 * d, 1.5),
               scene::Circle{{cx, cy}, d * (0.95 + 0.5 * q * pulse)});
        disc(scene, active, cx, cy, d / 2);
    }
    draw_text(scene, clock, at.x + rw + 1.6 * d, cy - clock.height / 2, f.col("textColor"));
}

// ---- Checklist ticks ----------------------------------------------------------------------

void draw_checklist_ticks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 60.0);
    const std::uint32_t N = count(f.num("items"), 1);
    const double r = 0.16 * s, fs = num::max(r, 11.0);
    // Title height and the gap beneath it, both 0 without text, so the rows then start at the top
    // of the box.
    const double T = f.show_text ? 1.3 * fs : 0, G = f.show_text ? 0.4 * r : 0;
    // N boxes of side r with gaps of 0.55 × r, plus the title. At size 200 with 5 items, r is 32
    // and the rows take 160 + 70.4 = 230.4.
    const auto at = f.box(s, N * r + 0.55 * r * (N - 1) + T + G, kMargin);
    const double x = at.x;

    if (f.show_text) {
        draw_text(scene, set(f, mm_ss(ctx.t), text::Align::Start, fs, 0.06 * fs, s, true), x, at.y,
                  f.col("textColor"));
    }
    const scene::Color box = f.col("boxColor"), tick = f.col("tickColor");
    // Rows are ticked from the top down: with 5 items the first tick appears at progress 0.2 and
    // the second at 0.4.
    for (std::uint32_t i = 0; i < N; ++i) {
        const double ry = at.y + T + G + 1.55 * r * i, cy = ry + r / 2;
        // (i + 1) / N is exactly 1 for the last row, so it is ticked only at the very end.
        const bool ticked = f.p >= static_cast<double>(i + 1) / N;
        // A ticked row fades its box so that the tick stands out, and its line changes to a faint
        // tick colour.
        stroke(scene, ticked ? at_alpha8(box, 140) : box, num::max(0.08 * r, 1.4),
               rounded(x, ry, x + r, ry + r, 0.22 * r));
        fill(scene, ticked ? at_alpha8(tick, 115) : at_alpha8(box, 128), scene::Rect{x + 1.5 * r, cy - 1, x + s, cy + 1});
        if (!ticked) continue;
        // The tick's three points are fractions of the box's side: a short stroke down to the
        // right, then a longer one up.
        const scene::Point mark[] = {{x + 0.22 * r, ry + 0.52 * r}, {x + 0.42 * r, ry + 0.72 * r},
                                     {x + 0.8 * r, ry + 0.26 * r}};
        stroke(scene, tick, num::max(0.13 * r, 1.8), polyline(mark, false));
    }
}

// ---- Chapter ring -------------------------------------------------------------------------

void draw_chapter_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const std::uint32_t N = count(f.num("chapters"), 1);
    const auto at = f.box(s, s, kMargin);
    // The radius plus half the stroke comes to 0.455 × s, so the ring stays within its square box.
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.42 * s, sw = num::max(0.07 * s, 3.0);
    const double sigma = kTau / N;
    const scene::Color passed = f.col("fillColor"), track = at_alpha8(f.col("trackColor"), 217);

    for (std::uint32_t i = 0; i < N; ++i) {
        // Each sector loses 8% at either end, which forms the gaps. With 8 chapters a sector is
        // 45°, its arc 37.8° and a gap 7.2°; the first arc starts 3.6° past the top.
        const double a0 = -kPi / 2 + sigma * i + 0.08 * sigma, a1 = a0 + 0.84 * sigma;
        // A segment changes colour only once its chapter is complete, so the running chapter still
        // shows the track colour. The tolerance lets a boundary count as reached despite rounding
        // in the progress or the quotient.
        const bool done = f.p >= static_cast<double>(i + 1) / N - 1e-6;
        stroke(scene, done ? passed : track, sw, polyline(arc_points(cx, cy, R, a0, a1, 14), false));
    }

    if (!f.show_text) return;
    // The formula centres the clock inside the ring.
    const double fs = num::max(0.18 * s, 12.0);
    // Centred in a box as wide as the ring's, which is why it is drawn at the box's left edge.
    const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.02 * fs, s);
    draw_text(scene, t, at.x, cy - t.height / 2, f.col("textColor"));
}

// ---- Chalk line ---------------------------------------------------------------------------

void draw_chalk_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 60.0);
    const double u = 0.07 * s, fs = num::max(0.085 * s, 13.0), T = f.show_text ? 1.2 * fs : 0;
    // Panel height: 2.2 × u of padding and line space, plus the text's height when it is shown.
    const double bh = 1.6 * u + (0.6 * u + T);
    const auto at = f.box(s, bh, kMargin);
    const double x = at.x, y = at.y;
    const scene::Color chalk = f.col("chalkColor");

    fill(scene, at_alpha8(f.col("boardColor"), 235), rounded(x, y, x + s, y + bh, 0.02 * s));
    // The border is inset by 2 so that its stroke lies within the board.
    stroke(scene, at_alpha8(chalk, 64), num::max(0.006 * s, 1.5), rounded(x + 2, y + 2, x + s - 2, y + bh - 2, 0.02 * s));
    if (f.show_text) {
        // The text width is limited to 0.86 × s, which is the board less the margin u on both
        // sides.
        draw_text(scene, set(f, m_ss(ctx.t), text::Align::Start, fs, 0.08 * fs, 0.86 * s), x + u, y + 0.5 * u,
                  at_alpha8(chalk, 242));
    }

    // The line runs between the side margins and lies u above the panel's lower edge, with or
    // without text. The variable a sets the size of the wobble.
    const double x0 = x + u, L = s - 2 * u, ly = y + T + 1.2 * u, a = num::max(0.008 * s, 1.5);
    // About one point per 8 units of length, between 16 and 96. At size 380 L is 326.8, so the
    // quotient 40.85 falls within the limits.
    const auto n = num::sat<std::uint32_t>(num::clamp(L / 8, 16.0, 96.0));
    // The wobble depends on the fraction alone, so the line stands still between frames.
    const auto point = [&](double fr) {
        // Two hashes of the fraction are added: one moves the point by up to a, the other by up to
        // 0.3 × a, so it stays within 1.3 × a of the line's height.
        return scene::Point{x0 + L * fr, ly + a * (2 * hash01(9 * fr + 1.7) - 1) + 0.6 * a * (hash01(23 * fr + 5.1) - 0.5)};
    };
    std::vector<scene::Point> track;
    for (std::uint32_t i = 0; i <= n; ++i) track.push_back(point(static_cast<double>(i) / n));
    stroke(scene, at_alpha8(f.col("trackColor"), 179), num::max(0.01 * s, 2.0), polyline(track, false));

    // Before any progress only the empty track is shown.
    if (f.p <= 0) return;
    std::vector<scene::Point> drawn;
    // covered() returns the track's own fractions up to progress, so the chalk passes through the
    // same wobbling points. Only its last point, at progress itself, lies between two of them.
    for (const double fr : covered(n, f.p)) drawn.push_back(point(fr));
    stroke(scene, chalk, num::max(0.013 * s, 2.5), polyline(drawn, false));
}

// ---- Page count ---------------------------------------------------------------------------

void draw_page_count(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 50.0);
    const std::uint32_t P = count(f.num("pages"), 1);
    // Pages count from 1: progress 0.5 of 12 pages gives floor(6) + 1 = 7. At progress 1 the sum
    // would be 13, so the clamp holds it at 12.
    const std::uint32_t c = num::clamp(num::sat<std::uint32_t>(std::floor(f.p * P)) + 1, 1u, P);
    const auto at = f.box(s, 0.7 * s, kMargin);
    // k is the side of the square in the upper right corner that holds the page's fold.
    const double x = at.x, y = at.y, x1 = x + s, y1 = y + 0.7 * s, k = 0.22 * s;
    const scene::Color ink = f.col("inkColor");

    fill(scene, f.col("paperColor"), rounded(x, y, x1, y1, 0.02 * s));
    // Odd pages fill the half of the corner square around its lower right point, even pages the
    // half around its upper right point, so the corner flips whenever the page number changes.
    fill(scene, f.col("accentColor"),
         c % 2 == 1 ? triangle(x1, y, x1, y + k, x1 - k, y + k) : triangle(x1 - k, y, x1, y, x1, y + k));
    line(scene, at_alpha8(ink, 64), 1.2, x1 - k, y, x1, y + k);

    const double label_fs = num::max(0.11 * s, 8.0);
    draw_text(scene, set(f, "PAGE", text::Align::Start, label_fs, 0.18 * label_fs, s, true), x + 0.08 * s,
              y + 0.1 * s, at_alpha(ink, 0.6));
    // The count ends above the timecode, so the two never run into each other.
    const double fs = num::max(0.12 * s, 9.0);
    // Laid out even when the text is hidden; its height is then simply not used for sizing the
    // count.
    const auto t = set(f, m_ss(ctx.t), text::Align::Start, fs, 0.04 * fs, s);
    const double t_top = y1 - 0.06 * s - t.height, count_size = num::max(0.32 * s, 16.0);
    // Height between the top of the count and the timecode, less a small gap. At size 180 the page
    // is 126 high; with a timecode 21.6 high this leaves 93.6 − 43.2 − 7.2 = 43.2, so the count is
    // set at 43.2 instead of 57.6.
    const double count_room = t_top - (y + 0.24 * s) - 0.04 * s;
    draw_text(scene,
              set(f, pair(std::to_string(c), std::to_string(P), false), text::Align::Start,
                  f.show_text ? num::clamp(count_room, 8.0, count_size) : count_size, 0, s),
              x + 0.08 * s, y + 0.24 * s, ink);

    if (f.show_text) draw_text(scene, t, x + 0.08 * s, t_top, at_alpha8(ink, 191));
}

// ---- Timer slab ---------------------------------------------------------------------------

void draw_timer_slab(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 60.0);
    const double fs = num::max(0.34 * s, 18.0);
    // The timer is measured first because the slab is sized around it.
    const auto t = set(f, mm_ss(ctx.t), text::Align::Start, fs, 0.02 * fs, 1.5 * s);
    const double a = 0.12 * s, b = 0.1 * s, g = 0.06 * s, rh = num::max(0.03 * s, 2.5);
    // The padding is a on the sides and b above and below; g separates the timer from the rail of
    // height rh.
    const double bw = 2 * a + t.width, bh = 2 * b + t.height + g + rh;
    const auto at = f.box(bw, bh, kMargin);
    const scene::Color rail = f.col("railColor");

    fill(scene, at_alpha8(f.col("slabColor"), 230), rounded(at.x, at.y, at.x + bw, at.y + bh, 0.06 * s));
    draw_text(scene, t, at.x + a, at.y + b, f.col("textColor"));
    // With the side padding removed, the rail is exactly as wide as the timer's text.
    const double x0 = at.x + a, x1 = at.x + bw - a, ry = at.y + b + t.height + g;
    // The faint full-length rail is laid down first, so the drained part remains visible.
    fill(scene, at_alpha8(rail, 51), rounded(x0, ry, x1, ry + rh, rh / 2));
    // The bright part stays anchored at the left and drains towards it.
    const double L = (x1 - x0) * (1 - f.p);
    // Below half a unit the bar is dropped, since a rounded shape that short would be little more
    // than a speck at the song's end.
    if (L > 0.5) fill(scene, rail, rounded(x0, ry, x0 + L, ry + rh, rh / 2));
}

// ---- Percent dial -------------------------------------------------------------------------

void draw_percent_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 60.0);
    // Both texts are measured before placing, as the wider one sets the column's width and their
    // heights influence the box's height.
    const auto pct = set(f, std::to_string(percent(f.p)) + "%", text::Align::Start, num::max(0.2 * s, 13.0), 0, s);
    const auto clock = set(f, m_ss(ctx.t), text::Align::Start, num::max(0.12 * s, 9.0), 0, s);
    // dw is the gauge's outer width, its diameter plus half a stroke on each side: 112 + 12 = 124
    // at size 200.
    const double R = 0.28 * s, sw = num::max(0.06 * s, 3.0), dw = 2 * R + sw;
    const double tw = num::max(pct.width, clock.width);
    const double bh = num::max(R + sw, pct.height + 1.2 * clock.height);
    const auto at = f.box(dw + 0.1 * s + tw, bh, kMargin);
    // The half circle reaches from cy − R to cy, so moving its centre down by R / 2 centres the
    // visible arch vertically in the box.
    const double cx = at.x + dw / 2, cy = at.y + bh / 2 + R / 2;

    // With y growing downwards, the angles from π to 2π trace the upper half from left to right.
    stroke(scene, at_alpha8(f.col("trackColor"), 217), sw, polyline(arc_points(cx, cy, R, kPi, kTau, 40), false));
    if (f.p > 0) {
        const scene::Color fill_c = f.col("fillColor");
        std::vector<scene::Point> arc;
        // Uses the track's 40 steps and ends exactly at progress, so at 0.5 the fill stops at
        // 1.5π, the top of the arch.
        for (const double fr : covered(40, f.p)) arc.push_back(polar(cx, cy, R, kPi + kPi * fr));
        stroke(scene, fill_c, sw, polyline(arc, false));
        const auto tip = polar(cx, cy, R, kPi + kPi * f.p);
        // A disc wider than the stroke marks the tip and covers the fill's end.
        disc(scene, fill_c, tip.x, tip.y, 0.7 * sw);
    }
    // The text column begins 0.1 × s right of the gauge, and the two lines with their small gap
    // are centred in the box's height.
    const double tx = at.x + dw + 0.1 * s, ty = at.y + (bh - (pct.height + 1.1 * clock.height)) / 2;
    draw_text(scene, pct, tx, ty, f.col("pctColor"));
    draw_text(scene, clock, tx, ty + pct.height + 0.1 * clock.height, f.col("textColor"));
}

// ---- Tab progress -------------------------------------------------------------------------

void draw_tab_progress(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double th = num::max(f.num("size"), 16.0);
    const std::uint32_t N = count(f.num("tabs"), 1);
    // Only the exact string moves the row down.
    const bool bottom = f.str("anchor") == "bottom";
    const double mx = 0.05 * f.W, my = 0.04 * f.H;
    const double y = bottom ? f.H - my - th : my, y1 = y + th;
    // The tabs and their gaps share the width between the margins. On a 1920 wide frame with 6
    // tabs of height 60, g is 7.2 and tw is (1920 − 192 − 36) / 6 = 282; i, the slant at each
    // side, is then 45.1.
    const double g = 0.12 * th, tw = (f.W - 2 * mx - g * (N - 1)) / N, i = 0.16 * tw;
    // Capped at the last tab, which therefore stays active, and keeps the clock, when progress
    // reaches 1.
    const std::uint32_t A = num::min(num::sat<std::uint32_t>(std::floor(f.p * N)), N - 1);
    const scene::Color upcoming = at_alpha8(f.col("trackColor"), 204), passed = at_alpha8(f.col("doneColor"), 217);

    for (std::uint32_t k = 0; k < N; ++k) {
        const double tx = mx + (tw + g) * k;
        // The narrow side faces the frame's edge.
        const double narrow = bottom ? y1 : y, wide = bottom ? y : y1;
        const scene::Point tab[] = {{tx, wide}, {tx + i, narrow}, {tx + tw - i, narrow}, {tx + tw, wide}};
        fill(scene, k < A ? passed : k == A ? f.col("activeColor") : upcoming, polyline(tab, true));
        // Only the active tab continues to the clock below, so the time moves along the row with
        // progress.
        if (k != A) continue;
        const double fs = num::max(0.4 * th, 11.0);
        // Laid out centred within the tab's full width, so drawing it at tx centres it in the tab.
        const auto t = set(f, m_ss(ctx.t), text::Align::Center, fs, 0.02 * fs, tw);
        draw_text(scene, t, tx, y + (th - t.height) / 2, f.col("textColor"));
    }
}

// ---- Milestone flags ----------------------------------------------------------------------

void draw_milestone_flags(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0);
    const double fs = num::max(0.07 * s, 12.0);
    // Laid out only when it is shown; further down, an engaged optional also serves as the sign
    // that there is a clock to draw.
    std::optional<text::Layout> clock;
    if (f.show_text) clock = set(f, m_ss(ctx.t), text::Align::Start, fs, 0.02 * fs, s);
    // Without a clock its width and gap are 0, so the box shrinks to the baseline alone.
    const double w = clock ? clock->width : 0, g = clock ? 0.04 * s : 0;
    // ph is the height of a post and fz the height of a flag.
    const double ph = 0.13 * s, fz = 0.045 * s, bh = ph + 0.6 * fz;
    const auto at = f.box(s + g + w, bh, kMargin);
    const double x = at.x, B = at.y + bh;

    fill(scene, f.col("lineColor"), scene::Rect{x, B - 1.5, x + s, B});
    // One full swing per beat.
    const double v = 0.18 * (0.06 * s) * std::sin(kTau * ctx.frame / f.F);
    const scene::Color post = f.col("postColor"), flag_c = f.col("flagColor");
    // Flags stand at 0.2, 0.4, 0.6, 0.8 and 1. There is none at the start, and the last one stands
    // on the baseline's right end.
    for (int k = 1; k <= 5; ++k) {
        const double fr = k / 5.0, px = x + s * fr;
        // The tolerance lets a fifth count as reached when rounding leaves progress a hair below
        // it.
        const bool passed = f.p >= fr - 1e-6;
        fill(scene, passed ? post : at_alpha8(post, 115), scene::Rect{px - 1.2, B - ph, px + 1.2, B});
        // A passed flag flies from the top of its post, a waiting one 26% of the post's height
        // lower: 12.2 at size 360, where the post is 46.8 high. Waiting flags do not wave.
        const double ft = passed ? B - ph : B - 0.74 * ph, wave = passed ? v : 0;
        // Only the tip takes the wave, while both corners on the post stay fixed. At size 360 the
        // tip is 21.6 out and swings by up to 3.9 either way.
        fill(scene, passed ? flag_c : at_alpha8(flag_c, 77),
             triangle(px + 1.2, ft, px + 1.2 + 0.06 * s + wave, ft + fz / 2, px + 1.2, ft + fz));
    }
    // The clock stands to the right of the baseline with its lower edge level with it.
    if (clock) draw_text(scene, *clock, x + s + g, B - clock->height, f.col("textColor"));
}

namespace {

// The array order is the registry order of the pack, and a row has to name the meta, fields and
// function of the same member. Nothing checks that a function reads the keys its field table
// declares.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kLessonRuler], kLessonRulerFields, draw_lesson_ruler},
    {kMeta[kPartPips], kPartPipsFields, draw_part_pips},
    {kMeta[kChecklistTicks], kChecklistTicksFields, draw_checklist_ticks},
    {kMeta[kChapterRing], kChapterRingFields, draw_chapter_ring},
    {kMeta[kChalkLine], kChalkLineFields, draw_chalk_line},
    {kMeta[kPageCount], kPageCountFields, draw_page_count},
    {kMeta[kTimerSlab], kTimerSlabFields, draw_timer_slab},
    {kMeta[kPercentDial], kPercentDialFields, draw_percent_dial},
    {kMeta[kTabProgress], kTabProgressFields, draw_tab_progress},
    {kMeta[kMilestoneFlags], kMilestoneFlagsFields, draw_milestone_flags},
};

}  // namespace

// The span refers to a constant array with static storage, so callers may keep it.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_lecture
