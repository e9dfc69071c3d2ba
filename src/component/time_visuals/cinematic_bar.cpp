/*
 * Fills a full-width bar at the top or bottom of the frame and sets the elapsed time at its left,
 * the total at its right and a dot in the middle. Everything is placed from the bar's top yb and
 * its middle ym, so switching the edge moves the whole group. The progress line comes last, over
 * the bar, and is the one part the showProgress setting removes.
 */
#include "component/time_visuals/cinematic_bar.h"

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::cinematic_bar {

namespace {

constexpr std::string_view kTags[] = {"mood:epic", "energy:mid", "format:music", "format:podcast"};
constexpr MetaRow kMeta{"cinematic-bar", "Cinematic Bar",
                        "A letterbox-style bar across the frame with spaced caps and a slim progress line. "
                        "Trailer / streaming vibes.",
                        "Cinematic", "#0a0608", kTags};

constexpr ::schema::Choice kEdges[] = {{"top", "Top"}, {"bottom", "Bottom"}};

constexpr FieldRow kFields[] = {
    select_row("edge", "Edge", "bottom", kEdges, "Layout"),
    slider_row("height", "Bar height", "Layout", 96, 40, 220, 1),
    color_row("barColor", "Bar color", "#0a0608"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("dimColor", "Duration text", "#a8a29e"),
    color_row("progressColor", "Progress line", "#f59e0b"),
    font_row("montserrat"),
    slider_row("size", "Font size", "Type", 32, 14, 80, 1),
    slider_row("tracking", "Letter spacing", "Type", 0.3, 0, 0.8, 0.02),
    toggle_row("showProgress", "Progress line", true),
};

constexpr double kLineHeight = 3;
constexpr double kDotRadius = 4;

}  // namespace

void draw_cinematic_bar(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double b = number(cfg, "height");
    // Any value other than "bottom", a missing one included, puts the bar at the top.
    const bool bottom = text(cfg, "edge") == "bottom";
    const double yb = bottom ? H - b : 0;
    const double ym = yb + 0.5 * b;

    fill(scene, color(cfg, "barColor"), scene::Rect{0, yb, W, yb + b});

    const double z = number(cfg, "size");
    // Tracking is a share of the font size: 0.3 at size 32 gives 9.6 pixels. Both times use this
    // one style, so they match in height and spacing.
    const TextStyle style{text(cfg, "font"), text::Align::Start, z, 1, number(cfg, "tracking") * z, W, true};
    const auto elapsed = lay_out(ctx.fonts, m_ss(ctx.t), style);
    const auto total = lay_out(ctx.fonts, m_ss(ctx.duration), style);
    draw_text(scene, elapsed, 0.6 * b, ym - 0.5 * elapsed.height, color(cfg, "textColor"));
    // The layout is start-aligned, so its own width is subtracted to end it 0.6 × b from the right
    // edge, mirroring the left inset (57.6 for a bar of 96).
    draw_text(scene, total, W - 0.6 * b - total.width, ym - 0.5 * total.height, color(cfg, "dimColor"));

    const scene::Color progress = color(cfg, "progressColor");
    // Drawn ahead of the showProgress test, so the dot stays when the line is switched off.
    disc(scene, progress, 0.5 * W, ym, kDotRadius);

    if (!flag(cfg, "showProgress")) return;
    // Along the bar's inner edge, inside the bar.
    const double ly = bottom ? yb : yb + b - kLineHeight;
    // A faint track over the full width, with the played part painted over it below. For a top bar
    // of 96 the line runs from 93 to 96, for a bottom bar it begins at yb.
    fill(scene, at_alpha(color(cfg, "textColor"), 0.12), scene::Rect{0, ly, W, ly + kLineHeight});
    fill(scene, progress, scene::Rect{0, ly, W * num::clamp(ctx.progress, 0.0, 1.0), ly + kLineHeight});
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_cinematic_bar}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::cinematic_bar
