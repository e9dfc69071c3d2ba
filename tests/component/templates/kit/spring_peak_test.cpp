// The most a spring carries what it moves.
#include "component/templates/kit/spring_peak.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "anim/spring.h"

namespace {

namespace kit = component::templates::kit;

TEST(SpringPeak, IsTheSpringsHighestPoint) {
    // The mass counts with the stiffness against the damping.
    const anim::SpringConfig springs[] = {{1, 14, 190, false}, {1, 10, 160, false}, {1, 20, 140, false},
                                          {1, 18, 260, false}, {1, 7, 180, false},  {0.8, 6, 120, false}};
    for (const auto& s : springs) {
        double highest = 0;
        for (double f = 0; f < 200; f += 0.05) highest = std::max(highest, anim::spring(s, f, 30));
        EXPECT_NEAR(kit::spring_peak(s), highest, 1e-3) << s.mass << " " << s.damping << " " << s.stiffness;
    }
    EXPECT_EQ(kit::spring_peak({1, 40, 100, false}), 1);  // damped past overshooting
    EXPECT_EQ(kit::spring_peak({1, 10, 160, true}), 1);   // clamped
    EXPECT_EQ(kit::spring_peak({0, 10, 160, false}), 1);  // no mass: no motion to bound
}

}  // namespace
