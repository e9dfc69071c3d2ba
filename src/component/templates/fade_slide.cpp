#include "component/templates/fade_slide.h"

#include <cmath>
#include <string_view>

#include "component/templates/kit/front.h"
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

// The line's entrance, opacity and glide on the frame of `ctx`.
struct Glide {
    double s;   // the entrance spring
    double a;   // opacity, not clamped
    double dy;  // the slide still to go and the beat's bob, down
};

Glide glide_at(const LineCtx& ctx) {
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps, entrance_frames(ctx.line_frames));
    const double a = s * (1 - kit::exit_fade(ctx, kExitFraction));
    const double bob = std::sin(kit::beat_phase(ctx)) * kit::config_number(ctx.config, "beatBob") * a;
    return {s, a, kit::config_number(ctx.config, "slideDistance") * (1 - num::clamp(s, 0.0, 1.0)) + bob};
}

bool shows_bar(const LineCtx& ctx) {
    return !model::is_section(ctx.line.kind) && kit::config_flag(ctx.config, "showAccentBar");
}

// The line in its kind's type, centred in the frame: a section line
// upper-case and widely spaced, a sung line as set.
kit::LineBlock slide_block(const LineCtx& ctx, kit::LineLook look) {
    const bool section = model::is_section(ctx.line.kind);
    const kit::AspectClass cls = kit::aspect_class(ctx.width, ctx.height);
    const auto size = static_cast<float>((section ? kSectionSize : kSungSize) *
                                         kit::config_number(ctx.config, "fontScale") * kit::by_class(cls, kScale));
    return kit::centered_block(ctx.fonts, ctx.line.text,
                               {kit::config_text(ctx.config, "font"),
                                section || kit::config_flag(ctx.config, "uppercase"), size, look.line_height,
                                (section ? 0.4f : look.letter_spacing) * size, look.reach},
                               kit::max_line_width(ctx.width, kit::by_class(cls, kMargin)), ctx.width, ctx.height);
}

constexpr kit::LineLook kLook{1.1f, 0.01f};

// The top of the bar, or of the text without one: the text and its bar
// centred together, glided by `g`.
double top_of(const LineCtx& ctx, const kit::LineBlock& block, const Glide& g) {
    const double below = shows_bar(ctx) ? kTextBelowBar : 0;
    return ctx.height / 2.0 - (block.layout->height + below) / 2 + g.dy;
}

double text_top(const LineCtx& ctx, const kit::LineBlock& block, const Glide& g) {
    return top_of(ctx, block, g) + (shows_bar(ctx) ? kTextBelowBar : 0);
}

// The whole line glides as one piece, below the bar.
void glide_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const Glide g = glide_at(ctx);
    kit::moved_poses(glyphs, 0, text_top(ctx, block, g) - block.y, num::clamp(g.a, 0.0, 1.0), out);
}

// The bar as drawn, its glow one blur deviation past it.
scene::Rect bar_of(const LineCtx& ctx, const kit::LineBlock& block, const Glide& g) {
    const double bw = kBarWidth * num::clamp(g.s, 0.0, 1.0), top = top_of(ctx, block, g);
    return {ctx.width / 2.0 - bw / 2, top, ctx.width / 2.0 + bw / 2, top + kBarHeight};
}

void bar_boxes(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
               std::vector<scene::Rect>& out) {
    out.clear();
    const Glide g = glide_at(ctx);
    if (!shows_bar(ctx) || !(g.a > 0) || !(g.s > 0)) return;
    const scene::Rect bar = bar_of(ctx, block, g);
    out.push_back({bar.x0 - kBarGlowBlur, bar.y0 - kBarGlowBlur, bar.x1 + kBarGlowBlur, bar.y1 + kBarGlowBlur});
}

void draw_bar(scene::Scene& scene, const LineCtx& ctx, const kit::LineBlock& block, const Glide& g) {
    const scene::Rect bar = bar_of(ctx, block, g);
    const double a = g.a, bw = kBarWidth * num::clamp(g.s, 0.0, 1.0);
    const scene::Color accent = kit::config_color(ctx.config, "accentColor");
    scene.draw_blurred_rounded_rect(scene::Affine::identity(), bar, kit::at_opacity(accent, 0.8 * a), kBarRadius,
                                    kBarGlowBlur);
    const double radius = num::min(kBarRadius, num::min(bw, kBarHeight) / 2);
    kit::fill_shape(scene, scene::RoundedRect::make(bar, radius), kit::at_opacity(accent, a));
}

void draw_fade_slide(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Glide g = glide_at(ctx);
    if (!(g.a > 0)) return;

    // The room the gliding line and its bar take, read from where they are
    // drawn; the line glides as one piece, so its rows are set no further apart.
    kit::LineLook look = kit::moving_block_look(ctx, kLook, glide_poses, slide_block);
    look.reach = kit::plus(look.reach, kit::device_motion_reach(ctx, bar_boxes, slide_block, kLook));
    const kit::LineBlock block = slide_block(ctx, look);
    if (shows_bar(ctx)) draw_bar(scene, ctx, block, g);
    const scene::Color colour =
        kit::config_color(ctx.config, model::is_section(ctx.line.kind) ? "sectionColor" : "textColor");
    kit::draw_layout(scene, block.layout, scene::Affine::translate(block.x, text_top(ctx, block, g)),
                     kit::at_opacity(colour, g.a), ctx.width, ctx.height);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_fade_slide}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::fade_slide
