// Numeric helpers with the semantics the drawing and timing code is written
// against, which differ from C++'s defaults:
//   - float-to-integer conversion saturates at the target's bounds, NaN gives 0
//     (a raw cast is undefined behaviour out of range);
//   - min and max ignore a NaN operand and return the other one;
//   - rounding goes half away from zero;
//   - a clamp whose bounds cross does not fail (the upper bound wins);
//   - floats print as the shortest text that reads back to the same value.
// Use these everywhere instead of static_cast<int>(float), std::min/max on
// floats that may be NaN, and std::clamp.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace num {

// Saturating float-to-integer conversion, truncating toward zero. NaN gives 0.
template <std::integral I, std::floating_point F>
constexpr I sat(F x) {
    if (std::isnan(x)) return 0;
    if constexpr (std::numeric_limits<I>::digits <= std::numeric_limits<F>::digits) {
        // The bounds are exact in F (an int in a double): no need to widen,
        // which costs x87 work on the hot paths that convert every row.
        if (x <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
        if (x >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
        return static_cast<I>(x);
    }
    // Compare in long double so that the bounds of 64-bit types are exact.
    const long double v = x;
    if (v <= static_cast<long double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (v >= static_cast<long double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(x);
}

// Integer-to-integer conversion that saturates instead of wrapping.
template <std::integral To, std::integral From>
constexpr To sat_int(From x) {
    if (std::cmp_less(x, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
    if (std::cmp_greater(x, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    return static_cast<To>(x);
}

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3); NaN and infinities pass through.
template <std::floating_point F>
inline F round(F x) { return std::round(x); }

// round() then the saturating conversion: the usual "seconds to frames" step.
template <std::integral I, std::floating_point F>
inline I round_to(F x) { return sat<I>(std::round(x)); }

// NaN-ignoring minimum and maximum: when one operand is NaN the other wins;
// of two equal ones (+0 and -0) the second, as std::fmin and std::fmax give
// here. Written out because those compile to a call into the maths library,
// and these sit in per-row loops.
template <std::floating_point F>
constexpr F min(F a, F b) { return (b <= a || a != a) ? b : a; }
template <std::floating_point F>
constexpr F max(F a, F b) { return (a <= b || a != a) ? b : a; }
template <std::integral I>
constexpr I min(I a, I b) { return b < a ? b : a; }
template <std::integral I>
constexpr I max(I a, I b) { return a < b ? b : a; }

// Clamp that tolerates crossed bounds (lo > hi): the upper bound then wins.
// A NaN input stays NaN, as with a plain comparison clamp.
template <class T>
    requires std::is_arithmetic_v<T>
constexpr T clamp(T x, T lo, T hi) {
    if (x < lo) x = lo;
    if (x > hi) x = hi;
    return x;
}

// Shortest decimal text that reads back to the same value ("0.1", "1e+39",
// "120"). Non-finite values give "NaN", "inf" or "-inf"; JSON writers handle
// those themselves.
std::string shortest(float x);
std::string shortest(double x);

// Fixed notation with `decimals` digits after the point, rounding the exact
// binary value half away from zero ("{:.1}" of 0.25 -> "0.3"). Non-finite
// values give "NaN", "inf" or "-inf".
std::string fixed(double x, int decimals);

}  // namespace num
