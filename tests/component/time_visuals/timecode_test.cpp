// The frame timecode and the corner marks that the film and camera widgets share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "component/time_visuals/conventions.h"
#include "tv_scene.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;

namespace {

TEST(FrameTimecode, FieldsOfTheClockSeconds) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double t;
        std::uint32_t fps;
        const char* text;
    };
    const Case cases[] = {
        {3725.5, 30, "01:02:05:15"},   {0, 30, "00:00:00:00"},       {-3, 30, "00:00:00:00"},
        {std::nan(""), 30, "00:00:00:00"}, {kInf, 30, "00:00:00:00"}, {-kInf, 25, "00:00:00:00"},
        {1.999, 0, "00:00:01:00"},     {1.999, 1, "00:00:01:00"},    {360000, 25, "100:00:00:00"},
        {59.999, 30, "00:00:59:29"},   {0.04, 25, "00:00:00:01"},    {86399.5, 24, "23:59:59:12"},
    };
    for (const auto& c : cases) EXPECT_EQ(tvs::fmt_tc(c.t, c.fps), c.text) << c.t << " at " << c.fps;
}

TEST(CornerBrackets, EightArmsCornerByCornerHorizontalFirst) {
    scene::Scene s;
    tvs::brackets(s, scene::Color::white(), 10, 20, 110, 70, 5, 2);
    const auto st = strokes(s);
    ASSERT_EQ(st.size(), 8u);
    const scene::Line expected[] = {
        {{10, 20}, {15, 20}},  {{10, 20}, {10, 25}},  {{110, 20}, {105, 20}}, {{110, 20}, {110, 25}},
        {{10, 70}, {15, 70}},  {{10, 70}, {10, 65}},  {{110, 70}, {105, 70}}, {{110, 70}, {110, 65}},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(shape<scene::Line>(st[i]), expected[i]) << i;
        EXPECT_EQ(st[i].style, scene::Stroke::make(2)) << i;
    }
}

}  // namespace
