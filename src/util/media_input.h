// Opening a local media file to read, within bounds: only a regular file
// (a FIFO would block FFmpeg's open forever), only through the file protocol,
// and with decoders that refuse a picture larger than any backdrop needs (a
// small PNG can declare 16000 × 16000 pixels and take a gigabyte to decode).
#pragma once

#include <cstdint>
#include <filesystem>

#include "util/ffmpeg.h"
#include "util/result.h"

namespace ff {

// The most pixels a picture or clip frame may have: 128 megapixels, beyond
// the largest camera photos (a 108-megapixel phone photo is 12000 × 9000)
// and over fifteen times an 8K frame.
inline constexpr std::int64_t kMaxPicturePixels = 128'000'000;

// Opens `path` and reads its stream info; a picture past kMaxPicturePixels
// comes out of it with no size (see check_picture_size). Errors: "not a
// regular file", the system's or FFmpeg's own.
util::Result<Input> open_media_input(const std::filesystem::path& path);

// Makes a decoder refuse pictures past kMaxPicturePixels; call before
// opening it.
void limit_picture_size(AVCodecContext& decoder);

// A video stream of `path` opened as `width` x `height`: fine within the
// limit; otherwise what is wrong with the file, "the picture is {w} × {h}
// pixels, more than the limit of 128 megapixels" (its own size, read from
// its header when the stream came out without one) or "not a picture or
// video that can be read".
util::Result<void> check_picture_size(const std::filesystem::path& path, std::int64_t width, std::int64_t height);

}  // namespace ff
