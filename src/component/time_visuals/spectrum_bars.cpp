/*
 * Draws a clock above a row of bars whose heights come from a sine wave and a beat pulse. The
 * clock is laid out first, because the box that gets placed must hold clock, gap and bars
 * together, and the later coordinates derive from that box. Nothing is kept between calls: a frame
 * follows from the context and its settings alone. The tables feed one registry entry, and their
 * keys must match the strings the drawing reads.
 */
#include "component/time_visuals/spectrum_bars.h"

#include <cmath>
#include <numbers>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::spectrum_bars {

namespace {

constexpr std::string_view kTags[] = {"mood:euphoric", "energy:high", "format:music"};
constexpr MetaRow kMeta{"spectrum-bars", "Spectrum Bars",
                        "Live spectrum analyzer — bass on the left, treble on the right, all pulsing on the beat.",
                        "Music", "#f43f5e", kTags};

constexpr FieldRow kFields[] = {
    position_row("bottom-center"),
    slider_row("bars", "Bar count", "Layout", 28, 6, 80, 1),
    slider_row("width", "Width", "Layout", 540, 200, 1200, 1),
    slider_row("height", "Max height", "Layout", 140, 40, 320, 1),
    slider_row("gap", "Gap", "Layout", 4, 0, 20, 1),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("anton"),
    color_row("lowColor", "Bass", "#f43f5e"),
    color_row("midColor", "Mid", "#f59e0b"),
    color_row("highColor", "Treble", "#22d3ee"),
};

}  // namespace

void draw_spectrum_bars(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double Wb = number(cfg, "width"), Hb = number(cfg, "height"), g = number(cfg, "gap");
    const double p = beat_pulse(ctx.frame, ctx.frames_per_beat, 1, 3);
    const double beat_count = beats(ctx.frame, ctx.frames_per_beat);

    const double S = 0.32 * Hb;
    const auto clock = lay_out(ctx.fonts, m_ss_cc(ctx.t), {text(cfg, "font"), text::Align::Center, S, 1, 0.06 * S, W});
    const double tw = clock.width, th = clock.height;
    // The wider of bars and clock sets the box, so a clock longer than the row is still placed as
    // one unit with it.
    const double w = num::max(Wb, tw);
    const double h = Hb + 0.1 * Hb + th;
    const auto at = place(text(cfg, "position"), w, h, W, H);

    draw_centred(scene, clock, at.x + w / 2, at.y, W, color(cfg, "textColor"));

    // The bars follow the beat clock alone: no audio reaches a time visual.
    const std::uint32_t N = count(number(cfg, "bars"), 1);
    const double xs = at.x + (w - Wb) / 2;
    // N bars and N − 1 gaps fill the row exactly: the defaults give (540 − 4 · 27) / 28, about
    // 15.4 per bar.
    const double bw = (Wb - g * (N - 1.0)) / N;
    const double yb = at.y + th + 0.1 * Hb + Hb;
    const scene::Color bands[] = {color(cfg, "lowColor"), color(cfg, "midColor"), color(cfg, "highColor")};
    const scene::Color tip = at_alpha(scene::Color::white(), 0.5);
    for (std::uint32_t i = 0; i < N; ++i) {
        const double r = static_cast<double>(i) / N;
        // Bars further right swing faster: one cycle per beat at r = 0, 3.5 at r = 0.5. The floor
        // of 0.06 leaves a stub in the trough, 8.4 high at the default height of 140.
        const double level =
            num::max((0.4 + 0.8 * p) * (1 - 0.5 * r) *
                         (0.5 + 0.5 * std::sin(0.7 * i + 2 * std::numbers::pi * beat_count * (1 + 5 * r))),
                     0.06);
        const double bh = Hb * level;
        // With 28 bars this gives 10 low, 9 mid and 9 high ones, since 9/28 is still below 0.34
        // and 18/28 below 0.67.
        const scene::Color& c = bands[r < 0.34 ? 0 : r < 0.67 ? 1 : 2];
        const double x = xs + i * (bw + g);
        fill(scene, linear(0, yb - bh, 0, yb, {{0.0f, c}, {0.7f, c}, {1.0f, tip}}),
             scene::Rect{x, yb - bh, x + bw, yb});
    }
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_spectrum_bars}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::spectrum_bars
