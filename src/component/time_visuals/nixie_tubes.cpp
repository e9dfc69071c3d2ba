/*
 * Draws each digit of the elapsed time in a rounded glass tube lit from its centre, and the colon
 * as two glowing dots. draw_nixie_tubes sums the slot widths to place the row, then paints from
 * left to right with a moving pen. Within a tube the order is glass, inner glow, blurred-looking
 * halo, then the sharp digit, and each layer relies on lying above the one before.
 */
#include "component/time_visuals/nixie_tubes.h"

#include <cmath>
#include <numbers>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::nixie_tubes {

namespace {

constexpr std::string_view kTags[] = {"mood:nostalgic", "energy:low", "format:music", "format:podcast", "topic:retro"};
constexpr MetaRow kMeta{"nixie-tubes", "Nixie Tubes",
                        "Warm orange nixie-tube digits glowing inside little glass cylinders. "
                        "Steampunk-meets-clock-radio.",
                        "Retro", "#fb923c", kTags};

constexpr FieldRow kFields[] = {
    position_row("bottom-center"),
    slider_row("tubeW", "Tube width", "Layout", 84, 30, 200, 1),
    slider_row("tubeH", "Tube height", "Layout", 130, 40, 280, 1),
    slider_row("gap", "Gap", "Layout", 10, 0, 40, 1),
    font_row("teko"),
    color_row("glassColor", "Glass", "#1c1917"),
    color_row("glowColor", "Glow", "#fb923c"),
    color_row("digitColor", "Digit", "#fed7aa"),
};

}  // namespace

void draw_nixie_tubes(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double W = ctx.width, H = ctx.height;
    const double tw = number(cfg, "tubeW"), th = number(cfg, "tubeH"), g = number(cfg, "gap");
    const std::string_view font = text(cfg, "font");
    const scene::Color glass = color(cfg, "glassColor"), glow = color(cfg, "glowColor");
    const scene::Color digit = color(cfg, "digitColor");

    const std::string digits = mm_ss(ctx.t);
    // A colon takes 0.3 of a tube: with tubes 84 wide and a gap of 10, 03:25 measures 4 * 84 +
    // 25.2 + 4 * 10 = 401.2.
    const auto slot = [&](char c) { return c == ':' ? 0.3 * tw : tw; };
    double w = 0;
    for (char c : digits) w += slot(c);
    if (!digits.empty()) w += g * (digits.size() - 1.0);
    const auto at = place(text(cfg, "position"), w, th, W, H);
    const double y = at.y;

    const scene::Color halo = at_alpha8(glow, 102);
    double pen = at.x;
    for (char c : digits) {
        const double k = slot(c);
        if (c == ':') {
            // The halo is wider than the slot; the next tube covers the overlap.
            const double cx = pen + k / 2;
            // The two heights lie evenly about the middle: 49.4 and 80.6 in a tube 130 high. Each
            // dot is a fading disc with a smaller solid core over it.
            for (double dy : {0.38 * th, 0.62 * th}) {
                disc(scene, radial(cx, y + dy, 0.27 * tw, {{0.0f, glow}, {1.0f, at_alpha(glow, 0)}}), cx, y + dy,
                     0.27 * tw);
                disc(scene, glow, cx, y + dy, 0.09 * tw);
            }
        } else {
            const auto tube = rounded(pen, y, pen + tw, y + th, 0.3 * std::fabs(tw));
            fill(scene, glass, tube);
            // The glow fades out at half the tube's width, so it reaches the sides but not the
            // ends of a tall tube. The outer stop is the same colour at alpha 0, which keeps the
            // hue constant along the fade.
            fill(scene, radial(pen + tw / 2, y + th / 2, 0.5 * tw, {{0.0f, at_alpha8(glow, 115)}, {1.0f, at_alpha(glow, 0)}}),
                 tube);
            const auto block = lay_out(ctx.fonts, std::string_view(&c, 1), {font, text::Align::Center, 0.7 * th, 1, 0, tw});
            const double top = y + th / 2 - block.height / 2;
            const double d = 0.02 * th;
            // Six faint copies at 60 degree steps on a circle of radius d, 2.6 for a height of
            // 130, build the halo from one layout. The digit drawn after the loop covers their
            // centre.
            for (int i = 0; i < 6; ++i) {
                const double angle = i * std::numbers::pi / 3;
                draw_text(scene, block, pen + d * std::cos(angle), top + d * std::sin(angle), halo);
            }
            draw_text(scene, block, pen, top, digit);
        }
        // Digits and colons advance alike, by their own slot plus one gap, matching the measured
        // width.
        pen += k + g;
    }
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_nixie_tubes}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::nixie_tubes
