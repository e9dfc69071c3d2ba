// What every time visual shares: configuration reads with their fallbacks,
// 8-bit colours, placement by `position`, clock values and texts, the beat
// clock and pulse, the sine hash, text set in a box or centred on a point,
// and the setting rows the members share.
//
// The widget families differ in small ways (the margin, whether a line wider
// than its measure is still centred, how a number with decimals rounds its
// ties); those are parameters here, never copies.
//
//   if (ctx.empty_canvas()) return;
//   const double s = num::max(number(ctx.config, "size"), 40.0);
//   const scene::Point at = place(text(ctx.config, "position"), s, s, ctx.width, ctx.height);
//   const auto clock = lay_out(ctx.fonts, m_ss(ctx.t), {text(ctx.config, "font"), text::Align::Center, 0.1 * s, 1,
//                                                    0.02 * s, s});
//   draw_centred(scene, clock, at.x + s / 2, at.y + s, s, color(ctx.config, "textColor"));
//
// Crossed clamp bounds go through num::clamp (the upper bound wins), so a
// frame is drawn whichever bound a member computes larger.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "component/config_read.h"
#include "component/member.h"
#include "scene/scene.h"
#include "text/text.h"

namespace component::time_visuals {

// ---- Configuration reads ----------------------------------------------------------
// A missing key or a value of another type gives the fallback.

// Any JSON number (unsigned, signed or floating) as a double; otherwise 0.
inline double number(const nlohmann::json& config, std::string_view key) { return config_number(config, key); }
// The string; otherwise empty.
inline std::string_view text(const nlohmann::json& config, std::string_view key) { return config_text(config, key); }
// Only JSON true counts.
inline bool flag(const nlohmann::json& config, std::string_view key) { return config_flag(config, key); }
// The colour parsed from the string, channels byte / 255, alpha 1; opaque
// black when missing, not a string or unparsable.
inline scene::Color color(const nlohmann::json& config, std::string_view key) { return config_color(config, key); }

// A count from a number: rounded half away from zero, at least `lo`, at most
// kMaxCount; NaN gives `lo`.
inline std::uint32_t count(double value, std::uint32_t lo) { return rounded_count(value, lo); }
// The same within a member's own bounds [lo, hi].
inline std::uint32_t count(double value, std::uint32_t lo, std::uint32_t hi) { return rounded_count(value, lo, hi); }

// A number narrowed to single precision, as sizes handed to text layout are,
// for members that place their boxes from that narrowed size. Beyond the
// single range it becomes an infinity of the same sign; NaN stays NaN.
double f32(double x);

// ---- Colours -------------------------------------------------------------------------

// An alpha as n / 255 with n = round(clamp(a, 0, 1) × 255), halves away from zero;
// NaN gives 0.
float qa(double a);
// A channel as n / 255 with n = min(round(c × 255), 255); negative or NaN gives 0.
float q8(float c);
// `c` with 8-bit channels and the alpha qa(a).
scene::Color at_alpha(const scene::Color& c, double a);
// Constant alphas written n/255.
inline scene::Color at_alpha8(const scene::Color& c, int n) { return at_alpha(c, n / 255.0); }
// Opaque mix of two 8-bit colours: per channel round(a + (e − a) × k), halves
// away from zero, kept to 0..255, over 255 (NaN gives 0). Unlike the
// templates' truncating single-precision mix, so k = 0.5 between 0 and 255
// gives 128.
scene::Color mix_rounded(anim::Rgb a, anim::Rgb e, double k);

// ---- Placement -------------------------------------------------------------------------

enum class HAnchor : std::uint8_t { Left, Center, Right };

// The byte tests on a `position` text: ends with "left", else ends with
// "right", else centre; case-sensitive.
HAnchor h_anchor(std::string_view position);
// Begins with "top".
bool is_top(std::string_view position);

// Top-left corner of a w × h box placed by `position` with the margin
// margin_frac × width on both axes (0.04 in most families, 0.05 in some).
// Anything unrecognised (the empty text too) is bottom centre. Nothing keeps
// the box inside the frame.
scene::Point place(std::string_view position, double w, double h, double width, double height,
                   double margin_frac = 0.04);

// The margin of the print-typography widgets, wider than the usual 0.04.
inline constexpr double kEditorialMargin = 0.05;

// ---- Clock values -----------------------------------------------------------------------

// v when finite and above 0, else 0.
double clock_seconds(double v);

// A clock value split for display: whole seconds s = floor(clock seconds) as
// a signed 64-bit integer (saturating), minutes s div 60 (never wrapped into
// hours), seconds s mod 60, hundredths of the fraction (0..99); hours split
// for the formats that have an hours field.
struct ClockParts {
    std::int64_t whole = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t hundredths = 0;
    std::int64_t hours = 0;          // whole div 3600
    std::int64_t hour_minutes = 0;   // (whole mod 3600) div 60
};
ClockParts clock_parts(double v);

// round(clamp(progress, 0, 1) × 100), halves away from zero.
std::int64_t percent(double progress);

// max(duration − t, 0), NaN counting as 0.
double remaining(double t, double duration);

// "{}:{:02}" (3:07, 75:03)
std::string m_ss(double v);
// "{:02}:{:02}" (03:07, 100:00)
std::string mm_ss(double v);
// "{}:{:02}.{:02}" (3:07.42)
std::string m_ss_cc(double v);
// "{}:{:02}:{:02}" (1:02:03)
std::string h_mm_ss(double v);
// "{} / {}", or "{}  /  {}" with two blanks on each side when `wide`.
std::string pair(std::string_view a, std::string_view b, bool wide);
// "-{}"
std::string minus(std::string_view text);
// "{}%   {} / {}": the percent, three blanks, then elapsed / total m:ss.
std::string percent_and_times(double progress, double t, double duration);

// How a number printed with decimals ("{:.1}") settles an exact tie.
enum class Ties : std::uint8_t { AwayFromZero, Even };
// Fixed notation with `decimals` digits, rounding the exact binary value.
std::string fixed(double x, int decimals, Ties ties = Ties::AwayFromZero);

// What pads a number printed with a width: zeros after any sign ("{:05}",
// "{:04.0}"), or blanks before it, right-aligned ("{:>5.1}").
enum class Fill : std::uint8_t { Zeros, Blanks };
// A whole number padded to at least `width` characters: "{:05}" is
// padded(v, 5), "{:>3}" padded(v, 3, Fill::Blanks).
std::string padded(std::int64_t v, int width, Fill fill = Fill::Zeros);
// fixed() padded to at least `width` characters: "{:04.0}" is
// fixed(x, 0, Ties::Even, 4, Fill::Zeros), "{:>5.1}" fixed(x, 1, Ties::Even, 5, Fill::Blanks).
std::string fixed(double x, int decimals, Ties ties, int width, Fill fill);

// The film and camera timecode "{:02}:{:02}:{:02}:{:02}" of a whole number
// of frames at f = max(fps, 1) frames a second: hours (all their digits past
// 99), minutes, seconds, and the frames past the second. Counted in whole
// frames, as the frames of a second read back from seconds in floating point
// would skip or repeat one; a negative count reads as 0.
std::string fmt_tc(std::int64_t frames, std::uint32_t fps);
// Seconds are no frame count: a caller holding a time counts its frames first.
template <std::floating_point Seconds>
std::string fmt_tc(Seconds, std::uint32_t) = delete;
// The frames drawn before this one (its index) and those left in the song
// after it: its length in frames, round(duration × fps), less the index, at
// least 0.
std::int64_t elapsed_frames(const DrawCtx& ctx);
std::int64_t remaining_frames(const DrawCtx& ctx);
// The timecode of the frame, and of the frames left.
inline std::string timecode(const DrawCtx& ctx) { return fmt_tc(elapsed_frames(ctx), ctx.fps); }
inline std::string remaining_timecode(const DrawCtx& ctx) { return fmt_tc(remaining_frames(ctx), ctx.fps); }

// ---- Beat clock ---------------------------------------------------------------------------

// max(frames_per_beat, 1), NaN giving 1.
double fpb(float frames_per_beat);
// Beats since frame 0: frame / fpb.
double beats(std::uint32_t frame, float frames_per_beat);
// Period of a pulse every `n` beats: max(frames_per_beat × n, 1).
double pulse_period(float frames_per_beat, double n);
// (1 − fmod(frame, period) / period)^k: 1 on the pulse's first frame, falling
// towards 0 before the next.
double pulse(std::uint32_t frame, double period, double k);
// pulse(frame, pulse_period(fpb, n), k).
double beat_pulse(std::uint32_t frame, float frames_per_beat, double n, double k);

// The beat clock on F = max(frames_per_beat, 1). pulse_period() floors the
// product fpb × n instead, which differs once fpb or n is below 1; members
// that count in beats of F use these.
// fmod(frame, F) / F: 0 on each beat, just below 1 before the next.
double beat_phase(std::uint32_t frame, float frames_per_beat);
// floor(frame / F).
double beat_index(std::uint32_t frame, float frames_per_beat);
// n × F frames: 2F for a blink every other beat, 4F for a bar.
double beat_period(float frames_per_beat, double n);

using component::hash01;
// x − floor(x).
double fract(double x);
// x − trunc(x): the fraction with the sign of x (−0.25 for −0.25, where
// fract gives 0.75).
double frac(double x);

// ---- Text -------------------------------------------------------------------------------------

struct TextStyle {
    std::string_view font;  // font key; unknown or empty gives the default family
    text::Align align = text::Align::Start;
    double size = 0;
    double line_height = 1;
    double letter_spacing = 0;  // pixels
    double max_width = 0;
    bool uppercase = false;
};

text::Layout lay_out(text::FontCtx& fonts, std::string_view s, const TextStyle& style);

// The block's top-left corner at (x, y). Text aligned in a box is a centre-
// aligned layout with the box width as its measure, drawn at the box's left edge.
void draw_text(scene::Scene& scene, const text::Layout& layout, double x, double y, const scene::Color& color);
// The block under a full transform (a shear, a scale about a point).
void draw_text(scene::Scene& scene, const text::Layout& layout, const scene::Affine& transform,
               const scene::Color& color);

// Whether a line wider than its measure is still centred on the point (the
// clock family) or stays at the left of the measure (the screen family).
enum class WideLine : std::uint8_t { Centred, AtStart };

// Left edge of the translation that centres a centre-aligned layout of measure
// `max_width` on x = c: c − max_width / 2, or, for a line wider than its
// measure and WideLine::Centred, c − its width / 2.
double centred_x(const text::Layout& layout, double c, double max_width, WideLine wide = WideLine::Centred);

// Left edge of the translation that ends an end-aligned layout of measure
// `max_width` at x = e.
inline double ended_x(double e, double max_width) { return e - max_width; }

// A centre-aligned layout drawn centred on x = c with its top at y.
void draw_centred(scene::Scene& scene, const text::Layout& layout, double c, double y, double max_width,
                  const scene::Color& color, WideLine wide = WideLine::Centred);

// Left edge of the translation that centres a start-aligned layout on x = c:
// its line begins at the translation, so c − its width / 2.
inline double start_centred_x(const text::Layout& layout, double c) { return c - layout.width / 2.0; }

// Left edge of the translation that puts the visible line of a centre-aligned
// layout of measure `max_width` at x = left ("its box at (left, y)"): the
// line is centred on left + its width / 2; one wider than its measure stays
// at the translation.
inline double boxed_x(const text::Layout& layout, double left, double max_width) {
    return centred_x(layout, left + layout.width / 2.0, max_width, WideLine::Centred);
}

// ---- Keeping the time readable ------------------------------------------------------------------

// `style` as it is when `s` set in it on one row is at most `room` wide;
// otherwise the same style at the size (its letter spacing shrinking with it)
// at which the row fits. The row is measured unwrapped, whatever the style's
// measure; a text that fits keeps its layout to the pixel.
TextStyle fitted(text::FontCtx& fonts, std::string_view s, TextStyle style, double room);

// `s` with each of its digits replaced by the digit of `style`'s font that is
// widest: as wide as any text of the same characters can be.
std::string widest_digits(text::FontCtx& fonts, std::string_view s, const TextStyle& style);

// How a widget sets its time so that it fits its device on every frame of
// the song: `longest` is the widest text the song will show in the widget's
// format (its time at the song's length, "100.0%", a counter's every digit,
// the remaining time at the start), `room` the width the device leaves at its
// smallest. The style is fitted to `longest` with its every digit at its
// widest, so no later time is wider; a short song keeps the style as it is.
//
//   const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration), {font, Align::Center, z, 1, 0, W}, 0.8 * r);
TextStyle fitted_time(text::FontCtx& fonts, std::string_view longest, const TextStyle& style, double room);
// The width on one row of `longest` with its every digit at its widest: the
// room the widest time of the song takes in `style`.
double widest_time_width(text::FontCtx& fonts, std::string_view longest, const TextStyle& style);

// The top of a block [x0, x1] × [y, y + height] moved up or down the least
// so that it keeps `gap` clear of every row of the lyric drawn under it,
// within the frame's height; y when it already is clear, or when no place
// in the frame is.
double clear_of_lyric(double y, double height, double x0, double x1, double gap, double frame_height);

// The centre of a span `width` wide near c, moved the least so that the span
// lies within [lo, hi]; a span wider than that is centred in it.
double kept_within(double c, double width, double lo, double hi);

// ---- Drawing ------------------------------------------------------------------------------------

// Non-zero fill / round-capped stroke with the identity transform, no brush transform.
void fill(scene::Scene& scene, const scene::Brush& brush, const scene::Shape& shape);
void stroke(scene::Scene& scene, const scene::Brush& brush, double width, const scene::Shape& shape);
// The same under a transform (the shape is given in its own coordinates).
void fill_under(scene::Scene& scene, const scene::Affine& t, const scene::Brush& brush, const scene::Shape& shape);
void stroke_under(scene::Scene& scene, const scene::Affine& t, const scene::Brush& brush, double width,
                  const scene::Shape& shape);
// A line from (x0, y0) to (x1, y1).
void line(scene::Scene& scene, const scene::Brush& brush, double width, double x0, double y0, double x1, double y1);
// A disc.
void disc(scene::Scene& scene, const scene::Brush& brush, double cx, double cy, double r);
// A radial gradient from radius 0 at (cx, cy) to `r`.
scene::Brush radial(double cx, double cy, double r, scene::ColorStops stops);
// A linear gradient between two points.
scene::Brush linear(double x0, double y0, double x1, double y1, scene::ColorStops stops);
// A clip layer, normal blend, opacity 1, the clip under `transform`; pop with scene.pop_layer().
void push_clip(scene::Scene& scene, const scene::Shape& clip,
               const scene::Affine& transform = scene::Affine::identity());
// The point at angle `a` on the circle (cx, cy, radius).
scene::Point polar(double cx, double cy, double radius, double a);
// A stroke along angle `a` from radius r0 to r1.
void radial_line(scene::Scene& scene, const scene::Color& c, double width, double cx, double cy, double r0, double r1,
                 double a);
// n + 1 points on the circle at the angles a0 + (a1 − a0) × i / n, i = 0 … n;
// n is raised to 1 and capped at kMaxCount.
std::vector<scene::Point> arc_points(double cx, double cy, double r, double a0, double a1, std::uint32_t n);
// A path through `points`: a move to the first, a line to each other one,
// closed when asked. No points give an empty path.
scene::Path polyline(std::span<const scene::Point> points, bool closed);
// Corner radius `r` limited to half the rectangle's shorter side (and to 0).
scene::RoundedRect rounded(double x0, double y0, double x1, double y1, double r);
// Four corner marks on the rectangle (x0, y0)-(x1, y1): at each corner two
// strokes of length `arm` along its edges, corners in the order top-left,
// top-right, bottom-left, bottom-right, the horizontal arm first.
void brackets(scene::Scene& scene, const scene::Color& c, double x0, double y0, double x1, double y1, double arm,
              double width);
// An arc stroked as the polyline of arc_points(cx, cy, r, a0, a1, segments)
// in a solid colour; nothing when r or width is not above 0. With a0 = a1 it
// is a zero-length path that the round caps show as a dot.
void arc_stroke(scene::Scene& scene, std::uint32_t segments, const scene::Color& c, double cx, double cy, double r,
                double a0, double a1, double width);
// A circular arc from `start` to `end` stroked with arc_stroke() at 64
// segments per full turn, kept to 2 .. 96 segments; nothing when the radius
// or the width is not above 0.
void arc(scene::Scene& scene, const scene::Color& c, double cx, double cy, double radius, double start, double end,
         double width);
// A closed path through the points: polyline(points, true) of a list written in place.
scene::Path polygon(std::initializer_list<scene::Point> points);

// ---- Frame values ------------------------------------------------------------------------

// What a screen-and-show draw reads from its context, under the names the
// widgets use: the canvas as doubles, the clamped progress, the beat clock on
// F, and the configuration reads.
struct FrameValues {
    const DrawCtx& ctx;
    double W, H;
    double p;      // progress clamped to [0, 1]
    double F;      // max(frames_per_beat, 1)
    double phase;  // beat phase
    double beats;  // frame / F
    bool show_text;

    explicit FrameValues(const DrawCtx& c);

    double num(std::string_view key) const { return number(ctx.config, key); }
    scene::Color col(std::string_view key) const { return color(ctx.config, key); }
    std::string_view str(std::string_view key) const { return text(ctx.config, key); }
    // The beat pulse with exponent k: (1 − phase)^k.
    double pulse(double k) const;
    // The box placed by `position` with the margin margin_frac × W.
    scene::Point box(double w, double h, double margin_frac = 0.04) const;
    // A text laid out with the font key under `font_key`.
    text::Layout lay_out(std::string_view s, text::Align align, double size, double line_height, double spacing,
                         double max_width, bool uppercase = false, std::string_view font_key = "font") const;
};

// How a one-line text of the screen-and-show packs is set: its size, its
// letter spacing in pixels, and whether it is uppercased first.
struct TextLook {
    double size = 0;
    double spacing = 0;
    bool uppercase = false;
};

// A text laid out with the font under "font", line height 1 and measure W,
// drawn with its top at y and its left edge at x (Left), its right edge at x
// (Right: x minus the layout's width), or centred on x (Center: laid out
// centred and drawn at x − W / 2). Returns the layout's width.
double put_text(scene::Scene& scene, const FrameValues& f, std::string_view s, const TextLook& look, HAnchor anchor,
                double x, double y, const scene::Color& color);

// A text laid out with the font under "font", line height 1, aligned by
// `align` within the measure `max_width`, its layout's top-left corner drawn
// at (x, y): an end-aligned text so ends at x + max_width and a centred one
// is centred on x + max_width / 2. Returns the layout's width.
double put_text_in(scene::Scene& scene, const FrameValues& f, std::string_view s, const TextLook& look,
                   text::Align align, double max_width, double x, double y, const scene::Color& color);

// ---- Setting rows ---------------------------------------------------------------------------

// The six positions with their labels.
inline constexpr ::schema::Choice kPositionChoices[] = {
    {"bottom-left", "Bottom left"}, {"bottom-right", "Bottom right"}, {"bottom-center", "Bottom center"},
    {"top-left", "Top left"},       {"top-right", "Top right"},       {"top-center", "Top center"},
};

constexpr FieldRow position_row(std::string_view def) {
    return select_row("position", "Position", def, kPositionChoices, "Layout");
}
constexpr FieldRow show_text_row(std::string_view label = "Show timecode") {
    return toggle_row("showText", label, true);
}

}  // namespace component::time_visuals
