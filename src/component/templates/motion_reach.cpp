#include "component/templates/motion_reach.h"

#include <cmath>
#include <numbers>

#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// A letter's extent about its baseline pivot, in ems: what a scale or a lean
// carries past its place.
constexpr double kAscent = 1.0;
constexpr double kDescent = 0.3;
constexpr double kHalfAdvance = 0.5;
// A mark has no advance of its own; letter spacing may give it a little.
// The narrowest letters (i, l, a full stop) take a fifth of an em or more.
constexpr double kMarkAdvance = 0.12;

float ems(double v) { return static_cast<float>(num::max(v, 0.0)); }

bool is_mark(const text::PlacedGlyph& g) { return !g.space && g.advance < kMarkAdvance * g.font_size; }

}  // namespace

Reach swing_reach(const LetterSwing& swing, double size) {
    const double em = num::max(size, 1.0);
    const double grow = num::max(swing.scale - 1, 0.0);
    const double lean = std::sin(num::min(std::fabs(swing.lean), std::numbers::pi / 2));
    const double up = std::fabs(swing.up) / em + grow * kAscent + lean * kHalfAdvance;
    const double down = std::fabs(swing.down) / em + grow * kDescent + lean * kHalfAdvance;
    return {ems(std::fabs(swing.across) / em + grow * kHalfAdvance + lean * kAscent), ems(num::max(up, down)),
            ems((up + down) / 2)};
}

double spring_peak(const anim::SpringConfig& spring) {
    if (spring.overshoot_clamping || !(spring.mass > 0) || !(spring.stiffness > 0)) return 1;
    const double zeta = spring.damping / (2 * std::sqrt(spring.stiffness * spring.mass));
    if (!(zeta < 1)) return 1;
    return 1 + std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
}

std::size_t carrier_of(std::span<const text::PlacedGlyph> glyphs, std::size_t i) {
    std::size_t base = i;
    while (base > 0 && base < glyphs.size() && is_mark(glyphs[base]) && glyphs[base - 1].row == glyphs[base].row)
        --base;
    return base;
}

}  // namespace component::templates::kit
