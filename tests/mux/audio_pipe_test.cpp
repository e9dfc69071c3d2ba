// The FIFO side of the pipe, without an encoder: skipping, mixing, looping,
// clamping and the background chunks, with exact numbers.
#include "mux/audio_pipe.h"

#include <gtest/gtest.h>

namespace {

using mux::Planar;

mux::AudioPipe pipe_with(std::size_t channels, std::uint64_t limit = UINT64_MAX) {
    mux::AudioPipe p;
    p.fifo.assign(channels, {});
    p.rate = 48000;
    p.limit = limit;
    return p;
}

Planar constant(std::size_t channels, std::size_t n, float v) { return Planar(channels, std::vector<float>(n, v)); }

TEST(AudioPipe, SkipDropsLeadingSamplesAcrossPushes) {
    auto p = pipe_with(2);
    p.skip = 5;
    p.fifo_push(constant(2, 3, 0.1f), 3);  // all skipped
    EXPECT_EQ(p.skip, 2u);
    EXPECT_TRUE(p.fifo[0].empty());
    p.fifo_push(Planar{{1, 2, 3, 4}, {5, 6, 7, 8}}, 4);
    EXPECT_EQ(p.skip, 0u);
    EXPECT_EQ(p.fifo[0], (std::vector<float>{3, 4}));
    EXPECT_EQ(p.fifo[1], (std::vector<float>{7, 8}));
}

TEST(AudioPipe, LoopedBackgroundWrapsAtOutputPositions) {
    auto p = pipe_with(2);
    p.bg_mix = mux::BgMix{Planar{{0.5f, -0.5f, 0.25f}}, 0.5f, true};
    p.samples_sent = 2;  // the next sample is output position 2
    p.fifo_push(constant(2, 5, 0.0f), 5);
    const std::vector<float> expected{0.125f, 0.25f, -0.25f, 0.125f, 0.25f};
    EXPECT_EQ(p.fifo[0], expected);
    EXPECT_EQ(p.fifo[1], expected);  // a mono background feeds every channel
}

TEST(AudioPipe, UnloopedBackgroundEndsInSilenceAndSkipDoesNotShiftIt) {
    auto p = pipe_with(1);
    p.bg_mix = mux::BgMix{Planar{{0.5f, 0.5f}}, 1.0f, false};
    p.skip = 1;  // song samples are skipped; the background still starts at 0
    p.fifo_push(constant(1, 5, 0.25f), 5);
    EXPECT_EQ(p.fifo[0], (std::vector<float>{0.75f, 0.75f, 0.25f, 0.25f}));
}

TEST(AudioPipe, MixIsClampedToUnitRange) {
    auto p = pipe_with(1);
    p.bg_mix = mux::BgMix{Planar{{0.5f, -0.5f}}, 1.0f, false};
    p.fifo_push(Planar{{0.9f, -0.9f}}, 2);
    EXPECT_EQ(p.fifo[0], (std::vector<float>{1.0f, -1.0f}));
}

TEST(AudioPipe, StereoBackgroundUnderMonoOutputUsesItsFirstChannel) {
    auto p = pipe_with(1);
    p.bg_mix = mux::BgMix{Planar{{0.1f}, {0.2f}}, 1.0f, true};
    p.push_bg_chunk(0);
    ASSERT_EQ(p.fifo[0].size(), mux::kBgChunk);
    EXPECT_EQ(p.fifo[0][0], 0.1f);
    EXPECT_EQ(p.fifo[0][8191], 0.1f);
}

TEST(AudioPipe, BackgroundChunksRunPastAnUnloopedEndAndStopAtTheLimit) {
    // 3 s of background at 48000 Hz, video of 10 s: the chunk that starts at
    // 139,264 runs on 3456 samples past the end of the sound.
    auto p = pipe_with(1, 480000);
    p.bg_mix = mux::BgMix{Planar{std::vector<float>(144000, 0.5f)}, 0.5f, false};
    p.samples_sent = 139264;
    ASSERT_TRUE(p.bg_continues(p.next_position()));
    p.push_bg_chunk(p.next_position());
    ASSERT_EQ(p.fifo[0].size(), mux::kBgChunk);
    EXPECT_EQ(p.fifo[0][144000 - 139264 - 1], 0.25f);
    EXPECT_EQ(p.fifo[0][144000 - 139264], 0.0f);
    EXPECT_EQ(p.next_position(), 147456u);
    EXPECT_FALSE(p.bg_continues(p.next_position()));

    auto q = pipe_with(2, 100);
    q.bg_mix = mux::BgMix{Planar{{0.5f, 1.0f}}, 1.0f, true};
    q.samples_sent = 95;
    q.push_bg_chunk(95);
    EXPECT_EQ(q.fifo[1], (std::vector<float>{1.0f, 0.5f, 1.0f, 0.5f, 1.0f}));
    q.push_bg_chunk(100);  // at the limit: nothing
    EXPECT_EQ(q.fifo[0].size(), 5u);
}

TEST(AudioPipe, BackgroundWithoutSamplesGivesSilence) {
    auto p = pipe_with(2, 10);
    p.bg_mix = mux::BgMix{Planar{}, 1.0f, true};
    EXPECT_FALSE(p.bg_continues(0));
    p.push_bg_chunk(0);
    EXPECT_EQ(p.fifo[0], std::vector<float>(10, 0.0f));
    p.fifo_push(Planar{{0.5f}, {0.5f}}, 1);
    EXPECT_EQ(p.fifo[1].back(), 0.5f);
}

}  // namespace
