// Writes equally sized frames as one video stream into an MP4 (or any
// container FFmpeg guesses from the file name). Video only: audio is muxed in
// afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

extern "C" {
#include <libavutil/rational.h>
}

#include "encode/encoder_context.h"
#include "encode/encoder_options.h"
#include "encode/video_codec.h"
#include "util/ffmpeg.h"
#include "util/process.h"
#include "util/result.h"

namespace encode {

// One open output file. Call with_codec, then write_frame / write_yuv420p in
// any mix (frame n, counted over both, gets time n / fps), then finish once.
// Dropping it without finish closes the file without a trailer; the partial
// file stays. Used by one thread at a time.
class Mp4Encoder {
public:
    // Creates the file and writes the container header. The encoder is the
    // first candidate of encoder_candidates() that opens; when none does,
    // the last one's error is returned ("opening encoder {}: {}"). The
    // container is the one `named_like` names, when given, else `path`'s.
    // A software encoder runs `threads` threads (see encoder_options.h).
    static util::Result<Mp4Encoder> with_codec(const std::filesystem::path& path, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t fps, VideoCodec codec,
                                               Quality quality, bool hardware,
                                               const std::filesystem::path& named_like = {},
                                               EncoderThreads threads = 1u);

    // The same, writing the file open at `file` (read and write), which it
    // owns from here on: the container is the one `named_like` names.
    static util::Result<Mp4Encoder> with_codec(util::UniqueFd file, std::uint32_t width, std::uint32_t height,
                                               std::uint32_t fps, VideoCodec codec, Quality quality, bool hardware,
                                               const std::filesystem::path& named_like,
                                               EncoderThreads threads = 1u);

    Mp4Encoder(Mp4Encoder&&) = default;
    Mp4Encoder& operator=(Mp4Encoder&&) = default;

    // Tightly packed RGBA rows, top to bottom: exactly width x 4 x height bytes.
    util::Result<void> write_frame(std::span<const std::uint8_t> rgba);
    // YUV 4:2:0 planes, tightly packed: Y width x height bytes, U and V
    // (width / 2) x (height / 2) bytes each.
    util::Result<void> write_yuv420p(std::span<const std::uint8_t> y, std::span<const std::uint8_t> u,
                                     std::span<const std::uint8_t> v);
    // Moves every packet the encoder has ready into the container.
    util::Result<void> drain();
    // Flushes the encoder, writes the trailer and closes the file. The
    // encoder is closed afterwards whatever the outcome.
    util::Result<void> finish() &&;

    // FFmpeg's name of the encoder in use.
    const std::string& encoder_name() const { return encoder_name_; }

private:
    Mp4Encoder() = default;
    static util::Result<Mp4Encoder> open(util::UniqueFd file, const std::filesystem::path& path,
                                         std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                                         VideoCodec codec, Quality quality, bool hardware,
                                         const std::filesystem::path& named_like, EncoderThreads threads);
    util::Result<void> check_open() const;
    util::Result<void> send_yuv_frame();

    ff::Output output_;
    EncoderContext video_encoder_;
    ff::Sws scaler_;
    ff::Frame rgba_frame_;
    ff::Frame yuv_frame_;
    ff::Packet packet_;
    std::string encoder_name_;
    int stream_index_ = 0;
    std::int64_t frame_index_ = 0;  // timestamp of the next frame, in encoder_time_base_
    AVRational encoder_time_base_{0, 1};
    AVRational stream_time_base_{0, 1};
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace encode
