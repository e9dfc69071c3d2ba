/*
 * Checks which sample rate and channel layout are chosen for AAC, including zero, negative and
 * empty input.
 */
#include "mux/aac_format.h"

#include <gtest/gtest.h>

namespace {

TEST(AacFormat, RateIsTheSourceOrTheNearestAacRateTiesGoingUp) {
    // Rates beyond either end take the end value. In between the distance decides: 10000 is 1025
    // from 11025 but 2000 from 8000.
    const struct {
        int source, expected;
    } cases[] = {
        {44100, 44100}, {32000, 32000}, {7350, 7350},   {50000, 48000}, {10000, 11025},
        {46050, 48000},  // 1950 from both neighbours
        {90000, 88200}, {200000, 96000}, {7000, 7350},  {0, 7350},      {-5, 7350},
    };
    for (const auto& c : cases) EXPECT_EQ(mux::aac_rate(c.source), c.expected) << c.source;
}

TEST(AacFormat, LayoutIsMonoBelowTwoChannelsElseStereo) {
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const AVChannelLayout surround = AV_CHANNEL_LAYOUT_5POINT1;
    EXPECT_EQ(mux::aac_layout(mux::Layout(mono)), mux::Layout(mono));
    EXPECT_EQ(mux::aac_layout(mux::Layout()), mux::Layout(mono));
    EXPECT_EQ(mux::aac_layout(mux::Layout(stereo)), mux::Layout(stereo));
    // Six channels still give two, as stereo is the widest result.
    EXPECT_EQ(mux::aac_layout(mux::Layout(surround)), mux::Layout(stereo));
}

}  // namespace
