/*
 * Pins a damped spring that runs from 0 at release towards 1, read by frame number and frame rate.
 * The settle count links the tests: an optional duration rescales time so that this count lands on
 * the duration, and the expected values of stretched springs follow from it. The cases cover
 * worked values, both ends of the curve, damping on either side of critical, clamping, bad input
 * and independence from earlier calls.
 */
#include "anim/spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

using anim::spring;
using anim::SpringConfig;

constexpr SpringConfig kPop{1, 16, 150, false};
constexpr SpringConfig kLabel{1, 20, 140, false};

TEST(Spring, SettleCountsMatchTheWorkedValues) {
    struct Case {
        SpringConfig config;
        double fps;
        std::int64_t frames;
    };
    // Counts do not scale with the frame rate: kLabel needs 12 frames at 30 fps (0.4 s) but 14 at
    // 24 fps (0.58 s), so a count cannot be converted from one rate to another.
    const Case cases[] = {
        {kPop, 30, 17}, {kPop, 24, 14}, {kPop, 60, 34}, {kLabel, 30, 12}, {kLabel, 24, 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(anim::detail::spring_settle_frames(c.config, c.fps), c.frames) << c.fps;
}

// kLabel settles in 12 frames at 30 fps, so a duration of 14 reads frame f at 12f/14: frame 7
// gives the plain curve's frame 6, and frame 14 its frame 12.
TEST(Spring, StretchedLabelSpringHitsTheWorkedValues) {
    EXPECT_EQ(spring(kLabel, 0, 30, 14.0), 0.0);
    EXPECT_NEAR(spring(kLabel, 1, 30, 14.0), 0.047, 0.0005);
    EXPECT_NEAR(spring(kLabel, 7, 30, 14.0), 0.755, 0.0005);
    EXPECT_NEAR(spring(kLabel, 14, 30, 14.0), 0.998, 0.0005);
}

TEST(Spring, RestsAtZeroUntilReleaseAndReachesExactlyOne) {
    const SpringConfig clamped{1, 16, 150, true};
    for (auto config : {kPop, clamped, kLabel}) {
        for (auto duration : {std::optional<double>{}, std::optional<double>{10.0}}) {
            EXPECT_EQ(spring(config, 0, 30, duration), 0.0);
            EXPECT_EQ(spring(config, -0.5, 30, duration), 0.0);
            EXPECT_EQ(spring(config, -1000, 30, duration), 0.0);
            EXPECT_EQ(spring(config, 100000, 30, duration), 1.0);
        }
    }
    // Flat start: x ≈ ω0²τ²/2 for small τ.
    const double tau = 0.001;
    EXPECT_NEAR(spring(kPop, tau * 30, 30), 150 * tau * tau / 2, 1e-6);
}

TEST(Spring, DurationZeroOrEqualToSettleCountLeavesCurveUnchanged) {
    for (double frame : {1.0, 3.5, 9.0, 20.0}) {
        const double plain = spring(kPop, frame, 30);
        EXPECT_EQ(spring(kPop, frame, 30, 0.0), plain);
        EXPECT_DOUBLE_EQ(spring(kPop, frame, 30, 17.0), plain);
    }
    // Twice the settle count runs the curve at half speed.
    EXPECT_DOUBLE_EQ(spring(kPop, 10, 30, 34.0), spring(kPop, 5, 30));
}

// The overshoot is exp(-πζ/√(1-ζ²)) ≈ 0.067 for ζ = 16/(2√150) ≈ 0.65. Squeezed from 17 frames
// into 10, the curve peaks near frame 6 and falls below 1 again just past frame 10, so the sweep
// must run beyond the duration to see the dip.
TEST(Spring, UnderDampedOvershootsAndClampingCutsIt) {
    const SpringConfig clamped{1, 16, 150, true};
    double peak = 0;
    bool dipped_after_peak = false;
    for (int i = 0; i <= 400; ++i) {
        const double frame = i * 0.05;
        const double free = spring(kPop, frame, 30, 10.0);
        const double cut = spring(clamped, frame, 30, 10.0);
        peak = std::max(peak, free);
        if (free > 1.0) {
            EXPECT_EQ(cut, 1.0) << frame;
        } else {
            EXPECT_EQ(cut, std::max(free, 0.0)) << frame;
            if (peak > 1.0 && free < 1.0) dipped_after_peak = true;
        }
    }
    EXPECT_NEAR(peak, 1.067, 0.002);
    EXPECT_TRUE(dipped_after_peak);
}

TEST(Spring, OverDampedFollowsTheCriticalCurve) {
    // 2√(stiffness·mass) is critical damping. Three times as much must give the same curve, so a
    // ratio above 1 acts as 1, in the settle count too, as the stretched pair shows.
    const double critical = 2 * std::sqrt(150.0);
    const SpringConfig at_critical{1, critical, 150, false};
    const SpringConfig beyond{1, critical * 3, 150, false};
    for (double frame : {0.0, 1.0, 4.0, 12.0, 40.0}) {
        EXPECT_DOUBLE_EQ(spring(beyond, frame, 30), spring(at_critical, frame, 30)) << frame;
        EXPECT_DOUBLE_EQ(spring(beyond, frame, 30, 8.0), spring(at_critical, frame, 30, 8.0)) << frame;
    }
}

TEST(Spring, BadSettingsFlowOutUnlessClamped) {
    const SpringConfig massless{0, 10, 100, false};
    const SpringConfig massless_clamped{0, 10, 100, true};
    EXPECT_FALSE(std::isfinite(spring(massless, 5, 30)));
    EXPECT_EQ(spring(massless_clamped, 5, 30), 1.0);
    EXPECT_TRUE(std::isnan(spring(kPop, std::numeric_limits<double>::quiet_NaN(), 30)));
}

}  // namespace

// A stretched spring's value depends on its own settings only, whatever was
// stretched before it on the same thread: springs that differ in one setting
// (and so settle on another frame) asked for in turn, each against its value
// on a thread that asked for nothing else.
TEST(Spring, StretchedValueIgnoresTheSpringsAskedBefore) {
    struct Case {
        SpringConfig config;
        double fps;
    };
    const Case cases[] = {
        {kPop, 30}, {kPop, 60}, {{1, 30, 150, false}, 30}, {{1, 16, 400, false}, 30}, {{3, 16, 150, false}, 30},
    };
    constexpr double kFrame = 6, kDuration = 14;
    // Each new thread starts with fresh thread-local state, which gives a reference value free of
    // history; the join comes before the value is read.
    std::vector<double> alone;
    for (const Case& c : cases) {
        double value = 0;
        std::thread([&] { value = spring(c.config, kFrame, c.fps, kDuration); }).join();
        alone.push_back(value);
    }
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(spring(cases[i].config, kFrame, cases[i].fps, kDuration), alone[i]) << i << " round " << round;
    // Their settle counts differ, so that a value kept for the wrong spring shows.
    for (std::size_t i = 1; i < std::size(cases); ++i)
        EXPECT_NE(anim::detail::spring_settle_frames(cases[i].config, cases[i].fps),
                  anim::detail::spring_settle_frames(cases[0].config, cases[0].fps))
            << i;
}
