// Opening a local media file to read, within bounds: only a regular file,
// read through the descriptor that was checked (a FIFO swapped in for the
// file would block FFmpeg's own open forever), only the streams that are
// used, and decoders that refuse a picture larger than any backdrop needs (a
// small PNG can declare 16000 × 16000 pixels and take a gigabyte to decode).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "util/ffmpeg.h"
#include "util/result.h"

struct AVCodec;

namespace ff {

// The most pixels a picture or clip frame may have: 128 megapixels, beyond
// the largest camera photos (a 108-megapixel phone photo is 12000 × 9000)
// and over fifteen times an 8K frame. Decoders pad each row to a multiple of
// kDecodedRowAlign pixels and count the padding against the limit, so the
// limit applies to the padded picture.
inline constexpr std::int64_t kMaxPicturePixels = 128'000'000;
inline constexpr std::int64_t kDecodedRowAlign = 64;

// What a file is opened for, which decides the streams read: a picture or
// clip uses its best video stream alone; a sound uses its audio streams and
// never decodes a picture (the cover art of a song can be a dozen pictures
// of a hundred megapixels each).
enum class MediaUse { Picture, Sound };

// How long opening a file and reading its stream info may take: a file
// whose reader would wait on it forever (a live playlist) or read on without
// end is given up.
inline constexpr std::chrono::milliseconds kOpenDeadline{20'000};

// Whether FFmpeg's reader `name` (its own, possibly several names joined by
// commas: "mov,mp4,m4a,3gp,3g2,mj2") is one read for `use`: containers and
// picture formats of pictures and clips for a picture, of sound for a sound.
// Playlists (HLS, DASH), concatenation lists, readers that open other files
// or the network, devices and raw streams of anything else are never read.
bool format_read_for(std::string_view name, MediaUse use);

// Opens `path` (a regular file only) for FFmpeg through the descriptor that
// was checked, without reading stream info, with a reader that is read for
// `use` (whatever the file's name) and within `deadline`, its tags, comments
// and cover pictures hidden (util/metadata_screen.h). Errors: "not a
// regular file", "its metadata is laid out in more than 100000 parts", "its
// format ({name}) is not read as a picture or video" (or "as a sound"),
// "reading it took longer than {n} s", the system's or FFmpeg's own.
util::Result<Input> open_checked_input(const std::filesystem::path& path, MediaUse use,
                                       std::chrono::milliseconds deadline = kOpenDeadline);

// As open_checked_input, then reads the stream info of the streams `use`
// needs; the others are set aside (discarded, no picture of theirs decoded).
// A picture past the size limit comes out of it with no size (see
// check_picture_size).
util::Result<Input> open_media_input(const std::filesystem::path& path, MediaUse use);

// The stream info step of open_media_input, for an input opened with
// open_checked_input, within `deadline`. Errors: "reading it took longer
// than {n} s", FFmpeg's own.
util::Result<void> read_stream_info(Input& input, MediaUse use, std::chrono::milliseconds deadline = kOpenDeadline);

// The best stream of `type` among those not set aside at opening (FFmpeg's
// choice, as av_find_best_stream); `decoder` receives its decoder when given.
int find_used_stream(AVFormatContext& input, int type, const AVCodec** decoder = nullptr);

// Makes a decoder refuse pictures past kMaxPicturePixels; call before
// opening it.
void limit_picture_size(AVCodecContext& decoder);

// Makes a decoder refuse pictures much larger than `width` x `height`, the
// size everything about a clip was planned for (its memory among them): a
// clip whose first picture is small cannot go on with huge ones. Within
// kMaxPicturePixels in any case.
void limit_to_opened_size(AVCodecContext& decoder, std::int64_t width, std::int64_t height);

// Whether a decoder can decode a `width` x `height` picture within the limit.
bool picture_fits(std::int64_t width, std::int64_t height);

// A video stream of `path` opened as `width` x `height`: fine within the
// limit; otherwise what is wrong with the file, "the picture is {w} × {h}
// pixels, more than the limit of 128 megapixels" (its own size, read from
// its header when the stream came out without one; " once its rows are
// padded for decoding" added when only the padding goes past it) or "not a
// picture or video that can be read".
util::Result<void> check_picture_size(const std::filesystem::path& path, std::int64_t width, std::int64_t height);

}  // namespace ff
