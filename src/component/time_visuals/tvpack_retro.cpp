/*
 * Draws ten retro time displays, each one computed afresh from the frame's DrawCtx, with no state
 * kept between frames. Every draw function gives up on an empty canvas, reads its settings through
 * FrameValues, derives a box from the "size" setting and then paints back to front, so the order
 * of the calls decides what covers what. Song progress f.p moves needles, spools and holes, the
 * beat values drive swings, spins and blinks, and ctx.t supplies the printed time. The tables at
 * the top describe the widgets and their settings, and kMembers ties each description to its
 * settings and its draw function for members() to hand out.
 */
#include "component/time_visuals/tvpack_retro.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_retro {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kCounter, kVu, kCassette, kRadio, kPager, kOdometer, kPunch, kScope, kMetronome, kVinyl };

// Every member's tags: a mood, an energy, then the same three.
constexpr std::string_view kNostalgicMid[] = {"mood:nostalgic", "energy:mid", "format:music", "format:podcast",
                                              "topic:retro"};
constexpr std::string_view kWarmMid[] = {"mood:warm", "energy:mid", "format:music", "format:podcast", "topic:retro"};
constexpr std::string_view kGrittyLow[] = {"mood:gritty", "energy:low", "format:music", "format:podcast",
                                           "topic:retro"};
constexpr std::string_view kGrittyMid[] = {"mood:gritty", "energy:mid", "format:music", "format:podcast",
                                           "topic:retro"};
constexpr std::string_view kPlayfulMid[] = {"mood:playful", "energy:mid", "format:music", "format:podcast",
                                            "topic:retro"};

// Rows must stand in the order of the Index enumerators, because kMembers picks them with
// kMeta[kCounter], kMeta[kVu] and so on. A row inserted here without its enumerator at the same
// place would pair later names with the wrong drawing.
constexpr MetaRow kMeta[] = {
    {"tvr-tape-counter", "Tape Counter",
     "A mechanical 4-digit reel counter in a rounded housing; the digits roll vertically as seconds tick.", "Retro",
     "#e7e0cf", kNostalgicMid},
    {"tvr-vu-needle", "VU Needle",
     "An analog VU meter panel; the needle tracks progress with a beat-kick jitter, timecode printed on the dial.",
     "Retro", "#e8b84b", kWarmMid},
    {"tvr-cassette-window", "Cassette Window",
     "A cassette shell window with two spools that swap fullness as the song plays; spokes turn beat-locked.", "Retro",
     "#8a6f4a", kNostalgicMid},
    {"tvr-radio-dial", "Radio Dial",
     "A horizontal tuning dial with a frequency-style tick scale; the needle slides with progress, timecode in an LCD "
     "box.",
     "Retro", "#d98a2b", kWarmMid},
    {"tvr-pager-lcd", "Pager LCD",
     "A green-grey LCD pill with blocky timecode, a colon that blinks on the beat, and a battery that drains with "
     "remaining time.",
     "Retro", "#7c9c6a", kGrittyLow},
    {"tvr-odometer", "Odometer",
     "A rolling odometer strip of elapsed seconds; the last digit rolls perpetually like a trip meter.", "Retro",
     "#c9c2b2", kNostalgicMid},
    {"tvr-punch-card", "Punch Card",
     "A small card with a grid of holes that punch out row by row with progress; the current hole pulses on the beat.",
     "Retro", "#cdb892", kNostalgicMid},
    {"tvr-oscilloscope", "Oscilloscope",
     "A small round CRT scope with a beat-locked sine trace and phosphor glow; timecode etched in the corner.", "Retro",
     "#3ef08a", kGrittyMid},
    {"tvr-metronome-wand", "Metronome Wand",
     "A classic metronome pyramid whose wand swings one tick per beat; a tempo plaque shows the timecode.", "Retro",
     "#9a6a3a", kPlayfulMid},
    {"tvr-vinyl-deck", "Vinyl Deck",
     "A top-down record whose tonearm tracks inward with progress; grooves as thin rings, spinning beat-locked, label "
     "shows the time.",
     "Retro", "#1a1a1a", kNostalgicMid},
};

// Fixes the key "size", which every draw function reads with f.num("size"). Only the label
// differs, "Size" or "Width", so the label can change freely while the key cannot.
constexpr FieldRow size_row(std::string_view label, double def, double lo, double hi) {
    return slider_row("size", label, "Layout", def, lo, hi, 1);
}

// The keys in this and the following field tables are the very strings the draw functions pass to
// f.num and f.col. Renaming one here means renaming it there too.
constexpr FieldRow kCounterFields[] = {
    position_row("bottom-right"),
    size_row("Size", 240, 100, 480),
    color_row("caseColor", "Housing", "#d9d2c0"),
    color_row("wheelColor", "Wheels", "#1b1b1f"),
    color_row("digitColor", "Digits", "#f2efe6"),
    color_row("accentColor", "Accent", "#c0392b"),
    font_row("oswald"),
};
constexpr FieldRow kVuFields[] = {
    position_row("bottom-right"),
    size_row("Size", 260, 120, 520),
    color_row("faceColor", "Dial face", "#f4e6b8"),
    color_row("scaleColor", "Scale", "#3a2f1a"),
    color_row("needleColor", "Needle", "#1a1a1a"),
    color_row("redColor", "Red zone", "#c0392b"),
    font_row("oswald"),
};
constexpr FieldRow kCassetteFields[] = {
    position_row("bottom-center"),
    size_row("Size", 300, 140, 560),
    color_row("shellColor", "Shell", "#2b2622"),
    color_row("windowColor", "Window", "#0f0d0c"),
    color_row("tapeColor", "Tape", "#6b4a2a"),
    color_row("hubColor", "Hubs / text", "#e7dcc6"),
    font_row("oswald"),
};
constexpr FieldRow kRadioFields[] = {
    position_row("bottom-center"),
    size_row("Width", 420, 200, 760),
    color_row("panelColor", "Panel", "#1f1c18"),
    color_row("scaleColor", "Scale", "#e7dcc6"),
    color_row("needleColor", "Needle", "#e74c3c"),
    color_row("glowColor", "Glow", "#d98a2b"),
    font_row("oswald"),
};
constexpr FieldRow kPagerFields[] = {
    position_row("top-right"),
    size_row("Size", 240, 120, 480),
    color_row("caseColor", "Case", "#3a3f36"),
    color_row("lcdColor", "LCD", "#8ba87a"),
    color_row("textColor", "Digits", "#1c2618"),
    color_row("battColor", "Battery", "#1c2618"),
    font_row("teko"),
};
// The digits slider runs from 3 to 7, the same bounds draw_odometer passes to count(), so a change
// of range has to be made in both places.
constexpr FieldRow kOdometerFields[] = {
    position_row("bottom-left"),
    size_row("Size", 280, 120, 560),
    slider_row("digits", "Digits", "Layout", 5, 3, 7, 1),
    color_row("frameColor", "Frame", "#161616"),
    color_row("wheelColor", "Wheels", "#e6e1d4"),
    color_row("digitColor", "Digits", "#161616"),
    color_row("lastColor", "Last digit", "#c0392b"),
    font_row("oswald"),
};
// The sliders offer 6 to 20 columns and 3 to 10 rows, while draw_punch_card passes the wider
// bounds of 4 to 24 and 2 to 14 to count().
constexpr FieldRow kPunchFields[] = {
    position_row("bottom-right"),
    size_row("Width", 280, 140, 520),
    slider_row("cols", "Columns", "Layout", 12, 6, 20, 1),
    slider_row("rows", "Rows", "Layout", 6, 3, 10, 1),
    color_row("cardColor", "Card", "#d9c8a3"),
    color_row("holeColor", "Hole", "#26211a"),
    color_row("activeColor", "Active", "#c0392b"),
    color_row("textColor", "Text", "#26211a"),
    font_row("oswald"),
};
constexpr FieldRow kScopeFields[] = {
    position_row("bottom-right"),
    size_row("Size", 240, 120, 480),
    color_row("bezelColor", "Bezel", "#23211c"),
    color_row("screenColor", "Screen", "#06140b"),
    color_row("traceColor", "Trace", "#3ef08a"),
    color_row("gridColor", "Grid", "#1d6b3f"),
    font_row("oswald"),
};
// Swing is in degrees to either side of upright. The slider's 8 to 55 lies inside the 2 to 60 that
// draw_metronome_wand clamps to.
constexpr FieldRow kMetronomeFields[] = {
    position_row("bottom-center"),
    size_row("Size", 260, 120, 520),
    slider_row("swing", "Swing", "Motion", 32, 8, 55, 1),
    color_row("bodyColor", "Body", "#7a4f2c"),
    color_row("faceColor", "Face", "#e7dcc6"),
    color_row("wandColor", "Wand", "#1c1c1c"),
    color_row("weightColor", "Weight / accent", "#c0392b"),
    font_row("oswald"),
};
constexpr FieldRow kVinylFields[] = {
    position_row("bottom-right"),
    size_row("Size", 280, 120, 540),
    color_row("vinylColor", "Vinyl", "#171717"),
    color_row("labelColor", "Label", "#c0392b"),
    color_row("armColor", "Tonearm", "#d4d4d4"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
};

// ---- Drawing helpers --------------------------------------------------------------------------

scene::Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return scene::Color::rgb8(r, g, b); }
const scene::Color kWhite = rgb(0xff, 0xff, 0xff);

// A one-line text centred on x = c with its block's top at y: the member's
// font, line height 1, centre-aligned within `max_width`.
void centred(scene::Scene& scene, text::FontCtx& fonts, std::string_view font, std::string_view s, double size,
             double spacing, double max_width, double c, double y, const scene::Color& color) {
    const auto block = lay_out(fonts, s, {font, text::Align::Center, size, 1, spacing, max_width});
    draw_centred(scene, block, c, y, max_width, color);
}
// Shorthand for text in the widget's own font setting. roll_digit uses the longer form instead,
// since it is given a font and no FrameValues.
void centred(scene::Scene& scene, const FrameValues& f, std::string_view s, double size, double spacing,
             double max_width, double c, double y, const scene::Color& color) {
    centred(scene, f.ctx.fonts, f.str("font"), s, size, spacing, max_width, c, y, color);
}

// Takes two opposite corners, not a corner and a size, so callers pass x + width and y + height.
void rect(scene::Scene& scene, const scene::Brush& brush, double x0, double y0, double x1, double y1) {
    fill(scene, brush, scene::Rect{x0, y0, x1, y1});
}

// A vertical two-stop gradient from `top` at y0 to `bottom` at y1, along x = x.
scene::Brush vertical(double x, double y0, double y1, const scene::Color& top, const scene::Color& bottom) {
    // Colour varies with y alone, so x only places the axis and may be any number; draw_odometer
    // passes 0.
    return linear(x, y0, x, y1, {{0, top}, {1, bottom}});
}

// The elapsed seconds for the wheels: never below 0 (NaN reads 0), and its
// whole seconds as an integer.
double wheel_seconds(const DrawCtx& ctx) { return num::max(ctx.t, 0.0); }
std::int64_t whole_seconds(double T) { return num::sat<std::int64_t>(std::floor(T)); }

// The tape counter's wheels for a song: four, or as many as the song's whole
// seconds have digits, at most 12.
std::uint32_t tape_wheels(double duration) {
    const std::int64_t last = whole_seconds(clock_seconds(duration));
    std::uint32_t n = 1;
    // Counts decimal digits by repeated division: 12345 goes to 1234, 123, 12 and 1, four steps,
    // which gives n = 5. The cap of 12 keeps the largest place value, 10 to the 11th, well inside
    // 64 bits for draw_tape_counter.
    for (std::int64_t v = last; v >= 10 && n < 12; v /= 10) ++n;
    return num::max(n, 4u);
}

// A digit wheel showing v inside the cell (x, y, cw, ch): the digit of
// floor(v) slides up out of the cell by the fraction of v while the next one
// slides in from below, in direct proportion. A whole value shows a still
// digit; a non-finite one reads 0.
void roll_digit(scene::Scene& scene, text::FontCtx& fonts, std::string_view font, const scene::Color& color,
                double v, double x, double y, double cw, double ch) {
    const double value = std::isfinite(v) ? v : 0.0;
    // For v = 7.25 this gives d = 7 and f = 0.25, so the 7 sits a quarter of a cell above its rest
    // position and the 8 three quarters of a cell below it.
    const double d = std::floor(value), f = value - d;
    const auto digit = [](double n) {
        // fmod keeps the sign of its first argument, so a negative remainder is lifted by 10: -1
        // shows as 9. For d = 9 the next value, 10, wraps to 0, which is what lets a 9 roll on
        // into a 0.
        const double r = std::fmod(n, 10.0);
        return std::to_string(num::sat<int>(r < 0 ? r + 10 : r));
    };
    // Both digits are drawn whole and partly outside the cell, so the clip is what hides the
    // overhang from the housing and frame around it. It has to be matched by the pop_layer below,
    // or everything drawn afterwards would be clipped too.
    push_clip(scene, scene::Rect{x, y, x + cw, y + ch});
    // The digit is 0.82 of the cell high at line height 1, so 0.09 above and below centres it at
    // rest. As f nears 1 the second digit reaches exactly this rest position, so nothing jumps
    // when v passes a whole number.
    const double top = y + 0.09 * ch - f * ch;
    centred(scene, fonts, font, digit(d), 0.82 * ch, 0, cw, x + cw / 2, top, color);
    centred(scene, fonts, font, digit(d + 1), 0.82 * ch, 0, cw, x + cw / 2, top + ch, color);
    scene.pop_layer();
}

// A cassette spool: the tape pack (never smaller than the hub), the flange
// ring, the hub and six short spokes showing as teeth at the hub's rim.
void spool(scene::Scene& scene, const scene::Color& tape, const scene::Color& hub, double cx, double cy, double r,
           double tr, double theta) {
    disc(scene, tape, cx, cy, num::max(tr, 0.28 * r));
    stroke(scene, at_alpha(hub, 0.4), 1.2, scene::Circle{{cx, cy}, r});
    disc(scene, hub, cx, cy, 0.28 * r);
    // The spokes share the hub's colour, so what lies inside the hub's 0.28 r cannot be seen and
    // just the last 0.02 r, up to 0.3 r, stands out against the tape. They are 60 degrees apart,
    // so the pattern repeats every sixth of a turn.
    for (int k = 0; k < 6; ++k) {
        const double b = theta + k * kPi / 3;
        const auto from = polar(cx, cy, 0.1 * r, b), to = polar(cx, cy, 0.3 * r, b);
        line(scene, hub, 0.06 * r, from.x, from.y, to.x, to.y);
    }
}

scene::Path triangle(scene::Point a, scene::Point b, scene::Point c) {
    scene::Path path;
    path.move_to(a).line_to(b).line_to(c).close();
    return path;
}

}  // namespace

// ---- Tape counter ---------------------------------------------------------------------------

void draw_tape_counter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w0 = num::max(f.num("size"), 40.0), h = 0.55 * w0, c = 0.21 * w0;
    // Four wheels, and one more for each digit a long song's seconds need:
    // the housing widens by a wheel each, so the count never wraps.
    const std::uint32_t n = tape_wheels(ctx.duration);
    // Margins of 0.08 w0 on both sides plus four wheels of 0.21 w0 make exactly w0. Five wheels
    // give 1.21 w0 with the same margins. The width must be final before f.box places the widget,
    // since the position depends on it.
    const double w = w0 + (n - 4.0) * c;
    const auto [x, y] = f.box(w, h);
    const scene::Color housing = f.col("caseColor"), digits = f.col("digitColor");

    fill(scene, vertical(x, y, y + h, housing, at_alpha8(housing, 199)), rounded(x, y, x + w, y + h, 0.06 * w0));
    fill(scene, f.col("wheelColor"), rounded(x + 0.08 * w0, y + 0.22 * h, x + w - 0.08 * w0, y + 0.78 * h, 0.03 * w0));

    // The cell height 0.56 h and top 0.22 h match the dark wheel window painted just above, which
    // spans 0.22 h to 0.78 h. Change them together.
    const double e = 0.56 * h, yt = y + 0.22 * h;
    const double T = wheel_seconds(ctx);
    const std::int64_t S = whole_seconds(T);
    const scene::Color seam = at_alpha8(housing, 64);
    std::int64_t place = 1;
    // Builds the place value of the leftmost wheel, 1000 for four wheels. The next loop divides it
    // by 10 per wheel, and it reaches 0 only after the last wheel, when no division by it follows.
    for (std::uint32_t k = 1; k < n; ++k) place *= 10;
    for (std::uint32_t k = 0; k < n; ++k, place /= 10) {
        const double xk = x + 0.08 * w0 + k * c;
        // At T = 754.3 the wheels get 0, 7, 5 and 4.3. Only the last one receives a fraction and
        // rolls; the others hold whole digits and switch at once when the last one has completed
        // its turn from 9 to 0.
        const double value = k == n - 1 ? std::fmod(T, 10.0) : static_cast<double>(S / place % 10);
        roll_digit(scene, ctx.fonts, f.str("font"), digits, value, xk, yt, c, e);
        const double xb = xk + c;
        // Seams go between neighbouring wheels, so the last wheel gets none on its right.
        if (k + 1 < n) rect(scene, seam, xb - 1, yt, xb + 1, yt + e);
    }
    disc(scene, at_alpha8(f.col("accentColor"), 230), x + w - 0.08 * w0, y + 0.5 * h, 0.022 * w0);
}

// ---- VU needle ---------------------------------------------------------------------------

void draw_vu_needle(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 60.0), h = 0.66 * w;
    const auto [x, y] = f.box(w, h);
    const scene::Color face = f.col("faceColor"), scale = f.col("scaleColor"), needle = f.col("needleColor");

    fill(scene, rgb(0x2a, 0x26, 0x22), rounded(x, y, x + w, y + h, 0.04 * w));
    fill(scene, vertical(x, y, y + h, face, at_alpha8(face, 209)),
         rounded(x + 0.04 * w, y + 0.04 * w, x + 0.96 * w, y + h - 0.04 * w, 0.03 * w));

    // The needle turns about a point just below the panel, at 1.02 h. The scale begins at -135
    // degrees and covers a quarter turn, ending at -45, which puts mid-scale straight up.
    const double cx = x + 0.5 * w, cy = y + 1.02 * h, R = 0.78 * h, start = -3 * kPi / 4;
    // Approximates an arc by short chords, one for each fortieth of the quarter turn. Steps 32 to
    // 40 are therefore the last fifth of the scale, where the red zone is laid over the plain arc.
    const auto scale_path = [&](int from, int to) {
        std::vector<scene::Point> points;
        for (int i = from; i <= to; ++i) points.push_back(polar(cx, cy, R, start + i * kPi / 80));
        return polyline(points, false);
    };
    stroke(scene, scale, 0.012 * w, scale_path(0, 40));
    stroke(scene, f.col("redColor"), 0.018 * w, scale_path(32, 40));
    // Eleven ticks, one every 9 degrees; numbers 0, 5 and 10 are heavier and reach further in, to
    // 0.9 R instead of 0.94 R.
    for (int i = 0; i <= 10; ++i) {
        const bool major = i % 5 == 0;
        radial_line(scene, scale, major ? 1.8 : 0.9, cx, cy, R, (major ? 0.9 : 0.94) * R, start + i * kPi / 20);
    }

    // The beat kick is added before the clamp, so near the end of the song it cannot push the
    // needle past the scale. With f.p at 0.5 and a pulse of 1, v is 0.56 and the needle stands at
    // -84.6 degrees.
    const double v = num::clamp(f.p + 0.06 * f.pulse(5), 0.0, 1.0), a = start + v * kPi / 2;
    const auto tip = polar(cx, cy, 0.96 * R, a);
    line(scene, needle, 0.018 * w, cx, cy, tip.x, tip.y);
    disc(scene, needle, cx, cy, 0.03 * w);

    centred(scene, f, "VU", 0.07 * w, 0, w, cx, y + 0.18 * h, at_alpha8(scale, 179));
    // On a plate of the face's colour laid over the needle, which stands up
    // through the time mid-song.
    const double ts = 0.085 * w, top = y + 0.62 * h, pad = 0.02 * w;
    const std::string clock = m_ss(ctx.t);
    // Laid out here just to measure the plate. Size, spacing and maximum width must equal those of
    // the centred call below, or the plate would not fit the digits.
    const auto block = lay_out(ctx.fonts, clock, {f.str("font"), text::Align::Center, ts, 1, 0.1 * ts, w});
    const double half = block.width / 2.0 + pad;
    fill(scene, face, rounded(cx - half, top - pad, cx + half, top + block.height + pad, pad));
    centred(scene, f, clock, ts, 0.1 * ts, w, cx, top, scale);
}

// ---- Cassette window ---------------------------------------------------------------------------

void draw_cassette_window(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 80.0), h = 0.62 * w;
    const auto [x, y] = f.box(w, h);
    const scene::Color tape = f.col("tapeColor"), hub = f.col("hubColor");

    fill(scene, f.col("shellColor"), rounded(x, y, x + w, y + h, 0.05 * w));
    fill(scene, f.col("windowColor"), rounded(x + 0.14 * w, y + 0.18 * h, x + 0.86 * w, y + 0.64 * h, 0.04 * w));

    // A quarter turn per beat, so a spool comes round once in four beats. The window was painted
    // before this and the spools lie on top of it.
    const double r = 0.22 * h, cy = y + 0.41 * h, theta = kPi * f.beats / 2;
    // The left pack shrinks from 0.92 r to 0.3 r as f.p goes from 0 to 1, while the right one
    // grows from 0.3 r to 0.92 r. Their radii always add up to 1.22 r. The end values stay above
    // the hub's 0.28 r, so a rim of tape shows even on the empty spool.
    spool(scene, tape, hub, x + 0.32 * w, cy, r, 0.92 * r - 0.62 * r * f.p, theta);
    spool(scene, tape, hub, x + 0.68 * w, cy, r, 0.3 * r + 0.62 * r * f.p, -theta);
    // The strand of tape runs only in the gap between the two flanges, hence the r added on the
    // left and taken off on the right.
    line(scene, at_alpha8(tape, 204), 2, x + 0.32 * w + r, cy + 0.7 * r, x + 0.68 * w - r, cy + 0.7 * r);

    const double ts = 0.12 * h;
    centred(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), ts, 0.1 * ts, w, x + w / 2, y + 0.74 * h, hub);
}

// ---- Radio dial ---------------------------------------------------------------------------

void draw_radio_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 120.0), h = 0.3 * w;
    const auto [x, y] = f.box(w, h);
    // L has to stay equal to xb - xa, 0.78 w less 0.04 w, because ticks and needle are placed with
    // L while the line is drawn from xa to xb. The LCD box begins further right, at 0.82 w.
    const double xa = x + 0.04 * w, xb = x + 0.78 * w, L = 0.74 * w, ym = y + 0.46 * h;
    const scene::Color scale = f.col("scaleColor"), glow = f.col("glowColor");

    fill(scene, f.col("panelColor"), rounded(x, y, x + w, y + h, 0.12 * h));
    rect(scene, linear(xa, ym, xb, ym, {{0, at_alpha(glow, 0)}, {0.5f, at_alpha8(glow, 56)}, {1, at_alpha(glow, 0)}}),
         xa, y + 0.18 * h, xb, y + 0.74 * h);
    line(scene, scale, 1.6, xa, ym, xb, ym);
    const scene::Color major = at_alpha8(scale, 230), minor = at_alpha8(scale, 128);
    // Twenty-four equal steps give 25 ticks, and every fourth is tall, so there are seven tall
    // ones including both ends.
    for (int i = 0; i <= 24; ++i) {
        const double xi = xa + L * i / 24;
        if (i % 4 == 0) {
            line(scene, major, 1.6, xi, ym, xi, ym - 0.22 * h);
        } else {
            line(scene, minor, 0.8, xi, ym, xi, ym - 0.12 * h);
        }
    }

    const double n = xa + L * f.p;
    if (0.32 * h > 0) {
        // The absolute sine peaks twice per beat, so the glow breathes at double the beat, its
        // opacity moving between 0.4125 and 0.55.
        const double centre = 0.55 * (0.75 + 0.25 * std::fabs(std::sin(kTau * f.beats)));
        // The gradient's radius equals the disc's and fades to nothing there, so the glow shows no
        // edge. It goes down before the needle, which stays crisp on top.
        disc(scene, radial(n, ym, 0.32 * h, {{0, at_alpha(glow, centre)}, {1, at_alpha(glow, 0)}}), n, ym, 0.32 * h);
    }
    line(scene, f.col("needleColor"), 2.4, n, y + 0.12 * h, n, y + 0.8 * h);

    fill(scene, rgb(0x0b, 0x1f, 0x12), rounded(x + 0.82 * w, y + 0.24 * h, x + 0.98 * w, y + 0.76 * h, 0.08 * h));
    // The time is set smaller when it would spill out of the LCD box.
    const std::string clock = m_ss(ctx.t);
    const double ts = 0.34 * h;
    // The text may fill 0.14 w of a box 0.16 w wide, leaving a small margin at each side.
    const auto style = fitted(f.ctx.fonts, clock, {f.str("font"), text::Align::Center, ts, 1, 0.08 * ts, 0.2 * w},
                              0.14 * w);
    // A shrunken line is moved down by half of what it lost, so it keeps its middle: at 0.24 h
    // instead of 0.34 h it starts 0.05 h lower.
    centred(scene, f, clock, style.size, style.letter_spacing, 0.2 * w, x + 0.9 * w,
            y + 0.3 * h + (ts - style.size) / 2, rgb(0x7c, 0xfc, 0x9a));
}

// ---- Pager LCD ---------------------------------------------------------------------------

void draw_pager_lcd(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 80.0), h = 0.42 * w;
    const auto [x, y] = f.box(w, h);
    const double c = x + w / 2;
    const scene::Color lcd = f.col("lcdColor"), ink = f.col("textColor"), batt = f.col("battColor");

    fill(scene, f.col("caseColor"), rounded(x, y, x + w, y + h, 0.5 * h));
    fill(scene, vertical(x, y, y + h, lcd, at_alpha8(lcd, 209)),
         rounded(x + 0.18 * h, y + 0.18 * h, x + w - 0.18 * h, y + h - 0.18 * h, 0.12 * h));

    const std::string clock = mm_ss(ctx.t);
    // The clock is split at its colon so that minutes, colon and seconds can be placed separately.
    // The colon can then blink without the digits moving.
    const std::size_t colon = clock.find(':');
    const double ts = 0.5 * h;
    // Minutes past 99 grow to the left from where two digits end, set smaller
    // when the screen has no room left for them.
    const std::string minutes = clock.substr(0, colon), total = mm_ss(ctx.duration);
    // The song's length decides the layout, not the current time, so the minutes do not change
    // size or alignment mid-song. A total of 100:00 has its colon at index 3 and takes the second
    // branch from the first frame on.
    if (total.find(':') <= 2) {
        centred(scene, f, minutes, ts, 0, w, c - 0.34 * h, y + 0.24 * h, ink);
    } else {
        const TextStyle look{f.str("font"), text::Align::Start, ts, 1, 0, w};
        // The right edge that two centred digits would have: their centre plus half the width
        // measured for "00". Longer minutes are anchored here and so keep their distance from the
        // colon.
        const double end = c - 0.34 * h + widest_time_width(ctx.fonts, "00", look) / 2;
        // Fitted to the total's minutes, the longest the song reaches, in the room from the
        // screen's left inset to that edge.
        const auto fit = fitted_time(ctx.fonts, total.substr(0, total.find(':')), look, end - (x + 0.28 * h));
        const auto block = lay_out(ctx.fonts, minutes, fit);
        draw_text(scene, block, end - block.width, y + 0.24 * h + (ts - fit.size) / 2, ink);
    }
    // Full ink in the first half of each beat and a faint trace in the second, so the colon dims
    // and never quite vanishes.
    centred(scene, f, ":", ts, 0, 0.2 * w, c - 0.06 * h, y + 0.22 * h, f.phase < 0.5 ? ink : at_alpha8(ink, 38));
    centred(scene, f, clock.substr(colon + 1), ts, 0, w, c + 0.3 * h, y + 0.24 * h, ink);

    const double bx = x + 0.84 * w - 0.1 * h, by = y + 0.16 * h, bw = 0.16 * w, bh = 0.3 * h;
    stroke(scene, batt, 1.4, rounded(bx, by, bx + bw, by + bh, 2));
    rect(scene, batt, bx + bw, by + 0.3 * bh, bx + 1.12 * bw, by + 0.7 * bh);
    // The fill is inset by 2 on each side, hence bw - 4. With f.p at 0.25 three quarters of that
    // width remain; slivers of half a unit or less are dropped, leaving the outline empty at the
    // end.
    const double charge = (1 - f.p) * (bw - 4);
    if (charge > 0.5) rect(scene, batt, bx + 2, by + 2, bx + 2 + charge, by + bh - 2);
}

// ---- Odometer ---------------------------------------------------------------------------

void draw_odometer(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0);
    const std::uint32_t n = count(f.num("digits"), 3, 7);
    // The size setting is the width of the wheel strip, and the frame's margin is added outside
    // it. Size 280 with 5 digits gives wheels of 56 by 84, a margin of 7.84 and a box of 295.68 by
    // 99.68. More digits make narrower, lower wheels.
    const double c = s / n, e = 1.5 * c, m = 0.14 * c, w = s + 2 * m, h = e + 2 * m;
    const auto [x, y] = f.box(w, h);
    const scene::Color frame = f.col("frameColor"), wheel = f.col("wheelColor");

    fill(scene, frame, rounded(x, y, x + w, y + h, 0.6 * m));

    const double yt = y + m, T = wheel_seconds(ctx);
    const std::int64_t S = whole_seconds(T);
    const scene::Color shade = at_alpha8(frame, 140), divider = at_alpha8(frame, 128);
    // One brush serves every wheel, since its colours depend on y alone. The darker stops at top
    // and bottom make the flat cells look like drums.
    const scene::Brush drum = linear(0, yt, 0, yt + e, {{0, shade}, {0.18f, wheel}, {0.82f, wheel}, {1, shade}});
    std::int64_t place = 1;
    for (std::uint32_t k = 1; k < n; ++k) place *= 10;
    for (std::uint32_t k = 0; k < n; ++k, place /= 10) {
        const double xk = x + m + k * c;
        rect(scene, drum, xk, yt, xk + c, yt + e);
        // Drawn on the wheel's left edge, after its own drum. On the right edge, half of the
        // divider would be covered by the next wheel's drum.
        if (k >= 1) rect(scene, divider, xk - 0.6, yt, xk + 0.6, yt + e);
        const bool last = k == n - 1;
        // The number of wheels is fixed by the setting, so digits beyond it drop off on the left:
        // with three wheels, 1234 seconds reads 2, 3, 4. As in the tape counter, only the last
        // wheel gets a fraction and rolls.
        const double value = last ? std::fmod(T, 10.0) : static_cast<double>(S / place % 10);
        roll_digit(scene, ctx.fonts, f.str("font"), last ? f.col("lastColor") : f.col("digitColor"), value, xk, yt, c,
                   e);
    }

    // The sheen comes last so that it lies over the digits as well as the drums, fading out 0.4 of
    // the way down the wheels.
    rect(scene, vertical(0, y + m, y + m + 0.4 * e, at_alpha8(kWhite, 46), at_alpha(kWhite, 0)), x + m, y + m,
         x + m + s, y + m + 0.4 * e);
}

// ---- Punch card ---------------------------------------------------------------------------

void draw_punch_card(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 100.0);
    const std::uint32_t C = count(f.num("cols"), 4, 24), R = count(f.num("rows"), 2, 14);
    // d is the pitch of the holes: the grid takes 0.9 w, leaving 0.05 w at each side. The 2.4
    // extra pitches hold the 0.7 above the grid and the time line below it. Width 280 with 12
    // columns and 6 rows gives d = 21 and h = 176.4.
    const double d = 0.9 * w / C, h = d * (R + 2.4);
    const auto [x, y] = f.box(w, h);
    const scene::Color hole = f.col("holeColor"), active = f.col("activeColor");

    scene::Path card;
    // The outline starts and ends 0.9 d away from the top left corner, and closing the path cuts
    // that corner off diagonally.
    card.move_to(x + 0.9 * d, y).line_to(x + w, y).line_to(x + w, y + h).line_to(x, y + h).line_to(x, y + 0.9 * d);
    card.close();
    fill(scene, f.col("cardColor"), card);

    const double gx = x + 0.05 * w, gy = y + 0.7 * d, rho = 0.3 * d;
    // The number of finished holes, which is also the index of the current one. With 6 rows of 12
    // and f.p at 0.5 it is 36: three full rows are punched and the first hole of the fourth is
    // active. At f.p = 1 it is 72, no index matches, and the whole card is punched.
    const auto punched = num::sat<std::int64_t>(std::floor(f.p * R * C));
    const scene::Color pending = at_alpha8(hole, 64);
    for (std::uint32_t r = 0; r < R; ++r) {
        for (std::uint32_t c = 0; c < C; ++c) {
            // Indices run row by row. The product is made in signed 64 bits so that it compares
            // directly with punched.
            const std::int64_t i = std::int64_t{r} * C + c;
            const double hx = gx + (c + 0.5) * d, hy = gy + (r + 0.5) * d;
            if (i < punched) {
                disc(scene, hole, hx, hy, rho);
            } else if (i == punched) {
                disc(scene, radial(hx, hy, 0.6 * d, {{0, at_alpha8(active, 112)}, {1, at_alpha(active, 0)}}), hx, hy,
                     0.6 * d);
                // For a pulse between 0 and 1 the radius moves from half to 1.1 times that of a
                // punched hole. The floor of 1 keeps the dot visible on a small card.
                disc(scene, active, hx, hy, num::max(rho * (0.5 + 0.6 * f.pulse(5)), 1.0));
            } else {
                stroke(scene, pending, 0.8, scene::Circle{{hx, hy}, rho});
            }
        }
    }

    const double ts = 0.9 * d;
    centred(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), ts, 0.1 * ts, w, x + w / 2, y + (R + 1) * d,
            f.col("textColor"));
}

// ---- Oscilloscope ---------------------------------------------------------------------------

void draw_oscilloscope(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0);
    const auto [x, y] = f.box(s, s);
    const double cx = x + s / 2, cy = y + s / 2, R = 0.43 * s;
    const scene::Color trace = f.col("traceColor");

    disc(scene, f.col("bezelColor"), cx, cy, s / 2);
    disc(scene, f.col("screenColor"), cx, cy, R);

    // Grid lines are drawn across the full square around the screen and rely on this clip to end
    // at the round edge. It is popped before the time is printed.
    push_clip(scene, scene::Circle{{cx, cy}, R});
    const scene::Color grid = at_alpha8(f.col("gridColor"), 128);
    for (int j = -2; j <= 2; ++j) {
        // The outer lines fall at 0.85 R from the centre, exactly where the trace begins and ends.
        const double o = 0.425 * j * R;
        line(scene, grid, 0.7, cx - R, cy + o, cx + R, cy + o);
        line(scene, grid, 0.7, cx + o, cy - R, cx + o, cy + R);
    }
    // The height rises from 0.35 R to 0.5 R as the pulse goes from 0 to 1, which keeps the trace
    // above the time printed at 0.62 R. The number of waves across the screen grows from 1.5 to 4
    // over the song.
    const double A = R * (0.35 + 0.15 * f.pulse(4)), k = 1.5 + 2.5 * f.p;
    std::vector<scene::Point> wave;
    wave.reserve(81);
    for (int i = 0; i <= 80; ++i) {
        const double u = i / 80.0;
        // Adding a full turn of phase per beat makes the wave travel left by one wavelength each
        // beat, so it looks the same phase on every beat. At 4 waves the 80 segments still leave
        // 20 for each.
        wave.push_back({cx - 0.85 * R + 1.7 * R * u, cy + A * std::sin(kTau * f.beats + kTau * k * u)});
    }
    const auto path = polyline(wave, false);
    // The same path is stroked twice, wide and faint and then thin and solid, which gives the glow
    // without any blur.
    stroke(scene, at_alpha8(trace, 46), 0.05 * s, path);
    stroke(scene, trace, 0.012 * s, path);
    scene.pop_layer();

    const double ts = 0.085 * s;
    centred(scene, f, m_ss_cc(ctx.t), ts, 0.08 * ts, 0.6 * s, cx, cy + 0.62 * R, at_alpha8(trace, 217));
}

// ---- Metronome wand ---------------------------------------------------------------------------

void draw_metronome_wand(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0), w = 0.7 * s;
    const auto [x, y] = f.box(w, s);
    const double cx = x + w / 2;
    const scene::Color wand = f.col("wandColor");

    fill(scene, f.col("bodyColor"), triangle({cx, y + 0.06 * s}, {x + 0.94 * w, y + s}, {x + 0.06 * w, y + s}));
    fill(scene, f.col("faceColor"),
         triangle({cx, y + 0.16 * s}, {x + 0.78 * w, y + 0.92 * s}, {x + 0.22 * w, y + 0.92 * s}));

    const double A = num::clamp(f.num("swing"), 2.0, 60.0);
    // The wand is upright on whole beats and furthest out halfway between them, on alternate
    // sides, so a full swing to and fro takes two beats. A swing of 32 peaks at 32 degrees.
    const double theta = A * kPi / 180 * std::sin(kPi * f.beats);
    const double py = y + 0.84 * s, L = 0.74 * s;
    // theta is measured from upright, and y grows downwards, so the tip is sin to the side and
    // minus cos above the pivot. Upright, it ends 0.10 s below the top of the box.
    line(scene, wand, 0.018 * s, cx, py, cx + L * std::sin(theta), py - L * std::cos(theta));
    // The weight rides 62 percent of the way up the wand and follows it in position only; its
    // rectangle stays level.
    const double wx = cx + 0.62 * L * std::sin(theta), wy = py - 0.62 * L * std::cos(theta);
    fill(scene, f.col("weightColor"), rounded(wx - 0.05 * s, wy - 0.035 * s, wx + 0.05 * s, wy + 0.035 * s, 0.015 * s));
    disc(scene, wand, cx, py, 0.025 * s);

    // The time sits on the face where the face is wide enough to hold it.
    const std::string clock = m_ss(ctx.t);
    const double ts = 0.09 * s;
    const double tw = lay_out(f.ctx.fonts, clock, {f.str("font"), text::Align::Center, ts, 1, 0.1 * ts, w}).width;
    // The face's half width grows by 0.28 w over 0.76 s of height from its apex.
    const double top = num::max(y + 0.3 * s, y + 0.16 * s + 0.76 * s * (tw / 2 + 0.04 * w) / (0.28 * w));
    // The wand swings beneath a plate of the face's colour, so it never
    // passes over a digit in the digits' own colour.
    const double ty = num::min(top, y + 0.9 * s - ts), half = tw / 2 + 0.02 * w;
    fill(scene, f.col("faceColor"), rounded(cx - half, ty, cx + half, ty + ts, 0.02 * w));
    centred(scene, f, clock, ts, 0.1 * ts, w, cx, ty, at_alpha8(wand, 217));
}

// ---- Vinyl deck ---------------------------------------------------------------------------

void draw_vinyl_deck(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0);
    const auto [x, y] = f.box(s, s);
    const double cx = x + s / 2, cy = y + s / 2, R = 0.45 * s, l = 0.32 * R;
    const scene::Color vinyl = f.col("vinylColor"), arm = f.col("armColor");

    disc(scene, radial(cx, cy, R, {{0, vinyl}, {0.85f, vinyl}, {1, at_alpha8(vinyl, 179)}}), cx, cy, R);
    const scene::Color groove = at_alpha(rgb(0x3a, 0x3a, 0x3a), 0.6);
    // Nine rings evenly spread from 0.42 R to 0.95 R, all clear of the label's 0.32 R.
    for (int k = 0; k <= 8; ++k) stroke(scene, groove, 0.8, scene::Circle{{cx, cy}, R * (0.42 + 0.53 * k / 8)});

    // Plain rings look the same at any angle, so this soft highlight is what shows the record
    // turning, half a turn per beat. It reaches in to 0.2 R, and the label has to be painted after
    // it to stay even.
    const auto sheen = polar(cx, cy, 0.7 * R, kPi * f.beats);
    disc(scene, radial(sheen.x, sheen.y, 0.5 * R, {{0, at_alpha8(kWhite, 26)}, {1, at_alpha(kWhite, 0)}}), sheen.x,
         sheen.y, 0.5 * R);
    disc(scene, f.col("labelColor"), cx, cy, l);
    disc(scene, rgb(0x0a, 0x0a, 0x0a), cx, cy, 0.1 * l);

    // The time is sized for the song's length to stay on the label, clear of
    // the stylus, which comes no closer than 0.9 l to the centre.
    const double ts = 0.7 * l;
    const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                   {f.str("font"), text::Align::Center, ts, 1, 0.1 * ts, 2 * l}, 1.6 * l);
    // With ts at 0.7 l, starting 0.35 l above the centre centres the line on the label. The last
    // term keeps it centred when fitted_time has made it smaller.
    centred(scene, f, m_ss(ctx.t), style.size, style.letter_spacing, 2 * l, cx, cy - 0.35 * l + (ts - style.size) / 2,
            f.col("textColor"));

    const double ax = x + 0.96 * s, ay = y + 0.08 * s;
    // The stylus goes from 0.95 R at the start to 1.05 l, which is 0.336 R, at the end. It slides
    // along the level line through the centre instead of an arc, so the arm's drawn length changes
    // a little as it moves.
    const double sx = cx + 0.95 * R + (1.05 * l - 0.95 * R) * f.p;
    line(scene, arm, 0.018 * s, ax, ay, sx, cy);
    disc(scene, arm, ax, ay, 0.03 * s);
    disc(scene, rgb(0x1c, 0x1c, 0x1c), sx, cy, 0.022 * s);
}

// ---- Registration ---------------------------------------------------------------------------

namespace {
// A new widget needs an Index enumerator, a kMeta row in the same place, a field table, a draw
// function and a row here. The order of these rows is the order callers see.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kCounter], kCounterFields, draw_tape_counter},
    {kMeta[kVu], kVuFields, draw_vu_needle},
    {kMeta[kCassette], kCassetteFields, draw_cassette_window},
    {kMeta[kRadio], kRadioFields, draw_radio_dial},
    {kMeta[kPager], kPagerFields, draw_pager_lcd},
    {kMeta[kOdometer], kOdometerFields, draw_odometer},
    {kMeta[kPunch], kPunchFields, draw_punch_card},
    {kMeta[kScope], kScopeFields, draw_oscilloscope},
    {kMeta[kMetronome], kMetronomeFields, draw_metronome_wand},
    {kMeta[kVinyl], kVinylFields, draw_vinyl_deck},
};
}  // namespace

// The span points at kMembers, which has static storage, so it stays valid for the whole run and
// callers need not copy it.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_retro
