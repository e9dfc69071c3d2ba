// FFmpeg's log held back on one thread only: a probe expected to fail stays
// quiet while the real warnings of the same moment still reach standard error.
#include <gtest/gtest.h>

#include <string>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

#include "util/ffmpeg_quiet.h"

namespace {

TEST(FfmpegQuietLog, HoldsBackOnlyTheCallingThreadWhileItLives) {
    const int level = av_log_get_level();
    av_log_set_level(AV_LOG_WARNING);
    testing::internal::CaptureStderr();
    av_log(nullptr, AV_LOG_WARNING, "before the probe\n");
    {
        const ff::QuietLog quiet;
        av_log(nullptr, AV_LOG_ERROR, "the probe failed\n");
        {
            const ff::QuietLog nested;
        }
        av_log(nullptr, AV_LOG_ERROR, "the probe failed again\n");
        std::thread([] { av_log(nullptr, AV_LOG_WARNING, "another thread meanwhile\n"); }).join();
    }
    av_log(nullptr, AV_LOG_WARNING, "after the probe\n");
    av_log(nullptr, AV_LOG_INFO, "below the level\n");
    const std::string err = testing::internal::GetCapturedStderr();
    av_log_set_level(level);
    EXPECT_EQ(err, "before the probe\nanother thread meanwhile\nafter the probe\n");
}

}  // namespace
