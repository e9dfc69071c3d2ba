#include "encode/mp4_encoder.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "encode/encoder_options.h"
#include "encode/pick_encoder.h"
#include "encode/rgba_scaler.h"
#include "util/fd_io.h"
#include "util/ffmpeg_quiet.h"
#include "util/numeric.h"

namespace encode {
namespace {

util::Result<void> check(int ret) {
    if (ret < 0) return util::fail(ff::error_text(ret));
    return {};
}

// Copies `rows` rows of `row_bytes` each from a tightly packed buffer into a
// frame plane whose rows may be longer.
void copy_plane(const std::uint8_t* src, std::size_t row_bytes, std::size_t rows, std::uint8_t* dst,
                int line_size) {
    copy_rows(src, row_bytes, dst, static_cast<std::size_t>(line_size), row_bytes, rows);
}

// The output container writing to `file`, or when none is given to the file
// created at `path` (only once the container is known, so a name FFmpeg
// cannot place creates nothing). FFmpeg never opens a name itself: "pipe:1"
// or "tcp://..." stays a file name, and a held file stays the one written
// however its folder moves.
util::Result<ff::Output> open_output(util::UniqueFd file, const std::filesystem::path& path,
                                     const std::filesystem::path& named_like) {
    AVFormatContext* raw = nullptr;
    TRY_VOID(check(ff::alloc_output(&raw, path, named_like)));
    ff::Output out(raw);
    if (out->oformat->flags & AVFMT_NOFILE) return out;
    if (file.get() < 0) {
        file.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (file.get() < 0) return util::fail(ff::error_text(AVERROR(errno)));
    }
    TRY_VOID(ff::write_to_fd(out.get(), std::move(file)));
    return out;
}

bool is_hardware_encoder(VideoCodec codec, std::string_view name) {
    const auto listed = codec.hardware_encoders();
    return std::find(listed.begin(), listed.end(), name) != listed.end();
}

struct EncoderSettings {
    std::uint32_t width, height, fps;
    std::uint64_t bit_rate;
    bool global_header;
    EncoderThreads threads;
};

struct OpenedEncoder {
    ff::Codec context;
    std::string name;
};

// Opens the first candidate encoder that will open. One that is built in but
// cannot run here (no such GPU, a size it refuses) gives way to the next;
// when none opens, the last one's error is returned.
util::Result<OpenedEncoder> open_first_encoder(VideoCodec codec, bool hardware, const EncoderSettings& s) {
    const std::vector<std::string> candidates = encoder_candidates(codec, hardware);
    if (candidates.empty()) return util::fail(pick_encoder_name(codec, hardware).error());
    util::Error last_failure;
    for (const std::string& name : candidates) {
        const AVCodec* encoder = avcodec_find_encoder_by_name(name.c_str());
        if (encoder == nullptr || encoder->type != AVMEDIA_TYPE_VIDEO)
            return util::fail(ff::error_text(AVERROR(EINVAL)));
        ff::Codec ctx(avcodec_alloc_context3(encoder));
        if (!ctx) return util::fail(ff::error_text(AVERROR(ENOMEM)));
        ctx->width = num::sat_int<int>(s.width);
        ctx->height = num::sat_int<int>(s.height);
        ctx->pix_fmt = AV_PIX_FMT_YUV420P;
        ctx->time_base = AVRational{1, num::sat_int<int>(s.fps)};
        ctx->framerate = AVRational{num::sat_int<int>(s.fps), 1};
        ctx->bit_rate = num::sat_int<std::int64_t>(s.bit_rate);
        // Both colour conversions (ours and the scaler's) produce BT.601 at
        // limited range. Untagged, players take an HD picture for BT.709 and
        // shift its colours, so the stream says what it holds.
        ctx->color_range = AVCOL_RANGE_MPEG;
        ctx->colorspace = AVCOL_SPC_SMPTE170M;
        if (s.global_header) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = private_options(name, s.threads).release();
        // A GPU encoder failing to open is the usual case on a machine without
        // that GPU: what FFmpeg says about it is not for the user.
        std::optional<ff::QuietLog> quiet;
        if (is_hardware_encoder(codec, name)) quiet.emplace();
        const int ret = avcodec_open2(ctx.get(), encoder, &options);
        quiet.reset();
        av_dict_free(&options);  // options the encoder did not take
        if (ret >= 0) return OpenedEncoder{std::move(ctx), name};
        last_failure = util::Error("opening encoder " + name + ": " + ff::error_text(ret));
    }
    return util::fail(std::move(last_failure));
}

}  // namespace

util::Result<Mp4Encoder> Mp4Encoder::with_codec(const std::filesystem::path& path, std::uint32_t width,
                                                std::uint32_t height, std::uint32_t fps, VideoCodec codec,
                                                Quality quality, bool hardware,
                                                const std::filesystem::path& named_like, EncoderThreads threads) {
    return open(util::UniqueFd(), path, width, height, fps, codec, quality, hardware, named_like, threads);
}

util::Result<Mp4Encoder> Mp4Encoder::with_codec(util::UniqueFd file, std::uint32_t width, std::uint32_t height,
                                                std::uint32_t fps, VideoCodec codec, Quality quality, bool hardware,
                                                const std::filesystem::path& named_like, EncoderThreads threads) {
    if (file.get() < 0) return util::fail(ff::error_text(AVERROR(EBADF)));
    return open(std::move(file), named_like, width, height, fps, codec, quality, hardware, named_like, threads);
}

util::Result<Mp4Encoder> Mp4Encoder::open(util::UniqueFd file, const std::filesystem::path& path,
                                          std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                                          VideoCodec codec, Quality quality, bool hardware,
                                          const std::filesystem::path& named_like, EncoderThreads threads) {
    Mp4Encoder enc;
    enc.width_ = width;
    enc.height_ = height;
    enc.output_ = TRY(open_output(std::move(file), path, named_like));
    const bool global_header = enc.output_->oformat->flags & AVFMT_GLOBALHEADER;

    enc.encoder_time_base_ = AVRational{1, num::sat_int<int>(fps)};
    const EncoderSettings settings{width, height, fps, bit_rate(codec, quality, width, height, fps),
                                   global_header, threads};
    auto [ctx, name] = TRY(open_first_encoder(codec, hardware, settings));
    enc.video_encoder_ = EncoderContext(std::move(ctx));
    enc.encoder_name_ = std::move(name);

    AVStream* stream = avformat_new_stream(enc.output_.get(), nullptr);
    if (stream == nullptr) return util::fail(ff::error_text(AVERROR_UNKNOWN));
    enc.stream_index_ = static_cast<int>(enc.output_->nb_streams) - 1;
    TRY_VOID(check(avcodec_parameters_from_context(stream->codecpar, enc.video_encoder_.get())));
    TRY_VOID(check(avformat_write_header(enc.output_.get(), nullptr)));
    if (enc.stream_index_ < 0 || static_cast<unsigned>(enc.stream_index_) >= enc.output_->nb_streams)
        return util::fail("output stream vanished");
    enc.stream_time_base_ = enc.output_->streams[enc.stream_index_]->time_base;

    // The same scaler and frames as encode::RgbaScaler, so frames converted
    // before they arrive are encoded exactly as these would be.
    enc.scaler_ = TRY(make_rgba_scaler(width, height));
    enc.rgba_frame_ = TRY(make_video_frame(AV_PIX_FMT_RGBA, width, height));
    enc.yuv_frame_ = TRY(make_video_frame(AV_PIX_FMT_YUV420P, width, height));
    enc.packet_.reset(av_packet_alloc());
    if (!enc.packet_) return util::fail(ff::error_text(AVERROR(ENOMEM)));
    enc.frame_index_ = 0;
    return enc;
}

util::Result<void> Mp4Encoder::check_open() const {
    if (!video_encoder_) return util::fail("the video encoder is already closed");
    return {};
}

util::Result<void> Mp4Encoder::write_frame(std::span<const std::uint8_t> rgba) {
    TRY_VOID(check_open());
    const std::size_t expected = std::size_t{width_} * 4 * height_;
    if (rgba.size() != expected)
        return util::fail("frame size mismatch: got " + std::to_string(rgba.size()) + ", expected " +
                          std::to_string(expected));
    copy_plane(rgba.data(), std::size_t{width_} * 4, height_, rgba_frame_->data[0], rgba_frame_->linesize[0]);
    // The encoder may still hold the previous picture's buffers.
    TRY_VOID(check(av_frame_make_writable(yuv_frame_.get())));
    const int rows = sws_scale(scaler_.get(), rgba_frame_->data, rgba_frame_->linesize, 0,
                               num::sat_int<int>(height_), yuv_frame_->data, yuv_frame_->linesize);
    TRY_VOID(check(rows));
    return send_yuv_frame();
}

util::Result<void> Mp4Encoder::write_yuv420p(std::span<const std::uint8_t> y, std::span<const std::uint8_t> u,
                                             std::span<const std::uint8_t> v) {
    TRY_VOID(check_open());
    const std::size_t w = width_, h = height_;
    const std::size_t chroma = (w / 2) * (h / 2);
    if (y.size() != w * h || u.size() != chroma || v.size() != chroma)
        return util::fail("yuv420p plane size mismatch");
    TRY_VOID(check(av_frame_make_writable(yuv_frame_.get())));
    copy_plane(y.data(), w, h, yuv_frame_->data[0], yuv_frame_->linesize[0]);
    copy_plane(u.data(), w / 2, h / 2, yuv_frame_->data[1], yuv_frame_->linesize[1]);
    copy_plane(v.data(), w / 2, h / 2, yuv_frame_->data[2], yuv_frame_->linesize[2]);
    return send_yuv_frame();
}

util::Result<void> Mp4Encoder::send_yuv_frame() {
    yuv_frame_->pts = frame_index_++;
    TRY_VOID(check(video_encoder_.send(yuv_frame_.get())));
    return drain();
}

util::Result<void> Mp4Encoder::drain() {
    TRY_VOID(check_open());
    AVPacket* pkt = packet_.get();
    for (;;) {
        const int ret = avcodec_receive_packet(video_encoder_.get(), pkt);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return {};
        // Any other failure is the encoder's own: frames would go missing.
        TRY_VOID(check(ret));
        pkt->stream_index = stream_index_;
        // Every packet is one frame of a constant-rate stream. Encoders that
        // leave the duration unset would make the MP4's edit list end one
        // frame early, and players drop the last frame.
        if (pkt->duration <= 0) pkt->duration = 1;
        av_packet_rescale_ts(pkt, encoder_time_base_, stream_time_base_);
        if (pkt->data == nullptr || pkt->size <= 0) {
            av_packet_unref(pkt);
            return util::fail(ff::error_text(AVERROR_INVALIDDATA));
        }
        TRY_VOID(check(av_interleaved_write_frame(output_.get(), pkt)));
    }
}

util::Result<void> Mp4Encoder::finish() && {
    Mp4Encoder self = std::move(*this);  // closed on every return below
    TRY_VOID(self.check_open());
    // A stream without a picture has nothing to flush (and SVT-AV1 would
    // wait for one forever).
    if (self.video_encoder_.has_picture()) {
        TRY_VOID(check(self.video_encoder_.send(nullptr)));
        TRY_VOID(self.drain());
    }
    TRY_VOID(check(av_write_trailer(self.output_.get())));
    if (!(self.output_->oformat->flags & AVFMT_NOFILE)) TRY_VOID(check(ff::finish_fd_output(self.output_.get())));
    return {};
}

}  // namespace encode
