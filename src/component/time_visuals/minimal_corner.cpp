/*
 * Draws elapsed and total time as one text block and, if enabled, a thin progress bar exactly as
 * wide as that text. The block is laid out before anything is placed, since its measured size sets
 * both the anchored box and the bar's length. fmt prepares both times with the same flag, so they
 * show the same precision.
 */
#include "component/time_visuals/minimal_corner.h"

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::minimal_corner {

namespace {

constexpr std::string_view kTags[] = {"mood:elegant", "energy:low", "format:music", "format:podcast"};
constexpr MetaRow kMeta{"minimal-corner", "Minimal Corner",
                        "A whisper-quiet timecode in the corner, with a hairline progress line beneath. "
                        "Broadcast-style and lyric-safe.",
                        "Minimal", "#f5f5f4", kTags};

constexpr FieldRow kFields[] = {
    position_row("bottom-right"),
    font_row("montserrat"),
    slider_row("size", "Size", "Type", 32, 14, 80, 1),
    color_row("textColor", "Text", "#f5f5f4"),
    color_row("dimColor", "Duration text", "#a8a29e"),  // colours the bar's track only
    color_row("accent", "Progress", "#f59e0b"),
    toggle_row("showProgress", "Show progress bar", true),
    toggle_row("showCentis", "Centiseconds", true),
};

constexpr double kBarGap = 8;
constexpr double kBarHeight = 2;

}  // namespace

// Cuts the text at the dot, so hundredths are dropped and not rounded: 3:07.99 becomes 3:07. This
// relies on m_ss_cc producing a dot, because resize would throw on npos.
std::string fmt(double value, bool hundredths) {
    std::string s = m_ss_cc(value);
    if (!hundredths) s.resize(s.find('.'));
    return s;
}

void draw_minimal_corner(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double S = number(cfg, "size");
    const bool centis = flag(cfg, "showCentis");
    const bool bar = flag(cfg, "showProgress");

    const auto block = lay_out(ctx.fonts, pair(fmt(ctx.t, centis), fmt(ctx.duration, centis), true),
                               {text(cfg, "font"), text::Align::Start, S, 1.1, 0.02 * S, W});
    const double u = block.width, v = block.height;
    // The box reserves the bar and its gap, so a bottom box keeps the bar above the margin.
    const auto at = place(text(cfg, "position"), u, v + (bar ? kBarGap + kBarHeight : 0), W, H);

    draw_text(scene, block, at.x, at.y, color(cfg, "textColor"));
    if (!bar) return;
    // The bar ends at v + 8 + 2 below the top, which is the bottom edge of the box passed to
    // place.
    const double yb = at.y + v + kBarGap;
    // Clamping keeps the filled part within the track: at 0.25 a 200 wide text gets a 50 wide
    // fill.
    const double p = num::clamp(ctx.progress, 0.0, 1.0);
    // The track spans the full width and goes first, so the accent fill lies on top of it.
    fill(scene, at_alpha(color(cfg, "dimColor"), 0.2), scene::Rect{at.x, yb, at.x + u, yb + kBarHeight});
    fill(scene, color(cfg, "accent"), scene::Rect{at.x, yb, at.x + p * u, yb + kBarHeight});
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_minimal_corner}};
}

// The span refers to a static array and stays valid for the whole run.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::minimal_corner
