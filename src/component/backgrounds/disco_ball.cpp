/*
 * Paints a mirror ball and the light shards circling it, each frame computed afresh from the frame
 * number and the settings, with no state kept between frames. The layers go on back to front:
 * backdrop and glow, shards, the ball's halo and body, its facet grid and glints, then the
 * vignette over everything. Two clocks drive the motion: the beat count turns the ball and moves
 * the shards, while a cubed beat pulse brightens the shards and the halo. `members` hands the
 * metadata, the settings rows and the draw function to the registry as one entry.
 */
#include "component/backgrounds/disco_ball.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::disco_ball {

namespace {

constexpr std::string_view kTags[] = {"mood:euphoric", "mood:playful", "energy:high",
                                      "format:music",  "topic:party",  "topic:retro"};

constexpr MetaRow kRow{"disco-ball", "Disco Ball",
                       "A spinning mirror ball flinging shards of light around the room. Saturday night fever.",
                       "Retro", "#fde047", kTags};

constexpr FieldRow kFields[] = {
    color_row("ballColor", "Ball facet", "#e2e8f0"),
    color_row("facetHi", "Facet hi", "#ffffff"),
    color_row("lightHot", "Light hot", "#fde047"),
    color_row("lightCool", "Light cool", "#22d3ee"),
    color_row("bgColor", "Backdrop", "#0a0010"),
    slider_row("beatsPerTurn", "Beats / spin", "Motion", 16, 4, 64, 1),
    slider_row("flashes", "Flash punch", "Motion", 0.5, 0, 1, 0.05),
};

constexpr double kPi = std::numbers::pi;
constexpr int kShards = 80;
// The shards' five hash streams, in the order h1 … h5.
constexpr double kShardStreams[] = {4, 1, 2, 3, 5};

using scene::Point;

}  // namespace

void draw_disco_ball(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, cx = w / 2, cy = h / 2, u = frame::unit(w, h);
    const scene::Color ball = config_color(ctx.config, "ballColor"), hi = config_color(ctx.config, "facetHi"),
                       hot = config_color(ctx.config, "lightHot"), cool = config_color(ctx.config, "lightCool"),
                       bg = config_color(ctx.config, "bgColor");
    fill_frame(scene, at_alpha(bg, 1), w, h);
    // The gradient ends in the opaque backdrop colour, so it must come after the solid fill and
    // before anything that should stay visible.
    frame::centre_glow(scene, at_alpha(hot, 0.05), at_alpha(bg, 1), w, h, 0.7 * num::max(w, h));

    const double b = beats(ctx.frame, ctx.frames_per_beat);
    // A spin of 0 beats (unresolved settings only) leaves the ball still.
    const double theta = frame::turns(b, config_number(ctx.config, "beatsPerTurn")) * 2 * kPi;
    const double env = beat_pulse(ctx.frame, fpb(ctx.frames_per_beat), 3);
    // With `flashes` at 0.5 the shards' opacity jumps to 0.65 on the beat and falls back to 0.4.
    const double flash = 0.4 + 0.5 * config_number(ctx.config, "flashes") * env;

    for (int i = 0; i < kShards; ++i) {
        double hv[5];
        // The hash input holds the shard and stream numbers but not the frame, so a shard keeps
        // its direction, speed, orbit, size and colour from frame to frame.
        for (int k = 0; k < 5; ++k) hv[k] = hash01(89.13 * i + 17.71 * kShardStreams[k]);
        // Shard i starts at i radians and moves 0.2 to 0.8 radians per beat, either way round.
        const double dir = hv[0] > 0.5 ? 1 : -1, phi = i + dir * (0.2 + 0.6 * hv[1]) * b;
        const double orbit = 25 + 35 * hv[2];
        // Orbits are percentages of the canvas, flattened to 0.7 vertically. The widest, 60,
        // reaches 110 % of the width, so some shards leave the frame for a while.
        const Point at{(50 + orbit * std::cos(phi)) / 100 * w, (50 + 0.7 * orbit * std::sin(phi)) / 100 * h};
        const double size = (0.6 + 1.6 * hv[3]) * u;
        const scene::Color c = hv[4] > 0.5 ? hot : cool;
        frame::fill(scene,
                    scene::RadialGradient::centered(at, static_cast<float>(2.5 * size),
                                                    {{0.0f, at_alpha(c, flash)}, {1.0f, at_alpha(c, 0)}}),
                    scene::Circle{at, 2.5 * size});
        frame::fill(scene, at_alpha(c, flash), scene::Circle{at, size});
    }

    const double r = 15 * u;
    const scene::Circle body{{cx, cy}, r};
    // A square with corner radius r is a circle. Drawn before the opaque body, only its blurred
    // spill past the rim remains visible, as a halo.
    scene.draw_blurred_rounded_rect(scene::Affine::identity(), scene::Rect{cx - r, cy - r, cx + r, cy + r},
                                    at_alpha(hi, 0.4 + 0.3 * env), r, 0.4 * r);
    // The highlight sits up and to the left, about 0.58 r off centre. The far rim is then about
    // 1.58 r away, just inside the 1.6 r radius, so the lower right edge ends almost black.
    frame::fill(scene,
                scene::RadialGradient::centered({cx - 0.3 * r, cy - 0.5 * r}, static_cast<float>(1.6 * r),
                                                {{0.0f, at_alpha(hi, 1)},
                                                 {0.5f, at_alpha(ball, 1)},
                                                 {1.0f, scene::Color::black()}}),
                body);

    // The facet grid, a square grid of pitch r / 4 turning with the spin.
    scene.push_layer(scene::BlendMode(scene::Mix::Multiply), 0.45f, scene::Affine::identity(), body);
    // Rotation comes before the translation because the lines are laid out around (0, 0); the
    // other order would swing the grid around the canvas origin.
    const scene::Affine spun = scene::Affine::rotate(theta).then_translate(cx, cy);
    // This alpha multiplies with the layer's 0.45, so a line darkens the ball by about 20 %.
    const scene::Color line = at_alpha(scene::Color::black(), 0.45);
    const double width = num::max(0.02 * r, 1.0);
    for (int k = -4; k <= 4; ++k) {
        const double o = k * r / 4;
        frame::stroke(scene, spun, width, line, scene::Line{{-r, o}, {r, o}});
        frame::stroke(scene, spun, width, line, scene::Line{{o, -r}, {o, r}});
    }
    scene.pop_layer();

    // Two glints on a sweep that turns with the facets.
    frame::push_screen(scene, body);
    // Fading to alpha 0 in the same colour keeps the glints' tint, and clear first and last stops
    // hide the seam where the sweep closes.
    const auto glint = [&](float at, double a) { return scene::ColorStop{at, at_alpha(hi, a)}; };
    // The last transform turns only the gradient; the circle itself stays in place.
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(),
               scene::SweepGradient{{cx, cy},
                                    0,
                                    static_cast<float>(2 * kPi),
                                    {glint(0, 0), glint(0.12f, 0.4), glint(0.25f, 0), glint(0.6f, 0), glint(0.72f, 0.3),
                                     glint(0.85f, 0)}},
               scene::Affine::rotate_about(theta, {cx, cy}), body);
    scene.pop_layer();
    vignette(scene, bg, w, h, 0.85);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_disco_ball}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::disco_ball
