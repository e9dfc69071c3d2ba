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
    avformat_close_input(&c);
    close_fd_io(own);
}
void OutputCloser::operator()(AVFormatContext* c) const {
    if (c == nullptr) return;
    if (c->pb != nullptr && c->oformat != nullptr && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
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

Packet alloc_packet() {
    Packet p(av_packet_alloc());
    if (!p) throw std::bad_alloc();
    return p;
}

std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "FFmpeg error " + std::to_string(code);
    return text;
}

util::Error error(int code) { return util::Error(error_text(code)); }

}  // namespace ff
