// Drawing a layout into a frame's scene in one colour.
#pragma once

#include "scene/scene.h"
#include "text/layout.h"
#include "text/shared_layout.h"

namespace text {

// One glyph-run command per run of every line: the whole text under
// `transform`, a solid `color` (sRGB, not premultiplied) at full brush opacity,
// hinting on, non-zero fill. An empty layout draws nothing.
void draw(scene::Scene& scene, const Layout& layout, const scene::Affine& transform, const scene::Color& color);

// The same, for a frame whose recording culls glyphs to `visible` (device
// pixels; scene/glyph_cull.h): lines, runs and spans of glyphs that cannot
// reach it are passed over without being read, a few glyphs that cannot
// show may still be drawn, and the recording after culling is exactly the
// one `draw` makes. A very long line then costs what shows.
void draw_within(scene::Scene& scene, const SharedLayout& layout, const scene::Affine& transform,
                 const scene::Color& color, const scene::Rect& visible);
// A plain layout would be copied into a shared one on every call.
void draw_within(scene::Scene&, const Layout&, const scene::Affine&, const scene::Color&, const scene::Rect&) = delete;

// Normalised variation coordinates in the scene's form (-1..1).
std::vector<float> normalized_coords(const std::vector<std::int16_t>& coords);

}  // namespace text
