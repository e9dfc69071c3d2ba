/*
 * Draws stars as streaks flying outwards from the frame centre over a backdrop with a central
 * glow. Each star has a fixed direction and depth offset hashed from its index; the shared cycle
 * and a beat pulse are added to that offset to give its depth z. From z follow the distance,
 * length, width and opacity, so a star speeds up and grows as it nears the edge. The vignette
 * comes last, in the outer backdrop colour.
 */
#include "component/backgrounds/starfield_warp.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::starfield_warp {

namespace {

constexpr std::string_view kTags[] = {"mood:epic", "mood:euphoric", "energy:high", "format:music", "topic:space"};

constexpr MetaRow kRow{"starfield-warp", "Starfield Warp",
                       "Hyperdrive starfield streaking past the camera, surging forward on every beat. Wide-open "
                       "cosmic energy for anthemic tracks.",
                       "Cosmic", "#a5b4fc", kTags};

constexpr FieldRow kFields[] = {
    color_row("starColor", "Star", "#ffffff"),
    color_row("trailColor", "Trail", "#a5b4fc"),
    color_row("bgInner", "Backdrop center", "#070612"),
    color_row("bgOuter", "Backdrop edge", "#000003"),
    slider_row("warp", "Warp punch", "Motion", 0.4, 0, 1, 0.05),
    slider_row("speed", "Speed", "Motion", 1, 0.25, 4, 0.25),
    slider_row("beatsPerCycle", "Beats / cycle", "Motion", 4, 1, 16, 1),
};

constexpr double kPi = std::numbers::pi;
constexpr int kStars = 220;

}  // namespace

void draw_starfield_warp(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, cx = w / 2, cy = h / 2, unit = frame::unit(w, h);
    const scene::Color star = config_color(ctx.config, "starColor"), trail = config_color(ctx.config, "trailColor"),
                       outer = config_color(ctx.config, "bgOuter");
    fill_frame(scene, at_alpha(outer, 1), w, h);
    frame::centre_glow(scene, at_alpha(config_color(ctx.config, "bgInner"), 1), at_alpha(outer, 1), w, h,
                       0.8 * num::max(w, h));

    const double speed = config_number(ctx.config, "speed"), warp = config_number(ctx.config, "warp");
    const frame::Tempo clock = frame::tempo(ctx, speed);
    const double pulse = clock.pulse(2.4);
    // A cycle of 0 beats (unresolved settings only) keeps every star at its depth.
    const double cycle = frame::fract(frame::turns(speed * clock.beats, config_number(ctx.config, "beatsPerCycle")));
    // The pulse both moves the stars forward and lengthens them: at warp 0.4 and a pulse of 1,
    // push is 0.06 and stretch 17.6. With warp 0 the stretch stays at 8.
    const double push = warp * pulse * 0.15, stretch = warp * pulse * 24 + 8;

    for (int i = 0; i < kStars; ++i) {
        const double s = 12.9898 * i;
        const double dir = 2 * kPi * hash01(s + 78.233);
        const double z = frame::fract(push + cycle + hash01(s + 156.466));
        // The power bunches stars near the centre: z = 0.5 lies about 17 units out, z = 1 a full
        // 90.
        const double dist = 90 * std::pow(z, 2.4) * unit, len = stretch * z * unit;
        const double width = (1.2 * z + 0.25) * unit;
        // Fades in over the first twentieth of the depth and out towards z = 1 (0.47 at z = 0.9),
        // which hides the jump back to the centre.
        const double fade = z < 0.05 ? z / 0.05 : 1 - std::pow(z, 6);
        // Skips streaks under half a pixel long or nearly clear; the negated tests drop NaN too.
        if (!(len >= 0.5) || !(fade > 0.01)) continue;
        // Along the ray from the centre: the clear tail at `dist`, the head beyond it.
        const scene::Affine along =
            scene::Affine::translate(0, -dist).then_rotate(dir).then_translate(cx, cy);
        // Gradient and capsule share the same local axis, from the tail at y = 0 to the head at
        // −len, so the colour ramp spans exactly the streak. `along` shifts it out by `dist`
        // before rotating, which makes it turn about the frame centre.
        scene.fill(scene::FillRule::NonZero, along,
                   scene::LinearGradient{{0, 0}, {0, -len}, {{0.0f, at_alpha(trail, 0)}, {1.0f, at_alpha(star, fade)}}},
                   std::nullopt, frame::capsule(scene::Rect{-width / 2, -len, width / 2, 0}, width / 2));
    }
    vignette(scene, outer, w, h, 0.9);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_starfield_warp}};
}

// The span points at a static array, so it stays valid after the call.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::starfield_warp
