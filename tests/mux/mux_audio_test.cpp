#include "mux/mux_audio.h"

#include <gtest/gtest.h>

#include "mux/decode_planar.h"
#include "test_media.h"

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/avutil.h>
}

namespace {

using testmedia::ffmpeg;
using testmedia::peak;
using testmedia::quote;
namespace fs = std::filesystem;

// A 2-second 64x64 H.264 video at 25 fps, as the encoder leaves it.
class MuxAudio : public ::testing::Test {
protected:
    void SetUp() override {
        av_log_set_level(AV_LOG_ERROR);
        video = dir / "song.video.mp4";
        ASSERT_TRUE(ffmpeg("-f lavfi -i testsrc=size=64x64:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p " +
                           quote(video)));
        out = dir / "song.mp4";
    }

    // A WAV tone of the given rate, channels (the same tone in each) and length.
    fs::path tone(const std::string& name, int rate, int channels, double seconds, double freq, double amp) {
        const auto mono = testmedia::sine(rate, seconds, freq, amp);
        std::vector<std::int16_t> inter;
        for (auto s : mono)
            for (int c = 0; c < channels; ++c) inter.push_back(s);
        const fs::path p = dir / name;
        testmedia::write_wav(p, rate, channels, inter);
        return p;
    }

    // A sound of 0.1 s of tone at amplitude `amp` followed by 0.4 s of silence.
    fs::path burst(const std::string& name, double amp) {
        auto s = testmedia::sine(48000, 0.1, 1000, amp);
        s.resize(24000, 0);
        const fs::path p = dir / name;
        testmedia::write_wav(p, 48000, 1, s);
        return p;
    }

    // The output's audio track decoded at its own rate, first channel.
    std::vector<float> track(int rate, int channels) {
        auto planar = mux::decode_planar(out, rate, mux::Layout::default_for(channels), std::nullopt);
        EXPECT_TRUE(planar) << planar.error().full();
        return planar ? (*planar)[0] : std::vector<float>{};
    }

    // Samples per channel the container declares for an audio track (its
    // edit list hides the encoder's priming and the last frame's padding,
    // which the decoder still hands out at the end).
    static std::int64_t samples_in(const testmedia::StreamInfo& s) {
        return std::llround(s.duration * s.sample_rate);
    }

    testmedia::TempDir dir;
    fs::path video;
    fs::path out;
};

TEST_F(MuxAudio, CopiesVideoAndAddsTrimmedAacTrackWithIndexFirst) {
    const auto song = tone("song.wav", 44100, 2, 3.0, 440, 0.5);
    auto r = mux::mux_audio(video, song, std::nullopt, out, 0.0);
    ASSERT_TRUE(r) << r.error().full();

    const auto in = testmedia::probe(video);
    const auto got = testmedia::probe(out);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(got[0].codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(got[0].packets, in[0].packets);  // copied bit for bit
    EXPECT_EQ(got[1].type, AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(got[1].codec_id, AV_CODEC_ID_AAC);
    EXPECT_EQ(got[1].sample_rate, 44100);
    EXPECT_EQ(got[1].channels, 2);

    const auto boxes = testmedia::top_level_boxes(out);
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov, mdat);

    EXPECT_EQ(samples_in(got[1]), 88200);
    const auto samples = track(44100, 2);
    EXPECT_NEAR(peak(samples, 44100, 0.5, 1.5), 0.5, 0.05);
}

}  // namespace
