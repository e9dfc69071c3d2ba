#include "component/backgrounds/cassette_tape.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/backgrounds/spool_traces.h"
#include "util/numeric.h"

namespace component::backgrounds::cassette_tape {

namespace {

constexpr std::string_view kTags[] = {"mood:nostalgic", "mood:playful",   "energy:mid",
                                      "format:music",   "format:podcast", "topic:retro"};

constexpr MetaRow kRow{"cassette-tape", "Cassette Tape",
                       "A cassette playing center-frame, spools turning in tempo. Pure mixtape nostalgia.", "Retro",
                       "#fef3c7", kTags};

constexpr FieldRow kFields[] = {
    color_row("shellColor", "Shell", "#1e293b"), color_row("labelColor", "Label", "#fef3c7"),
    color_row("spoolColor", "Spool", "#0f172a"), color_row("tapeColor", "Tape", "#3f3f46"),
    color_row("ledColor", "LED", "#ef4444"),     color_row("bgColor", "Backdrop", "#0a0a14"),
    slider_row("beatsPerTurn", "Beats / turn", "Motion", 4, 1, 16, 1),
};

constexpr scene::Color kShellBottom = scene::Color::rgb8(0x0f, 0x17, 0x2a);
constexpr scene::Color kShellEdge = scene::Color::rgb8(0x0a, 0x0f, 0x1c);

using scene::Rect;

}  // namespace

void draw_cassette_tape(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, cx = w / 2, cy = h / 2, u = frame::unit(w, h);
    const scene::Color shell = config_color(ctx.config, "shellColor"), label = config_color(ctx.config, "labelColor"),
                       led = config_color(ctx.config, "ledColor"), bg = config_color(ctx.config, "bgColor");
    fill_frame(scene, at_alpha(bg, 1), w, h);
    frame::centre_glow(scene, at_alpha(label, 0.05), at_alpha(bg, 1), w, h, 0.6 * num::max(w, h));

    // A turn of 0 beats (unresolved settings only) leaves the spools still.
    const double theta =
        frame::turns(beats(ctx.frame, ctx.frames_per_beat), config_number(ctx.config, "beatsPerTurn")) * 2 *
        std::numbers::pi;
    const double lit = 0.5 + 0.5 * beat_pulse(ctx.frame, fpb(ctx.frames_per_beat), 4);

    const auto box = [&](double x0, double y0, double x1, double y1, double radius) {
        return scene::RoundedRect::make(Rect{cx + x0 * u, cy + y0 * u, cx + x1 * u, cy + y1 * u}, radius * u);
    };
    const scene::RoundedRect body = box(-32.5, -21, 32.5, 21, 2);
    frame::fill(scene,
                scene::LinearGradient{{cx, cy - 21 * u}, {cx, cy + 21 * u}, {{0.0f, at_alpha(shell, 1)}, {1.0f, kShellBottom}}},
                body);
    frame::stroke(scene, 0.6 * u, kShellEdge, body);
    frame::fill(scene, at_alpha(label, 1), box(-29.5, -18, 29.5, -6, 0.4));

    const scene::Point led_at{cx + 27.7 * u, cy - 16.2 * u};
    frame::fill(scene,
                scene::RadialGradient::centered(led_at, static_cast<float>(3 * u),
                                                {{0.0f, at_alpha(led, lit)}, {1.0f, at_alpha(led, 0)}}),
                scene::Circle{led_at, 3 * u});
    frame::fill(scene, at_alpha(led, lit), scene::Circle{led_at, 0.8 * u});
    frame::fill(scene, scene::Color::black(), box(-29.5, -4, 29.5, 18, 0.6));

    // The spools sit in the window's middle, 0.28 and 0.72 of the way across.
    const double sy = cy + 7 * u, rs = 0.36 * 22 * u;
    const double left = cx - 29.5 * u + 0.28 * 59 * u, right = cx - 29.5 * u + 0.72 * 59 * u;
    frame::fill(scene, at_alpha(config_color(ctx.config, "tapeColor"), 1),
                Rect{left, sy + 0.2 * rs, right, sy + 0.2 * rs + 0.4 * u});
    const scene::Color reel = at_alpha(config_color(ctx.config, "spoolColor"), 1), spoke = at_alpha(shell, 1);
    draw_spool(scene, reel, spoke, left, sy, rs, theta);
    draw_spool(scene, reel, spoke, right, sy, rs, -theta);
    vignette(scene, bg, w, h, 0.85);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_cassette_tape}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::cassette_tape
