// Marks drawn beside a line's rows (an underline, a progress tick, a rule, a
// bracket's arm, a stamp's bar, a ball bouncing on the letters, a cursor)
// are placed by each member from the em box of its rows or the advances of
// its letters. Ink does not keep to them: stacked accents and tone marks
// above, vowel signs, nuktas and descenders below, swashes beside reach
// past, and a mark painted over them hides part of a letter.
// These helpers move such a mark only as far as it must to keep clear of the
// ink it stands beside; a mark already clear stays exactly where it was.
//
//   const auto ink = kit::ink_across(block, glyphs, {left, right});
//   const double y = kit::below_ink(wanted_y, thickness / 2, ink, kit::ink_clearance(size));
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/kit.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// The least room a mark keeps from the ink it was moved off, in pixels, for
// a line set at `size`.
double ink_clearance(double size);

// The box of the ink of those glyphs of `block`, at rest, whose ink meets
// `across` (frame x, ends included); none when no glyph's ink does.
std::optional<scene::Rect> ink_across(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                      Span across);

// The box of the ink of those glyphs of `block`, at rest, that sit on row
// `row` (a row's typed letters, its last word); none when none of them has ink.
std::optional<scene::Rect> row_ink(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                   std::uint32_t row);

// The middle line of a mark reaching `half` above and below it, wanted at
// `mid` below `ink`: `mid` where the mark's top keeps `clearance` below the
// ink's bottom (or there is no ink), else lowered until it does.
double below_ink(double mid, double half, const std::optional<scene::Rect>& ink, double clearance);

// The same for a mark above `ink`: `mid` where the mark's bottom keeps
// `clearance` above the ink's top, else raised until it does.
double above_ink(double mid, double half, const std::optional<scene::Rect>& ink, double clearance);

// The left edge of a mark wanted at `left` beside `ink`, to its right (a
// cursor after the letters typed so far): `left` where the ink ends
// `clearance` before it (or there is none), else moved right until it does.
double right_of_ink(double left, const std::optional<scene::Rect>& ink, double clearance);

}  // namespace component::templates::kit
