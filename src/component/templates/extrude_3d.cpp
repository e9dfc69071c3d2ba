#include "component/templates/extrude_3d.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::extrude_3d {

namespace {

constexpr std::string_view kTags[] = {"mood:epic",    "mood:playful", "energy:mid",
                                      "format:music", "topic:party",  "topic:street"};

constexpr MetaRow kRow{
    "extrude-3d",
    "3D Extrude",
    "Heavy 3D-extruded letters with a beat-synced rock. Block-party flyer energy.",
    "Typography",
    "#fde047",
    kTags,
    "EXTRUDE",
};

constexpr FieldRow kFields[] = {
    color_row("faceColor", "Face", "#fde047", "Colors"),
    color_row("sideColor", "Side", "#92400e", "Colors"),
    color_row("sectionColor", "Section label", "#fcd34d", "Colors"),
    font_row("anton"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("depth", "Depth", "Style", 18, 0, 60, 1),
    slider_row("tilt", "Beat tilt °", "Motion", 4, 0, 14, 0.5),
};

// Own size scale by aspect class (Landscape, Portrait, Square).
constexpr std::array<float, 3> kSizeScale{1.0f, 0.7f, 0.84f};
constexpr anim::SpringConfig kSpring{1, 14, 150, false};
constexpr double kExitFraction = 0.86;
constexpr float kSectionSize = 46, kSungSize = 140;
constexpr double kSectionTop = 200;
constexpr double kMargin = 160;
constexpr double kLayerStep = 0.7;  // layout units between side layers, down and right
constexpr long kMaxDepth = 60;      // the slider's top: bounds the layer loop

// `depth` as a layer count: a fractional value rounds half away from zero.
long layer_count(const nlohmann::json& config) {
    return num::clamp(num::round_to<long>(kit::config_number(config, "depth")), 0L, kMaxDepth);
}

}  // namespace

void draw_extrude_3d(scene::Scene& scene, const LineCtx& ctx) {
    using scene::Affine;
    if (ctx.empty_canvas()) return;
    const float scale = kSizeScale[static_cast<std::size_t>(kit::aspect_class(ctx.width, ctx.height))];
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps);
    const double e = kit::exit_fade(ctx, kExitFraction);
    const double opacity = num::clamp(s * (1 - e), 0.0, 1.0);
    if (!(opacity > 0)) return;
    const std::string_view font = kit::config_text(ctx.config, "font");
    const float font_scale = static_cast<float>(kit::config_number(ctx.config, "fontScale"));

    if (model::is_section(ctx.line.kind)) {
        // Faded by the spring, never scaled: centred across the full width.
        const float size = font_scale * kSectionSize * scale;
        const auto fitted = kit::fit_layout(ctx.fonts, ctx.line.text, {font, true, size, 1.1f, 0.4f * size},
                                            text::Align::Center, ctx.width, ctx.width, ctx.height);
        kit::draw_layout(scene, fitted.layout, Affine::translate((ctx.width - fitted.max_width) / 2, kSectionTop),
                         kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), opacity), ctx.width,
                         ctx.height);
        return;
    }

    const float size = font_scale * kSungSize * scale;
    // The side layers reach down and right of the face by the depth, and the
    // face grows about the frame's middle by the spring's overshoot.
    const long layers = layer_count(ctx.config);
    const double depth = kit::ems(kLayerStep * static_cast<double>(layers), size);
    const auto peak = static_cast<float>(kit::spring_peak(kSpring));
    const kit::Reach reach{static_cast<float>(depth), static_cast<float>(depth), static_cast<float>(depth / 2), peak,
                           peak};
    const auto fitted = kit::fit_layout(
        ctx.fonts, ctx.line.text, {font, kit::config_flag(ctx.config, "uppercase"), size, 1.05f, 0.02f * size, reach},
        text::Align::Center, kit::max_line_width(ctx.width, kMargin), ctx.width, ctx.height);
    const auto& layout = fitted.layout;
    const double max_width = fitted.max_width;
    // The depth follows a line set smaller to fit.
    const double step_size = fitted.size != size ? kLayerStep * fitted.size / size : kLayerStep;
    const double angle =
        kit::config_number(ctx.config, "tilt") * std::sin(kit::beat_phase(ctx)) * std::numbers::pi / 180;
    // Centred in the frame, scaled by the raw spring (overshoot included) and
    // turned about the frame centre.
    const Affine face = Affine::translate(ctx.width / 2.0, ctx.height / 2.0) * Affine::rotate(angle) *
                        Affine::scale(s) * Affine::translate(-max_width / 2, -layout->height / 2.0);

    const scene::Color side = kit::at_opacity(kit::config_color(ctx.config, "sideColor"), opacity);
    for (long k = layers; k >= 1; --k) {  // farthest layer first
        const double step = step_size * static_cast<double>(k);
        kit::draw_layout(scene, layout, face * Affine::translate(step, step), side, ctx.width, ctx.height);
    }
    kit::draw_layout(scene, layout, face, kit::at_opacity(kit::config_color(ctx.config, "faceColor"), opacity),
                     ctx.width, ctx.height);
}

namespace {
constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_extrude_3d}};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::extrude_3d
