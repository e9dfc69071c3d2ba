// A glyph's ink where it stands, and the letter a mark rides on.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "component/templates/kit/line_block.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// Glyph `g` of `block` at rest: its ink's box in frame pixels, none for a
// glyph without ink or an unreadable font.
std::optional<scene::Rect> glyph_ink(const LineBlock& block, const text::PlacedGlyph& g);

// The glyph whose motion glyph `i` shares: a mark without an advance of its
// own (a Thai tone mark, a Devanagari vowel sign, an Arabic vowel sign) rides
// on the letter it sits on: the one before it on its row, or, in a
// right-to-left script, the one after it under its ink; so that a letter
// moved on its own carries its marks along. Any other glyph is its own.
std::size_t carrier_of(std::span<const text::PlacedGlyph> glyphs, std::size_t i);

}  // namespace component::templates::kit
