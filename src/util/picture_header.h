// The size a picture file declares in its header, read without decoding it:
// PNG, JPEG, TIFF, GIF, BMP and WebP, and for PNG, JPEG and TIFF the bytes
// each pixel decodes to (its samples times their bytes). Lets a picture too
// large to decode be refused with its own size, before a pixel is decoded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace util {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytes_per_pixel = 0;  // as decoded; 0 when the header does not tell
};

// The size declared by the header at the start of `bytes`; none for another
// format or a header cut short.
std::optional<PictureSize> picture_size_in_header(std::string_view bytes);

// The same for the first bytes of the file at `path`.
std::optional<PictureSize> declared_picture_size(const std::filesystem::path& path);

// What a file given as a picture is when it is a kind the program does not
// read, told by its first bytes: "a JPEG 2000 picture", "a JPEG XL picture",
// "an animated WebP picture", "an SVG drawing", "an HTML page"; none for
// anything else. Lets a refusal name the cause.
std::optional<std::string_view> unsupported_picture_kind(std::string_view head);
std::optional<std::string_view> unsupported_picture_kind_of(const std::filesystem::path& path);

}  // namespace util
