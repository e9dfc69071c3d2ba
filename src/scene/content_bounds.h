// Device pixels that a layer's commands can touch. A layer whose blend leaves
// the backdrop as it is wherever the layer is transparent (source-over and
// the mix modes) needs a surface no larger than its content: a full-frame
// light layer holding a few glows composites only around the glows.
#pragma once

#include <optional>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/scene.h"

namespace scene {

// Whether compositing a fully transparent layer with `blend` leaves every
// pixel beneath unchanged.
bool transparent_keeps_backdrop(BlendMode blend);

// For each PushLayer of `commands`, at its index, the device pixels its
// content can touch (possibly none); nothing when they cannot be bounded
// (glyphs, numbers out of range) and at every other index. Commands are
// placed by their own transforms in device space. Conservative: curves by
// their control points, strokes widened by their longest miter or square
// cap, a nested layer by its clip. One pass over the scene.
std::vector<std::optional<PixelBox>> layer_contents(const std::vector<Command>& commands);

// The box holding a shape's points (curves by their control points), in its
// own units.
Rect shape_bounds(const Shape& shape);
// How far a stroke reaches beyond its path, in units of half its width.
double stroke_reach(const Stroke& s);

}  // namespace scene
