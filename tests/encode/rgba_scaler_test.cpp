/*
 * Checks the conversion of RGBA frames into separate Y, U and V planes. picture paints regions of
 * known colours, and the first test converts it and samples points well inside each region. The
 * second test covers the sizes that create refuses and a buffer whose length does not fit the
 * scaler's size.
 */
#include "encode/rgba_scaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

using encode::RgbaScaler;

// Left half red, right half blue, a white bottom row: planes and rows that
// land in the wrong place show.
std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h) {
    // Four bytes a pixel. Widening w first keeps the whole product out of 32-bit arithmetic.
    std::vector<std::uint8_t> px(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::array<std::uint8_t, 4> c = x < w / 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                      : std::array<std::uint8_t, 4>{0, 0, 255, 255};
            // The last row replaces both halves, so a lost or shifted row shows up as red or blue
            // luma where white is expected.
            if (y == h - 1) c = {255, 255, 255, 255};
            std::copy(c.begin(), c.end(), px.begin() + (std::size_t{y} * w + x) * 4);
        }
    return px;
}

TEST(RgbaScalerTest, GivesTightBt601LimitedRangePlanes) {
    // 90 is no multiple of the frames' row alignment.
    const std::uint32_t w = 90, h = 20;
    auto scaler = RgbaScaler::create(w, h);
    ASSERT_TRUE(scaler) << scaler.error().full();
    const auto planes = scaler->convert(picture(w, h));
    ASSERT_TRUE(planes) << planes.error().full();
    // Tight means no padding after a row: 90 x 20 gives 1,800 luma bytes, and each chroma plane
    // has 45 x 10 = 450.
    ASSERT_EQ(planes->y.size(), std::size_t{w} * h);
    ASSERT_EQ(planes->u.size(), std::size_t{w / 2} * (h / 2));
    ASSERT_EQ(planes->v.size(), planes->u.size());
    // Two steps either way leave room for rounding in the conversion.
    const auto near = [](int got, int want) { return std::abs(got - want) <= 2; };
    // BT.601 at limited range: red (82, 90, 240), blue (41, 240, 110), white (235, 128, 128).
    EXPECT_PRED2(near, planes->y[std::size_t{3} * w + 5], 82);
    EXPECT_PRED2(near, planes->y[std::size_t{3} * w + w - 5], 41);
    EXPECT_PRED2(near, planes->y[std::size_t{h - 1} * w + 5], 235);
    // A chroma row is 45 samples wide, so this is index 2 x 45 + 3 = 93, inside the red half. The
    // blue samples below sit at column 42, away from the colour edge, where neighbouring pixels
    // could blend.
    EXPECT_PRED2(near, planes->u[std::size_t{2} * (w / 2) + 3], 90);
    EXPECT_PRED2(near, planes->v[std::size_t{2} * (w / 2) + 3], 240);
    EXPECT_PRED2(near, planes->u[std::size_t{2} * (w / 2) + w / 2 - 3], 240);
    EXPECT_PRED2(near, planes->v[std::size_t{2} * (w / 2) + w / 2 - 3], 110);
}

TEST(RgbaScalerTest, RefusesOddSizesAndWrongLengths) {
    // An odd width, an odd height, and a zero width, which is even but refused all the same.
    for (const auto& [w, h] : {std::pair{63u, 20u}, std::pair{64u, 21u}, std::pair{0u, 20u}}) {
        EXPECT_FALSE(RgbaScaler::supports_size(w, h));
        const auto s = RgbaScaler::create(w, h);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().full(), "the frame conversion needs an even size, got " + std::to_string(w) + "x" +
                                        std::to_string(h));
    }
    auto scaler = RgbaScaler::create(8, 8);
    ASSERT_TRUE(scaler);
    // One byte short of the 8 x 8 x 4 = 256 that the scaler expects.
    const auto r = scaler->convert(std::vector<std::uint8_t>(8 * 8 * 4 - 1));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "frame size mismatch: got 255, expected 256");
}

}  // namespace
