// Devices padded around a line's rows: where the rows' ink lies, how far a
// device may grow inside the safe area, and members that keep their room up
// front rather than shrinking their text afterwards.
#include "component/templates/kit/padding.h"

#include <gtest/gtest.h>

#include <string>

#include "component/templates/kit/device_fit.h"
#include "../line_fixture.h"
#include "../pack_manifest.h"

namespace {

namespace kit = component::templates::kit;
using model::LineKind;
using template_test::Line;
using template_test::timed;

struct Frame {
    std::uint32_t width, height;
};
constexpr Frame kFrames[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};

constexpr std::string_view kWrapped =
    "I've got a hundred reasons to leave and only one to stay, and that one's you, always you";

class Padding : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(std::string_view text, const Frame& f) {
        Line l{fonts, timed(std::string(text), LineKind::Chorus)};
        l.config = {{"fontScale", 1.0}, {"font", "poppins"}, {"uppercase", false}};
        l.width = f.width;
        l.height = f.height;
        return l;
    }
};

// White space hanging past a wrapped row's end is no ink: the ink of a
// centred line is centred on the frame, row by row.
TEST_F(Padding, InkLeavesOutHangingWhiteSpace) {
    const Line l = line(kWrapped, {1080, 1920});
    const auto sized = kit::sized_line(l.ctx(), {1.1f, 0.02f});
    ASSERT_GT(sized.block.layout->lines.size(), 1u);
    const auto rows = kit::row_ink_extents(sized.block, sized.glyphs);
    ASSERT_EQ(rows.size(), sized.block.layout->lines.size());
    for (const auto& row : rows) {
        ASSERT_TRUE(row);
        EXPECT_NEAR((row->left + row->right) / 2, 540, 1.0);
    }
    const auto ink = kit::ink_extent(sized.block, sized.glyphs);
    ASSERT_TRUE(ink);
    EXPECT_NEAR((ink->left + ink->right) / 2, 540, 1.0);
}

// A growth is lowered only as far as the safe area needs.
TEST_F(Padding, GrowthIsKeptInsideTheSafeArea) {
    const scene::Rect safe = kit::safe_area(1920, 1080);
    const scene::Point centre{960, 540};
    struct Case {
        scene::Rect device;
        double grow, want;
    };
    const Case cases[] = {
        {{460, 340, 1460, 740}, 1.05, 1.05},                       // room to spare
        {{safe.x0, 340, safe.x1, 740}, 1.05, 1.0},                 // at the safe edges already
        {{960 - 900, 340, 960 + 900, 740}, 1.05, (safe.x1 - 960) / 900},  // room for part of it
        {{safe.x0, 340, safe.x1, 740}, 0.9, 0.9},                  // shrinking is left alone
    };
    for (const auto& c : cases)
        EXPECT_NEAR(kit::fit_growth(c.device, centre, c.grow, 1920, 1080), c.want, 1e-9);
}

// Members that keep a device and their text inside the safe area together
// state the device's room up front: on a line fitted to the full safe width
// the text is drawn at the size it was set at, not shrunk afterwards.
TEST_F(Padding, RoomIsKeptUpFrontNotTakenFromTheText) {
    for (const char* id : {"cp-lower-third", "cp-edge-accent", "cp-notch-caption", "dc-archive-stamp"}) {
        for (const auto& f : kFrames) {
            SCOPED_TRACE(std::string(id) + " " + std::to_string(f.width) + "x" + std::to_string(f.height));
            auto l = template_test::member_line(fonts, id, std::string(kWrapped).c_str(), 60, 120, LineKind::Chorus);
            l.width = f.width;
            l.height = f.height;
            const auto runs = template_test::commands_of<scene::DrawGlyphs>(template_test::draw_member(id, l));
            ASSERT_FALSE(runs.empty());
            for (const auto& r : runs) {
                EXPECT_DOUBLE_EQ(r.run.transform.a, 1.0);
                EXPECT_DOUBLE_EQ(r.run.transform.d, 1.0);
            }
        }
    }
}

}  // namespace
