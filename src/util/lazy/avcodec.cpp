// libavcodec's functions that the program calls, forwarded to the library loaded on first use.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include "util/lazy/ffmpeg_libraries.h"

// Fixes the library for every entry below, which then gives the return type, the name, the
// parameter list and the arguments to pass on. The last two stand in parentheses so that their
// commas do not split them into further macro arguments; a function without parameters has (void)
// and ().
#define AVCODEC(ret, name, params, args) LAZY_FORWARD(lazy::avcodec(), ret, name, params, args)

// Signatures have to agree with those in avcodec.h, and arguments have to follow the order of the
// parameters. The compiler cannot catch every slip: in av_packet_rescale_ts, `from` and `to` are
// both AVRational, so swapping them would still build and would rescale timestamps the wrong way
// round.
AVCODEC(AVPacket*, av_packet_alloc, (void), ())
AVCODEC(void, av_packet_free, (AVPacket** packet), (packet))
AVCODEC(void, av_packet_rescale_ts, (AVPacket* packet, AVRational from, AVRational to), (packet, from, to))
AVCODEC(void, av_packet_unref, (AVPacket* packet), (packet))
AVCODEC(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
AVCODEC(const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
AVCODEC(const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
AVCODEC(const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
AVCODEC(const AVCodecDescriptor*, avcodec_descriptor_get, (enum AVCodecID id), (id))
AVCODEC(int, avcodec_default_get_buffer2, (AVCodecContext* context, AVFrame* frame, int flags),
        (context, frame, flags))
AVCODEC(void, avcodec_flush_buffers, (AVCodecContext* context), (context))
AVCODEC(void, avcodec_free_context, (AVCodecContext** context), (context))
AVCODEC(int, avcodec_open2, (AVCodecContext* context, const AVCodec* codec, AVDictionary** options),
        (context, codec, options))
AVCODEC(int, avcodec_parameters_copy, (AVCodecParameters* dst, const AVCodecParameters* src), (dst, src))
AVCODEC(int, avcodec_parameters_from_context, (AVCodecParameters* parameters, const AVCodecContext* context),
        (parameters, context))
AVCODEC(int, avcodec_parameters_to_context, (AVCodecContext* context, const AVCodecParameters* parameters),
        (context, parameters))
AVCODEC(int, avcodec_receive_frame, (AVCodecContext* context, AVFrame* frame), (context, frame))
AVCODEC(int, avcodec_receive_packet, (AVCodecContext* context, AVPacket* packet), (context, packet))
AVCODEC(int, avcodec_send_frame, (AVCodecContext* context, const AVFrame* frame), (context, frame))
AVCODEC(int, avcodec_send_packet, (AVCodecContext* context, const AVPacket* packet), (context, packet))
