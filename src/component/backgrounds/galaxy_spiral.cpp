/*
 * Paints a four-armed spiral of 280 particles that turns as one body around a pulsing core. Each
 * particle's place, size and colour come from hashes of its index, so the layout is the same in
 * every frame and only the shared rotation moves it. The beat count sets that rotation, and a
 * separate beat pulse swells the core. Backdrop and dust glow go down first, then the particles,
 * the core over them and the vignette last.
 */
#include "component/backgrounds/galaxy_spiral.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::galaxy_spiral {

namespace {

constexpr std::string_view kTags[] = {"mood:epic",    "mood:mysterious", "energy:mid",
                                      "format:music", "format:podcast",  "topic:space"};

constexpr MetaRow kRow{"galaxy-spiral", "Spiral Galaxy",
                       "A spiral galaxy turning slowly, with a glowing core that throbs on the beat. Massive cosmic "
                       "backdrop.",
                       "Cosmic", "#bfdbfe", kTags};

constexpr FieldRow kFields[] = {
    color_row("armColor", "Arms", "#bfdbfe"),
    color_row("coreHot", "Core hot", "#fef3c7"),
    color_row("coreWarm", "Core warm", "#f59e0b"),
    color_row("dustColor", "Dust", "#a855f7"),
    color_row("bgColor", "Deep space", "#000003"),
    slider_row("beatsPerTurn", "Beats / turn", "Motion", 48, 8, 128, 1),
    slider_row("corePulse", "Core pulse", "Motion", 0.4, 0, 1, 0.05),
};

constexpr double kPi = std::numbers::pi;
constexpr int kParticles = 280;

using scene::Point;

void disc(scene::Scene& s, const scene::Brush& brush, Point at, double radius) {
    frame::fill(s, brush, scene::Circle{at, radius});
}

}  // namespace

void draw_galaxy_spiral(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, cx = w / 2, cy = h / 2, unit = frame::unit(w, h);
    const scene::Color arm = config_color(ctx.config, "armColor"), hot = config_color(ctx.config, "coreHot"),
                       warm = config_color(ctx.config, "coreWarm"), bg = config_color(ctx.config, "bgColor");
    fill_frame(scene, at_alpha(bg, 1), w, h);
    frame::centre_glow(scene, at_alpha(config_color(ctx.config, "dustColor"), 10 / 255.0), at_alpha(bg, 1), w, h,
                       0.7 * num::max(w, h));

    // A period of 0 beats (unresolved settings only) leaves the galaxy unturned.
    const double turn =
        frame::turns(beats(ctx.frame, ctx.frames_per_beat), config_number(ctx.config, "beatsPerTurn")) * 2 * kPi;
    // Computed once, since all particles share the same rotation.
    const double ct = std::cos(turn), st = std::sin(turn);
    const double pulse = beat_pulse(ctx.frame, fpb(ctx.frames_per_beat), 3);

    for (int k = 0; k < kParticles; ++k) {
        // `along` runs from 0 at the centre to 1 at the rim, and `c` is its reverse. The constants
        // added to s pick separate hash streams, so radius and angle scatter independently.
        const double s = 47.71 * k, along = hash01(s + 13.7), c = 1 - along;
        // 41.099999999999994 is 13.7 + 27.4 summed in doubles.
        const double rho = 45 * std::pow(along, 0.6) + 4 + 6 * (hash01(s + 41.099999999999994) - 0.5);
        // k % 4 puts neighbouring particles on arms a quarter turn apart. The second term winds
        // each arm through one full turn from centre to rim, and the last blurs it by up to 0.25
        // radians.
        const double angle = (k % 4) * kPi / 2 + 2 * kPi * std::pow(along, 0.85) + 0.5 * (hash01(s + 27.4) - 0.5);
        // Stretched to the canvas before turning, so on a wide canvas the oval outline turns
        // together with the arms.
        const double x0 = rho * std::cos(angle) * w / 100, y0 = rho * std::sin(angle) * h / 100;
        const Point at{cx + x0 * ct - y0 * st, cy + x0 * st + y0 * ct};
        const double rd = unit * (0.9 * c + 0.25);
        // Only particles in the inner part, with `along` under 0.45, get a warm halo, drawn first
        // so that the dot sits on top.
        if (c > 0.55) {
            const double rg = (6 * c + 2) / 2 + rd;
            disc(scene,
                 scene::RadialGradient::centered(at, static_cast<float>(rg),
                                                 {{0.0f, at_alpha(warm, 0.6 * c)}, {1.0f, at_alpha(warm, 0)}}),
                 at, num::max(rg, 0.5));
        }
        // Dots shrink from 1.15 to 0.25 units and fade from 0.9 to 0.4 opacity towards the rim.
        // The minimum radius of 0.5 keeps them visible on small canvases.
        disc(scene, at_alpha(c > 0.6 ? hot : arm, 0.5 * c + 0.4), at, num::max(rd, 0.5));
    }

    // The pulse adds at most 20 % to the radius: at the default `corePulse` of 0.4 the core jumps
    // from 15 to 16.2 units on the beat.
    const double rc = 15 * unit * (1 + 0.2 * pulse * config_number(ctx.config, "corePulse"));
    disc(scene,
         scene::RadialGradient::centered(
             {cx, cy}, static_cast<float>(rc),
             {{0.0f, at_alpha(hot, 1)}, {0.4f, at_alpha(warm, 230 / 255.0)}, {1.0f, at_alpha(warm, 0)}}),
         {cx, cy}, rc);
    // Comes last so that it darkens the particles near the edges as well as the backdrop.
    vignette(scene, bg, w, h, 0.85);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_galaxy_spiral}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::galaxy_spiral
