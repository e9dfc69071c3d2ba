/*
 * Draws ten song-progress and clock overlays, each a free function that takes a scene and a frame
 * context, and joins them to their metadata and settings in one table handed out by members().
 * Each function returns at once on an empty canvas, builds a FrameValues, takes its width from the
 * "size" setting with a lower bound, asks f.box for the corner of its block, and sets shapes and
 * text as fractions of that width. Later calls paint over earlier ones, so tracks come before
 * fills and needles before hubs. Nothing is stored between frames; the two charts take their shape
 * from hash01 of a sample or bar number.
 */
#include "component/time_visuals/tvpack_data.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_data {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kPercent, kGauge, kStat, kSpark, kBar, kTape, kGrid, kTerminal, kDials, kHisto };

constexpr std::string_view kPercentTags[] = {"mood:focused", "mood:elegant", "energy:low",
                                             "topic:tech",   "topic:business", "format:podcast"};
constexpr std::string_view kGaugeTags[] = {"mood:focused", "mood:aggressive", "energy:mid", "topic:tech",
                                           "format:podcast"};
constexpr std::string_view kStatTags[] = {"mood:focused",   "mood:calm",     "energy:low",
                                          "topic:business", "topic:science", "format:podcast"};
constexpr std::string_view kSparkTags[] = {"mood:focused", "mood:mysterious", "energy:mid",
                                           "topic:tech",   "topic:science",   "format:podcast"};
constexpr std::string_view kBarTags[] = {"mood:focused", "mood:uplifting", "energy:mid", "topic:business",
                                         "format:podcast"};
constexpr std::string_view kTapeTags[] = {"mood:nostalgic", "mood:focused", "energy:mid",
                                          "topic:retro",    "topic:tech",   "format:podcast"};
constexpr std::string_view kGridTags[] = {"mood:focused", "mood:mysterious", "energy:low",
                                          "topic:tech",   "topic:space",     "format:podcast"};
constexpr std::string_view kTerminalTags[] = {"mood:focused", "mood:mysterious", "energy:mid", "topic:tech",
                                              "format:podcast"};
constexpr std::string_view kDialsTags[] = {"mood:focused", "mood:calm",     "energy:mid",
                                           "topic:tech",   "topic:science", "format:podcast"};
constexpr std::string_view kHistoTags[] = {"mood:focused",  "mood:playful",   "energy:mid",
                                           "topic:science", "topic:business", "format:podcast"};

// Rows must stand in the order of the Index enumerators, because kMembers looks them up by those
// numbers: kSpark is 3, so the fourth row has to be the sparkline. A row added in the middle needs
// an enumerator at the same place.
constexpr MetaRow kMeta[] = {
    {"tvdt-percent-mono", "Percent Mono",
     "A large mono percentage of the song complete with a small timecode beneath, set in a hairline frame.", "Data",
     "#0ea5e9", kPercentTags},
    {"tvdt-gauge-dial", "Gauge Dial",
     "A 240° arc gauge with minor ticks and a clean needle pointing at progress; a digital clock sits in a slot "
     "below.",
     "Data", "#f97316", kGaugeTags},
    {"tvdt-stat-trio", "Stat Trio",
     "Three hairline-separated stat rows — elapsed, remaining and a mini progress bar — like a compact dashboard "
     "panel.",
     "Data", "#10b981", kStatTags},
    {"tvdt-sparkline", "Sparkline",
     "A deterministic mini line-chart drawn up to the current progress, the head dot pulsing on the beat with the "
     "time at the right.",
     "Data", "#8b5cf6", kSparkTags},
    {"tvdt-bar-fill", "Bar Fill",
     "A thick segmented block bar of 20 cells filling with progress, the percent label riding the leading fill edge.",
     "Data", "#22c55e", kBarTags},
    {"tvdt-tape-counter", "Tape Counter",
     "An odometer-style boxed m:ss readout with a tick strip beneath that advances one notch per beat.", "Data",
     "#eab308", kTapeTags},
    {"tvdt-grid-coord", "Grid Coord",
     "A quad of corner brackets with the time centered and tiny coordinate-style readouts (progress %, beat number) "
     "in the corners.",
     "Data", "#06b6d4", kGridTags},
    {"tvdt-terminal-read", "Terminal Read",
     "A left-aligned monospace-feel line — a prompt chevron, the elapsed clock and a blinking block cursor locked to "
     "the beat.",
     "Data", "#22c55e", kTerminalTags},
    {"tvdt-dial-cluster", "Dial Cluster",
     "Two small dials side by side — one sweeps fast per beat, one sweeps slowly over the whole song — sharing a "
     "timecode below.",
     "Data", "#3b82f6", kDialsTags},
    {"tvdt-histogram", "Histogram",
     "A short row of bars with a deterministic distribution; bars before the progress point are accent-tinted, with "
     "the clock above.",
     "Data", "#ec4899", kHistoTags},
};

// Whatever label the user sees, the value is stored under the key "size", which the draw functions
// read back. Their own lower bounds are at or below the slider minimum given here, for example 80
// against 120 for the percentage, so they matter only for values that did not come from the
// slider.
constexpr FieldRow size_row(std::string_view label, double def, double lo, double hi) {
    return slider_row("size", label, "Layout", def, lo, hi, 1);
}

// The keys are the same strings that draw_percent_mono passes to f.col and flag. Renaming one here
// without renaming it there cuts the setting off from the drawing; the same holds for the field
// tables below.
constexpr FieldRow kPercentFields[] = {
    position_row("bottom-right"),         size_row("Size", 260, 120, 560),
    color_row("frameColor", "Frame", "#3f3f46"), color_row("textColor", "Percent", "#fafaf9"),
    color_row("subColor", "Timecode", "#0ea5e9"), font_row("archivo"),
    toggle_row("showFrame", "Show frame", true),
};
constexpr FieldRow kGaugeFields[] = {
    position_row("bottom-left"),
    size_row("Size", 250, 110, 520),
    color_row("trackColor", "Track", "#52525b"),
    color_row("fillColor", "Fill", "#f97316"),
    color_row("needleColor", "Needle", "#fafaf9"),
    color_row("textColor", "Text", "#e7e5e4"),
    font_row("oswald"),
    show_text_row("Show clock"),
};
constexpr FieldRow kStatFields[] = {
    position_row("top-right"),
    size_row("Width", 280, 150, 560),
    color_row("lineColor", "Hairlines", "#3f3f46"),
    color_row("barColor", "Bar", "#10b981"),
    color_row("textColor", "Values", "#fafaf9"),
    color_row("labelColor", "Labels", "#a1a1aa"),
    font_row("montserrat"),
};
constexpr FieldRow kSparkFields[] = {
    position_row("bottom-center"),
    size_row("Width", 460, 200, 900),
    color_row("trackColor", "Baseline", "#3f3f46"),
    color_row("lineColor", "Line", "#8b5cf6"),
    color_row("dotColor", "Head", "#c4b5fd"),
    color_row("textColor", "Text", "#ede9fe"),
    font_row("oswald"),
    show_text_row(),
};
// The percent colour is dark because it is used only while the label lies on the fill. Until then
// draw_bar_fill writes the label in fillColor.
constexpr FieldRow kBarFields[] = {
    position_row("bottom-center"),
    size_row("Width", 520, 240, 1000),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#22c55e"),
    color_row("textColor", "Percent", "#052e16"),
    font_row("archivo"),
    show_text_row("Show percent"),
};
constexpr FieldRow kTapeFields[] = {
    position_row("top-left"),
    size_row("Size", 280, 140, 560),
    color_row("boxColor", "Box", "#27272a"),
    color_row("frameColor", "Frame", "#52525b"),
    color_row("digitColor", "Digits", "#fafaf9"),
    color_row("tickColor", "Ticks", "#eab308"),
    font_row("oswald"),
};
constexpr FieldRow kGridFields[] = {
    position_row("bottom-right"),
    size_row("Size", 240, 120, 520),
    color_row("bracketColor", "Brackets", "#06b6d4"),
    color_row("textColor", "Time", "#fafaf9"),
    color_row("coordColor", "Coords", "#a1a1aa"),
    font_row("oswald"),
};
// The last toggle keeps the key "showFrame" although its label speaks of an underline;
// draw_terminal_read looks up that key to decide on the line.
constexpr FieldRow kTerminalFields[] = {
    position_row("bottom-left"),
    size_row("Size", 240, 120, 560),
    color_row("promptColor", "Prompt", "#22c55e"),
    color_row("textColor", "Text", "#e7e5e4"),
    color_row("cursorColor", "Cursor", "#22c55e"),
    font_row("oswald"),
    toggle_row("showFrame", "Show underline", true),
};
constexpr FieldRow kDialsFields[] = {
    position_row("top-right"),
    size_row("Size", 300, 160, 600),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("fastColor", "Beat dial", "#3b82f6"),
    color_row("slowColor", "Song dial", "#f59e0b"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kHistoFields[] = {
    position_row("bottom-left"),
    size_row("Width", 340, 180, 700),
    slider_row("bars", "Bars", "Layout", 24, 8, 48, 1),
    color_row("trackColor", "Inactive", "#3f3f46"),
    color_row("fillColor", "Active", "#ec4899"),
    color_row("textColor", "Clock", "#fafaf9"),
    font_row("oswald"),
    show_text_row("Show clock"),
};

// ---- Drawing helpers --------------------------------------------------------------------------

// A text laid out with the member's font at line height 1 and drawn with its
// block's top-left at (x, y); returns the layout for the members that place
// things after it.
text::Layout put(scene::Scene& scene, const FrameValues& f, std::string_view s, text::Align align, double size,
                 double spacing, double max_width, double x, double y, const scene::Color& c) {
    // For centred text max_width is also the box the text is centred in, so callers pass the box's
    // left edge as x and its width here, as the gauge does with 0.25 * w and 0.5 * w.
    auto block = f.lay_out(s, align, size, 1, spacing, max_width);
    draw_text(scene, block, x, y, c);
    return block;
}

// A start-aligned text whose block ends at x = right.
void put_ending(scene::Scene& scene, const FrameValues& f, std::string_view s, double size, double spacing,
                double max_width, double right, double y, const scene::Color& c) {
    // The text has to be laid out first, since its measured width fixes the left edge. The right
    // edge then stays put while the digits change width.
    const auto block = f.lay_out(s, text::Align::Start, size, 1, spacing, max_width);
    draw_text(scene, block, right - block.width, y, c);
}

void rect(scene::Scene& scene, const scene::Color& c, double x0, double y0, double x1, double y1) {
    fill(scene, c, scene::Rect{x0, y0, x1, y1});
}

// Takes progress as a fraction, so 0.5 with one decimal gives "50.0%".
std::string percent_text(double p, int decimals) { return fixed(100 * p, decimals) + "%"; }

// Whole beats elapsed.
std::int64_t whole_beats(const DrawCtx& ctx) {
    return num::sat<std::int64_t>(beat_index(ctx.frame, ctx.frames_per_beat));
}

}  // namespace

// ---- Percent mono ---------------------------------------------------------------------------------

void draw_percent_mono(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The floor keeps the sizes derived from w positive. At the default 260 the frame is 260 by
    // 161.2.
    const double w = num::max(f.num("size"), 80.0), h = 0.62 * w;
    const auto [x, y] = f.box(w, h);
    const scene::Color sub = f.col("subColor");
    if (flag(ctx.config, "showFrame")) {
        stroke(scene, at_alpha8(f.col("frameColor"), 230), 1.2, scene::Rect{x, y, x + w, y + h});
        // The accent covers the first 14% of the top edge, so it is painted after the frame
        // stroke.
        rect(scene, sub, x, y, x + 0.14 * w, y + 3);
    }
    // Both rows are sized for their widest ("100.0%", the total over the
    // total) inside the hairline frame, so they never grow past it.
    const double ps = 0.3 * w, room = 0.92 * w;
    // Size and spacing come from the text for full progress, not the current one, so the figure
    // does not change size as digits are added. At w = 260 it starts from 78 and has to fit in
    // 239.2.
    const auto big = fitted_time(ctx.fonts, percent_text(1, 1), {f.str("font"), text::Align::Center, ps, 1, -0.01 * ps, w},
                                 room);
    // Half of what fitting took off the size is added to y, so a reduced row stays centred where
    // the full-size row would be: from 78 down to 70 it moves 4 lower.
    put(scene, f, percent_text(f.p, 1), text::Align::Center, big.size, big.letter_spacing, w, x,
        y + 0.18 * h + (ps - big.size) / 2, f.col("textColor"));
    const double ts = 0.085 * w;
    const auto small = fitted_time(ctx.fonts, pair(m_ss(ctx.duration), m_ss(ctx.duration), false),
                                   {f.str("font"), text::Align::Center, ts, 1, 0.04 * ts, w}, room);
    put(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), text::Align::Center, small.size,
        small.letter_spacing, w, x, y + 0.74 * h + (ts - small.size) / 2, at_alpha8(sub, 242));
}

// ---- Gauge dial ---------------------------------------------------------------------------------

void draw_gauge_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 80.0), h = 0.78 * w;
    const auto [x, y] = f.box(w, h);
    const double cx = x + 0.5 * w, cy = y + 0.5 * w, R = 0.42 * w;
    // Angles grow clockwise because y points down. The scale starts at 150 degrees, lower left,
    // and spans 240 degrees to 390, lower right. With f.p at 0.5 the needle angle is 270 degrees,
    // straight up.
    const double start = 5 * kPi / 6, a = start + f.p * 4 * kPi / 3;
    const scene::Color track = f.col("trackColor"), fillc = f.col("fillColor"), needle = f.col("needleColor");

    arc_stroke(scene, 48, at_alpha8(track, 230), cx, cy, R, start, 13 * kPi / 6, 3);
    // Slightly wider than the track, so no track colour shows along the edges of the filled part.
    arc_stroke(scene, 48, fillc, cx, cy, R, start, a, 3.4);
    // Twenty-five ticks, 10 degrees apart, span exactly the 240 degrees of the arc. Every fourth
    // is major, which gives seven majors 40 degrees apart, with one on each end.
    for (int i = 0; i <= 24; ++i) {
        const bool major = i % 4 == 0;
        radial_line(scene, major ? track : at_alpha(track, 0.6), major ? 1.6 : 0.8, cx, cy, (major ? 0.86 : 0.91) * R,
                    0.98 * R, start + i * kPi / 18);
    }
    // The needle's length swings between 0.80 and 0.84 of R, once per beat; its angle is not
    // affected.
    const double len = (0.82 + 0.02 * std::sin(kTau * f.beats)) * R;
    line(scene, needle, 2.4, cx, cy, cx + len * std::cos(a), cy + len * std::sin(a));
    // The hub is drawn after the needle to hide its blunt inner end, and the smaller fill-coloured
    // dot goes on top of the hub.
    disc(scene, needle, cx, cy, 0.06 * R);
    disc(scene, at_alpha8(fillc, 230), cx, cy, 0.03 * R);

    if (f.show_text) {
        // The slot ends 2 above the bottom of the block: at w = 250 it runs from 155 to 193 in a
        // block 195 high. Changing 0.62 or 0.16 means changing the 0.78 used for h as well.
        const double s = 0.16 * w - 2, top = y + 0.62 * w;
        stroke(scene, at_alpha8(track, 204), 1, rounded(x + 0.25 * w, top, x + 0.75 * w, top + s, 3));
        const double ts = 0.62 * s;
        put(scene, f, mm_ss(ctx.t), text::Align::Center, ts, 0.04 * ts, 0.5 * w, x + 0.25 * w, top + 0.16 * s,
            f.col("textColor"));
    }
}

// ---- Stat trio ---------------------------------------------------------------------------------

void draw_stat_trio(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 120.0), r = 0.16 * w;
    const auto [x, y] = f.box(w, 3 * r);
    const scene::Color hair = f.col("lineColor"), label = at_alpha8(f.col("labelColor"), 242);
    const double ls = 0.26 * r, vs = 0.4 * r;

    line(scene, at_alpha8(hair, 230), 1, x, y, x + w, y);
    // Values and labels are paired by index, so both arrays must keep the same order.
    const std::string values[] = {mm_ss(ctx.t), mm_ss(remaining(ctx.t, ctx.duration))};
    constexpr std::string_view kLabels[] = {"ELAPSED", "REMAINING"};
    // Only the two text rows share this loop; the third holds a bar and is set out by hand below
    // with the same row height r.
    for (int i = 0; i < 2; ++i) {
        put(scene, f, kLabels[i], text::Align::Start, ls, 0.08 * ls, w, x + 0.06 * w, y + i * r + 0.28 * r, label);
        put_ending(scene, f, values[i], vs, 0.03 * vs, w, x + 0.94 * w, y + i * r + 0.24 * r, f.col("textColor"));
        line(scene, at_alpha8(hair, 179), 1, x, y + (i + 1) * r, x + w, y + (i + 1) * r);
    }
    put(scene, f, "PROGRESS", text::Align::Start, ls, 0.08 * ls, w, x + 0.06 * w, y + 2.22 * r, label);
    const double y0 = y + 2.56 * r, y1 = y + 2.74 * r;
    fill(scene, at_alpha8(hair, 204), rounded(x + 0.06 * w, y0, x + 0.94 * w, y1, 0.09 * r));
    // The track runs from 0.06 to 0.94 of the width, so 0.88 * w is a full bar. At w = 280 and f.p
    // = 0.25 the fill is 61.6 long.
    const double filled = 0.88 * w * f.p;
    // A fill of 1 or less is left out, as it would be narrower than the radius of its own rounded
    // ends.
    if (filled > 1) fill(scene, f.col("barColor"), rounded(x + 0.06 * w, y0, x + 0.06 * w + filled, y1, 0.09 * r));
    line(scene, at_alpha8(hair, 230), 1, x, y + 3 * r, x + w, y + 3 * r);
}

// ---- Sparkline ---------------------------------------------------------------------------------

namespace {
// The chart's fixed series, the same on every frame.
double spark_sample(int i) {
    // Two hash sequences with different strides are mixed. The weights add up to 1, so the mix
    // stays within the range of its inputs, and the clamp guards the chart's height.
    return num::clamp(0.65 * hash01(1.37 * i + 0.5) + 0.35 * hash01(0.61 * i + 9.2), 0.0, 1.0);
}
}  // namespace

void draw_sparkline(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The limit from f.W is applied after the floor of 160 and therefore wins: with f.W at 150, w
    // is 144.
    const double w = num::min(num::max(f.num("size"), 160.0), 0.96 * f.W), h = 0.18 * w;
    const auto [box_x, box_y] = f.box(w, h);
    const double x = box_x, y = box_y;  // named copies: lambdas below capture them
    // The line ends short of the time by the head dot at its largest; a
    // long song's time takes more of the width, down to half of it, and is
    // set smaller past that.
    const double ts = 0.42 * h, gap = 0.02 * w + num::max(0.112 * h, 1.5);
    const TextStyle look{f.str("font"), text::Align::Start, ts, 1, 0.04 * ts, w};
    // Zero when the text is hidden; the chart then takes the full width. Measuring the duration
    // and not the current time keeps the chart from changing width during the song.
    const double widest =
        f.show_text ? widest_time_width(ctx.fonts, m_ss_cc(ctx.duration), look) : 0.0;
    // At w = 460 the gap is about 18.5. A widest time of 100 leaves the chart about 341.5, less
    // than the 368 that 0.8 * w allows; a widest time of 300 would leave too little, so the chart
    // stops at 230.
    const double c = f.show_text ? num::max(num::min(0.8 * w, w - widest - gap), 0.5 * w) : w;
    const double yb = y + 0.88 * h, A = 0.76 * h;
    // The 48 samples, 0 to 47, have 47 intervals between them, so sample 47 lands exactly at x +
    // c. Subtracting from yb makes larger values rise, up to 0.76 * h above the baseline.
    const auto sample = [&](int i) { return scene::Point{x + c * i / 47.0, yb - A * spark_sample(i)}; };

    line(scene, at_alpha8(f.col("trackColor"), 230), 1, x, yb, x + c, yb);
    // The number of the last sample already reached. With f.p at 0.5 the position is 23.5, so n is
    // 23 and the head lies halfway between samples 23 and 24. The upper limit keeps n inside the
    // series.
    const int n = num::min(num::sat<int>(std::floor(47 * f.p)), 47);
    scene::Path path;
    path.move_to(sample(0));
    for (int i = 1; i <= n; ++i) path.line_to(sample(i));
    scene::Point head = sample(47);
    // At n = 47 there is no next sample to interpolate towards, so the head stays on the last one.
    // Below that, linear interpolation keeps the head on the segment being drawn, and the line
    // grows smoothly instead of jumping from sample to sample.
    if (n < 47) {
        const double k = 47 * f.p - n, v0 = spark_sample(n), v1 = spark_sample(n + 1);
        head = {x + c * (n + k) / 47, yb - A * (v0 + k * (v1 - v0))};
    }
    path.line_to(head);
    stroke(scene, f.col("lineColor"), 2, path);
    // At a pulse of 1 the radius is 0.112 * h, the same figure that gap reserves above. Change
    // both together or the dot can touch the time.
    disc(scene, f.col("dotColor"), head.x, head.y, num::max(0.07 * h * (1 + 0.6 * f.pulse(4)), 1.5));

    if (f.show_text) {
        // The style is fitted again to the room really left. This shrinks the text only where the
        // chart was held at half the width; otherwise the widest time already fits.
        const auto style = fitted_time(ctx.fonts, m_ss_cc(ctx.duration), look, w - c - gap);
        put_ending(scene, f, m_ss_cc(ctx.t), style.size, style.letter_spacing, w, x + w,
                   y + 0.3 * h + (ts - style.size) / 2, f.col("textColor"));
    }
}

// ---- Bar fill ---------------------------------------------------------------------------------

void draw_bar_fill(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::min(num::max(f.num("size"), 180.0), 0.96 * f.W), h = 0.075 * w;
    const auto [x, y] = f.box(w, h);
    // Twenty cells and nineteen gaps fill w exactly: at w = 520 a gap is 3.12 and a cell about
    // 23.04.
    const double g = 0.006 * w, k = (w - 19 * g) / 20;
    const scene::Color track = at_alpha8(f.col("trackColor"), 217), full = f.col("fillColor");
    const scene::Color head = at_alpha(full, 0.6 + 0.4 * f.pulse(5));

    for (int i = 0; i < 20; ++i) {
        const double xi = x + i * (k + g);
        rect(scene, track, xi, y, xi + k, y + h);
        // The share of this one cell that is filled. With f.p at 0.52 the fill is 10.4 cells:
        // cells 0 to 9 get 1, cell 10 gets 0.4 and the rest 0. The clamp returns exactly 1.0 for
        // passed cells, so the comparison with 1 below is reliable.
        const double filled = num::clamp(20 * f.p - i, 0.0, 1.0);
        if (filled > 0) rect(scene, filled == 1 ? full : head, xi, y, xi + k * filled, y + h);
    }
    if (f.show_text) {
        const double ts = 0.7 * h;
        const auto block = f.lay_out(percent_text(f.p, 0), text::Align::Start, ts, 1, 0.02 * ts, w);
        // Behind the fill edge, kept inside the bar; on a label too wide for
        // the bar the right-hand bound wins.
        const double lx = num::clamp(x + w * f.p - block.width - 0.3 * h, x + 0.2 * h, x + w - block.width - 0.2 * h);
        // True once the fill is longer than the label plus its margins, so the whole label lies on
        // filled cells. Before that it is at least close to the empty part, and the fill colour is
        // used for the text instead.
        const bool on_fill = w * f.p > block.width + 0.6 * h;
        draw_text(scene, block, lx, y + (h - block.height) / 2, on_fill ? f.col("textColor") : full);
    }
}

// ---- Tape counter ---------------------------------------------------------------------------------

void draw_tape_counter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The 0.47 * w passed to f.box below is the box, 0.32, plus a space of 0.05 and a tick strip
    // of 0.1. These shares have to be changed together.
    const double w = num::max(f.num("size"), 120.0), e = 0.32 * w;
    const auto [x, y] = f.box(w, 0.47 * w);
    const double ys = y + e + 0.05 * w, ye = ys + 0.1 * w;
    const scene::Color frame = f.col("frameColor"), tick = f.col("tickColor");

    const auto box = rounded(x, y, x + w, y + e, 4);
    fill(scene, at_alpha8(f.col("boxColor"), 242), box);
    stroke(scene, at_alpha8(frame, 242), 1.2, box);
    // The divider between the wheels lies under the digits: drawn over them it
    // cut through the colon whenever the time stood centred on it.
    line(scene, at_alpha8(frame, 128), 0.8, x + 0.5 * w, y + 0.18 * e, x + 0.5 * w, y + 0.82 * e);
    const double ds = 0.7 * e;
    put(scene, f, mm_ss(ctx.t), text::Align::Center, ds, 0.08 * ds, w, x, y + 0.14 * e, f.col("digitColor"));
    line(scene, at_alpha8(frame, 179), 1, x, ye, x + w, ye);

    // The strip slides one spacing left per beat; the major ticks keep their
    // place across the step because the beat count moves the pattern back.
    const double d = w / 28, o = d * fract(f.beats);
    // This count must step at the same moment as fract(f.beats) wraps. Going from beat 7 to 8, the
    // tick at index k takes index k - 1, and k - 1 + 8 equals k + 7, so it keeps its remainder by
    // 4 and stays major or minor.
    const std::int64_t beat = whole_beats(ctx);
    for (int k = 0; k <= 28; ++k) {
        const double xk = x + d * k - o;
        // As the strip slides, the first tick leaves on the left by up to one spacing; it is
        // dropped once it is more than half a unit outside the box.
        if (xk < x - 0.5 || xk > x + w + 0.5) continue;
        if ((k + beat) % 4 == 0) {
            line(scene, at_alpha8(tick, 242), 1.4, xk, ye - 0.1 * w, xk, ye);
        } else {
            line(scene, at_alpha8(tick, 140), 0.8, xk, ye - 0.05 * w, xk, ye);
        }
    }
    // A flash that falls from 1 to 0 over the first quarter of the beat, then stays at 0. At phase
    // 0.125 it is 0.5, giving the dot an opacity of 0.75 and a radius 20% above its resting size.
    const double m = num::clamp(1 - 4 * f.phase, 0.0, 1.0);
    disc(scene, at_alpha(tick, 0.5 + 0.5 * m), x + 0.5 * w, ys + 0.05 * w, 0.018 * w * (1 + 0.4 * m));
}

// ---- Grid coord ---------------------------------------------------------------------------------

void draw_grid_coord(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 100.0), h = 0.6 * w, a = 0.1 * w;
    const auto [x, y] = f.box(w, h);
    // The opacity swings between 0.4 and 1.0 once per beat, so the brackets never fade out
    // completely.
    const scene::Color arm = at_alpha(f.col("bracketColor"), 0.7 + 0.3 * std::sin(kTau * f.beats));
    // Two arms for each corner, as start x, start y, end x, end y, both pointing into the block.
    const double arms[8][4] = {
        {x, y, x + a, y},         {x, y, x, y + a},         {x + w, y, x + w - a, y},         {x + w, y, x + w, y + a},
        {x, y + h, x + a, y + h}, {x, y + h, x, y + h - a}, {x + w, y + h, x + w - a, y + h}, {x + w, y + h, x + w, y + h - a},
    };
    for (const auto& l : arms) line(scene, arm, 1.6, l[0], l[1], l[2], l[3]);

    const double ts = 0.18 * w;
    put(scene, f, mm_ss(ctx.t), text::Align::Center, ts, 0.04 * ts, w, x, y + 0.34 * h, f.col("textColor"));
    const double s = 0.06 * w, low = y + h - s - 0.02 * w;
    const scene::Color coord = at_alpha8(f.col("coordColor"), 230);
    // Zero fill to five characters, the length of "100.0", keeps the readout equally long: 7.3 is
    // written as 007.3. It starts at 0.14 * w to clear the bracket arm, which ends at 0.1 * w.
    put(scene, f, "X:" + fixed(100 * f.p, 1, Ties::AwayFromZero, 5, Fill::Zeros), text::Align::Start, s, 0.06 * s, w,
        x + 0.14 * w, y + 0.02 * w, coord);
    put(scene, f, "Y:" + padded(whole_beats(ctx), 4), text::Align::Start, s, 0.06 * s, w, x + 0.14 * w, low, coord);
    put_ending(scene, f, m_ss(ctx.duration), s, 0.06 * s, w, x + 0.86 * w, low, coord);
}

// ---- Terminal read ---------------------------------------------------------------------------------

void draw_terminal_read(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 120.0), h = 0.26 * w;
    const auto [x, y] = f.box(w, h);
    const double s = 0.66 * h, yt = y + 0.16 * h;
    const scene::Color prompt = f.col("promptColor");

    // Prompt, clock and cursor have to be laid out in this order, because each takes its x from
    // the measured width of the one before. The cursor thus moves right when the time gains a
    // digit.
    const auto chevron = put(scene, f, ">", text::Align::Start, s, 0.04 * s, w, x, yt, prompt);
    const double xc = x + 0.04 * w + chevron.width;
    const auto clock = put(scene, f, m_ss_cc(ctx.t), text::Align::Start, s, 0.06 * s, w, xc, yt, f.col("textColor"));
    // Lit for the first half of each beat and absent for the second.
    if (f.phase < 0.5) {
        const double cx = xc + clock.width + 0.03 * w;
        rect(scene, f.col("cursorColor"), cx, yt + 0.1 * clock.height, cx + 0.5 * s, yt + 0.9 * clock.height);
    }
    if (flag(ctx.config, "showFrame")) line(scene, at_alpha8(prompt, 128), 1, x, y + h, x + w, y + h);
}

// ---- Dial cluster ---------------------------------------------------------------------------------

namespace {
// Holds what differs between the two dials; the centre height, radius and track colour are shared
// and passed separately. The values are filled in by position, so the order of the fields matters.
struct Dial {
    double cx;
    scene::Color color;
    double fraction;
    std::string label;
};

void draw_dial(scene::Scene& scene, const FrameValues& f, const Dial& d, double cy, double r,
               const scene::Color& track) {
    // One tick per 30 degrees. Subtracting a quarter turn puts the first at twelve o'clock.
    for (int i = 0; i < 12; ++i) radial_line(scene, at_alpha8(track, 179), 0.9, d.cx, cy, r, 0.88 * r, kTau * i / 12 - kPi / 2);
    stroke(scene, at_alpha8(track, 204), 1, scene::Circle{{d.cx, cy}, r});
    // A fraction of 0.25 gives an angle of 0, which points right to three o'clock. The clamp
    // limits arc and hand to a single turn.
    const double a = kTau * num::clamp(d.fraction, 0.0, 1.0) - kPi / 2;
    arc_stroke(scene, 40, d.color, d.cx, cy, 0.94 * r, -kPi / 2, a, 2.6);
    line(scene, d.color, 2, d.cx, cy, d.cx + 0.7 * r * std::cos(a), cy + 0.7 * r * std::sin(a));
    disc(scene, d.color, d.cx, cy, 0.08 * r);
    const double ls = 0.42 * r;
    // The box is 3 * r wide and centred on the dial, so a label wider than the circle can still be
    // centred under it.
    put(scene, f, d.label, text::Align::Center, ls, 0.05 * ls, 3 * r, d.cx - 1.5 * r, cy + 1.18 * r,
        at_alpha8(d.color, 242));
}

// The tempo the frame clock implies, rounded; 0 without a positive beat length.
std::string bpm_text(const DrawCtx& ctx) {
    const double fpb = ctx.frames_per_beat;
    // At 60 frames per second and 30 frames per beat this is 60 * 60 / 30 = 120. The test also
    // sends a NaN beat length to 0, since the comparison is then false.
    const std::int64_t bpm = fpb > 0 ? num::round_to<std::int64_t>(ctx.fps * 60.0 / fpb) : 0;
    return std::to_string(bpm) + "BPM";
}
}  // namespace

void draw_dial_cluster(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 140.0), h = 0.66 * w;
    const auto [x, y] = f.box(w, h);
    // The centres are 0.46 * w apart, which leaves 0.06 * w between two circles of this radius.
    // The dial labels end near 0.54 * w, above the shared time that starts near 0.583 * w.
    const double r = 0.2 * w, cy = y + 0.22 * w;
    const scene::Color track = f.col("trackColor");
    draw_dial(scene, f, {x + 0.27 * w, f.col("fastColor"), f.phase, bpm_text(ctx)}, cy, r, track);
    draw_dial(scene, f, {x + 0.73 * w, f.col("slowColor"), f.p, percent_text(f.p, 0)}, cy, r, track);
    if (f.show_text) {
        const double ts = 0.07 * w;
        put(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), text::Align::Center, ts, 0.05 * ts, w, x,
            y + h - 1.1 * ts, f.col("textColor"));
    }
}

// ---- Histogram ---------------------------------------------------------------------------------

void draw_histogram(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::min(num::max(f.num("size"), 160.0), 0.96 * f.W), c = 0.3 * w;
    // Without the clock its strip has no height, and the block given to f.box shrinks with it, so
    // no empty space is kept above the bars.
    const double e = f.show_text ? 0.09 * w : 0;
    const auto [x, y] = f.box(w, c + e);
    // Must be at least 1: the bar width below is divided by n, and n - 1 is unsigned and would
    // wrap at 0.
    const std::uint32_t n = count(f.num("bars"), 4);
    const scene::Color active = f.col("fillColor"), track = f.col("trackColor");

    if (f.show_text) {
        const double ts = 0.82 * e;
        put(scene, f, m_ss_cc(ctx.t), text::Align::Start, ts, 0.04 * ts, w, x, y, f.col("textColor"));
    }
    // The bars and the n - 1 gaps between them fill w exactly: with w = 340 and 24 bars, a gap is
    // 1.36 and a bar about 12.86.
    const double yc = y + e, yb = yc + c, P = x + w * f.p, g = 0.004 * w, k = (w - g * (n - 1)) / n;
    const double pulse = f.pulse(4);
    const scene::Color inactive = at_alpha8(track, 217), current = at_alpha(active, 0.5 + 0.4 * pulse);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double xi = x + i * (k + g), mid = xi + k / 2;
        // The height depends on the bar's index alone, so it is the same on each frame, and a
        // different bar count leaves the heights of the existing leading bars unchanged. The lower
        // bound of 0.08 keeps a visible stub.
        const double v = num::clamp(0.7 * hash01(2.13 * i + 3) + 0.3 * hash01(0.7 * i + 1), 0.08, 1.0);
        double height = v * c;
        scene::Color col = inactive;
        // A bar counts as passed when its middle is reached. With w = 340, 24 bars and f.p at
        // 0.51, the progress point is 173.4 from the left; bar 12 starts at about 170.7 with its
        // middle at 177.1, so it is the pulsing one.
        if (mid <= P) {
            col = active;
        } else if (xi <= P) {  // the progress point is in its left half
            // The beat adds up to 8% of the chart height, and the limit c stops a tall bar from
            // growing into the clock strip.
            height = num::min(v * c + 0.08 * c * pulse, c);
            col = current;
        }
        rect(scene, col, xi, yb - height, xi + k, yb);
    }
    line(scene, at_alpha8(track, 230), 1, x, yb, x + w, yb);
    // Drawn last so the progress marker stays visible across the bars, over the full chart height.
    line(scene, at_alpha8(active, 230), 1.4, P, yc, P, yb);
}

// ---- Registration ---------------------------------------------------------------------------------

namespace {
// Each row joins one metadata row, one field table and one draw function. Nothing checks that the
// three belong together, so they must be matched by hand; the order here is the order members()
// exposes.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kPercent], kPercentFields, draw_percent_mono},
    {kMeta[kGauge], kGaugeFields, draw_gauge_dial},
    {kMeta[kStat], kStatFields, draw_stat_trio},
    {kMeta[kSpark], kSparkFields, draw_sparkline},
    {kMeta[kBar], kBarFields, draw_bar_fill},
    {kMeta[kTape], kTapeFields, draw_tape_counter},
    {kMeta[kGrid], kGridFields, draw_grid_coord},
    {kMeta[kTerminal], kTerminalFields, draw_terminal_read},
    {kMeta[kDials], kDialsFields, draw_dial_cluster},
    {kMeta[kHisto], kHistoFields, draw_histogram},
};
}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_data
