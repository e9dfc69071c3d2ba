#include "component/templates/bounce_drop.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "component/templates/kit.h"
#include "component/templates/motion_room.h"
#include "component/templates/motion_reach.h"
#include "component/templates/safe_area.h"
#include "util/numeric.h"

namespace component::templates::bounce_drop {

namespace {

constexpr std::string_view kTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music"};

constexpr MetaRow kRow{
    "bounce-drop",
    "Bounce Drop",
    "Letters tumble from above and squash-bounce on landing — bright, cartoonish energy.",
    "Kinetic",
    "#fef3c7",
    kTags,
    "BOUNCE!",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#fef3c7"),
    color_row("shadowColor", "Drop shadow", "#7c2d12"),
    color_row("sectionColor", "Section label", "#fcd34d"),
    font_row("archivo"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("dropHeight", "Drop height", "Motion", 280, 60, 600, 10),
    slider_row("stagger", "Stagger", "Motion", 3, 1, 12, 1),
    slider_row("squash", "Squash", "Motion", 0.35, 0, 0.8, 0.05),
};

constexpr anim::SpringConfig kSectionSpring{1, 18, 140, false};
constexpr anim::SpringConfig kLetterSpring{0.7, 10, 180, false};
constexpr double kLetterFrames = 18;
constexpr double kExitFraction = 0.85;
constexpr kit::PerClass kScale{1.0, 0.72, 0.85};
constexpr double kSectionSize = 46, kSungSize = 130;
constexpr double kShadowDrop = 6;  // pixels below the letter, before its scaling

float sung_size(const LineCtx& ctx) {
    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    return static_cast<float>(kSungSize * kit::config_number(ctx.config, "fontScale") * scale);
}

// The line across the whole frame width, centred in the frame.
kit::LineBlock drop_block(const LineCtx& ctx, kit::LineLook look) {
    const float size = sung_size(ctx);
    return kit::centered_block(ctx.fonts, ctx.line.text,
                               {kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"), size,
                                look.line_height, look.letter_spacing * size, look.reach},
                               ctx.width, ctx.width, ctx.height);
}

constexpr kit::LineLook kLook{1.05f, 0};

// Each letter's spring value on the frame of `ctx`, glyph after glyph.
std::vector<double> springs_at(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs) {
    const kit::Stagger stagger = kit::stagger_for(ctx, kit::config_number(ctx.config, "stagger"), glyphs, kLetterFrames);
    std::vector<double> out(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) out[i] = kit::glyph_spring(ctx, kLetterSpring, stagger, i, kLetterFrames);
    return out;
}

// The letters' shadows, then the letters, as they land: each squashed on its
// baseline, widest and flattest half-way down, its shadow kShadowDrop below
// it, squashed with it. The fall itself keeps to the letter's row's band
// (FlightRooms), so it takes no room of the layout.
void landing_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const std::size_t n = glyphs.size();
    out.assign(2 * n, {});
    const double e = 1 - kit::exit_fade(ctx, kExitFraction);
    const double squash = kit::config_number(ctx.config, "squash");
    const std::vector<double> springs = springs_at(ctx, glyphs);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = springs[i];
        if (s < 0) continue;
        const double p = s > 1 ? 1 : s;
        const double opacity = e * p;
        if (!(opacity > 0)) continue;
        const double q = squash * std::sin(std::numbers::pi * p);
        out[n + i] = {.sx = 1 + 0.6 * q, .sy = 1 - q, .opacity = num::min(opacity, 1.0)};
        out[i] = out[n + i];
        out[i].dy = (1 - q) * kShadowDrop;
    }
}

// One letter in its pose `letter`, fallen from `drop` above on its spring
// value s, kept to `room` on its way down, over its shadow.
void draw_letter(scene::Scene& scene, const kit::LineBlock& block, const text::PlacedGlyph& glyph, double s,
                 const kit::GlyphPose& letter, double drop, const scene::Rect& room, const scene::Color& text,
                 const scene::Color& shadow) {
    if (s < 0 || !(letter.opacity > 0)) return;
    const double fall = s > 1 ? 0 : kit::fit_flight(block, glyph, {0, -drop * (1 - s)}, 1, 0, room).y;
    const double gx = block.x + glyph.x, gy = block.y + glyph.y;
    const auto transform = kit::scale_about({gx + glyph.advance / 2, gy}, letter.sx, letter.sy, 0, fall);
    kit::draw_glyph(scene, glyph, kit::at_opacity(shadow, letter.opacity),
                    transform * scene::Affine::translate(gx, gy + kShadowDrop));
    kit::draw_glyph(scene, glyph, kit::at_opacity(text, letter.opacity), transform * scene::Affine::translate(gx, gy));
}

void draw_bounce_drop(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double e = 1 - kit::exit_fade(ctx, kExitFraction);
    if (!(e > 0)) return;

    if (model::is_section(ctx.line.kind)) {
        const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
        const double s = anim::spring(kSectionSpring, ctx.frame_in_line, ctx.fps);
        kit::draw_top_label(scene, ctx, static_cast<float>(kSectionSize * scale * kit::config_number(ctx.config, "fontScale")), 1.1f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), num::clamp(e * s, 0.0, 1.0)));
        return;
    }
    // The room the landing letters and their shadows take, read from their poses.
    kit::LineLook look = kLook;
    look.reach = kit::motion_reach(ctx, landing_poses, drop_block, kLook);
    const kit::LineBlock block = drop_block(ctx, look);
    const auto glyphs = block.layout.glyphs();
    std::vector<kit::GlyphPose> poses;
    landing_poses(ctx, block, glyphs, poses);
    const std::vector<double> springs = springs_at(ctx, glyphs);
    const double drop = kit::config_number(ctx.config, "dropHeight");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    const scene::Color shadow = kit::config_color(ctx.config, "shadowColor");
    const kit::FlightRooms rooms(block, glyphs, kit::safe_area(ctx.width, ctx.height));
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        draw_letter(scene, block, glyphs[i], springs[i], poses[glyphs.size() + i], drop, rooms.of(glyphs[i]), text,
                    shadow);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_bounce_drop}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::bounce_drop
