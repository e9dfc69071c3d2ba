// The encoder's RGBA to YUV 4:2:0 conversion (FFmpeg's scaler, BT.601 at
// limited range), also usable before a frame reaches the encoder: an export's
// render workers convert their frames themselves, so the encoding thread only
// copies planes. Both paths use the same scaler settings and frame layout, so
// the planes are byte for byte what Mp4Encoder::write_frame would encode.
#pragma once

#include <cstdint>
#include <span>

#include "util/ffmpeg.h"
#include "util/result.h"
#include "yuv/yuv420_planes.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace encode {

// A frame of width x height in `format` with FFmpeg's own buffers.
util::Result<ff::Frame> make_video_frame(AVPixelFormat format, std::uint32_t width, std::uint32_t height);

// The scaler from RGBA to YUV420P of one size.
util::Result<ff::Sws> make_rgba_scaler(std::uint32_t width, std::uint32_t height);

// Copies `rows` rows of `row_bytes` each between buffers whose rows may be longer.
void copy_rows(const std::uint8_t* src, std::size_t src_stride, std::uint8_t* dst, std::size_t dst_stride,
               std::size_t row_bytes, std::size_t rows);

// One size's conversion into tightly packed planes. Even sizes only: the
// chroma planes are then exactly (width / 2) x (height / 2). One thread at a time.
class RgbaScaler {
public:
    static constexpr bool supports_size(std::uint32_t width, std::uint32_t height) {
        return width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0;
    }
    static util::Result<RgbaScaler> create(std::uint32_t width, std::uint32_t height);

    // `rgba`: tightly packed rows, exactly width x 4 x height bytes. The
    // planes are written into `reuse`, whose buffers are kept when they have
    // the frame's sizes.
    util::Result<yuv::Yuv420Planes> convert(std::span<const std::uint8_t> rgba, yuv::Yuv420Planes reuse = {});

private:
    RgbaScaler() = default;
    ff::Sws scaler_;
    ff::Frame rgba_frame_;
    ff::Frame yuv_frame_;
    std::uint32_t width_ = 0, height_ = 0;
};

}  // namespace encode
