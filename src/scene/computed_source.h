// Gradients and images computed in device space. Each pixel depends only on
// its own position, which keeps band replay identical to whole-frame replay
// (cairo's own transformed sources are placed relative to the centre of each
// operation's extents, which a band boundary moves). Sweep gradients, which
// cairo lacks, come from here too.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/scene.h"

namespace scene {

// Premultiplied ARGB32 words for the pixels of `box` (rows of box.width()
// words). `device_to_brush` maps a pixel centre into gradient space; `alpha`
// multiplies the stops' alphas. Empty when the gradient paints nothing.
std::vector<uint32_t> gradient_pixels(const LinearGradient& g, const Affine& device_to_brush, double alpha, PixelBox box);
std::vector<uint32_t> gradient_pixels(const RadialGradient& g, const Affine& device_to_brush, double alpha, PixelBox box);
std::vector<uint32_t> gradient_pixels(const SweepGradient& g, const Affine& device_to_brush, double alpha, PixelBox box);

// An image resampled for the pixels of `box`: bilinear, averaged over the
// footprint when shrunk, edges padded; premultiplied `pixels` (width x height
// words) scaled by `alpha`.
std::vector<uint32_t> image_pixels(const uint32_t* pixels, uint32_t width, uint32_t height,
                                   const Affine& device_to_image, double alpha, PixelBox box);

}  // namespace scene
