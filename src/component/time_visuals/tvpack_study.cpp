// The study pack: descriptors and settings as tables, then one draw per
// member. Every member shows the elapsed time when its timecode is on;
// those with a `position` place their box 0.04·W from the frame's edges,
// except the sticky note (0.05·W) and the page corner (flush).
#include "component/time_visuals/tvpack_study.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_study {

namespace {

using scene::Color;
using scene::Point;

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

constexpr std::string_view kCategory = "Study";

// These tag lists and the field tables below sit at namespace scope, so they have static storage
// and the entries of kMembers can refer to them for the whole run.
constexpr std::string_view kCardTags[] = {"mood:playful",   "mood:calm",    "energy:low",
                                          "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kCoffeeTags[] = {"mood:warm",      "mood:calm",    "energy:low",
                                            "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kTaskTags[] = {"mood:focused",   "mood:calm",    "energy:low",
                                          "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kTallyTags[] = {"mood:focused",   "mood:playful", "energy:mid",
                                           "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kStickyTags[] = {"mood:playful",   "mood:warm",    "energy:low",
                                            "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kPencilTags[] = {"mood:focused",   "mood:warm",    "energy:low",
                                            "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kRulerTags[] = {"mood:focused",   "mood:calm",    "energy:low",
                                           "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kGradeTags[] = {"mood:focused",   "mood:uplifting", "energy:mid",
                                           "format:podcast", "format:music",   "topic:study"};
constexpr std::string_view kEraserTags[] = {"mood:playful",   "mood:calm",    "energy:low",
                                            "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kPageTags[] = {"mood:calm",      "mood:focused", "energy:low",
                                          "format:podcast", "format:music", "topic:study"};

// The key stays "size" whatever the label, because the draws read it with f.num("size"). The
// pencil relabels its slider "Pencil size" and is still read the same way.
constexpr FieldRow size_row(double def, double lo, double hi, std::string_view label = "Size") {
    return slider_row("size", label, "Layout", def, lo, hi, 1);
}
constexpr FieldRow text_row(std::string_view def) { return color_row("textColor", "Text", def); }

// The keys in a field table are the strings its draw passes to f.num, f.col and f.str, so renaming
// one here means renaming it in the draw too. This table pairs with draw_timer_card.
constexpr FieldRow kCardFields[] = {
    position_row("top-left"),
    size_row(220, 100, 460),
    color_row("cardColor", "Card", "#fdf2f8"),
    color_row("foldColor", "Fold", "#f9a8d4"),
    text_row("#831843"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kCoffeeFields[] = {
    position_row("bottom-left"),
    size_row(180, 90, 380),
    color_row("mugColor", "Mug", "#fafaf9"),
    color_row("coffeeColor", "Coffee", "#7c4a1e"),
    color_row("steamColor", "Steam", "#e7e5e4"),
    text_row("#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kTaskFields[] = {
    position_row("top-right"),
    size_row(220, 110, 420),
    slider_row("rows", "Tasks", "Layout", 5, 3, 9, 1),
    color_row("boxColor", "Checkbox", "#34d399"),
    color_row("lineColor", "Row line", "#a8a29e"),
    text_row("#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kTallyFields[] = {
    position_row("bottom-right"),
    size_row(260, 130, 480),
    slider_row("groups", "Max groups", "Layout", 6, 2, 10, 1),
    color_row("boardColor", "Board", "#1f2937"),
    color_row("chalkColor", "Chalk", "#fde68a"),
    text_row("#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
// The tilt is in degrees; draw_sticky_clock converts it to radians before adding its sway.
constexpr FieldRow kStickyFields[] = {
    position_row("top-right"),
    size_row(200, 100, 420),
    slider_row("tilt", "Tilt", "Layout", -6, -15, 15, 1),
    color_row("noteColor", "Note", "#fef08a"),
    color_row("peelColor", "Peel", "#fde047"),
    text_row("#713f12"),
    font_row("pacifico"),
    show_text_row(),
};
// There is no position row here or in the ruler's table: those two draws place themselves against
// the frame and never ask for a box. The inset is a percentage of the frame's width, taken off
// both sides.
constexpr FieldRow kPencilFields[] = {
    size_row(120, 60, 260, "Pencil size"),
    slider_row("inset", "Side inset", "Layout", 6, 0, 18, 0.5),
    color_row("lineColor", "Drawn line", "#fbbf24"),
    color_row("bodyColor", "Pencil", "#f59e0b"),
    color_row("woodColor", "Wood", "#fcd9b6"),
    text_row("#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
// The strip height is a percentage of the frame's height, not pixels.
constexpr FieldRow kRulerFields[] = {
    slider_row("height", "Strip height", "Layout", 7, 4, 14, 0.5),
    slider_row("ticks", "Tick count", "Layout", 40, 16, 80, 1),
    color_row("rulerColor", "Ruler", "#fef3c7"),
    color_row("tickColor", "Ticks", "#92400e"),
    color_row("markColor", "Marker", "#f59e0b"),
    text_row("#451a03"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kGradeFields[] = {
    position_row("bottom-right"),
    size_row(180, 90, 360),
    color_row("trackColor", "Track", "#27272a"),
    color_row("fillColor", "Fill", "#22c55e"),
    text_row("#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kEraserFields[] = {
    position_row("bottom-center"),
    size_row(360, 180, 720),
    color_row("lineColor", "Line", "#52525b"),
    color_row("eraserColor", "Eraser", "#f9a8d4"),
    color_row("crumbColor", "Crumbs", "#a8a29e"),
    text_row("#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kPageFields[] = {
    position_row("top-right"),
    size_row(200, 100, 420),
    color_row("pageColor", "Page back", "#e7e5e4"),
    color_row("foldColor", "Fold front", "#fafaf9"),
    color_row("creaseColor", "Crease", "#a8a29e"),
    text_row("#44403c"),
    font_row("poppins"),
    show_text_row(),
};

// The pack's fixed colours.
constexpr Color kBlack = Color::black();
constexpr Color kWhite = Color::white();
// Unlike the colours in the field tables, these cannot be set by the user. The ink draws the task
// ticks, the wood frames the tally board, the next three belong to the pencil and the sleeve to
// the eraser.
constexpr Color kInk = Color::rgb8(0x0a, 0x0a, 0x0a);
constexpr Color kWood = Color::rgb8(0x92, 0x40, 0x0e);
constexpr Color kGraphite = Color::rgb8(0x3f, 0x3f, 0x46);
constexpr Color kFerrule = Color::rgb8(0x9c, 0xa3, 0xaf);
constexpr Color kRubber = Color::rgb8(0xfd, 0xa4, 0xaf);
constexpr Color kSleeve = Color::rgb8(0xfa, 0xfa, 0xf9);

// ---- Shared steps -----------------------------------------------------------------------------

// A one-line text in the member's font, line height 1.
text::Layout set(const FrameValues& f, const std::string& s, text::Align align, double size, double spacing,
                 double max_width) {
    return f.lay_out(s, align, size, 1, spacing, max_width);
}
// The text is centred in a measure max_width wide, so a caller passes the measure's left edge as
// x. To centre on a point c it passes c − max_width ÷ 2, as the pencil and the ruler do.
text::Layout centred(const FrameValues& f, const std::string& s, double size, double spacing, double max_width) {
    return set(f, s, text::Align::Center, size, spacing, max_width);
}

// A closed polygon through `points`.
template <std::size_t N>
scene::Path shape_of(const std::array<Point, N>& points) {
    // The flag closes the outline; the open strokes, such as the steam and the dial's arc, call
    // polyline directly with false.
    return polyline(points, true);
}

// Elapsed over total, both in `fmt` ("{} / {}").
std::string elapsed_of_total(const DrawCtx& ctx, std::string (*fmt)(double)) {
    return pair(fmt(ctx.t), fmt(ctx.duration), false);
}

// Elapsed over total centred in the measure w, at `size` unless the song's
// widest pair would not fit w on one row: then smaller, once for the song.
text::Layout elapsed_of_total_row(const DrawCtx& ctx, const FrameValues& f, std::string (*fmt)(double), double size,
                                  double spacing, double w) {
    // The fit measures the duration against itself, which does not change from frame to frame, so
    // the digits keep one size while the clock runs.
    const auto style = fitted_time(ctx.fonts, pair(fmt(ctx.duration), fmt(ctx.duration), false),
                                   {f.str("font"), text::Align::Center, size, 1, spacing, w}, w);
    // Size and letter spacing both come from the fitted style, so the text drawn matches the one
    // that was measured.
    return centred(f, elapsed_of_total(ctx, fmt), style.size, style.letter_spacing, w);
}

// sin(2π × frame ÷ (n beats)): a sway of one full swing every n beats.
double sway(const DrawCtx& ctx, const FrameValues& f, double n) { return std::sin(kTau * ctx.frame / (n * f.F)); }

// ---- Timer card, coffee fill, task ticks, tally board, sticky clock ---------------------------

void draw_timer_card(scene::Scene& scene, const DrawCtx& ctx) {
    // The draws in this pack leave here on an empty canvas, before they read a setting or work out
    // any geometry.
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The floor of 40 lies below the slider's minimum of 100, so it matters only for a value from
    // outside the slider's range.
    const double w = num::max(f.num("size"), 40.0), h = 0.62 * w;
    const auto at = f.box(w, h);
    // The bob goes into y itself, so shadow, card, fold and digits move as one. At a width of 220
    // it is 0.012 × 220 = 2.64 either way, once a beat.
    const double x = at.x, y = at.y + 0.012 * w * sway(ctx, f, 1);
    const double r = 0.08 * w, corner = 0.16 * w;
    const Color fold = f.col("foldColor");

    // Later shapes cover earlier ones, so the shadow has to come first.
    fill(scene, at_alpha8(kBlack, 46), rounded(x + 0.02 * w, y + 0.025 * w, x + w + 0.02 * w, y + h + 0.025 * w, r));
    fill(scene, f.col("cardColor"), rounded(x, y, x + w, y + h, r));
    // The line across the middle gives the look of a split flip card. It stops 0.032·w short of
    // both sides.
    line(scene, at_alpha8(fold, 102), num::max(0.006 * w, 1.0), x + 0.032 * w, y + h / 2, x + w - 0.032 * w,
         y + h / 2);
    fill(scene, fold, shape_of(std::array<Point, 3>{Point{x + w - corner, y}, {x + w, y}, {x + w, y + corner}}));
    // This darker sliver starts at the same point as the fold but dips 0.08·w into the card, so
    // the fold seems to cast a shadow.
    fill(scene, at_alpha8(kBlack, 31),
         shape_of(std::array<Point, 3>{Point{x + w - corner, y}, {x + w - corner, y + 0.08 * w}, {x + w, y + corner}}));

    if (!f.show_text) return;
    const Color ink = f.col("textColor");
    // A row of digits 0.42·h tall starting at 0.28·h ends at 0.70·h, so the total below starts at
    // 0.72·h. Its other bound of 0.62·h counts only when the digits come out shorter.
    const auto elapsed = centred(f, mm_ss(ctx.t), num::max(0.42 * h, 1.0), 0.004 * w, w);
    draw_text(scene, elapsed, x, y + 0.28 * h, ink);
    // The total sits below the big digits, never across them.
    const double total_top = num::max(0.62 * h, 0.28 * h + elapsed.height + 0.02 * h);
    draw_text(scene, centred(f, "of " + mm_ss(ctx.duration), num::max(0.16 * h, 1.0), 0, w), x, y + total_top,
              at_alpha(ink, 0.6));
}

void draw_coffee_fill(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 30.0), mw = 0.62 * s;
    // The parts are the mug, its handle and, with the timecode on, the text column: 0.8·s or 1.4·s
    // in total. At a size of 180 that is 144 or 252, so switching the text also changes the box
    // that gets placed.
    const double bw = 0.62 * s + 0.18 * s + (f.show_text ? 0.6 * s : 0);
    const auto at = f.box(bw, s);
    // The mug starts 0.3·s below the top of the box, which leaves that height to the steam.
    const double xl = at.x, xr = at.x + 0.62 * s, yt = at.y + 0.3 * s, yb = at.y + s;
    const Color mug = f.col("mugColor");

    // The handle is a full ring from 0.55·s to 0.81·s. The mug's body ends at 0.62·s and is
    // painted over it, hiding the inner part, so the ring must be drawn first.
    stroke(scene, mug, num::max(0.05 * s, 2.0), scene::Circle{{at.x + 0.68 * s, at.y + 0.65 * s}, 0.13 * s});
    fill(scene, mug, rounded(xl, yt, xr, yb, 0.05 * s));
    const double e = 0.045 * s;
    // The inset e on both ends leaves 0.7·s − 0.09·s = 0.61·s of height for the coffee. At a size
    // of 180 and a quarter of the song, 109.8 × 0.75 = 82.35 is left.
    const double level = ((yb - e) - (yt + e)) * (1 - f.p);
    // Less than half a pixel of coffee is not drawn. The clip is pushed and popped inside this
    // branch, so the two stay paired.
    if (level > 0.5) {
        // The clip gives the plain rectangles below the mug's rounded inner corners. It also cuts
        // off the highlight once the coffee is shallower than the highlight's 0.02·s.
        push_clip(scene, rounded(xl + e, yt + e, xr - e, yb - e, 0.035 * s));
        fill(scene, f.col("coffeeColor"), scene::Rect{xl + e, yb - e - level, xr - e, yb - e});
        fill(scene, at_alpha8(kWhite, 36), scene::Rect{xl + e, yb - e - level, xr - e, yb - e - level + 0.02 * s});
        scene.pop_layer();
    }
    // The wisps sway 0.05 radian a frame, so their speed follows the frame rate.
    const Color steam = at_alpha8(f.col("steamColor"), 102);
    const double sy = yt - 0.02 * s, steam_w = num::max(0.014 * s, 1.0);
    // Where the wisps stand, as fractions of the mug's width, evenly spaced about its middle.
    const double across[] = {0.28, 0.5, 0.72};
    for (int k = 0; k < 3; ++k) {
        const double sx = xl + across[k] * mw;
        // Only the first term changes with time. The others depend on k alone and keep the three
        // wisps out of step with each other.
        const double phi = 0.05 * ctx.frame + 1.7 * k + kTau * hash01(3.1 * k);
        std::array<Point, 9> wisp{};
        wisp[0] = {sx, sy};
        for (int i = 1; i <= 8; ++i) {
            const double u = i / 8.0;
            // Scaling the sideways swing by u pins the foot of the wisp to the rim and lets the
            // top move most, up to 0.035·s at a height of 0.3·s.
            wisp[i] = {sx + 0.035 * s * u * std::sin(phi + kTau * u), sy - 0.3 * s * u};
        }
        stroke(scene, steam, steam_w, polyline(wisp, false));
    }

    if (!f.show_text) return;
    const Color ink = f.col("textColor");
    // This is the left edge of a measure bw wide centred 0.52·s right of the mug. With the fitted
    // width of 0.52·s the time spans 0.26·s to 0.78·s from the mug: past the handle, which reaches
    // about 0.19·s, and up to the box's edge at 1.4·s − 0.62·s.
    const double tx = xr + 0.22 * s + 0.3 * s - bw / 2;
    // Sized once for the song to stay between the handle and the box's edge.
    const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                   {f.str("font"), text::Align::Center, num::max(0.2 * s, 1.0), 1, 0, bw}, 0.52 * s);
    draw_text(scene, centred(f, m_ss(ctx.t), style.size, 0, bw), tx, at.y + 0.49 * s, ink);
    draw_text(scene, centred(f, m_ss(ctx.duration), num::max(0.12 * s, 1.0), 0, bw), tx, at.y + 0.69 * s,
              at_alpha(ink, 0.6));
}

void draw_task_ticks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 40.0);
    // The count is at least 1, which the divisions by n below depend on.
    const std::uint32_t n = count(f.num("rows"), 1);
    const double hh = f.show_text ? 0.22 * w : 0;
    // The height is the clock's strip, n rows of 0.12·w and the n − 1 gaps of 0.06·w between them.
    // At a width of 220 with five rows that is 48.4 + 132 + 52.8 = 233.2.
    const auto at = f.box(w, hh + 0.12 * w * n + 0.06 * w * (n - 1.0));
    const double x = at.x, y = at.y;
    if (f.show_text) {
        // One line over the list: set smaller when it would wrap onto the rows.
        const std::string clock = elapsed_of_total(ctx, mm_ss);
        // The measure of 1e9 is far too wide to wrap, so the clock is measured as one line before
        // being fitted to w.
        const auto style = fitted(ctx.fonts, clock, {f.str("font"), text::Align::Start, 0.7 * hh, 1, 0.004 * w, 1e9}, w);
        draw_text(scene, set(f, clock, text::Align::Start, style.size, style.letter_spacing, w), x, y,
                  f.col("textColor"));
    }
    const double grow = 1 + 0.12 * f.pulse(5);
    const Color box = f.col("boxColor"), rule = f.col("lineColor");
    for (std::uint32_t i = 0; i < n; ++i) {
        // Rows repeat every 0.18·w, a box plus a gap, and cy is the middle of the row. This must
        // agree with the height given to f.box above.
        const double cy = y + hh + 0.18 * w * i + 0.06 * w, cx = x + 0.06 * w;
        // Row i covers the progress from i ÷ n to (i + 1) ÷ n. With five rows at p = 0.5, rows 0
        // and 1 are done (0.2 and 0.4 have passed), row 2 is current and the rest wait. At p = 1
        // every row is done and none is current. The cast keeps i ÷ n from being an integer
        // division, which would give 0.
        const bool done = f.p >= (i + 1.0) / n, current = !done && f.p >= static_cast<double>(i) / n;
        // Half the side of the checkbox. Only the current row's box grows with the beat, about its
        // centre, so the rows do not shift.
        const double a = 0.06 * w * (current ? grow : 1);
        const auto check = rounded(cx - a, cy - a, cx + a, cy + a, 0.0264 * w);
        if (done) {
            fill(scene, box, check);
            const std::array<Point, 3> tick = {Point{cx - 0.45 * a, cy + 0.05 * a}, {cx - 0.1 * a, cy + 0.45 * a},
                                               {cx + 0.55 * a, cy - 0.45 * a}};
            stroke(scene, kInk, num::max(0.0192 * w, 1.5), polyline(tick, false));
        } else {
            stroke(scene, at_alpha(rule, current ? 1 : 0.6), num::max(0.012 * w, 1.0), check);
        }
        // The bars stand in for task text. Their lengths vary between 55 and 100 % of the 0.82·w
        // that remains right of the checkbox, and the seed is the row's index, not the frame.
        const double x0 = x + 0.18 * w, x1 = x0 + 0.82 * w * (0.55 + 0.45 * hash01(5.7 * i));
        line(scene, at_alpha8(rule, done ? 89 : 191), num::max(0.0408 * w, 1.5), x0, cy, x1, cy);
        // A finished row is struck through with a thin line in the checkbox colour over its dimmed
        // bar.
        if (done) line(scene, at_alpha(box, 0.8), num::max(0.0096 * w, 1.0), x0, cy, x1, cy);
    }
}

void draw_tally_board(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double M = num::max(f.num("size"), 50.0), N = 0.5 * M, O = 0.18 * M;
    // Groups are capped with every other count, so 5 × G always fits.
    const std::uint32_t G = count(f.num("groups"), 1);
    // Only the board and the clock's strip count towards the box; the wooden frame drawn next
    // reaches 0.02·M beyond it.
    const auto at = f.box(M, f.show_text ? N + O : N);
    const double x = at.x, y = at.y;

    fill(scene, at_alpha8(kWood, 230), rounded(x - 0.02 * M, y - 0.02 * M, x + M + 0.02 * M, y + N + 0.02 * M, 0.03 * M));
    fill(scene, f.col("boardColor"), rounded(x, y, x + M, y + N, 0.02 * M));

    const std::int64_t total = 5 * std::int64_t{G};
    // Progress is turned into whole strokes and rounded down. With six groups the board holds 30,
    // so p = 0.55 gives 16.5 and lights 16. The clamp keeps the count within the board.
    const std::int64_t lit = num::clamp(num::sat<std::int64_t>(std::floor(f.p * total)), std::int64_t{0}, total);
    const Color chalk = f.col("chalkColor");
    // The stroke added last pulses with the beat; the ones before it stay at a steady 0.92.
    const Color newest = at_alpha(chalk, 0.5 + 0.5 * f.pulse(6)), older = at_alpha(chalk, 0.92);
    // The groups share 0.88·M, with 0.06·M kept free on the left and the right. At a size of 260
    // with six groups, gw is about 38.1 and the strokes stand about 5 apart.
    const double gw = 0.88 * M / G, d = 0.13 * gw, yt = y + 0.22 * N, yb = y + 0.72 * N;
    const double width = num::max(0.012 * M, 1.2);
    for (std::uint32_t g = 0; g < G; ++g) {
        // The strokes left for group g once the earlier groups are full. With 16 lit, group 3 gets
        // 16 − 15 = 1, so its first upright is the newest stroke.
        const std::int64_t a = lit - 5 * std::int64_t{g};
        // Later groups would have even fewer strokes, so the loop can stop at the first empty one.
        if (a < 1) break;
        const double gx = x + 0.06 * M + g * gw + 0.12 * gw;
        // At most four uprights are drawn per group. When a is 5 or more, j never equals a and
        // they all take the older colour; the newest is then the slash or lies in a later group.
        for (std::int64_t j = 1; j <= num::min(a, std::int64_t{4}); ++j) {
            const double sx = gx + (j - 1) * d;
            line(scene, j == a ? newest : older, width, sx, yt, sx, yb);
        }
        // The fifth stroke crosses the uprights from lower left to upper right. They span 3·d, and
        // the slash runs 0.4·d past them on both sides.
        if (a >= 5) line(scene, a == 5 ? newest : older, width, gx - 0.4 * d, y + 0.645 * N, gx + 3.4 * d, y + 0.295 * N);
    }

    if (!f.show_text) return;
    draw_text(scene, elapsed_of_total_row(ctx, f, mm_ss, num::max(0.7 * O, 1.0), 0.004 * M, M), x, y + N + 0.2 * O,
              f.col("textColor"));
}

void draw_sticky_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const auto at = f.box(s, s, kEditorialMargin);
    // The set tilt plus a sway of ±0.012 rad over two beats.
    const double theta = f.num("tilt") * kPi / 180 + 0.012 * sway(ctx, f, 2);
    // The rotation applies first, then the move to the middle of the box, so the shapes below use
    // coordinates with their origin at the note's centre and turn about it.
    const scene::Affine R = scene::Affine::translate(at.x + s / 2, at.y + s / 2) * scene::Affine::rotate(theta);
    // The note's half side is 0.42·s, smaller than half the box, which leaves room to turn. At the
    // default tilt of 6 degrees its corners reach about 0.42 × (0.995 + 0.105) = 0.46·s from the
    // centre, within the box's 0.5·s.
    const double e = 0.42 * s, peel = 0.2 * s;

    // The shadow's offset is given in the note's own coordinates, so it turns with the note.
    fill_under(scene, R, at_alpha8(kBlack, 56), scene::Rect{0.02 * s - e, 0.03 * s - e, 0.02 * s + e, 0.03 * s + e});
    fill_under(scene, R, f.col("noteColor"), scene::Rect{-e, -e, e, e});
    fill_under(scene, R, f.col("peelColor"),
               shape_of(std::array<Point, 3>{Point{e, e - peel}, {e, e}, {e - peel, e}}));
    // The third point is the note's corner mirrored across the crease, so this shade falls on the
    // note just inside the peel.
    fill_under(scene, R, at_alpha8(kBlack, 26),
               shape_of(std::array<Point, 3>{Point{e, e - peel}, {e - peel, e}, {e - peel, e - peel}}));

    if (!f.show_text) return;
    const Color ink = f.col("textColor");
    // Sized once for the song, to stay on the note clear of its edges.
    const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                   {f.str("font"), text::Align::Center, 0.32 * s, 1, 0, 1.2 * s}, 1.6 * e);
    // The measure of 1.2·s is wider than the note; what keeps the time on the paper is the fitted
    // width of 1.6·e = 0.672·s against a side of 0.84·s.
    const auto clock = centred(f, m_ss(ctx.t), style.size, 0, 1.2 * s);
    const double th = clock.height;
    // The time is placed 0.55 of its height above the centre and so ends at 0.45 below it. The
    // second line starts at 0.5, leaving a small gap between them.
    draw_text(scene, clock, R * scene::Affine::translate(centred_x(clock, 0, 1.2 * s), -0.55 * th), ink);
    const auto left = centred(f, std::to_string(percent(1 - f.p)) + "% left", 0.1 * s, 0, 1.2 * s);
    draw_text(scene, left, R * scene::Affine::translate(centred_x(left, 0, 1.2 * s), 0.5 * th), at_alpha8(ink, 179));
}

// ---- Pencil line, ruler edge, grade dial, eraser trail, page corner ---------------------------

void draw_pencil_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 30.0);
    const double x0 = f.num("inset") / 100 * f.W, x1 = f.W - x0, y0 = 0.92 * f.H;
    // The tip travels from x0 to x1 with the song. In a frame 1920 wide with an inset of 6 %, x0
    // is 115.2 and the run 1689.6, so a quarter of the way gives 537.6. The floor of 1 keeps the
    // run positive if the two ends meet or cross.
    const double tip = x0 + num::max(x1 - x0, 1.0) * f.p, T = num::max(0.07 * s, 2.0);
    const Color ink = f.col("lineColor");

    line(scene, at_alpha8(ink, 51), T / 2, tip, y0, x1, y0);
    if (tip - x0 > 0.5) line(scene, ink, T, x0, y0, tip, y0);
    // The pencil's axis sits 1.6·T above the line and bobs once a beat. The line itself stays
    // still, because y0 has no sway in it.
    const double yc = y0 - 1.6 * T + 0.02 * s * sway(ctx, f, 1), h = 0.16 * s;
    // The pencil is built backwards from the tip, each part starting where the last one ends:
    // graphite to 0.14·s, wood to 0.32·s, body to 1.32·s, ferrule to 1.38·s and rubber to 1.44·s.
    // Changing one length means moving the parts behind it.
    fill(scene, kGraphite,
         shape_of(std::array<Point, 3>{Point{tip, yc}, {tip - 0.14 * s, yc - 0.32 * h}, {tip - 0.14 * s, yc + 0.32 * h}}));
    fill(scene, f.col("woodColor"),
         shape_of(std::array<Point, 4>{Point{tip - 0.14 * s, yc - 0.32 * h}, {tip - 0.14 * s, yc + 0.32 * h},
                                       {tip - 0.32 * s, yc + 0.5 * h}, {tip - 0.32 * s, yc - 0.5 * h}}));
    fill(scene, f.col("bodyColor"), scene::Rect{tip - 1.32 * s, yc - 0.5 * h, tip - 0.32 * s, yc + 0.5 * h});
    fill(scene, at_alpha8(kWhite, 46), scene::Rect{tip - 1.32 * s, yc - 0.14 * h, tip - 0.32 * s, yc + 0.02 * h});
    fill(scene, kFerrule, scene::Rect{tip - 1.38 * s, yc - 0.5 * h, tip - 1.32 * s, yc + 0.5 * h});
    fill(scene, kRubber, rounded(tip - 1.44 * s, yc - 0.5 * h, tip - 1.38 * s, yc + 0.5 * h, 0.2 * h));

    if (!f.show_text) return;
    // With an inset above 40 % the bounds cross; the upper one wins.
    const double c = num::clamp(tip, x0 + 0.1 * f.W, x1 - 0.1 * f.W);
    draw_text(scene, centred(f, elapsed_of_total(ctx, m_ss), num::max(0.16 * s, 1.0), 0, f.W), c - f.W / 2,
              yc - 1.6 * h, f.col("textColor"));
}

void draw_ruler_edge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // At 7 % of a frame 1080 high the strip is 75.6 tall; the floor of 8 pixels takes over in very
    // low frames.
    const double h = num::max(f.num("height") / 100 * f.H, 8.0), yt = f.H - h;
    const std::uint32_t n = count(f.num("ticks"), 2);
    const Color ruler = f.col("rulerColor"), tick = f.col("tickColor"), mark = f.col("markColor");

    fill(scene, ruler, scene::Rect{0, yt, f.W, f.H});
    line(scene, at_alpha8(tick, 128), 2, 0, yt, f.W, yt);
    // The loop includes i = n, so n intervals get n + 1 ticks, with one on each edge of the frame.
    for (std::uint32_t i = 0; i <= n; ++i) {
        const double x = i * f.W / n;
        // Multiples of ten are also multiples of five, so the choices below must test major before
        // medium.
        const bool major = i % 10 == 0, medium = i % 5 == 0;
        line(scene, tick, major ? 2 : medium ? 1.5 : 1, x, yt, x, yt + (major ? 0.7 : medium ? 0.45 : 0.25) * h);
    }
    // The marker's size m changes with the beat, and so does its top at yt − m; the label placed
    // above that top moves along with it.
    const double mx = f.p * f.W, m = h * (0.6 + 0.18 * f.pulse(4));
    fill(scene, at_alpha8(mark, 46), scene::Rect{0, yt, mx, f.H});
    fill(scene, mark,
         shape_of(std::array<Point, 3>{Point{mx, yt - 0.2 * m}, {mx - m / 2, yt - m}, {mx + m / 2, yt - m}}));
    line(scene, mark, 1.5, mx, yt, mx, f.H);

    if (!f.show_text) return;
    const auto label = centred(f, mm_ss(ctx.t), num::max(0.6 * h, 10.0), 0, f.W);
    // The plate has padding d above the text and at its sides, but only 0.5·d below it, where it
    // hovers over the marker.
    const double d = 0.18 * h, ya = yt - m, tw = label.width, th = label.height;
    // The label's plate follows the marker but stays whole inside the frame.
    const double xc = num::clamp(mx, num::max(0.08 * f.W, tw / 2 + d), num::min(0.92 * f.W, f.W - tw / 2 - d));
    fill(scene, at_alpha8(ruler, 242), rounded(xc - tw / 2 - d, ya - th - 2 * d, xc + tw / 2 + d, ya - 0.5 * d, 0.2 * h));
    draw_text(scene, label, xc - f.W / 2, ya - th - d, f.col("textColor"));
}

// The points j = 0 … n of the dial's circle at the angles −π/2 + 2π × min(j ÷ 64, limit).
std::vector<Point> dial_points(double cx, double cy, double R, std::uint32_t n, double limit) {
    // The limit cuts the last step short, so an arc ends exactly at the progress and not at the
    // next of the 64 steps. For p = 0.3, n is 20: point 19 lies at 19 ÷ 64 = 0.297, and point 20
    // would lie at 0.3125 but is held at 0.3.
    std::vector<Point> out;
    out.reserve(n + 1);
    for (std::uint32_t j = 0; j <= n; ++j) out.push_back(polar(cx, cy, R, -kPi / 2 + kTau * num::min(j / 64.0, limit)));
    return out;
}

void draw_grade_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double D = num::max(f.num("size"), 40.0), tb = 0.18 * D;
    const auto at = f.box(D, f.show_text ? D + tb : D);
    const double cx = at.x + D / 2, cy = at.y + D / 2, R = 0.42 * D, w = num::max(0.08 * D, 3.0);
    const Color fill_c = f.col("fillColor"), ink = f.col("textColor");

    // With n = 64 and a limit of 1 the first and last points meet at the top, so the open path
    // still reads as a full ring.
    stroke(scene, f.col("trackColor"), w, polyline(dial_points(cx, cy, R, 64, 1), false));
    // At the very start neither the arc nor the knob is drawn, only the empty track.
    if (f.p > 0.001) {
        // Rounding up makes the points reach past p, which dial_points then cuts back. At least
        // one step is needed for the path to have two points.
        const auto n = num::max(num::sat<std::uint32_t>(std::ceil(64 * f.p)), 1u);
        stroke(scene, fill_c, w, polyline(dial_points(cx, cy, R, n, f.p), false));
        // The same angle as the arc's last point, so the knob sits on its end. The quarter turn
        // taken off puts zero progress at the top.
        const auto knob = polar(cx, cy, R, kTau * f.p - kPi / 2);
        disc(scene, fill_c, knob.x, knob.y, w * (0.6 + 0.3 * f.pulse(5)));
    }
    // The percentage belongs to the dial and is drawn even with the timecode off; show_text
    // governs only the elapsed time below.
    draw_text(scene, centred(f, std::to_string(percent(f.p)), num::max(0.85 * R, 1.0), 0, D), at.x, cy - 0.55 * R, ink);
    draw_text(scene, centred(f, "%", num::max(0.3 * R, 1.0), 0, D), at.x, cy + 0.28 * R, at_alpha8(ink, 179));

    if (!f.show_text) return;
    draw_text(scene, elapsed_of_total_row(ctx, f, m_ss, num::max(0.7 * tb, 1.0), 0.004 * D, D), at.x,
              at.y + D + 0.2 * tb, at_alpha(ink, 0.8));
}

void draw_eraser_trail(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    const double lw = num::max(0.018 * s, 2.0), ew = 0.13 * s, eh = 0.09 * s, tb = f.show_text ? 0.1 * s : 0;
    const auto at = f.box(s, tb + 1.4 * eh);
    // The eraser's centre runs between u0 and u1, half an eraser inside the box, so its body stays
    // within the box's sides at both ends of the song.
    const double ly = at.y + tb + 0.7 * eh, u0 = at.x + ew / 2, u1 = at.x + s - ew / 2;
    const double L = num::max(u1 - u0, 1.0), ex = u0 + L * f.p;

    // Only the part still ahead of the eraser is drawn. The rubbed-out part is simply left out,
    // not painted over, so whatever lies behind the visual shows through.
    if (u1 - ex > 0.5) line(scene, f.col("lineColor"), lw, ex, ly, u1, ly);
    const Color crumb = f.col("crumbColor");
    for (int i = 0; i < 40; ++i) {
        // The track is cut into 40 equal slots with one crumb each. A crumb's place depends on its
        // index and not on the frame, so crumbs stay put as the eraser moves on.
        const double cx = u0 + L * (i + 0.5) / 40;
        // A crumb appears once the eraser's centre is 0.4·ew past its slot. That is still under
        // the eraser's half width of 0.5·ew, and the eraser is painted later, so crumbs tend to
        // emerge from beneath it.
        if (!(cx < ex - 0.4 * ew)) continue;
        const double a = num::clamp((ex - cx) / L, 0.0, 1.0);
        // Crumbs fade with distance from 0.7 near the eraser to 0.3 a full track behind it. The
        // offsets 3, 0 and 7 give sideways shift, height and radius separate hash inputs, so the
        // three do not vary together.
        disc(scene, at_alpha(crumb, num::clamp(0.7 - 0.4 * a, 0.2, 0.7)),
             cx + 0.6 * (L / 40) * (2 * hash01(1.37 * i + 3) - 1), ly + 0.7 * eh * (2 * hash01(1.37 * i) - 1),
             num::max(0.4 * lw + 0.5 * lw * hash01(1.37 * i + 7), 0.6));
    }
    // Two hops a beat.
    const double et = ly - eh / 2 + 0.12 * eh * std::sin(2 * kTau * ctx.frame / f.F);
    const double left = ex - ew / 2, right = ex + ew / 2;
    fill(scene, at_alpha8(kBlack, 46),
         rounded(left + 0.006 * s, et + 0.01 * s, right + 0.006 * s, et + eh + 0.01 * s, 0.18 * eh));
    fill(scene, f.col("eraserColor"), rounded(left, et, right, et + eh, 0.18 * eh));
    fill(scene, at_alpha8(kSleeve, 230), scene::Rect{left, et + 0.32 * eh, right, et + 0.55 * eh});

    if (!f.show_text) return;
    // The time follows the eraser but its centre stays 0.14·s inside the box, which keeps it from
    // hanging over the ends.
    const double c = num::clamp(ex, at.x + 0.14 * s, at.x + 0.86 * s);
    draw_text(scene, centred(f, elapsed_of_total(ctx, m_ss), num::max(0.07 * s, 1.0), 0, s), c - s / 2, at.y,
              f.col("textColor"));
}

void draw_page_corner(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 40.0);
    // Flush with the frame: no margin.
    const auto at = f.box(s, s, 0);
    const std::string_view position = f.str("position");
    // A position not anchored right folds a left corner, and one that is not at the top folds a
    // bottom corner, so there are four cases in all.
    const bool right = h_anchor(position) == HAnchor::Right, top = is_top(position);
    const Point C{right ? at.x + s : at.x, top ? at.y : at.y + s};
    // The fold opens from 0.18·s towards the full side but is held at 0.96·s, reached at about p =
    // 0.95. At a size of 200, halfway through the song, it is 36 + 82 = 118, give or take a sway
    // of 2.
    const double fold = num::clamp(0.18 * s + 0.82 * s * f.p + 0.01 * s * sway(ctx, f, 1), 0.1 * s, 0.96 * s);
    // The signs point from the corner into the frame, so the points below serve all four corners
    // without further cases.
    const double ox = right ? -fold : fold, oy = top ? fold : -fold;
    // A lies on the horizontal edge and B on the vertical one, with the crease between them. D is
    // the corner C mirrored across that crease, which is where the folded paper's tip lands.
    const Point A{C.x + ox, C.y}, B{C.x, C.y + oy}, D{C.x + ox, C.y + oy};

    fill(scene, at_alpha8(f.col("pageColor"), 140), shape_of(std::array<Point, 3>{C, A, B}));
    const auto flap = shape_of(std::array<Point, 3>{A, D, B});
    fill(scene, at_alpha8(kBlack, 31), flap);
    fill(scene, f.col("foldColor"), flap);
    line(scene, at_alpha8(f.col("creaseColor"), 179), num::max(0.008 * s, 1.0), A.x, A.y, B.x, B.y);

    if (!f.show_text) return;
    // Along the fold, but never past the frame's edge while the fold is small.
    const auto clock = centred(f, mm_ss(ctx.t), num::max(0.11 * s, 8.0), 0, s);
    // The time aims for three quarters of the way from the corner to A and B, a point on the
    // flap's side of the crease. The extra 0.04·s covers the tag's padding of 0.02·s on each side.
    const double cx = kept_within(C.x + 0.75 * ox, clock.width + 0.04 * s, 0, f.W);
    const double ty = C.y + 0.75 * oy - clock.height / 2.0, pad = 0.02 * s;
    // A tag of the fold's paper under the time: unseen on the flap, it keeps the
    // digits on paper while the flap is still too small to hold them.
    fill(scene, f.col("foldColor"),
         rounded(cx - clock.width / 2.0 - pad, ty - pad, cx + clock.width / 2.0 + pad, ty + clock.height + pad, pad));
    draw_centred(scene, clock, cx, ty, s, f.col("textColor"));
}

// ---- The pack ---------------------------------------------------------------------------------

constexpr TimeVisualMember kMembers[] = {
    {{"tvst-timer-card", "Timer Card",
      "A cute rounded flip-style card showing the elapsed clock, with a folded corner and a gentle beat bob.",
      kCategory, "#f9a8d4", kCardTags},
     kCardFields, draw_timer_card},
    {{"tvst-coffee-fill", "Coffee Fill",
      "A mug full of coffee that drains as the song plays, with steam wisps rising and the time beside it.",
      kCategory, "#a16207", kCoffeeTags},
     kCoffeeFields, draw_coffee_fill},
    {{"tvst-task-ticks", "Task Ticks",
      "A mini to-do list whose rows tick off as their progress fraction passes, with the elapsed clock on top.",
      kCategory, "#34d399", kTaskTags},
     kTaskFields, draw_task_ticks},
    {{"tvst-tally-board", "Tally Board",
      "A little board of chalk tally strokes grouped in fives that count up with the beats, clock underneath.",
      kCategory, "#fde68a", kTallyTags},
     kTallyFields, draw_tally_board},
    {{"tvst-sticky-clock", "Sticky Clock",
      "A pastel sticky-note square, slightly rotated with a peeling corner, the timecode written across it.",
      kCategory, "#fde047", kStickyTags},
     kStickyFields, draw_sticky_clock},
    {{"tvst-pencil-line", "Pencil Line",
      "A pencil drawing a progress line across the frame footer, the time floating above its tip.", kCategory,
      "#f59e0b", kPencilTags},
     kPencilFields, draw_pencil_line},
    {{"tvst-ruler-edge", "Ruler Edge",
      "A ruler strip along the bottom edge with cm-style tick hierarchy and a sliding highlight marking progress.",
      kCategory, "#fbbf24", kRulerTags},
     kRulerFields, draw_ruler_edge},
    {{"tvst-grade-dial", "Grade Dial",
      "A circular score dial filling toward 100% — the percent inside, the clock below; finishing is acing it.",
      kCategory, "#22c55e", kGradeTags},
     kGradeFields, draw_grade_dial},
    {{"tvst-eraser-trail", "Eraser Trail",
      "An eraser sliding along a line, rubbing it out — solid ahead, crumb dots behind, the time above.", kCategory,
      "#f472b6", kEraserTags},
     kEraserFields, draw_eraser_trail},
    {{"tvst-page-corner", "Page Corner",
      "A folded page-corner dog-ear that peels further open with progress, the timecode tucked along the fold.",
      kCategory, "#fafaf9", kPageTags},
     kPageFields, draw_page_corner},
};

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run. The order of
// the rows in kMembers is the order callers see, and each row ties a descriptor to its field table
// and its draw.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_study
