/*
 * Sets the elapsed time with hundredths as one large line, centred across the frame, over an
 * offset shadow of the same text. draw_big_clock() lays the text out first, since the measured
 * block is needed both to centre it on the height chosen by yOffset and to move it off the lyric.
 * Shadow and text share that one layout and differ only in offset and colour.
 */
#include "component/time_visuals/big_clock.h"

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::big_clock {

namespace {

constexpr std::string_view kTags[] = {"mood:focused", "energy:mid", "format:music", "format:podcast"};
constexpr MetaRow kMeta{"big-clock", "Big Clock", "Massive centered timecode that anchors the frame. The HUD as feature.",
                        "Minimal", "#fafaf9", kTags};

constexpr FieldRow kFields[] = {
    slider_row("size", "Size", "Type", 280, 60, 600, 1),
    font_row("anton"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("shadowColor", "Shadow", "#000000"),
    slider_row("yOffset", "Vertical", "Layout", 35, -50, 50, 1),
    slider_row("shadowAlpha", "Shadow strength", "Colors", 0.45, 0, 1, 0.05),
};

}  // namespace

void draw_big_clock(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double S = number(cfg, "size");

    // The negative spacing scales with the size: at 280 it is −8.4 pixels. The measure is the full
    // frame width, which is why both draws below can use x = 0 and still be centred.
    const auto block = lay_out(ctx.fonts, m_ss_cc(ctx.t),
                               {text(cfg, "font"), text::Align::Center, S, 0.9, -0.03 * S, W});
    // yOffset moves the text's vertical centre from the top edge (−50) to the bottom edge (50).
    // Moved above or below the lyric's rows when it would lie on them.
    const double y = clear_of_lyric(H * 0.5 + (number(cfg, "yOffset") / 100) * H - block.height * 0.5,
                                    block.height + 0.04 * S, W / 2 - block.width / 2.0, W / 2 + block.width / 2.0,
                                    0.05 * S, H);

    // Drawn before the text so that it lies beneath. The offset is 11.2 pixels at size 280, and
    // the same 0.04 × S is added to the height given to clear_of_lyric(), so the shadow is kept
    // off the lyric as well.
    draw_text(scene, block, 0, y + 0.04 * S, at_alpha(color(cfg, "shadowColor"), number(cfg, "shadowAlpha")));
    draw_text(scene, block, 0, y, color(cfg, "textColor"));
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_big_clock}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::big_clock
