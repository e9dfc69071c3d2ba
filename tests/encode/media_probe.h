// Reads back a written video with libavformat/libavcodec for the encoder tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace media_probe {

// The defaults stand for values that could not be read. A container that opens but has no video
// stream gives a non-zero stream count with codec still AV_CODEC_ID_NONE.
struct VideoInfo {
    unsigned streams = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    int pixel_format = -1;
    // The stream's duration in units of 1 / fps.
    std::int64_t duration = 0;
    // Presentation times of all packets in units of 1 / fps, ascending.
    std::vector<std::int64_t> frame_times;
};

// One decoded picture, planes copied out tightly.
struct Picture {
    int width = 0, height = 0;
    // Rows are packed without padding: width bytes in y, width / 2 in u and v. The chroma
    // accessors take chroma coordinates, so luma pixel (70, 46) has its colour at (35, 23).
    std::vector<std::uint8_t> y, u, v;
    std::uint8_t y_at(int x, int row) const { return y[std::size_t(row) * width + x]; }
    std::uint8_t u_at(int x, int row) const { return u[std::size_t(row) * (width / 2) + x]; }
    std::uint8_t v_at(int x, int row) const { return v[std::size_t(row) * (width / 2) + x]; }
};

// Owns the demuxer context for one scope, so early returns close it too. Copying is deleted
// because two owners would close the same context. A null ctx means the file could not be read,
// and callers test for it.
struct Input {
    AVFormatContext* ctx = nullptr;
    explicit Input(const std::filesystem::path& path) {
        if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) ctx = nullptr;
        // Closing also sets ctx to null, so a file without readable stream information looks just
        // like one that did not open.
        if (ctx && avformat_find_stream_info(ctx, nullptr) < 0) avformat_close_input(&ctx);
    }
    ~Input() { avformat_close_input(&ctx); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
};

// Empty info (streams == 0) when the file cannot be read.
inline VideoInfo probe(const std::filesystem::path& path, int fps) {
    VideoInfo info;
    Input in(path);
    if (!in.ctx) return info;
    info.streams = in.ctx->nb_streams;
    const int index = av_find_best_stream(in.ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return info;
    const AVStream* st = in.ctx->streams[index];
    info.codec = st->codecpar->codec_id;
    info.width = st->codecpar->width;
    info.height = st->codecpar->height;
    info.pixel_format = st->codecpar->format;
    // Converts stream ticks to frames: at 10 fps, 3072 ticks of 1/10240 second become 3.
    info.duration = av_rescale_q(st->duration, st->time_base, {1, fps});
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(in.ctx, pkt) >= 0) {
        // Packets arrive in decoding order, which differs from presentation order when frames are
        // reordered; hence the sort after the loop.
        if (pkt->stream_index == index) info.frame_times.push_back(av_rescale_q(pkt->pts, st->time_base, {1, fps}));
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    std::sort(info.frame_times.begin(), info.frame_times.end());
    return info;
}

// Every picture of the file's video stream, in presentation order (yuv420p only).
inline std::vector<Picture> decode(const std::filesystem::path& path) {
    std::vector<Picture> out;
    Input in(path);
    if (!in.ctx) return out;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(in.ctx, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || codec == nullptr) return out;
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, in.ctx->streams[index]->codecpar);
    if (avcodec_open2(dec, codec, nullptr) < 0) {
        avcodec_free_context(&dec);
        return out;
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes out whatever the decoder has ready, which may be no picture or several after one
    // packet. The loop ends when the decoder wants more input, is fully drained or fails.
    const auto take = [&] {
        while (avcodec_receive_frame(dec, frame) >= 0) {
            if (frame->format != AV_PIX_FMT_YUV420P) continue;
            Picture p;
            p.width = frame->width;
            p.height = frame->height;
            // linesize can be larger than the width because of padding, so each row is copied
            // separately.
            for (int row = 0; row < p.height; ++row)
                p.y.insert(p.y.end(), frame->data[0] + row * frame->linesize[0],
                           frame->data[0] + row * frame->linesize[0] + p.width);
            for (int row = 0; row < p.height / 2; ++row) {
                p.u.insert(p.u.end(), frame->data[1] + row * frame->linesize[1],
                           frame->data[1] + row * frame->linesize[1] + p.width / 2);
                p.v.insert(p.v.end(), frame->data[2] + row * frame->linesize[2],
                           frame->data[2] + row * frame->linesize[2] + p.width / 2);
            }
            out.push_back(std::move(p));
        }
    };
    while (av_read_frame(in.ctx, pkt) >= 0) {
        if (pkt->stream_index == index) avcodec_send_packet(dec, pkt);
        av_packet_unref(pkt);
        take();
    }
    // A null packet starts draining; without it, pictures still held back in the decoder would be
    // missing from the result.
    avcodec_send_packet(dec, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    return out;
}

}  // namespace media_probe
