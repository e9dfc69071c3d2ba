/*
 * Draws ten nature-themed progress widgets and publishes them as one table of metadata, settings
 * fields and drawing function. A drawing function gives up on an empty canvas, builds FrameValues
 * from the frame's context, takes a size unit from the `size` setting and asks for a box; its
 * shapes are then fractions of that unit. Song progress f.p sets how far the picture has come,
 * while the frame number and the beat add sway and pulses. Nothing is kept between frames, so a
 * frame can be drawn in any order. Layers are painted back to front, and a pushed clip is popped
 * before the outline is stroked.
 */
#include "component/time_visuals/tvpack_nature.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_nature {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kMoon, kSun, kHourglass, kVine, kTide, kLotus, kSeason, kFirefly, kMountain, kRain };

constexpr std::string_view kCategory = "Organic";

constexpr std::string_view kMoonTags[] = {"mood:dreamy", "energy:low", "format:music", "format:podcast",
                                          "topic:nature"};
// Shared by the sun arc and the mountain dial, so an edit here retags both. kCalmNature serves the
// hourglass and the vine in the same way, and kCalmWater the tide line and the rain gauge.
constexpr std::string_view kSunTags[] = {"mood:warm", "energy:low", "format:music", "format:podcast", "topic:nature"};
constexpr std::string_view kCalmNature[] = {"mood:calm", "energy:low", "format:music", "format:podcast",
                                            "topic:nature"};
constexpr std::string_view kCalmWater[] = {"mood:calm", "energy:low", "format:music", "format:podcast",
                                           "topic:water"};
constexpr std::string_view kLotusTags[] = {"mood:romantic", "energy:low", "format:music", "format:podcast",
                                           "topic:nature"};
constexpr std::string_view kSeasonTags[] = {"mood:nostalgic", "energy:low", "format:music", "format:podcast",
                                            "topic:nature"};
constexpr std::string_view kFireflyTags[] = {"mood:dreamy", "energy:mid", "format:music", "format:podcast",
                                             "topic:nature"};

// The rows stand in the order of Index, because kMembers picks them by enumerator. A row added or
// moved here without the same change to the enum would pair a drawing function with another
// widget's name and tags.
constexpr MetaRow kMeta[] = {
    {"tvn-moon-phase", "Moon Phase", "A moon that waxes from new to full across the song, beneath a quiet field of stars.",
     kCategory, "#e7e5e4", kMoonTags},
    {"tvn-sun-arc", "Sun Arc", "A sun travelling a dotted arc from dawn to dusk; the sky halo warms as it sets.",
     kCategory, "#fbbf24", kSunTags},
    {"tvn-hourglass", "Hourglass", "An elegant hourglass — the top sand drains into the bottom as the song plays.",
     kCategory, "#d6b06a", kCalmNature},
    {"tvn-growing-vine", "Growing Vine",
     "A curved vine draws itself across an edge with progress, sprouting leaves as it grows.", kCategory, "#65a30d",
     kCalmNature},
    {"tvn-tide-line", "Tide Line", "Gentle waves rise inside a tall glass column as the song plays, swaying with the beat.",
     kCategory, "#38bdf8", kCalmWater},
    {"tvn-lotus-bloom", "Lotus Bloom", "A lotus whose petals open progressively with the song; the timecode rests at its heart.",
     kCategory, "#f9a8d4", kLotusTags},
    {"tvn-season-ring", "Season Ring", "A four-season ring with a leaf marker orbiting once across the whole song.",
     kCategory, "#84cc16", kSeasonTags},
    {"tvn-firefly-jar", "Firefly Jar",
     "Fireflies in a jar light up one-by-one with progress, drifting and pulsing on the beat.", kCategory, "#fde047",
     kFireflyTags},
    {"tvn-mountain-dial", "Mountain Sun Dial", "A minimal mountain ridge swept by a sundial shadow edge that tracks progress.",
     kCategory, "#fcd34d", kSunTags},
    {"tvn-rain-gauge", "Rain Gauge", "A slim gauge filling with rippling water, a droplet falling on every beat.",
     kCategory, "#60a5fa", kCalmWater},
};

// Every schema has one shape: position, size, an optional extra slider, four
// colours, font and showText.
struct Look {
    std::string_view position;
    std::string_view size_label;
    double size_default, size_min, size_max;
    std::string_view font;
};

// N is deduced from the braced list of own rows, and the 4 added rows are position, size, font and
// showText. Four colours therefore give 8 rows, and the lotus and the jar, with a slider of their
// own, give 9.
template <std::size_t N>
constexpr std::array<FieldRow, N + 4> nature_fields(const Look& look, const FieldRow (&own)[N]) {
    const std::array<FieldRow, 2> head{{
        position_row(look.position),
        slider_row("size", look.size_label, "Layout", look.size_default, look.size_min, look.size_max, 1),
    }};
    const std::array<FieldRow, 2> tail{{font_row(look.font), show_text_row()}};
    return join(join(head, own), tail);
}

constexpr auto kMoonFields = nature_fields({"top-right", "Size", 200, 90, 460, "montserrat"},
                                           {color_row("moonColor", "Moon", "#f5f5f4"),
                                            color_row("shadowColor", "Shadow", "#1c1917"),
                                            color_row("starColor", "Stars", "#a8a29e"),
                                            color_row("textColor", "Text", "#e7e5e4")});
constexpr auto kSunFields = nature_fields({"bottom-center", "Size", 300, 140, 620, "poppins"},
                                          {color_row("sunColor", "Dawn sun", "#fbbf24"),
                                           color_row("setColor", "Dusk sun", "#f97316"),
                                           color_row("arcColor", "Arc", "#78716c"),
                                           color_row("textColor", "Text", "#fafaf9")});
constexpr auto kHourglassFields = nature_fields({"bottom-right", "Size", 220, 100, 480, "montserrat"},
                                                {color_row("frameColor", "Frame", "#a8a29e"),
                                                 color_row("sandColor", "Sand", "#d6b06a"),
                                                 color_row("glassColor", "Glass", "#e7e5e4"),
                                                 color_row("textColor", "Text", "#fafaf9")});
constexpr auto kVineFields = nature_fields({"bottom-center", "Length", 540, 200, 900, "poppins"},
                                           {color_row("vineColor", "Vine", "#4d7c0f"),
                                            color_row("leafColor", "Leaf", "#65a30d"),
                                            color_row("tipColor", "Tip bud", "#a3e635"),
                                            color_row("textColor", "Text", "#fafaf9")});
constexpr auto kTideFields = nature_fields({"bottom-left", "Height", 320, 140, 600, "montserrat"},
                                           {color_row("waterColor", "Water", "#38bdf8"),
                                            color_row("deepColor", "Deep", "#0369a1"),
                                            color_row("glassColor", "Glass", "#cbd5e1"),
                                            color_row("textColor", "Text", "#f0f9ff")});
constexpr auto kLotusFields = nature_fields({"bottom-right", "Size", 240, 120, 520, "poppins"},
                                            {slider_row("petals", "Petals", "Layout", 8, 5, 14, 1),
                                             color_row("petalColor", "Petal", "#f9a8d4"),
                                             color_row("innerColor", "Inner", "#fbcfe8"),
                                             color_row("centerColor", "Center", "#fde68a"),
                                             color_row("textColor", "Text", "#7c2d51")});
// This schema has no textColor row: its own rows are used up by the seasons. draw_season_ring
// therefore passes kLeafWhite to timecode_on_point and does not call timecode, which reads
// textColor.
constexpr auto kSeasonFields = nature_fields({"top-left", "Size", 220, 110, 480, "montserrat"},
                                             {color_row("springColor", "Spring", "#84cc16"),
                                              color_row("summerColor", "Summer", "#facc15"),
                                              color_row("autumnColor", "Autumn", "#ea580c"),
                                              color_row("winterColor", "Winter", "#93c5fd")});
constexpr auto kFireflyFields = nature_fields({"bottom-right", "Size", 240, 120, 500, "montserrat"},
                                              {slider_row("count", "Fireflies", "Layout", 16, 6, 36, 1),
                                               color_row("glowColor", "Firefly", "#fde047"),
                                               color_row("jarColor", "Jar", "#bbf7d0"),
                                               color_row("lidColor", "Lid", "#a8a29e"),
                                               color_row("textColor", "Text", "#1c1917")});
constexpr auto kMountainFields = nature_fields({"bottom-center", "Width", 520, 220, 900, "oswald"},
                                               {color_row("lightColor", "Lit ridge", "#fcd34d"),
                                                color_row("shadowColor", "Shadowed", "#44403c"),
                                                color_row("skyColor", "Sky glow", "#fb923c"),
                                                color_row("textColor", "Text", "#fafaf9")});
constexpr auto kRainFields = nature_fields({"bottom-left", "Height", 340, 160, 620, "oswald"},
                                           {color_row("waterColor", "Water", "#60a5fa"),
                                            color_row("gaugeColor", "Gauge", "#94a3b8"),
                                            color_row("dropColor", "Droplet", "#bfdbfe"),
                                            color_row("textColor", "Text", "#f0f9ff")});

// SeasonRing's leaf and timecode.
constexpr scene::Color kLeafWhite = scene::Color::rgb8(0xfa, 0xfa, 0xf9);

// ---- Drawing helpers --------------------------------------------------------------------------

// The size unit: the `size` setting raised to the member's floor.
double unit(const FrameValues& f, double floor) { return num::max(f.num("size"), floor); }

// A text laid out centred in a line box as wide as the frame.
text::Layout set(const FrameValues& f, const std::string& s, double size, double spacing) {
    return f.lay_out(s, text::Align::Center, size, 1, spacing, f.W);
}

// The text centred on cx: translated by cx − W/2, whatever its width.
void draw_on(scene::Scene& scene, const FrameValues& f, const text::Layout& t, double cx, double top,
             const scene::Color& c) {
    draw_centred(scene, t, cx, top, f.W, c, WideLine::AtStart);
}

// The elapsed clock centred on cx with its top at `top`, when shown.
void timecode(scene::Scene& scene, const FrameValues& f, double cx, double top, double size, double spacing) {
    if (f.show_text) draw_on(scene, f, set(f, m_ss(f.ctx.t), size, spacing), cx, top, f.col("textColor"));
}

// The elapsed clock centred on the point (cx, cy), when shown: at `size`, or
// smaller, once for the song, where its widest time would be wider than `room`.
void timecode_on_point(scene::Scene& scene, const FrameValues& f, double cx, double cy, double size, double spacing,
                       double room, const scene::Color& c) {
    if (!f.show_text) return;
    // The fit is measured on the song's duration, not on the current time, so the digits keep one
    // size while the clock runs.
    const auto style = fitted_time(f.ctx.fonts, m_ss(f.ctx.duration),
                                   {f.str("font"), text::Align::Center, size, 1, spacing, f.W}, room);
    // Size and letter spacing both come from the fitted style; using the caller's spacing with a
    // reduced size could make the text wider than `room` again.
    const auto t = set(f, m_ss(f.ctx.t), style.size, style.letter_spacing);
    draw_on(scene, f, t, cx, cy - t.height / 2.0, c);
}

// A glow from `c` at alpha a0 at the centre to nothing at radius r.
void glow(scene::Scene& scene, const scene::Color& c, int a0, double cx, double cy, double r) {
    // The gradient ends at the same radius as the circle, so the colour has faded to alpha 0 at
    // the edge and the disc shows no rim.
    fill(scene, radial(cx, cy, r, {{0.0f, at_alpha8(c, a0)}, {1.0f, at_alpha(c, 0)}}), scene::Circle{{cx, cy}, r});
}

// A vertical gradient from `top` at y0 to `bottom` at y1.
scene::Brush vertical(double x, double y0, double y1, const scene::Color& top, const scene::Color& bottom) {
    return linear(x, y0, x, y1, {{0.0f, top}, {1.0f, bottom}});
}

// (sin(π·frame/b)): one swing every two beats.
double sway(const FrameValues& f) { return std::sin(kPi * f.ctx.frame / f.F); }

}  // namespace

// ---- Moon phase ----------------------------------------------------------------------------------

void draw_moon_phase(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The floor of 40 is below the slider's minimum of 90, so it matters only for a size from
    // outside the slider's range. The other widgets' floors also lie below their sliders'
    // minimums.
    const double s = unit(f, 40);
    // The box is 0.18·s taller than the square that holds the moon; the timecode goes in that
    // strip, starting at at.y + s.
    const auto at = f.box(s, 1.18 * s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.42 * s;
    const scene::Color moon = f.col("moonColor"), star = f.col("starColor");

    for (int i = 0; i < 14; ++i) {
        // Angle and distance are hashed from i alone, so a star stays in its place from frame to
        // frame. Only v below also takes the frame number, and it drives both the brightness and
        // the size of the star.
        const double th = kTau * hash01(1.7 * i), r = R * (1.35 + 0.6 * hash01(3.1 * i));
        const double v = 0.5 + 0.5 * hash01(0.02 * ctx.frame + 5.3 * i);
        disc(scene, at_alpha(star, 0.35 + 0.5 * v), cx + r * std::cos(th), cy + 0.9 * r * std::sin(th),
             0.012 * s * (v + 0.6));
    }
    glow(scene, moon, 56, cx, cy, 1.5 * R);

    // The disc, its shadow and its rim all use mx, so they rock as one body. The glow and the
    // stars stay on cx; using cx for just one of the moon's parts would let the shadow slide off
    // the disc.
    const double mx = cx + 0.012 * s * sway(f);
    disc(scene, moon, mx, cy, R);

    // The shadow: the left half of the rim, then back up along the terminator,
    // a half ellipse whose horizontal half-axis k·R shrinks through 0 to −R.
    const double k = num::clamp(1 - 2 * f.p, -1.0, 1.0);
    scene::Path shadow;
    shadow.move_to(mx, cy - R);
    for (int i = 0; i <= 48; ++i) {
        const double a = -kPi / 2 - i * kPi / 48;
        shadow.line_to(mx + R * std::cos(a), cy + R * std::sin(a));
    }
    // Starts at the bottom point, where the first loop ended, and climbs to the top. Running it
    // the other way would make the outline cross itself.
    for (int i = 0; i <= 48; ++i) {
        const double a = kPi / 2 - i * kPi / 48;
        shadow.line_to(mx + k * R * std::cos(a), cy + R * std::sin(a));
    }
    shadow.close();
    fill(scene, at_alpha8(f.col("shadowColor"), 235), shadow);
    // Stroked after the shadow so that the moon's outline can still be seen at the start of the
    // song, when the shadow covers the whole disc.
    stroke(scene, at_alpha8(moon, 128), 0.006 * s, scene::Circle{{mx, cy}, R});

    timecode(scene, f, cx, at.y + s, 0.11 * s, 0.01 * s);
}

// ---- Sun arc -------------------------------------------------------------------------------------

void draw_sun_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 60);
    const auto at = f.box(s, 0.6 * s);
    // yh is the horizon and the centre of the half ellipse. The arc's top is 0.468·s above it,
    // 0.084·s below the box's top edge, which leaves room for the sun's radius of 0.05·s.
    const double cx = at.x + s / 2, yh = at.y + 0.552 * s, rx = 0.46 * s, ry = 0.468 * s;
    const scene::Color sun = mix_rounded(config_rgb(ctx.config, "sunColor"), config_rgb(ctx.config, "setColor"), f.p);
    const scene::Color arc = f.col("arcColor");

    line(scene, at_alpha8(arc, 179), 0.006 * s, at.x, yh, at.x + s, yh);
    for (int i = 0; i <= 28; ++i) {
        // Runs from π at the left end to 0 at the right, and the sine is subtracted because y
        // grows downwards. The 29 dots alternate in strength, and both end dots have even indices,
        // so the arc begins and ends on a strong one.
        const double a = kPi * (1 - i / 28.0);
        disc(scene, at_alpha8(arc, i % 2 == 0 ? 153 : 64), cx + rx * std::cos(a), yh - ry * std::sin(a), 0.008 * s);
    }

    // Follows the same ellipse as the dots: p = 0 is the left end on the horizon, p = 0.5 the top,
    // p = 1 the right end.
    const double th = kPi * (1 - f.p);
    const double sx = cx + rx * std::cos(th), sy = yh - ry * std::sin(th) + 0.008 * s * sway(f), sr = 0.05 * s;
    // The halo's radius grows with progress, from 3 sun radii at dawn to 4.8 at dusk.
    glow(scene, sun, 153, sx, sy, sr * (3 + 1.8 * f.p));
    // The rays start at 1.25 radii, clear of the disc, and their outer end moves with the beat
    // pulse from a base of 1.7 radii.
    const double reach = sr * (1.7 + 0.25 * f.pulse(4));
    for (int j = 0; j < 8; ++j) radial_line(scene, at_alpha8(sun, 115), 0.005 * s, sx, sy, 1.25 * sr, reach, j * kPi / 4);
    disc(scene, sun, sx, sy, sr);

    if (f.show_text)
        draw_on(scene, f, set(f, pair(m_ss(ctx.t), m_ss(ctx.duration), true), 0.055 * s, 0.006 * s), cx,
                yh + 0.02 * s, f.col("textColor"));
}

// ---- Hourglass -----------------------------------------------------------------------------------

void draw_hourglass(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 60);
    const auto at = f.box(0.62 * s, 1.16 * s);
    // yb is the bottom of the glass, not of the box; the remaining 0.16·s below it is for the
    // timecode. n is the half-width of the neck, 12% of hw, and h2 the height of one bulb.
    const double hw = 0.31 * s, cx = at.x + hw, y = at.y, yb = y + s, ym = y + 0.5 * s, n = 0.0372 * s,
                 h2 = 0.5 * s;
    const scene::Color sand = f.col("sandColor"), frame = f.col("frameColor");

    // The points go round the outline: along the top, down the right side through the neck, along
    // the bottom and back up the left. In another order the sides would cross and the fill would
    // change shape.
    const scene::Point glass_pts[] = {{cx - hw, y}, {cx + hw, y}, {cx + n, ym}, {cx + hw, yb}, {cx - hw, yb}, {cx - n, ym}};
    const scene::Path glass = polyline(glass_pts, true);
    fill(scene, at_alpha8(f.col("glassColor"), 31), glass);

    const double q = num::clamp(1 - f.p, 0.0, 1.0);
    if (q > 0.001) {
        // The surface sinks evenly, and w works out as hw·q. With s = 220 and p = 0.5 it lies 55
        // below the top with a half-width of 34.1, while the glass there is 38.2 wide on each
        // side, so the sand stays inside.
        const double sy = y + h2 * (1 - q), w = hw * (ym - sy) / num::max(h2, 0.001);
        const scene::Point top[] = {{cx - w, sy}, {cx + w, sy}, {cx + n, ym}, {cx - n, ym}};
        fill(scene, at_alpha8(sand, 230), polyline(top, true));
    }
    const double sb = yb - h2 * f.p;
    if (f.p > 0.001) {
        // The pile's top would outgrow the lower bulb past p ≈ 0.53; it is held
        // to the glass's own half-width at that height so the sand stays inside.
        const double bulb = hw - (hw - n) * (yb - sb) / num::max(h2, 0.001);
        const double w = num::min(hw * (yb - sb) / num::max(h2, 0.001), bulb);
        const scene::Point pile[] = {{cx - w, sb}, {cx + w, sb}, {cx + hw, yb}, {cx - hw, yb}};
        fill(scene, at_alpha8(sand, 230), polyline(pile, true));
    }
    // The falling stream is drawn only while sand is moving; it is left out at the very start and
    // end, when one of the bulbs is empty or nearly so.
    if (f.p > 0.001 && f.p < 0.999) {
        const double pulse = time_visuals::pulse(ctx.frame, f.F / 2, 5);  // two pulses per beat
        line(scene, at_alpha(sand, 0.4 + 0.6 * pulse), 0.012 * s, cx, ym, cx, num::max(sb, ym));
    }
    // Frame and caps come after the sand, so that the stroke covers the sand's edges where they
    // meet the glass.
    stroke(scene, frame, 0.02 * s, glass);
    for (const double yc : {y, yb})
        fill(scene, frame, rounded(cx - 1.12 * hw, yc - 0.02 * s, cx + 1.12 * hw, yc + 0.02 * s, 0.02 * s));

    timecode(scene, f, cx, yb + 0.05 * s, 0.1 * s, 0.008 * s);
}

// ---- Growing vine --------------------------------------------------------------------------------

void draw_growing_vine(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double L = unit(f, 120), A = 0.16 * L;
    const auto at = f.box(L, 1.6 * A);
    const double yc = at.y + 0.8 * A, a = 0.45 * A, sw = 0.06 * A * sway(f);
    // Maps u from 0 to 1 to a point on the vine: three waves along the length, with an amplitude
    // that grows from half at the root to full at the end. Stem, leaves and tip all take their
    // positions from here, so the sway moves them together; a part placed in any other way would
    // come loose.
    const auto V = [&](double u) -> scene::Point {
        return {at.x + L * u, yc + a * std::sin(-6 * kPi * u) * (0.5 + 0.5 * u) + sw * std::cos(kTau * u)};
    };

    scene::Path stem;
    stem.move_to(V(0));
    // Counts whole steps of 1/64, so the stem may end a little short of p: at p = 0.51 it is drawn
    // to u = 0.5. The tip's glow, 0.048·L in radius, spans that gap.
    const std::uint32_t n = num::sat<std::uint32_t>(std::floor(64 * f.p));
    // At least one segment is added, so the path is never a bare move_to. In the first 1/64 of the
    // song min() ends that segment at p, not at 1/64.
    for (std::uint32_t k = 1; k <= num::max(n, 1u); ++k) stem.line_to(V(num::min(k / 64.0, f.p)));
    stroke(scene, f.col("vineColor"), 0.07 * A, stem);

    constexpr double kLeaves[] = {0.12, 0.28, 0.44, 0.6, 0.76, 0.9};
    const scene::Color leaf = at_alpha8(f.col("leafColor"), 235);
    for (int j = 0; j < 6; ++j) {
        const double uj = kLeaves[j];
        if (f.p < uj) continue;
        // A leaf grows to full length over a sixth of the song after the tip passes it: the first,
        // at 0.12, is complete at about p = 0.29. The sign of `side` alternates, so even leaves
        // hang below the stem and odd ones stand above it.
        const double l = 0.4 * A * num::clamp(6 * (f.p - uj), 0.0, 1.0), side = j % 2 == 0 ? -l : l;
        const auto [lx, ly] = V(uj);
        scene::Path path;
        path.move_to(lx, ly)
            .quad_to(lx + 0.5 * l, ly - 0.9 * side, lx + 1.1 * l, ly - 0.2 * side)
            .quad_to(lx + 0.6 * l, ly + 0.3 * side, lx, ly)
            .close();
        fill(scene, leaf, path);
    }

    const auto T = V(num::max(f.p, 0.001));
    const scene::Color tip = f.col("tipColor");
    glow(scene, tip, 153, T.x, T.y, 0.3 * A);
    disc(scene, tip, T.x, T.y, 0.09 * A * (1 + 0.4 * f.pulse(4)));

    timecode(scene, f, T.x, T.y - 0.7 * A, 0.32 * A, 0.01 * A);
}

// ---- Tide line -----------------------------------------------------------------------------------

void draw_tide_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double h = unit(f, 80), cw = 0.3 * h;
    const auto at = f.box(cw, h);
    const double x = at.x, y = at.y;
    const auto column = rounded(x, y, x + cw, y + h, 0.32 * cw);
    const scene::Color glass = f.col("glassColor");

    fill(scene, at_alpha8(glass, 26), column);

    // A running count of beats, not the phase within one. The waves below need it because their
    // periods, 4/3 beats for rock and 2.5 beats for phi, are not whole beats and would jump if the
    // count restarted.
    const double beat = ctx.frame / f.F;
    const double rock = std::sin(kTau * 0.75 * beat), phi = kTau * 0.4 * beat;
    const double wa = 0.06 * cw, wy = y + h * (1 - f.p);
    // The water's outline has square lower corners, so the clip trims it to the rounded column. It
    // must be popped before the outline is stroked, or the outer half of that stroke would be cut
    // off.
    push_clip(scene, column);
    scene::Path water;
    water.move_to(x, y + h).line_to(x, wy);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        // Two ripples run in opposite directions because phi is added in one and subtracted in the
        // other, and rock lifts the whole surface evenly. Together they move it by at most 2·wa
        // from wy, which is 11.5 for a height of 320.
        water.line_to(x + cw * t, wy - wa * std::sin(kTau * 2 * t + phi) - 0.5 * wa * std::sin(kTau * 3.5 * t - phi) -
                                      0.5 * wa * rock);
    }
    water.line_to(x + cw, y + h).close();
    fill(scene, vertical(x, wy, y + h, at_alpha8(f.col("waterColor"), 217), at_alpha8(f.col("deepColor"), 242)), water);
    scene.pop_layer();

    stroke(scene, at_alpha8(glass, 204), 0.04 * cw, column);
    for (const double fr : {0.25, 0.5, 0.75})
        line(scene, at_alpha8(glass, 102), 0.02 * cw, x + 0.6 * cw, y + fr * h, x + 0.92 * cw, y + fr * h);

    timecode(scene, f, x + 0.5 * cw, y + h + 0.12 * cw, 0.28 * cw, 0.01 * cw);
}

// ---- Lotus bloom ---------------------------------------------------------------------------------

void draw_lotus_bloom(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 80);
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, Lp = 0.42 * s;
    // The bounds repeat those of the petals slider; if its range changes, change them here too.
    const std::uint32_t n = count(f.num("petals"), 5, 14);
    const double k = 1 + 0.02 * sway(f);

    // One petal pointing along angle a (0 is straight up), breathing with k.
    const auto petal = [&](double a, double l, const scene::Color& c) {
        scene::Path path;
        // The petal is built with its root at the origin and its tip straight up. The transform
        // below scales and turns it there before moving it to the flower's centre; translating
        // first would swing it round the canvas origin.
        path.move_to(0, 0)
            .curve_to(0.34 * l, -0.4 * l, 0.34 * l, -0.8 * l, 0, -l)
            .curve_to(-0.34 * l, -0.8 * l, -0.34 * l, -0.4 * l, 0, 0)
            .close();
        fill_under(scene, scene::Affine::translate(cx, cy) * scene::Affine::rotate(a) * scene::Affine::scale(k), c,
                   path);
    };

    const scene::Color outer = f.col("petalColor"), inner = f.col("innerColor"), heart = f.col("centerColor");
    // Petals open in turn. With 8 petals at p = 0.3, p·n is 2.4, so three are drawn as open: two
    // fully, and the third with o = 0.4, a length of 0.67·Lp and an alpha of 0.71.
    const double open = num::clamp(std::ceil(f.p * n), 0.0, static_cast<double>(n));
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i < open) {
            // With o = 0 the length is 0.45·Lp, the same as that of a closed petal, so a petal
            // starts to open without a jump in length.
            const double o = num::clamp(f.p * n - i, 0.0, 1.0);
            petal(kTau * i / n, Lp * (0.45 + 0.55 * o), at_alpha(outer, 0.55 + 0.4 * o));
        } else {
            petal(kTau * i / n, 0.45 * Lp, at_alpha8(outer, 31));
        }
    }
    // The inner petals are turned by half a step to show between the outer ones, and they open all
    // together with p, not one after another.
    for (std::uint32_t i = 0; i < n; ++i)
        petal(kTau * (i + 0.5) / n, Lp * (0.3 + 0.35 * f.p), at_alpha(inner, 0.4 + 0.4 * f.p));

    glow(scene, heart, 230, cx, cy, 0.168 * s);
    // The heart covers the roots of the petals, so it must follow them. Its radius, 0.0756·s, is
    // repeated in the room given to the timecode below; change both together.
    disc(scene, heart, cx, cy, 0.0756 * s);

    // The time rests on the heart, across it at most.
    timecode_on_point(scene, f, cx, cy, 0.09 * s, 0, 2 * 0.0756 * s, f.col("textColor"));
}

// ---- Season ring ---------------------------------------------------------------------------------

void draw_season_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 80);
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.4 * s, w = 0.085 * s;
    const scene::Color seasons[] = {f.col("springColor"), f.col("summerColor"), f.col("autumnColor"),
                                    f.col("winterColor")};

    for (int q = 0; q < 4; ++q) {
        // Quarters start at the top and run clockwise, as the marker's angle th does, so the
        // marker is always over the season that p falls in.
        const double a0 = -kPi / 2 + q * kPi / 2;
        stroke(scene, at_alpha8(seasons[q], 217), w, polyline(arc_points(cx, cy, R, a0, a0 + kPi / 2, 40), false));
    }

    const double th = kTau * f.p - kPi / 2;
    const double mx = cx + R * std::cos(th), my = cy + R * std::sin(th) + 0.017 * s * sway(f);
    // At p = 1, floor(4·p) is 4, one past the end of the array; min() keeps the last season. At p
    // = 0.6 the result is 2, autumn.
    const int season = num::min(num::sat<int>(std::floor(4 * f.p)), 3);
    glow(scene, seasons[season], 179, mx, my, 0.136 * s);

    const double lw = 0.1105 * s;
    scene::Path leaf;
    leaf.move_to(0, -lw).quad_to(0.7 * lw, -0.2 * lw, 0, lw).quad_to(-0.7 * lw, -0.2 * lw, 0, -lw).close();
    // th + π/2 is 0 at the top of the ring, where the leaf stands upright as built, so its long
    // axis stays on the ring's radius all the way round.
    fill_under(scene, scene::Affine::translate(mx, my) * scene::Affine::rotate(th + kPi / 2), kLeafWhite, leaf);

    timecode_on_point(scene, f, cx, cy, 0.13 * s, 0.004 * s, 2 * (R - w / 2), at_alpha8(kLeafWhite, 230));
}

// ---- Firefly jar ---------------------------------------------------------------------------------

void draw_firefly_jar(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = unit(f, 80), jw = 0.7 * s;
    const auto at = f.box(0.7 * s, 1.1 * s);
    const double x = at.x, y = at.y, yj = y + 0.12 * s;
    const std::uint32_t n = count(f.num("count"), 6, 36);
    const auto body = rounded(x, yj, x + jw, y + s, 0.12 * s);
    const scene::Color glow_c = f.col("glowColor"), jar = f.col("jarColor");

    fill(scene, at_alpha8(jar, 26), body);
    push_clip(scene, body);
    // Rounded up, so the first firefly lights as soon as p is above 0. With 16 of them at p = 0.5,
    // those with index 0 to 7 are lit.
    const double lit = num::clamp(std::ceil(f.p * n), 0.0, static_cast<double>(n));
    const double ay = yj + 0.06 * s, ah = 0.76 * s;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The hash of i gives a fixed home and the sine a slow drift around it, with i as a phase
        // so that they do not move in step. The position is worked out before the lit test, so a
        // firefly lights up where its dim dot already was.
        const double px = x + jw * (0.12 + 0.76 * hash01(2.3 * i)) + 0.06 * jw * std::sin(0.01 * ctx.frame + i);
        const double py = ay + ah * (0.1 + 0.8 * hash01(4.7 * i)) + 0.05 * ah * std::cos(0.008 * ctx.frame + 1.7 * i);
        if (i >= lit) {
            disc(scene, at_alpha8(glow_c, 26), px, py, 0.01 * s);
            continue;
        }
        // One swing a beat, offset by i, between 0.5 and 1. It drives both the alpha of the halo
        // and its radius, which runs from 0.05·s to 0.065·s.
        const double u = 0.75 + 0.25 * std::sin(kTau * ctx.frame / f.F + i);
        const double g = 0.05 * s * (0.7 + 0.6 * u);
        fill(scene, radial(px, py, g, {{0.0f, at_alpha(glow_c, 0.85 * u)}, {1.0f, at_alpha(glow_c, 0)}}),
             scene::Circle{{px, py}, g});
        disc(scene, at_alpha8(glow_c, 242), px, py, 0.012 * s);
    }
    scene.pop_layer();

    stroke(scene, at_alpha8(jar, 204), 0.018 * s, body);
    fill(scene, f.col("lidColor"), rounded(x + 0.12 * jw, y, x + 0.88 * jw, yj, 0.036 * s));

    if (!f.show_text) return;
    // The time is laid out here and not through timecode(), because its height is needed to centre
    // it in the lid, which is 0.12·s tall.
    const auto t = set(f, m_ss(ctx.t), 0.0744 * s, 0);
    draw_on(scene, f, t, x + jw / 2, y + (0.12 * s - t.height) / 2, f.col("textColor"));
}

// ---- Mountain sun dial ---------------------------------------------------------------------------

void draw_mountain_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = unit(f, 160), bh = 0.34 * w;
    const auto at = f.box(w, bh);
    const double x = at.x, y = at.y, yb = y + bh;
    const scene::Color light = f.col("lightColor"), sky = f.col("skyColor");

    scene::Path ridge;
    ridge.move_to(x, yb);
    for (int i = 0; i <= 80; ++i) {
        const double u = i / 80.0;
        // The ridge depends only on u, so it stays still while the light moves. The amplitudes add
        // up to 0.77, which keeps its height between 0.115 and 0.885 of bh.
        const double r = 0.45 * std::sin(kTau * 2 * u) + 0.22 * std::sin(kTau * 5 * u + 1.3) +
                         0.1 * std::sin(kTau * 9 * u + 0.6);
        ridge.line_to(x + w * u, yb - bh * num::clamp(0.5 + 0.5 * r, 0.05, 0.95));
    }
    ridge.line_to(x + w, yb).close();

    fill(scene, vertical(x, y, yb, at_alpha(sky, 0), at_alpha8(sky, 56)), scene::Rect{x, y, x + w, yb});
    fill(scene, at_alpha8(f.col("shadowColor"), 242), ridge);

    const double ex = x + w * f.p;
    // The closed ridge serves as the clip for the light, so the lit part matches the dark one
    // painted beneath it. The rectangle reaches from the left edge to the playhead and is empty at
    // p = 0.
    push_clip(scene, ridge);
    fill(scene, linear(x, yb, ex, y, {{0.0f, at_alpha8(light, 242)}, {1.0f, at_alpha8(light, 140)}}),
         scene::Rect{x, y - bh, ex, yb});
    scene.pop_layer();
    // The playhead starts below the time that rides it, never through its digits.
    line(scene, at_alpha8(light, 153), 0.004 * w * (1 + 0.5 * f.pulse(4)), ex, y + 0.16 * bh, ex, yb);

    // The label follows the playhead but stops 8% short of either end. At a width of 520 its
    // centre stays between 41.6 and 478.4 from the left, while the playhead itself runs the full
    // width.
    timecode(scene, f, num::clamp(ex, x + 0.08 * w, x + 0.92 * w), y - 0.18 * bh, 0.3 * bh, 0.01 * bh);
}

// ---- Rain gauge ----------------------------------------------------------------------------------

void draw_rain_gauge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double h = unit(f, 100), gw = 0.22 * h;
    // The box is wider than the tube: 0.4·gw is left free on its left and 1·gw on its right, where
    // the scale marks, up to 0.55·gw long, are drawn.
    const auto at = f.box(2.4 * gw, 1.12 * h);
    const double y = at.y, x0 = at.x + 0.4 * gw, x1 = x0 + gw, yb = y + h;
    const auto tube = rounded(x0, y, x1, yb, 0.18 * gw);
    const scene::Color gauge = f.col("gaugeColor"), water_c = f.col("waterColor");

    fill(scene, at_alpha8(gauge, 26), tube);

    const double beat = f.phase, pulse5 = f.pulse(5);
    const double wy = y + h * (1 - f.p), ra = 0.08 * gw * (0.4 + pulse5), psi = kPi * ctx.frame / f.F;
    push_clip(scene, tube);
    scene::Path water;
    water.move_to(x0, yb).line_to(x0, wy);
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        // Exactly two waves fit across the tube, so both ends of the surface are at the same
        // height. The ripple grows with the beat pulse through ra and travels by half a cycle a
        // beat through psi.
        water.line_to(x0 + gw * t, wy - ra * std::sin(psi + kTau * 2 * t));
    }
    water.line_to(x1, yb).close();
    fill(scene, vertical(x0, wy, yb, at_alpha8(water_c, 179), at_alpha8(water_c, 242)), water);
    scene.pop_layer();

    stroke(scene, at_alpha8(gauge, 217), 0.06 * gw, tube);
    for (int k = 0; k <= 10; ++k) {
        const bool major = k % 5 == 0;
        const double yk = y + h * k / 10;
        line(scene, at_alpha8(gauge, major ? 230 : 128), 0.05 * gw, x1, yk, x1 + (major ? 0.55 : 0.32) * gw, yk);
    }

    const double dx = x0 + 0.5 * gw, dy = y + (wy - y) * beat;
    // The drop falls from the tube's top to the water in one beat and vanishes 0.2·gw above the
    // level; its lower end reaches 0.16·gw below dy, so it goes before touching it. Once p passes
    // about 0.956 the gap is too small and no drop is drawn.
    if (dy < wy - 0.2 * gw) {
        const double dr = 0.16 * gw;
        scene::Path drop;
        drop.move_to(dx, dy - 1.4 * dr).quad_to(dx + dr, dy, dx, dy + dr).quad_to(dx - dr, dy, dx, dy - 1.4 * dr).close();
        fill(scene, at_alpha8(f.col("dropColor"), 230), drop);
    }

    if (f.show_text) {
        // Centred under the tube, but never past the frame's edges.
        const std::string label = std::to_string(percent(f.p)) + "%  \u00b7  " + m_ss_cc(ctx.t);
        // Laid out before it is placed, because kept_within needs the label's width to hold it
        // between 2% and 98% of the frame's width.
        const auto t = set(f, label, 0.46 * gw, 0.01 * gw);
        draw_on(scene, f, t, kept_within(dx, t.width, 0.02 * f.W, 0.98 * f.W), yb + 0.12 * gw, f.col("textColor"));
    }
}

namespace {

constexpr TimeVisualMember kMembers[] = {
    {kMeta[kMoon], kMoonFields, draw_moon_phase},
    {kMeta[kSun], kSunFields, draw_sun_arc},
    {kMeta[kHourglass], kHourglassFields, draw_hourglass},
    {kMeta[kVine], kVineFields, draw_growing_vine},
    {kMeta[kTide], kTideFields, draw_tide_line},
    {kMeta[kLotus], kLotusFields, draw_lotus_bloom},
    {kMeta[kSeason], kSeasonFields, draw_season_ring},
    {kMeta[kFirefly], kFireflyFields, draw_firefly_jar},
    {kMeta[kMountain], kMountainFields, draw_mountain_dial},
    {kMeta[kRain], kRainFields, draw_rain_gauge},
};

}  // namespace

// The span refers to a constant array with static storage, so callers may keep it for as long as
// the program runs.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_nature
