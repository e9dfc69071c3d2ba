// Pictures a backdrop cannot use: small files declaring huge sizes, files
// that are no picture at all, and a FIFO in place of the file. Each is
// refused quickly, by the backdrop's decoder and by the library's probe
// alike, with a message saying what is wrong with the file.
#include <gtest/gtest.h>

#include <string>

#include "../support/fifo.h"
#include "backdrop/still.h"
#include "media.h"
#include "store/probe.h"
#include "util/memory_budget.h"
#include "util/picture_header.h"

namespace {

namespace fs = std::filesystem;

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG of a few dozen bytes whose header declares `w` x `h` RGBA pixels of
// `bits` a channel; its pixel data is a stub no decoder gets to.
std::string png_declaring(std::uint32_t w, std::uint32_t h, char bits = 8) {
    const auto chunk = [](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(0);
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(w) + be32(h) + bits + std::string("\x06\0\0\0", 4)) +
           chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", "");
}

// The start of an animated WebP: an extended header whose flags say so, the
// animation chunk and one frame of a 1 x 1 lossless picture.
std::string animated_webp() {
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
        return out;
    };
    const std::string vp8l = "VP8L" + le(10, 4) + std::string("\x2F\0\0\0\0\x88\x88\x08\0\0", 10);
    const std::string frame = le(0, 3) + le(0, 3) + le(0, 3) + le(0, 3) + le(100, 3) + std::string(1, '\0') + vp8l;
    const std::string body = "WEBP" + ("VP8X" + le(10, 4) + std::string("\x12\0\0\0", 4) + le(0, 3) + le(0, 3)) +
                             ("ANIM" + le(6, 4) + le(0, 4) + le(0, 2)) + ("ANMF" + le(frame.size(), 4) + frame);
    return "RIFF" + le(body.size(), 4) + body;
}

TEST(PictureBounds, HugeOrUnreadablePicturesAreRefusedSayingWhy) {
    backdrop_test::TempDir dir;
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* file;
        std::string bytes;
        std::string error;
    };
    const std::vector<Case> cases{
        {"bomb.png", png_declaring(16000, 16000),
         "the picture is 16000 \u00d7 16000 pixels, more than the limit of 128 megapixels"},
        {"edge.png", png_declaring(11300, 11300),
         "the picture is 11300 \u00d7 11300 pixels, more than the limit of 128 megapixels once its rows are padded "
         "for decoding"},
        {"huge.png", png_declaring(100000, 100000),
         "the picture is 100000 \u00d7 100000 pixels, more than the limit of 128 megapixels"},
        // Kinds of picture that are not read say what they are.
        {"drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width=",
         "the file is an SVG drawing, which is not supported"},
        {"drawing.png", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<SVG width=\"10\"></SVG>",
         "the file is an SVG drawing, which is not supported"},
        {"page.jpg", "  <!DOCTYPE html>\n<html><body><img src=photo.jpg></body></html>",
         "the file is an HTML page, which is not supported"},
        {"photo.jp2", std::string("\0\0\0\x0CjP  \r\n\x87\n\0\0\0\x14" "ftypjp2 ", 24),
         "the file is a JPEG 2000 picture, which is not supported"},
        {"photo.jxl", std::string("\xFF\x0A\xFA\x7F\x01\x90\x08\x06\x01\0", 10),
         "the file is a JPEG XL picture, which is not supported"},
        {"boxed.jxl", std::string("\0\0\0\x0CJXL \r\n\x87\n\0\0\0\x14" "ftypjxl ", 24),
         "the file is a JPEG XL picture, which is not supported"},
        {"moving.webp", animated_webp(), "the file is an animated WebP picture, which is not supported"},
        {"photo.jpg", "JPEG:not really", "not a picture or video that can be read"},
        {"noise.png", noise, "not a picture or video that can be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        backdrop_test::write_file(dir / c.file, c.bytes);
        const auto still = backdrop::StaticBackdrop::open(dir / c.file, 1920, 1080);
        ASSERT_FALSE(still);
        EXPECT_EQ(still.error().full(), c.error);
        const auto probe = store::probe_video(dir / c.file);
        ASSERT_FALSE(probe);
        EXPECT_EQ(probe.error().full(), c.error);
    }
}

TEST(PictureBounds, APictureWithinTheLimitStillOpens) {
    backdrop_test::TempDir dir;
    const auto path = backdrop_test::make_still(dir / "wide.png", 4000, 100);
    const auto still = backdrop::StaticBackdrop::open(path, 64, 36);
    ASSERT_TRUE(still) << still.error().full();
    EXPECT_EQ(still->width, 1440u);  // covers 64 x 36: 36 rows tall
    EXPECT_EQ(still->height, 36u);
    const auto probe = store::probe_video(path);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->width, 4000u);
}

std::string le16(std::uint16_t v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }

// A GIF of a few dozen bytes with a `w` x `h` screen and one pixel drawn on it:
// its decoder still keeps whole screens.
std::string gif_screen(std::uint16_t w, std::uint16_t h) {
    return "GIF89a" + le16(w) + le16(h) + std::string("\x80\0\0", 3) + std::string("\0\0\0\xff\xff\xff", 6) +
           "," + le16(0) + le16(0) + le16(1) + le16(1) + std::string("\0\x02\x02\x44\x01\0;", 8);
}

// Within the picture limit, and its decoder counted as it really decodes:
// one screen, scaled as soon as it is decoded, which leaves an export room
// (counted as the two screens a model supposed, it was refused).
TEST(PictureBounds, AClipIsMeasuredAtImportByWhatItsDecoderHolds) {
    backdrop_test::TempDir dir;
    backdrop_test::write_file(dir / "screen.gif", gif_screen(10000, 10000));
    const auto probe = store::probe_video(dir / "screen.gif");
    ASSERT_TRUE(probe) << probe.error().full();
    EXPECT_EQ(probe->width, 10000u);
    EXPECT_FALSE(probe->still);
}

// Within the picture limit, yet its one picture of 8 bytes a pixel needs
// more than an export can give its backdrop: refused when it is set, before
// its decoder allocates it.
TEST(PictureBounds, APictureWhoseDecodingLeavesAnExportNoRoomIsRefusedWhenSet) {
    backdrop_test::TempDir dir;
    backdrop_test::write_file(dir / "deep.png", png_declaring(11000, 11000, 16));
    const auto probe = store::probe_video(dir / "deep.png");
    ASSERT_FALSE(probe);
    // The picture refused, and the four pictures scaled to cover 1920 x 1080.
    const std::uint64_t needs = 11000ull * 11000 * 8 + 4 * 4ull * 1920 * 1920;
    EXPECT_EQ(probe.error().full(),
              "the picture is 11000 \u00d7 11000 pixels: decoding it takes at least " +
                  std::to_string(util::megabytes(needs)) + " MB, more than the " +
                  std::to_string(util::megabytes(util::backdrop_decoder_allowance(false))) +
                  " MB an export can give its backdrop");
}

TEST(PictureBounds, AFifoInPlaceOfThePictureIsRefusedWithoutWaiting) {
    backdrop_test::TempDir dir;
    const fs::path fifo = dir / "pipe.png";
    ASSERT_TRUE(test_support::make_fifo(fifo));
    std::string still_error, probe_error;
    EXPECT_TRUE(test_support::returns_within(10, fifo, [&] {
        auto still = backdrop::StaticBackdrop::open(fifo, 64, 36);
        if (!still) still_error = still.error().full();
        auto probe = store::probe_video(fifo);
        if (!probe) probe_error = probe.error().full();
    }));
    EXPECT_EQ(still_error, "not a regular file");
    EXPECT_EQ(probe_error, "not a regular file");
}

TEST(PictureBounds, DeclaredSizesAreReadFromEachFormatsHeader) {
    using util::PictureSize;
    const auto le16 = [](std::uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    const auto le32 = [&](std::uint32_t v) { return le16(v) + le16(v >> 16); };
    // A JPEG with an EXIF segment before its frame header.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE1\x00\x06", 6) + "Exif" +
                             std::string("\xFF\xC2\x00\x11\x08\x2E\xE0\x3E\x80", 9) + std::string(14, '\0');
    const std::string bmp = "BM" + std::string(16, '\0') + le32(30000) + le32(static_cast<std::uint32_t>(-20000));
    const std::string webp_x = "RIFF" + le32(30) + "WEBPVP8X" + std::string(8, '\0') + le16(39999 & 0xFFFF) +
                               std::string(1, '\0') + le16(19999) + std::string(1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<PictureSize> size;
    };
    const std::vector<Case> cases{
        {"png", png_declaring(16000, 9000), PictureSize{16000, 9000}},
        {"jpeg", jpeg, PictureSize{16000, 12000}},
        {"gif", "GIF89a" + le16(640) + le16(480), PictureSize{640, 480}},
        {"bmp stored top down", bmp, PictureSize{30000, 20000}},
        {"webp", webp_x, PictureSize{40000, 20000}},
        {"png cut short", png_declaring(16000, 9000).substr(0, 20), std::nullopt},
        {"text", "just some words", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = util::picture_size_in_header(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (!size) continue;
        EXPECT_EQ(size->width, c.size->width);
        EXPECT_EQ(size->height, c.size->height);
    }
}

}  // namespace
