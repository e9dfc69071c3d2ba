/*
 * Draws ten song-time overlays in a print-page style and offers them as a table of members. Each
 * entry ties together a metadata row, a list of editable fields and a drawing function. A drawing
 * function reads its settings through FrameValues, lays out its text first, sizes a box from the
 * measured results, and only then paints. That order matters because positions such as right
 * alignment and column centring depend on measured widths and heights. Nothing is kept between
 * frames: each frame is worked out from the context's time, duration and field values.
 */
#include "component/time_visuals/tvpack_editorial.h"

#include <array>
#include <cmath>
#include <string>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_editorial {

namespace {

// ---- Tables -------------------------------------------------------------------------------

enum Member { kFolio, kDropCap, kMasthead, kPullQuote, kIndex, kByline, kCaptionBox, kKicker, kLedger, kVersal };

// Tag lists are shared between rows of kMeta, so an edit can retag several overlays. This one
// serves Folio alone, kStoryMid serves Drop Cap, Pull Quote and Byline, and kBusinessLow serves
// Index, Caption Box and Ledger.
constexpr std::string_view kStoryLow[] = {"mood:elegant", "energy:low", "format:music", "format:podcast",
                                          "topic:story"};
constexpr std::string_view kStoryMid[] = {"mood:elegant", "energy:mid", "format:music", "format:podcast",
                                          "topic:story"};
constexpr std::string_view kMastheadTags[] = {"mood:nostalgic", "energy:mid", "format:music", "format:podcast",
                                              "topic:business"};
constexpr std::string_view kBusinessLow[] = {"mood:focused", "energy:low", "format:music", "format:podcast",
                                             "topic:business"};
constexpr std::string_view kKickerTags[] = {"mood:gritty", "energy:mid", "format:music", "format:podcast",
                                            "topic:story"};
constexpr std::string_view kVersalTags[] = {"mood:epic", "energy:mid", "format:music", "format:podcast",
                                            "topic:story"};

constexpr std::string_view kCategory = "Editorial";

// Rows must stay in the order of the Member enum, because kMembers picks them by that index. A row
// inserted out of step would still compile but would give an overlay another one's id, name and
// tags.
constexpr MetaRow kMeta[] = {
    {"tve-folio", "Folio", "A page-corner folio: a small-caps label over a large timecode, divided by a hair rule.",
     kCategory, "#fafaf9", kStoryLow},
    {"tve-drop-cap", "Drop Cap",
     "A huge minutes digit set as a drop cap, with the seconds stacked small in two rows beside it.", kCategory,
     "#f59e0b", kStoryMid},
    {"tve-masthead", "Masthead",
     "A full-width newspaper masthead strip: TIME at left, the timecode centered, REMAINING at right, between thin "
     "rules.",
     kCategory, "#fafaf9", kMastheadTags},
    {"tve-pull-quote", "Pull Quote",
     "The timecode set between oversized quotation marks that scale subtly on every beat.", kCategory, "#f59e0b",
     kStoryMid},
    {"tve-index", "Index",
     "A right-edge vertical index of percentages; passed marks are struck through, the current one highlighted.",
     kCategory, "#f59e0b", kBusinessLow},
    {"tve-byline", "Byline", "A current — total byline whose en-dash stretches across the gap as the song progresses.",
     kCategory, "#fafaf9", kStoryMid},
    {"tve-caption-box", "Caption Box", "A small ruled caption box with figure-number styling: FIG. 1 — 1:23 OF 3:45.",
     kCategory, "#a8a29e", kBusinessLow},
    {"tve-kicker", "Kicker", "A slanted oversized italic-feel timecode with a small upright kicker label set above it.",
     kCategory, "#f59e0b", kKickerTags},
    {"tve-ledger", "Ledger",
     "Three aligned columns — ELAPSED, REMAINING, TOTAL — separated by thin rules, with tabular numerals.", kCategory,
     "#fafaf9", kBusinessLow},
    {"tve-versal", "Versal",
     "A huge outlined timecode that fills with solid color from left to right as the song progresses.", kCategory,
     "#f59e0b", kVersalTags},
};

// Slider limits for the size in steps of 1. Each overlay's lower limit lies above the floor its
// drawing function passes to size_at_least, so that floor matters only for values from outside the
// slider's range.
constexpr FieldRow size_row(double def, double lo, double hi) {
    return slider_row("size", "Size", "Layout", def, lo, hi, 1);
}
// The key "labelFont" is the same string the folio, masthead and ledger pass to lay_out for their
// small labels. Overlays without this row pass no font key for their labels.
constexpr FieldRow label_font_row() { return font_row("archivo", "Label font", "Type", "labelFont"); }

// draw_masthead tests only for "bottom" and draw_index only for "left", so any other value falls
// back to the top or the right edge.
constexpr ::schema::Choice kMastheadAnchors[] = {{"top", "Top"}, {"bottom", "Bottom"}};
constexpr ::schema::Choice kIndexAnchors[] = {{"right", "Right edge"}, {"left", "Left edge"}};

// The first argument of a colour row is the key the drawing function later looks up with f.col, so
// a key has to be renamed in both places.
constexpr FieldRow kFolioFields[] = {
    position_row("bottom-left"),           size_row(120, 48, 320),
    color_row("textColor", "Timecode", "#fafaf9"), color_row("labelColor", "Label", "#a8a29e"),
    color_row("ruleColor", "Rule", "#78716c"),     font_row("anton"),
    label_font_row(),
};
constexpr FieldRow kDropCapFields[] = {
    position_row("bottom-left"),
    size_row(200, 80, 460),
    color_row("capColor", "Drop cap", "#f59e0b"),
    color_row("textColor", "Seconds", "#fafaf9"),
    color_row("labelColor", "Label", "#a8a29e"),
    font_row("anton"),
};
// Has an anchor choice instead of a position row, because the strip spans the canvas and
// draw_masthead works out its own place without page_box.
constexpr FieldRow kMastheadFields[] = {
    select_row("anchor", "Anchor", "top", kMastheadAnchors, "Layout"),
    size_row(64, 24, 160),
    color_row("textColor", "Timecode", "#fafaf9"),
    color_row("labelColor", "Labels", "#a8a29e"),
    color_row("ruleColor", "Rules", "#57534e"),
    font_row("anton", "Timecode font"),
    label_font_row(),
};
constexpr FieldRow kPullQuoteFields[] = {
    position_row("bottom-center"),
    size_row(150, 60, 360),
    color_row("textColor", "Timecode", "#fafaf9"),
    color_row("quoteColor", "Quotes", "#f59e0b"),
    font_row("anton"),
    slider_row("pulse", "Beat pulse", "Motion", 0.6, 0, 1, 0.05),
};
// Anchored to a side edge only; the vertical place is fixed, since draw_index centres the column
// of marks itself.
constexpr FieldRow kIndexFields[] = {
    select_row("anchor", "Anchor", "right", kIndexAnchors, "Layout"),
    size_row(40, 16, 96),
    color_row("textColor", "Upcoming", "#a8a29e"),
    color_row("doneColor", "Passed", "#57534e"),
    color_row("activeColor", "Current", "#f59e0b"),
    font_row("archivo"),
};
constexpr FieldRow kBylineFields[] = {
    position_row("bottom-center"),
    size_row(90, 36, 220),
    color_row("textColor", "Timecodes", "#fafaf9"),
    color_row("dashColor", "Dash", "#f59e0b"),
    font_row("bebas"),
};
constexpr FieldRow kCaptionBoxFields[] = {
    position_row("bottom-right"),
    size_row(30, 14, 72),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("figColor", "Figure no.", "#f59e0b"),
    color_row("boxColor", "Box rule", "#78716c"),
    font_row("archivo"),
};
// The slant limits of 0 and 0.5 match the clamp in draw_kicker, so widening the slider alone would
// change nothing on screen.
constexpr FieldRow kKickerFields[] = {
    position_row("bottom-left"),
    size_row(170, 60, 400),
    slider_row("skew", "Slant", "Layout", 0.22, 0, 0.5, 0.01),
    color_row("textColor", "Timecode", "#fafaf9"),
    color_row("kickerColor", "Kicker", "#f59e0b"),
    font_row("anton"),
};
constexpr FieldRow kLedgerFields[] = {
    position_row("bottom-center"),
    size_row(70, 28, 180),
    color_row("textColor", "Numbers", "#fafaf9"),
    color_row("labelColor", "Labels", "#a8a29e"),
    color_row("ruleColor", "Column rules", "#57534e"),
    font_row("anton", "Number font"),
    label_font_row(),
};
constexpr FieldRow kVersalFields[] = {
    position_row("bottom-center"),
    size_row(240, 80, 520),
    color_row("outlineColor", "Outline", "#78716c"),
    color_row("fillColor", "Fill", "#f59e0b"),
    font_row("anton"),
};

// ---- Helpers ------------------------------------------------------------------------------

using text::Align;

// The size under `size` narrowed to single precision, then floored.
double size_at_least(const FrameValues& f, double floor) { return num::max(f32(f.num("size")), floor); }

// The w × h box placed with the editorial margin.
scene::Point page_box(const FrameValues& f, double w, double h) { return f.box(w, h, kEditorialMargin); }

// Takes two opposite corners, not a width and height. Rules are filled rectangles, so their
// thickness is the difference between the coordinates, such as y0 to y0 + 1.5.
void rule(scene::Scene& scene, const scene::Color& c, double x0, double y0, double x1, double y1) {
    fill(scene, c, scene::Rect{x0, y0, x1, y1});
}

}  // namespace

// ---- Folio -------------------------------------------------------------------------------------

void draw_folio(scene::Scene& scene, const DrawCtx& ctx) {
    // Returns before any measuring, as in every drawing function here, since the layout below
    // takes its sizes from the canvas.
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The label is 16% of the size but not under 7: a size of 120 gives 19.2, while 40 would give
    // 6.4 and is raised to 7.
    const double s = size_at_least(f, 8), ls = num::max(0.16 * s, 7.0);
    const auto label = f.lay_out("NOW PLAYING", Align::Start, ls, 1.0, 0.28 * ls, 0.9 * f.W, true, "labelFont");
    const auto clock = f.lay_out(m_ss(ctx.t), Align::Start, s, 0.9, -0.02 * s, 1.5 * f.W);
    const double g = num::max(0.12 * s, 4.0), lh = label.height;
    const double w = num::max(label.width, clock.width);
    // The height is the stack drawn below: label, gap, 1.5 rule, gap, clock. A change to one of
    // these steps must be made here too, or the block no longer fits the box it was placed with.
    const auto at = page_box(f, w, lh + g + 1.5 + g + clock.height);

    draw_text(scene, label, at.x, at.y, f.col("labelColor"));
    // The rule runs across the wider of label and clock, so it grows when the timecode gains a
    // digit.
    rule(scene, f.col("ruleColor"), at.x, at.y + lh + g, at.x + w, at.y + lh + g + 1.5);
    draw_text(scene, clock, at.x, at.y + lh + 2 * g + 1.5, f.col("textColor"));
}

// ---- Drop cap ----------------------------------------------------------------------------------

void draw_drop_cap(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 16);
    // Clock seconds, so that an infinite t shows 0 like every other clock.
    const double c = clock_seconds(ctx.t);
    // Minutes are not split into hours, so 3725 seconds gives 62 minutes and 5 seconds. For 83.4
    // seconds the cap is 1 and the stacked digits are 2 and 3.
    const auto minutes = num::sat<std::int64_t>(std::floor(c / 60));
    const auto seconds = num::sat<std::int64_t>(std::floor(std::fmod(c, 60)));
    const std::string cap_text = std::to_string(minutes);

    // The width allowance grows with the number of digits, one size unit for each plus one spare,
    // so a longer minute count still has room on one line: two digits get 3 * s.
    const auto cap = f.lay_out(cap_text, Align::Start, s, 0.85, 0, s * (static_cast<double>(cap_text.size()) + 1));
    const double d = num::max(0.26 * s, 8.0);
    // The two second digits are laid out apart so they can be stacked. The tens digit is laid out
    // even when it is 0, which keeps both rows filled.
    const auto tens = f.lay_out(std::to_string(seconds / 10), Align::Start, d, 0.95, 0, 2 * d);
    const auto ones = f.lay_out(std::to_string(seconds % 10), Align::Start, d, 0.95, 0, 2 * d);
    const double ls = num::max(0.1 * s, 6.0);
    const auto label = f.lay_out("MIN  SEC", Align::Start, ls, 1.0, 0.3 * ls, 3 * s, true);

    const double g = num::max(0.08 * s, 3.0);
    // The side column is as wide as its wider digit; both digits start at the same left edge, xd.
    const double w = cap.width + g + num::max(tens.width, ones.width);
    const auto at = page_box(f, w, label.height + g + cap.height);
    const double yc = at.y + label.height + g, xd = at.x + cap.width + g;

    draw_text(scene, label, at.x, at.y, f.col("labelColor"));
    draw_text(scene, cap, at.x, yc, f.col("capColor"));
    draw_text(scene, tens, xd, yc, f.col("textColor"));
    draw_text(scene, ones, xd, yc + tens.height, f.col("textColor"));
}

// ---- Masthead ----------------------------------------------------------------------------------

void draw_masthead(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // Side labels are 32% of the clock size with a minimum of 8, so a size of 64 gives 20.48.
    const double s = size_at_least(f, 8), ls = num::max(0.32 * s, 8.0);
    const auto clock = f.lay_out(mm_ss(ctx.t), Align::Center, s, 1.0, -0.02 * s, f.W);
    const auto time = f.lay_out("TIME", Align::Start, ls, 1.0, 0.3 * ls, 0.4 * f.W, true, "labelFont");
    const auto remaining = f.lay_out("REMAINING", Align::Start, ls, 1.0, 0.3 * ls, 0.4 * f.W, true, "labelFont");

    const double th = clock.height, b = 1.4 * th;
    // The strip is 1.4 clock heights tall and keeps 4% of the canvas height from its edge. On a
    // canvas 1080 high the top position starts at 43.2, and the bottom one puts the lower rule
    // 43.2 above the lower edge.
    const double y0 = f.str("anchor") == "bottom" ? f.H - 0.04 * f.H - b : 0.04 * f.H;
    // Both side labels share this y. It is measured from one of them only, which works because
    // they are laid out with the same size, line height and font key.
    const double e = 0.05 * f.W, ly = y0 + (b - time.height) / 2;
    const scene::Color rules = f.col("ruleColor"), labels = f.col("labelColor");

    rule(scene, rules, e, y0, f.W - e, y0 + 1.5);
    rule(scene, rules, e, y0 + b, f.W - e, y0 + b + 1.5);
    draw_text(scene, time, e + 4, ly, labels);
    // Right-aligned by hand: the text is laid out from its start, so its measured width is
    // subtracted from the inner right edge.
    draw_text(scene, remaining, f.W - e - 4 - remaining.width, ly, labels);
    // Centred within the canvas width, so centred on the canvas.
    draw_text(scene, clock, 0, y0 + (b - th) / 2, f.col("textColor"));
}

// ---- Pull quote --------------------------------------------------------------------------------

void draw_pull_quote(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 12), q = 1.5 * s;
    const auto clock = f.lay_out(m_ss(ctx.t), Align::Start, s, 1.0, -0.02 * s, 1.5 * f.W);
    const auto open = f.lay_out("\u201c", Align::Start, q, 1.0, 0, 2 * q);
    const auto close = f.lay_out("\u201d", Align::Start, q, 1.0, 0, 2 * q);
    const double ow = open.width, oh = open.height, cw = close.width;

    const double g = 0.08 * s;
    // Measured with the quotation marks at rest. The beat scaling is left out on purpose of the
    // box, so the timecode does not shift when the marks swell.
    const double w = ow + g + clock.width + g + cw, h = num::max(oh, static_cast<double>(clock.height));
    const auto at = page_box(f, w, h);
    // Both factors are clamped to 0 to 1, so the scale stays between 1 and 1.18. With the default
    // pulse of 0.6 a full beat gives 1 + 0.18 * 0.6 = 1.108, and a pulse of 0 keeps the marks
    // still.
    const double k =
        1 + 0.18 * num::clamp(f.num("pulse"), 0.0, 1.0) * num::clamp(f.pulse(4), 0.0, 1.0);

    // Drawn at (x, y) and scaled by k about (cx, cy).
    const auto scaled = [k](double x, double y, double cx, double cy) {
        // The translation makes up for scaling about the layout's origin: a glyph point at (cx -
        // x, cy - y) lands on (cx, cy) for any k, so each mark grows around its own centre instead
        // of drifting right and down.
        return scene::Affine{k, 0, 0, k, cx + k * (x - cx), cy + k * (y - cy)};
    };
    const scene::Color quotes = f.col("quoteColor");
    const double xc = at.x + ow + g + clock.width + g;
    draw_text(scene, open, scaled(at.x, at.y, at.x + ow / 2, at.y + oh / 2), quotes);
    draw_text(scene, clock, at.x + ow + g, at.y + (h - clock.height) / 2, f.col("textColor"));
    draw_text(scene, close, scaled(xc, at.y, xc + cw / 2, at.y + oh / 2), quotes);
}

// ---- Index -------------------------------------------------------------------------------------

void draw_index(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 8);
    const bool left = f.str("anchor") == "left";
    // Progress in whole percent, rounded down, so a mark counts as passed only once its percentage
    // is fully reached: 0.374 gives 37.
    const auto P = num::sat<std::int64_t>(std::floor(f.p * 100));
    const double e = 0.04 * f.W, r = f.W - e;
    // Ten rows at 1.5 times the size, centred vertically. With a size of 40 the pitch is 60 and
    // the block 600, so on a canvas 1080 high it starts at 240.
    const double rp = 1.5 * s, y0 = (f.H - 10 * rp) / 2;
    const scene::Color upcoming = f.col("textColor"), done = f.col("doneColor"), active = f.col("activeColor");

    for (int i = 0; i < 10; ++i) {
        const std::int64_t v = 10 * (i + 1);
        const auto mark = f.lay_out(padded(v, 2), Align::Start, s, 1.0, 0.05 * s, 0.3 * f.W);
        const double tw = mark.width, th = mark.height;
        const double x = left ? e : r - tw, y = y0 + rp * i;
        // Each mark owns the ten percent leading up to it. At P = 37 the marks 10 to 30 are
        // passed, 40 is current and the rest are upcoming. At 100 all marks are passed and none is
        // current.
        const bool current = v - 10 <= P && P < v, passed = P >= v;
        draw_text(scene, mark, x, y, current ? active : passed ? done : upcoming);
        // A bar 2 thick through the middle of the text, reaching 2 past it on both sides. It is
        // drawn after the mark so that it lies on top.
        if (passed) rule(scene, at_alpha(done, 0.9), x - 2, y + th / 2 - 1, x + tw + 2, y + th / 2 + 1);
        if (current) {
            // The bar sits on the side facing the canvas centre: 6 after the text when anchored
            // left, and 7 clear of it when anchored right, since the bar itself is 3 wide.
            const double bx = left ? x + tw + 6 : r - tw - 10;
            rule(scene, active, bx, y, bx + 3, y + th);
        }
    }
}

// ---- Byline ------------------------------------------------------------------------------------

void draw_byline(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 12);
    const auto elapsed = f.lay_out(m_ss(ctx.t), Align::Start, s, 1.0, 0.02 * s, 0.8 * f.W);
    const auto total = f.lay_out(m_ss(ctx.duration), Align::Start, s, 1.0, 0.02 * s, 0.8 * f.W);
    // The dash grows linearly from 0.5 to 2.6 times the size. At a size of 90 it is 45 long at the
    // start, 139.5 halfway and 234 at the end. It counts towards the box width, so the placement
    // is worked out again as the dash grows.
    const double d = 0.5 * s + (2.6 * s - 0.5 * s) * f.p, g = 0.3 * s;
    const auto at = page_box(f, elapsed.width + g + d + g + total.width, elapsed.height);
    const double x1 = at.x + elapsed.width + g, ym = at.y + 0.55 * elapsed.height;

    draw_text(scene, elapsed, at.x, at.y, f.col("textColor"));
    // The dash is 6% of the size thick but at least 2, so it stays visible at small sizes.
    line(scene, f.col("dashColor"), num::max(0.06 * s, 2.0), x1, ym, x1 + d, ym);
    draw_text(scene, total, x1 + d + g, at.y, f.col("textColor"));
}

// ---- Caption box -------------------------------------------------------------------------------

void draw_caption_box(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 8);
    // Splits the song into ten figures: progress 0.37 gives 3 + 1 = 4. At progress 1 the sum would
    // be 11, which the clamp holds at 10.
    const double figure = num::clamp(std::floor(10 * f.p) + 1, 1.0, 10.0);
    const auto fig = f.lay_out("FIG. " + std::to_string(num::sat<int>(figure)), Align::Start, s, 1.0, 0.12 * s,
                               0.8 * f.W, true);
    const auto time = f.lay_out(m_ss(ctx.t) + " OF " + m_ss(ctx.duration), Align::Start, s, 1.0, 0.1 * s, 0.8 * f.W,
                                true);
    const double fw = fig.width, mh = num::max(fig.height, time.height);
    const double a = 0.5 * s, g = 0.7 * s;
    // Padding of half the size surrounds the content. The gap g between the two texts also holds
    // the short dash, so shrinking g shortens the dash with it.
    const double w = a + fw + g + time.width + a, h = a + mh + a;
    const auto at = page_box(f, w, h);

    stroke(scene, f.col("boxColor"), 1.5, scene::Rect{at.x, at.y, at.x + w, at.y + h});
    draw_text(scene, fig, at.x + a, at.y + a, f.col("figColor"));
    // A dash 2 thick in the middle 60% of the gap. With a size of 30 the gap is 21, so the dash is
    // 12.6 long with 4.2 free on either side.
    rule(scene, at_alpha(f.col("textColor"), 0.8), at.x + a + fw + 0.2 * g, at.y + a + mh / 2 - 1,
         at.x + a + fw + 0.8 * g, at.y + a + mh / 2 + 1);
    draw_text(scene, time, at.x + a + fw + g, at.y + a, f.col("textColor"));
}

// ---- Kicker ------------------------------------------------------------------------------------

void draw_kicker(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 12), ls = num::max(0.16 * s, 7.0);
    const double k = num::clamp(f.num("skew"), 0.0, 0.5);
    const auto label = f.lay_out("ELAPSED", Align::Start, ls, 1.0, 0.3 * ls, 0.8 * f.W, true);
    const auto clock = f.lay_out(m_ss(ctx.t), Align::Start, s, 0.9, -0.02 * s, 1.5 * f.W);
    const double lh = label.height, th = clock.height, g = 0.08 * s;
    // The slant pushes the top of the clock right by k * th, so that amount is added to the width.
    // With k = 0.22 and a clock 150 high it is 33; without it the leaning top would stick out of
    // the box.
    const auto at = page_box(f, num::max(k * th + clock.width, static_cast<double>(label.width)), lh + g + th);

    draw_text(scene, label, at.x, at.y, f.col("kickerColor"));
    // (u, v) → (x + u + k (th − v), y + lh + g + v): the baseline stays, the top leans right.
    draw_text(scene, clock, scene::Affine{1, 0, -k, 1, at.x + k * th, at.y + lh + g}, f.col("textColor"));
}

// ---- Ledger ------------------------------------------------------------------------------------

void draw_ledger(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 10), ls = num::max(0.26 * s, 7.0);
    // Kept in the same order as the names below, since the loop pairs number and label by index.
    const std::string numbers[] = {m_ss(ctx.t), m_ss(remaining(ctx.t, ctx.duration)), m_ss(ctx.duration)};
    const std::string_view names[] = {"ELAPSED", "REMAINING", "TOTAL"};

    // Keeps the finished layouts so the drawing pass can reuse them. The width is that of the
    // wider of the two texts, which lets the narrower one be centred over or under the other.
    struct Column {
        text::Layout label, number;
        double width;
    };
    std::array<Column, 3> cols;
    double hl = 0, hn = 0;
    // A measuring pass must come first: the total width needs all three columns, and the shared
    // heights hl and hn keep labels and numbers on common rows whichever column is tallest.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        auto& c = cols[i];
        c.number = f.lay_out(numbers[i], Align::Start, s, 1.0, 0, 0.6 * f.W);
        c.label = f.lay_out(names[i], Align::Start, ls, 1.0, 0.22 * ls, 0.6 * f.W, true, "labelFont");
        c.width = num::max(c.number.width, c.label.width);
        hl = num::max(hl, static_cast<double>(c.label.height));
        hn = num::max(hn, static_cast<double>(c.number.height));
    }
    const double G = 0.6 * s, gl = 0.12 * s;
    const double w = cols[0].width + G + cols[1].width + G + cols[2].width, h = hl + gl + hn;
    const auto at = page_box(f, w, h);

    double xi = at.x;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const auto& c = cols[i];
        draw_text(scene, c.label, xi + (c.width - c.label.width) / 2, at.y, f.col("labelColor"));
        draw_text(scene, c.number, xi + (c.width - c.number.width) / 2, at.y + hl + gl, f.col("textColor"));
        if (i < 2) {
            // The rule stands in the middle of the gap to the next column, 1.5 wide, and is left
            // out after the last one. With a size of 70 the gap is 42, so the rule is centred 21
            // past the column.
            const double m = xi + c.width + G / 2;
            rule(scene, f.col("ruleColor"), m - 0.75, at.y, m + 0.75, at.y + h);
        }
        // Advances by this column's own width, so columns may differ in width while the gaps stay
        // equal.
        xi += c.width + G;
    }
}

// ---- Versal ------------------------------------------------------------------------------------

void draw_versal(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_at_least(f, 16);
    const auto clock = f.lay_out(m_ss(ctx.t), Align::Start, s, 0.9, -0.02 * s, 1.5 * f.W);
    const double tw = clock.width, th = clock.height;
    // A large initial: moved above or below the lyric's rows when it would lie on them.
    auto at = page_box(f, tw, th);
    // Only the vertical position may change, and it must be settled before any drawing, because
    // the outline, the clip, the fill and the edge marker all use at.y.
    at.y = clear_of_lyric(at.y, th, at.x, at.x + tw, 0.05 * s, f.H);
    // Width of the filled part, measured over the whole timecode rather than per digit: at
    // progress 0.25 a text 600 wide is filled for its first 150.
    const double fw = f.p * tw;
    const scene::Color fill_color = f.col("fillColor");

    // The "outline" is a translucent copy of the timecode, not a stroke.
    draw_text(scene, clock, at.x, at.y, at_alpha(f.col("outlineColor"), 0.45));
    // Less than half a unit of fill would not be worth a clip layer, so at the very start only the
    // outline copy is drawn.
    if (fw > 0.5) {
        // Only the right edge is meant to cut the text. The other sides are set well outside the
        // layout, by 0.1 of the size at the left and a full text height above and below, so glyph
        // parts reaching past it are not trimmed.
        push_clip(scene, scene::Rect{at.x - 0.1 * s, at.y - th, at.x + fw, at.y + 2 * th});
        // Uses the same layout and position as the outline copy, so the solid glyphs cover the
        // translucent ones exactly.
        draw_text(scene, clock, at.x, at.y, fill_color);
        // Must match the push_clip above; otherwise the clip would still apply to the edge marker
        // and whatever is drawn next.
        scene.pop_layer();
    }
    // A thin marker, 2 wide, on the moving edge of the fill. It is hidden at both ends of the
    // song, where there is no edge between filled and unfilled text.
    if (f.p > 0 && f.p < 1) rule(scene, fill_color, at.x + fw - 1, at.y + 0.05 * th, at.x + fw + 1, at.y + 0.95 * th);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {
// Binds metadata, fields and drawing function for each overlay. A new overlay needs an enum value,
// a row at the same place in kMeta, a field table and an entry here.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kFolio], kFolioFields, draw_folio},
    {kMeta[kDropCap], kDropCapFields, draw_drop_cap},
    {kMeta[kMasthead], kMastheadFields, draw_masthead},
    {kMeta[kPullQuote], kPullQuoteFields, draw_pull_quote},
    {kMeta[kIndex], kIndexFields, draw_index},
    {kMeta[kByline], kBylineFields, draw_byline},
    {kMeta[kCaptionBox], kCaptionBoxFields, draw_caption_box},
    {kMeta[kKicker], kKickerFields, draw_kicker},
    {kMeta[kLedger], kLedgerFields, draw_ledger},
    {kMeta[kVersal], kVersalFields, draw_versal},
};
}  // namespace

// The span points at kMembers, which has static storage, so callers may keep it for the whole run
// and never own or free it.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_editorial
