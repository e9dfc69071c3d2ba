/*
 * Implements the helpers the time visuals draw with: 8-bit colours, box placement, clock texts,
 * beat pulses, text fitting and thin wrappers over the scene calls. The functions keep no state
 * between calls; a draw passes in its context, and FrameValues gathers the values derived from it
 * once per construction. Clock texts go through clock_parts() and pad(), pulses through a period
 * of at least 1 frame, and shapes end in fill() or stroke(). Many comparisons are written negated,
 * as in !(r > 0), so that NaN takes the same branch as an out-of-range value.
 */
#include "component/time_visuals/conventions.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "anim/color.h"
#include "component/lyric_area.h"
#include "util/fraction.h"
#include "util/numeric.h"

namespace component::time_visuals {

namespace {

// `s` padded to `width` characters: zeros after a leading "-", or blanks before it.
std::string pad(std::string s, int width, Fill fill) {
    // Clamped before the conversion, since a negative width would turn into a huge unsigned one.
    const std::size_t w = static_cast<std::size_t>(num::clamp(width, 0, 64));
    // The width is a minimum: longer texts pass through uncut.
    if (s.size() >= w) return s;
    // "-5" at width 4 becomes "-005" with zeros but "  -5" with blanks, because only zeros go
    // behind the sign.
    const std::size_t at = fill == Fill::Zeros && !s.empty() && s[0] == '-' ? 1 : 0;
    s.insert(at, w - s.size(), fill == Fill::Zeros ? '0' : ' ');
    return s;
}

// "{:02}": at least two digits, zero-padded after any sign.
std::string pad2(std::int64_t v) { return pad(std::to_string(v), 2, Fill::Zeros); }

}  // namespace

// ---- Colours -------------------------------------------------------------------------

float qa(double a) {
    if (std::isnan(a)) return 0;
    // An alpha of 0.12 gives 30.6, rounded to 31, so the result is 31 / 255.
    return static_cast<float>(num::round_to<int>(num::clamp(a, 0.0, 1.0) * 255)) / 255.0f;
}

float q8(float c) {
    // The negated test also catches NaN before it reaches the rounding.
    if (!(c > 0)) return 0;
    return static_cast<float>(num::min(num::round_to<int>(c * 255.0f), 255)) / 255.0f;
}

scene::Color at_alpha(const scene::Color& c, double a) { return {q8(c.r), q8(c.g), q8(c.b), qa(a)}; }

scene::Color mix_rounded(anim::Rgb a, anim::Rgb e, double k) {
    const auto channel = [k](std::uint8_t from, std::uint8_t to) {
        // The bytes promote to int, so to − from may be negative: from 200 to 100 at k = 0.25
        // gives 175.
        return static_cast<std::uint8_t>(num::clamp(num::round_to<int>(from + (to - from) * k), 0, 255));
    };
    return scene::Color::rgb8(channel(a.r, e.r), channel(a.g, e.g), channel(a.b, e.b));
}

double f32(double x) {
    // Converting a finite double beyond float's range is undefined in C++, so the infinity is
    // chosen before the cast.
    if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<double>::infinity(), x);
    return static_cast<float>(x);
}

// ---- Placement -------------------------------------------------------------------------

HAnchor h_anchor(std::string_view position) {
    if (position.ends_with("left")) return HAnchor::Left;
    if (position.ends_with("right")) return HAnchor::Right;
    return HAnchor::Center;
}

bool is_top(std::string_view position) { return position.starts_with("top"); }

scene::Point place(std::string_view position, double w, double h, double width, double height, double margin_frac) {
    // Both margins come from the width, so the box sits equally far from the side and from the top
    // or bottom: 76.8 on a frame 1920 wide, whatever its height.
    const double m = margin_frac * width;
    double x = (width - w) / 2;
    switch (h_anchor(position)) {
        case HAnchor::Left: x = m; break;
        case HAnchor::Right: x = width - m - w; break;
        case HAnchor::Center: break;
    }
    const double y = is_top(position) ? m : height - m - h;
    return {x, y};
}

// ---- Clock values -----------------------------------------------------------------------

double clock_seconds(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

ClockParts clock_parts(double v) {
    const double c = clock_seconds(v);
    const double whole = std::floor(c);
    ClockParts p;
    // The other whole-number fields derive from this saturated value, so they agree with each
    // other even for a huge input. For 4503 seconds, minutes is 75 and seconds 3, while hours is 1
    // and hour_minutes 15.
    p.whole = num::sat<std::int64_t>(whole);
    p.minutes = p.whole / 60;
    p.seconds = p.whole % 60;
    // The cap keeps the field at two digits whatever the multiplication rounds to. An input of
    // 75.5 gives 50.
    p.hundredths = num::min(num::sat<std::int64_t>(std::floor((c - whole) * 100)), std::int64_t{99});
    p.hours = p.whole / 3600;
    p.hour_minutes = (p.whole % 3600) / 60;
    return p;
}

std::int64_t percent(double progress) {
    // Because it rounds, 100 is reached shortly before the end: progress 0.996 already gives 100.
    return num::round_to<std::int64_t>(num::clamp(progress, 0.0, 1.0) * 100);
}

double remaining(double t, double duration) { return num::max(duration - t, 0.0); }

std::string m_ss(double v) {
    const auto p = clock_parts(v);
    return std::to_string(p.minutes) + ":" + pad2(p.seconds);
}

std::string mm_ss(double v) {
    const auto p = clock_parts(v);
    return pad2(p.minutes) + ":" + pad2(p.seconds);
}

std::string m_ss_cc(double v) {
    const auto p = clock_parts(v);
    return std::to_string(p.minutes) + ":" + pad2(p.seconds) + "." + pad2(p.hundredths);
}

std::string h_mm_ss(double v) {
    const auto p = clock_parts(v);
    return std::to_string(p.hours) + ":" + pad2(p.hour_minutes) + ":" + pad2(p.seconds);
}

std::string pair(std::string_view a, std::string_view b, bool wide) {
    std::string out(a);
    out += wide ? "  /  " : " / ";
    out += b;
    return out;
}

std::string minus(std::string_view text) { return "-" + std::string(text); }

std::string percent_and_times(double progress, double t, double duration) {
    return std::to_string(percent(progress)) + "%   " + pair(m_ss(t), m_ss(duration), false);
}

std::string fixed(double x, int decimals, Ties ties) {
    // Only finite values with Ties::Even go on to snprintf below. There 0.25 with one decimal
    // prints as "0.2", where AwayFromZero gives "0.3".
    if (ties == Ties::AwayFromZero || !std::isfinite(x)) return num::fixed(x, decimals);
    // printf rounds the exact binary value correctly, ties to even.
    char buf[400];
    // The largest double has 309 digits before the point; with a sign, the point, 30 decimals and
    // the terminator that is 342 characters, so the 400 in buf suffice.
    std::snprintf(buf, sizeof buf, "%.*f", num::clamp(decimals, 0, 30), x);
    return buf;
}

std::string padded(std::int64_t v, int width, Fill fill) { return pad(std::to_string(v), width, fill); }

// The number is rounded first and padded afterwards: −2.5 with no decimals, ties to even, width 4
// and zeros becomes "-2", then "-002".
std::string fixed(double x, int decimals, Ties ties, int width, Fill fill) {
    // Zeros never pad an infinity or NaN.
    return pad(fixed(x, decimals, ties), width, std::isfinite(x) ? fill : Fill::Blanks);
}

std::string fmt_tc(std::int64_t frames, std::uint32_t fps) {
    // The rate is raised to 1 because it divides below.
    const std::int64_t f = num::max<std::int64_t>(fps, 1), n = num::max<std::int64_t>(frames, 0);
    const std::int64_t s = n / f;
    // At 24 frames a second, 90061 frames are 3752 whole seconds and 13 frames, which prints as
    // "01:02:32:13".
    return pad2(s / 3600) + ":" + pad2(s % 3600 / 60) + ":" + pad2(s % 60) + ":" + pad2(n % f);
}

std::int64_t elapsed_frames(const DrawCtx& ctx) { return ctx.frame; }

std::int64_t remaining_frames(const DrawCtx& ctx) {
    // The length is a whole number of frames over the rate; rounding reads it back.
    const auto total = num::round_to<std::int64_t>(num::max(ctx.duration, 0.0) * num::max(ctx.fps, 1u));
    // The total is signed, so a frame past the end gives a negative difference, which is raised to
    // 0.
    return num::max<std::int64_t>(total - ctx.frame, 0);
}

// ---- Beat clock ---------------------------------------------------------------------------

double fpb(float frames_per_beat) { return num::max(static_cast<double>(frames_per_beat), 1.0); }

double beats(std::uint32_t frame, float frames_per_beat) { return frame / fpb(frames_per_beat); }

// The floor applies to the product: 0.5 frames per beat and n = 4 give 2 here, but 4 from
// beat_period(), which floors the beat first.
double pulse_period(float frames_per_beat, double n) {
    return num::max(static_cast<double>(frames_per_beat) * n, 1.0);
}

// The period must be above 0, as pulse_period() ensures; a zero would make fmod return NaN. With
// period 30, frame 15 and k = 3 the result is 0.125.
double pulse(std::uint32_t frame, double period, double k) {
    return std::pow(1 - std::fmod(static_cast<double>(frame), period) / period, k);
}

double beat_pulse(std::uint32_t frame, float frames_per_beat, double n, double k) {
    return pulse(frame, pulse_period(frames_per_beat, n), k);
}

double beat_phase(std::uint32_t frame, float frames_per_beat) {
    const double F = fpb(frames_per_beat);
    return std::fmod(static_cast<double>(frame), F) / F;
}

double beat_index(std::uint32_t frame, float frames_per_beat) { return std::floor(frame / fpb(frames_per_beat)); }

double beat_period(float frames_per_beat, double n) { return n * fpb(frames_per_beat); }

double fract(double x) { return num::fract(x); }

double frac(double x) { return num::signed_fract(x); }


// ---- Text -------------------------------------------------------------------------------------

text::Layout lay_out(text::FontCtx& fonts, std::string_view s, const TextStyle& style) {
    // Sizes are narrowed to float here, at the one place where these helpers call the layout. An
    // infinite max_width survives the cast, which row_width() relies on.
    return fonts.layout(s, style.font, style.uppercase, style.align, static_cast<float>(style.size),
                        static_cast<float>(style.line_height), static_cast<float>(style.letter_spacing),
                        static_cast<float>(style.max_width));
}

void draw_text(scene::Scene& scene, const text::Layout& layout, double x, double y, const scene::Color& color) {
    text::draw(scene, layout, scene::Affine::translate(x, y), color);
}

void draw_text(scene::Scene& scene, const text::Layout& layout, const scene::Affine& transform,
               const scene::Color& color) {
    text::draw(scene, layout, transform, color);
}

double centred_x(const text::Layout& layout, double c, double max_width, WideLine wide) {
    if (wide == WideLine::Centred && layout.width > max_width) return c - layout.width / 2.0;
    return c - max_width / 2;
}

void draw_centred(scene::Scene& scene, const text::Layout& layout, double c, double y, double max_width,
                  const scene::Color& color, WideLine wide) {
    draw_text(scene, layout, centred_x(layout, c, max_width, wide), y, color);
}

// ---- Frame values ------------------------------------------------------------------------

FrameValues::FrameValues(const DrawCtx& c)
    : ctx(c),
      W(c.width),
      H(c.height),
      p(num::clamp(c.progress, 0.0, 1.0)),
      F(fpb(c.frames_per_beat)),
      phase(beat_phase(c.frame, c.frames_per_beat)),
      beats(time_visuals::beats(c.frame, c.frames_per_beat)),
      show_text(flag(c.config, "showText")) {}

// Works on the stored phase, whose period is F, so it matches beat_pulse() with n = 1.
double FrameValues::pulse(double k) const { return std::pow(1 - phase, k); }

scene::Point FrameValues::box(double w, double h, double margin_frac) const {
    return place(str("position"), w, h, W, H, margin_frac);
}

text::Layout FrameValues::lay_out(std::string_view s, text::Align align, double size, double line_height,
                                  double spacing, double max_width, bool uppercase, std::string_view font_key) const {
    return time_visuals::lay_out(ctx.fonts, s,
                                 {str(font_key), align, size, line_height, spacing, max_width, uppercase});
}

double put_text(scene::Scene& scene, const FrameValues& f, std::string_view s, const TextLook& look, HAnchor anchor,
                double x, double y, const scene::Color& color) {
    // Right also uses a start-aligned layout; its width is known only after layout and is then
    // subtracted from x. Centre relies on the measure W instead, so its box begins W / 2 left of
    // x.
    const auto align = anchor == HAnchor::Center ? text::Align::Center : text::Align::Start;
    const auto layout = f.lay_out(s, align, look.size, 1, look.spacing, f.W, look.uppercase);
    double left = x;
    if (anchor == HAnchor::Right) left = x - layout.width;
    if (anchor == HAnchor::Center) left = x - f.W / 2;
    draw_text(scene, layout, left, y, color);
    return layout.width;
}

double put_text_in(scene::Scene& scene, const FrameValues& f, std::string_view s, const TextLook& look,
                   text::Align align, double max_width, double x, double y, const scene::Color& color) {
    const auto layout = f.lay_out(s, align, look.size, 1, look.spacing, max_width, look.uppercase);
    draw_text(scene, layout, x, y, color);
    return layout.width;
}

// ---- Keeping the time readable ------------------------------------------------------------------

namespace {

// The width of `s` set in `style` on one row, whatever the style's measure.
double row_width(text::FontCtx& fonts, std::string_view s, TextStyle style) {
    // The style is a copy, so the caller's alignment and measure are untouched. With an unbounded
    // measure the text cannot wrap, and the width is that of the whole row.
    style.align = text::Align::Start;
    style.max_width = std::numeric_limits<float>::infinity();
    return lay_out(fonts, s, style).width;
}

}  // namespace

TextStyle fitted(text::FontCtx& fonts, std::string_view s, TextStyle style, double room) {
    // Widths are nearly proportional to the size; a second pass takes up what
    // rounding left over. A measure never wraps the row being measured.
    for (int pass = 0; pass < 3; ++pass) {
        const double w = row_width(fonts, s, style);
        // Stops once the row fits. A room of 0 or less also stops it, as scaling by that ratio
        // would give a zero or negative size.
        if (!(w > room) || !(room > 0)) break;
        // The first pass uses the plain ratio: size 100 measuring 500 in a room of 400 becomes 80.
        // If that still measures 402, the next pass takes a further 2% off and lands near 78.
        const double k = room / w * (pass == 0 ? 1.0 : 0.98);
        style.size *= k;
        style.letter_spacing *= k;
    }
    return style;
}

std::string widest_digits(text::FontCtx& fonts, std::string_view s, const TextStyle& style) {
    char widest = '0';
    double most = -1;
    for (char d = '0'; d <= '9'; ++d) {
        const double w = row_width(fonts, std::string_view(&d, 1), style);
        // The strict comparison keeps the first of equally wide digits, so in a font whose digits
        // share one width each digit becomes '0'. Punctuation stays as it is: where 8 is widest,
        // "1:07" turns into "8:88".
        if (w > most) most = w, widest = d;
    }
    std::string out(s);
    for (char& c : out)
        if (c >= '0' && c <= '9') c = widest;
    return out;
}

TextStyle fitted_time(text::FontCtx& fonts, std::string_view longest, const TextStyle& style, double room) {
    // The widest-digit text serves only for measuring; the caller sets its real time in the
    // returned style.
    return fitted(fonts, widest_digits(fonts, longest, style), style, room);
}

double widest_time_width(text::FontCtx& fonts, std::string_view longest, const TextStyle& style) {
    return row_width(fonts, widest_digits(fonts, longest, style), style);
}

double clear_of_lyric(double y, double height, double x0, double x1, double gap, double frame_height) {
    // The block is tested with the gap added above and below, not at its sides.
    const auto clear = [&](double top) { return !over_lyric(x0, top - gap, x1, top + height + gap); };
    if (clear(y)) return y;
    double best = y, moved = INFINITY;
    // The nearest clear spot lies against some row, so just above and just below each row are the
    // candidates, and each is tested against the whole lyric again. For a block at y = 500, 100
    // high with gap 10, and a row from 540 to 600, they are 430 and 610; if both are clear, 430
    // wins with a move of 70 against 110.
    for (const scene::Rect& row : lyric_rows())
        for (const double top : {row.y0 - gap - height, row.y1 + gap}) {
            if (!(top >= 0 && top + height <= frame_height) || !clear(top)) continue;
            if (std::fabs(top - y) < moved) best = top, moved = std::fabs(top - y);
        }
    return best;
}

double kept_within(double c, double width, double lo, double hi) {
    // With bounds 0 and 100, a span 40 wide at c = 10 moves to 20, while one 120 wide is centred
    // at 50. The test comes first because the clamp bounds would cross for a span too wide.
    if (!(width <= hi - lo)) return (lo + hi) / 2;
    return num::clamp(c, lo + width / 2, hi - width / 2);
}

// ---- Drawing ------------------------------------------------------------------------------------

void fill(scene::Scene& scene, const scene::Brush& brush, const scene::Shape& shape) {
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), brush, std::nullopt, shape);
}

void stroke(scene::Scene& scene, const scene::Brush& brush, double width, const scene::Shape& shape) {
    scene.stroke(scene::Stroke::make(width), scene::Affine::identity(), brush, std::nullopt, shape);
}

void fill_under(scene::Scene& scene, const scene::Affine& t, const scene::Brush& brush, const scene::Shape& shape) {
    scene.fill(scene::FillRule::NonZero, t, brush, std::nullopt, shape);
}

void stroke_under(scene::Scene& scene, const scene::Affine& t, const scene::Brush& brush, double width,
                  const scene::Shape& shape) {
    scene.stroke(scene::Stroke::make(width), t, brush, std::nullopt, shape);
}

void line(scene::Scene& scene, const scene::Brush& brush, double width, double x0, double y0, double x1, double y1) {
    stroke(scene, brush, width, scene::Line{{x0, y0}, {x1, y1}});
}

void disc(scene::Scene& scene, const scene::Brush& brush, double cx, double cy, double r) {
    fill(scene, brush, scene::Circle{{cx, cy}, r});
}

scene::Brush radial(double cx, double cy, double r, scene::ColorStops stops) {
    return scene::RadialGradient::centered({cx, cy}, static_cast<float>(r), std::move(stops));
}

scene::Brush linear(double x0, double y0, double x1, double y1, scene::ColorStops stops) {
    return scene::LinearGradient{{x0, y0}, {x1, y1}, std::move(stops), scene::Extend::Pad};
}

void push_clip(scene::Scene& scene, const scene::Shape& clip, const scene::Affine& transform) {
    scene.push_layer(scene::BlendMode{}, 1.0f, transform, clip);
}

// y grows downwards in the frame, so increasing angles run clockwise on screen and −π/2 points up.
scene::Point polar(double cx, double cy, double radius, double a) {
    return {cx + radius * std::cos(a), cy + radius * std::sin(a)};
}

void radial_line(scene::Scene& scene, const scene::Color& c, double width, double cx, double cy, double r0, double r1,
                 double a) {
    stroke(scene, c, width, scene::Line{polar(cx, cy, r0, a), polar(cx, cy, r1, a)});
}

std::vector<scene::Point> arc_points(double cx, double cy, double r, double a0, double a1, std::uint32_t n) {
    // n divides below, so 0 has to be raised to 1; the cap bounds the memory reserved.
    n = num::clamp(n, 1u, kMaxCount);
    std::vector<scene::Point> out;
    out.reserve(n + 1);
    for (std::uint32_t i = 0; i <= n; ++i) out.push_back(polar(cx, cy, r, a0 + (a1 - a0) * i / n));
    return out;
}

scene::Path polyline(std::span<const scene::Point> points, bool closed) {
    scene::Path path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            path.move_to(points[i]);
        } else {
            path.line_to(points[i]);
        }
    }
    if (closed && !points.empty()) path.close();
    return path;
}

scene::RoundedRect rounded(double x0, double y0, double x1, double y1, double r) {
    // A bar 100 by 6 with r = 10 gets a radius of 3. The absolute values let the corners come in
    // either order.
    const double half = num::min(std::fabs(x1 - x0), std::fabs(y1 - y0)) / 2;
    return scene::RoundedRect::make({x0, y0, x1, y1}, num::max(num::min(r, half), 0.0));
}

void brackets(scene::Scene& scene, const scene::Color& c, double x0, double y0, double x1, double y1, double arm,
              double width) {
    // The signs of dx and dy point each arm inwards along the rectangle's edges for a positive arm
    // length.
    const struct {
        double x, y, dx, dy;
    } corners[] = {{x0, y0, arm, arm}, {x1, y0, -arm, arm}, {x0, y1, arm, -arm}, {x1, y1, -arm, -arm}};
    for (const auto& k : corners) {
        line(scene, c, width, k.x, k.y, k.x + k.dx, k.y);
        line(scene, c, width, k.x, k.y, k.x, k.y + k.dy);
    }
}

void arc_stroke(scene::Scene& scene, std::uint32_t segments, const scene::Color& c, double cx, double cy, double r,
                double a0, double a1, double width) {
    // Negated so that a NaN radius or width draws nothing either.
    if (!(r > 0) || !(width > 0)) return;
    stroke(scene, c, width, polyline(arc_points(cx, cy, r, a0, a1, segments), false));
}

void arc(scene::Scene& scene, const scene::Color& c, double cx, double cy, double radius, double start, double end,
         double width) {
    // This is the segment count of the arc itself: 16 for a quarter turn, 64 for a full one. The
    // cap of 96 is reached at one and a half turns, after which the segments grow longer.
    const double per_turn = std::ceil(std::fabs(end - start) / (2 * std::numbers::pi) * 64);
    arc_stroke(scene, num::sat<std::uint32_t>(num::clamp(per_turn, 2.0, 96.0)), c, cx, cy, radius, start, end, width);
}

scene::Path polygon(std::initializer_list<scene::Point> points) {
    // The span only views the list, whose array lives until the call ends; the path is complete by
    // then.
    return polyline(std::span<const scene::Point>(points.begin(), points.size()), true);
}

}  // namespace component::time_visuals
