/*
 * Paints five gas clouds over an opaque backdrop, then a field of stars and a vignette. Beats
 * scaled by the speed setting move the clouds around their anchors, while a pulse on the unscaled
 * beat changes their radius. The clouds blend in a Screen layer, popped before the stars so that
 * these are drawn over the gas in the ordinary way. Stars take their place, size and opacity from
 * hashes of their index, so they hold still from frame to frame.
 */
#include "component/backgrounds/nebula.h"

#include <cmath>
#include <string_view>

#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds::nebula {

namespace {

constexpr std::string_view kTags[] = {"mood:dreamy",  "mood:mysterious", "energy:low",
                                      "format:music", "format:podcast",  "topic:space"};

constexpr MetaRow kRow{"nebula", "Deep-Space Nebula",
                       "Soft layered gas clouds drifting in deep space, pinprick stars in front. Vast and calm.",
                       "Cosmic", "#ec4899", kTags};

constexpr FieldRow kFields[] = {
    color_row("gasA", "Gas A", "#0ea5e9"),     color_row("gasB", "Gas B", "#ec4899"),
    color_row("gasC", "Gas C", "#7c3aed"),     color_row("starColor", "Stars", "#ffffff"),
    color_row("bgColor", "Void", "#020210"),   slider_row("breath", "Breath", "Motion", 0.3, 0, 1, 0.05),
    slider_row("speed", "Drift", "Motion", 1, 0.25, 4, 0.25),
};

// A cloud: its gas (0 A, 1 B, 2 C), anchor and drift phases, size in
// hundredths of the shorter side.
struct Cloud {
    // Indexes the three-colour array in draw_nebula, so it must stay within 0..2.
    int gas;
    // x and y are percentages of the frame's width and height, the phases are in radians, and
    // `size` is a diameter, halved where the cloud is drawn.
    double x, y, x_phase, y_phase, size;
};
constexpr Cloud kClouds[] = {
    {0, 40, 45, 0, 1, 90}, {1, 60, 55, 2, 3, 80}, {2, 50, 50, 4, 5, 100}, {0, 25, 35, 1, 4, 55}, {1, 75, 65, 3, 0, 55},
};
constexpr int kStars = 140;

}  // namespace

void draw_nebula(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, u = num::min(w, h) / 100;
    const scene::Color gas[] = {config_color(ctx.config, "gasA"), config_color(ctx.config, "gasB"),
                                config_color(ctx.config, "gasC")};
    const scene::Color bg = config_color(ctx.config, "bgColor"), star = config_color(ctx.config, "starColor");
    const double period = fpb(ctx.frames_per_beat);
    fill_frame(scene, at_alpha(bg, 1), w, h);

    // The drift follows the speed; the swell follows the plain beat.
    const double drift = beats(ctx.frame, ctx.frames_per_beat) * config_number(ctx.config, "speed") * 0.15;
    // At the default breath of 0.3 a cloud is 1.5 % larger on the beat; a breath of 1 gives 5 %,
    // and 0 holds the size steady.
    const double swell = 1 + 0.05 * config_number(ctx.config, "breath") * beat_pulse(ctx.frame, period, 4);
    push_screen_layer(scene, w, h);
    for (const Cloud& c : kClouds) {
        const scene::Color& g = gas[c.gas];
        const scene::ColorStop stops[] = {
            {0.0f, at_alpha(g, 140 / 255.0)}, {0.5f, at_alpha(g, 51 / 255.0)}, {1.0f, at_alpha(g, 0)}};
        // Centres stray up to 6 % of the frame from their anchors. The vertical swing runs at 0.8
        // of the horizontal rate, so a path closes after five swings across and four down.
        radial_blob(scene, stops, (c.x + 6 * std::sin(drift + c.x_phase)) / 100 * w,
                    (c.y + 6 * std::cos(0.8 * drift + c.y_phase)) / 100 * h, u * c.size * 0.5 * swell);
    }
    scene.pop_layer();

    for (int i = 0; i < kStars; ++i) {
        const double s = 73.71 * i;
        // On a 1080-pixel shorter side a hash of 0.6 gives a radius of 2.7; the floor of 0.5 keeps
        // stars visible on small frames.
        const double radius = num::max((0.2 + 0.5 * hash01(s + 39.3)) * u * 0.5, 0.5);
        scene.fill(scene::FillRule::NonZero, scene::Affine::identity(),
                   at_alpha(star, num::clamp(0.3 + 0.7 * hash01(s + 52.4), 0.0, 1.0)), std::nullopt,
                   scene::Circle{{hash01(s + 13.1) * w, hash01(s + 26.2) * h}, radius});
    }
    vignette(scene, bg, w, h, 0.85);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_nebula}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::nebula
