#include "store/probe.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include "util/numeric.h"

namespace store {

namespace {

util::Error ffmpeg_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return util::Error(text);
}

struct CloseInput {
    void operator()(AVFormatContext* fmt) const { avformat_close_input(&fmt); }
};
struct FreeCodec {
    void operator()(AVCodecContext* ctx) const { avcodec_free_context(&ctx); }
};
using Input = std::unique_ptr<AVFormatContext, CloseInput>;

// Opens `path` and reads enough packets to know its streams and duration.
util::Result<Input> open_input(const std::filesystem::path& path) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) return util::fail(ffmpeg_error(rc));  // FFmpeg freed the context
    Input fmt(raw);
    rc = avformat_find_stream_info(fmt.get(), nullptr);
    if (rc < 0) return util::fail(ffmpeg_error(rc));
    return fmt;
}

// The declared duration in seconds, or 0 when the container declares none
// (AV_NOPTS_VALUE is negative).
double declared_seconds(const AVFormatContext& fmt) {
    return fmt.duration > 0 ? static_cast<double>(fmt.duration) / AV_TIME_BASE : 0.0;
}

}  // namespace

util::Result<VideoProbe> probe_video(const std::filesystem::path& path) {
    const Input fmt = TRY(open_input(path));
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) return util::fail("no video stream");
    if (index < 0) return util::fail(ffmpeg_error(index));
    if (!codec) return util::fail(ffmpeg_error(AVERROR_DECODER_NOT_FOUND));

    std::unique_ptr<AVCodecContext, FreeCodec> dec(avcodec_alloc_context3(codec));
    if (!dec) return util::fail(ffmpeg_error(AVERROR(ENOMEM)));
    int rc = avcodec_parameters_to_context(dec.get(), fmt->streams[index]->codecpar);
    if (rc < 0) return util::fail(ffmpeg_error(rc));
    rc = avcodec_open2(dec.get(), codec, nullptr);
    if (rc < 0) return util::fail(ffmpeg_error(rc));

    return VideoProbe{declared_seconds(*fmt), num::sat_int<std::uint32_t>(dec->width),
                      num::sat_int<std::uint32_t>(dec->height)};
}

util::Result<double> probe_duration(const std::filesystem::path& path) {
    const Input fmt = TRY(open_input(path));
    if (fmt->duration <= 0) return util::fail("no duration in container");
    return declared_seconds(*fmt);
}

}  // namespace store
