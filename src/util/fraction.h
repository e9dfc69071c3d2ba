// Fractional parts, shared by the component families' kits: the part above
// the floor (always 0 <= f < 1, for wrapping phases and hashes) and the part
// after the integer (signed like x, for motions that mirror about zero).
#pragma once

#include <cmath>

namespace num {

inline double fract(double x) { return x - std::floor(x); }

inline double signed_fract(double x) { return x - std::trunc(x); }

}  // namespace num
