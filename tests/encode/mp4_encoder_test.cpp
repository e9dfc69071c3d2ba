/*
 * Writes short videos into a temporary directory and reads them back through media_probe to check
 * codec, size, timestamps and colours. The usual path asks encoder_candidates what is available,
 * opens an encoder with Mp4Encoder::with_codec, writes RGBA or planar frames, and calls finish
 * before the file is probed. Tests that depend on a certain encoder skip themselves where it is
 * not available. The failure tests compare exact error texts for wrong frame lengths, uncreatable
 * paths, a zero frame rate, a full disk and writing after finish.
 */
#include "encode/mp4_encoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "encode/pick_encoder.h"
#include "media_probe.h"
#include "yuv/yuv_converter.h"

namespace {

namespace fs = std::filesystem;
using encode::Mp4Encoder;
using encode::Quality;
using encode::VideoCodec;

// Gives each test a directory of its own and removes it afterwards, unless KEEP_TMP is set in the
// environment to keep the videos for inspection.
class Mp4EncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        av_log_set_level(AV_LOG_QUIET);  // failing hardware encoders are loud
        // The process id separates test binaries running at the same time, and the counter
        // separates tests within one process.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("sorvel-encode-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (std::getenv("KEEP_TMP")) return;
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of the fixture.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Left half one colour, right half another: row or plane mix-ups show.
std::vector<std::uint8_t> two_colour_rgba(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> left,
                                          std::array<std::uint8_t, 4> right) {
    // Four bytes per pixel, so 64 x 64 gives 16384 bytes. Widening w to size_t first keeps the
    // product from overflowing 32 bits.
    std::vector<std::uint8_t> px(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const auto& c = x < w / 2 ? left : right;
            // The pixel's byte offset: in a 64 pixel wide frame, x = 1, y = 1 starts at (64 + 1) *
            // 4 = 260.
            std::copy(c.begin(), c.end(), px.begin() + (std::size_t{y} * w + x) * 4);
        }
    return px;
}

const std::array<std::uint8_t, 4> kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255};

struct CodecCase {
    VideoCodec codec;
    AVCodecID id;
};
// GoogleTest finds this overload by argument type and prints the codec's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.codec.debug_name(); }

class EncodeEachCodec : public Mp4EncoderTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(EncodeEachCodec, WritesFramesWithTheirIndexAsTimestamp) {
    const auto [codec, id] = GetParam();
    const auto candidates = encode::encoder_candidates(codec, false);
    if (candidates.empty()) GTEST_SKIP() << "no encoder for " << codec.debug_name() << " in this build";

    const std::uint32_t w = 64, h = 64, fps = 10;
    const fs::path out = dir_ / "clip.mp4";
    auto enc = Mp4Encoder::with_codec(out, w, h, fps, codec, Quality::Low, false);
    ASSERT_TRUE(enc) << enc.error().full();
    // At 64 x 64 the preferred encoder has to open; a silent fallback to a later candidate fails
    // here.
    EXPECT_EQ(enc->encoder_name(), candidates.front());
    EXPECT_GT(fs::file_size(out), 0u) << "the header is on disk once the encoder is open";

    // Both write paths share one frame counter.
    const auto rgba = two_colour_rgba(w, h, kRed, kBlue);
    ASSERT_TRUE(enc->write_frame(rgba));
    ASSERT_TRUE(enc->write_frame(rgba));
    // Chroma is halved in both directions, so 4096 luma bytes go with 1024 bytes in each chroma
    // plane. The three values are the red that the colour test further down expects.
    const std::vector<std::uint8_t> y(w * h, 81), u(w * h / 4, 90), v(w * h / 4, 239);
    ASSERT_TRUE(enc->write_yuv420p(y, u, v));
    auto done = std::move(*enc).finish();
    ASSERT_TRUE(done) << done.error().full();

    const auto info = media_probe::probe(out, fps);
    EXPECT_EQ(info.streams, 1u);
    EXPECT_EQ(info.codec, id);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 64);
    EXPECT_EQ(info.pixel_format, AV_PIX_FMT_YUV420P);
    // The two RGBA frames take 0 and 1 and the planar frame takes 2, in units of 1/10 second.
    EXPECT_EQ(info.frame_times, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(info.duration, 3) << "the last frame lasts one frame too";
}

// An export that fails before its first frame drops its encoder unfed, or
// finishes it empty: SVT-AV1 then waited forever in its clean-up. Run in a
// child whose alarm turns a hang into a failure.
TEST_P(EncodeEachCodec, AnEncoderThatGotNoFrameClosesAtOnce) {
    const VideoCodec codec = GetParam().codec;
    if (encode::encoder_candidates(codec, false).empty()) GTEST_SKIP();
    // The threadsafe style runs the test binary afresh for the child instead of continuing in a
    // bare fork, which would copy only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr unsigned kSecondsAllowed = 60;
    const fs::path dropped = dir_ / "dropped.mp4", finished = dir_ / "finished.mp4";
    // The inner scope destroys an encoder that was never fed, then a second one is finished empty.
    // Exit code 0 needs that second encoder to open and finish without error; a hang ends in
    // SIGALRM, which is no normal exit. _Exit leaves at once, without running static destructors.
    EXPECT_EXIT(
        {
            ::alarm(kSecondsAllowed);
            { auto enc = Mp4Encoder::with_codec(dropped, 320, 240, 10, codec, Quality::Low, false); }
            auto enc = Mp4Encoder::with_codec(finished, 320, 240, 10, codec, Quality::Low, false);
            std::_Exit(enc && std::move(*enc).finish() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The last argument names each instance after its codec, so a failing test shows which one it was.
INSTANTIATE_TEST_SUITE_P(Codecs, EncodeEachCodec,
                         ::testing::Values(CodecCase{VideoCodec::H264, AV_CODEC_ID_H264},
                                           CodecCase{VideoCodec::Hevc, AV_CODEC_ID_HEVC},
                                           CodecCase{VideoCodec::Av1, AV_CODEC_ID_AV1}),
                         [](const auto& info) { return std::string(info.param.codec.debug_name()); });

TEST_F(Mp4EncoderTest, AnEncoderThatWillNotOpenGivesWayToTheNext) {
    // SVT-AV1 refuses pictures under 64 x 64; the next AV1 encoder takes over.
    const auto candidates = encode::encoder_candidates(VideoCodec::Av1, false);
    // The fallback can be observed only if libsvtav1 is tried first and another encoder follows
    // it.
    if (candidates.size() < 2 || candidates.front() != "libsvtav1") GTEST_SKIP() << "needs libsvtav1 and another";
    const fs::path out = dir_ / "small.mp4";
    auto enc = Mp4Encoder::with_codec(out, 64, 48, 10, VideoCodec::Av1, Quality::Medium, false);
    ASSERT_TRUE(enc) << enc.error().full();
    // A height of 48 is under the limit, so the name must be that of the second candidate.
    EXPECT_EQ(enc->encoder_name(), candidates[1]);
    ASSERT_TRUE(enc->write_frame(two_colour_rgba(64, 48, kRed, kBlue)));
    ASSERT_TRUE(std::move(*enc).finish());
    EXPECT_EQ(media_probe::probe(out, 10).frame_times, (std::vector<std::int64_t>{0}));
}

TEST_F(Mp4EncoderTest, HardwareAllowedStillEncodesWithoutTheHardware) {
    const auto candidates = encode::encoder_candidates(VideoCodec::H264, true);
    if (candidates.empty()) GTEST_SKIP();
    const fs::path out = dir_ / "hw.mp4";
    auto enc = Mp4Encoder::with_codec(out, 64, 64, 30, VideoCodec::H264, Quality::High, true);
    ASSERT_TRUE(enc) << enc.error().full();
    // Which candidate opens depends on the machine, so any name from the list is accepted.
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), enc->encoder_name()), candidates.end());
    ASSERT_TRUE(enc->write_frame(two_colour_rgba(64, 64, kRed, kBlue)));
    ASSERT_TRUE(std::move(*enc).finish());
    const auto info = media_probe::probe(out, 30);
    EXPECT_EQ(info.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(info.frame_times.size(), 1u);
}

// Both paths must land each plane row where it belongs, whatever the frame's
// line size (80 pixels is no multiple of the row alignment).
TEST_F(Mp4EncoderTest, RgbaAndYuvFramesDecodeToTheirColours) {
    // The colour tolerances below are checked against this one encoder, so the test asks for it by
    // name and not just for any H.264 encoder.
    if (!encode::EncoderCatalog::linked().has_encoder("libx264")) GTEST_SKIP();
    const std::uint32_t w = 80, h = 48;
    const fs::path out = dir_ / "colours.mp4";
    auto enc = Mp4Encoder::with_codec(out, w, h, 10, VideoCodec::H264, Quality::High, false);
    ASSERT_TRUE(enc) << enc.error().full();
    const auto rgba = two_colour_rgba(w, h, kRed, kBlue);
    ASSERT_TRUE(enc->write_frame(rgba));
    // The second frame is the same picture converted beforehand, so both frames must decode to the
    // same colours and one set of expectations serves for both.
    auto conv = yuv::YuvConverter::create(yuv::FrameView::tight_rgba(rgba.data(), w, h), 1);
    ASSERT_TRUE(conv);
    const auto planes = conv->convert();
    ASSERT_TRUE(planes);
    ASSERT_TRUE(enc->write_yuv420p(planes->y, planes->u, planes->v));
    ASSERT_TRUE(std::move(*enc).finish());

    const auto pictures = media_probe::decode(out);
    ASSERT_EQ(pictures.size(), 2u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const auto& p = pictures[i];
        ASSERT_EQ(p.width, 80);
        ASSERT_EQ(p.height, 48);
        // Away from the edge between the halves: red Y 81 U 90 V 239, blue Y 40 U 239 V 109.
        for (int row : {0, 23, 47}) {
            EXPECT_NEAR(p.y_at(8, row), 81, 4);
            EXPECT_NEAR(p.y_at(70, row), 40, 4);
            EXPECT_NEAR(p.u_at(4, row / 2), 90, 4);
            EXPECT_NEAR(p.v_at(4, row / 2), 239, 4);
            EXPECT_NEAR(p.u_at(35, row / 2), 239, 4);
            EXPECT_NEAR(p.v_at(35, row / 2), 109, 4);
        }
    }
}

TEST_F(Mp4EncoderTest, WrongFrameLengthIsRejectedWithoutUsingATimestamp) {
    if (encode::encoder_candidates(VideoCodec::H264, false).empty()) GTEST_SKIP();
    const fs::path out = dir_ / "len.mp4";
    auto enc = Mp4Encoder::with_codec(out, 64, 64, 25, VideoCodec::H264, Quality::Low, false);
    ASSERT_TRUE(enc) << enc.error().full();
    const auto good = two_colour_rgba(64, 64, kRed, kBlue);
    // 64 * 64 * 4 is 16384, so this view has 16383 bytes, the two numbers in the expected message.
    const std::span<const std::uint8_t> short_by_one(good.data(), good.size() - 1);
    auto r = enc->write_frame(short_by_one);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "frame size mismatch: got 16383, expected 16384");
    ASSERT_TRUE(enc->write_frame(good));
    ASSERT_TRUE(enc->write_frame(good));
    ASSERT_TRUE(std::move(*enc).finish());
    // Had the rejected frame used up an index, the times would start at 1.
    EXPECT_EQ(media_probe::probe(out, 25).frame_times, (std::vector<std::int64_t>{0, 1}));
}

TEST_F(Mp4EncoderTest, PlaneLengthsMustMatchTheFrame) {
    if (encode::encoder_candidates(VideoCodec::H264, false).empty()) GTEST_SKIP();
    auto enc = Mp4Encoder::with_codec(dir_ / "planes.mp4", 1920, 1080, 30, VideoCodec::H264, Quality::Low, false);
    ASSERT_TRUE(enc) << enc.error().full();
    // 1920 * 1080 luma bytes and 960 * 540 bytes for each chroma plane.
    const std::size_t y = 2'073'600, c = 518'400;
    struct Case {
        std::size_t y, u, v;
    };
    // The first four cases spoil one plane each, in both directions, so a check of the total or of
    // luma alone would not be enough; the last has all planes empty.
    const Case wrong[] = {{y - 1, c, c}, {y, c + 1, c}, {y, c, 0}, {y, c, c - 1}, {0, 0, 0}};
    // One buffer can back all three planes because no view is longer than y bytes; only the
    // lengths matter here.
    const std::vector<std::uint8_t> buf(y + 1, 128);
    for (const auto& w : wrong) {
        auto r = enc->write_yuv420p({buf.data(), w.y}, {buf.data(), w.u}, {buf.data(), w.v});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().full(), "yuv420p plane size mismatch");
    }
    // The five refusals must leave the encoder usable and its frame counter at 0.
    EXPECT_TRUE(enc->write_yuv420p({buf.data(), y}, {buf.data(), c}, {buf.data(), c}));
    ASSERT_TRUE(std::move(*enc).finish());
    EXPECT_EQ(media_probe::probe(dir_ / "planes.mp4", 30).frame_times, (std::vector<std::int64_t>{0}));
}

TEST_F(Mp4EncoderTest, OutputThatCannotBeCreatedGivesFFmpegsError) {
    // A regular file where the path needs a directory. The temporary stream closes at the end of
    // the statement, so the file exists before the cases run.
    std::ofstream(dir_ / "a-file") << "x";
    const std::pair<fs::path, std::string> cases[] = {
        {dir_ / "missing-dir" / "out.mp4", "No such file or directory"},
        {dir_ / "a-file" / "out.mp4", "Not a directory"},
        {dir_ / "out.nosuchformat", "Invalid argument"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.string());
        auto enc = Mp4Encoder::with_codec(path, 64, 64, 30, VideoCodec::H264, Quality::Low, false);
        ASSERT_FALSE(enc);
        EXPECT_EQ(enc.error().full(), message);
    }
}

TEST_F(Mp4EncoderTest, WhenNoEncoderOpensTheLastOnesErrorIsReturned) {
    // Uses the same hardware setting as the call below, so that the last entry here is also the
    // last encoder tried there.
    const auto candidates = encode::encoder_candidates(VideoCodec::H264, true);
    if (candidates.empty()) GTEST_SKIP();
    // A rate of 0 frames a second leaves every encoder without a time base.
    auto enc = Mp4Encoder::with_codec(dir_ / "zero.mp4", 64, 64, 0, VideoCodec::H264, Quality::Low, true);
    ASSERT_FALSE(enc);
    EXPECT_EQ(enc.error().full(), "opening encoder " + candidates.back() + ": Invalid argument");
}

TEST_F(Mp4EncoderTest, AFullDiskIsAnError) {
    if (!fs::exists("/dev/full") || encode::encoder_candidates(VideoCodec::H264, false).empty()) GTEST_SKIP();
    const fs::path out = dir_ / "full.mp4";
    // Opening /dev/full succeeds but writing to it fails with "No space left on device". The link
    // gives it a name ending in .mp4, from which the container format can be chosen.
    fs::create_symlink("/dev/full", out);
    auto enc = Mp4Encoder::with_codec(out, 64, 64, 30, VideoCodec::H264, Quality::High, false);
    // Buffering decides when the failed write comes to light, so the error may come from opening,
    // from a frame or from finish. The test accepts any of these but requires one of them to
    // report it.
    util::Error error;
    if (!enc) {
        error = enc.error();
    } else {
        const auto rgba = two_colour_rgba(64, 64, kRed, kBlue);
        bool failed = false;
        // Stops at the first failure so that its error is the one compared.
        for (int i = 0; i < 5 && !failed; ++i)
            if (auto r = enc->write_frame(rgba); !r) error = r.error(), failed = true;
        if (!failed) {
            auto r = std::move(*enc).finish();
            ASSERT_FALSE(r) << "a failed write was reported as success";
            error = r.error();
        }
    }
    EXPECT_EQ(error.full(), "No space left on device");
}

// A name FFmpeg would read as a protocol stays a plain file name.
TEST_F(Mp4EncoderTest, AProtocolLikeNameIsAFile) {
    if (encode::encoder_candidates(VideoCodec::H264, false).empty()) GTEST_SKIP();
    const fs::path previous = fs::current_path();
    // The name has to be passed without a directory in front, or it would no longer begin with
    // "pipe:". The working directory belongs to the whole process, so it is changed only for this
    // stretch.
    fs::current_path(dir_);
    auto enc = Mp4Encoder::with_codec("pipe:1.mp4", 64, 64, 30, VideoCodec::H264, Quality::Low, false);
    bool finished = false;
    if (enc) {
        // finish runs only if the frame was accepted; either failure leaves finished false.
        finished = enc->write_frame(two_colour_rgba(64, 64, kRed, kBlue)) && std::move(*enc).finish();
    }
    // Restored before the assertions, since a failing ASSERT returns from the test at once and
    // would leave later tests in this directory.
    fs::current_path(previous);
    ASSERT_TRUE(enc) << enc.error().full();
    EXPECT_TRUE(finished);
    EXPECT_EQ(media_probe::probe(dir_ / "pipe:1.mp4", 30).frame_times.size(), 1u);
}

TEST_F(Mp4EncoderTest, AFinishedEncoderRefusesFurtherWork) {
    if (encode::encoder_candidates(VideoCodec::H264, false).empty()) GTEST_SKIP();
    auto enc = Mp4Encoder::with_codec(dir_ / "done.mp4", 64, 64, 30, VideoCodec::H264, Quality::Low, false);
    ASSERT_TRUE(enc) << enc.error().full();
    // std::move is only a cast, so e still names the encoder held in enc after finish, and the
    // write below reaches that same closed object.
    Mp4Encoder& e = *enc;
    ASSERT_TRUE(std::move(e).finish());
    auto r = e.write_frame(two_colour_rgba(64, 64, kRed, kBlue));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "the video encoder is already closed");
}

}  // namespace
