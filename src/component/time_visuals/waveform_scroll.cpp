/*
 * Draws a strip of vertical bars mirrored about a centre line, with a playhead and an elapsed
 * clock above it. Each call reads its settings from the context and keeps no state, so a frame can
 * be drawn in any order. The draw function is reached through the member table, which pairs it
 * with its metadata and field rows; the config keys it looks up must stay in step with those rows.
 */
#include "component/time_visuals/waveform_scroll.h"

#include <cmath>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::waveform_scroll {

namespace {

constexpr std::string_view kTags[] = {"mood:warm", "energy:mid", "format:music", "format:podcast"};
constexpr MetaRow kMeta{"waveform-scroll", "Waveform Scroll",
                        "SoundCloud-style waveform strip — played portion lights up, unplayed sits in shadow.",
                        "Music", "#fb923c", kTags};

constexpr FieldRow kFields[] = {
    slider_row("bars", "Bars", "Layout", 120, 30, 400, 1),
    slider_row("height", "Height", "Layout", 160, 60, 320, 1),
    slider_row("bottomPct", "Bottom %", "Layout", 6, 0, 50, 0.5),
    slider_row("paddingPct", "Side padding %", "Layout", 6, 0, 30, 0.5),
    color_row("pastColor", "Played", "#fb923c"),
    color_row("futureColor", "Unplayed", "#52525b"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
    slider_row("seed", "Shape seed", "Layout", 17, 0, 99, 1),
};

constexpr double kGap = 2;

}  // namespace

void draw_waveform_scroll(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double p = num::clamp(ctx.progress, 0.0, 1.0);
    const std::uint32_t n = count(number(cfg, "bars"), 1);
    const double h = number(cfg, "height");
    const double yB = H - H * number(cfg, "bottomPct") / 100;
    const double yT = yB - h;
    const double ym = yT + 0.5 * h;
    const double P = W * number(cfg, "paddingPct") / 100;
    const double S = num::max(W - 2 * P, 1.0);
    const double seed = number(cfg, "seed");
    const scene::Color text_color = color(cfg, "textColor");

    const auto clock = lay_out(ctx.fonts, m_ss_cc(ctx.t), {text(cfg, "font"), text::Align::Start, 0.22 * h, 1, 0, W});
    draw_text(scene, clock, P, yT - clock.height - 0.12 * h, text_color);

    // A fixed shape from the seed: a slow envelope plus per-bar noise, never audio.
    const double bw = num::max((S - kGap * (n - 1.0)) / n, 0.5);
    const scene::Color past = color(cfg, "pastColor");
    const scene::Color future = at_alpha(color(cfg, "futureColor"), 0.7);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double noise = hash01(seed * 78.233 + i * 12.9898);
        // Dividing by n spreads the same 9 radians over the strip whatever the bar count, so more
        // bars sample the same arches more finely.
        const double envelope = std::fabs(std::sin(seed * 0.5 + 9.0 * i / n));
        // The 0.35 base leaves a bar where envelope and noise are both zero. The cap keeps bars
        // between yT and yB: envelope 1 and noise 0.5 add up to 1.075, so a becomes 0.5 * h.
        const double a = 0.5 * h * num::min(0.6 * envelope + 0.35 + 0.25 * noise, 1.0);
        const double x = P + (bw + kGap) * i;
        // A bar changes colour whole: with 120 bars and p = 0.504, p * n is 60.48, so bars 0 to 60
        // are lit.
        fill(scene, i < p * n ? past : future, scene::Rect{x, ym - a, x + bw, ym + a});
    }

    const double x = P + p * S;
    fill(scene, text_color, scene::Rect{x - 1, yT - 8, x + 1, yB + 8});
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_waveform_scroll}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::waveform_scroll
