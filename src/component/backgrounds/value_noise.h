// Value noise over time, for levels that wander smoothly (faders, equaliser
// bars): element i's hash at each whole step of u, joined by straight lines.
#pragma once

#include <cmath>

#include "component/backgrounds/kit.h"

namespace component::backgrounds {

// cell_hash(i, floor(u)) blended straight to cell_hash(i, floor(u) + 1) by
// the fraction of u.
inline double value_noise(double i, double u) {
    const double k = std::floor(u);
    const double a = cell_hash(i, k);
    return a + (cell_hash(i, k + 1) - a) * (u - k);
}

}  // namespace component::backgrounds
