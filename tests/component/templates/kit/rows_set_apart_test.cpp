// Wrapped rows set apart by a member's shortfall: past the pitch the layout
// already gives the rows, a few rounds at most, and never past the room.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "component/templates/kit/rows_apart.h"

namespace kit_rows_set_apart_test {
namespace {

namespace kit = component::templates::kit;

constexpr float kSize = 100;

// Two rows laid out at `line_height`, each `widen` times as tall again (the
// layout setting rows further apart for their ink), at `size`.
kit::LineBlock two_rows(float line_height, double widen, float size = kSize) {
    text::Layout layout;
    const auto row = static_cast<float>(line_height * widen * size);
    layout.lines.resize(2);
    layout.lines[0].height = layout.lines[1].height = row;
    layout.lines[1].top = row;
    layout.height = 2 * row;
    kit::LineBlock block;
    block.layout = text::SharedLayout(std::move(layout));
    block.height = 2 * row;
    block.size = size;
    return block;
}

double pitch_of(const kit::LineBlock& block) { return (kit::row_mid(block, 1) - kit::row_mid(block, 0)) / block.size; }

TEST(TemplateKitRowsSetApart, SetsRowsApartPastThePitchWithinRoundsAndRoom) {
    constexpr double kNoRoom = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double widen;      // the layout's own widening of the rows
        float size;
        std::function<double(const kit::LineBlock&)> short_by;
        double room;
        float expected;
    };
    const auto to_reach = [](double pitch) {
        return [pitch](const kit::LineBlock& block) { return pitch - pitch_of(block); };
    };
    const auto never_enough = [](const kit::LineBlock&) { return 0.1; };
    const Case cases[] = {
        {"rows already clear keep their height", 1.0, kSize, to_reach(1.0), kNoRoom, 1.0f},
        {"a shortfall is made up in one round", 1.0, kSize, to_reach(1.25), kNoRoom, 1.25f},
        {"from the pitch the layout widened the rows to, not from the line height", 1.2, kSize, to_reach(1.5),
         kNoRoom, 1.5f},
        {"a shortfall that never closes stops after three rounds", 1.0, kSize, never_enough, kNoRoom, 1.3f},
        {"a round that takes the block past the room keeps the height before it", 1.0, kSize, never_enough, 250,
         1.2f},
        {"a line set at no size keeps its height", 1.0, 0, never_enough, kNoRoom, 1.0f},
    };
    for (const Case& c : cases) {
        const float got = kit::rows_set_apart(
            1.0f, [&](float line_height) { return two_rows(line_height, c.widen, c.size); }, c.short_by, c.room);
        EXPECT_NEAR(got, c.expected, 1e-5) << c.what;
    }
}

}  // namespace
}  // namespace kit_rows_set_apart_test
