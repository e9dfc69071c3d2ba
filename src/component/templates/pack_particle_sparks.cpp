#include "component/templates/pack_particle_habits.h"

namespace component::templates::pack_particle {

void draw_confetti(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const LineEntrance entrance = line_entrance(ctx);
    const double a = entrance.a;
    if (!(a > 0)) return;
    // One burst per period: the pieces fly out from the frame centre while
    // the whole burst rises by 0.3 × height. They keep their opacity for the
    // first half of the burst and fade over the second: faded any sooner,
    // they would be gone while still behind the lyric.
    const double q = kit::period_phase(ctx, number(ctx, "speed"));
    const double A = a * num::min(2 * (1 - q), 1.0);
    if (A > 0) {
        const double W = ctx.width, H = ctx.height, size = number(ctx, "size");
        // The burst reaches 0.6 × height across and 0.9 × height up at its
        // widest: it is drawn in to keep every piece inside the safe area.
        const double kx = num::clamp((l->safe.width() - std::fabs(size)) / 2 / (0.6 * H), 0.0, 1.0);
        const double ky = num::clamp((l->safe.height() - 0.4 * std::fabs(size)) / 2 / (0.9 * H), 0.0, 1.0);
        const long n = count(ctx, "count", kMaxConfetti);
        for (long j = 0; j < n; ++j) {
            const double sj = static_cast<double>(j + 1);
            const double theta = kTau * kit::hash01(6.28 * sj);
            const double r = 0.6 * H * (0.3 + 0.7 * kit::hash01(3.7 * sj));
            const scene::Point c{W / 2 + kx * q * r * std::cos(theta),
                                 H / 2 + ky * (q * r * std::sin(theta) - 0.3 * H * q)};
            scene.fill(scene::FillRule::NonZero, Affine::identity(),
                       colour_at(ctx, j % 2 == 0 ? "accentColor" : "textColor", A), std::nullopt,
                       scene::Rect::from_center(c, size, 0.4 * size));
        }
    }
    draw_text(scene, *l, colour_at(ctx, "textColor", a));
}

// Sparkle's dots circle half an em above each letter's baseline, 0.6 as far
// up and down as across, twinkling.
void sparkle_dots(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<Particle>& out) {
    const double a = line_entrance(ctx).a;
    if (!(a > 0)) return;
    const Clock c = clock_of(ctx, block);
    const double env = kit::beat_envelope(ctx, 3);
    const double rho = c.fitted * number(ctx, "dotSize") * (0.7 + 0.3 * env);
    const double orbit = c.fitted * number(ctx, "orbitR");
    const long dots = count(ctx, "dotCount", kMaxDots);
    each_glyph(ctx, glyphs, kRevealSpring, 14, [&](std::size_t i, double s) {
        if (!(s > 0) || hangs(glyphs, i)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.5);
        for (long j = 0; j < dots; ++j) {
            const double n = static_cast<double>(31 * static_cast<long>(i) + j + 1);
            const double theta0 = kTau * kit::hash01(5.1 * n);
            const double w = 0.4 + 0.6 * kit::hash01(2.7 * n);
            const double phi = theta0 + kTau * w * c.B;
            const double rr = s * orbit * (0.6 + 0.4 * kit::hash01(3.3 * n));
            const double twinkle = std::sin(1.3 * theta0 + 2 * kTau * w * c.B);
            const double o = num::clamp(s * a * (0.6 + 0.4 * env) * (0.6 + 0.4 * twinkle) * (j % 2 ? 0.7 : 1.0),
                                        0.0, 1.0);
            out.push_back({{Q.x + rr * std::cos(phi), Q.y + 0.6 * rr * std::sin(phi)}, rho,
                           j % 2 ? "textColor" : "accentColor", o});
        }
    });
}

// Firefly's flies wander about a point on each letter, closing in as it
// arrives, each glowing three sizes wide and blinking with the beat.
void fireflies(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
               std::vector<Particle>& out) {
    const double a = line_entrance(ctx).a;
    if (!(a > 0)) return;
    const Clock c = clock_of(ctx, block);
    const double env = kit::beat_envelope(ctx, 3);
    const double fly = c.fitted * number(ctx, "flySize");
    const double rho = fly * (0.8 + 0.2 * env);
    const double wander = c.fitted * number(ctx, "wanderR");
    const long flies = count(ctx, "flies", kMaxFlies);
    each_glyph(ctx, glyphs, {1, 14, 160, false}, 16, [&](std::size_t i, double s) {
        if (!(s > 0.01) || hangs(glyphs, i)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.4);
        const double W = wander * (1 - 0.7 * s);
        for (long j = 0; j < flies; ++j) {
            const double n = static_cast<double>(19 * static_cast<long>(i) + j + 1);
            const double w = 0.3 + 0.4 * kit::hash01(2.1 * n);
            const double phi = kTau * kit::hash01(7.3 * n) + kTau * w * c.B;
            const double rr = W * (0.6 + 0.4 * kit::hash01(4.4 * n));
            const scene::Point P{Q.x + rr * std::cos(phi), Q.y + 0.8 * rr * std::sin(phi)};
            const double blink = std::sin(kTau * kit::hash01(3.1 * n) + 1.5 * kTau * w * c.B);
            const double level = 0.4 + 0.6 * std::pow(0.5 + 0.5 * blink, 2);
            const double A = s * a * (0.5 + 0.5 * env) * level;
            out.push_back({P, 3 * fly, "accentColor", num::clamp(0.25 * A, 0.0, 1.0), 2 * fly});
            out.push_back({P, rho, j % 3 == 0 ? "accentColor" : "textColor",
                           num::clamp(j % 3 == 0 ? A : 0.6 * A, 0.0, 1.0)});
        }
    });
}

// The line's particles (Sparkle's dots, Firefly's flies) with the text over
// them, while the line is in.
template <Particles Make>
void draw_with_particles(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, particle_boxes<Make>);
    if (!l) return;
    const LineEntrance entrance = line_entrance(ctx);
    const double a = entrance.a, e = entrance.e;
    if (!(a > 0)) return;
    draw_particles<Make>(scene, ctx, *l);
    // a already holds 1 − e: the text fades out faster than its particles.
    draw_text(scene, *l, colour_at(ctx, "textColor", num::clamp(a * (1 - e), 0.0, 1.0)));
}

void draw_sparkle(scene::Scene& scene, const LineCtx& ctx) { draw_with_particles<sparkle_dots>(scene, ctx); }

void draw_firefly(scene::Scene& scene, const LineCtx& ctx) { draw_with_particles<fireflies>(scene, ctx); }

// The rays start this share of the text size out from their letter.
constexpr double kRayStart = 0.15;

// Starburst's rays shoot out from a point on each letter on the beat, each
// with a round end as wide as it is thick, only in the first 40 % of a beat.
void starburst_rays(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<Particle>& out) {
    const Clock c = clock_of(ctx, block);
    const double e = kit::exit_fade(ctx, kUsualExit);
    const double env = kit::beat_envelope(ctx, 5);
    const double R = env * num::clamp(1 - c.p / 0.4, 0.0, 1.0);
    const double thickness = c.fitted * number(ctx, "thickness"), ray_len = c.fitted * number(ctx, "rayLen");
    const double inner = kRayStart * c.size * c.fitted;
    const long rays = count(ctx, "rays", kMaxRays);
    each_glyph(ctx, glyphs, kRevealSpring, 14, [&](std::size_t i, double s) {
        const double o = kit::glyph_opacity(s, kDoubling, e);
        if (!(o > 0)) return;
        const double A = R * o * s;
        if (!(A > 0) || hangs(glyphs, i)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.4);
        const double L = inner + env * ray_len * s;
        for (long k = 0; k < rays; ++k) {
            const double phi = kTau * static_cast<double>(k) / static_cast<double>(rays) +
                               0.3 * kit::hash01(1.3 * static_cast<double>(100 * static_cast<long>(i) + k));
            const double cs = std::cos(phi), sn = std::sin(phi);
            const scene::Point end{Q.x + L * cs, Q.y + L * sn};
            out.push_back({end, thickness / 2, k % 2 == 0 ? "accentColor" : "textColor", k % 2 == 0 ? A : 0.8 * A, 0,
                           scene::Point{Q.x + inner * cs, Q.y + inner * sn}});
            out.push_back({end, thickness, "accentColor", 0.9 * A});
        }
    });
}

void draw_starburst(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, particle_boxes<starburst_rays>);
    if (!l) return;
    draw_particles<starburst_rays>(scene, ctx, *l);
    const double env = kit::beat_envelope(ctx, 5);
    draw_revealed(scene, ctx, *l, kRevealSpring, 14, kDoubling, kUsualExit, [&](std::size_t, double s) {
        const double k = num::max(1 + 0.05 * env * s, 0.01);
        return Pose{0, 0, k, k};
    });
}

}  // namespace component::templates::pack_particle
