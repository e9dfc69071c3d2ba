#include "component/templates/fade_slide.h"

#include <cmath>
#include <string_view>

#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::fade_slide {

namespace {

constexpr std::string_view kTags[] = {"mood:calm", "mood:elegant", "energy:low", "format:music", "format:podcast"};

constexpr MetaRow kRow{
    "fade-slide",
    "Fade & Slide",
    "Minimal lyrics that fade and glide into place with an optional accent bar. Calm and readable for slower "
    "songs.",
    "Minimal",
    "#38bdf8",
    kTags,
    "Lyrics",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#f8fafc"),
    color_row("sectionColor", "Section label", "#94a3b8"),
    color_row("accentColor", "Accent bar", "#f59e0b"),
    font_row("poppins"),
    toggle_row("uppercase", "Uppercase", false, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("slideDistance", "Slide distance", "Motion", 60, 0, 200, 5),
    slider_row("beatBob", "Beat bob", "Motion", 4, 0, 30, 1),
    toggle_row("showAccentBar", "Accent bar", true, "Style"),
};

constexpr anim::SpringConfig kSpring{1, 18, 120, false};
constexpr double kExitFraction = 0.8;
constexpr kit::PerClass kMargin{240, 80, 140};
constexpr kit::PerClass kScale{1.0, 0.78, 0.88};
constexpr double kSectionSize = 44, kSungSize = 104;
// The bar sits above the text: 5 pixels tall, the text 27 pixels below its top.
constexpr double kBarWidth = 90, kBarHeight = 5, kBarRadius = 2.5, kBarGlowBlur = 12, kTextBelowBar = 27;

// Entrance length: a third of the line in whole frames, 1 to 18.
double entrance_frames(std::uint32_t line_frames) { return num::clamp(std::floor(line_frames / 3.0), 1.0, 18.0); }

void draw_bar(scene::Scene& scene, const LineCtx& ctx, double s, double a, double top) {
    const double bw = kBarWidth * num::clamp(s, 0.0, 1.0);
    const scene::Rect bar{ctx.width / 2.0 - bw / 2, top, ctx.width / 2.0 + bw / 2, top + kBarHeight};
    const scene::Color accent = kit::config_color(ctx.config, "accentColor");
    scene.draw_blurred_rounded_rect(scene::Affine::identity(), bar, kit::at_opacity(accent, 0.8 * a), kBarRadius,
                                    kBarGlowBlur);
    const double radius = num::min(kBarRadius, num::min(bw, kBarHeight) / 2);
    kit::fill_shape(scene, scene::RoundedRect::make(bar, radius), kit::at_opacity(accent, a));
}

void draw_fade_slide(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps, entrance_frames(ctx.line_frames));
    const double a = s * (1 - kit::exit_fade(ctx, kExitFraction));
    if (!(a > 0)) return;

    const double bob = std::sin(kit::beat_phase(ctx)) * kit::config_number(ctx.config, "beatBob") * a;
    const double dy = kit::config_number(ctx.config, "slideDistance") * (1 - num::clamp(s, 0.0, 1.0)) + bob;

    const bool section = model::is_section(ctx.line.kind);
    const bool bar = !section && kit::config_flag(ctx.config, "showAccentBar");
    const kit::AspectClass cls = kit::aspect_class(ctx.width, ctx.height);
    const auto size = static_cast<float>((section ? kSectionSize : kSungSize) *
                                         kit::config_number(ctx.config, "fontScale") * kit::by_class(cls, kScale));
    const auto fitted = kit::fit_layout(
        ctx.fonts, ctx.line.text,
        {kit::config_text(ctx.config, "font"), section || kit::config_flag(ctx.config, "uppercase"), size, 1.1f,
         (section ? 0.4f : 0.01f) * size},
        text::Align::Center, kit::max_line_width(ctx.width, kit::by_class(cls, kMargin)), ctx.width, ctx.height);
    const auto& layout = fitted.layout;
    const double max_width = fitted.max_width;

    const double below = bar ? kTextBelowBar : 0;
    const double top = ctx.height / 2.0 - (layout->height + below) / 2 + dy;
    if (bar) draw_bar(scene, ctx, s, a, top);
    const scene::Color colour = kit::config_color(ctx.config, section ? "sectionColor" : "textColor");
    kit::draw_layout(scene, layout, scene::Affine::translate(ctx.width / 2.0 - max_width / 2, top + below),
                     kit::at_opacity(colour, a), ctx.width, ctx.height);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_fade_slide}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::fade_slide
