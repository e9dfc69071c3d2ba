/*
 * Implements the deleters behind the owning handles, and small helpers that allocate, set up
 * decoders and outputs, and turn error codes into text. AVFMT_FLAG_CUSTOM_IO decides who closes a
 * context's I/O: with it set, close_fd_io does; without it, FFmpeg's own calls do.
 */
#include "util/ffmpeg.h"

#include <new>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "util/fd_io.h"

namespace ff {

void InputCloser::operator()(AVFormatContext* c) const {
    // A reader of the program's own (a checked descriptor) is not FFmpeg's to free.
    AVIOContext* own = c != nullptr && (c->flags & AVFMT_FLAG_CUSTOM_IO) ? c->pb : nullptr;
    // This frees the context and nulls `c`, so `own` had to be read first; the reader goes last
    // because the demuxer may still use it while closing.
    avformat_close_input(&c);
    close_fd_io(own);
}
void OutputCloser::operator()(AVFormatContext* c) const {
    if (c == nullptr) return;
    if (c->flags & AVFMT_FLAG_CUSTOM_IO) {
        // A writer of the program's own (a held descriptor).
        close_fd_io(c->pb);
        c->pb = nullptr;
    } else if (c->pb != nullptr && c->oformat != nullptr && !(c->oformat->flags & AVFMT_NOFILE)) {
        // avformat_free_context does not close pb, so a file FFmpeg opened is closed here;
        // AVFMT_NOFILE formats have none.
        avio_closep(&c->pb);
    }
    avformat_free_context(c);
}
void CodecCloser::operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
void FrameCloser::operator()(AVFrame* f) const { av_frame_free(&f); }
void PacketCloser::operator()(AVPacket* p) const { av_packet_free(&p); }
void SwrCloser::operator()(SwrContext* c) const { swr_free(&c); }
void SwsCloser::operator()(SwsContext* c) const { sws_freeContext(c); }
void DictCloser::operator()(AVDictionary* d) const { av_dict_free(&d); }

Frame alloc_frame() {
    Frame f(av_frame_alloc());
    if (!f) throw std::bad_alloc();
    return f;
}

int stream_to_decoder(AVCodecContext& dec, const AVStream& stream) {
    const int rc = avcodec_parameters_to_context(&dec, stream.codecpar);
    if (rc >= 0) dec.pkt_timebase = stream.time_base;
    return rc;
}

Packet alloc_packet() {
    Packet p(av_packet_alloc());
    if (!p) throw std::bad_alloc();
    return p;
}

std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // A negative result means FFmpeg has no description for the code, so the number itself is
    // reported.
    if (av_strerror(code, text, sizeof text) < 0) return "FFmpeg error " + std::to_string(code);
    return text;
}

util::Error error(int code) { return util::Error(error_text(code)); }

int alloc_output(AVFormatContext** out, const std::filesystem::path& path, const std::filesystem::path& named_like) {
    const AVOutputFormat* format = named_like.empty() ? nullptr : av_guess_format(nullptr, named_like.c_str(), nullptr);
    // Stops here because a null format would make FFmpeg guess from `path` instead, silently
    // ignoring the name asked for.
    if (!named_like.empty() && format == nullptr) return AVERROR_MUXER_NOT_FOUND;
    return avformat_alloc_output_context2(out, format, nullptr, local_url(path).c_str());
}

}  // namespace ff
