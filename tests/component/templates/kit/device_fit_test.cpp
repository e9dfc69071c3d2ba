// The kit's placement of devices in the frame's safe area: spans and boxes
// moved in as little as they must, shrunk only where they cannot fit.
#include <gtest/gtest.h>

#include <cmath>

#include "component/templates/kit/device_fit.h"
#include "../line_fixture.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

TEST(DeviceFit, TheSafeAreaIsAShareOfTheShortSide) {
    EXPECT_EQ(kit::safe_area(1920, 1080), (scene::Rect{32.4, 32.4, 1920 - 32.4, 1080 - 32.4}));
    EXPECT_EQ(kit::safe_area(1080, 1920), (scene::Rect{32.4, 32.4, 1080 - 32.4, 1920 - 32.4}));
    EXPECT_EQ(kit::safe_area(0, 0), (scene::Rect{0, 0, 0, 0}));
}

TEST(DeviceFit, SpansAndShiftsStayInside) {
    struct Case {
        double lo, hi, min, max;
        kit::Span want;
    };
    const Case spans[] = {
        {10, 20, 0, 100, {10, 20}},   // inside: unchanged
        {-5, 20, 0, 100, {0, 25}},    // moved in from the low side
        {90, 110, 0, 100, {80, 100}}, // from the high side
        {-50, 150, 0, 100, {0, 100}}, // too long: cut to the room
    };
    for (const auto& c : spans) {
        const auto got = kit::fit_span(c.lo, c.hi, c.min, c.max);
        EXPECT_EQ(got.lo, c.want.lo);
        EXPECT_EQ(got.hi, c.want.hi);
    }
    EXPECT_EQ(kit::fit_shift(10, 20, 30, 0, 100), 30);    // fits
    EXPECT_EQ(kit::fit_shift(10, 20, 90, 0, 100), 80);    // held at the side
    EXPECT_EQ(kit::fit_shift(10, 20, -30, 0, 100), -10);
    EXPECT_EQ(kit::fit_shift(-10, 20, -5, 0, 100), 0);    // already past: no further
    EXPECT_EQ(kit::fit_shift(-10, 20, 5, 0, 100), 5);     // but back in
}

TEST(DeviceFit, ScalesGrowOnlyAsFarAsTheRoom) {
    EXPECT_EQ(kit::fit_scale(40, 60, 50, 0, 100, 2), 2);
    EXPECT_DOUBLE_EQ(kit::fit_scale(40, 60, 50, 30, 70, 3), 2);
    EXPECT_EQ(kit::fit_scale(0, 100, 50, 10, 90, 1.5), 1);  // already past: held at 1, not shrunk
    EXPECT_EQ(kit::fit_scale(0, 100, 50, 10, 90, 0.5), 0.5);
    const scene::Rect area{0, 0, 100, 100};
    EXPECT_EQ(kit::fit_within({10, 10, 90, 90}, {50, 50}, area), 1);
    EXPECT_DOUBLE_EQ(kit::fit_within({-50, 40, 150, 60}, {50, 50}, area), 0.5);
}

TEST(DeviceFit, TransformsBringBoxesIntoTheArea) {
    const scene::Rect area{0, 0, 100, 100};
    EXPECT_EQ(kit::fit_transform({10, 10, 90, 90}, area), scene::Affine::identity());
    // Moved, not shrunk, where it fits.
    const auto moved = kit::fit_transform({-20, 10, 30, 20}, area);
    EXPECT_EQ(kit::transformed_box(moved, {-20, 10, 30, 20}), (scene::Rect{0, 10, 50, 20}));
    // Shrunk about its middle and moved in where it does not.
    const auto shrunk = kit::fit_transform({-100, 40, 150, 60}, area);
    const auto box = kit::transformed_box(shrunk, {-100, 40, 150, 60});
    EXPECT_NEAR(box.x0, 0, 1e-12);
    EXPECT_NEAR(box.x1, 100, 1e-12);
    EXPECT_NEAR(box.y1 - box.y0, 8, 1e-12);
    EXPECT_EQ(kit::fit_move({10, 10, 20, 20}, {100, -100}, area), (scene::Point{80, -10}));
}

}  // namespace

// A box shrunk to the area's height lies on its top and bottom edges: rounding
// in the scale and the move must never leave a side (and the letter that makes
// it) a hair past them.
TEST(DeviceFit, ShrunkBoxesNeverRoundPastTheArea) {
    const scene::Rect area{32.4, 32.4, 1047.6, 1047.6};
    int past = 0;
    for (int i = 0; i < 400; ++i) {
        const double top = -300 + 1.37 * i + 0.1 * std::sin(i), tall = 1100 + 0.731 * i;
        const scene::Rect box{100 + 0.013 * i, top, 1000 - 0.017 * i, top + tall};
        const auto at = kit::transformed_box(kit::fit_transform(box, area), box);
        past += at.x0 < area.x0 || at.y0 < area.y0 || at.x1 > area.x1 || at.y1 > area.y1;
        EXPECT_NEAR(at.y1 - at.y0, area.height(), 1e-9) << i;
    }
    EXPECT_EQ(past, 0);
}

TEST(DeviceFit, SidesAreCutToTheArea) {
    struct Case {
        double lo, length, want_lo, want_length;
    };
    const Case cases[] = {
        {10, 20, 10, 20},    // inside: unchanged
        {-5, 20, 0, 15},     // cut on the low side
        {90, 20, 90, 10},    // on the high side
        {-50, 200, 0, 100},  // on both
    };
    for (const auto& c : cases) {
        double lo = c.lo, length = c.length;
        kit::cut_to(lo, length, 0, 100);
        EXPECT_EQ(lo, c.want_lo) << c.lo;
        EXPECT_EQ(length, c.want_length) << c.lo;
    }
}

// A device of fixed pixels beside a line that must shrink to fit shrinks
// with it, into the room the rows kept for it.
TEST(DeviceFit, DevicesShrinkWithALineSetSmaller) {
    text::FontCtx fonts;
    const nlohmann::json config{{"fontScale", 1}, {"font", "poppins"}};
    template_test::Line fits{fonts, template_test::timed("Stay with me", model::LineKind::Verse), config};
    fits.width = 1080;
    fits.height = 1920;
    const auto whole = kit::sized_line(fits.ctx(), {});
    ASSERT_GT(whole.size, 0);
    EXPECT_EQ(kit::set_ratio(whole.size, kit::asked_size(fits.ctx()), 1), 1);
    EXPECT_FLOAT_EQ(whole.size, static_cast<float>(kit::asked_size(fits.ctx())));

    template_test::Line wide{fonts, template_test::timed("Streichholzschachtelsammlung", model::LineKind::Chorus),
                             config};
    wide.width = 1080;
    wide.height = 1920;
    const double asked = kit::asked_size(wide.ctx(), 0.9);
    const auto line = kit::sized_line(wide.ctx(), {1.05f, 0.02f, static_cast<float>(kit::ems(60, asked))}, 0.9);
    const double k = kit::set_ratio(line.size, asked, 1);
    EXPECT_LT(k, 1);
    EXPECT_DOUBLE_EQ(k, line.size / asked);
    // The rows keep 60 × k pixels on each side inside the safe width.
    const auto extent = kit::glyph_extent(line.block, line.glyphs);
    ASSERT_TRUE(extent);
    const scene::Rect safe = kit::safe_area(1080, 1920);
    EXPECT_GE(extent->left - safe.x0, 60 * k - 1);
    EXPECT_GE(safe.x1 - extent->right, 60 * k - 1);
}
