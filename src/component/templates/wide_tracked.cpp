#include "component/templates/wide_tracked.h"

#include <string_view>

#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::wide_tracked {

namespace {

constexpr std::string_view kTags[] = {"mood:elegant", "mood:calm",      "energy:low",
                                      "format:music", "format:podcast", "topic:luxury"};

constexpr MetaRow kRow{
    "wide-tracked",
    "Wide Tracked",
    "Light, tracked-out uppercase that closes into place. Fashion-editorial restraint.",
    "Minimal",
    "#e2e8f0",
    kTags,
    "T R A C K E D",
};

// Offered for the editor and stored with the project; the embedded fonts have
// one weight each, so the drawing does not read it.
constexpr schema::Choice kWeights[] = {
    {"300", "Light 300"}, {"400", "Regular 400"}, {"500", "Medium 500"}, {"700", "Bold 700"}};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#f8fafc"),
    color_row("sectionColor", "Section label", "#94a3b8"),
    font_row("montserrat"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("endTracking", "Final tracking em", "Type", 0.5, 0.05, 1.2, 0.02),
    slider_row("startTracking", "Start tracking em", "Motion", 1.5, 0.5, 3, 0.05),
    select_row("weight", "Weight", "300", kWeights, "Type"),
};

constexpr anim::SpringConfig kSpring{1, 22, 110, false};
constexpr double kExitFraction = 0.88;
constexpr kit::PerClass kScale{1.0, 0.62, 0.78};
constexpr double kMargin = 160;  // on every frame shape
constexpr double kSectionSize = 32, kSungSize = 56;

// Letter spacing in em: from the start value to the final one as the spring
// rises, without following its overshoot.
double tracking(const LineCtx& ctx, double s) {
    const double start = kit::config_number(ctx.config, "startTracking");
    const double end = kit::config_number(ctx.config, "endTracking");
    if (s < 0) return start;
    if (s > 1) return end;
    return start + s * (end - start);
}

void draw_wide_tracked(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps);
    const double a = kit::line_opacity(s, kit::exit_fade(ctx, kExitFraction));
    if (!(a > 0)) return;

    const bool section = model::is_section(ctx.line.kind);
    const auto size = static_cast<float>(kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale) *
                                         (section ? kSectionSize : kSungSize) *
                                         kit::config_number(ctx.config, "fontScale"));
    const auto fitted = kit::fit_layout(ctx.fonts, ctx.line.text,
                                        {kit::config_text(ctx.config, "font"), true, size, 1.4f,
                                         static_cast<float>(tracking(ctx, s) * size)},
                                        text::Align::Center, kit::max_line_width(ctx.width, kMargin), ctx.width,
                                        ctx.height);
    const auto& layout = fitted.layout;
    const double max_width = fitted.max_width;
    const scene::Color colour = kit::config_color(ctx.config, section ? "sectionColor" : "textColor");
    kit::draw_layout(scene, layout,
                     scene::Affine::translate(ctx.width / 2.0 - max_width / 2, ctx.height / 2.0 - layout->height / 2.0),
                     kit::at_opacity(colour, a), ctx.width, ctx.height);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_wide_tracked}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::wide_tracked
