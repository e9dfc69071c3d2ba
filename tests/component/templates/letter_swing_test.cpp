// The room a member's moving letters need past their rows, from the numbers
// of the motion itself.
#include "component/templates/letter_swing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "anim/spring.h"
#include "component/templates/kit.h"

namespace {

namespace kit = component::templates::kit;

TEST(LetterSwing, AMoveReachesAsFarAsItMoves) {
    const kit::Reach still = kit::letter_reach({});
    EXPECT_FLOAT_EQ(still.across, 0);
    EXPECT_FLOAT_EQ(still.down, 0);
    EXPECT_FLOAT_EQ(still.between, 0);
    // Up or down by dy: neighbouring rows swing towards each other by twice that.
    const kit::Reach moved = kit::letter_reach({.dx = 0.2, .dy = 0.3});
    EXPECT_FLOAT_EQ(moved.across, 0.2f);
    EXPECT_FLOAT_EQ(moved.down, 0.3f);
    EXPECT_FLOAT_EQ(moved.between, 0.3f);
}

TEST(LetterSwing, ScalesAndTurnsReachFromTheLettersInk) {
    // Grown on its baseline, a letter reaches up further than down.
    const kit::Reach grown = kit::letter_reach({.sx = 1.5, .sy = 1.5});
    EXPECT_GT(grown.across, 0);
    EXPECT_GT(grown.down, grown.between);
    EXPECT_GT(grown.between, 0);
    // Shrinking reaches nowhere.
    const kit::Reach shrunk = kit::letter_reach({.sx = 0.5, .sy = 0.5});
    EXPECT_FLOAT_EQ(shrunk.across, 0);
    EXPECT_FLOAT_EQ(shrunk.down, 0);
    // Hung from a thread above the letter, a swing carries it further sideways
    // than the same turn about its baseline.
    const double swing = 20 * std::numbers::pi / 180;
    const kit::Reach hung = kit::letter_reach({.turn = swing, .pivot_dy = -1.2});
    const kit::Reach pivoted = kit::letter_reach({.turn = swing});
    EXPECT_GT(hung.across, pivoted.across);
    EXPECT_GE(hung.across, static_cast<float>(1.2 * std::sin(swing)));
    // Two motions at once: the wider of them on every side.
    const kit::Reach both = kit::widest(kit::letter_reach({.dx = 0.2, .dy = 0.3}), grown);
    EXPECT_FLOAT_EQ(both.across, std::fmax(0.2f, grown.across));
    EXPECT_FLOAT_EQ(both.down, std::fmax(0.3f, grown.down));
}

TEST(LetterSwing, ASpringPeaksAtItsFirstOvershoot) {
    // Sampled finely, the spring's largest value is the peak the helper gives.
    for (const anim::SpringConfig spring : {anim::SpringConfig{1, 7, 180, false}, anim::SpringConfig{1, 14, 220, false},
                                            anim::SpringConfig{0.8, 6, 120, false}}) {
        double most = 0;
        for (int f = 0; f < 6000; ++f) most = std::fmax(most, anim::spring(spring, f / 100.0, 30));
        EXPECT_NEAR(kit::spring_peak(spring), most, 1e-3);
    }
    EXPECT_EQ(kit::spring_peak({1, 40, 100, false}), 1);  // over-damped
    EXPECT_EQ(kit::spring_peak({1, 7, 180, true}), 1);    // clamped
}

TEST(LetterSwing, PixelsFollowTheSizeTheLineIsSetAt) {
    EXPECT_DOUBLE_EQ(kit::ems(30, 120), 0.25);
    EXPECT_EQ(kit::ems(30, 0), 0);
    kit::LineBlock block;
    block.size = 96;
    EXPECT_EQ(kit::set_ratio(block, 96), 1);  // exactly: a line set as asked moves as before
    EXPECT_DOUBLE_EQ(kit::set_ratio(block, 120), 0.8);
    block.size = 0;  // not known
    EXPECT_EQ(kit::set_ratio(block, 120), 1);
}

}  // namespace
