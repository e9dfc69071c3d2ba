/*
 * Checks the numeric helpers against tables of inputs and hand-written results, covering
 * saturating conversion, rounding, min, max and clamp, and number-to-text output. The tests share
 * only the NaN and infinity constants, so they can run in any order. Ties, signed zeros, NaN and
 * out-of-range values get the most attention, since plain casts and comparisons go wrong there.
 */
#include "util/numeric.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Numeric, SaturatingConversion) {
    struct Case { double in; std::int32_t i32; std::uint32_t u32; std::uint8_t u8; };
    // Fractions are cut toward zero, so -1.9 gives -1 as a signed value and 0 as an unsigned one.
    // Past a type's range the nearest limit is expected, and NaN becomes 0.
    const Case cases[] = {
        {0.0, 0, 0, 0},
        {1.9, 1, 1, 1},
        {-1.9, -1, 0, 0},
        {255.5, 255, 255, 255},
        {256.0, 256, 256, 255},
        {kNaN, 0, 0, 0},
        {kInf, INT32_MAX, UINT32_MAX, 255},
        {-kInf, INT32_MIN, 0, 0},
        {1e20, INT32_MAX, UINT32_MAX, 255},
        {-1e20, INT32_MIN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num::sat<std::int32_t>(c.in), c.i32) << c.in;
        EXPECT_EQ(num::sat<std::uint32_t>(c.in), c.u32) << c.in;
        EXPECT_EQ(num::sat<std::uint8_t>(c.in), c.u8) << c.in;
    }
    EXPECT_EQ(num::sat<std::int64_t>(1e30), INT64_MAX);
    // This double is exactly 2^64, one past the largest 64-bit value, because UINT64_MAX itself
    // has no double; a bounds check that converts the limit to double must still saturate here.
    EXPECT_EQ(num::sat<std::uint64_t>(1.8446744073709552e19), UINT64_MAX);
    EXPECT_EQ(num::sat<std::int32_t>(std::nanf("")), 0);
    EXPECT_EQ(num::sat_int<std::uint8_t>(-5), 0);
    EXPECT_EQ(num::sat_int<std::uint8_t>(300), 255);
    EXPECT_EQ(num::sat_int<std::int32_t>(std::uint64_t{1} << 40), INT32_MAX);
}

TEST(Numeric, RoundsHalfAwayFromZero) {
    const std::pair<double, double> cases[] = {
        {0.5, 1.0}, {1.5, 2.0}, {2.5, 3.0}, {-0.5, -1.0}, {-2.5, -3.0}, {2.4999, 2.0}, {0.0, 0.0},
    };
    for (auto [in, out] : cases) EXPECT_EQ(num::round(in), out) << in;
    EXPECT_EQ(num::round_to<int>(2.5), 3);
    EXPECT_EQ(num::round_to<int>(kNaN), 0);
    // The tie goes up to 255, which still fits the byte.
    EXPECT_EQ(num::round_to<std::uint8_t>(254.5), 255);
    EXPECT_EQ(num::round(2.5f), 3.0f);
}

TEST(Numeric, MinMaxIgnoreNaN) {
    EXPECT_EQ(num::max(kNaN, 2.0), 2.0);
    EXPECT_EQ(num::max(2.0, kNaN), 2.0);
    EXPECT_EQ(num::min(kNaN, 2.0), 2.0);
    EXPECT_EQ(num::min(3.0, kNaN), 3.0);
    // With no number on either side there is nothing to prefer, so NaN comes back.
    EXPECT_TRUE(std::isnan(num::max(kNaN, kNaN)));
    EXPECT_EQ(num::max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(num::min(-1, 4), -1);
}

// The written-out min and max give what std::fmin and std::fmax give, so
// replacing one by the other changes no pixel. Of +0 and -0 the C library may
// return either (glibc gives the second, clang's built-in may not); the
// written-out ones always give the second.
TEST(Numeric, MinMaxAgreeWithTheLibrary) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, kNaN, inf, -inf};
    // NaN never equals itself, so a pair of NaNs needs its own test. Zeros match whatever their
    // signs, as the library's choice between them is not fixed.
    const auto same = [](double x, double y) {
        return (std::isnan(x) && std::isnan(y)) || (x == y && (x == 0 || std::signbit(x) == std::signbit(y)));
    };
    for (const double a : values)
        for (const double b : values) {
            SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
            EXPECT_TRUE(same(num::min(a, b), std::fmin(a, b)));
            EXPECT_TRUE(same(num::max(a, b), std::fmax(a, b)));
            const float fa = static_cast<float>(a), fb = static_cast<float>(b);
            EXPECT_TRUE(same(num::min(fa, fb), std::fmin(fa, fb)));
            EXPECT_TRUE(same(num::max(fa, fb), std::fmax(fa, fb)));
        }
    // The sign bit is read because 0.0 == -0.0 would let an equality check pass for either.
    EXPECT_TRUE(std::signbit(num::min(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(num::min(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(num::max(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(num::max(-0.0f, 0.0f)));
}

TEST(Numeric, ClampToleratesCrossedBounds) {
    EXPECT_EQ(num::clamp(5.0, 0.0, 1.0), 1.0);
    EXPECT_EQ(num::clamp(-5.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(num::clamp(0.5, 0.0, 1.0), 0.5);
    // Crossed: the upper bound wins, and nothing throws or asserts.
    EXPECT_EQ(num::clamp(5.0, 10.0, 2.0), 2.0);
    EXPECT_EQ(num::clamp(0.0, 10.0, 2.0), 2.0);
    EXPECT_EQ(num::clamp(7, 10, 2), 2);
    // Unlike min and max, clamp hands NaN on instead of replacing it with a bound.
    EXPECT_TRUE(std::isnan(num::clamp(kNaN, 0.0, 1.0)));
}

TEST(Numeric, ShortestText) {
    EXPECT_EQ(num::shortest(0.1), "0.1");
    EXPECT_EQ(num::shortest(0.1f), "0.1");
    // Widening 0.1f keeps the float's exact value, which as a double needs 17 digits to read back;
    // the argument's type therefore decides the text.
    EXPECT_EQ(num::shortest(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(num::shortest(120.0f), "120");
    EXPECT_EQ(num::shortest(1e39), "1e+39");
    EXPECT_EQ(num::shortest(-2.5), "-2.5");
    EXPECT_EQ(num::shortest(kNaN), "NaN");
    EXPECT_EQ(num::shortest(-kInf), "-inf");
}

TEST(Numeric, FixedRoundsHalfAwayFromZero) {
    struct Case { double in; int decimals; const char* out; };
    // 0.25, 0.125 and 2.5 are exact in binary, so they are true ties, which printf would normally
    // round to even (0.2, 0.12, 2). Rounding may also carry into a new digit, as 9.999 to 10.00.
    const Case cases[] = {
        {42.0, 1, "42.0"},   {0.25, 1, "0.3"},   {0.125, 2, "0.13"}, {2.5, 0, "3"},
        {3.5, 0, "4"},       {-2.5, 0, "-3"},    {99.95, 1, "100.0"}, {9.999, 2, "10.00"},
        {0.0, 0, "0"},       {42.4999, 0, "42"}, {100.0, 1, "100.0"}, {1e-9, 3, "0.000"},
        {kNaN, 1, "NaN"},    {kInf, 0, "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(num::fixed(c.in, c.decimals), c.out) << c.in;
}

}  // namespace
