// Devices drawn past the rows at sizes in pixels: the room the layout keeps
// for them, and how they shrink with a line set smaller to fit.
#include <gtest/gtest.h>

#include "component/templates/device_room.h"

namespace {

namespace kit = component::templates::kit;

TEST(DeviceRoom, StatesItsPixelsInEmsOfTheAskedSizeBesideTheMembersEms) {
    struct Case {
        const char* what;
        kit::DeviceRoom room;
        kit::Reach ems;
        float across, down;
    };
    const Case cases[] = {
        {"pixels only", {100, 20, 50}, {}, 0.2f, 0.5f},
        {"added to the member's ems", {100, 20, 50}, {.across = 0.1f, .down = 0.25f}, 0.3f, 0.75f},
        {"no room for negative pixels", {100, -20, -50}, {.down = 0.25f}, 0, 0.25f},
        {"a size of 0 keeps none", {0, 20, 50}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const kit::Reach r = c.room.reach(c.ems);
        EXPECT_FLOAT_EQ(r.across, c.across);
        EXPECT_FLOAT_EQ(r.down, c.down);
    }
    // The member's other numbers pass through.
    const kit::Reach r = kit::DeviceRoom{100, 0, 10}.reach({.between = 0.2f, .grow_down = 1.1f});
    EXPECT_FLOAT_EQ(r.between, 0.2f);
    EXPECT_FLOAT_EQ(r.grow_down, 1.1f);
}

TEST(DeviceRoom, ShrinksWithALineSetSmallerButNeverGrows) {
    const kit::DeviceRoom room{116, 0, 40};
    EXPECT_EQ(room.scale(116), 1);
    EXPECT_DOUBLE_EQ(room.scale(58), 0.5);
    EXPECT_EQ(room.scale(140), 1);
    EXPECT_EQ((kit::DeviceRoom{0, 0, 40}.scale(58)), 1);
}

}  // namespace
