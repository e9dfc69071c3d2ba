// Drawing a layout into a frame's scene in one colour.
#pragma once

#include "scene/scene.h"
#include "text/layout.h"

namespace text {

// One glyph-run command per run of every line: the whole text under
// `transform`, a solid `color` (sRGB, not premultiplied) at full brush opacity,
// hinting on, non-zero fill. An empty layout draws nothing.
void draw(scene::Scene& scene, const Layout& layout, const scene::Affine& transform, const scene::Color& color);

// Normalised variation coordinates in the scene's form (-1..1).
std::vector<float> normalized_coords(const std::vector<std::int16_t>& coords);

}  // namespace text
