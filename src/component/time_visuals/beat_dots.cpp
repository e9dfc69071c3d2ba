/*
 * Draws a row of dots as a progress display: dots before the play position take the fill colour,
 * dots after it the track colour, and the one at the position glows, swells with the beat and
 * fills from left to right. draw_beat_dots() reads its settings from the config, lays out the
 * optional time label first because the placement needs its height, then places row and label as
 * one box. members() hands out the table entry that ties the metadata and setting rows to that
 * function.
 */
#include "component/time_visuals/beat_dots.h"

#include <cmath>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::beat_dots {

namespace {

constexpr std::string_view kTags[] = {"mood:playful", "energy:high", "format:music"};
constexpr MetaRow kMeta{"beat-dots", "Beat Dots",
                        "A row of step-sequencer dots — fills as the song plays, with the active dot pulsing on "
                        "every beat.",
                        "Rhythm", "#f59e0b", kTags};

// The keys here are the strings draw_beat_dots() looks up, so both sides must change together: a
// number read under an unknown key comes back as 0.
constexpr FieldRow kFields[] = {
    position_row("bottom-center"),
    slider_row("count", "Dot count", "Layout", 16, 4, 48, 1),
    slider_row("dotSize", "Dot size", "Layout", 18, 6, 60, 1),
    slider_row("gap", "Gap", "Layout", 14, 2, 60, 1),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#f59e0b"),
    color_row("activeColor", "Active", "#fbbf24"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
    show_text_row(),
    slider_row("pulse", "Beat pulse", "Motion", 0.5, 0, 1, 0.05),
};

}  // namespace

void draw_beat_dots(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const std::uint32_t n = count(number(cfg, "count"), 1);
    const double D = number(cfg, "dotSize");
    const double G = number(cfg, "gap");
    const double k = number(cfg, "pulse");
    // The exponent 3 makes the swell drop fast: 1 on the beat, 0.5³ = 0.125 halfway to the next.
    const double swell = beat_pulse(ctx.frame, ctx.frames_per_beat, 1, 3);
    const double p = num::clamp(ctx.progress, 0.0, 1.0);

    const bool show_text = flag(cfg, "showText");
    text::Layout label;
    if (show_text) {
        const double size = 1.4 * D;
        label = lay_out(ctx.fonts, pair(m_ss(ctx.t), m_ss(ctx.duration), true),
                        {text(cfg, "font"), text::Align::Center, size, 1, 0.06 * size, W});
    }

    // One gap fewer than dots: 16 dots of 18 with gaps of 14 give 288 + 210 = 498.
    const double Z = D * n + G * (n - 1.0);
    const auto at = place(text(cfg, "position"), Z, D + (show_text ? 0.6 * D + label.height : 0), W, H);

    const double r = D / 2;
    // With p = 0.4 and 16 dots, p × n = 6.4, so dot 6 is active and X is 0.4. At p = 1 the floor
    // would be 16, past the last dot; the limit n − 1 keeps dot 15 active with X = 1, completely
    // filled.
    const std::uint32_t f = num::min(n - 1, num::sat<std::uint32_t>(std::floor(p * n)));
    const double X = p * n - f;  // how far the play position has crossed the active step
    const scene::Color fill_color = color(cfg, "fillColor");
    const scene::Color track = color(cfg, "trackColor");
    const scene::Color active = color(cfg, "activeColor");
    for (std::uint32_t i = 0; i < n; ++i) {
        const double cx = at.x + (D + G) * i + r, cy = at.y + r;
        if (i < f) {
            disc(scene, fill_color, cx, cy, r);
        } else if (i > f) {
            disc(scene, track, cx, cy, r);
        } else {
            // The halo goes down first so that the dot covers its centre. Its radius 1.2 D stays
            // outside the dot even at full swell with pulse 1, where ra is 1.7 r = 0.85 D.
            disc(scene, radial(cx, cy, 1.2 * D, {{0.0f, at_alpha8(active, 179)}, {1.0f, at_alpha(active, 0)}}), cx, cy,
                 1.2 * D);
            const double ra = r * (1 + 0.7 * k * swell);
            disc(scene, active, cx, cy, ra);
            if (X > 0) {
                push_clip(scene, scene::Circle{{cx, cy}, ra});
                // The rectangle spans the left X share of the swollen dot's width, and the clip
                // cuts it to the circle. The layer must be popped before the next dot, or that dot
                // would be clipped too.
                fill(scene, fill_color, scene::Rect{cx - ra, cy - ra, cx - ra + 2 * ra * X, cy + ra});
                scene.pop_layer();
            }
        }
    }

    // The label is centred in a measure of W, so shifting it by W / 2 left of the row's middle
    // centres it under the dots.
    if (show_text) draw_text(scene, label, at.x + Z / 2 - W / 2, at.y + 1.6 * D, color(cfg, "textColor"));
}

namespace {
// The array has static storage, so the span returned by members() stays valid for the whole run.
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_beat_dots}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::beat_dots
