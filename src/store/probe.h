// Media probes: what the library needs to know of an imported file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace store {

struct VideoProbe {
    double duration_sec = 0;  // the container's declared duration, 0 when it has none
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool still = false;  // a picture (read by one of FFmpeg's image readers), not a clip
};

// Opens `path`, picks its best video stream and opens a decoder for it to read
// the picture size and whether it is a still picture or a clip (what the file
// holds, whatever its name). A still image opens as a one-picture video. Errors: those
// of ff::open_media_input, "no video stream", or those of
// ff::check_picture_size (a picture past the size limit, or a file that only
// looks like a picture).
util::Result<VideoProbe> probe_video(const std::filesystem::path& path);

// The container's declared duration in seconds. Errors: FFmpeg's own message,
// or "no duration in container" when it declares no positive duration.
// A header can claim more than the file holds (a few kilobytes declaring
// years): a duration the file's size and stream cannot carry is measured by
// decoding instead, and a file whose audio does not decode is an error. A
// length FFmpeg only guessed from the bit rate is measured from the packets.
util::Result<double> probe_duration(const std::filesystem::path& path);

// The length of a song or background sound brought in by the user, whom the
// error names the file to as `shown`. A file with no sound to read (damaged,
// not audio at all, a video without a sound track) fails with "no sound could
// be read from {shown}: it is damaged or not an audio file": taken in, it
// would make the project a silent song of no length. FFmpeg's own complaints
// about such a file are held back.
util::Result<double> probe_sound(const std::filesystem::path& path, std::string_view shown);

// The seconds of sound in the best audio stream of `path`, measured by
// decoding all of it. Errors: FFmpeg's own message, "no audio stream", or
// "no audio could be decoded".
util::Result<double> decoded_audio_seconds(const std::filesystem::path& path);

}  // namespace store
