/*
 * Draws ten toy and arcade style displays of a song's progress and publishes them in one table of
 * metadata, settings and draw functions. Every draw function skips an empty canvas, reads its
 * settings through a FrameValues, takes one base length S from "size" and derives the rest of the
 * drawing from it, after asking for a box that fits. Progress moves or fills the main shape, while
 * the beat's phase and pulse make it hop, chomp or blink. Nothing carries over between frames, and
 * a clip pushed while drawing must be popped before the function goes on to unclipped shapes.
 */
#include "component/time_visuals/tvpack_playful.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_playful {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------------------

enum Member { kXp, kMuncher, kHearts, kBall, kBlocks, kCombo, kSlot, kBalloon, kRocket, kCandy };

// Shared by the XP bar, the muncher and the bouncing ball, so an edit here reaches all three.
constexpr std::string_view kRetroHigh[] = {"mood:playful", "energy:high", "topic:retro", "format:music"};
constexpr std::string_view kHeartsTags[] = {"mood:playful", "mood:warm", "energy:mid", "topic:retro", "format:music"};
constexpr std::string_view kBlocksTags[] = {"mood:playful", "mood:nostalgic", "energy:mid", "topic:retro",
                                            "format:music"};
constexpr std::string_view kComboTags[] = {"mood:playful", "mood:euphoric", "energy:high", "topic:retro",
                                           "format:music"};
constexpr std::string_view kSlotTags[] = {"mood:playful", "energy:mid", "topic:retro", "format:music"};
constexpr std::string_view kBalloonTags[] = {"mood:playful", "mood:dreamy", "energy:mid", "topic:party",
                                             "format:music"};
constexpr std::string_view kRocketTags[] = {"mood:playful", "mood:uplifting", "energy:high", "topic:space",
                                            "format:music"};
constexpr std::string_view kCandyTags[] = {"mood:playful", "energy:high", "topic:party", "format:music"};

constexpr std::string_view kCategory = "Playful";

// The enumerators of Member index this table, so rows and enum must stay in the same order. A row
// out of place would put the wrong name on a display without a compile error.
constexpr MetaRow kMeta[] = {
    {"tvp-xp-bar", "XP Bar",
     "A chunky game XP bar — LVL is the current minute, smooth fill, sparkle ticks on the beat.", kCategory, "#a3e635",
     kRetroHigh},
    {"tvp-muncher-trail", "Muncher Trail",
     "A row of pellets eaten left-to-right by a chomping circle whose mouth opens on the beat.", kCategory, "#facc15",
     kRetroHigh},
    {"tvp-health-hearts", "Health Hearts",
     "A row of hearts that drain as remaining time falls; the last full heart beats with the song.", kCategory,
     "#fb7185", kHeartsTags},
    {"tvp-bouncing-ball", "Bouncing Ball",
     "A ball bounces once per beat along a dotted path; distance traveled tracks progress.", kCategory, "#38bdf8",
     kRetroHigh},
    {"tvp-loading-blocks", "Loading Blocks",
     "A retro LOADING... bar of fat blocks filling with progress; the last block blinks on the beat.", kCategory,
     "#34d399", kBlocksTags},
    {"tvp-combo-counter", "Combo Counter",
     "An arcade combo counter — the elapsed-seconds number scale-pops on every beat, with x COMBO styling.", kCategory,
     "#f472b6", kComboTags},
    {"tvp-slot-window", "Slot Window",
     "A slot-machine window of rolling digit reels (M:SS) that snap on second changes with an overshoot bounce.",
     kCategory, "#c084fc", kSlotTags},
    {"tvp-balloon-gauge", "Balloon Gauge",
     "A balloon on a wavy string inflating with progress and bobbing with the beat; timecode tag on the string.",
     kCategory, "#fb923c", kBalloonTags},
    {"tvp-rocket-route", "Rocket Route",
     "A rocket flying a dotted arc from the launch flag to the finish flag; exhaust puffs on the beat.", kCategory,
     "#22d3ee", kRocketTags},
    {"tvp-candy-progress", "Candy Progress",
     "A candy-cane progress tube with diagonal stripes that scroll beat-locked inside a rounded clip.", kCategory,
     "#f43f5e", kCandyTags},
};

// Fixes the group and the step of 1, so only whole pixel sizes and whole counts are offered.
constexpr FieldRow layout_slider(std::string_view key, std::string_view label, double def, double lo, double hi) {
    return slider_row(key, label, "Layout", def, lo, hi, 1);
}

// The keys are looked up as strings by the draw functions; a renamed key has to be changed in both
// places.
constexpr FieldRow kXpFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 360, 160, 720),
    color_row("trackColor", "Track", "#27272a"),
    color_row("fillColor", "Fill", "#a3e635"),
    color_row("sparkColor", "Sparkle", "#fef08a"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kMuncherFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 360, 160, 720),
    layout_slider("count", "Pellets", 18, 6, 40),
    color_row("pelletColor", "Pellet", "#fde68a"),
    color_row("muncherColor", "Muncher", "#facc15"),
    color_row("eatenColor", "Eaten", "#3f3f46"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kHeartsFields[] = {
    position_row("top-left"),
    layout_slider("size", "Size", 280, 120, 600),
    layout_slider("count", "Hearts", 5, 3, 10),
    color_row("fullColor", "Full", "#fb7185"),
    color_row("emptyColor", "Empty", "#3f3f46"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kBallFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 380, 180, 720),
    color_row("pathColor", "Path", "#3f3f46"),
    color_row("ballColor", "Ball", "#38bdf8"),
    color_row("ringColor", "Landing ring", "#7dd3fc"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
// There is no show-text row: the loading text is part of the design and is drawn unconditionally.
// The combo counter, slot window and candy tube work the same way.
constexpr FieldRow kBlocksFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 400, 180, 760),
    layout_slider("count", "Blocks", 12, 4, 24),
    color_row("frameColor", "Frame", "#52525b"),
    color_row("emptyColor", "Empty", "#27272a"),
    color_row("fillColor", "Fill", "#34d399"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
};
constexpr FieldRow kComboFields[] = {
    position_row("top-right"),
    layout_slider("size", "Size", 160, 60, 360),
    color_row("numberColor", "Number", "#fde047"),
    color_row("comboColor", "COMBO", "#f472b6"),
    color_row("textColor", "Subscore", "#fafaf9"),
    font_row("poppins"),
};
constexpr FieldRow kSlotFields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 200, 90, 420),
    color_row("windowColor", "Window", "#1c1917"),
    color_row("frameColor", "Frame", "#c084fc"),
    color_row("digitColor", "Digits", "#fafaf9"),
    font_row("poppins"),
};
constexpr FieldRow kBalloonFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 220, 100, 480),
    color_row("balloonColor", "Balloon", "#fb923c"),
    color_row("stringColor", "String", "#a8a29e"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kRocketFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 420, 200, 760),
    color_row("arcColor", "Arc", "#3f3f46"),
    color_row("rocketColor", "Rocket", "#e5e7eb"),
    color_row("exhaustColor", "Exhaust", "#fb923c"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kCandyFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Size", 420, 180, 760),
    color_row("trackColor", "Track", "#27272a"),
    color_row("stripeA", "Stripe A", "#f43f5e"),
    color_row("stripeB", "Stripe B", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
};

// ---- Helpers ------------------------------------------------------------------------------

using text::Align;

scene::Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return scene::Color::rgb8(r, g, b); }

// The floors passed in (20 or 40) lie below the sliders' own minimums, so they matter only for a
// configuration that goes outside the slider's range.
double size_at_least(const FrameValues& f, double floor) { return num::max(f.num("size"), floor); }

// A one-line text laid out with the member's font and drawn at (x, y).
void say(scene::Scene& scene, const FrameValues& f, const std::string& s, double size, double spacing, Align align,
         double max_width, double x, double y, const scene::Color& c) {
    // With Align::Center the text is centred within max_width, so callers that want it centred on
    // a point pass that x minus half of max_width. The many "- 0.5 * S" terms below do just that.
    draw_text(scene, f.lay_out(s, align, size, 1, spacing, max_width), x, y, c);
}

std::string elapsed_total(const DrawCtx& ctx, bool wide) { return pair(m_ss(ctx.t), m_ss(ctx.duration), wide); }

// A shaded ball: radius 0 to r around (−0.3 r0, −0.3 r0), from `c` to `c` at alpha `edge`.
scene::Brush shaded(const scene::Color& c, double r0, double r, double edge) {
    // The gradient is set in the ball's own coordinates, so it is right only for a circle at the
    // origin that is then moved by a transform. Shifting its centre up and to the left puts the
    // strongest colour there, like light from above.
    return radial(-0.3 * r0, -0.3 * r0, r, {{0.0f, c}, {1.0f, at_alpha(c, edge)}});
}

// A closed heart centred on the origin, point down, about ±0.87 s wide and
// from −0.96 s to 0.95 s tall.
scene::Path heart_path(double s) {
    scene::Path p;
    // The outline starts at the bottom tip, climbs the left lobe to the notch at -0.1 s, and
    // returns down the right. The right half repeats the left half's control points with x
    // negated, in reverse order, so an edit to one side needs the same edit on the other.
    p.move_to(0, 0.95 * s);
    p.curve_to(-1.2 * s, -0.1 * s, -0.95 * s, -1.25 * s, -0.5 * s, -0.9 * s);
    p.curve_to(-0.2 * s, -0.6 * s, 0, -0.3 * s, 0, -0.1 * s);
    p.curve_to(0, -0.3 * s, 0.2 * s, -0.6 * s, 0.5 * s, -0.9 * s);
    p.curve_to(0.95 * s, -1.25 * s, 1.2 * s, -0.1 * s, 0, 0.95 * s);
    p.close();
    return p;
}

}  // namespace

// ---- XP bar ------------------------------------------------------------------------------------

void draw_xp_bar(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40), u = num::max(0.16 * S, 8.0);
    // The text row is part of the box height, so the box is asked for with its final size and the
    // bar moves down by th when text is shown.
    const double th = f.show_text ? 1.3 * u : 0;
    const auto at = f.box(S, 1.6 * u + th);
    // The bar starts 1.12 u into the box and the badge covers the first 1.6 u, so the badge
    // overlaps the bar's left end. The 0.3 u above and below the bar is the badge's extra height.
    const double bx0 = at.x + 1.12 * u, bx1 = at.x + S, by0 = at.y + th + 0.3 * u, by1 = by0 + u;
    const scene::Color fill_color = f.col("fillColor");
    const auto bar = rounded(bx0, by0, bx1, by1, 0.5 * u);
    fill(scene, f.col("trackColor"), bar);

    // The share of the current minute, from the raw t (a non-finite t fills nothing).
    const double share = num::clamp((ctx.t - 60 * std::floor(ctx.t / 60)) / 60, 0.0, 1.0);
    const double fw = num::max(bx1 - bx0, 1.0) * share, fe = bx0 + fw;
    if (fw > 0.5) {
        // The fill is a plain rectangle; the clip gives it the bar's rounded ends. The matching
        // pop_layer must stay inside this same branch.
        push_clip(scene, bar);
        fill(scene, linear(bx0, by0, bx0, by1, {{0.0f, fill_color}, {1.0f, at_alpha(fill_color, 0.7)}}),
             scene::Rect{bx0, by0, fe, by1});
        const double sp = f.pulse(5);
        if (sp > 0.05) {
            const double r = 0.18 * u * sp;
            constexpr double kRows[] = {0.3, 0.7, 1.1};  // the third hangs below the bar, cut by the clip
            for (int i = 0; i < 3; ++i) {
                // Sparks trail the filled edge in steps of half a bar height. One that would fall
                // left of the bar's start is left out, as happens early in each minute.
                const double cx = fe - 0.5 * u * i;
                if (cx > bx0) disc(scene, at_alpha(f.col("sparkColor"), sp), cx, by0 + u * kRows[i], r);
            }
        }
        scene.pop_layer();
    }

    // At rest the badge is exactly 1.6 u high, the height reserved in the box; a pulse of 1 makes
    // it 8% larger for a moment. It is painted after the bar so that it covers the bar's end.
    const double h = 0.8 * u * (1 + 0.08 * f.pulse(4));
    fill_under(scene, scene::Affine::translate(at.x + 0.8 * u, by0 + 0.5 * u), fill_color,
               rounded(-h, -h, h, h, 0.352 * u));
    // Whole minutes of clock seconds, so a non-finite t reads level 0.
    const auto level = num::sat<std::int64_t>(std::floor(clock_seconds(ctx.t) / 60));
    say(scene, f, std::to_string(level), num::max(0.8 * u, 1.0), 0, Align::Center, S, at.x + 0.8 * u - 0.5 * S,
        by0 + 0.5 * u - 0.512 * u, rgb(0x0a, 0x0a, 0x0a));
    if (!f.show_text) return;
    // A long song's time is set smaller rather than wrapped: one row over the bar.
    const std::string clock = elapsed_total(ctx, true);
    const double z = num::max(0.8 * u, 1.0);
    // The size is fitted to the duration written twice, the widest text expected, so it stays the
    // same from the first second to the last.
    const std::string longest = pair(m_ss(ctx.duration), m_ss(ctx.duration), true);
    const auto style = fitted_time(ctx.fonts, longest, {f.str("font"), Align::Center, z, 1, 0.02 * u, S}, bx1 - bx0);
    // A reduced text is moved down by half of what it lost, which keeps it in the middle of its
    // row. With z = 46 and a fitted size of 40, that is 3 px.
    say(scene, f, clock, style.size, style.letter_spacing, Align::Center, S, (bx0 + bx1) / 2 - 0.5 * S,
        at.y + (z - style.size) / 2, f.col("textColor"));
}

// ---- Muncher trail -----------------------------------------------------------------------------

void draw_muncher_trail(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40);
    const std::uint32_t N = count(f.num("count"), 2);
    // Pellets shrink as their number grows, and the muncher scales with them. For S = 360 and 18
    // pellets, pr is 6.4, R is 14.08 and the text row is 19.2.
    const double pr = num::max(0.32 * S / N, 2.0), R = 2.2 * pr, th = f.show_text ? 3 * pr : 0;
    const auto at = f.box(S, 2 * R + th);
    // The travel is shortened by R at both ends, so the body stays inside the box at p = 0 and p =
    // 1.
    const double cy = at.y + th + R, mx = at.x + R + (S - 2 * R) * f.p;
    const scene::Color eaten = at_alpha(f.col("eatenColor"), 0.5), pellet = f.col("pelletColor");

    for (std::uint32_t i = 0; i < N; ++i) {
        // Pellets share the muncher's inset, so pellet i lies exactly under its centre at p = i /
        // (N - 1).
        const double px = at.x + R + i * (S - 2 * R) / num::max(N - 1.0, 1.0);
        // A pellet turns into its eaten form while it is still up to pr in front of the centre.
        // The body is painted later, over the trail.
        if (px <= mx + pr) {
            disc(scene, eaten, px, cy, 0.6 * pr);
        } else {
            disc(scene, pellet, px, cy, pr);
        }
    }
    // Shut for the first and last quarter of a beat, widest (0.45 rad) at mid-beat.
    const double a = 0.9 * num::max(0.5 - 2 * std::fabs(f.phase - 0.5), 0.0);
    scene::Path body;
    body.move_to(mx, cy);
    // The body is a fan from the centre: the arc runs from a all the way round to 2π - a, which
    // leaves a wedge open to the right, the direction of travel. At a = 0.45 the mouth is open 0.9
    // rad; at a = 0 the arc is a full circle.
    for (int i = 0; i <= 28; ++i) body.line_to(polar(mx, cy, R, a + (2 * kPi - 2 * a) * i / 28));
    body.close();
    fill(scene, f.col("muncherColor"), body);
    disc(scene, rgb(0x0a, 0x0a, 0x0a), mx + 0.1 * R, cy - 0.45 * R, 0.14 * R);
    // The text follows the muncher but its centre stays between 18% and 82% of the width, so it
    // does not hang far out at the ends.
    if (f.show_text)
        say(scene, f, elapsed_total(ctx, false), num::max(R, 1.0), 0, Align::Center, S,
            num::clamp(mx, at.x + 0.18 * S, at.x + 0.82 * S) - 0.5 * S, at.y, f.col("textColor"));
}

// ---- Health hearts -----------------------------------------------------------------------------

void draw_health_hearts(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40);
    const std::uint32_t N = count(f.num("count"), 1);
    // The hearts and their gaps share S. With S = 280 and five hearts, four gaps of 16.8 leave
    // 212.8, so r is 21.28 and the hearts stand 59.36 apart.
    const double g = 0.06 * S, r = num::max((S - g * (N - 1.0)) / N * 0.5, 2.0);
    // The time goes to the right of the row in an extra strip 0.45 S wide. Its text is centred
    // 0.225 S into that strip.
    const double tw = f.show_text ? 0.45 * S : 0;
    const auto at = f.box(S + tw, 2.2 * r);
    const double cy = at.y + 1.1 * r;
    // `life` counts the hearts that are left, with a fraction. At p = 0.28 and five hearts it is
    // 3.6: hearts 0 to 2 are full, heart 3 is at 0.6 and beats, and heart 4 is empty. The row
    // drains from the right.
    const double life = (1 - f.p) * N, beat = 1 + 0.18 * f.pulse(4);
    const scene::Color empty = f.col("emptyColor"), full = f.col("fullColor");
    const scene::Path heart = heart_path(r);

    for (std::uint32_t i = 0; i < N; ++i) {
        const double cx = at.x + r + i * (g + 2 * r);
        const double fullness = num::clamp(life - i, 0.0, 1.0);
        // Only the heart being emptied beats, and only while more than half full.
        const double k = fullness > 0.5 && life - i < 1 ? beat : 1;
        const auto T = scene::Affine::translate(cx, cy) * scene::Affine::scale(k);
        fill_under(scene, T, empty, heart);
        if (fullness > 0) {
            // Clip and fill use the same transform, so the level stays in place within a heart
            // that is beating. The rectangle grows from the left edge, and a fullness of 0.5 ends
            // it on the heart's centre line.
            push_clip(scene, heart, T);
            fill_under(scene, T, full, scene::Rect{-1.3 * r, -1.3 * r, -1.3 * r + 2.6 * r * fullness, 1.3 * r});
            scene.pop_layer();
        }
    }
    if (f.show_text)
        say(scene, f, m_ss(ctx.t), num::max(1.2 * r, 1.0), 0, Align::Center, S, at.x + S + 0.225 * S - 0.5 * S,
            cy - 0.6 * r, f.col("textColor"));
}

// ---- Bouncing ball -----------------------------------------------------------------------------

void draw_bouncing_ball(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40), br = num::max(0.05 * S, 4.0), hh = 0.16 * S;
    // The height is the hop, the ball's diameter and the text row. At the top of a hop the ball's
    // upper edge is exactly at at.y + th, just below the text row.
    const double th = f.show_text ? 3 * br : 0, h = hh + 2 * br + th;
    const auto at = f.box(S, h);
    const double x0 = at.x + br, x1 = at.x + S - br, L = num::max(x1 - x0, 1.0);
    const double gy = at.y + h - br, yd = gy + 0.4 * br;
    const scene::Color ball = f.col("ballColor");
    const scene::Color passed = at_alpha(ball, 0.5), ahead = at_alpha(f.col("pathColor"), 0.8);

    // The 25 dots cover the same span as the ball, so the last passed dot is at or just behind it.
    // At p = 0.5, dots 0 to 12 are passed.
    for (int i = 0; i <= 24; ++i) disc(scene, i / 24.0 <= f.p ? passed : ahead, x0 + L * i / 24, yd, 0.18 * br);
    const double bx = x0 + L * f.p;
    // `hop` is a parabola that is 0 on the beat and 1 halfway between beats. e is 1 at landing and
    // falls off steeply: at phase 0.1 the hop is 0.36 and e is 0.64 cubed, about 0.26.
    const double hop = 4 * f.phase * (1 - f.phase), e = std::pow(1 - hop, 3);
    // Taking 0.3 off e lets the ring fade in from alpha 0 instead of popping up. It shows for
    // about the first and last 9% of a beat, reaching alpha 0.63 and 2.5 ball radii on the beat.
    if (e > 0.3) stroke(scene, at_alpha(f.col("ringColor"), (e - 0.3) * 0.9), 2, scene::Circle{{bx, yd}, br * (1 + 1.5 * e)});
    // The squash follows e: on the beat the ball is 35% wider and 30% flatter, and in mid-air it
    // is round.
    const auto T = scene::Affine::translate(bx, gy - hh * hop) * scene::Affine::scale(1 + 0.35 * e, 1 - 0.3 * e);
    fill_under(scene, T, shaded(ball, br, br, 0.7), scene::Circle{{0, 0}, br});
    if (f.show_text)
        say(scene, f, elapsed_total(ctx, false), num::max(2 * br, 1.0), 0, Align::Center, S, at.x + S - br - 0.5 * S,
            at.y, f.col("textColor"));
}

// ---- Loading blocks ----------------------------------------------------------------------------

void draw_loading_blocks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40);
    const std::uint32_t N = count(f.num("count"), 1);
    const double bh = num::max(0.13 * S, 8.0);
    const auto at = f.box(S, 2.2 * bh);
    const double by0 = at.y + 1.2 * bh, by1 = by0 + bh;
    const scene::Color ink = f.col("textColor"), lit = f.col("fillColor");

    say(scene, f, "LOADING  " + std::to_string(percent(ctx.progress)) + "%", num::max(0.62 * bh, 1.0), 0.04 * bh,
        Align::Center, S, at.x, at.y, ink);
    const auto frame = rounded(at.x, by0, at.x + S, by1, 0.22 * bh);
    fill(scene, f.col("emptyColor"), frame);
    stroke(scene, f.col("frameColor"), 2, frame);

    // There is padding at both ends and a gap between blocks, all gp wide. With S = 400 and 12
    // blocks, bh is 52, gp is 8.32 and bw is 24.32.
    const double gp = 0.16 * bh, bw = num::max((S - 2 * gp - gp * (N - 1.0)) / N, 1.0), fl = f.p * N;
    const double blink = 0.6 + 0.4 * f.pulse(6);
    // The loop stops at the first block that progress has not reached, so the frame's empty colour
    // shows there.
    for (std::uint32_t i = 0; i < N && fl > i; ++i) {
        const double bx = at.x + gp + i * (gp + bw);
        // The last block drawn is the one that blinks, because i + 1 < fl fails only for it. At p
        // = 0.3 with 12 blocks, fl is 3.6: blocks 0 to 2 are steady and block 3 blinks. At p = 1
        // the final block goes on blinking.
        fill(scene, i + 1 < fl ? lit : at_alpha(lit, blink), rounded(bx, by0 + gp, bx + bw, by1 - gp, 0.25 * bw));
    }
    const auto clock = f.lay_out(m_ss(ctx.t), Align::Start, num::max(0.34 * bh, 1.0), 1, 0, S);
    draw_text(scene, clock, at.x + S - clock.width - gp, by0 - 0.42 * bh, at_alpha(ink, 0.7));
}

// ---- Combo counter -----------------------------------------------------------------------------

void draw_combo_counter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 20);
    const auto at = f.box(2.6 * S, 1.7 * S);
    const double xr = at.x + 2.6 * S;
    // Only a right-hand position aligns the parts to the box's right edge; left and centred
    // positions start from its left edge.
    const bool right = h_anchor(f.str("position")) == HAnchor::Right;
    // Whole clock seconds: an infinite t counts 0, like the sub-score.
    const auto v = num::sat<std::int64_t>(std::floor(clock_seconds(ctx.t)));
    const double g = 1 + 0.22 * f.pulse(5);

    // The pop is made by laying the number out larger, so its width and height change with the
    // beat. At S = 160 a pulse of 1 gives a size of 195.2.
    const auto number = f.lay_out(std::to_string(v), Align::Start, S * g, 1, 0.01 * S, f.W);
    const auto times = f.lay_out("x", Align::Start, 0.5 * S, 1, 0, f.W);
    const auto combo = f.lay_out("COMBO", Align::Start, 0.3 * S, 1, 0.06 * S, f.W, true);
    const auto sub = f.lay_out(elapsed_total(ctx, false), Align::Start, 0.24 * S, 1, 0, f.W);
    const double wN = number.width, hN = number.height;
    // On the right, the start is worked back from the edge with the current width, so the number
    // grows to the left and its right edge stays put. On the left, the "x" stays put and the
    // number grows to the right.
    const double xs = right ? xr - (wN + 0.1 * S + times.width) : at.x;
    // The number stays centred on the box's middle line while it pops.
    const double ny = at.y + 0.85 * S - 0.5 * hN;
    const scene::Color combo_color = f.col("comboColor");

    draw_text(scene, times, xs, ny + 0.28 * hN, combo_color);
    draw_text(scene, number, xs + times.width + 0.1 * S, ny, f.col("numberColor"));
    // This label and the sub-score hang from the number's current top and bottom, so they are
    // pushed apart as it pops.
    draw_text(scene, combo, right ? xr - combo.width : at.x, ny - 0.34 * S, combo_color);
    draw_text(scene, sub, right ? xr - sub.width : at.x, ny + hN + 0.05 * S, at_alpha(f.col("textColor"), 0.8));
}

// ---- Slot window -------------------------------------------------------------------------------

// The decimal digits of v (at least one).
int digit_count(std::int64_t v) {
    // Zero and negative values skip the loop and count as one digit; 64 gives 2.
    int n = 1;
    for (; v >= 10; v /= 10) ++n;
    return n;
}

void draw_slot_window(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 20);
    // Clock seconds: the same digits for any finite t, and 0:00 for an infinite one.
    const double t = clock_seconds(ctx.t);
    const auto now = clock_parts(t);
    // The minutes get as many reels as the song's length needs (64:59, not 4:59),
    // fixed for the whole song so the window does not grow while it plays.
    const int minute_reels = num::max(digit_count(clock_parts(ctx.duration).minutes), digit_count(now.minutes));
    std::vector<std::int64_t> digits;
    // Digits come off the low end and go in at the front, so the result reads left to right,
    // padded with zeros. In a song of 64:59, the time 7:05 gives 0, 7, 0, 5.
    for (std::int64_t m = now.minutes, i = 0; i < minute_reels; ++i, m /= 10) digits.insert(digits.begin(), m % 10);
    digits.push_back(now.seconds / 10);
    digits.push_back(now.seconds % 10);

    // The reels with the colon, and the same 0.03 S margin on both sides.
    const double rw = 0.28 * S, rh = 0.5 * S, w = (0.86 + 0.34 * minute_reels) * S;
    const auto at = f.box(w, 0.66 * S);
    const scene::Color frame = f.col("frameColor"), window = f.col("windowColor"), ink = f.col("digitColor");
    fill(scene, at_alpha(frame, 0.18), rounded(at.x, at.y, at.x + w, at.y + 0.66 * S, 0.06 * S));

    // A damped overshoot over the first quarter of every second.
    const double fr = t - std::trunc(t), k = 4 * fr;
    // The sine completes one full turn over the quarter second, so the offset is 0 at both ends
    // and the digits settle without a jump. The decay is fast: the largest shift is about 0.011 S,
    // or 2.2 px at S = 200.
    const double d = fr < 0.25 ? 0.06 * S * std::exp(-12 * k) * std::sin(2 * kPi * k) : 0;
    const double ry0 = at.y + 0.08 * S, ry1 = ry0 + rh, rc = ry0 + 0.25 * S, yd = rc - 0.175 * S + d;
    double cx = at.x + 0.03 * S;

    for (std::size_t j = 0; j < digits.size(); ++j) {
        // The colon goes before the last two reels, which are the seconds. There are always at
        // least three digits, so the unsigned subtraction cannot wrap.
        if (j == digits.size() - 2) {
            disc(scene, frame, cx + 0.06 * S, rc - 0.09 * S, 0.0192 * S);
            disc(scene, frame, cx + 0.06 * S, rc + 0.09 * S, 0.0192 * S);
            // The previous reel ended 0.06 S before cx and the next starts 0.18 S after it, so the
            // dots at 0.06 S are in the middle of the gap.
            cx += 0.18 * S;
        }
        const auto reel = rounded(cx, ry0, cx + rw, ry1, 0.04 * S);
        fill(scene, window, reel);
        stroke(scene, at_alpha(frame, 0.7), 2, reel);
        // The clip cuts the digits off at the reel's edges while they bounce. It is popped at the
        // end of each turn of the loop, before the next colon or reel is drawn.
        push_clip(scene, reel);
        const auto digit = f.lay_out(std::to_string(digits[j]), Align::Start, 0.35 * S, 1, 0, rw);
        draw_text(scene, digit, cx + (rw - digit.width) / 2, yd, ink);
        if (std::fabs(d) > 0.5) {
            // Adding 9 modulo 10 steps back by one without going negative: 0 gives 9 and 5 gives
            // 4. The faint digit sits one reel height above and shows only while the offset
            // exceeds half a pixel.
            const auto previous = f.lay_out(std::to_string((digits[j] + 9) % 10), Align::Start, 0.35 * S, 1, 0, rw);
            draw_text(scene, previous, cx + (rw - previous.width) / 2, yd - rh, at_alpha(ink, 0.35));
        }
        scene.pop_layer();
        cx += 0.34 * S;
    }
}

// ---- Balloon gauge -----------------------------------------------------------------------------

void draw_balloon_gauge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40);
    const auto at = f.box(S, 1.4 * S);
    const double cx = at.x + 0.5 * S, ys = at.y + 1.4 * S;
    // The balloon starts at 30% of its full radius so that it is visible from the beginning. The
    // radius is 0.114 S at p = 0, 0.247 S at p = 0.5 and 0.38 S at the end.
    const double rb = 0.38 * S * (0.3 + 0.7 * f.p);
    // The centre is placed for the largest case: 0.43 S less a bob of 0.03 S and a stretched
    // radius of 0.38 * 1.05 S leaves 0.001 S below the box's top edge. A larger balloon or bob
    // needs a lower centre.
    const double cy = at.y + 0.43 * S + 0.03 * S * std::sin(2 * kPi * ctx.frame / f.F), yk = cy + rb;
    const scene::Color balloon = f.col("balloonColor");

    const double wave = std::sin(2 * kPi * f.phase), ym = (ys + yk) / 2;
    scene::Path string;
    // Both ends are fixed, at the box's bottom and at the balloon's knot, and the control points
    // swing to opposite sides, so the string ripples once per beat as an S-curve.
    string.move_to(cx, ys).curve_to(cx - 0.08 * S * wave, ym + 0.1 * S, cx + 0.08 * S * wave, ym - 0.1 * S, cx, yk);
    stroke(scene, f.col("stringColor"), num::max(0.012 * S, 1.0), string);

    const auto T = scene::Affine::translate(cx, cy) * scene::Affine::scale(0.92, 1.05);
    fill_under(scene, T, shaded(balloon, rb, 1.1 * rb, 0.65), scene::Circle{{0, 0}, rb});
    disc(scene, at_alpha(scene::Color::white(), 0.35), cx - 0.3 * rb, cy - 0.35 * rb, 0.18 * rb);
    scene::Path knot;
    knot.move_to(cx, yk).line_to(cx - 0.12 * rb, yk + 0.16 * rb).line_to(cx + 0.12 * rb, yk + 0.16 * rb).close();
    fill(scene, balloon, knot);

    if (f.show_text) {
        const auto tag = f.lay_out(elapsed_total(ctx, false), Align::Start, 0.1 * S, 1, 0, f.W);
        // The tag is tied to the string's midpoint, so it rises and sinks with the balloon, and it
        // moves up or down as the balloon grows.
        const double tx = cx + 0.08 * S, ty = ym - 0.04 * S, pad = 0.04 * S, w = tag.width, h = tag.height;
        fill(scene, at_alpha(rgb(0x1c, 0x19, 0x17), 0.7),
             rounded(tx - pad, ty - pad, tx + w + pad, ty + h + pad, std::fabs(0.4 * h)));
        draw_text(scene, tag, tx, ty, f.col("textColor"));
    }
}

// ---- Rocket route ------------------------------------------------------------------------------

void draw_rocket_route(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40);
    const auto at = f.box(S, 0.44 * S);
    const double xa = at.x + 0.06 * S, L = num::max(0.88 * S, 1.0), yb = at.y + 0.40 * S, rs = 0.05 * S;
    // The route is a parabola that is 0 at both flags and highest at u = 0.5, where 1.28 * 0.25
    // lifts it 0.32 S. With yb at 0.40 S, its top lies 0.08 S below the box's top edge.
    const auto P = [&](double u) { return scene::Point{xa + L * u, yb - 1.28 * S * u * (1 - u)}; };
    const scene::Color exhaust = f.col("exhaustColor"), ink = f.col("textColor");

    const scene::Color flown = at_alpha(exhaust, 0.5), ahead = at_alpha(f.col("arcColor"), 0.8);
    // The 27 dots use the same curve as the rocket; at p = 0.5 the first 14 are drawn as flown.
    for (int i = 0; i <= 26; ++i) {
        const double u = i / 26.0;
        const auto pt = P(u);
        disc(scene, u <= f.p ? flown : ahead, pt.x, pt.y, 0.008 * S);
    }
    const auto flag = [&](double px, double py, const scene::Color& c) {
        line(scene, at_alpha(rgb(0xa8, 0xa2, 0x9e), 0.9), num::max(0.01 * S, 1.0), px, py, px, py - 0.1 * S);
        scene::Path pennant;
        pennant.move_to(px, py - 0.1 * S).line_to(px + 0.06 * S, py - 0.075 * S).line_to(px, py - 0.05 * S).close();
        fill(scene, c, pennant);
    };
    flag(xa, yb, at_alpha(ink, 0.8));
    flag(xa + L, yb, exhaust);

    // Heading towards a point just ahead; at the end the two coincide and it is 0.
    const auto R = P(f.p), ahead_pt = P(num::min(f.p + 0.02, 1.0));
    // At launch the point 0.02 ahead gives a climb of about 55°. Near the middle the heading is
    // almost level, and after that the nose points down.
    const double alpha = std::atan2(ahead_pt.y - R.y, ahead_pt.x - R.x);
    const double pl = f.pulse(5);
    if (pl > 0.04) {
        struct Puff {
            double behind, radius, alpha;
        };
        // Distances and radii are in units of rs and are measured backwards along the heading, so
        // the puffs trail the rocket. With S = 420, rs is 21, and at a pulse of 1 the first puff
        // is 25.2 behind with radius 16.8.
        const Puff puffs[] = {{1.2, 0.5, 0.9}, {1.9, 0.38, 0.65}, {2.6, 0.26, 0.4}};
        for (const auto& puff : puffs) {
            const double radius = puff.radius * rs * (pl + 0.6);
            if (radius <= 0.3) continue;
            disc(scene, at_alpha(exhaust, puff.alpha * pl), R.x - puff.behind * rs * std::cos(alpha),
                 R.y - puff.behind * rs * std::sin(alpha), radius);
        }
    }
    // The rocket is modelled around the origin with its nose along +x. It is rotated first and
    // then moved; the other order would swing it around the canvas origin.
    const auto T = scene::Affine::translate(R.x, R.y) * scene::Affine::rotate(alpha);
    fill_under(scene, T, f.col("rocketColor"), rounded(-rs, -0.4 * rs, 0.6 * rs, 0.4 * rs, 0.4 * rs));
    scene::Path nose;
    nose.move_to(0.6 * rs, -0.4 * rs).line_to(1.1 * rs, 0).line_to(0.6 * rs, 0.4 * rs).close();
    fill_under(scene, T, exhaust, nose);
    fill_under(scene, T, at_alpha(rgb(0x38, 0xbd, 0xf8), 0.9), scene::Circle{{0, 0}, 0.22 * rs});

    if (f.show_text) {
        // A song of ten minutes or more sets the clock on from where a shorter one's
        // starts by its extra digits, so it never reaches back under the start's exhaust.
        const TextStyle style{f.str("font"), Align::Center, num::max(rs, 1.0), 1, 0, S};
        const double grown = widest_time_width(ctx.fonts, pair(m_ss(ctx.duration), m_ss(ctx.duration), false), style) -
                             widest_time_width(ctx.fonts, pair(m_ss(0), m_ss(0), false), style);
        // Only half of the extra width is added because the text is centred on this x: half of its
        // growth goes to the left.
        const double lo = at.x + 0.16 * S + num::max(grown, 0.0) / 2;
        say(scene, f, elapsed_total(ctx, false), num::max(rs, 1.0), 0, Align::Center, S,
            num::clamp(R.x, lo, at.x + 0.84 * S) - 0.5 * S, R.y + 1.2 * rs, ink);
    }
}

// ---- Candy progress ----------------------------------------------------------------------------

void draw_candy_progress(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40), th = num::max(0.12 * S, 8.0);
    const auto at = f.box(S, 2.4 * th);
    const double x = at.x, y = at.y, y1 = y + th;
    const scene::Color a = f.col("stripeA"), b = f.col("stripeB");
    fill(scene, f.col("trackColor"), rounded(x, y, x + S, y1, 0.5 * th));

    const double fw = num::max(S * f.p, 0.0);
    if (fw > 1) {
        // The clip ends at x + fw with rounded corners, so the front of the candy is round and
        // cuts the stripes cleanly.
        push_clip(scene, rounded(x, y, x + fw, y1, 0.5 * th));
        fill(scene, a, scene::Rect{x, y, x + fw, y1});
        // One stripe period per beat. The stripes are counted first, so a
        // position too large for the step to move still ends the loop.
        const double sw = 0.7 * th, step = 1.4 * th, end = x + fw + th;
        // Starting more than a full step to the left keeps the tube's start covered while the
        // phase pulls the stripes left. At phase 1 the pattern has moved by exactly one step, so
        // it matches phase 0 and the wrap does not show.
        double sx = x - th - step - step * f.phase;
        // With S = 420, p = 0.5 and phase 0, the distance is 381.36 and a step is 70.56, which
        // gives ceil(5.4) = 6 stripes.
        const std::uint32_t stripes = count(std::ceil((end - sx) / step), 0);
        for (std::uint32_t i = 0; i < stripes && sx < end; ++i, sx += step) {
            scene::Path stripe;
            stripe.move_to(sx, y1).line_to(sx + th, y).line_to(sx + th + sw, y).line_to(sx + sw, y1).close();
            fill(scene, b, stripe);
        }
        scene.pop_layer();
    }
    // The caps sit at both ends of the whole track, whatever the progress. Their radius is
    // slightly over half the tube's height, so they cover its rounded ends.
    for (const double ex : {x, x + S}) {
        disc(scene, at_alpha(a, 0.9), ex, y + 0.5 * th, 0.525 * th);
        disc(scene, at_alpha(b, 0.5), ex, y + 0.5 * th, 0.225 * th);
    }
    say(scene, f, percent_and_times(ctx.progress, ctx.t, ctx.duration), num::max(0.7 * th, 1.0), 0.02 * th,
        Align::Center, S, x, y1 + 0.4 * th, f.col("textColor"));
}

// ---- Registration ------------------------------------------------------------------------------

namespace {
// members() exposes this array as it stands, so its order is the registry's order. Metadata,
// fields and function are matched by hand in each row.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kXp], kXpFields, draw_xp_bar},
    {kMeta[kMuncher], kMuncherFields, draw_muncher_trail},
    {kMeta[kHearts], kHeartsFields, draw_health_hearts},
    {kMeta[kBall], kBallFields, draw_bouncing_ball},
    {kMeta[kBlocks], kBlocksFields, draw_loading_blocks},
    {kMeta[kCombo], kComboFields, draw_combo_counter},
    {kMeta[kSlot], kSlotFields, draw_slot_window},
    {kMeta[kBalloon], kBalloonFields, draw_balloon_gauge},
    {kMeta[kRocket], kRocketFields, draw_rocket_route},
    {kMeta[kCandy], kCandyFields, draw_candy_progress},
};
}  // namespace

// The array has static storage, so callers may keep the span for as long as the program runs.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_playful
