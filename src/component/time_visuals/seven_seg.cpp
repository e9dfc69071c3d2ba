/*
 * Draws the elapsed time as seven-segment digits on a padded, rounded panel. draw_seven_seg
 * derives every measure from the digit height L, sizes and places the panel, then steps through
 * the characters from inside the padding. For each digit, lit turns the character into a bit mask,
 * and the mask picks the on or the dimmed colour for each of seven bars. No font is involved.
 */
#include "component/time_visuals/seven_seg.h"

#include <array>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::seven_seg {

namespace {

constexpr std::string_view kTags[] = {"mood:gritty", "energy:mid", "format:music", "format:podcast", "topic:retro"};
constexpr MetaRow kMeta{"seven-seg", "Seven Segment",
                        "Authentic 7-segment LED clock — every off bar still dimly lit, just like a microwave "
                        "display.",
                        "Retro", "#ef4444", kTags};

constexpr FieldRow kFields[] = {
    position_row("bottom-right"),
    slider_row("size", "Digit size", "Layout", 90, 20, 240, 1),
    slider_row("gap", "Gap", "Layout", 14, 0, 40, 1),
    color_row("onColor", "On segment", "#ef4444"),
    slider_row("offAlpha", "Off dim", "Colors", 0.08, 0, 0.4, 0.01),
    color_row("bgColor", "Background", "#1a0808"),
    slider_row("padding", "Padding", "Layout", 28, 0, 120, 1),
};

// One bit per bar, so a digit is a mask: 2 is A | B | D | E | G = 91. Clockwise from the top, A to
// F run round the outline, and G is the middle bar.
enum Seg : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

// Lit segments of each digit.
constexpr std::array<unsigned, 10> kDigits = {
    A | B | C | D | E | F, B | C,         A | B | D | E | G,     A | B | C | D | G, B | C | F | G,
    A | C | D | F | G,     A | C | D | E | F | G, A | B | C, A | B | C | D | E | F | G, A | B | C | D | F | G,
};

constexpr double kSegmentRadius = 2;

// A character outside 0 to 9 yields an empty mask, which draws all its bars dimmed and keeps the
// table index in range.
unsigned lit(char c) { return c >= '0' && c <= '9' ? kDigits[c - '0'] : 0; }

}  // namespace

void draw_seven_seg(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double L = number(cfg, "size"), gap = number(cfg, "gap"), pad = number(cfg, "padding");
    const scene::Color on = color(cfg, "onColor");
    // The dimmed colour is derived from the lit one, so both follow onColor.
    const scene::Color off = at_alpha(on, num::clamp(number(cfg, "offAlpha"), 0.0, 1.0));

    const std::string digits = mm_ss(ctx.t);
    const double th = 0.1 * L;
    const auto cell = [&](char c) { return c == ':' ? 0.14 * L : 0.6 * L; };
    double cells = 0;
    for (char c : digits) cells += cell(c);
    // With L = 90, gap 14 and padding 28, 03:25 gives 56 + 4 * 54 + 12.6 + 4 * 14 = 340.6.
    const double pw = 2 * pad + cells + gap * (digits.size() - 1.0);
    const double ph = L + 2 * pad;
    const auto at = place(text(cfg, "position"), pw, ph, ctx.width, ctx.height);

    // abs() puts swapped corners in order, as a negative size would produce them, before the
    // rectangle is rounded.
    const auto box = [&](double x0, double y0, double x1, double y1, double r) {
        const scene::Rect rect = scene::Rect{x0, y0, x1, y1}.abs();
        return rounded(rect.x0, rect.y0, rect.x1, rect.y1, r);
    };
    fill(scene, color(cfg, "bgColor"), box(at.x, at.y, at.x + pw, at.y + ph, 0.15 * L));

    const double yt = at.y + pad;
    // Three horizontal bars and two upright ones fill the height: for L = 90, th is 9 and h is
    // 31.5, so 3 * 9 + 2 * 31.5 = 90.
    const double h = (L - 3 * th) / 2;
    double x = at.x + pad;
    for (char c : digits) {
        if (c == ':') {
            // A radius of 0.07 * L makes each dot fill the colon's 0.14 * L cell exactly.
            disc(scene, on, x + 0.07 * L, yt + 0.32 * L, 0.07 * L);
            disc(scene, on, x + 0.07 * L, yt + 0.68 * L, 0.07 * L);
        } else {
            const unsigned set = lit(c);
            // The horizontal bars sit between xl and xr, inset by th on both sides, so they meet
            // the upright bars only at corners.
            const double xl = x + th, xr = x + 0.6 * L - th;
            const struct {
                Seg seg;
                double x0, y0, x1, y1;
            } segments[] = {
                {A, xl, yt, xr, yt + th},
                {F, x, yt + th, x + th, yt + th + h},
                {B, xr, yt + th, x + 0.6 * L, yt + th + h},
                {G, xl, yt + (L - th) / 2, xr, yt + (L + th) / 2},
                {E, x, yt + L - th - h, x + th, yt + L - th},
                {C, xr, yt + L - th - h, x + 0.6 * L, yt + L - th},
                {D, xl, yt + L - th, xr, yt + L},
            };
            // Unlit segments are drawn too, dimmed.
            for (const auto& s : segments)
                fill(scene, (set & s.seg) ? on : off, box(s.x0, s.y0, s.x1, s.y1, kSegmentRadius));
        }
        x += cell(c) + gap;
    }
}

namespace {
// Defined after draw_seven_seg because the entry refers to that function.
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_seven_seg}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::seven_seg
