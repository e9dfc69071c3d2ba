#include "component/templates/rubber_band.h"

#include <cmath>
#include <string_view>

#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::rubber_band {

namespace {

constexpr std::string_view kTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music"};

constexpr MetaRow kRow{
    "rubber-band",
    "Rubber Band",
    "The whole line stretches and snaps like a rubber band, with a small tug on each beat.",
    "Kinetic",
    "#c084fc",
    kTags,
    "stretch · snap",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#fdf4ff"),
    color_row("sectionColor", "Section label", "#d8b4fe"),
    font_row("anton"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("stretch", "Stretch", "Motion", 0.5, 0, 1.2, 0.05),
    slider_row("beatTug", "Beat tug", "Motion", 0.08, 0, 0.3, 0.01),
};

// Strongly under-damped: it overshoots and swings back below 1 before settling.
constexpr anim::SpringConfig kSpring{0.8, 6, 120, false};
constexpr double kSpringFrames = 24;
constexpr double kExitFraction = 0.86;
constexpr kit::PerClass kScale{1.0, 0.74, 0.86};
constexpr double kSectionSize = 46, kSungSize = 138;

struct Shape {
    double sx, sy;
};

// Stretched wide and flat at rest, normal above 1: the overshoot shows as the
// normal shape and every swing below 1 stretches the line again.
Shape shape_at(double s, double stretch) {
    const Shape start{1 + stretch, 1 - 0.5 * stretch};
    if (s < 0) return start;
    if (s > 1) return {1, 1};
    return {start.sx + s * (1 - start.sx), start.sy + s * (1 - start.sy)};
}

void draw_rubber_band(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps, kSpringFrames);
    const double a = kit::line_opacity(s, kit::exit_fade(ctx, kExitFraction));
    if (!(a > 0)) return;

    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    const double font_scale = kit::config_number(ctx.config, "fontScale");
    if (model::is_section(ctx.line.kind)) {
        kit::draw_top_label(scene, ctx, static_cast<float>(kSectionSize * scale * font_scale), 1.0f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), a));
        return;
    }
    const Shape shape = shape_at(s, kit::config_number(ctx.config, "stretch"));
    const double tug = std::sin(kit::beat_phase(ctx)) * kit::config_number(ctx.config, "beatTug");
    const double X = shape.sx * (1 + tug), Y = shape.sy * (1 - 0.6 * tug);

    const auto size = static_cast<float>(kSungSize * font_scale * scale);
    // Shown from half opacity (halfway up the spring) the line is still
    // stretched by half the stretch, and the beat tugs it wider and flatter.
    const double tug_most = std::fabs(kit::config_number(ctx.config, "beatTug"));
    const double stretch_shown = 0.5 * std::fabs(kit::config_number(ctx.config, "stretch"));
    const kit::Reach reach{.grow_across = static_cast<float>((1 + stretch_shown) * (1 + tug_most)),
                           .grow_down = static_cast<float>(1 + 0.6 * tug_most)};
    const auto fitted = kit::fit_layout(ctx.fonts, ctx.line.text,
                                        {kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"),
                                         size, 1.0f, 0.01f * size, reach},
                                        text::Align::Center, ctx.width, ctx.width, ctx.height);
    const auto& layout = fitted.layout;
    // Scaled about the centre of the layout's box, that centre on the frame's.
    auto transform = scene::Affine::translate(ctx.width / 2.0 * (1 - X), ctx.height / 2.0 - Y * layout->height / 2) *
                     scene::Affine::scale(X, Y);
    if (fitted.max_width < ctx.width)
        transform = transform * scene::Affine::translate((ctx.width - fitted.max_width) / 2, 0);
    kit::draw_layout(scene, layout, transform, kit::at_opacity(kit::config_color(ctx.config, "textColor"), a),
                     ctx.width, ctx.height);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_rubber_band}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::rubber_band
