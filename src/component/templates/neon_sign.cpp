/*
 * Draws one lyric line as bright text over a coloured halo, and publishes the template's metadata,
 * settings and draw function as a single registry entry. Each call works from the line context
 * alone and keeps nothing between frames, so frames can be drawn in any order. The draw function
 * first settles one opacity from entrance, exit and flicker, then sizes and centres the line, and
 * last paints two rings of copies and the text over them.
 */
#include "component/templates/neon_sign.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::neon_sign {

namespace {

constexpr std::string_view kTags[] = {"mood:dreamy", "mood:romantic", "energy:mid",
                                      "format:music", "topic:retro",  "topic:city"};

constexpr MetaRow kRow{
    "neon-sign",
    "Neon Sign",
    "Cursive neon-tube text with a colored glow halo and a brief warm-up flicker on entrance.",
    "Retro",
    "#ec4899",
    kTags,
    "neon",
};

// The drawing code looks these settings up by key, so a key renamed here must be renamed there
// too.
constexpr FieldRow kFields[] = {
    color_row("tubeColor", "Tube", "#ffffff", "Colors"),
    color_row("glowColor", "Glow", "#ec4899", "Colors"),
    color_row("sectionColor", "Section label", "#fbcfe8", "Colors"),
    font_row("pacifico"),
    toggle_row("uppercase", "Uppercase", false, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("flickerFrames", "Warm-up flicker", "Motion", 20, 0, 80, 2),
    slider_row("glowSize", "Glow size", "Style", 30, 6, 80, 2),
};

constexpr anim::SpringConfig kSpring{1, 22, 130, false};
// The exit fade starts at this share of the line: frame 86 of a 100-frame line.
constexpr double kExitFraction = 0.86;
constexpr double kMargin = 160;  // on every frame shape
constexpr float kSectionSize = 46;
constexpr float kSungSize = 130;  // every sung kind
// The halo: eight copies on each ring at fixed alphas, whatever the line's opacity.
constexpr int kRingCopies = 8;
constexpr double kInnerRadius = 0.45, kOuterRadius = 0.9;  // factors of glowSize
constexpr float kInnerAlpha = 77 / 255.0f, kOuterAlpha = 41 / 255.0f;

// Warm-up: the same on/dim pattern for every line, from the frame number alone.
double flicker(const LineCtx& ctx) {
    const double frames = kit::config_number(ctx.config, "flickerFrames");
    // With the slider at 0 no frame from 0 on passes this test, so the line is steady from the
    // start.
    if (!(ctx.frame_in_line < frames)) return 1;
    return kit::hash01(ctx.frame_in_line * 12.9898) > 0.4 ? 1 : 0.15;
}

}  // namespace

void draw_neon_sign(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const kit::AspectClass cls = kit::aspect_class(ctx.width, ctx.height);
    const float scale = kit::class_metrics(cls).size_scale;
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps);
    const double e = kit::exit_fade(ctx, kExitFraction);
    // The spring is slightly underdamped and can pass 1, hence the clamp. Halfway through the
    // exit, a settled line gets 1 * 0.5 = 0.5.
    const double opacity = num::clamp(s * (1 - e) * flicker(ctx), 0.0, 1.0);
    if (!(opacity > 0)) return;

    const bool section = model::is_section(ctx.line.kind);
    const float font_scale = static_cast<float>(kit::config_number(ctx.config, "fontScale"));
    const float size = scale * ((section ? kSectionSize : kSungSize) * font_scale);
    const kit::TypeSpec type{kit::config_text(ctx.config, "font"),
                             section || kit::config_flag(ctx.config, "uppercase"), size, 1.1f,
                             (section ? 0.4f : 0.02f) * size};
    const scene::Color tube = kit::config_color(ctx.config, section ? "sectionColor" : "tubeColor");
    const scene::Color glow = kit::config_color(ctx.config, "glowColor");
    const kit::LineBlock block = kit::centered_block(ctx.fonts, ctx.line.text, type,
                                                     kit::max_line_width(ctx.width, kMargin), ctx.width, ctx.height);

    const double glow_size = kit::config_number(ctx.config, "glowSize");
    // At the default glow size of 30 the rings lie at radii 13.5 and 27.
    kit::draw_text_ring(scene, block, kRingCopies, kInnerRadius * glow_size, glow.with_alpha(kInnerAlpha));
    kit::draw_text_ring(scene, block, kRingCopies, kOuterRadius * glow_size, glow.with_alpha(kOuterAlpha));
    kit::draw_block_moved(scene, block, kit::at_opacity(tube, opacity));
}

namespace {
// Defined after the draw function because the entry refers to it.
constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_neon_sign}};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::neon_sign
