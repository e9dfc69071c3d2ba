// Full-frame blend layer: the layer the composition puts the background in
// over a backdrop, also used by components that blend over the frame.
#pragma once

#include "scene/scene.h"

namespace scene {

// Pushes a layer clipped to (0, 0)–(width, height) under the identity
// transform, compositing source-over with mix mode `mix` at `opacity`
// clamped into 0..1 (NaN gives 0). The caller draws into it and pops it.
void push_blend(Scene& scene, Mix mix, float opacity, double width, double height);

}  // namespace scene
