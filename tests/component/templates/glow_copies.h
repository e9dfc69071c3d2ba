// A glow drawn as copies of the letters (a ring of them stepped round each
// letter, beneath it) is of the letters' look, not of the text: a copy is no
// letter still coming to full strength at rest, and its pen, off the
// letter's, is no place a word reaches.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "../ink_reader.h"

namespace template_test {

// How near its letter, in the letter's ems, a glow's copy stands.
inline constexpr double kGlowNear = 0.15;

// Whether glyph k of `g`, fainter than `lit`, is a copy of one of the text
// glyphs `text` (lit): of its font and id, drawn before it (beneath it) and
// within kGlowNear of its pen.
inline bool copy_beneath_a_letter(const std::vector<component::testing::ink::ShownGlyph>& g,
                                  const std::vector<std::size_t>& text, std::size_t k, double lit) {
    if (!(g[k].alpha < lit)) return false;
    for (const std::size_t t : text)
        if (t > k && g[t].id == g[k].id && g[t].font == g[k].font &&
            std::hypot(g[t].origin.x - g[k].origin.x, g[t].origin.y - g[k].origin.y) <= kGlowNear * g[t].em)
            return true;
    return false;
}

}  // namespace template_test
