// The room letters that move past their place take, in the terms of the
// layout's `Reach` (fit.h): a member states the most its motion carries a
// letter, and the layout keeps that room inside the safe area.
//
//   const double peak = kit::spring_peak(kSpring);
//   look.reach = kit::swing_reach({.across = drift * peak, .up = lift, .down = lift}, size);
#pragma once

#include <cstddef>
#include <span>

#include "anim/spring.h"
#include "component/templates/fit.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// The most a letter moves from its place: in pixels across (either way), up
// and down, grown by a factor about its baseline, and leaned either way by an
// angle in radians about a point on it.
struct LetterSwing {
    double across = 0;
    double up = 0;
    double down = 0;
    double scale = 1;
    double lean = 0;
};

// That room in ems of `size`, the size the line is asked at. A growing letter
// reaches its own ascent further up and its half advance further across; the
// rows are set apart by what one row swings down and the next swings up.
Reach swing_reach(const LetterSwing& swing, double size);

// The furthest a spring released from rest towards 1 carries: 1 plus its
// first overshoot (1 for a spring damped enough not to overshoot, or clamped).
double spring_peak(const anim::SpringConfig& spring);

// The glyph whose motion glyph `i` shares: a mark without an advance of its
// own (a Thai tone mark, a Devanagari vowel sign) rides on the letter before
// it on its row, so that a letter moved on its own carries its marks along.
// Any other glyph is its own.
std::size_t carrier_of(std::span<const text::PlacedGlyph> glyphs, std::size_t i);

}  // namespace component::templates::kit
