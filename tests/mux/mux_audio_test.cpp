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

    // One channel of the output's audio track, decoded at its own rate.
    std::vector<float> track(int rate, int channels, std::size_t channel = 0) {
        auto planar = mux::decode_planar(out, rate, mux::Layout::default_for(channels), std::nullopt);
        EXPECT_TRUE(planar) << planar.error().full();
        return planar && channel < planar->size() ? (*planar)[channel] : std::vector<float>{};
    }

    // Runs the mux into `out` and returns the audio track's description.
    testmedia::StreamInfo mux_ok(const std::optional<fs::path>& main, const std::optional<mux::BgSound>& bg,
                                 double offset = 0.0) {
        auto r = mux::mux_audio(video, main, bg, out, offset);
        EXPECT_TRUE(r) << r.error().full();
        auto streams = testmedia::probe(out);
        EXPECT_EQ(streams.size(), 2u);
        return streams.size() == 2 ? streams[1] : testmedia::StreamInfo{};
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

TEST_F(MuxAudio, OutputRateAndLayoutFollowTheSource) {
    const fs::path surround = dir / "surround.wav";
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=f=440:r=48000:d=2.5 -af 'pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0' " +
                       quote(surround)));
    const fs::path mp3 = dir / "song.mp3";
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=f=440:r=44100:d=2.5 -ac 2 -c:a libmp3lame " + quote(mp3)));
    const fs::path m4a = dir / "song.m4a";
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=f=440:r=22050:d=2.5 -c:a aac " + quote(m4a)));

    const struct {
        fs::path source;
        int rate, channels;
    } cases[] = {
        {tone("mono32k.wav", 32000, 1, 2.5, 440, 0.5), 32000, 1},
        {tone("odd50k.wav", 50000, 2, 2.5, 440, 0.5), 48000, 2},
        {tone("low10k.wav", 10000, 1, 2.5, 440, 0.5), 11025, 1},
        {surround, 48000, 2},
        {mp3, 44100, 2},
        {m4a, 22050, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.filename().string());
        const auto a = mux_ok(c.source, std::nullopt);
        EXPECT_EQ(a.codec_id, AV_CODEC_ID_AAC);
        EXPECT_EQ(a.sample_rate, c.rate);
        EXPECT_EQ(a.channels, c.channels);
        EXPECT_EQ(samples_in(a), 2 * c.rate);  // trimmed to the video
    }
}

TEST_F(MuxAudio, StartOffsetSkipsTheSongBeforeTheRange) {
    // 1 s of silence, 1 s of tone, 1 s of silence.
    std::vector<std::int16_t> song(48000, 0);
    const auto loud = testmedia::sine(48000, 1.0, 440, 0.5);
    song.insert(song.end(), loud.begin(), loud.end());
    song.resize(3 * 48000, 0);
    const fs::path wav = dir / "song.wav";
    testmedia::write_wav(wav, 48000, 1, song);

    mux_ok(wav, std::nullopt, 1.0);
    auto samples = track(48000, 1);
    EXPECT_NEAR(peak(samples, 48000, 0.1, 0.9), 0.5, 0.05);
    EXPECT_LT(peak(samples, 48000, 1.1, 1.9), 0.02);

    mux_ok(wav, std::nullopt, 0.0);
    samples = track(48000, 1);
    EXPECT_LT(peak(samples, 48000, 0.1, 0.9), 0.02);
    EXPECT_NEAR(peak(samples, 48000, 1.1, 1.9), 0.5, 0.05);
}

TEST_F(MuxAudio, LoopedBackgroundAloneFillsTheVideoAtItsVolume) {
    const auto a = mux_ok(std::nullopt, mux::BgSound{burst("bg.wav", 0.8), 0.5f, true});
    EXPECT_EQ(a.sample_rate, 48000);
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(samples_in(a), 96000);
    const auto samples = track(48000, 1);
    for (double t : {0.0, 0.5, 1.0, 1.5}) {
        EXPECT_NEAR(peak(samples, 48000, t + 0.01, t + 0.09), 0.4, 0.06) << t;
        EXPECT_LT(peak(samples, 48000, t + 0.15, t + 0.45), 0.02) << t;
    }
}

TEST_F(MuxAudio, BackgroundAloneEndsWithItsLastChunkOrTheVideo) {
    // 0.5 s unlooped: chunks of 8192 at 0, 8192 and 16384 cover its 24,000 samples.
    auto a = mux_ok(std::nullopt, mux::BgSound{burst("bg.wav", 0.8), 1.0f, false});
    EXPECT_EQ(samples_in(a), 24576);

    // Longer than the video: cut at the video's end.
    a = mux_ok(std::nullopt, mux::BgSound{tone("long.wav", 48000, 1, 3.0, 440, 0.6), 1.0f, false});
    EXPECT_EQ(samples_in(a), 96000);
    EXPECT_NEAR(peak(track(48000, 1), 48000, 0.1, 1.9), 0.6, 0.06);
}

TEST_F(MuxAudio, LoopedBackgroundContinuesUnderAndAfterAShortSong) {
    // A 1 s stereo song over a 2 s video; the mono background bursts every
    // 0.5 s and reaches each side at -3 dB (FFmpeg's resampler up-mixes a
    // centre channel that way).
    const double bg_level = 0.8 * 0.5 * M_SQRT1_2;
    const auto song = tone("song.wav", 48000, 2, 1.0, 440, 0.3);
    const auto a = mux_ok(song, mux::BgSound{burst("bg.wav", 0.8), 0.5f, true});
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(samples_in(a), 96000);
    for (std::size_t c : {0u, 1u}) {
        SCOPED_TRACE(c);
        const auto samples = track(48000, 2, c);
        EXPECT_NEAR(peak(samples, 48000, 0.15, 0.45), 0.3, 0.04);  // the song alone
        EXPECT_GT(peak(samples, 48000, 0.51, 0.59), 0.5);          // song and background
        EXPECT_NEAR(peak(samples, 48000, 1.01, 1.09), bg_level, 0.05);  // background tail
        EXPECT_LT(peak(samples, 48000, 1.15, 1.45), 0.02);
        EXPECT_NEAR(peak(samples, 48000, 1.51, 1.59), bg_level, 0.05);
    }
}

TEST_F(MuxAudio, UnloopedBackgroundAddsNoTailAfterTheSong) {
    const auto song = tone("song.wav", 48000, 1, 1.0, 440, 0.3);
    const auto a = mux_ok(song, mux::BgSound{burst("bg.wav", 0.8), 0.5f, false});
    EXPECT_GE(samples_in(a), 48000);
    EXPECT_LT(samples_in(a), 48000 + 1024);
    const auto samples = track(48000, 1);
    EXPECT_GT(peak(samples, 48000, 0.01, 0.09), 0.5);
    EXPECT_NEAR(peak(samples, 48000, 0.51, 0.59), 0.3, 0.04);  // the background played once
}

TEST_F(MuxAudio, EdgeCasesOnSineWavs) {
    // A video whose length nobody knows: Matroska written to a pipe has no
    // duration and no index.
    const fs::path endless = dir / "endless.mkv";
    ASSERT_TRUE(ffmpeg("-f lavfi -i testsrc=size=64x64:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p "
                       "-f matroska pipe:1 > " + quote(endless)));
    ASSERT_EQ(testmedia::probe(endless).at(0).duration, 0.0) << "the video must not know its length";

    const auto loud = [&](const std::string& name, double amp) {
        const fs::path p = dir / name;
        testmedia::write_wav(p, 48000, 1, testmedia::sine(48000, 2.5, 440, amp));
        return p;
    };
    using Bg = std::optional<mux::BgSound>;
    const struct {
        const char* name;
        fs::path video;
        std::optional<fs::path> main;
        Bg bg;
        int rate;
        std::int64_t samples;
        float peak;  // of the first second
    } cases[] = {
        // 46050 Hz lies as far from 44100 as from 48000: the higher one wins.
        {"rate tie goes up", video, tone("tie.wav", 46050, 1, 2.5, 440, 0.5), std::nullopt, 48000, 96000, 0.5f},
        // 0.9 plus 0.5 of the same tone would reach 1.4: the mix is clamped.
        {"loud mix is clamped", video, loud("loud.wav", 0.9), Bg{{loud("bg-loud.wav", 0.5), 1.0f, true}}, 48000,
         96000, 1.0f},
        // Without the video's length the song is not cut...
        {"unknown length keeps the whole song", endless, tone("long.wav", 48000, 1, 3.0, 440, 0.5), std::nullopt,
         48000, 144000, 0.5f},
        // ...and a background alone lasts as long as itself.
        {"unknown length plays the background once", endless, std::nullopt,
         Bg{{tone("bg.wav", 48000, 1, 0.5, 440, 0.8), 0.5f, true}}, 48000, 24000, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = mux::mux_audio(c.video, c.main, c.bg, out, 0.0);
        ASSERT_TRUE(r) << r.error().full();
        const auto streams = testmedia::probe(out);
        ASSERT_EQ(streams.size(), 2u);
        EXPECT_EQ(streams[0].packets.size(), 50u) << "every video packet is copied";
        EXPECT_EQ(streams[1].sample_rate, c.rate);
        EXPECT_EQ(samples_in(streams[1]), c.samples);
        EXPECT_NEAR(peak(track(c.rate, 1), c.rate, 0.05, 0.45), c.peak, 0.06);
    }
}

TEST_F(MuxAudio, FailuresNameTheStepAndTheFile) {
    const auto song = tone("song.wav", 48000, 1, 1.0, 440, 0.3);
    const fs::path missing = dir / "missing.wav";
    const fs::path damaged = dir / "damaged.mp3";
    testmedia::write_bytes(damaged, std::string(4096, '\x5a'));
    const fs::path m4a = dir / "only-audio.m4a";
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=d=1 -c:a aac " + quote(m4a)));
    const fs::path nowhere = dir / "no-such-dir" / "out.mp4";

    using Bg = std::optional<mux::BgSound>;
    const struct {
        const char* name;
        fs::path video;
        std::optional<fs::path> main;
        Bg bg;
        fs::path out;
        std::vector<std::string> chain;  // leading messages expected
    } cases[] = {
        {"no source", video, std::nullopt, std::nullopt, out, {"mux_audio needs at least one audio source"}},
        {"missing video", missing, song, std::nullopt, out, {"opening video " + missing.string()}},
        {"video without video", m4a, song, std::nullopt, out, {"no video stream in " + m4a.string()}},
        {"missing song", video, missing, std::nullopt, out, {"opening audio " + missing.string()}},
        {"damaged song", video, damaged, std::nullopt, out, {"opening audio " + damaged.string()}},
        {"song without audio", video, video, std::nullopt, out, {"no audio stream in " + video.string()}},
        {"missing background alone", video, std::nullopt, Bg{{missing, 1.0f, false}}, out,
         {"opening audio " + missing.string()}},
        {"missing background under a song", video, song, Bg{{missing, 1.0f, false}}, out,
         {"decoding background sound " + missing.string(), "opening audio " + missing.string()}},
        {"damaged background", video, song, Bg{{damaged, 1.0f, true}}, out,
         {"decoding background sound " + damaged.string(), "opening audio " + damaged.string()}},
        {"output in a missing folder", video, song, std::nullopt, nowhere, {"creating output " + nowhere.string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testmedia::write_bytes(out, "keep");
        auto r = mux::mux_audio(c.video, c.main, c.bg, c.out, 0.0);
        ASSERT_FALSE(r);
        ASSERT_GE(r.error().chain().size(), c.chain.size()) << r.error().full();
        for (std::size_t i = 0; i < c.chain.size(); ++i) EXPECT_EQ(r.error().chain()[i], c.chain[i]);
        // Failures before the header leave an existing output alone; every one
        // of these comes before it.
        EXPECT_EQ(fs::file_size(out), 4u);
    }
}

TEST_F(MuxAudio, PathsThatLookLikeOptionsOrProtocolsAreLocalFiles) {
    tone("-song.wav", 48000, 1, 2.5, 440, 0.3);
    tone("concat:bg.wav", 48000, 1, 0.5, 440, 0.3);
    testmedia::ScopedCwd cwd(dir.path());
    auto r = mux::mux_audio(video, fs::path("-song.wav"), mux::BgSound{"concat:bg.wav", 0.5f, true},
                            fs::path("http:out.mp4"), 0.0);
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_EQ(testmedia::probe(dir / "http:out.mp4").size(), 2u);
}

}  // namespace
