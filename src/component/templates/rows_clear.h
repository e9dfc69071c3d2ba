// Wrapped rows kept apart for letters that move sideways. The layout sets
// rows so that a glyph's ink keeps clear of the ink right above and below
// it; a letter carried sideways (a jitter, a drift, an offset copy of the
// line) also meets the ink beside that: a tall mark or a stacked accent of
// the next row that sits, at rest, between two letters of this one.
#pragma once

#include <cstdint>

#include "component/templates/fit.h"
#include "text/text.h"

namespace component::templates::kit {

// How much further apart, in pixels, the rows of `layout` must be set so
// that no glyph's ink, moved up to `across` pixels either way, comes nearer
// than `gap` to the ink of a glyph in the next row. 0 when they clear.
double sideways_short_by(const text::Layout& layout, double gap, double across);

}  // namespace component::templates::kit
