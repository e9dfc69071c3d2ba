#include "component/templates/bounce_drop.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/templates/kit.h"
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

// One letter: its fall, squash and shadow, at the letter's own spring value.
// A letter keeps to `room` on its way down.
void draw_letter(scene::Scene& scene, const kit::LineBlock& block, const text::PlacedGlyph& glyph, double s,
                 double e, double drop, double squash, const scene::Rect& room, const scene::Color& text,
                 const scene::Color& shadow) {
    if (s < 0) return;
    const double p = s > 1 ? 1 : s;
    const double fall = s > 1 ? 0 : kit::fit_flight(block, glyph, {0, -drop * (1 - s)}, 1, 0, room).y;
    const double opacity = e * p;
    if (!(opacity > 0)) return;
    const double q = squash * std::sin(std::numbers::pi * p);
    const double gx = block.x + glyph.x, gy = block.y + glyph.y;
    const auto letter = kit::scale_about({gx + glyph.advance / 2, gy}, 1 + 0.6 * q, 1 - q, 0, fall);
    kit::draw_glyph(scene, glyph, kit::at_opacity(shadow, opacity),
                    letter * scene::Affine::translate(gx, gy + kShadowDrop));
    kit::draw_glyph(scene, glyph, kit::at_opacity(text, opacity), letter * scene::Affine::translate(gx, gy));
}

void draw_bounce_drop(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double e = 1 - kit::exit_fade(ctx, kExitFraction);
    if (!(e > 0)) return;

    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    const double font_scale = kit::config_number(ctx.config, "fontScale");
    if (model::is_section(ctx.line.kind)) {
        const double s = anim::spring(kSectionSpring, ctx.frame_in_line, ctx.fps);
        kit::draw_top_label(scene, ctx, static_cast<float>(kSectionSize * scale * font_scale), 1.1f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), num::clamp(e * s, 0.0, 1.0)));
        return;
    }
    const auto size = static_cast<float>(kSungSize * font_scale * scale);
    // A landing letter widens by up to 0.6 of the squash on its baseline,
    // and its shadow lies below it.
    const double squash_most = std::fabs(kit::config_number(ctx.config, "squash"));
    const kit::Reach reach = kit::widest(kit::letter_reach({.sx = 1 + 0.6 * squash_most}),
                                         kit::letter_reach({.dy = kit::ems(kShadowDrop, size)}));
    const kit::TypeSpec type{kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"), size,
                             1.05f, 0, reach};
    const kit::LineBlock block = kit::centered_block(ctx.fonts, ctx.line.text, type, ctx.width, ctx.width, ctx.height);
    const auto glyphs = block.layout.glyphs();

    const kit::Stagger stagger =
        kit::stagger_for(ctx, kit::config_number(ctx.config, "stagger"), glyphs.size(), kLetterFrames);
    const double drop = kit::config_number(ctx.config, "dropHeight");
    const double squash = kit::config_number(ctx.config, "squash");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    const scene::Color shadow = kit::config_color(ctx.config, "shadowColor");
    const kit::FlightRooms rooms(block, glyphs, kit::safe_area(ctx.width, ctx.height));
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        draw_letter(scene, block, glyphs[i], kit::glyph_spring(ctx, kLetterSpring, stagger, i, kLetterFrames), e, drop,
                    squash, rooms.of(glyphs[i]), text, shadow);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_bounce_drop}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::bounce_drop
