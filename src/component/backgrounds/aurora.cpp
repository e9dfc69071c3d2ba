/*
 * Draws one background from the frame's beat position and its settings, and offers it as a
 * one-entry table through members(). The draw works from back to front: sky gradient, stars, four
 * curtains in a layer of their own, then a vignette in the lower sky colour. Motion is computed
 * from the beat count and the scatter of the stars from hashes of their index, so nothing is kept
 * between frames.
 */
#include "component/backgrounds/aurora.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds::aurora {

namespace {

constexpr std::string_view kTags[] = {"mood:calm",      "mood:dreamy",  "energy:low", "format:music",
                                      "format:podcast", "topic:nature", "topic:space"};

constexpr MetaRow kRow{"aurora", "Aurora Borealis",
                       "Curtains of green and violet aurora drift over a starry sky. Wide, cinematic, and serene.",
                       "Cosmic", "#22c55e", kTags};

constexpr FieldRow kFields[] = {
    color_row("auroraA", "Aurora A", "#22c55e"), color_row("auroraB", "Aurora B", "#a855f7"),
    color_row("auroraC", "Aurora C", "#06b6d4"), color_row("skyTop", "Sky top", "#020812"),
    color_row("skyBottom", "Sky bottom", "#0a0418"), color_row("starColor", "Stars", "#e5e7eb"),
    slider_row("speed", "Sway speed", "Motion", 1, 0.25, 4, 0.25),
    slider_row("intensity", "Glow", "Style", 0.7, 0.2, 1, 0.05),
};

constexpr double kPi = std::numbers::pi;
constexpr int kStars = 90;
constexpr int kCrests = 6;

}  // namespace

void draw_aurora(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, u = num::min(w, h) / 100;
    const scene::Color curtains[] = {config_color(ctx.config, "auroraA"), config_color(ctx.config, "auroraB"),
                                     config_color(ctx.config, "auroraC"), config_color(ctx.config, "auroraA")};
    const scene::Color bottom = config_color(ctx.config, "skyBottom"), star = config_color(ctx.config, "starColor");
    const double b = beats(ctx.frame, ctx.frames_per_beat);
    bg_kit::fill_v_gradient(scene, config_color(ctx.config, "skyTop"), bottom, w, h);

    // Stars in the upper 60 %, each twinkling once per beat on its own phase.
    for (int i = 0; i < kStars; ++i) {
        // The different offsets added to `s` below give one star separate hashes for position,
        // size and brightness.
        const double s = 53.21 * i;
        const double radius = num::max(u * (0.2 + 0.4 * hash01(s + 29.13)) * 0.5, 0.4);
        // The sum can pass 1, for instance 0.3 + 0.6 + 0.2 = 1.1, hence the clamp.
        const double alpha = num::clamp(0.3 + 0.6 * hash01(s + 38.84) + 0.2 * std::sin(2 * kPi * b + i), 0.0, 1.0);
        scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), at_alpha(star, alpha), std::nullopt,
                   scene::Circle{{hash01(s + 9.71) * w, hash01(s + 19.42) * 0.6 * h}, radius});
    }

    const double sway = b * config_number(ctx.config, "speed") * 0.15;
    const double peak = num::clamp(0.55 * config_number(ctx.config, "intensity"), 0.0, 1.0);
    // Design space 1000 × 600, lifted by 100 units.
    const auto at = [&](double x, double y) { return scene::Point{x * w / 1000, (y - 100) * h / 600}; };
    push_screen_layer(scene, w, h);
    for (int k = 0; k < 4; ++k) {
        // Later curtains hang lower, wave wider and sway faster: k = 3 has base 350, amplitude 66
        // and 1.9 times the sway.
        const double base = 200 + 50 * k, amp = 30 + 12 * k, phase = sway * (1 + 0.3 * k) + k;
        scene::Point crest[kCrests];
        for (int j = 0; j < kCrests; ++j) {
            const double f = j / 5.0;
            // The factor (1 + f) moves the right end at twice the rate of the left, so the crest
            // changes shape instead of just sliding.
            crest[j] = {1000 * f, base + amp * std::sin(6.3 * f + phase * (1 + f))};
        }
        scene::Path p;
        p.move_to(at(crest[0].x, crest[0].y));
        // Crest points serve as control points and the midpoints between them as ends, so the
        // pieces join without a kink. The curve stops at x = 900, the middle of the last two
        // points, and a straight edge runs from there to the corner.
        for (int j = 0; j + 1 < kCrests; ++j)
            p.quad_to(at(crest[j].x, crest[j].y),
                      at((crest[j].x + crest[j + 1].x) / 2, (crest[j].y + crest[j + 1].y) / 2));
        p.line_to(w, h).line_to(0, h).close();
        const scene::Color& c = curtains[k];
        // The glow starts at nothing on the crest's mean height, peaks 40 % of the way down and
        // fades out at the bottom edge.
        scene.fill(scene::FillRule::NonZero, scene::Affine::identity(),
                   scene::LinearGradient{{0, (base - 100) * h / 600},
                                         {0, h},
                                         {{0.0f, at_alpha(c, 0)}, {0.4f, at_alpha(c, peak)}, {1.0f, at_alpha(c, 0)}}},
                   std::nullopt, p);
    }
    scene.pop_layer();
    vignette(scene, bottom, w, h, 0.7);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_aurora}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::aurora
