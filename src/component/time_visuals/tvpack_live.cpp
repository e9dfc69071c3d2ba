/*
 * Draws ten small "on air" time displays and pairs each with its catalogue text and editable
 * fields. For a frame, a draw function returns at once on an empty canvas, builds FrameValues from
 * the context, derives a unit length from the size field, lays out every part as a multiple of it
 * and paints back to front. Motion comes only from the context's frame, beat, progress and time
 * values, and nothing is kept between calls, so a frame does not depend on the one before it. The
 * draw functions look settings up by string key, so a key in a field table and its lookup must
 * change together.
 */
#include "component/time_visuals/tvpack_live.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_live {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kBug, kTicker, kWatermark, kUptime, kSignal, kBanner, kSlate, kRipple, kMono, kStream };

// Tag lists are separate arrays because their lengths differ; the kMeta rows below refer to them
// by name.
constexpr std::string_view kBugTags[] = {"mood:gritty", "energy:mid", "format:podcast", "topic:tech"};
constexpr std::string_view kTickerTags[] = {"mood:focused", "energy:mid", "format:podcast", "topic:tech"};
constexpr std::string_view kWatermarkTags[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                               "format:music"};
constexpr std::string_view kUptimeTags[] = {"mood:focused", "energy:mid", "format:podcast", "topic:tech"};
constexpr std::string_view kSignalTags[] = {"mood:playful", "energy:high", "format:podcast", "format:music",
                                            "topic:tech"};
constexpr std::string_view kBannerTags[] = {"mood:gritty", "energy:mid", "format:podcast", "topic:business"};
constexpr std::string_view kSlateTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kRippleTags[] = {"mood:playful", "energy:mid", "format:podcast", "format:music"};
constexpr std::string_view kMonoTags[] = {"mood:focused", "energy:low", "format:podcast", "format:music",
                                          "topic:tech"};
constexpr std::string_view kStreamTags[] = {"mood:gritty", "energy:high", "format:podcast", "topic:tech"};

constexpr std::string_view kCategory = "Live";

// Rows are picked by Index when kMembers is built, so their order must follow the enum. A row
// inserted here without a matching enumerator would give every later member the wrong name and
// tags.
constexpr MetaRow kMeta[] = {
    {"tvlv-live-bug", "Live Bug",
     "Classic corner bug: a red rounded tag with a pulsing dot and LIVE, the uptime clock sitting beside it.",
     kCategory, "#ef4444", kBugTags},
    {"tvlv-ticker-clock", "Ticker Clock",
     "A footer strip where the timecode slides in a marquee window, paced by a subtle separator-dot rhythm.",
     kCategory, "#38bdf8", kTickerTags},
    {"tvlv-watermark-time", "Watermark Time",
     "A translucent ghosted station-watermark square with the clock inside, barely-there breathing.", kCategory,
     "#fafaf9", kWatermarkTags},
    {"tvlv-uptime-chip", "Uptime Chip",
     "A pill chip reading elapsed mono time with a thin remaining-fraction ring drawn around its left dot.",
     kCategory, "#a3e635", kUptimeTags},
    {"tvlv-signal-bars", "Signal Bars",
     "Four ascending signal bars that light with the beat, the timecode reading underneath.", kCategory, "#22d3ee",
     kSignalTags},
    {"tvlv-banner-slot", "Banner Slot",
     "A lower-edge slim banner: a left accent block holds the clock, a thin progress sliver runs along the base.",
     kCategory, "#f97316", kBannerTags},
    {"tvlv-slate-corner", "Slate Corner",
     "A compact broadcast slate: two stacked hairline rows (clock over remaining), inside corner brackets.",
     kCategory, "#e7e5e4", kSlateTags},
    {"tvlv-pulse-ring-bug", "Pulse Ring Bug",
     "A small circle bug whose ring ripples outward on each beat, the timecode reading to its right.", kCategory,
     "#ec4899", kRippleTags},
    {"tvlv-mono-uptime", "Mono Uptime",
     "A bare monospace-feel uptime counter with centisecond precision and a tiny dim recording dot.", kCategory,
     "#d4d4d8", kMonoTags},
    {"tvlv-stream-meter", "Stream Meter",
     "A tiny horizontal bitrate-style meter with deterministically jittering segments and a steady clock above.",
     kCategory, "#84cc16", kStreamTags},
};

// The key is "size" whatever the label says, so a slider shown as "Height" or "Width" is still
// read through unit(). The step is one whole unit.
constexpr FieldRow size_slider(double def, double lo, double hi, std::string_view label = "Size") {
    return slider_row("size", label, "Layout", def, lo, hi, 1);
}

// Stored value first, then display label. draw_banner_slot compares the stored value with "top",
// so changing that string here alone would leave the banner at the bottom.
constexpr ::schema::Choice kEdgeChoices[] = {{"top", "Top"}, {"bottom", "Bottom"}};

// The slider's lower limits in these tables sit above the floors passed to unit(): here 28 against
// 16. The floor matters only for a size that did not come from the slider's range.
constexpr FieldRow kBugFields[] = {
    position_row("top-left"),
    size_slider(56, 28, 130),
    color_row("tagColor", "Tag", "#ef4444"),
    color_row("dotColor", "Dot", "#fef2f2"),
    color_row("textColor", "LIVE text", "#fef2f2"),
    color_row("clockColor", "Clock", "#fafaf9"),
    font_row("oswald"),
    toggle_row("showClock", "Show uptime", true),
};
constexpr FieldRow kTickerFields[] = {
    position_row("bottom-left"),
    size_slider(56, 28, 130),
    color_row("stripColor", "Strip", "#0a0a0a"),
    color_row("accentColor", "Separator", "#38bdf8"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
};
// The opacity range lies inside the 0.05 to 1 clamp in draw_watermark_time, so values picked on
// the slider pass through that clamp unchanged.
constexpr FieldRow kWatermarkFields[] = {
    position_row("top-right"),
    size_slider(130, 70, 300),
    slider_row("opacity", "Opacity", "Colors", 0.4, 0.1, 0.9, 0.05),
    color_row("markColor", "Mark", "#fafaf9"),
    color_row("textColor", "Clock", "#fafaf9"),
    font_row("archivo"),
};
constexpr FieldRow kUptimeFields[] = {
    position_row("bottom-right"),
    size_slider(52, 28, 120),
    color_row("chipColor", "Chip", "#18181b"),
    color_row("ringColor", "Ring", "#a3e635"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
};
constexpr FieldRow kSignalFields[] = {
    position_row("top-right"),
    size_slider(64, 30, 150),
    color_row("barColor", "Bars", "#22d3ee"),
    color_row("dimColor", "Dim", "#3f3f46"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};
// There is no position row here: the banner spans a fixed share of the canvas and chooses only
// between two edges. Its size is the strip's height, not its width.
constexpr FieldRow kBannerFields[] = {
    select_row("edge", "Edge", "bottom", kEdgeChoices, "Layout"),
    size_slider(60, 30, 130, "Height"),
    color_row("bannerColor", "Banner", "#0a0a0a"),
    color_row("accentColor", "Accent / progress", "#f97316"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
};
constexpr FieldRow kSlateFields[] = {
    position_row("top-left"),
    size_slider(150, 80, 320),
    color_row("lineColor", "Brackets", "#e7e5e4"),
    color_row("textColor", "Clock", "#fafaf9"),
    color_row("dimColor", "Remaining", "#a1a1aa"),
    font_row("teko"),
};
constexpr FieldRow kRippleFields[] = {
    position_row("bottom-left"),
    size_slider(48, 24, 110),
    color_row("bugColor", "Bug", "#ec4899"),
    color_row("ringColor", "Ripple", "#f9a8d4"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kMonoFields[] = {
    position_row("bottom-right"),
    size_slider(40, 18, 100),
    color_row("textColor", "Text", "#e7e5e4"),
    color_row("dotColor", "Dot", "#ef4444"),
    font_row("oswald"),
    toggle_row("showDot", "Show dot", true),
};
// Size is the meter's overall width; the height follows as 0.26 of it, so the default of 180 gives
// a block 46.8 high.
constexpr FieldRow kStreamFields[] = {
    position_row("top-right"),
    size_slider(180, 90, 400, "Width"),
    color_row("meterColor", "Meter", "#84cc16"),
    color_row("dimColor", "Empty", "#3f3f46"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
};

// The meter's fixed colours: the hottest segments and the warm ones below them.
constexpr scene::Color kHot = scene::Color::rgb8(0xf9, 0x73, 0x16);
// Used for lit segments placed above 0.6 and up to 0.8 along the meter; beyond that kHot takes
// over.
constexpr scene::Color kWarm = scene::Color::rgb8(0xfa, 0xcc, 0x15);
// The banner's clock is always drawn in near-black on its accent block.
constexpr scene::Color kInk = scene::Color::rgb8(0x0a, 0x0a, 0x0a);

// ---- Helpers ------------------------------------------------------------------------------

using enum HAnchor;

// The member's unit: the size raised to its floor.
double unit(const FrameValues& f, double floor) { return num::max(f.num("size"), floor); }

// The two-beat phase fmod(n, 2F) / 2F: the blinks are bright in its first half.
double two_beat_phase(const DrawCtx& ctx) {
    // The frame is wrapped first and then divided, giving a value from 0 up to but not including
    // 1. With a period of 60 frames, frame 75 wraps to 15 and yields 0.25.
    const double period = beat_period(ctx.frames_per_beat, 2);
    return std::fmod(static_cast<double>(ctx.frame), period) / period;
}
// True for one beat and false for the next. With a 60-frame period, frames 0 to 29 are bright and
// 30 to 59 are dim.
bool first_half(const DrawCtx& ctx) { return two_beat_phase(ctx) < 0.5; }

// A one-line text of size fs (narrowed to single precision by the caller)
// with letter spacing `spacing` × fs.
TextLook look(double fs, double spacing, bool uppercase = false) { return {fs, spacing * fs, uppercase}; }

}  // namespace

// ---- Live bug ------------------------------------------------------------------------------

void draw_live_bug(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double g = unit(f, 16);
    const bool show_clock = flag(ctx.config, "showClock");
    // The clock's 2.2 g is reserved only when it is shown, so hiding it makes the placed box
    // exactly as wide as the tag. At the default size of 56 that is 274.4 with the clock and 151.2
    // without.
    const auto at = f.box(2.7 * g + (show_clock ? 2.2 * g : 0), g);
    const double x = at.x, y = at.y;
    const bool bright = first_half(ctx);
    const scene::Color dot = f.col("dotColor");

    fill(scene, at_alpha(f.col("tagColor"), 0.92), rounded(x, y, x + 2.7 * g, y + g, 0.22 * g));
    // The dot's radius follows the beat pulse while its brightness follows the two-beat blink, so
    // the two rhythms are independent.
    const double r = g * (0.13 + 0.04 * f.pulse(5)), cx = x + 0.42 * g, cy = y + 0.5 * g;
    // The halo goes down before the dot so the dot stays crisp on top. The gradient and the disc
    // share the radius 2.6 r, so the glow reaches zero opacity exactly at the disc's edge.
    disc(scene, radial(cx, cy, 2.6 * r, {{0.0f, at_alpha(dot, bright ? 0.6 : 0.3)}, {1.0f, at_alpha(dot, 0)}}), cx,
         cy, 2.6 * r);
    disc(scene, at_alpha(dot, bright ? 1 : 0.45), cx, cy, r);

    // LIVE and the clock share this size and the same vertical offset of 0.64 fs above the centre
    // line, which keeps them on one line.
    const double fs = f32(0.46 * g);
    put_text(scene, f, "LIVE", look(fs, 0.1, true), Left, cx + r + 0.28 * g, cy - 0.64 * fs, f.col("textColor"));
    if (show_clock)
        put_text(scene, f, mm_ss(ctx.t), look(fs, 0.05), Left, x + 2.7 * g + 0.4 * g, cy - 0.64 * fs,
                 f.col("clockColor"));
}

// ---- Ticker clock --------------------------------------------------------------------------

void draw_ticker_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double g = unit(f, 16);
    // The strip is 5.4 g wide: a 0.1 g accent edge, three dots ending at 1.25 g, then the text
    // window from 1.7 g to 5.1 g. Widening one part means moving the next.
    const auto at = f.box(5.4 * g, g);
    const double x = at.x, y = at.y;
    const scene::Color sep = f.col("accentColor");

    fill(scene, at_alpha(f.col("stripColor"), 0.78), rounded(x, y, x + 5.4 * g, y + g, 0.12 * g));
    fill(scene, sep, scene::Rect{x, y, x + 0.1 * g, y + g});
    // One dot lit per third of a beat.
    const double lit = std::floor(3 * f.phase);
    // The comparison of an int with a double is exact because lit is a floored small number. At
    // phase 0.5, 3 × 0.5 floors to 1 and the middle dot lights.
    for (int k = 0; k < 3; ++k)
        disc(scene, at_alpha(sep, k == lit ? 1 : 0.3), x + 0.5 * g + 0.34 * g * k, y + 0.5 * g, 0.07 * g);

    const double x0 = x + 1.7 * g, x1 = x + 5.4 * g - 0.3 * g;
    // The clip opened here is closed by pop_layer at the end of the function. An early return
    // added in between would leave it on the scene and cut off whatever is drawn next.
    push_clip(scene, scene::Rect{x0, y + 0.08 * g, x1, y + 0.92 * g});
    // The text drifts right over each two-beat cycle and jumps back, within
    // the window: a text wider than the window is set smaller to fit it.
    const std::string clock = pair(m_ss(ctx.t), m_ss(ctx.duration), false);
    // Letter spacing is passed as 0.04 of the wanted size, and both size and spacing are then read
    // back from the result, since fitting may have changed them.
    const auto style = fitted(ctx.fonts, clock, {f.str("font"), text::Align::Start, f32(0.62 * g), 1,
                                                 0.04 * f32(0.62 * g), f.W}, x1 - x0);
    // The drift covers 18% of the window: at g = 56 the window is 190.4 wide and the text travels
    // about 34.3.
    const double fs = style.size, e = 0.18 * (x1 - x0);
    // Measured with the fitted style, not the requested one, because the clamping below needs the
    // width that is really drawn.
    const double w = lay_out(ctx.fonts, clock, style).width;
    const double left = x0 + 0.2 * g + e * (two_beat_phase(ctx) - 0.5);
    // kept_within works on the text's centre, hence adding and then removing w / 2. At phase 0 the
    // unclamped left edge lies about 0.106 g before the window, so the text rests at the window's
    // edge until the phase reaches about 0.17 and then starts to move.
    put_text(scene, f, clock, {fs, style.letter_spacing}, Left,
             kept_within(left + w / 2, w, x0, x1) - w / 2, y + 0.5 * g - 0.64 * fs, f.col("textColor"));
    scene.pop_layer();
}

// ---- Watermark time ------------------------------------------------------------------------

void draw_watermark_time(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 40);
    const auto at = f.box(s, s);
    const double x = at.x, y = at.y;
    // The clamp keeps a stored opacity of zero from hiding the mark altogether and one above 1
    // from leaving the valid range. With o = 0.4, the breathing below runs between 0.34 and 0.4.
    const double o = num::clamp(f.num("opacity"), 0.05, 1.0);
    // One breath every two beats, between 0.85 o and o.
    const double B = num::clamp(o * (0.85 + 0.15 * (0.5 + 0.5 * std::sin(2 * kPi * f.beats * 0.5))), 0.0, 1.0);
    const scene::Color mark = f.col("markColor");

    // The minimum of 1.5 keeps the frame visible at small sizes: s = 70 would give 1.26, while s =
    // 130 gives 2.34. The inner brackets take 0.8 of the result, so they stay thinner than the
    // frame.
    const double w = num::max(0.018 * s, 1.5);
    stroke(scene, at_alpha(mark, 0.6 * B), w, rounded(x, y, x + s, y + s, 0.1 * s));
    brackets(scene, at_alpha(mark, 0.4 * B), x + 0.16 * s, y + 0.16 * s, x + 0.84 * s, y + 0.84 * s, 0.14 * s,
             0.8 * w);
    const double fs = f32(0.2 * s);
    put_text(scene, f, mm_ss(ctx.t), look(fs, 0.06), Center, x + 0.5 * s, y + 0.5 * s - 0.62 * fs,
             at_alpha(f.col("textColor"), B));
}

// ---- Uptime chip ---------------------------------------------------------------------------

void draw_uptime_chip(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double g = unit(f, 16);
    const auto at = f.box(3.4 * g, g);
    const double x = at.x, y = at.y;
    const scene::Color ring = f.col("ringColor");

    fill(scene, at_alpha(f.col("chipColor"), 0.82), rounded(x, y, x + 3.4 * g, y + g, 0.5 * g));
    const double cx = x + 0.52 * g, cy = y + 0.5 * g, r = 0.3 * g, w = num::max(0.04 * g, 1.5);
    // A faint full circle is the track; the bright arc is stroked over it with the same radius and
    // width, so the elapsed part remains readable.
    stroke(scene, at_alpha(ring, 0.22), w, scene::Circle{{cx, cy}, r});
    // The remaining fraction, clockwise from the top.
    const double rest = 1 - f.p;
    // At the very end the arc would shrink to a speck, so it is dropped once 0.2% or less remains
    // and only the faint track is left.
    if (rest > 0.002) {
        // The segment count shrinks with the arc, so each chord covers at most 1/48 of a turn and
        // the curve looks equally smooth at any length. A quarter remaining gives 12 segments of
        // 7.5 degrees. The minimum of one also protects the division by k below.
        const std::uint32_t k = num::max(num::sat<std::uint32_t>(std::ceil(48 * rest)), 1u);
        std::vector<scene::Point> arc;
        // The loop includes i = k, so k segments get k + 1 points and the last one lands exactly
        // on the remaining fraction.
        for (std::uint32_t i = 0; i <= k; ++i) arc.push_back(polar(cx, cy, r, -kPi / 2 + 2 * kPi * rest * i / k));
        // The path is left open; closing it would draw a chord from the arc's end back to the top.
        stroke(scene, ring, w, polyline(arc, false));
    }
    disc(scene, ring, cx, cy, 0.16 * g * (1 + 0.2 * f.pulse(5)));
    const double fs = f32(0.42 * g);
    put_text(scene, f, mm_ss(ctx.t), look(fs, 0.04), Left, cx + r + 0.24 * g, cy - 0.64 * fs, f.col("textColor"));
}

// ---- Signal bars ---------------------------------------------------------------------------

void draw_signal_bars(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double l = unit(f, 20);
    // The extra 0.4 l below the bars is the text row. Bars are measured from y + l rather than
    // from the box's bottom, so they keep their size whether or not the text is shown.
    const auto at = f.box(l, f.show_text ? 1.4 * l : l);
    const double x = at.x, y = at.y;
    // One, two, then three bars through each beat; φ < 1 never lights the fourth.
    const double lit = num::clamp(std::floor(3 * f.phase + 1), 1.0, 4.0);
    // The lit bars flash at the beat and settle quickly: opacity is 1 at phase 0 and already about
    // 0.86 at phase 0.5, because of the fourth power.
    const scene::Color on = at_alpha(f.col("barColor"), 0.85 + 0.15 * std::pow(1 - f.phase, 4));
    const scene::Color off = at_alpha(f.col("dimColor"), 0.8);
    const double b = 0.18 * l;
    // Heights rise in steps of 0.24 l. With a pitch of 0.27 l and a width of 0.18 l, the fourth
    // bar ends at 0.99 l, just inside the box.
    const double heights[] = {0.28 * l, 0.52 * l, 0.76 * l, l};
    for (int i = 0; i < 4; ++i) {
        const double xi = x + 0.27 * l * i;
        fill(scene, lit > i ? on : off, rounded(xi, y + l - heights[i], xi + b, y + l, 0.25 * b));
    }
    if (f.show_text)
        put_text(scene, f, mm_ss(ctx.t), look(f32(0.26 * l), 0.05), Left, x, y + l + 0.08 * l,
                 at_alpha(f.col("textColor"), 0.85));
}

// ---- Banner slot ---------------------------------------------------------------------------

void draw_banner_slot(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double h = unit(f, 20), W = f.W;
    // Its own margins, not the position rule; only the exact "top" lifts it.
    const bool top = f.str("edge") == "top";
    // Margins are 5% of each canvas dimension. The bottom case also subtracts the banner's own
    // height, because y0 is its upper edge in both cases.
    const double mx = 0.05 * W, my = 0.05 * f.H, y0 = top ? my : f.H - my - h;
    const scene::Color accent = f.col("accentColor"), ink = f.col("textColor");

    fill(scene, at_alpha(f.col("bannerColor"), 0.8), scene::Rect{mx, y0, mx + 0.5 * W, y0 + h});
    // Painted over the banner's left end. Its width depends on the height, not the canvas, and the
    // clock is centred at 1.2 h, the block's middle.
    fill(scene, accent, scene::Rect{mx, y0, mx + 2.4 * h, y0 + h});
    const double fs = f32(0.4 * h);
    put_text(scene, f, mm_ss(ctx.t), look(fs, 0.05), Center, mx + 1.2 * h, y0 + 0.5 * h - 0.64 * fs, kInk);
    put_text(scene, f, "LIVE", {0.9 * fs, 0.12 * fs, true}, Left, mx + 2.4 * h + 0.4 * h, y0 + 0.5 * h - 0.64 * fs,
             at_alpha(ink, first_half(ctx) ? 1 : 0.6));
    // The progress sliver lies on the side nearest the canvas edge: the banner's top when it is at
    // the top, otherwise its base.
    const double ys = top ? my : y0 + h - 0.05 * h;
    fill(scene, at_alpha(ink, 0.15), scene::Rect{mx, ys, mx + 0.5 * W, ys + 0.05 * h});
    // Drawn after the faint track and the accent block so it covers both. On a 1920-wide canvas
    // the banner is 960 wide, and progress of 0.25 fills 240 of it.
    fill(scene, accent, scene::Rect{mx, ys, mx + 0.5 * W * f.p, ys + 0.05 * h});
}

// ---- Slate corner --------------------------------------------------------------------------

void draw_slate_corner(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double g = unit(f, 50), h = 0.46 * g;
    const auto at = f.box(g, h);
    // The text edges xl and xr are inset by 1.2 times the bracket arm, so both rows start and end
    // clear of the corners.
    const double x = at.x, y = at.y, a = 0.12 * g, xl = x + 1.2 * a, xr = x + g - 1.2 * a;
    const scene::Color rule = f.col("lineColor"), value = f.col("textColor"), label = f.col("dimColor");

    brackets(scene, rule, x, y, x + g, y + h, a, num::max(0.012 * g, 1.3));
    // The hairline's opacity swings between 0.4 and 0.7, one full cycle every two beats.
    const double breath = 0.4 + 0.3 * (0.5 + 0.5 * std::sin(2 * kPi * f.beats * 0.5));
    line(scene, at_alpha(rule, breath), 1, xl, y + 0.5 * h, xr, y + 0.5 * h);

    const double fm = f32(0.42 * h);
    const TextLook label_look{0.7 * fm, 0.08 * fm, true};
    // The values are sized once for the song's widest (the whole length
    // remaining) to end clear of the labels beside them.
    const double labels = f.lay_out("REM", text::Align::Start, label_look.size, 1, label_look.spacing, f.W, true).width;
    // The minus sign is part of the measured string because the lower row shows it. At g = 150 the
    // rows are 106.8 wide, and what is left after the REM label and a gap of about 5.8 is the room
    // for a value.
    const auto fit = fitted_time(ctx.fonts, minus(mm_ss(ctx.duration)),
                                 {f.str("font"), text::Align::Start, fm, 1, 0.05 * fm, f.W}, xr - xl - labels - 0.2 * fm);
    // Both rows use this one look. Since it depends on the duration and not the current time, the
    // digits do not change size as the song plays.
    const TextLook value_look{fit.size, fit.letter_spacing};
    put_text(scene, f, "TC", label_look, Left, xl, y + 0.12 * h, label);
    put_text(scene, f, mm_ss(ctx.t), value_look, Right, xr, y + 0.1 * h, value);
    put_text(scene, f, "REM", label_look, Left, xl, y + 0.5 * h + 0.06 * h, label);
    put_text(scene, f, minus(mm_ss(remaining(ctx.t, ctx.duration))), value_look, Right, xr, y + 0.5 * h + 0.04 * h,
             at_alpha(value, 0.85));
}

// ---- Pulse ring bug ------------------------------------------------------------------------

void draw_pulse_ring_bug(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 16);
    const auto at = f.box(f.show_text ? 3.6 * s : s, s);
    // The ripples grow from the bug's resting radius, 0.16 s, to 0.5 s, which is exactly the edge
    // of the square part of the box.
    const double cx = at.x + 0.5 * s, cy = at.y + 0.5 * s, u = 0.16 * s;
    const scene::Color bug = f.col("bugColor"), ripple = f.col("ringColor");

    // Two ripples half a beat apart, each growing and fading over one beat.
    for (const double w : {f.phase, fract(f.phase + 0.5)}) {
        // At phase 0.25 the ripples have w = 0.25 and 0.75: one at radius 0.245 s with opacity
        // 0.45, the other at 0.415 s with opacity 0.15. Nearly faded rings, at 0.02 or below, are
        // not stroked.
        const double a = num::clamp(0.6 * (1 - w), 0.0, 1.0);
        if (a > 0.02)
            stroke(scene, at_alpha(ripple, a), num::max(0.02 * s, 1.2), scene::Circle{{cx, cy}, u + 0.34 * s * w});
    }
    // Glow and bug are painted after the ripples, so each ring appears to emerge from beneath the
    // bug.
    disc(scene, radial(cx, cy, 3 * u, {{0.0f, at_alpha(bug, 0.5)}, {1.0f, at_alpha(bug, 0)}}), cx, cy, 3 * u);
    disc(scene, bug, cx, cy, u * (1 + 0.25 * f.pulse(5)));
    if (f.show_text) {
        const double fs = f32(0.4 * s);
        // The text starts 0.7 s from the centre, beyond the 0.5 s that the widest ripple reaches.
        put_text(scene, f, mm_ss(ctx.t), look(fs, 0.04), Left, cx + 0.5 * s + 0.2 * s, cy - 0.64 * fs,
                 f.col("textColor"));
    }
}

// ---- Mono uptime ---------------------------------------------------------------------------

void draw_mono_uptime(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double g = unit(f, 12);
    const bool show_dot = flag(ctx.config, "showDot");
    // The 0.7 g added for the dot is the same distance the text is shifted by below. The two must
    // match, or the counter would no longer line up with its box.
    const auto at = f.box(4.6 * g + (show_dot ? 0.7 * g : 0), g);
    const double cy = at.y + 0.5 * g;
    // The dot spans 0.09 g to 0.35 g of its 0.7 g slot, leaving a gap before the digits.
    if (show_dot) disc(scene, at_alpha(f.col("dotColor"), first_half(ctx) ? 0.85 : 0.3), at.x + 0.22 * g, cy, 0.13 * g);
    const double fs = f32(0.85 * g);
    put_text(scene, f, m_ss_cc(ctx.t), look(fs, 0.08), Left, show_dot ? at.x + 0.7 * g : at.x, cy - 0.64 * fs,
             f.col("textColor"));
}

// ---- Stream meter --------------------------------------------------------------------------

void draw_stream_meter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double g = unit(f, 60), h = 0.26 * g;
    const auto at = f.box(g, h);
    // The text size is half the block's height, and the segments start at 0.62 h, below the text
    // row.
    const double x = at.x, y = at.y, K = f32(0.5 * h);
    const scene::Color ink = f.col("textColor"), meter = f.col("meterColor"), empty = at_alpha(f.col("dimColor"), 0.7);

    put_text(scene, f, mm_ss(ctx.t), look(K, 0.05), Left, x, y, ink);
    // A figure in [4500, 6500) that changes once a second.
    const double v = 4500 + 2000 * hash01(5.3 * std::floor(clock_seconds(ctx.t)));
    // The rate is a decorative number hashed from the whole second, not a measurement, so the same
    // second shows the same figure on every render. It is set smaller and fainter than the clock.
    put_text(scene, f, fixed(v, 0, Ties::Even) + " kbps", {0.78 * K, 0.05 * K, true}, Right, x + g, y + 0.1 * K,
             at_alpha(ink, 0.65));

    // The jitter pattern changes every fourth frame.
    const double j = std::floor(ctx.frame / 4.0), q = g / 16;
    for (int i = 0; i < 16; ++i) {
        // Each segment gets its own jitter of up to 0.35 on top of the progress. At p = 0.5,
        // segments 0 to 7 are lit whatever the hash gives, 8 to 12 flicker, and 13 to 15 stay
        // empty. The minimum of 0.05 keeps segment 0, at place 0, lit from the start.
        const double reach = num::clamp(f.p + 0.35 * hash01(j + 7.1 * i), 0.05, 1.0), place = i / 15.0;
        // Colour depends on the segment's fixed place, not on the reach: when lit, 0 to 9 take the
        // meter colour, 10 to 12 are warm and 13 to 15 hot.
        const scene::Color c = place <= reach ? (place > 0.8 ? kHot : place > 0.6 ? kWarm : meter) : empty;
        // Each segment fills 0.7 of its slot; the remaining 0.3 is the gap.
        fill(scene, c, scene::Rect{x + q * i, y + 0.62 * h, x + q * i + 0.7 * q, y + h});
    }
}

// ---- Registration --------------------------------------------------------------------------

namespace {
// Ties each catalogue row to its fields and draw function, and its order is the order members()
// reports. It stands after the draw functions because it needs their names. A new member needs an
// enumerator, a kMeta row, a field table and a row here.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kBug], kBugFields, draw_live_bug},
    {kMeta[kTicker], kTickerFields, draw_ticker_clock},
    {kMeta[kWatermark], kWatermarkFields, draw_watermark_time},
    {kMeta[kUptime], kUptimeFields, draw_uptime_chip},
    {kMeta[kSignal], kSignalFields, draw_signal_bars},
    {kMeta[kBanner], kBannerFields, draw_banner_slot},
    {kMeta[kSlate], kSlateFields, draw_slate_corner},
    {kMeta[kRipple], kRippleFields, draw_pulse_ring_bug},
    {kMeta[kMono], kMonoFields, draw_mono_uptime},
    {kMeta[kStream], kStreamFields, draw_stream_meter},
};
}  // namespace

// The span views an array with static storage, so it stays valid for the whole program and callers
// own nothing.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_live
