/*
 * Turns tightly packed RGBA pixels into tightly packed YUV 4:2:0 planes by way of two FFmpeg
 * frames. Creating a converter checks the size, then builds one scaler and both frames for it. A
 * conversion copies the pixels into the RGBA frame, scales into the YUV frame and copies the three
 * planes out. Both frames are overwritten by the next conversion, so calls on one object must not
 * overlap.
 */
#include "encode/rgba_scaler.h"

#include <cstring>
#include <string>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "util/numeric.h"

namespace encode {

util::Result<ff::Frame> make_video_frame(AVPixelFormat format, std::uint32_t width, std::uint32_t height) {
    ff::Frame f(av_frame_alloc());
    if (!f) return util::fail(ff::error_text(AVERROR(ENOMEM)));
    f->format = format;
    f->width = num::sat_int<int>(width);
    f->height = num::sat_int<int>(height);
    // Format and size must be set first, as the buffer layout is derived from them. Alignment 0
    // lets FFmpeg choose the row padding, so linesize can exceed the bytes a row uses.
    if (const int ret = av_frame_get_buffer(f.get(), 0); ret < 0) return util::fail(ff::error_text(ret));
    return f;
}

util::Result<ff::Sws> make_rgba_scaler(std::uint32_t width, std::uint32_t height) {
    const int w = num::sat_int<int>(width), h = num::sat_int<int>(height);
    // Input and output sizes are equal: the picture is not resized, only its format and chroma
    // resolution change.
    ff::Sws sws(
        sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!sws) return util::fail(ff::error_text(AVERROR(EINVAL)));
    return sws;
}

void copy_rows(const std::uint8_t* src, std::size_t src_stride, std::uint8_t* dst, std::size_t dst_stride,
               std::size_t row_bytes, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r) std::memcpy(dst + r * dst_stride, src + r * src_stride, row_bytes);
}

util::Result<RgbaScaler> RgbaScaler::create(std::uint32_t width, std::uint32_t height) {
    if (!supports_size(width, height))
        return util::fail("the frame conversion needs an even size, got " + std::to_string(width) + "x" +
                          std::to_string(height));
    RgbaScaler s;
    s.width_ = width;
    s.height_ = height;
    s.scaler_ = TRY(make_rgba_scaler(width, height));
    s.rgba_frame_ = TRY(make_video_frame(AV_PIX_FMT_RGBA, width, height));
    s.yuv_frame_ = TRY(make_video_frame(AV_PIX_FMT_YUV420P, width, height));
    return s;
}

util::Result<yuv::Yuv420Planes> RgbaScaler::convert(std::span<const std::uint8_t> rgba, yuv::Yuv420Planes reuse) {
    const std::size_t w = width_, h = height_;
    // The copy below reads this many bytes unchecked, so the size must match exactly: a 4x2 frame
    // needs 4 * 4 * 2 = 32.
    if (rgba.size() != w * 4 * h)
        return util::fail("frame size mismatch: got " + std::to_string(rgba.size()) + ", expected " +
                          std::to_string(w * 4 * h));
    copy_rows(rgba.data(), w * 4, rgba_frame_->data[0], static_cast<std::size_t>(rgba_frame_->linesize[0]), w * 4,
              h);
    const int rows = sws_scale(scaler_.get(), rgba_frame_->data, rgba_frame_->linesize, 0, num::sat_int<int>(h),
                               yuv_frame_->data, yuv_frame_->linesize);
    if (rows < 0) return util::fail(ff::error_text(rows));
    yuv::Yuv420Planes out = std::move(reuse);
    out.fit(w, h);
    const auto stride = [&](int plane) { return static_cast<std::size_t>(yuv_frame_->linesize[plane]); };
    copy_rows(yuv_frame_->data[0], stride(0), out.y.data(), w, w, h);
    // Chroma is halved both ways: 1920x1080 gives 540 rows of 960 bytes. The even size checked in
    // create makes the halves exact.
    copy_rows(yuv_frame_->data[1], stride(1), out.u.data(), w / 2, w / 2, h / 2);
    copy_rows(yuv_frame_->data[2], stride(2), out.v.data(), w / 2, w / 2, h / 2);
    return out;
}

}  // namespace encode
