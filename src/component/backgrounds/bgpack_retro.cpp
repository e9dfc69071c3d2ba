// The retro pack: descriptors and settings as tables, then one draw per
// member. Every member pulses on the plain beat; where `speed` is read it
// scales the beat count of the moving parts, unclamped.
#include "component/backgrounds/bgpack_retro.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_retro {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Also sets the beat periods: sin(kPi × beats) completes a cycle every two beats, sin(2 × kPi ×
// beats) one on each beat.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Retro";

constexpr std::string_view kTagsGrid[] = {"mood:nostalgic", "mood:epic", "energy:high",
                                          "format:music",   "topic:retro", "topic:city"};
constexpr std::string_view kTagsVapor[] = {"mood:nostalgic", "mood:dreamy", "energy:mid", "format:music",
                                           "topic:retro"};
constexpr std::string_view kTagsStarburst[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music",
                                               "topic:retro"};
constexpr std::string_view kTagsChevron[] = {"mood:playful", "mood:aggressive", "energy:high", "format:music",
                                             "topic:retro"};
constexpr std::string_view kTagsVhs[] = {"mood:nostalgic", "mood:gritty", "energy:mid",
                                         "format:music",   "topic:retro", "topic:tech"};
constexpr std::string_view kTagsRoad[] = {"mood:nostalgic", "mood:epic", "energy:mid",
                                          "format:music",   "topic:retro", "topic:city"};
constexpr std::string_view kTagsChecker[] = {"mood:playful", "mood:nostalgic", "energy:high",
                                             "format:music", "topic:retro",    "topic:party"};
constexpr std::string_view kTagsArcade[] = {"mood:playful", "mood:euphoric", "energy:high",
                                            "format:music", "topic:retro",   "topic:tech"};
constexpr std::string_view kTagsLaser[] = {"mood:euphoric", "mood:epic",   "energy:high",
                                           "format:music",  "topic:party", "topic:retro"};
constexpr std::string_view kTagsSunBars[] = {"mood:nostalgic", "mood:warm", "energy:mid", "format:music",
                                             "topic:retro"};

// The first string of a row is the key that the member's draw looks up with `col` or `number`, so
// renaming one means changing both places. A slider's numbers run default, lowest, highest, step:
// here 16 rows, from 6 to 28 in steps of 1.
constexpr FieldRow kGridFields[] = {
    color_row("gridColor", "Grid", "#ff2db7"), color_row("sunTop", "Sun top", "#ffe14d"),
    color_row("sunBot", "Sun bottom", "#ff2d7a"), color_row("skyTop", "Sky top", "#1a0033"),
    color_row("skyBot", "Sky bottom", "#3a0a52"), slider_row("rows", "Grid rows", "Style", 16, 6, 28, 1)};
constexpr FieldRow kVaporFields[] = {
    color_row("sunHi", "Sun top", "#fff04d"), color_row("sunLo", "Sun bottom", "#ff2d8e"),
    color_row("skyTop", "Sky top", "#2a0a4a"), color_row("skyBot", "Sky bottom", "#ff7eb3"),
    slider_row("stripes", "Stripe count", "Style", 9, 3, 18, 1)};
// The draw doubles `rays` so that the two colours can alternate: the default 24 gives 48 wedges.
constexpr FieldRow kStarburstFields[] = {
    color_row("rayA", "Ray A", "#ff2d7a"), color_row("rayB", "Ray B", "#ffcf4d"),
    color_row("bgInner", "Center", "#3a0a52"), color_row("bgOuter", "Edge", "#12001f"),
    slider_row("rays", "Ray count", "Style", 24, 8, 48, 2),
    slider_row("beatsPerTurn", "Beats / turn", "Motion", 8, 2, 32, 1)};
constexpr FieldRow kChevronFields[] = {
    color_row("chevA", "Chevron A", "#22d3ee"), color_row("chevB", "Chevron B", "#ff2d8e"),
    color_row("bgTop", "Backdrop top", "#10021f"), color_row("bgBot", "Backdrop bottom", "#27063f"),
    slider_row("rows", "Rows", "Style", 9, 3, 18, 1)};
// `jitter` is used as read, with no clamp in the draw. At 0 the lines stop sliding sideways and
// the white tracking bar stays at alpha 0.12.
constexpr FieldRow kVhsFields[] = {
    color_row("tintR", "Red shift", "#ff3b6b"), color_row("tintB", "Blue shift", "#3bd9ff"),
    color_row("bgTop", "Backdrop top", "#140018"), color_row("bgBot", "Backdrop bottom", "#001018"),
    slider_row("jitter", "Tracking jitter", "Motion", 0.5, 0, 1, 0.05)};
constexpr FieldRow kRoadFields[] = {
    color_row("roadColor", "Road", "#1a0a2e"), color_row("edgeColor", "Edge neon", "#ff2d8e"),
    color_row("dashColor", "Centre dash", "#ffe14d"), color_row("skyTop", "Sky top", "#1a0033"),
    color_row("skyBot", "Sky horizon", "#ff5fa2"), slider_row("dashes", "Dash count", "Style", 10, 4, 24, 1)};
// `cols` counts the tile places on one side of the centre line: 10 makes 20 places across a row,
// of which every second one is painted.
constexpr FieldRow kCheckerFields[] = {
    color_row("tileA", "Tile A", "#ff2d8e"), color_row("tileB", "Tile B", "#10021f"),
    color_row("skyTop", "Sky top", "#1a0033"), color_row("skyBot", "Sky horizon", "#7a1fb0"),
    slider_row("cols", "Columns", "Style", 10, 4, 20, 1), slider_row("rows", "Depth rows", "Style", 14, 6, 26, 1)};
constexpr FieldRow kArcadeFields[] = {
    color_row("pixA", "Pixel A", "#39ff14"), color_row("pixB", "Pixel B", "#ff2d8e"),
    color_row("pixC", "Pixel C", "#22d3ee"), color_row("bgColor", "Backdrop", "#070010"),
    slider_row("cols", "Columns", "Style", 22, 8, 40, 1)};
constexpr FieldRow kLaserFields[] = {
    color_row("laserA", "Laser A", "#ff00d4"), color_row("laserB", "Laser B", "#00f0ff"),
    color_row("laserC", "Laser C", "#b026ff"), color_row("bgInner", "Haze", "#1a0026"),
    color_row("bgOuter", "Edge", "#05000a"), slider_row("beams", "Beam count", "Style", 7, 3, 16, 1)};
constexpr FieldRow kSunBarFields[] = {
    color_row("sunTop", "Sun top", "#ffe14d"), color_row("sunMid", "Sun mid", "#ff6a3d"),
    color_row("sunBot", "Sun bottom", "#ff2d8e"), color_row("skyTop", "Sky top", "#160029"),
    color_row("skyBot", "Sky bottom", "#3d0a52"), slider_row("bars", "Bar count", "Style", 12, 4, 24, 1)};

constexpr MetaRow kGridMeta{"bg-ret-neon-grid-horizon", "Neon Grid Horizon",
     "A glowing perspective grid floor scrolling toward a setting sun. Peak synthwave for driving anthems.",
     kCategory, "#ff2db7", kTagsGrid};
// Built at compile time, as are the other settings tables, so that kMembers can use it in its own
// constant initialiser.
constexpr auto kGridSettings = frame::pack_fields({0.6}, kGridFields);
constexpr MetaRow kVaporMeta{"bg-ret-vaporwave-sunset", "Vaporwave Sunset",
     "A gradient sun sliced by horizontal cutout stripes, glow pulsing on the beat. Dreamy vaporwave wash.",
     kCategory, "#ff5fa2", kTagsVapor};
constexpr auto kVaporSettings = frame::pack_fields({0.7}, kVaporFields);
constexpr MetaRow kStarburstMeta{"bg-ret-starburst", "Retro Starburst",
     "Radiating rays bursting from the center, spinning in lock-step with the beat. Bold 70s/80s pop energy.",
     kCategory, "#ffcf4d", kTagsStarburst};
constexpr auto kStarburstSettings = frame::pack_fields({0.6}, kStarburstFields);
constexpr MetaRow kChevronMeta{"bg-ret-chevron-march", "Chevron March",
     "Rows of bold chevrons that snap forward one notch on every beat. Punchy retro motion graphics.", kCategory,
     "#22d3ee", kTagsChevron};
constexpr auto kChevronSettings = frame::pack_fields({0.6}, kChevronFields);
constexpr MetaRow kVhsMeta{"bg-ret-vhs-scanlines", "VHS Scanlines",
     "Color-shifted CRT scanlines with tracking jitter that snaps on the beat. Lo-fi analog nostalgia.", kCategory,
     "#ff3b6b", kTagsVhs};
constexpr auto kVhsSettings = frame::pack_fields({0.6}, kVhsFields);
constexpr MetaRow kRoadMeta{"bg-ret-outrun-road", "Outrun Road",
     "A neon road receding to a glowing horizon, dashed centre-lines streaming by on tempo. Late-night cruise.",
     kCategory, "#ff2d8e", kTagsRoad};
constexpr auto kRoadSettings = frame::pack_fields({0.6}, kRoadFields);
constexpr MetaRow kCheckerMeta{"bg-ret-checkerboard-floor", "Checkerboard Floor",
     "A perspective checkerboard floor scrolling toward the camera in lock-step with the beat. Classic dance-floor "
     "vibe.",
     kCategory, "#ff2d8e", kTagsChecker};
constexpr auto kCheckerSettings = frame::pack_fields({0.6}, kCheckerFields);
constexpr MetaRow kArcadeMeta{"bg-ret-arcade-pixel-glow", "Arcade Pixel Glow",
     "A grid of glowing arcade pixels flickering in beat-driven patterns. Coin-op energy for upbeat tracks.",
     kCategory, "#39ff14", kTagsArcade};
constexpr auto kArcadeSettings = frame::pack_fields({0.7}, kArcadeFields);
constexpr MetaRow kLaserMeta{"bg-ret-laser-rays", "80s Laser Rays",
     "Sweeping coloured laser beams fanning from a point, snapping to a new spread on every beat. Concert-stage "
     "drama.",
     kCategory, "#ff00d4", kTagsLaser};
constexpr auto kLaserSettings = frame::pack_fields({0.7}, kLaserFields);
constexpr MetaRow kSunBarMeta{"bg-ret-synthwave-sun-bars", "Synthwave Sun Bars",
     "A huge circular sun split by horizontal bars that pulse and breathe with the tempo. The definitive synthwave "
     "emblem.",
     kCategory, "#ff6a3d", kTagsSunBars};
constexpr auto kSunBarSettings = frame::pack_fields({0.7}, kSunBarFields);

// ---- Shared reads and steps --------------------------------------------------------------

using frame::col;
using frame::Frame;
using frame::number;

// The frame, the beat pulse on the plain beat (period fpb) with the
// member's exponent, B = beats × speed, and the base-alpha factor
// 0.6 + 0.4 × intensity. `speed` and `intensity` are used as configured.
struct Clock {
    Frame f;
    // Close to 1 on the beat and falling towards 0 before the next; a larger exponent makes the
    // fall steeper.
    double pulse = 0;
    // Its fraction drives the scrolling floors and the road, its whole part picks the random
    // pattern of the arcade cells and laser beams.
    double B = 0;
    // At intensity 0.5 this is 0.8. An intensity above 1 lifts it past 1, which is why alphas
    // built from it go through clamp01.
    double lift = 0;
};
// Call it after the empty_canvas() test, as the draws here do: the steps that follow divide by
// lengths taken from the frame's width and height. `k` is the pulse exponent, from 3 for the slow
// suns and floors to 6 for the VHS snap.
Clock read_clock(const DrawCtx& ctx, double k) {
    const Frame f = frame::read_frame(ctx);
    return {f, beat_pulse(f.clock.frame, f.clock.fpb, k), f.bs, 0.6 + 0.4 * f.intensity};
}

// Needed around most alphas because neither the intensity nor the settings are limited to their
// slider ranges here.
double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// An opaque 8-bit mix in double precision.
Color mix(const Color& a, const Color& b, double f) { return frame::mix8(a, b, f, frame::MixPrecision::Double); }

// frame::kMaxLines as a count.
constexpr auto kMaxLines = static_cast<std::uint32_t>(frame::kMaxLines);

// A count raised to its minimum and truncated, at most kMaxCount.
std::uint32_t at_least(const DrawCtx& ctx, std::string_view key, double min) {
    // The minimum also protects later divisions: the draws divide by the count, and the laser fan
    // by the count less one, so no caller passes less than 3.
    return count_at_least(number(ctx, key), min, kMaxCount);
}

// The most elements a member lays out over a grid of rows × columns; a
// setting or a frame shape beyond the sliders' reach narrows the columns.
std::uint32_t columns_within(std::uint32_t columns, std::uint32_t rows) {
    // The division truncates, so rows × result stays within kMaxLines: with a limit of 100, 30
    // rows leave at most 3 columns. More rows than the limit leave 0 columns, and the callers'
    // column loops then do nothing. Zero rows count as one.
    return num::min(columns, kMaxLines / num::max(rows, 1u));
}

// Taking a Brush lets a plain colour and a gradient pass through the same call by implicit
// conversion.
void frame_rect(scene::Scene& s, const Frame& f, const scene::Brush& brush) {
    frame::fill(s, brush, Rect{0, 0, f.w, f.h});
}

// A circle's radius never below 0: a negative size set by hand draws a point.
scene::Circle circle(double cx, double cy, double r) { return scene::Circle{{cx, cy}, num::max(r, 0.0)}; }

// Both ends have x = 0, so the colour depends on height alone and the same gradient fits a shape
// at any horizontal position.
scene::LinearGradient vertical(double y0, double y1, scene::ColorStops stops) {
    return scene::LinearGradient{{0, y0}, {0, y1}, std::move(stops)};
}

// A disc of radius r filled with a radial gradient over the same radius.
void radial_disc(scene::Scene& s, double cx, double cy, double r, scene::ColorStops stops) {
    // The gradient's radius gets the same lower bound as circle(), so both shrink to 0 together.
    // Stops that end at alpha 0 therefore fade out exactly at the disc's rim.
    frame::fill(s, scene::RadialGradient::centered({cx, cy}, static_cast<float>(num::max(r, 0.0)), std::move(stops)),
                circle(cx, cy, r));
}

// A sun disc of radius r filled top to bottom through `stops`.
void sun_disc(scene::Scene& s, double cx, double cy, double r, scene::ColorStops stops) {
    // Offset 0 falls on the top of the disc and offset 1 on its bottom, so a stop at 0.5 lies on
    // the centre line.
    frame::fill(s, vertical(cy - r, cy + r, std::move(stops)), circle(cx, cy, r));
}

// Horizontal bars across a sun of radius r centred on (cx, cy): bar j of n
// sits at cy + r × (first + span × j / n) with half-height half(j / n); a
// bar that would start below the sun is left out.
template <class HalfHeight>
void sun_cuts(scene::Scene& s, const Color& color, double cx, double cy, double r, std::uint32_t n, double first,
              double span, HalfHeight half) {
    // t stays below 1 because j stops at n - 1. With n = 9, first = 0.15 and span = 0.85, the bars
    // run from 0.15 × r to about 0.91 × r below the centre. A count of 0 draws nothing.
    for (std::uint32_t j = 0; j < n; ++j) {
        const double t = static_cast<double>(j) / n;
        const double yc = cy + r * (first + span * t), h = half(t);
        // The bar is as wide as the whole sun and is not clipped to the disc, so near the bottom
        // its ends land on the sky. Both callers mix the colour from the sky's bottom colour,
        // which keeps those ends close to their surroundings.
        if (yc - h <= cy + r) frame::fill(s, color, Rect{cx - r, yc - h, cx + r, yc + h});
    }
}

// ---- NeonGridHorizon ------------------------------------------------------------------------

void draw_neon_grid_horizon(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 3);
    const Frame& f = c.f;
    const double I = f.intensity, u = f.u;
    const Color sun_top = col(ctx, "sunTop"), sun_bot = col(ctx, "sunBot"), grid = col(ctx, "gridColor");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), col(ctx, "skyBot"), f.w, f.h);
    // The horizon height hy is also the sun's centre and the vanishing point of the grid below;
    // moving it moves all three. At full pulse and intensity 1 the radius grows by 6%, from 26 × u
    // to 27.56 × u.
    const double cx = 0.5 * f.w, hy = 0.46 * f.h, R = 26 * u * (1 + 0.06 * c.pulse * I);
    radial_disc(s, cx, hy, 1.9 * R,
                {{0.0f, at_alpha(sun_top, clamp01(0.5 + 0.4 * c.pulse * I))}, {1.0f, at_alpha(sun_bot, 0)}});
    // No floor is filled after this, so the sun's lower half stays visible between the grid lines.
    sun_disc(s, cx, hy, R, {{0.0f, at_alpha(sun_top, 1)}, {1.0f, at_alpha(sun_bot, 1)}});
    // The floor advances one row every two beats at speed 1: each line moves
    // up towards the horizon as the scroll grows.
    const std::uint32_t n = at_least(ctx, "rows", 4);
    // When the scroll wraps from nearly 1 to 0, line i stands where line i + 1 arrives next, so
    // the jump in numbering does not show.
    const double scroll = frame::fract(c.B * 0.5);
    for (std::uint32_t i = 0; i <= n + 1; ++i) {
        const double d = i - scroll;
        // A line that has passed the horizon must be dropped here: t is squared below, which would
        // lose the sign and bring it back down the floor.
        if (d < 0) continue;
        // Squaring t crowds the lines towards the horizon to give depth: halfway through the rows,
        // t = 0.5, a line is only a quarter of the way down.
        const double t = d / n, y = hy + t * t * (f.h - hy);
        // The margin of 2 keeps a line whose centre is just past the bottom edge but whose upper
        // half may still show.
        if (y > f.h + 2) continue;
        frame::stroke(s, u * (0.3 + 1.4 * t), at_alpha(grid, clamp01(c.lift * (0.18 + 0.7 * t))),
                      scene::Line{{0, y}, {f.w, y}});
    }
    // 29 fixed lines leave the vanishing point and do not take part in the scroll. The outer ones
    // end 1.6 frame widths from the centre, so they leave through the sides. Their strength falls
    // from 0.5 in the middle to 0.15 at the ends, before the lift.
    for (int i = -14; i <= 14; ++i) {
        const double fi = i / 14.0, g = num::clamp(0.5 - 0.35 * std::abs(fi), 0.05, 0.6);
        frame::stroke(s, 0.7 * u, at_alpha(grid, clamp01(c.lift * g)),
                      scene::Line{{cx, hy}, {cx + 1.6 * fi * f.w, f.h}});
    }
    // The vignette comes last, as in each member of this pack, so that it darkens or tints
    // everything drawn before it.
    vignette(s, col(ctx, "skyTop"), f.w, f.h, 0.7);
}

// ---- VaporwaveSunset ------------------------------------------------------------------------

void draw_vaporwave_sunset(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 3);
    const Frame& f = c.f;
    const double I = f.intensity, u = f.u;
    const Color sun_hi = col(ctx, "sunHi"), sun_lo = col(ctx, "sunLo"), sky_bot = col(ctx, "skyBot");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), sky_bot, f.w, f.h);
    // A slow swell over two beats of the plain beat count.
    const double cx = 0.5 * f.w, cy = 0.42 * f.h, R = 30 * u * (1 + 0.03 * I * std::sin(kPi * f.beats));
    // Only the glow goes into the screen layer. It is popped before the disc is drawn, so the disc
    // covers the glow with its own opaque colours.
    push_screen_layer(s, f.w, f.h);
    radial_disc(s, cx, cy, 2.4 * R,
                {{0.0f, at_alpha(sun_hi, clamp01(0.35 + 0.5 * c.pulse * I))}, {1.0f, at_alpha(sun_lo, 0)}});
    s.pop_layer();
    sun_disc(s, cx, cy, R, {{0.0f, at_alpha(sun_hi, 1)}, {1.0f, at_alpha(sun_lo, 1)}});
    // The cuts light up towards the sun's lower colour on the beat; lower ones are thicker.
    const Color cut = mix(sky_bot, sun_lo, clamp01(0.4 * c.pulse * I));
    // The cuts start 0.15 × R below the centre and leave the upper half whole. Half-heights go
    // from 0.2 × u for the first to about 0.91 × u for the last of nine.
    sun_cuts(s, cut, cx, cy, R, at_least(ctx, "stripes", 3), 0.15, 0.85,
             [&](double t) { return 0.5 * u * (0.4 + 1.6 * t); });
    // The reflection: fading bars below the sun, in their own light layer.
    const double y0 = cy + 0.7 * R;
    // y0 lies 0.3 × R above the sun's lower rim, so the first reflection bars overlap the disc.
    // The layer's bounds start there too and leave the upper picture untouched.
    frame::push_screen(s, Rect{0, y0, f.w, f.h});
    for (int i = 0; i < 18; ++i) {
        // The alpha falls to a last value of a quarter of the lift over 18, while the width below
        // is divided by 24 instead and so ends at about 0.29 × R, not at a point.
        const double fi = i / 18.0, a = clamp01(c.lift * (1 - fi) * 0.25);
        // The negated form skips a NaN alpha as well as 0.
        if (!(a > 0)) continue;
        const double y = y0 + (f.h - y0) * fi, w = R * (1 - i / 24.0);
        frame::fill(s, at_alpha(sun_lo, a), Rect{cx - w, y, cx + w, y + 0.6 * u});
    }
    s.pop_layer();
    vignette(s, col(ctx, "skyTop"), f.w, f.h, 0.55);
}

// ---- RetroStarburst ---------------------------------------------------------------------------

void draw_retro_starburst(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 4);
    const Frame& f = c.f;
    const double I = f.intensity;
    const Color outer = col(ctx, "bgOuter"), ray_a = col(ctx, "rayA"), ray_b = col(ctx, "rayB");
    frame_rect(s, f, at_alpha(outer, 1));
    frame_rect(s, f,
               scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(0.7 * f.mx),
                                               {{0.0f, at_alpha(col(ctx, "bgInner"), 1)}, {1.0f, at_alpha(outer, 1)}}));
    // Each wedge covers the first half of its step; one turn every
    // `beatsPerTurn` beats at speed 1, clockwise on screen.
    const std::uint32_t n = 2 * at_least(ctx, "rays", 6);
    // With 24 rays n is 48, so a step is 7.5 degrees: 3.75 of wedge, then 3.75 of open backdrop.
    const double step = 2 * kPi / n, R = 0.9 * f.mx * (1 + 0.05 * c.pulse * I);
    // The lower bound of 0.5 prevents a division by zero and caps the spin at two turns per beat
    // of B. At 8 beats per turn, B = 2 gives a quarter turn.
    const double theta = 2 * kPi * c.B / num::max(number(ctx, "beatsPerTurn"), 0.5);
    const double ct = std::cos(theta), st = std::sin(theta);
    // The wedges are built around the origin; this matrix turns them by theta and then moves them
    // to the frame's centre. The paths themselves therefore do not depend on the time.
    const scene::Affine turn{ct, st, -st, ct, f.cx, f.cy};
    const Color even = at_alpha(ray_a, clamp01(0.35 + 0.25 * c.pulse * I));
    const Color odd = at_alpha(ray_b, clamp01(0.35 + 0.25 * c.pulse * I + 0.1));
    // n is even, so the last wedge is odd and meets the even wedge 0: the colours alternate all
    // the way round without a seam.
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a0 = step * i, a1 = a0 + step / 2;
        scene::Path wedge;
        wedge.move_to(0, 0).line_to(R * std::cos(a0), R * std::sin(a0)).line_to(R * std::cos(a1), R * std::sin(a1)).close();
        frame::fill(s, turn, i % 2 == 0 ? even : odd, wedge);
    }
    // The dot's size follows the pulse whatever the intensity is; its alpha alone is scaled by it.
    bg_kit::soft_dot(s, ray_b, f.cx, f.cy, 14 * f.u * (1 + 0.3 * c.pulse), 0.6 + 0.3 * c.pulse * I);
    vignette(s, outer, f.w, f.h, 0.85);
}

// ---- ChevronMarch -----------------------------------------------------------------------------

void draw_chevron_march(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 4);
    const Frame& f = c.f;
    const Color top = col(ctx, "bgTop");
    bg_kit::fill_v_gradient(s, top, col(ctx, "bgBot"), f.w, f.h);
    const std::uint32_t n = at_least(ctx, "rows", 3);
    // The spacing derives from the row height, so more rows also mean narrower and more numerous
    // chevrons.
    const double h = f.h / n, sp = 1.1 * h;
    // Chevrons per row: C + 4, C = W / spacing (a very wide frame or very
    // many rows is held to kMaxLines chevrons in all).
    const std::uint32_t per_row = columns_within(num::min(num::sat<std::uint32_t>(f.w / sp), kMaxCount) + 4, n);
    const double width = 0.32 * h;
    const double a = clamp01(0.5 + 0.4 * c.pulse * f.intensity);
    const Color chev_a = at_alpha(col(ctx, "chevA"), a), chev_b = at_alpha(col(ctx, "chevB"), a);
    for (std::uint32_t r = 0; r < n; ++r) {
        const double yc = h * (r + 0.5);
        // Each row snaps forward a notch on the beat and eases on by a whole
        // spacing before the next one (the same picture as no shift); odd
        // rows run the other way.
        const double dir = r % 2 == 0 ? 1 : -1, o = dir * sp * (1 - c.pulse);
        for (std::uint32_t j = 0; j < per_row; ++j) {
            // The first chevron starts one spacing left of the frame, and the four spare ones
            // cover a shift of a whole spacing either way. At o = sp the last of C + 4 sits at sp
            // × (C + 1), still past the right edge, unless kMaxLines has cut the count. A growing
            // o lowers x, so even rows drift left and odd rows right.
            const double x = sp * (static_cast<double>(j) - 1) - o;
            // The tip is above the feet, so chevrons point up. The right foot is also the left
            // foot of the next chevron, which joins a row into one zigzag.
            const Point left{x - sp / 2, yc + 0.28 * h}, tip{x, yc - 0.28 * h}, right{x + sp / 2, yc + 0.28 * h};
            const Color& ink = r % 2 == 0 ? chev_a : chev_b;
            frame::stroke(s, width, ink, scene::Line{left, tip});
            frame::stroke(s, width, ink, scene::Line{tip, right});
        }
    }
    vignette(s, top, f.w, f.h, 0.6);
}

// ---- VhsScanlines -----------------------------------------------------------------------------

void draw_vhs_scanlines(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 6);
    const Frame& f = c.f;
    const double u = f.u, I = f.intensity, jitter = number(ctx, "jitter");
    const Color tint_r = col(ctx, "tintR"), tint_b = col(ctx, "tintB");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBot"), f.w, f.h);
    // The tracking band sweeps from top to bottom once every four plain beats.
    const double span = 4 * f.clock.fpb;
    // The inner fmod gives the place within the four beats: at 30 frames per beat, frame 150 is 30
    // into a span of 120, a quarter of the way down. The outer one keeps the result below the
    // frame height if rounding reaches it.
    const double roll = std::fmod(std::fmod(f.clock.frame, span) / span * f.h, f.h);
    // One line for each 3 × u of height, but at least 40; the line height d is then fitted so that
    // the lines fill the frame exactly.
    const std::uint32_t lines = count_at_least(f.h / (3 * u), 40, kMaxLines);
    const double d = f.h / lines;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < lines; ++i) {
        const double y = d * i;
        // 1 on the band and 0 from 14% of the frame height away; at 7% it is 0.5. The distance
        // does not wrap, so a band at the bottom does not affect the top lines.
        const double near = num::max(0.0, 1 - num::min(std::abs(y - roll) / (0.14 * f.h), 1.0));
        // The red and blue halves slide apart on the beat, most near the band.
        const double shift = 12 * u * I * c.pulse * jitter * (near + 0.3) * (cell_hash(i, 1) - 0.5);
        // The hash in `shift` takes the line index only, so a line keeps its direction and just
        // the distance follows the pulse. Red moves by -shift and blue by +shift. Red fills the
        // upper half of the line and blue 0.4 to 0.9 of it: a tenth overlaps and the last tenth
        // stays bare.
        frame::fill(s, at_alpha(tint_r, num::min(0.1 + 0.25 * near, 1.0)),
                    Rect{-shift - 2 * u, y, f.w - shift, y + 0.5 * d});
        frame::fill(s, at_alpha(tint_b, num::min(0.08 + 0.2 * near, 1.0)),
                    Rect{shift, y + 0.4 * d, f.w + 2 * u + shift, y + 0.9 * d});
    }
    s.pop_layer();
    // The beat's share depends on `jitter` and not on the intensity: at jitter 0.5 the alpha peaks
    // at 0.245.
    const double bar = clamp01(0.12 + 0.25 * c.pulse * jitter);
    if (bar > 0) frame::fill(s, at_alpha(frame::kWhite, bar), Rect{0, roll - 0.014 * f.h, f.w, roll + 0.014 * f.h});
    const std::uint32_t scanlines = count_at_least(f.h / (2 * u), 0, kMaxLines);
    const Color shade = Color::rgba8(0, 0, 0, 46);
    // Each dark stripe takes the first u of a 2 × u step. They have to follow the pop, because
    // black inside a screen layer would change nothing.
    for (std::uint32_t k = 0; k < scanlines; ++k) frame::fill(s, shade, Rect{0, 2 * u * k, f.w, 2 * u * k + u});
    vignette(s, Color::black(), f.w, f.h, 0.7);
}

// ---- OutrunRoad -------------------------------------------------------------------------------

void draw_outrun_road(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 3);
    const Frame& f = c.f;
    const double u = f.u;
    const Color sky_bot = col(ctx, "skyBot");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), sky_bot, f.w, f.h);
    // `far` and `near` are half-widths: the road is 3 × u wide at the horizon and 84% of the frame
    // at the bottom.
    const double hy = 0.5 * f.h, cx = 0.5 * f.w, far = 1.5 * u, near = 0.42 * f.w;
    // The glow is cut to a band of 20% of the height on each side of the horizon; the road painted
    // next hides the part under it.
    frame::fill(s,
                scene::RadialGradient::centered({cx, hy}, static_cast<float>(0.5 * f.w),
                                                {{0.0f, at_alpha(sky_bot, 0.6)}, {1.0f, at_alpha(sky_bot, 0)}}),
                Rect{0, hy - 0.2 * f.h, f.w, hy + 0.2 * f.h});
    scene::Path road;
    road.move_to(cx - far, hy).line_to(cx + far, hy).line_to(cx + near, f.h).line_to(cx - near, f.h).close();
    frame::fill(s, at_alpha(col(ctx, "roadColor"), 1), road);
    const Color edge = at_alpha(col(ctx, "edgeColor"), clamp01(0.7 + 0.3 * c.pulse * f.intensity));
    frame::stroke(s, 0.9 * u, edge, scene::Line{{cx - far, hy}, {cx - near, f.h}});
    frame::stroke(s, 0.9 * u, edge, scene::Line{{cx + far, hy}, {cx + near, f.h}});
    // Dashes come towards the viewer, one spacing per beat at speed 1.
    const std::uint32_t n = at_least(ctx, "dashes", 4);
    // As the scroll nears 1, dash k reaches t = (k + 1) / n, the place dash k + 1 holds at scroll
    // 0, so the wrap is not visible.
    const double scroll = frame::fract(c.B);
    const Color dash = at_alpha(col(ctx, "dashColor"), 230 / 255.0);
    for (std::uint32_t k = 0; k < n; ++k) {
        const double t = (scroll + k) / n;
        if (t >= 1) continue;
        // Height and width both follow t squared, so w is the road's half-width at the very height
        // where the dash begins. At t = 0.5 both have covered a quarter of their range.
        const double w = far + (near - far) * t * t;
        // A dash takes half a step of t and the gap the other half; the cap on t2 ends the nearest
        // one at the frame's bottom. Of the two widths, 0.12 × w is the smaller up to w = 3.75,
        // where both give 0.45, so distant dashes stay narrow.
        const double hw = 0.6 * u + num::min(0.3 + 0.04 * w, 0.12 * w), t2 = num::min(t + 0.5 / n, 1.0);
        frame::fill(s, dash, Rect{cx - hw, hy + (f.h - hy) * t * t, cx + hw, hy + (f.h - hy) * t2 * t2});
    }
    vignette(s, col(ctx, "skyTop"), f.w, f.h, 0.6);
}

// ---- CheckerboardFloor ------------------------------------------------------------------------

void draw_checkerboard_floor(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 4);
    const Frame& f = c.f;
    const Color tile_a = col(ctx, "tileA"), tile_b = col(ctx, "tileB");
    // Only the sky lies under the floor: it shows through the empty tiles.
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), col(ctx, "skyBot"), f.w, f.h);
    const double hy = 0.44 * f.h, cx = 0.5 * f.w;
    const std::uint32_t rows = at_least(ctx, "rows", 6);
    // Of the 2 × cols places in a row only half are painted, so a row costs cols fills and the
    // limit holds for the whole floor. The type is signed because k starts at -cols.
    const auto cols = static_cast<std::int64_t>(columns_within(at_least(ctx, "cols", 4), rows));
    // The floor moves one row every two beats; the parity of its whole rows
    // keeps the pattern continuous when the scroll wraps.
    const double z = c.B * 0.5, scroll = frame::fract(z);
    // Reducing to the remainder first keeps the conversion small however long the beat count gets.
    // Just before z = 3 the base is 0 and row j has parity j; just after, row j + 1 stands there
    // with base 1 and parity j + 2, so the same tiles are painted.
    const auto base = num::sat<std::int64_t>(std::fmod(std::trunc(z), 2.0));
    for (std::uint32_t j = 0; j < rows; ++j) {
        // t0 is the row's far edge and t1 its near one. Clamping cuts the nearest row at the
        // bottom of the frame instead of letting it run past.
        const double t0 = clamp01((scroll + j) / rows), t1 = clamp01((scroll + j + 1) / rows);
        if (t0 >= 1) continue;
        const double y0 = hy + t0 * t0 * (f.h - hy), y1 = hy + t1 * t1 * (f.h - hy);
        if (y0 >= y1) continue;
        // Half-widths of the floor at the two edges: 0.02 of the frame width at the horizon and
        // 0.82 at the bottom, so the nearest rows overrun both sides.
        const double w0 = (1.6 * t0 + 0.04) * f.w / 2, w1 = (1.6 * t1 + 0.04) * f.w / 2;
        // `tileB` only tones the painted tiles and never fills the squares between them. Without a
        // pulse, the share of `tileA` rises from 0.55 at the horizon towards 1 near the viewer.
        const Color tile = mix(tile_b, tile_a, clamp01(0.55 + 0.45 * t0 + 0.12 * c.pulse * f.intensity));
        for (std::int64_t k = -cols; k < cols; ++k) {
            // The sum can be negative, and a negative odd number leaves -1 in C++; comparing with
            // 0 handles both signs.
            if ((base + j + k) % 2 != 0) continue;
            const double l = static_cast<double>(k) / cols, r = static_cast<double>(k + 1) / cols;
            scene::Path quad;
            quad.move_to(cx + w0 * l, y0).line_to(cx + w0 * r, y0).line_to(cx + w1 * r, y1).line_to(cx + w1 * l, y1).close();
            frame::fill(s, tile, quad);
        }
    }
    vignette(s, col(ctx, "skyTop"), f.w, f.h, 0.7);
}

// ---- ArcadePixelGlow --------------------------------------------------------------------------

void draw_arcade_pixel_glow(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 5);
    const Frame& f = c.f;
    const Color bg = col(ctx, "bgColor");
    const Color palette[] = {col(ctx, "pixA"), col(ctx, "pixB"), col(ctx, "pixC")};
    frame_rect(s, f, at_alpha(bg, 1));
    // Rn + 1 rows, the last partly below the frame; a frame far taller than
    // wide is held to kMaxLines cells.
    const std::uint32_t cols = at_least(ctx, "cols", 6);
    // Cells are square, sized by the width alone. The lit part takes 84% of a cell, leaving 8%
    // free on each side, which is the 0.08 offset used below.
    const double cell = f.w / cols, p = 0.84 * cell;
    // A frame of 1100 × 1920 with 22 columns has cells of 50: 38.4 truncates to 38, plus 1 makes
    // 39 rows, the last starting at 1900.
    const std::uint32_t rows =
        num::min(count_at_least(f.h / cell, 0, kMaxCount) + 1, kMaxLines / cols);
    const double beat = std::floor(c.B), flash = 0.3 * c.pulse * f.intensity;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t k = 0; k < cols; ++k) {
            // A row-by-row index that is unique to the cell. One beat adds 7 to the hash argument,
            // so cell n takes over the random value that cell n + 7 had before. The index depends
            // on the column count, so changing that deals out new values and colours.
            const double n = static_cast<double>(r) * cols + k;
            // A hash that changes on every whole B, plus a diagonal wave drifting across the grid.
            const double v = num::clamp(0.6 * cell_hash(7 * beat + n, 3) +
                                            0.4 * (0.5 + 0.5 * std::sin(0.5 * (r + k) - 1.5 * c.B)) + flash,
                                        0.0, 1.2);
            // The threshold sits just above the 0.5 subtracted below, so a cell comes on faintly:
            // alpha 0.07 at v = 0.55, up to 0.98 at the limit of 1.2, each times the lift.
            if (v < 0.55) continue;
            const double a = clamp01(c.lift * (v - 0.5) * 1.4);
            if (!(a > 0)) continue;
            // Each cell keeps its colour for ever.
            const Color& ink = palette[num::sat<std::uint32_t>(3 * cell_hash(n, 9)) % 3];
            const double x = 0.08 * cell + cell * k, y = 0.08 * cell + cell * r;
            // The soft dot goes first so that the sharp square lies on top of its own glow.
            bg_kit::soft_dot(s, ink, x + p / 2, y + p / 2, 0.85 * p, num::min(0.7 * a, 1.0));
            frame::fill(s, at_alpha(ink, a), Rect{x, y, x + p, y + p});
        }
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.8);
}

// ---- LaserRays --------------------------------------------------------------------------------

void draw_laser_rays(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 4);
    const Frame& f = c.f;
    const double u = f.u, I = f.intensity;
    const Color outer = col(ctx, "bgOuter");
    const Color palette[] = {col(ctx, "laserA"), col(ctx, "laserB"), col(ctx, "laserC")};
    frame_rect(s, f, at_alpha(outer, 1));
    frame_rect(s, f,
               scene::RadialGradient::centered({f.cx, 0}, static_cast<float>(f.h),
                                               {{0.0f, at_alpha(col(ctx, "bgInner"), 1)}, {1.0f, at_alpha(outer, 1)}}));
    // The beams fan downwards from just above the frame, swinging once per
    // plain beat and re-spreading at random on every whole B.
    const double ox = f.cx, oy = -0.05 * f.h, sway = std::sin(2 * kPi * f.beats);
    const std::uint32_t n = at_least(ctx, "beams", 3);
    // `fan` is the angle from the middle to an outer beam before sway and jitter: about 36 degrees
    // at intensity 0 and 58 at intensity 1.
    const double a = clamp01(0.3 + 0.4 * c.pulse * I), fan = 0.36 * kPi * (0.55 + 0.35 * I);
    push_screen_layer(s, f.w, f.h);
    // The alpha is the same for all beams, so testing it in the condition skips the whole loop
    // when nothing would show.
    for (std::uint32_t i = 0; a > 0 && i < n; ++i) {
        const Color& ink = palette[i % 3];
        // Spreads the beams evenly from -1 to 1: of seven, beam 0 gets -1, beam 3 gets 0 and beam
        // 6 gets 1. The minimum of 3 beams keeps n - 1 above zero.
        const double e = 2 * (static_cast<double>(i) / (n - 1) - 0.5);
        // y grows downwards, so kPi / 2 points straight down. The sway moves all beams together,
        // the hash term moves each by itself. Its argument adds the beam index to the whole beat,
        // so on the next beat beam i gets the offset beam i + 1 had.
        const double theta =
            kPi / 2 + fan * (e + 0.25 * sway + 0.25 * (cell_hash(std::floor(c.B) + i, 5) - 0.5));
        const double sn = std::sin(theta), cs = std::cos(theta);
        // 1.3 frame heights take a vertical beam to 1.25 × h, past the bottom edge.
        const double fx = ox + 1.3 * f.h * cs, fy = oy + 1.3 * f.h * sn;
        scene::Path beam;
        // (sn, -cs) is at right angles to the beam, so the corners lie 0.4 × u either side of the
        // source and 2.4 × u either side of the far end: a beam that widens as it travels.
        beam.move_to(ox + 0.4 * u * sn, oy - 0.4 * u * cs)
            .line_to(ox - 0.4 * u * sn, oy + 0.4 * u * cs)
            .line_to(fx - 2.4 * u * sn, fy + 2.4 * u * cs)
            .line_to(fx + 2.4 * u * sn, fy - 2.4 * u * cs)
            .close();
        frame::fill(s, scene::LinearGradient{{ox, oy}, {fx, fy}, {{0.0f, at_alpha(ink, a)}, {1.0f, at_alpha(ink, 0)}}},
                    beam);
    }
    s.pop_layer();
    bg_kit::soft_dot(s, palette[0], ox, oy, 18 * u * (1 + 0.3 * c.pulse), 0.5 + 0.4 * c.pulse * I);
    vignette(s, outer, f.w, f.h, 0.75);
}

// ---- SynthwaveSunBars -------------------------------------------------------------------------

void draw_synthwave_sun_bars(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Clock c = read_clock(ctx, 3);
    const Frame& f = c.f;
    const double u = f.u, I = f.intensity;
    const Color sky_top = col(ctx, "skyTop"), sky_bot = col(ctx, "skyBot");
    const Color sun_top = col(ctx, "sunTop"), sun_bot = col(ctx, "sunBot");
    bg_kit::fill_v_gradient(s, sky_top, sky_bot, f.w, f.h);
    // `q` is the pulse scaled by intensity; it brightens the halo here and thickens the bars
    // below, so both react together.
    const double cx = 0.5 * f.w, cy = 0.46 * f.h, R = 32 * u * (1 + 0.05 * c.pulse * I), q = 0.4 * c.pulse * I;
    push_screen_layer(s, f.w, f.h);
    radial_disc(s, cx, cy, 2.2 * R, {{0.0f, at_alpha(sun_top, clamp01(0.3 + q))}, {1.0f, at_alpha(sun_bot, 0)}});
    s.pop_layer();
    sun_disc(s, cx, cy, R,
             {{0.0f, at_alpha(sun_top, 1)}, {0.5f, at_alpha(col(ctx, "sunMid"), 1)}, {1.0f, at_alpha(sun_bot, 1)}});
    // The bars cut the lower half (the first through the centre), breathe
    // once every two plain beats and thicken downwards.
    const double breath = 0.5 + 0.5 * std::sin(kPi * f.beats);
    // At intensity 1 the first bar's half-height moves between 0.105 × u, with pulse and breath at
    // 0, and 0.255 × u with both at 1. A first of 0 and a span of 1 put the last of twelve bars
    // 11/12 × R below the centre.
    sun_cuts(s, mix(sky_bot, sky_top, 0.3), cx, cy, R, at_least(ctx, "bars", 4), 0, 1,
             [&](double t) { return 0.5 * u * (q + 0.6 * I * breath + 0.7) * (0.3 + 1.8 * t); });
    vignette(s, sky_top, f.w, f.h, 0.6);
}

// Each row must join the three parts of the same member. The draws find their settings by string
// key, so a row that mixes two members still compiles.
constexpr BackgroundMember kMembers[] = {
    {kGridMeta, kGridSettings, draw_neon_grid_horizon},
    {kVaporMeta, kVaporSettings, draw_vaporwave_sunset},
    {kStarburstMeta, kStarburstSettings, draw_retro_starburst},
    {kChevronMeta, kChevronSettings, draw_chevron_march},
    {kVhsMeta, kVhsSettings, draw_vhs_scanlines},
    {kRoadMeta, kRoadSettings, draw_outrun_road},
    {kCheckerMeta, kCheckerSettings, draw_checkerboard_floor},
    {kArcadeMeta, kArcadeSettings, draw_arcade_pixel_glow},
    {kLaserMeta, kLaserSettings, draw_laser_rays},
    {kSunBarMeta, kSunBarSettings, draw_synthwave_sun_bars},
};

}  // namespace

// The span points into a constant array with static lifetime, so it stays valid for the whole run
// and nothing is copied.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_retro
