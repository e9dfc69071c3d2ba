// The drawing kit of kit.h.
#include "component/backgrounds/kit.h"

#include "scene/push_blend.h"
#include "util/numeric.h"

namespace component::backgrounds {

namespace {

// `color`'s channels quantised, at alpha `alpha` (already quantised).
scene::Color channels_at(const scene::Color& color, float alpha) {
    return {q8(color.r), q8(color.g), q8(color.b), alpha};
}

}  // namespace

void fill_frame(scene::Scene& scene, const scene::Brush& brush, double width, double height) {
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), brush, std::nullopt,
               scene::Rect{0, 0, width, height});
}

void push_screen_layer(scene::Scene& scene, double width, double height) {
    scene::push_blend(scene, scene::Mix::Screen, 1.0f, width, height);
}

void radial_blob(scene::Scene& scene, std::span<const scene::ColorStop> stops, double cx, double cy,
                 double radius) {
    // The test is negated so that a NaN radius, which fails any comparison, returns here as well.
    if (!(radius > 0.5)) return;
    auto gradient = scene::RadialGradient::centered({cx, cy}, static_cast<float>(radius),
                                                    scene::ColorStops(stops.begin(), stops.end()));
    // The square's corners lie up to 1.41 × `radius` from the centre, past the last stop, and are
    // padded with its colour. A last stop that isn't transparent therefore shows as a square, not
    // a disc.
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), std::move(gradient), std::nullopt,
               scene::Rect{cx - radius, cy - radius, cx + radius, cy + radius});
}

void vignette(scene::Scene& scene, const scene::Color& color, double width, double height, double strength) {
    if (!(strength > 0)) return;
    const float rim = qa(num::min(strength, 1.0));
    // On a 1920 × 1080 frame R is 1382.4 and a corner lies about 1101 from the centre, at 0.797 of
    // R, so it gets some 55 % of the rim opacity. Half the diagonal is at most 0.707 of the longer
    // side, so the full rim opacity falls just outside the frame.
    const auto radius = static_cast<float>(num::max(width, height) * 0.72);
    // The clear stops keep the rim's channels, so just the opacity changes along the ramp and no
    // other tint creeps in.
    scene::ColorStops stops{{0.0f, channels_at(color, 0)}, {0.55f, channels_at(color, 0)},
                            {1.0f, channels_at(color, rim)}};
    fill_frame(scene, scene::RadialGradient::centered({width / 2, height / 2}, radius, std::move(stops)), width,
               height);
}

namespace bg_kit {

namespace {

// The two gradient fills differ in `end` alone: (0, height) makes the colour depend on y, (width,
// height) runs it along the diagonal.
void two_fills(scene::Scene& scene, const scene::Color& first, const scene::Color& second, scene::Point end,
               double width, double height) {
    fill_frame(scene, first, width, height);
    fill_frame(scene, scene::LinearGradient{{0, 0}, end, {{0.0f, first}, {1.0f, second}}, scene::Extend::Pad},
               width, height);
}

}  // namespace

void fill_v_gradient(scene::Scene& scene, const scene::Color& top, const scene::Color& bottom, double width,
                     double height) {
    two_fills(scene, top, bottom, {0, height}, width, height);
}

void fill_diag_gradient(scene::Scene& scene, const scene::Color& first, const scene::Color& second, double width,
                        double height) {
    two_fills(scene, first, second, {width, height}, width, height);
}

void soft_dot(scene::Scene& scene, const scene::Color& color, double cx, double cy, double radius, double opacity) {
    if (!(radius > 0.3)) return;
    // Clamped before the halving below: an opacity of 1.6 gives stops of 1 and 0.5, not 1 and 0.8.
    const double a = num::clamp(opacity, 0.0, 1.0);
    const scene::ColorStop stops[] = {
        {0.0f, channels_at(color, qa(a))},
        {0.4f, channels_at(color, qa(a * 0.5))},
        {1.0f, channels_at(color, 0)},
    };
    radial_blob(scene, stops, cx, cy, radius);
}

}  // namespace bg_kit

}  // namespace component::backgrounds
