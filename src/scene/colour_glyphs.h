// Colour glyphs: an emoji font's pictures, which keep their own colours
// whatever the run's brush, and take only its opacity.
#pragma once

#include <cairo.h>

#include "scene/blur_mask.h"
#include "scene/scene.h"

namespace scene {

// Whether some glyph of `run` is drawn as a picture rather than an outline.
bool has_colour_glyphs(const GlyphRun& run);

// Paints the pictures of `run`'s colour glyphs onto `cr`, at the opacity of
// the run and its brush; only those that come near `clip` (device pixels)
// when one is given.
void draw_colour_glyphs(cairo_t* cr, const GlyphRun& run, const PixelBox* clip = nullptr);

}  // namespace scene
