/*
 * Frees each kind of FFmpeg object with the library call for its type, so the owning handles
 * release them on every exit path, and turns FFmpeg error codes into text.
 */
#include "encode/ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace encode::ff {

void OutputDeleter::operator()(AVFormatContext* c) const {
    if (c == nullptr) return;
    // Closing comes first because pb is reached through the context freed below.
    if (c->pb != nullptr && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
    avformat_free_context(c);
}
// FFmpeg nulls the pointer it is given, which here is just the local parameter.
void CodecDeleter::operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
void FrameDeleter::operator()(AVFrame* f) const { av_frame_free(&f); }
void PacketDeleter::operator()(AVPacket* p) const { av_packet_free(&p); }
void ScalerDeleter::operator()(SwsContext* s) const { sws_freeContext(s); }
void DictDeleter::operator()(AVDictionary* d) const { av_dict_free(&d); }

std::string error_text(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);  // fills in a generic text for unknown codes
    return buf;
}

}  // namespace encode::ff
