// Where a gradient brush can paint anything. A glow is a radial gradient that
// fades to transparent some way out (often well before its end circle) and
// fills a far larger shape (the whole frame); a vignette is transparent up to
// some way out. Where the ramp is transparent every pixel leaves what lies
// beneath unchanged, so neither computing nor compositing those pixels
// changes the picture.
#pragma once

#include <optional>

#include "scene/blur_mask.h"
#include "scene/gradient_ramp.h"
#include "scene/scene.h"

namespace scene {

// The circle of `g` at position t (brush space) when every point outside it
// lies at a larger t and every point inside at a smaller one: the circles
// grow from the start circle to the end circle, each holding the one before.
// Nothing otherwise.
std::optional<Circle> radial_circle_at(const RadialGradient& g, double t);

// Where a radial gradient drawn with `ramp` is transparent, from the ramp's
// transparent tail and head: nothing paints outside `outer` nor inside
// `inner`. The circles allow for the rounding of positions to ramp entries.
struct RadialClear {
    bool nothing = false;         // the ramp is transparent throughout
    std::optional<Circle> outer;  // none when the tail paints, or the circles are not nested
    std::optional<Circle> inner;  // none when the head paints, or the circles are not nested
};
RadialClear radial_clear(const RadialGradient& g, const GradientRamp& ramp);

// The pixels outside which `brush`, placed by `device_to_brush` at `alpha`,
// is fully transparent: for a radial gradient with a transparent tail, a box
// around the circle where the tail starts (empty when nothing paints).
// Nothing when the brush may paint anywhere.
std::optional<PixelBox> brush_reach(const Brush& brush, const Affine& device_to_brush, double alpha);

// Device-space distance that one device pixel can reach in brush space under
// `device_to_brush` (a bound on the map's stretch).
double pixel_reach(const Affine& device_to_brush);

// The columns [x0, x1) of device row `y` whose pixel centres may lie within
// `circle` (brush space, under `device_to_brush`), widened by one pixel's
// reach; an empty span (x0 == x1) when none can.
struct Span {
    int x0 = 0, x1 = 0;
};
Span circle_span(const Circle& circle, const Affine& device_to_brush, int y);

// The columns of device row `y` whose pixel centres lie inside `circle` by
// more than one pixel's reach; an empty span when there are none.
Span inner_span(const Circle& circle, const Affine& device_to_brush, int y);

}  // namespace scene
