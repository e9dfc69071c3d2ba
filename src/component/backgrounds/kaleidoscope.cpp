#include "component/backgrounds/kaleidoscope.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds::kaleidoscope {

namespace {

constexpr std::string_view kTags[] = {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music",
                                      "topic:abstract"};

constexpr MetaRow kRow{
    "kaleidoscope",
    "Kaleidoscope",
    "Mirrored slices of shifting color rotating in time with the song. Hypnotic geometric trip.",
    "Abstract",
    "#22d3ee",
    kTags,
};

constexpr FieldRow kFields[] = {
    color_row("colorA", "Color A", "#22d3ee"),
    color_row("colorB", "Color B", "#f472b6"),
    color_row("colorC", "Color C", "#facc15"),
    color_row("bgColor", "Backdrop", "#06040b"),
    slider_row("slices", "Slices", "Layout", 10, 4, 24, 2),
    slider_row("beatsPerTurn", "Beats / turn", "Motion", 16, 4, 64, 1),
};

// Each slice is a clipped layer of its own, so the count needs a ceiling for
// settings past the slider's 24; at 96 a slice is under 4° wide already.
constexpr std::uint32_t kMaxSlices = 96;

// The slice outline with its apex at the origin: the arc from angle 0 to
// `alpha` at radius `reach`, drawn as six straight segments.
scene::Path wedge(double reach, double alpha) {
    scene::Path path;
    path.move_to(0, 0);
    for (int k = 0; k <= 6; ++k) {
        const double theta = alpha * k / 6;
        path.line_to(reach * std::cos(theta), reach * std::sin(theta));
    }
    path.close();
    return path;
}

// A soft blob at (x, y) in slice coordinates: `color` at `alpha` in the
// centre, clear at the rim.
scene::Brush blob(const scene::Color& color, float alpha, double x, double y, double radius) {
    return scene::RadialGradient::centered({x, y}, static_cast<float>(radius),
                                           {{0.0f, at_alpha(color, alpha)}, {1.0f, at_alpha(color, 0)}});
}

}  // namespace

void draw_kaleidoscope(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height;
    const scene::Color backdrop = config_color(ctx.config, "bgColor");
    const double beats_per_turn = config_number(ctx.config, "beatsPerTurn");
    const std::uint32_t n = rounded_count(config_number(ctx.config, "slices"), 2, kMaxSlices);
    const std::array<scene::Color, 3> palette = {config_color(ctx.config, "colorA"),
                                                 config_color(ctx.config, "colorB"),
                                                 config_color(ctx.config, "colorC")};

    fill_frame(scene, at_alpha(backdrop, 1), w, h);

    const double reach = 0.75 * std::hypot(w, h);
    const double alpha = 2 * std::numbers::pi / n;
    const scene::Path outline = wedge(reach, alpha);
    // Without a tempo for the turn the ring stands still rather than divide by zero.
    const double turn =
        beats_per_turn == 0 ? 0 : 2 * std::numbers::pi * beats(ctx.frame, ctx.frames_per_beat) / beats_per_turn;
    const scene::Rect half_disc{0, -reach, reach, reach};

    for (std::uint32_t i = 0; i < n; ++i) {
        const scene::Affine slice = scene::Affine::translate(w / 2, h / 2) * scene::Affine::rotate(turn + alpha * i);
        const scene::Mix mix = i % 2 == 0 ? scene::Mix::Screen : scene::Mix::Lighten;
        scene.push_layer(scene::BlendMode(mix), 0.85f, slice, outline);
        scene.fill(scene::FillRule::NonZero, slice,
                   blob(palette[i % 3], 230 / 255.0f, 0.4 * reach, 0.18 * reach, 0.5 * reach), std::nullopt,
                   half_disc);
        scene.fill(scene::FillRule::NonZero, slice,
                   blob(palette[(i + 1) % 3], 217 / 255.0f, 0.7 * reach, 0.3 * reach, 0.35 * reach), std::nullopt,
                   half_disc);
        scene.pop_layer();
    }

    vignette(scene, backdrop, w, h, 0.85);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_kaleidoscope}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::kaleidoscope
