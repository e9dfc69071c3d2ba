// Blurred rounded rectangles against a numerically blurred sharp shape.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render_helpers.h"
#include "scene/blur_mask.h"

namespace scene {
namespace {

using testing::kId;
using testing::render;
using testing::same_pixels;

// Coverage of the shape convolved with a Gaussian by direct integration in
// shape space: the shape cut into rows 1/64 unit high, each row's span
// integrated across x exactly, the rows summed with their Gaussian weights.
// Sampled at the pixel centres of a w x h device grid placed by `t`.
std::vector<double> numeric_blur(const Rect& r, double k, double sigma, const Affine& t, int w, int h) {
    // A radius cannot exceed half the shorter side: 50 on a 16 x 8 rectangle becomes 4.
    k = std::min(k, std::min(r.width(), r.height()) / 2);
    const double dy = 1.0 / 64;
    struct Row {
        double y, l, r;
    };
    std::vector<Row> rows;
    // Rows are sampled at their middles, which keeps the error of the sum small. A shape 14 units
    // high gives 896 rows.
    for (double y = r.y0 + dy / 2; y < r.y1; y += dy) {
        // This is the height of the nearest corner centre. Between the corners it equals y, so the
        // inset below comes out as 0.
        const double cy = std::clamp(y, r.y0 + k, r.y1 - k);
        // With k = 5, a row 1 unit below the top is 4 from the corner centre, so the inset is 5 -
        // sqrt(25 - 16) = 2. The max keeps rounding from handing sqrt a negative number.
        const double inset = k - std::sqrt(std::max(0.0, k * k - (y - cy) * (y - cy)));
        rows.push_back({y, r.x0 + inset, r.x1 - inset});
    }
    // The cumulative normal distribution; the difference of two values is the exact Gaussian
    // weight of a row's span.
    auto phi = [](double z) { return 0.5 * (1 + std::erf(z / std::numbers::sqrt2)); };
    // Pixel centres are taken back into shape space, so sigma is measured in the shape's units and
    // a scaling transform stretches the blur with it. The transform must be invertible.
    const Affine inv = t.invert();
    std::vector<double> out(static_cast<size_t>(w) * h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const Point p = inv.apply({px + 0.5, py + 0.5});
            double sum = 0;
            for (const Row& row : rows) {
                const double g = std::exp(-0.5 * std::pow((row.y - p.y) / sigma, 2)) / (sigma * std::sqrt(2 * std::numbers::pi));
                sum += g * dy * (phi((row.r - p.x) / sigma) - phi((row.l - p.x) / sigma));
            }
            out[static_cast<size_t>(py) * w + px] = sum;
        }
    return out;
}

// Compares the largest single error, not the average, so one bad pixel fails the case. The mask is
// read as w * h bytes, row by row without padding, in the same order as the reference.
void expect_mask_matches(const Affine& t, const Rect& r, double k, double sigma, int w, int h, double tol) {
    const PixelBox box{0, 0, w, h};
    const std::vector<uint8_t> mask = blurred_rrect_mask(t, r, k, sigma, box);
    const std::vector<double> want = numeric_blur(r, k, sigma, t, w, h);
    double worst = 0;
    for (size_t i = 0; i < mask.size(); ++i) worst = std::max(worst, std::fabs(mask[i] / 255.0 - want[i]));
    EXPECT_LT(worst, tol);
}

TEST(SceneBlurMask, MatchesANumericallyBlurredRoundedRect) {
    struct Case {
        const char* name;
        Affine t;
        Rect r;
        double radius, sigma;
        double tol;
    };
    // Tolerances are in 8-bit steps: 2.5 / 255 allows two and a half of them. A small deviation
    // and the coarse grid get 3.
    const std::vector<Case> cases = {
        {"sharp corners", kId, {10, 8, 30, 22}, 0, 2, 2.5 / 255},
        {"rounded", kId, {10, 8, 30, 22}, 5, 2.5, 2.5 / 255},
        {"radius clamped to half the side", kId, {12, 12, 28, 20}, 50, 1.5, 2.5 / 255},
        {"small deviation", kId, {10, 8, 30, 22}, 6, 0.6, 3.0 / 255},
        {"scaled", Affine::translate(4, 2) * Affine::scale(1.5, 0.75), {4, 6, 20, 30}, 4, 2, 2.5 / 255},
        {"rotated", Affine::rotate_about(0.5, {20, 15}), {10, 8, 30, 22}, 4, 2, 2.5 / 255},
        {"coarse grid for a large deviation", kId, {12, 10, 28, 20}, 3, 7, 3.0 / 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_mask_matches(c.t, c.r, c.radius, c.sigma, 40, 30, c.tol);
    }
}

TEST(SceneBlurMask, BoundsHoldTheVisibleCoverage) {
    // The numbers fit a margin of four deviations, 8 units, rounded outwards. The shifted sides
    // 10.5 and 20.5 give 2.5 and 28.5, so 2 and 29; the top and bottom give exactly 2 and 38.
    const PixelBox b = blurred_rrect_bounds(Affine::translate(0.5, 0), {10, 10, 20, 30}, 2);
    EXPECT_EQ(b.x0, 2);
    EXPECT_EQ(b.y0, 2);
    EXPECT_EQ(b.x1, 29);
    EXPECT_EQ(b.y1, 38);
    // Beyond the bounds the coverage is below half an 8-bit step.
    EXPECT_LT(blurred_rrect_coverage({10, 10, 20, 30}, 0, 2, {1.5, 20}), 0.5 / 255);
}

TEST(SceneBlurMask, ReplayPaintsTheColourThroughTheMask) {
    Scene s;
    s.draw_blurred_rounded_rect(kId, {8, 8, 24, 24}, Color{0, 0, 1, 1}, 4, 2);
    const ImageSurface img = render(s);
    // Pixel 16 has its centre at 16.5, so the coverage is asked for there. Blue over white lowers
    // red to 1 - coverage and leaves blue at 255.
    const double centre = blurred_rrect_coverage({8, 8, 24, 24}, 4, 2, {16.5, 16.5});
    const double edge = blurred_rrect_coverage({8, 8, 24, 24}, 4, 2, {8.5, 16.5});
    EXPECT_NEAR(img.pixel(16, 16).r / 255.0, 1 - centre, 2.0 / 255);
    EXPECT_NEAR(img.pixel(8, 16).r / 255.0, 1 - edge, 2.0 / 255);
    EXPECT_EQ(img.pixel(8, 16).b, 255);
    // The pixel's centre is half a unit inside the edge, a quarter of a deviation, so the coverage
    // is near 0.6 and not exactly one half.
    EXPECT_NEAR(edge, 0.5, 0.1);
}

// The plain rounded rectangle is the reference, and it must match pixel for pixel, since a
// deviation of 0 has no Gaussian to divide by.
TEST(SceneBlurMask, ZeroOrNegativeDeviationDrawsTheSharpShape) {
    for (double dev : {0.0, -3.0}) {
        Scene blurred, sharp;
        blurred.draw_blurred_rounded_rect(Affine::translate(1, 2), {4, 4, 24, 20}, Color{0, 1, 0, 1}, 5, dev);
        sharp.fill(FillRule::NonZero, Affine::translate(1, 2), Color{0, 1, 0, 1}, std::nullopt,
                   RoundedRect::make({4, 4, 24, 20}, 5));
        EXPECT_TRUE(same_pixels(render(blurred), render(sharp)));
    }
}

TEST(SceneBlurMask, LargeDeviationStaysSmoothAcrossTheCoarseGrid) {
    // Neighbouring pixels of a deviation-40 blur never jump by more than a step or two.
    const PixelBox box{0, 0, 120, 10};
    const std::vector<uint8_t> m = blurred_rrect_mask(kId, {40, -100, 80, 100}, 0, 40, box);
    // The first 120 bytes are the mask's top row, so this walks across the blur from left to
    // right.
    for (int x = 1; x < 120; ++x) EXPECT_LE(std::abs(m[x] - m[x - 1]), 2) << x;
    // The middle of the shape peaks at only about 0.38, because a side of 40 is just one deviation
    // wide.
    EXPECT_NEAR(m[60] / 255.0, blurred_rrect_coverage({40, -100, 80, 100}, 0, 40, {60.5, 0.5}), 1.5 / 255);
}

}  // namespace
}  // namespace scene
