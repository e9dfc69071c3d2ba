// The box a line's words take, for devices drawn about them (a frame, a card,
// a glow, a bracket). The line's block is as wide as the width the line was
// broken at: a device drawn about it would put a short line in a frame
// spanning the safe area.
#pragma once

#include <span>

#include "component/templates/kit/kit.h"
#include "scene/scene.h"
#include "text/text.h"

namespace component::templates::kit {

// The words' ink across (`ink_extent`: less the white space hanging past a
// wrapped row's end) and the block's rows down; the block's own box for a
// line without such glyphs.
scene::Rect words_box(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs);
// The same from the block's own glyphs.
scene::Rect words_box(const LineBlock& block);

}  // namespace component::templates::kit
