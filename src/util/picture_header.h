// The size a picture file declares in its header, read without decoding it:
// PNG, JPEG, GIF, BMP and WebP. Lets a picture too large to decode be
// refused with its own size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace util {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size declared by the header at the start of `bytes`; none for another
// format or a header cut short.
std::optional<PictureSize> picture_size_in_header(std::string_view bytes);

// The same for the first bytes of the file at `path`.
std::optional<PictureSize> declared_picture_size(const std::filesystem::path& path);

}  // namespace util
