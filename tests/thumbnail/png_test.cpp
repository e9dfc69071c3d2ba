/*
 * Checks that RGBA pixels survive being written as PNG, that unusable buffers are refused with a
 * prefixed error, and that base64 and data URL text is exact. Pixels are read back through libpng
 * itself, so the encoder is judged by an independent reader.
 */
#include "thumbnail/png.h"

#include "store/base64.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace {

// Decodes a PNG in memory with libpng's simplified API into RGBA.
struct Decoded {
    std::uint32_t width = 0, height = 0;
    std::uint32_t format = 0;
    std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return d;
    d.width = image.width;
    d.height = image.height;
    // The file's own format must be saved here, because the next line overwrites the field with
    // the layout wanted for the output.
    d.format = image.format;
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) d.rgba.clear();
    return d;
}

TEST(PngTest, RoundTripsRgbaPixels) {
    const std::uint32_t w = 7, h = 3;
    std::vector<std::uint8_t> rgba(w * h * 4);
    // 37 is odd, so the 84 bytes all differ modulo 256 and a swapped channel, pixel or row shows
    // up.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const auto png = thumbnail::rgba_to_png(rgba, w, h);
    ASSERT_TRUE(png) << png.error().full();
    ASSERT_GT(png->size(), 33u);
    // Signature, then IHDR: width, height, bit depth 8, colour type 6, no interlace.
    EXPECT_EQ(0, std::memcmp(png->data(), "\x89PNG\r\n\x1a\n", 8));
    // Eight signature bytes, a 4-byte length and a 4-byte type put the IHDR data at 16; width and
    // height fill 16 to 23.
    EXPECT_EQ((*png)[24], 8);
    EXPECT_EQ((*png)[25], 6);
    EXPECT_EQ((*png)[28], 0);
    const auto d = decode(*png);
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    EXPECT_EQ(d.format, PNG_FORMAT_RGBA);
    EXPECT_EQ(d.rgba, rgba);
}

TEST(PngTest, RejectsBuffersAndSizesItCannotEncode) {
    const std::vector<std::uint8_t> twelve(12);
    struct Case {
        std::size_t bytes;
        std::uint32_t w, h;
    };
    // 2x2 needs 16 bytes and 2x1 needs 8, so the first two are too short and too long. The empty
    // buffers do match their sizes, so there the zero dimension itself must be refused.
    for (const Case c : {Case{12, 2, 2}, Case{16, 2, 1}, Case{0, 0, 0}, Case{0, 0, 5}}) {
        const std::vector<std::uint8_t> buf(c.bytes);
        const auto png = thumbnail::rgba_to_png(buf, c.w, c.h);
        EXPECT_FALSE(png) << c.w << "x" << c.h << " with " << c.bytes;
        if (!png) {
            EXPECT_EQ(png.error().message().rfind("PNG encoding: ", 0), 0u) << png.error().full();
        }
    }
}

TEST(PngTest, Base64AndDataUrl) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [in, out] : cases) {
        const std::string s(in);
        EXPECT_EQ(thumbnail::base64({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}), out) << in;
    }
    // Round trip through the project library's strict decoder.
    std::vector<std::uint8_t> all(256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(255 - i);
    // Lengths 256 down to 251 meet each remainder modulo 3 twice, covering both paddings and none.
    for (std::size_t n = 0; n <= 5; ++n) {
        const std::vector<std::uint8_t> part(all.begin(), all.end() - static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(store::decode_base64(thumbnail::base64(part)), part) << n;
    }
    const std::uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
    EXPECT_EQ(thumbnail::png_data_url(bytes), "data:image/png;base64,iVBORw==");
}

}  // namespace
