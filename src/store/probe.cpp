#include "store/probe.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include "util/ffmpeg.h"
#include "util/numeric.h"

namespace store {

namespace {

// Opens `path` and reads enough packets to know its streams and duration.
util::Result<ff::Input> open_input(const std::filesystem::path& path) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, ff::local_url(path).c_str(), nullptr, nullptr);
    if (rc < 0) return util::fail(ff::error(rc));  // FFmpeg freed the context
    ff::Input fmt(raw);
    rc = avformat_find_stream_info(fmt.get(), nullptr);
    if (rc < 0) return util::fail(ff::error(rc));
    return fmt;
}

// The declared duration in seconds, or 0 when the container declares none
// (AV_NOPTS_VALUE is negative).
double declared_seconds(const AVFormatContext& fmt) {
    return fmt.duration > 0 ? static_cast<double>(fmt.duration) / AV_TIME_BASE : 0.0;
}

}  // namespace

util::Result<VideoProbe> probe_video(const std::filesystem::path& path) {
    const ff::Input fmt = TRY(open_input(path));
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) return util::fail("no video stream");
    if (index < 0) return util::fail(ff::error(index));
    if (!codec) return util::fail(ff::error(AVERROR_DECODER_NOT_FOUND));

    ff::Codec dec(avcodec_alloc_context3(codec));
    if (!dec) return util::fail(ff::error(AVERROR(ENOMEM)));
    int rc = avcodec_parameters_to_context(dec.get(), fmt->streams[index]->codecpar);
    if (rc < 0) return util::fail(ff::error(rc));
    rc = avcodec_open2(dec.get(), codec, nullptr);
    if (rc < 0) return util::fail(ff::error(rc));

    // A file named like a picture but holding none opens with a stream of no
    // size; taking it would store a backdrop that can never be drawn.
    if (dec->width <= 0 || dec->height <= 0) return util::fail("video stream has zero dimensions");
    return VideoProbe{declared_seconds(*fmt), num::sat_int<std::uint32_t>(dec->width),
                      num::sat_int<std::uint32_t>(dec->height)};
}

util::Result<double> probe_duration(const std::filesystem::path& path) {
    const ff::Input fmt = TRY(open_input(path));
    if (fmt->duration <= 0) return util::fail("no duration in container");
    return declared_seconds(*fmt);
}

}  // namespace store
