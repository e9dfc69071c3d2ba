// Gradients and images computed in device space. Each pixel depends only on
// its own position, which keeps band replay identical to whole-frame replay
// (cairo's own transformed sources are placed relative to the centre of each
// operation's extents, which a band boundary moves). Sweep gradients, which
// cairo lacks, come from here too.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/replay_path.h"
#include "scene/scene.h"

namespace scene {

// Where computed pixels go: premultiplied ARGB32 words for the pixels of
// `box`, rows `stride` words apart.
struct PixelTarget {
    uint32_t* data;
    size_t stride;
    PixelBox box;
};

// A gradient at each pixel centre; `device_to_brush` maps device space into
// gradient space and `alpha` multiplies the stops' alphas. False (nothing
// written) when the gradient paints nothing.
bool gradient_pixels(const LinearGradient& g, const Affine& device_to_brush, double alpha, const PixelTarget& out);
bool gradient_pixels(const RadialGradient& g, const Affine& device_to_brush, double alpha, const PixelTarget& out,
                     ReplayPath path = ReplayPath::Fast);
bool gradient_pixels(const SweepGradient& g, const Affine& device_to_brush, double alpha, const PixelTarget& out);

// An image resampled at each pixel: bilinear, averaged over the footprint
// when shrunk, edges padded; premultiplied `pixels` (width x height words)
// scaled by `alpha`.
void image_pixels(const uint32_t* pixels, uint32_t width, uint32_t height, const Affine& device_to_image,
                  double alpha, const PixelTarget& out);

}  // namespace scene
