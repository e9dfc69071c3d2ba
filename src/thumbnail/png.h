// PNG stills in memory, and the data URLs the editor page shows them by.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "util/result.h"

namespace thumbnail {

// An RGBA PNG (colour type 6, 8 bits, not interlaced) of tightly packed RGBA
// rows, top row first. A buffer that is not width x height x 4 bytes, or a
// size PNG cannot hold, is an error carrying the encoder's message.
util::Result<std::vector<std::uint8_t>> rgba_to_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                    std::uint32_t height);

// Stills are written as PNG: a file named with another extension (x.jpg)
// would hold bytes its name misstates, so such a name is refused with
// "name the file .png, not {ext} (the picture is written as PNG): {path}".
// A name without an extension is taken as it is.
util::Result<void> check_png_name(const std::string& path);

// Standard Base64 (RFC 4648, "+" and "/", "=" padding), no line breaks.
std::string base64(std::span<const std::uint8_t> bytes);

// "data:image/png;base64," followed by the PNG's Base64 text.
std::string png_data_url(std::span<const std::uint8_t> png);

}  // namespace thumbnail
