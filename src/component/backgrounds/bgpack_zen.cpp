// The zen pack: descriptors and settings as tables, then one draw per member.
// Every member takes `speed` as at least 0.25 and `intensity` within 0..1,
// rounds its counts (halves away from zero) into ranges wider than the
// sliders', and moves slowly: a breath sine over the song's beats, and a
// tempo pulse that only nudges sizes.
#include "component/backgrounds/bgpack_zen.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/push_blend.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_zen {

namespace {

using frame::col;
using frame::Frame;
using frame::mix8;
using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Zen";

// Sand and Stones share one list.
constexpr std::string_view kTagsInk[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kTagsBreath[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                            "format:music"};
// Both the raked sand and the balanced stones use this list, so an edit here changes the tags of
// two members.
constexpr std::string_view kTagsGarden[] = {"mood:calm",    "mood:focused", "energy:low",
                                            "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsBamboo[] = {"mood:calm",      "mood:nostalgic", "energy:low",
                                            "format:podcast", "format:music",   "topic:nature"};
constexpr std::string_view kTagsEnso[] = {"mood:calm",      "mood:elegant", "energy:low",
                                          "format:podcast", "format:music", "topic:faith"};
constexpr std::string_view kTagsKoi[] = {"mood:calm",      "mood:dreamy",  "energy:low",
                                         "format:podcast", "format:music", "topic:water"};
constexpr std::string_view kTagsMist[] = {"mood:calm",      "mood:melancholy", "energy:low",
                                          "format:podcast", "format:music",    "topic:nature"};
constexpr std::string_view kTagsLotus[] = {"mood:calm",      "mood:romantic", "energy:low",
                                           "format:podcast", "format:music",  "topic:faith"};
constexpr std::string_view kTagsAurora[] = {"mood:dreamy",    "mood:calm",    "energy:low",
                                            "format:podcast", "format:music", "topic:space"};

// The keys in these rows are matched by text with the lookups in draw_ink_wash. The same holds for
// every table below and its draw, and a key changed on one side only still compiles.
constexpr auto kInkWashFields = frame::pack_fields(
    {0.5, 0.7}, {slider_row("clouds", "Cloud count", "Style", 9, 4, 18, 1), color_row("ink", "Ink", "#2b2a33"),
                 color_row("ink2", "Ink tint", "#4a4660"), color_row("paper", "Paper", "#efe9dc"),
                 color_row("paper2", "Paper shade", "#ddd4c2")});
constexpr auto kBreathFields = frame::pack_fields(
    {0.6, 0.5}, {slider_row("rings", "Halo rings", "Style", 4, 0, 8, 1), color_row("orb", "Orb", "#5eead4"),
                 color_row("orb2", "Orb edge", "#2dd4bf"), color_row("bgTop", "Sky", "#06121a"),
                 color_row("bgBot", "Deep", "#020608")});
constexpr auto kSandFields = frame::pack_fields(
    {0.5, 0.6}, {slider_row("rings", "Groove count", "Style", 26, 8, 48, 1), color_row("sand", "Sand", "#e6dcc3"),
                 color_row("groove", "Groove", "#b6a47e"), color_row("stone", "Stone", "#6b6358")});
constexpr auto kBambooFields = frame::pack_fields(
    {0.5, 0.6}, {slider_row("stalks", "Stalk count", "Style", 9, 3, 18, 1), color_row("stalk", "Stalk", "#3f8f5b"),
                 color_row("stalk2", "Stalk shade", "#27623e"), color_row("mistTop", "Mist top", "#d7e7d6"),
                 color_row("mistBot", "Mist bottom", "#a9c9ad")});
constexpr auto kEnsoFields = frame::pack_fields(
    {0.6, 0.6}, {slider_row("gap", "Opening", "Style", 0.18, 0.05, 0.4, 0.01), color_row("ink", "Ink", "#1c1b22"),
                 color_row("glow", "Glow", "#d98c3a"), color_row("paper", "Paper", "#f2ede1"),
                 color_row("paper2", "Paper shade", "#e2d9c5")});
// The key "rings" also occurs in the breath and sand tables with other ranges. Each draw reads it
// with limits of its own, so a change here concerns draw_koi alone.
constexpr auto kKoiFields = frame::pack_fields(
    {0.5, 0.6}, {slider_row("fish", "Koi count", "Style", 5, 2, 10, 1),
                 slider_row("rings", "Live ripples", "Style", 5, 2, 10, 1), color_row("koi", "Koi", "#e9722f"),
                 color_row("koi2", "Koi pale", "#f4e8d8"), color_row("waterTop", "Water top", "#10303a"),
                 color_row("waterBot", "Water deep", "#04161c"), color_row("ripple", "Ripple", "#9fd6dd")});
constexpr auto kMistFields = frame::pack_fields(
    {0.5, 0.6}, {slider_row("bands", "Mist bands", "Style", 7, 3, 14, 1), color_row("mist", "Mist", "#cfe0ea"),
                 color_row("hill", "Hills", "#5d7385"), color_row("skyTop", "Sky top", "#aac4d6"),
                 color_row("skyBot", "Sky bottom", "#dfe9ef")});
constexpr auto kLotusFields = frame::pack_fields(
    {0.6, 0.5}, {slider_row("petals", "Petals / ring", "Style", 8, 5, 14, 1),
                 slider_row("layers", "Petal rings", "Style", 3, 1, 5, 1), color_row("petalA", "Petal inner", "#fbe0ec"),
                 color_row("petalB", "Petal outer", "#e879a8"), color_row("center", "Center", "#f6d979"),
                 color_row("bgTop", "Sky", "#1a1024"), color_row("bgBot", "Deep", "#070310")});
constexpr auto kStonesFields = frame::pack_fields(
    {0.6, 0.55}, {slider_row("stones", "Stone count", "Style", 5, 3, 8, 1),
                  slider_row("dust", "Dust motes", "Style", 60, 0, 160, 5), color_row("stone", "Stone", "#8a8478"),
                  color_row("stone2", "Stone shade", "#4d4842"), color_row("glow", "Glow", "#e8c98a"),
                  color_row("bgTop", "Sky", "#14110d"), color_row("bgBot", "Ground", "#070503")});
constexpr auto kAuroraFields = frame::pack_fields(
    {0.5, 0.5}, {slider_row("ribbons", "Ribbon count", "Style", 5, 2, 9, 1),
                 color_row("auroraA", "Aurora A", "#7ee3c2"), color_row("auroraB", "Aurora B", "#8aa9f0"),
                 color_row("auroraC", "Aurora C", "#c79cf0"), color_row("skyTop", "Sky top", "#040a14"),
                 color_row("skyBot", "Sky bottom", "#0a0716")});

// ---- Shared steps --------------------------------------------------------------------

// speed ≥ 0.25, intensity within 0..1.
constexpr frame::FrameRules kRules{true, 0.25};

// r(i, k): item i, property k.
double r(double i, double k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// 0.5 + 0.5 sin(2π × cycles): a slow breath between 0 and 1.
double breath(double cycles) { return 0.5 + 0.5 * std::sin(kTau * cycles); }

using bg_kit::soft_dot;

}  // namespace

// ---- InkWash ---------------------------------------------------------------------------------

void draw_ink_wash(scene::Scene& s, const DrawCtx& ctx) {
    // Paper first, then ink blots in a Multiply layer, then a dark pool along the bottom edge. The
    // blots get place, size and tint from hashes of their index, so only the breath, the pulse and
    // the slow drift change between frames.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t count = frame::count(ctx, "clouds", 2, 24);
    const Color ink = col(ctx, "ink"), ink2 = col(ctx, "ink2"), paper2 = col(ctx, "paper2");
    const double I = f.intensity, b = breath(f.bs), pulse = f.clock.pulse(2), drift = f.bs * 0.18;
    bg_kit::fill_v_gradient(s, col(ctx, "paper"), paper2, f.w, f.h);
    // Multiply makes the ink darken the paper like a stain, and overlapping blots grow deeper.
    // Each push needs its pop, and the `continue` in the loop does not skip it.
    util::push_blend(s, scene::Mix::Multiply, 1.0f, f.w, f.h);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Breath and intensity scale all blots alike, while the hash gives each its own strength.
        // With b = 0.5, I = 0.7 and a hash of 0.5 the opacity is 1.09 × 0.18 = 0.196.
        const double a = (0.7 + 0.5 * b + 0.2 * I) * (0.1 + 0.16 * r(i, 5));
        if (a <= 0.01) continue;
        const double radius = f.u * (14 + 26 * r(i, 3)) * (0.9 + 0.15 * b + 0.08 * I * pulse);
        // Positions are worked out in percent of the frame and divided by 100 at the end. A hash
        // of 0.5 puts the blot at 50 % of the width, and the two sines carry it at most 8 % to
        // either side.
        const double x = f.w * (100 * r(i, 1) + 5 * std::sin(1.7 * i + drift) + 3 * std::cos(0.6 * drift + i)) / 100;
        const double y = f.h * (90 * r(i, 2) + 3 * std::sin(2.1 * i + 0.5 * drift)) / 100;
        soft_dot(s, mix8(ink, ink2, r(i, 4)), x, y, radius, num::min(a, 0.6));
    }
    s.pop_layer();
    // The centre lies just below the frame, so only the upper part of this pool shows. It is
    // painted after the layer is closed and therefore with the normal blend.
    soft_dot(s, ink, 0.5 * f.w, 1.02 * f.h, 0.7 * f.w, 0.1 + 0.04 * b);
    vignette(s, paper2, f.w, f.h, 0.45);
}

// ---- Breath ----------------------------------------------------------------------------------

void draw_breath(scene::Scene& s, const DrawCtx& ctx) {
    // One radius R carries the whole figure. Halo, orb and rings are multiples of it, so they
    // swell and shrink together with the breath.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t rings = frame::count(ctx, "rings", 0, 12);
    const Color orb = col(ctx, "orb"), orb2 = col(ctx, "orb2"), bottom = col(ctx, "bgBot");
    const double I = f.intensity, b = breath(f.bs * 0.5), pulse = f.clock.pulse(1.8);
    // The breath does most of the work and the pulse adds at most 0.05. With I = 0.5 and no pulse
    // the radius runs from 0.158 f.mn at b = 0 to 0.271 f.mn at b = 1.
    const double R = 0.22 * f.mn * (0.72 + b * (0.42 + 0.18 * I) + 0.05 * I * pulse);
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    soft_dot(s, orb2, f.cx, f.cy, 2.6 * R, 0.1 + 0.1 * b);
    // The colour fades to zero opacity exactly at R, the edge of the circle, so the orb has no
    // hard rim. Its white centre brightens from 0.55 to 0.8 with the breath.
    frame::fill(s,
                scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(R),
                                                {{0.0f, at_alpha(frame::kWhite, 0.55 + 0.25 * b)},
                                                 {0.35f, at_alpha(orb, 217 / 255.0)},
                                                 {1.0f, at_alpha(orb2, 0)}}),
                scene::Circle{{f.cx, f.cy}, R});
    // A setting of zero rings simply skips the loop and leaves the orb alone.
    for (std::uint32_t i = 0; i < rings; ++i) {
        // Dividing by i + 1 makes the outer rings fainter: at b = 0.5 the first has an opacity of
        // 0.176 and the fourth 0.044. Their radii before the slight breath factor are 1.43 R and
        // 2.27 R.
        const double a = (0.5 + 0.6 * b) * 0.22 / (i + 1);
        if (a <= 0.01) continue;
        frame::stroke(s, num::max(0.35 * f.u, 1.0), at_alpha(orb, a),
                      scene::Circle{{f.cx, f.cy}, R * (1.15 + 0.28 * (i + 1)) * (1 + 0.04 * b)});
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.8);
}

// ---- Sand ------------------------------------------------------------------------------------

void draw_sand(scene::Scene& s, const DrawCtx& ctx) {
    // The grooves are full circles drawn from the centre outward, and the stone is laid over the
    // innermost ones afterwards, so the loop need not leave a hole for it.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t count = frame::count(ctx, "rings", 4, 64);
    const Color sand = col(ctx, "sand"), groove = col(ctx, "groove"), stone = col(ctx, "stone");
    const double I = f.intensity, pulse = f.clock.pulse(1.8), phase = kTau * f.bs * 0.5, b = breath(f.bs);
    const Point c{0.5 * f.w, 0.46 * f.h};
    bg_kit::fill_v_gradient(s, sand, mix8(sand, groove, 0.35), f.w, f.h);
    // The ripple runs outward as the beat clock advances.
    for (std::uint32_t k = 0; k < count; ++k) {
        // Adding 1.0 turns the division into a floating-point one and starts u at 1 ÷ count, so
        // the first groove already has a size. One sine value serves both the radius and the
        // shimmer below.
        const double u = (k + 1.0) / count, wave = std::sin(6 * u - phase);
        // Grooves are evenly spaced and the wave only nudges them. With I = 0.6 and no pulse the
        // largest shift is 1.08 × 0.6 = 0.65 f.u, and a full pulse doubles it.
        const double radius = 0.85 * f.mx * u + f.u * wave * (0.6 + 0.8 * I) * (0.6 + 0.6 * pulse);
        // In a small frame the negative half of the wave can push the innermost radius to zero or
        // below, so such circles are skipped.
        if (radius <= 1) continue;
        // Grooves pushed outward are also lighter and more opaque, which makes the ripple readable
        // as a band of light and not only as a shift.
        const double shimmer = 0.5 + 0.5 * wave;
        const Color tone = mix8(groove, sand, 0.45 + 0.35 * shimmer);
        frame::stroke(s, num::max(0.55 * f.u, 1.0), at_alpha(tone, (0.55 + 0.35 * shimmer) * (0.7 + 0.3 * I)),
                      scene::Circle{c, radius});
    }
    const double Rs = 0.07 * f.mn * (1 + 0.04 * I * pulse);
    // The shadow sits 0.4 Rs below the centre and must come before the stone, which then covers
    // all but its lower fringe.
    soft_dot(s, Color::black(), c.x, c.y + 0.4 * Rs, 1.8 * Rs, 0.18);
    // Moving the gradient's centre up and to the left puts the light there. The far rim is about
    // 1.42 Rs from this point, so a gradient radius of 1.4 Rs spreads the shading over the whole
    // stone.
    const Point light{c.x - 0.3 * Rs, c.y - 0.3 * Rs};
    frame::fill(s,
                scene::RadialGradient::centered(light, static_cast<float>(1.4 * Rs),
                                                {{0.0f, mix8(stone, frame::kWhite, clamp01(0.25 + 0.1 * b))},
                                                 {1.0f, frame::darken(stone, 0.35)}}),
                scene::Circle{c, Rs});
    vignette(s, groove, f.w, f.h, 0.5);
}

// ---- Bamboo ----------------------------------------------------------------------------------

void draw_bamboo(scene::Scene& s, const DrawCtx& ctx) {
    // Stalks are drawn from left to right in slots of equal width, each as seven segments from the
    // foot upward. Only `sway` depends on time, so the grove keeps its layout.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t count = frame::count(ctx, "stalks", 2, 24);
    const Color stalk = col(ctx, "stalk"), shade = col(ctx, "stalk2"), bottom = col(ctx, "mistBot");
    // The sway limit grows with intensity: at 0.6 it is 0.0144 of the width. The two sines below
    // add up to at most 1.3 times this value.
    const double A = 0.012 * f.w * (0.6 + f.intensity), bs = f.bs;
    bg_kit::fill_v_gradient(s, col(ctx, "mistTop"), bottom, f.w, f.h);
    const Color node = at_alpha(shade, 217 / 255.0), highlight = at_alpha(frame::kWhite, 31 / 255.0);
    for (std::uint32_t i = 0; i < count; ++i) {
        // hw is half the stalk's width, and the node, gap and highlight below are all measured in
        // it, so thick and thin stalks keep the same proportions.
        const double hw = 0.5 * f.u * (8 + 8 * r(i, 1));
        // Each stalk keeps to its own slot and is moved by at most 0.3 of a slot for hashes within
        // 0 to 1. Neighbours can come closer but cannot change order. With nine stalks and a hash
        // of 0.5 the first stands at 0.5 ÷ 9 = 0.056 w.
        const double x0 = f.w * (i + 0.5 + 0.6 * (r(i, 7) - 0.5)) / count;
        // The offset of 0.9 radians per index makes the movement run through the grove like a
        // breeze. The second, weaker sine is slower and breaks the regularity.
        const double sway = A * std::sin(kTau * bs + 0.9 * i) + 0.3 * A * std::sin(bs + i);
        const Color body = at_alpha(mix8(shade, stalk, clamp01(0.45 + 0.55 * r(i, 2))), 235 / 255.0);
        // The height is shared out over seven segments. A hash of 0.5 gives a stalk of 0.85 h with
        // segments of about 0.121 h.
        const double seg = f.h * (0.6 + 0.5 * r(i, 3)) / 7;
        // The stalk leans as a straight line: its offset grows from 0 at
        // the foot to the full sway at the seventh node.
        for (int j = 0; j < 7; ++j) {
            const double yb = f.h - seg * j;
            if (yb < -0.1 * f.h) continue;
            // The top offset of one segment equals the foot offset of the next, so the stalk has
            // no sideways steps at its nodes.
            const double xb = x0 + sway * j / 7, xt = x0 + sway * (j + 1) / 7;
            // Each segment ends 0.4 hw short of the next one's foot. The wider node band drawn
            // over the end covers part of that gap, which gives the knotted look.
            const double yt = num::max(yb - seg + 0.4 * hw, -0.2 * f.h);
            scene::Path quad;
            quad.move_to(xb - hw, yb).line_to(xt - hw, yt).line_to(xt + hw, yt).line_to(xb + hw, yb).close();
            frame::fill(s, body, quad);
            frame::fill(s, node, Rect{xt - 1.18 * hw, yt - 0.18 * hw, xt + 1.18 * hw, yt + 0.35 * hw});
            frame::fill(s, highlight, Rect{xt - 0.7 * hw, yt, xt - 0.35 * hw, yb});
        }
    }
    vignette(s, bottom, f.w, f.h, 0.45);
}

// ---- Enso ------------------------------------------------------------------------------------

void draw_enso(scene::Scene& s, const DrawCtx& ctx) {
    // The circle is made of 140 short strokes, because a single stroke has one width and this line
    // has to swell and thin out. A second pass along the same arc adds the glow.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double gap = frame::clamped(ctx, "gap", 0.02, 0.45);
    const Color ink = col(ctx, "ink"), glow = col(ctx, "glow"), paper2 = col(ctx, "paper2");
    const double I = f.intensity, pulse = f.clock.pulse(2), b = breath(f.bs * 0.5);
    // A gap of 0.18 leaves 0.82 of a turn, about 295 degrees. The pulse changes the radius by at
    // most 3 %, so the ring hardly jumps on the beat.
    const double R = 0.3 * f.mn * (1 + 0.03 * I * pulse), sweep = (1 - gap) * kTau;
    // This is −99 degrees, just left of the top, and because y grows downward the brush then runs
    // clockwise.
    const double theta0 = -0.55 * kPi;
    constexpr int kSteps = 140;
    // Zero at the start and 1 in the middle; at u = 0.1 it is already about 0.49. Keep u within 0
    // to 1, since the sine turns negative beyond that and a fractional power of a negative number
    // is not a number.
    const auto taper = [](double u) { return std::pow(std::sin(kPi * u), 0.6); };
    const auto on_ring = [&](double angle, double radius) {
        return Point{f.cx + radius * std::cos(angle), f.cy + radius * std::sin(angle)};
    };
    bg_kit::fill_v_gradient(s, col(ctx, "paper"), paper2, f.w, f.h);

    // The brush: thin at both ends, full in the middle, with a slight wobble
    // of width and radius.
    util::push_blend(s, scene::Mix::Multiply, 1.0f, f.w, f.h);
    const Color wet = at_alpha(ink, 230 / 255.0);
    // Both ends of a stroke use the radius of its own u, so neighbours differ very slightly in
    // radius. With 140 steps that difference stays under a thousandth of R and does not show.
    for (int k = 0; k < kSteps; ++k) {
        const double u = static_cast<double>(k) / kSteps;
        const double rho = R * (1 + 0.012 * std::sin(7 * u + 1));
        // The added 0.18 keeps the tips from vanishing where the taper is zero: the first stroke
        // is 0.432 f.u wide, or 0.8 if that is less.
        const double width = num::max(2.4 * f.u * (taper(u) + 0.18) * (1 + 0.1 * std::sin(9 * u)), 0.8);
        frame::stroke(s, width, wet,
                      scene::Line{on_ring(theta0 + sweep * u, rho),
                                  on_ring(theta0 + sweep * (k + 1) / kSteps, rho)});
    }
    s.pop_layer();

    // The glow needs Screen to lighten, while the ink needed Multiply to darken, so the two passes
    // cannot share a layer.
    push_screen_layer(s, f.w, f.h);
    const double ga = 0.04 + 0.1 * b + 0.12 * I * pulse, gr = 2.4 * f.u * (2 + 1.5 * pulse);
    for (int k = 0; k < kSteps; ++k) {
        const double u = static_cast<double>(k) / kSteps;
        const double a = ga * taper(u);
        // The taper is zero at k = 0, so that dot is skipped, and the glow fades towards both ends
        // like the ink. With b = 0.5, I = 0.6 and a full pulse the strongest dot has an opacity of
        // 0.162.
        if (a <= 0.01) continue;
        const Point p = on_ring(theta0 + sweep * u, R);
        soft_dot(s, glow, p.x, p.y, gr, a);
    }
    s.pop_layer();
    vignette(s, paper2, f.w, f.h, 0.45);
}

// ---- Koi -------------------------------------------------------------------------------------

void draw_koi(scene::Scene& s, const DrawCtx& ctx) {
    // Fish and ripples are separate passes, each in its own Screen layer. Both are computed from
    // the clock alone, so no fish position or ring age is kept between frames.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    // The lower limit of 1 for `rings` matters, because the ripple loop divides by it.
    const std::uint32_t count = frame::count(ctx, "fish", 1, 14), rings = frame::count(ctx, "rings", 1, 14);
    const Color koi = col(ctx, "koi"), pale = col(ctx, "koi2"), ripple = col(ctx, "ripple");
    const Color deep = col(ctx, "waterBot");
    const double I = f.intensity, bs = f.bs;
    bg_kit::fill_v_gradient(s, col(ctx, "waterTop"), deep, f.w, f.h);

    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each fish circles an ellipse of its own.
        const Point centre{f.w * (0.2 + 0.6 * r(i, 3)), f.h * (0.2 + 0.6 * r(i, 4))};
        // The path is rho wide and 0.6 rho high on each side of its centre, which makes the pond
        // look seen at a slant. Start angles are 2.4 radians apart, so the fish do not line up.
        const double rho = f.mn * (0.12 + 0.28 * r(i, 1));
        const double theta = 2.4 * i + 0.12 * bs * (0.6 + 0.8 * r(i, 2));
        const double x = centre.x + rho * std::cos(theta), y = centre.y + 0.6 * rho * std::sin(theta);
        // phi is the angle a quarter turn ahead of theta, the direction of travel on a circle as
        // theta grows. The head spot is placed along it and the tail against it.
        const double L = f.u * (10 + 10 * r(i, 5)), phi = theta + kPi / 2;
        // The tail's distance swings between 0.7 L and 0.9 L once per unit of f.bs, which reads as
        // a swimming stroke.
        const double flick = 0.5 + 0.5 * std::sin(kTau * bs + i), tail = (0.7 + 0.2 * flick) * L;
        // Both choices are named colours that outlive the loop body, so a reference is enough and
        // no colour is copied.
        const Color& c = r(i, 6) > 0.5 ? pale : koi;
        soft_dot(s, c, x, y, L, 0.55 * (0.7 + 0.4 * I));
        soft_dot(s, koi, x + 0.4 * L * std::cos(phi), y + 0.4 * L * std::sin(phi), 0.55 * L, 0.5);
        soft_dot(s, c, x - tail * std::cos(phi), y - tail * std::sin(phi), 0.45 * L, 0.4);
    }
    s.pop_layer();

    // A new ring starts at the centre on every whole tempo beat and grows,
    // thinning and fading, for `rings` beats.
    push_screen_layer(s, f.w, f.h);
    // When the fraction falls back from 1 to 0, ring j + 1 continues exactly where ring j stopped,
    // so the jump is invisible. With five rings and a fraction of 0.25, p is 0.05, 0.25, 0.45,
    // 0.65 and 0.85.
    const double age = frame::fract(bs);
    for (std::uint32_t j = 0; j < rings; ++j) {
        const double p = (age + j) / rings;
        if (p >= 1) continue;
        const double radius = 0.6 * f.mx * p;
        // The squared fade makes a ring lose most of its strength early. With I = 0.6 it starts at
        // 0.5 and drops below the limit of 0.01 at p of about 0.86, before its life is over.
        const double fade = num::min((1 - p) * (1 - p), 1.0);
        if (radius <= 1) continue;
        const double a = (0.35 + 0.25 * I) * fade;
        if (a <= 0.01) continue;
        frame::stroke(s, num::max(0.5 * f.u * (1 - 0.6 * p), 0.8), at_alpha(ripple, a),
                      scene::Circle{{0.5 * f.w, 0.42 * f.h}, radius});
    }
    s.pop_layer();
    vignette(s, deep, f.w, f.h, 0.7);
}

// ---- Mist ------------------------------------------------------------------------------------

// One ridge of hills: its mix towards the hill colour and its wave.
struct Ridge {
    // `base` and `amp` are fractions of the height, `freq` is the number of waves across the
    // width, and `phase` is in radians.
    double tone, base, amp, freq, phase;
};
// The order is from far to near. Each later ridge lies lower and takes more of the hill colour,
// and it is painted over the one before. The first has its crest line between 0.5 h and 0.6 h.
constexpr Ridge kRidges[] = {{0.3, 0.55, 0.05, 1.5, 0}, {0.55, 0.68, 0.07, 2.5, 2}, {0.8, 0.81, 0.09, 3.5, 4}};

// Hills are opaque enough to layer by plain painting, while the mist bands follow in a Screen
// layer so that they brighten what lies behind them.
void draw_mist(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t count = frame::count(ctx, "bands", 2, 20);
    const Color mist = col(ctx, "mist"), hill = col(ctx, "hill"), bottom = col(ctx, "skyBot");
    const double I = f.intensity, bs = f.bs, b = breath(bs);
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), bottom, f.w, f.h);
    for (const Ridge& ridge : kRidges) {
        // The outline starts at the bottom left corner, follows the crest to the right edge and
        // comes back through the bottom right corner, so the fill reaches down to the edge of the
        // frame.
        scene::Path outline;
        outline.move_to(0, f.h);
        // The limit includes 24, so the last point lands exactly on the right edge. Even the ridge
        // with 3.5 waves gets almost seven points per wave, enough for straight pieces to look
        // curved.
        for (int k = 0; k <= 24; ++k) {
            const double u = k / 24.0;
            outline.line_to(u * f.w, ridge.base * f.h + ridge.amp * f.h * std::sin(0.1 * bs + (kTau * u * ridge.freq +
                                                                                              ridge.phase)));
        }
        outline.line_to(f.w, f.h).close();
        frame::fill(s, at_alpha(mix8(mist, hill, ridge.tone), 204 / 255.0), outline);
    }
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t j = 0; j < count; ++j) {
        // The breath lifts all the bands together. With b = 0.5, I = 0.6 and a hash of 0.5 the
        // opacity is 1.02 × 0.13 = 0.133.
        const double a = (0.6 + 0.6 * b + 0.2 * I) * (0.08 + 0.1 * r(j, 4));
        if (a <= 0.01) continue;
        // hh is half the band's height, so a band measures 0.08 h to 0.2 h for hashes within 0 to
        // 1.
        const double y = f.h * (0.2 + 0.7 * r(j, 1)), hh = f.h * (0.04 + 0.06 * r(j, 2));
        // Only the brightest point of the band slides, by at most 0.08 w to either side, while the
        // rectangle below always spans the full width.
        const double cx = 0.5 * f.w + 0.08 * f.w * std::sin(0.2 * bs * (0.5 + r(j, 3)) + j);
        // Padded beyond its ends, the gradient fades the band out sideways.
        frame::fill(s,
                    scene::LinearGradient{{cx - 0.7 * f.w, 0},
                                          {cx + 0.7 * f.w, 0},
                                          {{0.0f, at_alpha(mist, 0)}, {0.5f, at_alpha(mist, a)}, {1.0f, at_alpha(mist, 0)}}},
                    Rect{0, y - hh, f.w, y + hh});
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.4);
}

// ---- Lotus -----------------------------------------------------------------------------------

void draw_lotus(scene::Scene& s, const DrawCtx& ctx) {
    // `open` is the slow breath and `ip` the quick pulse scaled by intensity. The breath shapes
    // the flower, and the pulse only touches opacity and the size of the centre.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t petals = frame::count(ctx, "petals", 3, 18), layers = frame::count(ctx, "layers", 1, 6);
    const Color inner = col(ctx, "petalA"), outer = col(ctx, "petalB"), bottom = col(ctx, "bgBot");
    const double I = f.intensity, open = breath(f.bs * 0.5), ip = I * f.clock.pulse(1.8);
    // F scales petal length with the breath: at I = 0.5 it runs from 0.82 closed to 1.17 open.
    const double R = 0.42 * f.mn, F = 0.82 + open * (0.25 + 0.2 * I);
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);
    soft_dot(s, outer, f.cx, f.cy, 1.6 * R, 0.12 + 0.08 * open);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t L = 0; L < layers; ++L) {
        // t stays below 1: three layers give 0, 1/3 and 2/3, and a single layer gives 0 and so the
        // plain inner colour.
        const double t = static_cast<double>(L) / layers;
        // Petals get longer from layer to layer, from 0.5 R at t = 0 to 0.87 R at t = 2/3 when F
        // is 1. rb is the radius of the circle on which their bases sit, and it widens as the
        // flower opens.
        const double pl = F * R * (0.5 + 0.55 * t), rb = 0.12 * R * (1 + 2 * open * (0.18 + 0.3 * t));
        const Color c = at_alpha(mix8(inner, outer, t), num::min(0.85, (0.7 + 0.4 * open + 0.1 * ip) * (0.3 + 0.25 * t)));
        // Every second layer is turned by half the petal spacing, 22.5 degrees with eight petals,
        // so its petals fall between those of its neighbours.
        const double stagger = L % 2 == 1 ? kPi / petals : 0, sway = 0.02 * std::sin(kTau * f.bs + L);
        // A petal in its own frame: base at the origin, tip at (0, −pl).
        scene::Path petal;
        petal.move_to(0, 0).quad_to(0.42 * pl, -0.45 * pl, 0, -pl).quad_to(-0.42 * pl, -0.45 * pl, 0, 0).close();
        for (std::uint32_t k = 0; k < petals; ++k) {
            const double phi = kTau * k / petals + stagger + sway, theta = phi - kPi / 2;
            const double cs = std::cos(theta), sn = std::sin(theta);
            frame::fill(s, scene::Affine{cs, sn, -sn, cs, f.cx + rb * std::cos(phi), f.cy + rb * std::sin(phi)}, c,
                        petal);
        }
    }
    s.pop_layer();
    // The centre is painted after the layer is closed, so it covers the petal bases with the
    // normal blend.
    soft_dot(s, col(ctx, "center"), f.cx, f.cy, 0.22 * R * (1 + 0.12 * ip), 0.55 + 0.2 * open);
    vignette(s, bottom, f.w, f.h, 0.7);
}

// ---- Stones ----------------------------------------------------------------------------------

void draw_stones(scene::Scene& s, const DrawCtx& ctx) {
    // The dust, the halo and the stones are painted from back to front. `yb` carries the height of
    // the pile from one stone to the next, which is why the stones must be computed in order from
    // the ground.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t count = frame::count(ctx, "stones", 2, 12), motes = frame::count(ctx, "dust", 0, 200);
    const Color stone = col(ctx, "stone"), shade = col(ctx, "stone2"), glow = col(ctx, "glow");
    const Color bottom = col(ctx, "bgBot");
    const double I = f.intensity, bs = f.bs, b = breath(bs * 0.5), pulse = f.clock.pulse(1.8), ip = I * pulse;
    const double cx = 0.5 * f.w, H = 0.55 * f.h;
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);

    // Motes drift right and upward and wrap around.
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < motes; ++i) {
        const double x = f.w * frame::fract(r(i, 1) + 0.01 * bs * (0.5 + r(i, 5)));
        // The drift is subtracted, so the argument falls below zero once it exceeds the starting
        // hash. The wrap therefore depends on frame::fract giving a value from 0 to 1 for negative
        // numbers as well.
        const double y = f.h * frame::fract(r(i, 2) - 0.012 * bs * (0.4 + r(i, 6)));
        soft_dot(s, glow, x, y, 3 * f.u * (0.2 + 0.6 * r(i, 3)),
                 num::clamp((0.5 + 0.6 * b) * (0.12 + 0.2 * r(i, 4)), 0.0, 0.4));
    }
    s.pop_layer();
    // The halo is centred at 0.645 h with a radius of about 0.47 h, behind the stones whatever
    // their number.
    soft_dot(s, glow, cx, 0.92 * f.h - 0.5 * H, 0.85 * H * (1 + 0.06 * ip), 0.1 + 0.14 * b);

    // Stacked from the ground up; each stone's base line lies 0.65 of its
    // half height below the top of the one beneath, so they overlap.
    double yb = 0.92 * f.h;
    for (std::uint32_t n = 0; n < count; ++n) {
        const double u = static_cast<double>(n) / count;
        // Stones get narrower towards the top. With five stones and hashes of 0.5 the first has a
        // half width of 0.18 w and the last one of 0.1 w; the half height is then half of that.
        const double rx = f.w * (0.18 - 0.1 * u) * (0.9 + 0.2 * r(n, 7)), ry = rx * (0.42 + 0.16 * r(n, 8));
        // Higher stones sway further, up to nearly twice as far as the lowest. Taking ry off the
        // base line gives the centre, so the stone's underside rests on yb.
        const double sx = cx + 0.004 * f.w * (0.5 + I) * (1 + u) * std::sin(kTau * bs + 0.7 * n), sy = yb - ry;
        soft_dot(s, Color::black(), sx, yb, 0.9 * rx, 0.22);
        // The stone is a circle of radius rx, flattened by the scale ry ÷ rx in the transform. The
        // floor of 1 in that division avoids dividing by almost nothing in a tiny frame.
        const Color c = mix8(shade, stone, clamp01(0.4 + 0.5 * r(n, 9)));
        // The gradient lies in the stone's own frame, so it squashes with it.
        frame::fill(s, scene::Affine{1, 0, 0, ry / num::max(rx, 1.0), sx, sy},
                    scene::RadialGradient::centered({-0.25 * rx, -0.3 * rx}, static_cast<float>(rx),
                                                    {{0.0f, mix8(c, frame::kWhite, clamp01(0.22 + 0.08 * b))},
                                                     {1.0f, frame::darken(c, 0.3)}}),
                    scene::Circle{{0, 0}, rx});
        // With yb at 0.92 h and ry of 0.05 h the centre is at 0.87 h and the top at 0.82 h, and
        // the next stone starts at 0.8525 h.
        yb = sy - 0.35 * ry;
    }
    // After the loop yb lies just under the top of the last stone, so this glow crowns the pile at
    // any stone count.
    soft_dot(s, glow, cx, yb + 0.02 * f.h, 0.05 * f.w * (1 + 0.3 * pulse), 0.3 + 0.2 * ip);
    vignette(s, bottom, f.w, f.h, 0.7);
}

// ---- AuroraCalm ------------------------------------------------------------------------------

void draw_aurora_calm(scene::Scene& s, const DrawCtx& ctx) {
    // Each ribbon is one closed shape under a vertical gradient. Colours repeat every three
    // ribbons and the wave form alternates between two, so neighbours look different.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t count = frame::count(ctx, "ribbons", 1, 12);
    const Color palette[] = {col(ctx, "auroraA"), col(ctx, "auroraB"), col(ctx, "auroraC")};
    const Color bottom = col(ctx, "skyBot");
    const double I = f.intensity, bs = f.bs, b = breath(bs);
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), bottom, f.w, f.h);

    // Seventy twinkling stars in the upper 55 %, whatever the settings.
    const Color star = Color::rgb8(0xdf, 0xe7, 0xf2);
    // Places and sizes hang on the index alone. With a hash of 0.5 the opacity swings between 0.25
    // and 0.55, and even a hash of 0 leaves it at 0.05 or more, so it does not turn negative.
    for (int i = 0; i < 70; ++i)
        frame::fill(s, at_alpha(star, 0.2 + 0.4 * r(i, 4) + 0.15 * std::sin(kTau * bs + i)),
                    scene::Circle{{f.w * r(i, 1), 0.55 * f.h * r(i, 2)}, num::max(0.5 * f.u * (0.2 + 0.4 * r(i, 3)), 0.4)});

    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t j = 0; j < count; ++j) {
        const double a = (0.6 + 0.6 * b) * (0.1 + 0.08 * r(j, 6));
        if (a <= 0.01) continue;
        // Ribbons are stacked downward by a tenth of the height: the first lies around 0.22 h and
        // the fifth around 0.62 h.
        const double yj = f.h * (0.22 + 0.1 * j);
        // The swing takes one of three sizes in turn. With I = 0.5 the second ribbon swings by
        // 0.95 × 0.08 = 0.076 h. Tj is the ribbon's thickness.
        const double Aj = (0.6 + 0.7 * I) * f.h * (0.06 + 0.02 * (j % 3)), Tj = f.h * (0.1 + 0.06 * r(j, 9));
        const double phi = j + 0.15 * bs * (0.6 + 0.6 * r(j, 5)), kj = j % 2 == 0 ? 1 : 1.6;
        // The main wave has 1 or 1.6 periods across the frame, and a weaker one with 2.3 periods
        // makes it irregular. Together they reach at most 1.4 Aj from yj.
        const auto wave = [&](double u) {
            return yj + Aj * std::sin(phi + kj * kTau * u) + 0.4 * Aj * std::sin(0.7 * phi + 2.3 * kTau * u);
        };
        // A band of constant thickness below the wave.
        scene::Path outline;
        // The upper edge is traced from left to right and the lower one back from right to left.
        // Running both the same way would make the outline cross itself.
        outline.move_to(0, wave(0));
        for (int m = 1; m <= 40; ++m) outline.line_to(m / 40.0 * f.w, wave(m / 40.0));
        for (int m = 40; m >= 0; --m) outline.line_to(m / 40.0 * f.w, wave(m / 40.0) + Tj);
        outline.close();
        const Color& c = palette[j % 3];
        // The opacity is zero at both ends of the gradient and peaks a little above its middle, so
        // the ribbon melts into the sky above and below.
        frame::fill(s,
                    scene::LinearGradient{{0, yj - Aj},
                                          {0, yj + Tj + Aj},
                                          {{0.0f, at_alpha(c, 0)}, {0.45f, at_alpha(c, num::min(a, 0.6))},
                                           {1.0f, at_alpha(c, 0)}}},
                    outline);
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.65);
}

// ---- The pack ---------------------------------------------------------------------------------

namespace {

// The row order is the order that members() returns. Each row must pair a settings table with the
// draw that reads its keys, since nothing else connects the two.
constexpr BackgroundMember kMembers[] = {
    {{"bg-zen-ink-wash", "Ink Wash",
      "Soft sumi-e ink-wash clouds drifting slowly across rice paper, breathing brightness with the beat.", kCategory,
      "#3b3a42", kTagsInk},
     kInkWashFields, draw_ink_wash},
    {{"bg-zen-breath", "Breathing Orb",
      "A single soft orb at the center slowly expanding and contracting with the beat \u2014 a calm breath guide.",
      kCategory, "#5eead4", kTagsBreath},
     kBreathFields, draw_breath},
    {{"bg-zen-sand", "Raked Sand",
      "Concentric raked-sand grooves circling a stone in a zen garden, the rings shimmering in a slow beat ripple.",
      kCategory, "#c8b896", kTagsGarden},
     kSandFields, draw_sand},
    {{"bg-zen-bamboo", "Bamboo Grove",
      "Tall bamboo-stalk silhouettes with knotted nodes swaying gently side to side on the beat. Quiet and green.",
      kCategory, "#3f8f5b", kTagsBamboo},
     kBambooFields, draw_bamboo},
    {{"bg-zen-enso", "Enso Circle",
      "A single brushed enso \u2014 an incomplete ink circle with a tapered stroke \u2014 glowing and pulsing softly "
      "on the beat.",
      kCategory, "#1c1b22", kTagsEnso},
     kEnsoFields, draw_enso},
    {{"bg-zen-koi", "Koi Pond",
      "A still dark pond with slow-drifting koi and concentric ripple rings emitted gently on the beat.", kCategory,
      "#e06a3b", kTagsKoi},
     kKoiFields, draw_koi},
    {{"bg-zen-mist", "Mountain Mist",
      "Soft horizontal mist bands sliding slowly across distant hills and brightening with the beat. Hazy and calm.",
      kCategory, "#9fb7c9", kTagsMist},
     kMistFields, draw_mist},
    {{"bg-zen-lotus", "Lotus Bloom",
      "A lotus of layered petals slowly opening and closing with the breath of the beat. Soft and sacred.", kCategory,
      "#f0a9c9", kTagsLotus},
     kLotusFields, draw_lotus},
    {{"bg-zen-stones", "Balanced Stones",
      "A cairn of balanced zen stones haloed by a glow that breathes on the beat, with faint floating dust. Grounded "
      "calm.",
      kCategory, "#8a8478", kTagsGarden},
     kStonesFields, draw_stones},
    {{"bg-zen-aurora-calm", "Calm Aurora",
      "Very soft, slow translucent aurora ribbons waving gently with the beat over a dark sky. Quietly cinematic.",
      kCategory, "#7ee3c2", kTagsAurora},
     kAuroraFields, draw_aurora_calm},
};

}  // namespace

// Callers get a view of the constant table, which lasts as long as the program, so they may keep
// the span.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_zen
