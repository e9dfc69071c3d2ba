#include "util/picture_header.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "util/numeric.h"
#include "util/regular_file.h"
#include "util/text.h"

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
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Precision (8, 12 or 16 bits) and components follow the size.
            const std::uint32_t sample = at + 10 <= b.size() && byte(b, at + 4) > 8 ? 2 : 1;
            const std::uint32_t components = at + 10 <= b.size() ? byte(b, at + 9) : 0;
            return PictureSize{be16(b, at + 7), be16(b, at + 5), sample * components};
        }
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

std::uint32_t png_bytes_per_pixel(std::string_view b) {
    if (b.size() < 26) return 0;
    const std::uint32_t sample = byte(b, 24) == 16 ? 2 : 1;
    switch (byte(b, 25)) {  // colour type
        case 0: return sample;      // grey
        case 2: return 3 * sample;  // RGB
        case 3: return 1;           // palette
        case 4: return 2 * sample;  // grey and alpha
        case 6: return 4 * sample;  // RGBA
        default: return 0;
    }
}

// A TIFF's first picture, from its first directory, which may lie anywhere
// in the file: `at(offset, size)` gives the bytes there (fewer at the end).
using ReadAt = std::string (*)(const void* context, std::uint64_t offset, std::size_t size);
std::optional<PictureSize> tiff_size(std::string_view head, const void* context, ReadAt at) {
    const bool little = head.starts_with("II");
    const auto u16 = [little](std::string_view b, std::size_t i) { return little ? le16(b, i) : be16(b, i); };
    const auto u32 = [little](std::string_view b, std::size_t i) { return little ? le32(b, i) : be32(b, i); };
    const std::string directory = at(context, u32(head, 4), 2 + 12 * 256);
    if (directory.size() < 2) return std::nullopt;
    const std::size_t entries = u16(directory, 0);
    PictureSize size;
    std::uint32_t samples = 1, bits = 8;
    for (std::size_t i = 0; i < entries && 2 + 12 * (i + 1) <= directory.size(); ++i) {
        const std::size_t e = 2 + 12 * i;
        const std::uint32_t tag = u16(directory, e), type = u16(directory, e + 2), count = u32(directory, e + 4);
        // A short value sits in the first two bytes of the value field.
        const std::uint32_t value = type == 3 ? u16(directory, e + 8) : u32(directory, e + 8);
        if (tag == 256) size.width = value;
        else if (tag == 257) size.height = value;
        else if (tag == 277) samples = value;
        else if (tag == 258 && type == 3 && count <= 2) bits = value;
        else if (tag == 258 && type == 3) {  // one per sample, stored apart: the first tells
            const std::string first = at(context, u32(directory, e + 8), 2);
            if (first.size() == 2) bits = u16(first, 0);
        }
    }
    if (size.width == 0 || size.height == 0) return std::nullopt;
    size.bytes_per_pixel = samples * (bits > 8 ? 2 : 1);
    return size;
}

std::string bytes_in(const void* context, std::uint64_t offset, std::size_t size) {
    const std::string_view all = *static_cast<const std::string_view*>(context);
    if (offset >= all.size()) return {};
    return std::string(all.substr(offset, size));
}

bool is_tiff(std::string_view b) {
    return b.size() >= 8 && (b.starts_with(std::string_view("II*\0", 4)) || b.starts_with(std::string_view("MM\0*", 4)));
}

// Up to `size` bytes from the start of the open file.
std::string first_bytes(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// Enough of a text to see past an XML declaration and comments to its first element.
constexpr std::size_t kMarkupHeadBytes = 4096;

// The markup a text starts with, after a byte order mark and white space.
std::optional<std::string_view> markup_kind(std::string_view b) {
    if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
    const std::size_t start = b.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || b[start] != '<') return std::nullopt;
    const std::string head = ascii_lower(b.substr(start, kMarkupHeadBytes));
    if (head.find("<svg") != std::string::npos) return "an SVG drawing";
    if (head.starts_with("<!doctype html") || head.find("<html") != std::string::npos) return "an HTML page";
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> unsupported_picture_kind(std::string_view b) {
    using namespace std::string_view_literals;
    if (b.starts_with("\0\0\0\x0CjP  \r\n\x87\n"sv) || b.starts_with("\xFF\x4F\xFF\x51"sv)) return "a JPEG 2000 picture";
    if (b.starts_with("\0\0\0\x0CJXL \r\n\x87\n"sv) || b.starts_with("\xFF\x0A"sv)) return "a JPEG XL picture";
    // An extended WebP whose flags say it is animated.
    if (b.size() >= 21 && b.starts_with("RIFF") && b.substr(8, 8) == "WEBPVP8X" && (byte(b, 20) & 0x02) != 0)
        return "an animated WebP picture";
    return markup_kind(b);
}

std::optional<std::string_view> unsupported_picture_kind_of(const std::filesystem::path& path) {
    const auto fd = open_regular_file(path);
    if (!fd) return std::nullopt;
    return unsupported_picture_kind(first_bytes(fd->get(), kMarkupHeadBytes));
}

std::optional<PictureSize> picture_size_in_header(std::string_view b) {
    if (b.size() >= 24 && b.starts_with("\x89PNG\r\n\x1a\n") && b.substr(12, 4) == "IHDR")
        return PictureSize{be32(b, 16), be32(b, 20), png_bytes_per_pixel(b)};
    if (is_tiff(b)) return tiff_size(b, &b, &bytes_in);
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
    const std::string bytes = first_bytes(fd->get(), kHeaderBytes);
    if (!is_tiff(bytes)) return picture_size_in_header(bytes);
    // A TIFF's directory often comes after its pixels.
    const int file = fd->get();
    return tiff_size(bytes, &file, [](const void* context, std::uint64_t offset, std::size_t size) {
        std::string part(size, '\0');
        std::size_t read = 0;
        while (read < size) {
            const ssize_t n = ::pread(*static_cast<const int*>(context), part.data() + read, size - read,
                                      num::sat_int<off_t>(offset + read));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            read += static_cast<std::size_t>(n);
        }
        part.resize(read);
        return part;
    });
}

}  // namespace util
