/*
 * Paints a quiet backdrop as a stack of full-frame fills, each computed from the frame number and
 * the settings alone. An opaque base comes first, since the diagonal wash, the ember, the lower
 * halo and the vignette above it are all at least partly transparent. The ember is the only moving
 * part: a slow sway counted in frames shifts it sideways, and a half-wave counted in beats
 * brightens it.
 */
#include "component/backgrounds/ember_glow.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds::ember_glow {

namespace {

constexpr std::string_view kTags[] = {"mood:warm", "mood:calm", "energy:low", "format:music", "format:podcast"};

constexpr MetaRow kRow{
    "ember-glow",
    "Ember Glow",
    "Deep gradient with a drifting ember that breathes on the beat. Calm and unobtrusive — the safe default behind "
    "any lyrics.",
    "Ambient",
    "#b45309",
    kTags,
};

constexpr FieldRow kFields[] = {
    color_row("baseColor", "Base", "#0a0608", "Colors"),
    color_row("glowColor", "Glow", "#7c2d12", "Colors"),
    color_row("haloColor", "Lower halo", "#b45309", "Colors"),
    slider_row("glow", "Glow strength", "Motion", 0.18, 0, 0.6, 0.01),
    slider_row("speed", "Beat breath", "Motion", 1, 0.25, 3, 0.25),
    slider_row("vignette", "Vignette", "Style", 0.7, 0, 1, 0.05),
};

constexpr scene::Color kWashEnd = scene::Color::rgb8(0x06, 0x03, 0x05);
// Counted in frames, not beats, so the sway keeps its pace at every tempo.
constexpr double kDriftFrames = 240;  // one sway lasts 2π × 240 frames

scene::Brush radial(double cx, double cy, double radius, scene::ColorStops stops) {
    return scene::RadialGradient::centered({cx, cy}, static_cast<float>(radius), std::move(stops));
}

}  // namespace

void draw_ember_glow(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, m = num::max(w, h);
    const scene::Color base = config_color(ctx.config, "baseColor");
    const scene::Color glow_color = config_color(ctx.config, "glowColor");
    const scene::Color halo = config_color(ctx.config, "haloColor");
    const double glow = config_number(ctx.config, "glow");
    const double speed = config_number(ctx.config, "speed");

    const double drift = std::sin(ctx.frame / kDriftFrames);
    // Cutting off the negative half of the sine gives a swell followed by a rest. At 30 frames per
    // beat and speed 1 it rises from frame 0, peaks between frames 7 and 8 and stays at 0 from 15
    // to 30.
    const double breath =
        num::max(0.0, std::sin(2 * std::numbers::pi * speed * ctx.frame / fpb(ctx.frames_per_beat)));

    fill_frame(scene, at_alpha(base, 1), w, h);
    fill_frame(scene,
               scene::LinearGradient{{0, 0},
                                     {w, h},
                                     {{0.0f, at_alpha(glow_color, 31 / 255.0)},
                                      {0.55f, at_alpha(base, 1)},
                                      {1.0f, kWashEnd}},
                                     scene::Extend::Pad},
               w, h);

    // The breath adds at most 35 % of the set strength: the default 0.18 peaks at 0.243, and a
    // glow of 0 stays dark throughout.
    const double ember = glow + breath * glow * 0.35;
    // The centre sways between 0.42 and 0.58 of the width, and the ember is clear from 0.6 × 0.55
    // = 0.33 of the longer side outwards.
    fill_frame(scene,
               radial((0.5 + 0.08 * drift) * w, 0.18 * h, 0.55 * m,
                      {{0.0f, at_alpha(glow_color, ember)}, {0.6f, at_alpha(glow_color, 0)}}),
               w, h);

    // The centre lies below the bottom edge, so only the upper part of this halo shows.
    fill_frame(scene,
               radial(0.7 * w, 1.05 * h, 0.7 * m, {{0.0f, at_alpha(halo, 26 / 255.0)}, {0.55f, at_alpha(halo, 0)}}),
               w, h);

    // Its own vignette: always black and clear to 0.6 of the radius.
    const double vignette = config_number(ctx.config, "vignette");
    if (vignette > 0) {
        const scene::Color black = scene::Color::black();
        // On a 1920 × 1080 canvas the radius is about 1382 and a corner lies 1101 from the centre,
        // at 0.8 of it. The corners therefore get only about half of the set darkness.
        fill_frame(scene,
                   radial(w / 2, h / 2, 0.72 * m,
                          {{0.0f, at_alpha(black, 0)},
                           {0.6f, at_alpha(black, 0)},
                           {1.0f, at_alpha(black, num::min(vignette, 1.0))}}),
                   w, h);
    }
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_ember_glow}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::ember_glow
