/*
 * Draws a round watch face into the scene from the settings, the playback time and the progress
 * through the song. Every part is a fraction of the radius taken from the size setting, so the
 * watch scales as one, apart from a few fixed stroke widths. Parts are painted back to front:
 * bezel, face, ticks, numerals, subdial, hands, hub, then the time readout. Nothing is kept
 * between frames, so a frame depends on its context alone. The member table at the end ties the
 * settings to the drawing function.
 */
#include "component/time_visuals/analog_watch.h"

#include <cmath>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::analog_watch {

namespace {

constexpr std::string_view kTags[] = {"mood:elegant", "energy:mid", "format:music", "format:podcast", "topic:luxury"};
constexpr MetaRow kMeta{"analog-watch", "Analog Watch",
                        "Swiss-style analog watch — three hands sweep with the song, beat subdial at 6 o'clock.",
                        "Minimal", "#d4d4d4", kTags};

// The drawing looks these settings up by the same key strings, so a key renamed here must be
// renamed there too.
constexpr FieldRow kFields[] = {
    position_row("bottom-right"),
    slider_row("size", "Size", "Layout", 260, 100, 540, 1),
    color_row("bezelColor", "Bezel", "#d4d4d4"),
    color_row("faceColor", "Face", "#fafaf9"),
    color_row("numeralColor", "Numerals", "#0a0a0a"),
    color_row("handColor", "Hands", "#0a0a0a"),
    color_row("secColor", "Second", "#dc2626"),
    font_row("anton"),
};

constexpr double kTau = 2 * std::numbers::pi;
constexpr scene::Color kSheen = scene::Color::rgb8(0xa8, 0xa2, 0x9e);

// A hand of length `len` at angle `a` (0 at twelve o'clock, clockwise) from (dx, dy).
void hand(scene::Scene& scene, const scene::Color& c, double width, double dx, double dy, double len, double a) {
    // Y grows downwards, so the cosine is subtracted: a quarter turn ends the hand at dx + len,
    // level with its start.
    line(scene, c, width, dx, dy, dx + len * std::sin(a), dy - len * std::cos(a));
}

}  // namespace

void draw_analog_watch(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto& cfg = ctx.config;
    const double s = number(cfg, "size");
    const auto at = place(text(cfg, "position"), s, s, ctx.width, ctx.height);
    const double R = s / 2, cx = at.x + R, cy = at.y + R;
    // Clamped so that the song hand stays within one turn; at 1 it is back at twelve.
    const double p = num::clamp(ctx.progress, 0.0, 1.0);
    const double t = ctx.t;
    const std::string_view font = text(cfg, "font");
    const scene::Color bezel = color(cfg, "bezelColor"), numeral = color(cfg, "numeralColor");
    const scene::Color hands = color(cfg, "handColor"), sec = color(cfg, "secColor");

    disc(scene, linear(at.x, at.y, at.x + s, at.y + s, {{0.0f, bezel}, {0.5f, kSheen}, {1.0f, bezel}}), cx, cy, R);
    // Covers all but the outer tenth of the radius, which remains as the bezel ring.
    disc(scene, color(cfg, "faceColor"), cx, cy, 0.9 * R);

    for (int i = 0; i < 60; ++i) {
        const double a = kTau * i / 60;
        const bool hour = i % 5 == 0;
        const double inner = hour ? 0.8 * R : 0.86 * R;
        line(scene, numeral, hour ? 2 : 0.8, cx + 0.9 * R * std::cos(a), cy + 0.9 * R * std::sin(a),
             cx + inner * std::cos(a), cy + inner * std::sin(a));
    }

    for (int n : {12, 3, 6, 9}) {
        // The quarter turn taken off puts twelve at the top: 3 gives angle 0, to the right.
        // Dividing by 12.0 avoids integer division, which would make 3, 6 and 9 all 0.
        const double b = n / 12.0 * kTau - std::numbers::pi / 2;
        const auto block = lay_out(ctx.fonts, std::to_string(n), {font, text::Align::Center, 0.18 * R, 1, 0, R});
        const double px = cx + 0.7 * R * std::cos(b), py = cy + 0.7 * R * std::sin(b);
        draw_centred(scene, block, px, py - block.height / 2, R, numeral);
    }

    const double sub_y = cy + 0.4 * R;
    stroke(scene, numeral, 1, scene::Circle{{cx, sub_y}, 0.18 * R});
    // fpb counts frames, so this turns once a beat only at 60 fps.
    const double v = t * 60 / fpb(ctx.frames_per_beat);
    // The whole turns are dropped: a v of 2.25 points the hand a quarter turn round.
    hand(scene, sec, 1.5, cx, sub_y, 0.14 * R, kTau * (v - std::trunc(v)));

    hand(scene, hands, 0.06 * R, cx, cy, 0.5 * R, kTau * p);
    // Creeps between minutes rather than jumping: at 90 seconds it stands at 1.5 minutes, or 9
    // degrees.
    hand(scene, hands, 0.04 * R, cx, cy, 0.72 * R, kTau / 60 * std::fmod(t / 60, 60));
    hand(scene, sec, 0.02 * R, cx, cy, 0.78 * R, kTau / 60 * std::fmod(t, 60));

    // Drawn after the hands to cover the point where they meet.
    disc(scene, hands, cx, cy, 0.06 * R);
    disc(scene, sec, cx, cy, 0.025 * R);

    // In the upper half of the face, where a watch prints its name (below the
    // subdial it would run into the 6), on a plate of the face's colour laid
    // over the hands, so no hand ever crosses the digits.
    const double size = 0.1 * R, pad = 0.04 * R;
    const auto clock = lay_out(ctx.fonts, m_ss(t), {font, text::Align::Center, size, 1, 0.2 * size, s});
    const double top = cy - 0.4 * R - clock.height / 2.0, half = clock.width / 2.0 + pad;
    const auto plate = rounded(cx - half, top - pad, cx + half, top + clock.height + pad, 0.03 * R);
    fill(scene, color(cfg, "faceColor"), plate);
    stroke(scene, at_alpha8(numeral, 64), 0.8, plate);
    draw_centred(scene, clock, cx, top, s, at_alpha8(numeral, 153));
}

namespace {
constexpr TimeVisualMember kMembers[] = {{kMeta, kFields, draw_analog_watch}};
}

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::analog_watch
