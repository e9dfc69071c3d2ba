// libavformat's functions that the program calls, forwarded to the library loaded on first use.
extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
}

#include "util/lazy/ffmpeg_libraries.h"

// Gives the program the libavformat calls it makes, such as those in media_input.cpp, without
// mapping the library at start-up. Each entry below becomes a hidden function with the library's
// own name, so a plain call lands here. Its first call goes through lazy::avformat(), where a held
// log level reaches libavutil first; it then loads the library if no other entry has, finds the
// real address and keeps it in a static. Later calls reuse that address. A library or name that
// cannot be found ends the process, so callers only ever see libavformat's own error codes.
#define AVFORMAT(ret, name, params, args) LAZY_FORWARD(lazy::avformat(), ret, name, params, args)

// The parameter and argument lists are each wrapped in parentheses, so their commas do not split
// them and the macro sees four arguments. av_read_frame, for one, becomes a function of (context,
// packet) that returns target(context, packet). The header's declaration catches a wrong parameter
// type, but not a wrong order in the last list: swapping `wanted` and `related`, both int, would
// still compile and hand each value to the other's place.
AVFORMAT(int, av_find_best_stream,
         (AVFormatContext* context, enum AVMediaType type, int wanted, int related, const AVCodec** decoder, int flags),
         (context, type, wanted, related, decoder, flags))
AVFORMAT(const AVOutputFormat*, av_guess_format, (const char* short_name, const char* filename, const char* mime_type),
         (short_name, filename, mime_type))
AVFORMAT(AVRational, av_guess_frame_rate, (AVFormatContext* context, AVStream* stream, AVFrame* frame),
         (context, stream, frame))
AVFORMAT(int, av_interleaved_write_frame, (AVFormatContext* context, AVPacket* packet), (context, packet))
AVFORMAT(int, av_probe_input_buffer2,
         (AVIOContext* pb, const AVInputFormat** format, const char* url, void* log_context, unsigned int offset,
          unsigned int max_probe_size),
         (pb, format, url, log_context, offset, max_probe_size))
AVFORMAT(int, av_read_frame, (AVFormatContext* context, AVPacket* packet), (context, packet))
AVFORMAT(int, av_seek_frame, (AVFormatContext* context, int stream, int64_t timestamp, int flags),
         (context, stream, timestamp, flags))
AVFORMAT(uint8_t*, av_stream_get_side_data, (const AVStream* stream, enum AVPacketSideDataType type, size_t* size),
         (stream, type, size))
AVFORMAT(int, av_write_trailer, (AVFormatContext* context), (context))
AVFORMAT(int, avformat_alloc_output_context2,
         (AVFormatContext** context, const AVOutputFormat* format, const char* format_name, const char* filename),
         (context, format, format_name, filename))
AVFORMAT(AVFormatContext*, avformat_alloc_context, (void), ())
AVFORMAT(void, avformat_close_input, (AVFormatContext** context), (context))
AVFORMAT(int, avformat_find_stream_info, (AVFormatContext* context, AVDictionary** options), (context, options))
AVFORMAT(void, avformat_free_context, (AVFormatContext* context), (context))
AVFORMAT(AVStream*, avformat_new_stream, (AVFormatContext* context, const AVCodec* codec), (context, codec))
AVFORMAT(int, avformat_open_input,
         (AVFormatContext** context, const char* url, const AVInputFormat* format, AVDictionary** options),
         (context, url, format, options))
AVFORMAT(int, avformat_query_codec, (const AVOutputFormat* format, enum AVCodecID codec, int compliance),
         (format, codec, compliance))
AVFORMAT(int, avformat_seek_file,
         (AVFormatContext* context, int stream, int64_t min_ts, int64_t ts, int64_t max_ts, int flags),
         (context, stream, min_ts, ts, max_ts, flags))
AVFORMAT(int, avformat_write_header, (AVFormatContext* context, AVDictionary** options), (context, options))
AVFORMAT(AVIOContext*, avio_alloc_context,
         (unsigned char* buffer, int size, int write, void* opaque, int (*read)(void*, uint8_t*, int),
          int (*write_packet)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int)),
         (buffer, size, write, opaque, read, write_packet, seek))
AVFORMAT(int, avio_closep, (AVIOContext** io), (io))
AVFORMAT(void, avio_context_free, (AVIOContext** io), (io))
AVFORMAT(void, avio_flush, (AVIOContext* io), (io))
AVFORMAT(int, avio_open, (AVIOContext** io, const char* url, int flags), (io, url, flags))
