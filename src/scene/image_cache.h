// RGBA images turned into cairo surfaces, converted once per published
// buffer (a buffer never changes, so its identity is the key).
#pragma once

#include <cairo.h>

#include "scene/scene.h"

namespace scene {

// A new reference to a premultiplied ARGB32 surface holding `image`, or null
// when the image is empty or its buffer is too short. The caller destroys it.
cairo_surface_t* image_surface(const Image& image);

}  // namespace scene
