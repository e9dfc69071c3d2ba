// Where a gradient brush can paint anything. A glow is a radial gradient that
// fades to transparent at its outer circle, often filling a far larger shape
// (the whole frame): beyond that circle every pixel takes the transparent end
// colour, which leaves what lies beneath unchanged, so neither computing nor
// compositing those pixels changes the picture.
#pragma once

#include <optional>

#include "scene/blur_mask.h"
#include "scene/scene.h"

namespace scene {

// The end circle of `g` (brush space) when every point outside it lies at
// t > 1: its circles grow from the start circle to the end circle, each
// holding the one before. Nothing otherwise.
std::optional<Circle> radial_outer_circle(const RadialGradient& g);

// The pixels outside which `brush`, placed by `device_to_brush` at `alpha`,
// is fully transparent: for a radial gradient whose last colour is
// transparent beyond its outer circle, a box around that circle. Nothing when
// the brush may paint anywhere.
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

}  // namespace scene
