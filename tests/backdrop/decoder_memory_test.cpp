// What a backdrop's decoder holds is counted from the pictures it really
// takes, in its own pixel format, with its references and threads; a limit
// stops it before it takes more, and a backdrop that needs more than an
// export can give it is refused naming what it needs.
#include "backdrop/decoder_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backdrop/decoder.h"
#include "backdrop/still.h"
#include "media.h"
#include "util/heap_growth.h"

namespace {

namespace fs = std::filesystem;
using backdrop::BackdropDecoder;

constexpr std::uint64_t kMiB = 1ull << 20;

// A one-second clip of `side` x `side` pixels in `pix_fmt` whose stream
// keeps `refs` reference pictures.
fs::path make_clip(const fs::path& path, int side, const std::string& pix_fmt, int refs) {
    const std::string s = std::to_string(side);
    if (!backdrop_test::ffmpeg("-f lavfi -i testsrc2=s=" + s + "x" + s + ":r=30:d=1 -c:v libx264 -preset ultrafast -refs " +
                               std::to_string(refs) + " -pix_fmt " + pix_fmt + " '" + path.string() + "'"))
        ADD_FAILURE() << "ffmpeg could not make " << path;
    return path;
}

// The decoded pictures alone: memory_bytes less the four RGBA pictures at the drawn size.
std::uint64_t decoded_bytes(const BackdropDecoder& d) {
    return d.memory_bytes() - 4 * 4ull * d.target_width() * d.target_height();
}

TEST(DecoderMemory, TheDecodersOwnPixelFormatAndReferencesAreCounted) {
    backdrop_test::TempDir dir;
    const auto deep = make_clip(dir / "deep.mp4", 256, "yuv444p10le", 8);
    const auto plain = make_clip(dir / "plain.mp4", 256, "yuv420p", 8);
    std::uint64_t bytes[2] = {};
    int i = 0;
    for (const auto& path : {deep, plain}) {
        auto d = BackdropDecoder::open_sized(path, 64, 64, true);
        ASSERT_TRUE(d) << d.error().full();
        ASSERT_TRUE(d->measure_memory());
        EXPECT_FALSE(d->over_limit());
        bytes[i++] = decoded_bytes(*d);
        // Measuring leaves playback as it was: at the start, nothing counted.
        EXPECT_EQ(d->seeks(), 0u);
        EXPECT_EQ(d->frames_decoded(), 0u);
        const auto first = d->rgba_at(0.0);
        ASSERT_TRUE(first) << first.error().full();
        EXPECT_EQ(d->last_time(), 0.0);
    }
    // Eight references and the picture being decoded, at 6 bytes a pixel
    // (4:4:4, 10 bits) and at 1.5 (4:2:0, 8 bits).
    constexpr std::uint64_t pixels = 256 * 256;
    EXPECT_GE(bytes[0], 9 * pixels * 6);
    EXPECT_GE(bytes[1], 9 * pixels * 3 / 2);
    // The decoder's own contexts are the same for both.
    EXPECT_GE(bytes[0] - bytes[1], 9 * pixels * 9 / 2);
}

// Beside its pictures a decoder holds tables of its own (H.264 and HEVC
// keep motion vectors, reference indices and block types for every
// picture) and its threads' contexts: what it says it needs covers all the
// heap it took.
TEST(DecoderMemory, WhatTheDecoderHoldsBesideItsPicturesIsCounted) {
    backdrop_test::TempDir dir;
    const auto h264 = make_clip(dir / "refs.mp4", 1024, "yuv420p", 16);
    const auto hevc = dir / "refs.mkv";
    ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i testsrc2=s=1024x1024:r=30:d=1 -c:v libx265 -preset ultrafast "
                                      "-x265-params log-level=error:ref=6 '" + hevc.string() + "'"));
    if (util::heap_in_use() == 0) GTEST_SKIP() << "this allocator does not tell what it holds";
    for (const auto& path : {h264, hevc}) {
        SCOPED_TRACE(path.filename().string());
        const std::uint64_t before = util::heap_in_use();
        auto d = BackdropDecoder::open_sized(path, 64, 64, true);
        ASSERT_TRUE(d) << d.error().full();
        ASSERT_TRUE(d->measure_memory());
        // The decoder is still open: its pools keep what it took. A seek's
        // buffers may come after the last sample.
        const std::uint64_t grown = util::heap_in_use() - before;
        EXPECT_GE(decoded_bytes(*d) + kMiB, grown);
    }
}

// A clip drawn larger leaves its decoder less: the allowance is asked for
// with the size the backdrop is drawn at, a square covering 1080p at
// 1920 x 1920, a small clip at its own size (never enlarged).
TEST(DecoderMemory, TheAllowanceIsAskedForTheSizeTheBackdropIsDrawnAt) {
    backdrop_test::TempDir dir;
    struct Case {
        int side;
        std::uint64_t drawn_bytes;
    };
    for (const Case c : {Case{2000, 4ull * 1920 * 1920}, Case{400, 4ull * 400 * 400}}) {
        SCOPED_TRACE(c.side);
        const auto clip = make_clip(dir / ("square" + std::to_string(c.side) + ".mp4"), c.side, "yuv420p", 1);
        std::uint64_t asked = 0;
        EXPECT_TRUE(backdrop::check_decoder_memory(clip, false, [&](std::uint64_t drawn) {
            asked = drawn;
            return 512 * kMiB;
        }));
        EXPECT_EQ(asked, c.drawn_bytes);
    }
}

TEST(DecoderMemory, AStillIsCountedInItsOwnBitDepth) {
    backdrop_test::TempDir dir;
    std::uint64_t bytes[2] = {};
    int i = 0;
    for (const char* format : {"rgba64be", "rgba"}) {
        const auto path = dir / (std::string(format) + ".png");
        ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i testsrc2=s=1000x1000 -frames:v 1 -pix_fmt " +
                                          std::string(format) + " '" + path.string() + "'"));
        const auto still = backdrop::StaticBackdrop::open(path, 64, 64, ff::PictureCount::kNoLimit, &bytes[i]);
        ASSERT_TRUE(still) << still.error().full();
        bytes[i++] -= 4 * 4ull * still->width * still->height;
    }
    EXPECT_GE(bytes[0], 8'000'000u);  // 8 bytes a pixel
    EXPECT_GE(bytes[1], 4'000'000u);
    EXPECT_LT(bytes[1], 8'000'000u);
}

TEST(DecoderMemory, ALimitStopsTheDecoderBeforeItTakesMore) {
    backdrop_test::TempDir dir;
    const auto clip = make_clip(dir / "deep.mp4", 256, "yuv444p10le", 8);
    auto d = BackdropDecoder::open_sized(clip, 64, 64, true);
    ASSERT_TRUE(d) << d.error().full();
    constexpr std::uint64_t limit = 4 * 256 * 256 * 6;
    d->limit_memory(limit);
    EXPECT_TRUE(d->measure_memory());  // the limit is no decoding error
    EXPECT_TRUE(d->over_limit());
    // What it asked for is told, though it never held it.
    EXPECT_GT(decoded_bytes(*d), limit);
    EXPECT_FALSE(d->rgba_at(0.5));  // and it takes no more
}

TEST(DecoderMemory, ABackdropNeedingMoreThanItsAllowanceIsRefusedNamingWhatItNeeds) {
    backdrop_test::TempDir dir;
    // Sixteen references of 1.5 MB each.
    const auto clip = make_clip(dir / "deep.mp4", 512, "yuv444p10le", 16);
    EXPECT_TRUE(backdrop::check_decoder_memory(clip, false, 64 * kMiB));
    const auto refused = backdrop::check_decoder_memory(clip, false, 8 * kMiB);
    ASSERT_FALSE(refused);
    const std::string text = refused.error().full();
    const std::string head = "the picture is 512 \u00d7 512 pixels: decoding it as a clip takes at least ";
    const std::string tail = " MB, more than the 8 MB an export can give its backdrop";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    ASSERT_GT(text.size(), head.size() + tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_GT(std::stoi(text.substr(head.size())), 8) << text;

    // A still needs its one picture.
    const auto still = dir / "deep.png";
    ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i testsrc2=s=1000x1000 -frames:v 1 -pix_fmt rgba64be '" +
                                      still.string() + "'"));
    EXPECT_TRUE(backdrop::check_decoder_memory(still, true, 64 * kMiB));
    const auto photo = backdrop::check_decoder_memory(still, true, 4 * kMiB);
    ASSERT_FALSE(photo);
    EXPECT_EQ(photo.error().full().rfind("the picture is 1000 \u00d7 1000 pixels: decoding it takes at least ", 0), 0u)
        << photo.error().full();
}

// A GIF on a `side`² screen of `frames` frames of 16 x 16 pixels at 10 a
// second, the frames from `restored_from` on asking to be undone after they
// are shown (which makes the decoder copy its whole picture aside).
void write_restoring_gif(const fs::path& path, int side, int frames, int restored_from) {
    std::string gif = "GIF89a";
    const auto u16 = [&gif](int v) { gif += char(v & 0xff); gif += char(v >> 8 & 0xff); };
    u16(side);
    u16(side);
    gif += std::string{char(0xF1), 0, 0};
    gif += std::string{0x33, 0x66, char(0x99), char(0xff), 0, 0, 0, char(0xff), 0, 0, 0, char(0xff)};
    for (int f = 0; f < frames; ++f) {
        gif += std::string{'!', char(0xF9), 4, char((f >= restored_from ? 3 : 1) << 2)};
        u16(10);
        gif += std::string(2, '\0');
        gif += ',';
        u16(f * 13 % (side - 16));
        u16(f * 29 % (side - 16));
        u16(16);
        u16(16);
        gif += '\0';
        // Codes of 3 bits: a clear code (4) before every two pixels keeps the
        // code size from growing.
        std::string data;
        unsigned bits = 0, held = 0;
        const auto put = [&](unsigned code) {
            bits |= code << held;
            held += 3;
            for (; held >= 8; held -= 8, bits >>= 8) data += char(bits & 0xff);
        };
        for (int i = 0; i < 256; ++i) {
            if (i % 2 == 0) put(4);
            put(1 + f % 3);
        }
        put(5);
        if (held > 0) data += char(bits & 0xff);
        gif += char(2);
        for (std::size_t i = 0; i < data.size(); i += 255) {
            const std::string block = data.substr(i, 255);
            gif += char(block.size());
            gif += block;
        }
        gif += '\0';
    }
    gif += ';';
    std::ofstream(path, std::ios::binary) << gif;
}

// A GIF's decoder may copy its whole picture aside at any frame: what it
// says it needs after its first frames covers what it takes at the last.
TEST(DecoderMemory, AGifsPictureSetAsideLateIsCountedFromTheStart) {
    backdrop_test::TempDir dir;
    const fs::path gif = dir / "restoring.gif";
    write_restoring_gif(gif, 1024, 60, 50);
    if (util::heap_in_use() == 0) GTEST_SKIP() << "this allocator does not tell what it holds";
    const std::uint64_t before = util::heap_in_use();
    auto d = BackdropDecoder::open_sized(gif, 64, 64, true);
    ASSERT_TRUE(d) << d.error().full();
    ASSERT_TRUE(d->measure_memory());
    const std::uint64_t counted = decoded_bytes(*d);
    for (double t = 0; t < 5.95; t += 0.1) ASSERT_TRUE(d->rgba_at(t));
    EXPECT_GE(d->frames_decoded(), 55u);
    EXPECT_GE(counted + kMiB, util::heap_in_use() - before);
}

}  // namespace
