// Quote pack: a lyric line presented as a pull quote for podcast clips and
// social cards: quotation marks, bars, a card outline, a ghosted echo, a
// pressed-in letterpress, a spotlight and an attribution rule.
#pragma once

#include <span>

#include "component/member.h"
#include "scene/scene.h"

namespace component::templates::pack_quote {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

// A pair of curly double quotation marks centred horizontally on x, their
// heads on the line y: filled commas or, unless `filled`, stroked rings
// without tails. A closing mark's commas hang their tails below their heads;
// an opening mark's are the same turned half round, tails rising, in the
// same box. A size
// below 0.1 (or NaN) counts as 0.1. The colour is used as given.
void draw_quote_mark(scene::Scene& scene, bool closing, bool filled, const scene::Color& colour, double x, double y,
                     double size);

}  // namespace component::templates::pack_quote
