/*
 * Draws a sung line as one block that springs from a wide, flat shape to its normal one while a
 * sine of the beat phase tugs at it. `band` works out scale and opacity from the line's context,
 * with no state kept between frames. It serves twice: for the pose drawn, and through
 * `kit::block_reach` for the reach the line is laid out with. Section lines branch off to a top
 * label that takes only the opacity.
 */
#include "component/templates/rubber_band.h"

#include <cmath>
#include <string_view>

#include "component/templates/kit/front.h"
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

// The drawing code reads these settings back by key, so a key renamed here must be renamed there
// too.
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
    // With a stretch of 0.5 the line starts at 1.5 by 0.75 and is 1.25 by 0.875 at s = 0.5. The
    // top setting of 1.2 starts it at 2.2 by 0.4, so the height stays positive.
    const Shape start{1 + stretch, 1 - 0.5 * stretch};
    if (s < 0) return start;
    if (s > 1) return {1, 1};
    return {start.sx + s * (1 - start.sx), start.sy + s * (1 - start.sy)};
}

// The line's stretch and the beat's tug on the frame of `ctx`.
kit::BlockPose band(const LineCtx& ctx) {
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps, kSpringFrames);
    const Shape shape = shape_at(s, kit::config_number(ctx.config, "stretch"));
    // The tug multiplies the spring's shape, so it goes on after the spring has settled. At 0.08
    // and a sine of 1 the line is 1.08 times as wide and 0.952 times as high.
    const double tug = std::sin(kit::beat_phase(ctx)) * kit::config_number(ctx.config, "beatTug");
    return {.sx = shape.sx * (1 + tug),
            .sy = shape.sy * (1 - 0.6 * tug),
            .opacity = kit::line_opacity(s, kit::exit_fade(ctx, kExitFraction))};
}

float sung_size(const LineCtx& ctx) {
    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    return static_cast<float>(kSungSize * kit::config_number(ctx.config, "fontScale") * scale);
}

void draw_rubber_band(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const kit::BlockPose now = band(ctx);
    // An invisible line returns here, before any text is laid out.
    const double a = now.opacity;
    if (!(a > 0)) return;

    if (model::is_section(ctx.line.kind)) {
        const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
        kit::draw_top_label(scene, ctx,
                            static_cast<float>(kSectionSize * scale * kit::config_number(ctx.config, "fontScale")),
                            1.0f, kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), a));
        return;
    }
    const float size = sung_size(ctx);
    // The reach comes from the same `band` that poses the line, so motion added outside `band`
    // would get no room in the layout.
    const kit::TypeSpec type{kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"), size,
                             1.0f, 0.01f * size, kit::block_reach(ctx, band, size)};
    // Only the block's x is used; the vertical place comes from its height. On a frame 1000 wide
    // with sx = 1.5 the outer shift is -250, which leaves x = 500 where it was.
    const kit::LineBlock block = kit::centered_block(ctx.fonts, ctx.line.text, type, ctx.width, ctx.width, ctx.height);
    // Scaled about the centre of the layout's box, that centre on the frame's.
    const auto transform = scene::Affine::translate(ctx.width / 2.0 * (1 - now.sx),
                                                    ctx.height / 2.0 - now.sy * block.height / 2) *
                           scene::Affine::scale(now.sx, now.sy) * scene::Affine::translate(block.x, 0);
    kit::draw_layout(scene, block.layout, transform, kit::at_opacity(kit::config_color(ctx.config, "textColor"), a),
                     ctx.width, ctx.height);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_rubber_band}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::rubber_band
