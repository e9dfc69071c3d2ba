// What a member states in pixels at the size a line is asked at, as ems of
// that size and as a factor on a line set at another size.
#include "component/templates/set_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace kit = component::templates::kit;

constexpr double kNoCap = std::numeric_limits<double>::infinity();

TEST(SetSize, PixelsAreEmsOfTheAskedSize) {
    EXPECT_DOUBLE_EQ(kit::ems(30, 120), 0.25);
    EXPECT_EQ(kit::ems(30, 0), 0);
}

TEST(SetSize, RatioFollowsTheSizeTheLineIsSetAt) {
    struct Case {
        const char* what;
        double set, asked, at_most, want;
    };
    const Case cases[] = {
        // Exactly 1: a line set as asked moves and draws as before.
        {"set as asked", 96, 96, kNoCap, 1},
        {"set smaller", 96, 120, kNoCap, 0.8},
        {"set size not known", 0, 120, kNoCap, 1},
        {"asked size not known", 58, 0, 1, 1},
        // A line set larger: motions follow it, devices held at 1 do not.
        {"set larger", 120, 96, kNoCap, 1.25},
        {"set larger, held at 1", 120, 96, 1, 1},
        {"set smaller, held at 1", 58, 116, 1, 0.5},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::set_ratio(c.set, c.asked, c.at_most), c.want) << c.what;
}

}  // namespace
