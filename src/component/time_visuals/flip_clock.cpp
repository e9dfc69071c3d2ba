/*
 * Draws the elapsed time as a row of split cards with the total duration in smaller type below.
 * draw_flip_clock measures the whole row first, because place needs the full box to anchor it,
 * then walks the same characters again with a pen starting at the box's left edge. Both passes
 * take their widths from the slot lambda, so the measured and drawn rows agree. members() hands
 * out the draw function together with its metadata and settings rows.
 */
#include "component/time_visuals/flip_clock.h"

#include <cmath>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::flip_clock {

namespace {

constexpr std::string_view kTags[] = {"mood:nostalgic", "energy:mid", "format:music", "format:podcast", "topic:retro"};
constexpr MetaRow kMeta{"flip-clock", "Flip Clock",
                        "Split-flap departure-board digits with a horizontal seam — airport / train station vibe.",
                        "Retro", "#fbbf24", kTags};

// draw_flip_clock looks these keys up as plain strings, so a key has to be renamed in both places.
constexpr FieldRow kFields[] = {
    position_row("bottom-center"),
    slider_row("cardW", "Card width", "Layout", 80, 30, 200, 1),
    slider_row("cardH", "Card height", "Layout", 120, 40, 280, 1),
    slider_row("gap", "Gap", "Layout", 8, 0, 40, 1),
    font_row("anton"),
    color_row("cardColor", "Card", "#18181b"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("seamColor", "Seam", "#000000"),
    color_row("accentColor", "Highlight", "#fbbf24"),
};

}  // namespace

void draw_flip_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double cw = number(cfg, "cardW"), ch = number(cfg, "cardH"), g = number(cfg, "gap");
    const std::string_view font = text(cfg, "font");

    // The text is ASCII digits and colons: one slot per byte.
    const std::string digits = mm_ss(ctx.t);
    const auto slot = [&](char c) { return c == ':' ? 0.4 * cw : cw; };
    double w = 0;
    for (char c : digits) w += slot(c);
    // Gaps lie only between slots: with cards 80 wide and a gap of 8, 03:25 gives 4 * 80 + 32 + 4
    // * 8 = 384.
    if (!digits.empty()) w += g * (digits.size() - 1.0);

    const double sub_size = 0.18 * ch;
    const auto sub = lay_out(ctx.fonts, "/ " + mm_ss(ctx.duration),
                             {font, text::Align::Center, sub_size, 1, 0.25 * sub_size, W});
    const auto at = place(text(cfg, "position"), w, ch + 0.08 * ch + sub.height, W, H);

    const scene::Color card = color(cfg, "cardColor"), seam = color(cfg, "seamColor");
    const scene::Color ink = color(cfg, "textColor");
    double pen = at.x;
    for (char c : digits) {
        const double k = slot(c);
        // A colon gets no card. Each pair of stops at one offset below switches colour without a
        // blend.
        if (c != ':') {
            // A flat card crossed by a hard seam band 1 % of its height thick.
            fill(scene,
                 linear(0, at.y, 0, at.y + ch,
                        {{0.0f, card}, {0.495f, card}, {0.495f, seam}, {0.505f, seam}, {0.505f, card}, {1.0f, card}}),
                 rounded(pen, at.y, pen + cw, at.y + ch, 0.1 * std::fabs(cw)));
        }
        const auto glyph = lay_out(ctx.fonts, std::string_view(&c, 1), {font, text::Align::Center, 0.78 * ch, 1, 0, k});
        draw_text(scene, glyph, pen, at.y + ch / 2 - glyph.height / 2, ink);
        pen += k + g;
    }

    // sub is centred in a layout W wide, so that layout starts W / 2 left of the row's middle. The
    // 1.08 matches the 0.08 * ch reserved in the placed box.
    draw_text(scene, sub, at.x + w / 2 - W / 2, at.y + 1.08 * ch, color(cfg, "accentColor"));
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_flip_clock}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::flip_clock
