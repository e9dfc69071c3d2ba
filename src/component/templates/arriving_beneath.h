// Letters on their way in drawn beneath the letters already read: a letter
// posed fainter than kReadOpacity (still arriving, or leaving) is drawn
// before every letter shown at kReadOpacity or more, so that where it passes
// over a letter that is read it lies under it rather than veiling it.
#pragma once

#include <span>

#include "component/templates/kit.h"
#include "component/templates/motion_room.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// `draw_posed`, the faint poses first: each glyph of `glyphs` that shows in
// its pose of `poses` (the first copy's), in `colour` at the pose's opacity.
void draw_arriving_beneath(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                           std::span<const GlyphPose> poses, const scene::Color& colour);

}  // namespace component::templates::kit
