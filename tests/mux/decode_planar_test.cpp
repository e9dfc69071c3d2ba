/*
 * Checks that an audio file is decoded to one float vector per channel at the requested rate and
 * layout, and that failures name the file. Small files are generated in a temporary directory for
 * each test. The resampler is then driven directly with hand-made frames whose format changes
 * midway.
 */
#include "mux/decode_planar.h"

#include <gtest/gtest.h>

#include "mux/resampler.h"
#include "test_media.h"

namespace {

namespace fs = std::filesystem;

const AVChannelLayout kMono = AV_CHANNEL_LAYOUT_MONO;
const AVChannelLayout kStereo = AV_CHANNEL_LAYOUT_STEREO;

TEST(DecodePlanar, SameRateAndLayoutKeepsSamplesExactly) {
    testmedia::TempDir dir;
    const fs::path wav = dir / "a.wav";
    testmedia::write_wav(wav, 48000, 1, {0, 16384, -32768, 32767, -1});
    auto r = mux::decode_planar(wav, 48000, mux::Layout(kMono), std::nullopt);
    ASSERT_TRUE(r) << r.error().full();
    ASSERT_EQ(r->size(), 1u);
    // 16-bit samples are divided by 32768, so 16384 gives 0.5 and -32768 gives -1.0, while 32767
    // stays just below 1.
    EXPECT_EQ((*r)[0], (std::vector<float>{0.0f, 0.5f, -1.0f, 32767 / 32768.0f, -1 / 32768.0f}));
}

TEST(DecodePlanar, ResamplesToTheLayoutAndRateAndCutsAtTheMaximum) {
    testmedia::TempDir dir;
    const fs::path wav = dir / "a.wav";
    testmedia::write_wav(wav, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));

    auto half = mux::decode_planar(wav, 24000, mux::Layout(kStereo), std::nullopt);
    ASSERT_TRUE(half) << half.error().full();
    ASSERT_EQ(half->size(), 2u);
    EXPECT_EQ((*half)[0].size(), (*half)[1].size());
    // Halving the rate should give about 24000 samples; the margin allows for the resampler's
    // filter at the ends.
    EXPECT_NEAR(static_cast<double>((*half)[0].size()), 24000.0, 16.0);

    auto cut = mux::decode_planar(wav, 48000, mux::Layout(kMono), 1000);
    ASSERT_TRUE(cut) << cut.error().full();
    // The maximum counts samples per channel, here 1000 of 48000.
    EXPECT_EQ((*cut)[0].size(), 1000u);
}

TEST(DecodePlanar, FailuresNameTheFile) {
    testmedia::TempDir dir;
    const fs::path missing = dir / "missing.wav";
    auto r = mux::decode_planar(missing, 48000, mux::Layout(kMono), std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "opening audio " + missing.string());
    EXPECT_EQ(r.error().chain().size(), 2u);  // over FFmpeg's own text

    const fs::path damaged = dir / "damaged.mp3";
    testmedia::write_bytes(damaged, std::string(4096, '\x5a'));
    r = mux::decode_planar(damaged, 48000, mux::Layout(kMono), std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "opening audio " + damaged.string());
}

// A frame whose channels, format or rate differ from what the resampler was
// made for gets a new resampler instead of being read as the old input.
TEST(Resampler, FollowsAStreamThatChangesMidWay) {
    auto r = mux::Resampler::create(mux::Layout(kStereo), AV_SAMPLE_FMT_FLTP, 48000, mux::Layout(kStereo), 48000);
    ASSERT_TRUE(r) << r.error().full();

    auto frame = [](const AVChannelLayout& layout, AVSampleFormat fmt, int rate, int n) {
        ff::Frame f = ff::alloc_frame();
        f->nb_samples = n;
        f->format = fmt;
        f->sample_rate = rate;
        av_channel_layout_copy(&f->ch_layout, &layout);
        // The buffer is sized from the sample count, format and layout, so those must be set
        // first. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
        EXPECT_EQ(av_frame_get_buffer(f.get(), 0), 0);
        // Planar formats have one plane per channel, packed ones a single plane; linesize[0] holds
        // for each audio plane.
        for (int p = 0; p < (av_sample_fmt_is_planar(fmt) ? layout.nb_channels : 1); ++p)
            std::fill_n(f->extended_data[p], f->linesize[0], 0);
        return f;
    };
    mux::Planar out;
    ASSERT_TRUE(r->convert(*frame(kStereo, AV_SAMPLE_FMT_FLTP, 48000, 1000), out));
    ASSERT_TRUE(r->convert(*frame(kMono, AV_SAMPLE_FMT_FLTP, 48000, 1000), out));
    ASSERT_TRUE(r->convert(*frame(kMono, AV_SAMPLE_FMT_S16, 24000, 1000), out));
    // The resampler holds samples back, so it is drained until a call yields none.
    while (true) {
        auto got = r->flush(out, 1024);
        ASSERT_TRUE(got);
        if (*got == 0) break;
    }
    ASSERT_EQ(out.size(), 2u);
    // 1000 + 1000 samples at 48000 Hz, plus 1000 at 24000 Hz that become 2000, make 4000.
    EXPECT_NEAR(static_cast<double>(out[0].size()), 4000.0, 64.0);
}

}  // namespace
