// An MP3 declares the encoder's delay, which its decoder drops from the first
// frame; every decoder of a song is told its packets' time base, so FFmpeg
// moves the frame's time instead of warning about it on every export.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "mux/decode_planar.h"
#include "store/probe.h"
#include "test_media.h"
#include "util/ffmpeg_quiet.h"

namespace {

namespace fs = std::filesystem;

std::string captured;

void capture(void*, int level, const char* format, va_list args) {
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    captured += line;
}

TEST(Mp3DecodeLog, DecodingASongSaysNothing) {
    testmedia::TempDir dir;
    const fs::path mp3 = dir / "song.mp3";
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame " + testmedia::quote(mp3)));

    captured.clear();
    av_log_set_callback(capture);
    const auto planar = mux::decode_planar(mp3, 48000, mux::Layout(AV_CHANNEL_LAYOUT_STEREO), std::nullopt);
    const auto seconds = store::decoded_audio_seconds(mp3);
    av_log_set_callback(ff::program_log_callback());

    ASSERT_TRUE(planar) << planar.error().full();
    ASSERT_TRUE(seconds) << seconds.error().full();
    EXPECT_NEAR(*seconds, 2.0, 0.1);
    EXPECT_EQ(captured, "");
}

}  // namespace
