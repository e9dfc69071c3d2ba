// Sweep gradients, which cairo lacks, as computed pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/paint.h"

namespace scene {

// Premultiplied ARGB32 pixels of `g` for the device pixels of `box` (rows of
// box.width() words); `device_to_gradient` maps a pixel centre into gradient
// space. Each pixel depends only on its own position.
std::vector<uint32_t> sweep_pixels(const SweepGradient& g, const Affine& device_to_gradient, float alpha,
                                   PixelBox box);

}  // namespace scene
