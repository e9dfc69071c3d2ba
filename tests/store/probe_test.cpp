#include "store/probe.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using store_test::TempDir;

class StoreProbe : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(StoreProbe, VideoGivesSizeAndDuration) {
    const auto video = store_test::make_video(dir / "clip.mp4");
    const auto probe = store::probe_video(video);
    ASSERT_TRUE(probe) << probe.error().full();
    EXPECT_EQ(probe->width, 64u);
    EXPECT_EQ(probe->height, 48u);
    EXPECT_NEAR(probe->duration_sec, 2.0, 0.05);
    const auto duration = store::probe_duration(video);
    ASSERT_TRUE(duration);
    EXPECT_NEAR(*duration, 2.0, 0.05);
}

TEST_F(StoreProbe, StillImageOpensAsOnePictureVideo) {
    const auto png = store_test::make_png(dir / "still.png");
    const auto probe = store::probe_video(png);
    ASSERT_TRUE(probe) << probe.error().full();
    EXPECT_EQ(probe->width, 64u);
    EXPECT_EQ(probe->height, 48u);
}

TEST_F(StoreProbe, AudioHasDurationButNoVideoStream) {
    const auto wav = store_test::make_sine_wav(dir / "sine.wav");
    const auto duration = store::probe_duration(wav);
    ASSERT_TRUE(duration) << duration.error().full();
    EXPECT_NEAR(*duration, 1.0, 0.01);
    // A sound file is not read as a picture or clip at all.
    const auto probe = store::probe_video(wav);
    ASSERT_FALSE(probe);
    EXPECT_EQ(probe.error().full(), "not a picture or video that can be read");
}

// Headers that claim far more than the file holds: the duration is measured
// by decoding instead of trusted.
TEST_F(StoreProbe, ADurationTheFileCannotHoldIsMeasured) {
    const auto wav = store_test::make_sine_wav(dir / "forged.wav");
    std::string bytes = store_test::read_file(wav);
    const auto data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    // The data chunk claims 2 GB: about 6 hours at 48 kHz mono 16-bit.
    for (int i = 0; i < 4; ++i) bytes[data + 4 + i] = i == 3 ? '\x7f' : '\xf0';
    store_test::write_file(wav, bytes);
    const auto duration = store::probe_duration(wav);
    ASSERT_TRUE(duration) << duration.error().full();
    EXPECT_NEAR(*duration, 1.0, 0.05);

    // A text file claims nothing it could decode.
    store_test::write_file(dir / "text.wav", "RIFF....WAVE but nothing more");
    EXPECT_FALSE(store::decoded_audio_seconds(dir / "text.wav"));
}

// Files that state no length: FFmpeg guesses one from the first frames' bit
// rate, and a song whose loudness changes (a quiet intro, a fade into
// silence) made the guess seconds off, so the export cut the song short or
// ran on past it. The length is measured instead.
TEST_F(StoreProbe, ALengthGuessedFromTheBitRateIsMeasured) {
    const std::string noise = "-f lavfi -i anoisesrc=duration=3:color=white:sample_rate=44100 ";
    const std::string quiet = "-f lavfi -i anullsrc=sample_rate=44100:channel_layout=mono:duration=3 ";
    struct Case { std::string name; std::string inputs; std::string codec; };
    const Case cases[] = {
        {"quiet-then-loud.mp3", quiet + noise, "-c:a libmp3lame -q:a 2 -write_xing 0"},
        {"loud-then-quiet.mp3", noise + quiet, "-c:a libmp3lame -q:a 2 -write_xing 0"},
        {"loud-then-quiet.aac", noise + quiet, "-c:a aac -f adts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        store_test::ffmpeg(c.inputs + "-filter_complex concat=n=2:v=0:a=1 " + c.codec + " '" + path.string() + "'");
        const auto duration = store::probe_duration(path);
        ASSERT_TRUE(duration) << duration.error().full();
        EXPECT_NEAR(*duration, 6.0, 0.1);
    }
}

TEST_F(StoreProbe, DamagedAndMissingFilesFailWithFfmpegsMessage) {
    store_test::write_file(dir / "damaged.mp4", std::string(4096, '\x17'));
    for (const auto& path : {dir / "damaged.mp4", dir / "missing.mp4"}) {
        SCOPED_TRACE(path);
        const auto video = store::probe_video(path);
        ASSERT_FALSE(video);
        EXPECT_FALSE(video.error().message().empty());
        const auto duration = store::probe_duration(path);
        ASSERT_FALSE(duration);
        EXPECT_FALSE(duration.error().message().empty());
    }
    EXPECT_EQ(store::probe_duration(dir / "missing.mp4").error().full(),
              "No such file or directory");
}

TEST_F(StoreProbe, PictureNameWithoutAPictureFails) {
    // FFmpeg goes by the extension here and finds a JPEG stream of no size.
    store_test::write_file(dir / "photo.jpg", "JPEG:not really");
    const auto probe = store::probe_video(dir / "photo.jpg");
    ASSERT_FALSE(probe);
    EXPECT_EQ(probe.error().full(), "not a picture or video that can be read");
}

TEST_F(StoreProbe, TruncatedVideoHeaderFails) {
    const auto video = store_test::make_video(dir / "clip.mp4");
    const std::string head = store_test::read_file(video).substr(0, 64);
    store_test::write_file(dir / "cut.mp4", head);
    EXPECT_FALSE(store::probe_video(dir / "cut.mp4"));
}

TEST_F(StoreProbe, ContainerWithoutDurationIsAnError) {
    // A sound container that declares no duration: a WAV of no samples.
    store_test::ffmpeg("-f lavfi -i anullsrc=r=44100:cl=mono -frames:a 0 -c:a pcm_s16le '" +
                       (dir / "empty.wav").string() + "'");
    const auto duration = store::probe_duration(dir / "empty.wav");
    ASSERT_FALSE(duration);
    EXPECT_EQ(duration.error().full(), "no duration in container");
    // A picture is no sound at all.
    const auto png = store_test::make_png(dir / "still.png");
    const auto picture = store::probe_duration(png);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.error().full(), "not a sound that can be read");
}

}  // namespace
