/*
 * Checks the parsing of codec and quality names, the debug names and encoder preferences of a
 * codec, and the bit rate worked out from picture size, frame rate, codec and quality. Parsing
 * does not fail: unknown text gives a default, which the tables pin down along with the near
 * misses. The other encoder tests build on the preference order fixed here.
 */
#include "encode/video_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using encode::Quality;
using encode::VideoCodec;

TEST(VideoCodec, ParsesNames) {
    // Case is ignored but spaces are not trimmed, and text that is not recognised gives H264. The
    // four-byte string ending in a NUL must not pass for "av1", so the comparison has to cover the
    // full length.
    const std::pair<std::string, VideoCodec> cases[] = {
        {"av1", VideoCodec::Av1},     {"AV1", VideoCodec::Av1},     {"aV1", VideoCodec::Av1},
        {" av1", VideoCodec::H264},   {"av1 ", VideoCodec::H264},   {"hevc", VideoCodec::Hevc},
        {"HEVC", VideoCodec::Hevc},   {"h265", VideoCodec::Hevc},   {"H.265", VideoCodec::Hevc},
        {"x265", VideoCodec::H264},   {"h264", VideoCodec::H264},   {"", VideoCodec::H264},
        {"vp9", VideoCodec::H264},    {std::string("av1\0", 4), VideoCodec::H264},
    };
    for (const auto& [text, codec] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(VideoCodec::from_str_opt(text), codec);
    }
}

TEST(VideoCodec, DebugNamesAndEncoderLists) {
    EXPECT_EQ(VideoCodec(VideoCodec::H264).debug_name(), "H264");
    EXPECT_EQ(VideoCodec(VideoCodec::Hevc).debug_name(), "Hevc");
    EXPECT_EQ(VideoCodec(VideoCodec::Av1).debug_name(), "Av1");
    EXPECT_EQ(VideoCodec(VideoCodec::H264).hardware_encoders().front(), "h264_videotoolbox");
    EXPECT_EQ(VideoCodec(VideoCodec::Av1).hardware_encoders().front(), "av1_nvenc");
    const auto av1 = VideoCodec(VideoCodec::Av1).software_encoders();
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(av1.size(), 3u);
    EXPECT_EQ(av1[0], "libsvtav1");
    EXPECT_EQ(av1[1], "libaom-av1");
    EXPECT_EQ(av1[2], "librav1e");
}

TEST(Quality, ParsesNames) {
    // The same rules as for codecs, with Medium as the fallback: " low" keeps its space and so is
    // not Low.
    const std::pair<std::string, Quality> cases[] = {
        {"low", Quality::Low},       {"LOW", Quality::Low},       {"High", Quality::High},
        {"medium", Quality::Medium}, {"med", Quality::Medium},    {"", Quality::Medium},
        {"ultra", Quality::Medium},  {" low", Quality::Medium},
    };
    for (const auto& [text, quality] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(Quality::from_str_opt(text), quality);
    }
}

struct RateCase {
    std::uint32_t w, h, fps;
    VideoCodec codec;
    Quality quality;
    std::uint64_t bits;
};

TEST(BitRate, FromPictureSizeRateCodecAndQuality) {
    // The rate is pixels per second times a bits-per-pixel share. 1920 x 1080 x 30 is 62,208,000,
    // so H264 at Medium takes 0.1 of it, HEVC at High 0.096 and AV1 at Low 0.03. Portrait and
    // landscape count the same pixels. Results under 100,000 are raised to that floor, which also
    // covers a size or rate of zero.
    const RateCase cases[] = {
        {1920, 1080, 30, VideoCodec::H264, Quality::Medium, 6'220'800},
        {1920, 1080, 30, VideoCodec::Hevc, Quality::High, 5'971'968},
        {1080, 1920, 30, VideoCodec::Av1, Quality::Low, 1'866'240},
        {320, 240, 10, VideoCodec::H264, Quality::Low, 100'000},      // 46,080 raised to the floor
        {0, 0, 0, VideoCodec::Av1, Quality::High, 100'000},
        {1000, 100, 1, VideoCodec::H264, Quality::High, 100'000},     // exactly 16,000 -> floor
        {100'000, 100'000, 1'000, VideoCodec::H264, Quality::High, 1'600'000'000'000},  // no u32 overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.fps));
        EXPECT_EQ(encode::bit_rate(c.codec, c.quality, c.w, c.h, c.fps), c.bits);
    }
}

}  // namespace
