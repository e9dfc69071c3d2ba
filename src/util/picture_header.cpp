#include "util/picture_header.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "util/regular_file.h"

namespace util {
namespace {

// JPEG metadata (EXIF, ICC profiles) can come before the frame header.
constexpr std::size_t kHeaderBytes = 256 * 1024;

std::uint32_t byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t be16(std::string_view b, std::size_t at) { return byte(b, at) << 8 | byte(b, at + 1); }
std::uint32_t be32(std::string_view b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le16(std::string_view b, std::size_t at) { return byte(b, at) | byte(b, at + 1) << 8; }
std::uint32_t le24(std::string_view b, std::size_t at) { return le16(b, at) | byte(b, at + 2) << 16; }
std::uint32_t le32(std::string_view b, std::size_t at) { return le24(b, at) | byte(b, at + 3) << 24; }

std::optional<PictureSize> jpeg_size(std::string_view b) {
    std::size_t at = 2;
    while (at + 9 <= b.size()) {
        if (byte(b, at) != 0xFF) return std::nullopt;
        const std::uint32_t marker = byte(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        // Start of frame: every 0xCn except the Huffman (C4), arithmetic (CC) and JPG (C8) tables.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return PictureSize{be16(b, at + 7), be16(b, at + 5)};
        at += 2 + be16(b, at + 2);
    }
    return std::nullopt;
}

std::optional<PictureSize> webp_size(std::string_view b) {
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8X" && b.size() >= 30) return PictureSize{1 + le24(b, 24), 1 + le24(b, 27)};
    if (chunk == "VP8L" && b.size() >= 25 && byte(b, 20) == 0x2F) {
        const std::uint32_t bits = le32(b, 21);
        return PictureSize{1 + (bits & 0x3FFF), 1 + (bits >> 14 & 0x3FFF)};
    }
    if (chunk == "VP8 " && b.size() >= 30) return PictureSize{le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> picture_size_in_header(std::string_view b) {
    if (b.size() >= 24 && b.starts_with("\x89PNG\r\n\x1a\n") && b.substr(12, 4) == "IHDR")
        return PictureSize{be32(b, 16), be32(b, 20)};
    if (b.size() >= 4 && b.starts_with("\xFF\xD8\xFF")) return jpeg_size(b);
    if (b.size() >= 10 && (b.starts_with("GIF87a") || b.starts_with("GIF89a")))
        return PictureSize{le16(b, 6), le16(b, 8)};
    if (b.size() >= 26 && b.starts_with("BM")) {
        // Signed: a negative height marks rows stored top down.
        const auto h = static_cast<std::int32_t>(le32(b, 22));
        return PictureSize{le32(b, 18), static_cast<std::uint32_t>(h < 0 ? -static_cast<std::int64_t>(h) : h)};
    }
    if (b.size() >= 16 && b.starts_with("RIFF") && b.substr(8, 4) == "WEBP") return webp_size(b);
    return std::nullopt;
}

std::optional<PictureSize> declared_picture_size(const std::filesystem::path& path) {
    // Opened as any media file is: a FIFO in its place is refused, not waited on.
    const auto fd = open_regular_file(path);
    if (!fd) return std::nullopt;
    std::string bytes(kHeaderBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd->get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return picture_size_in_header(bytes);
}

}  // namespace util
