// libavutil's functions that the program calls, forwarded to the library loaded on first use.
#include <cstdarg>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}

#include "util/lazy/ffmpeg_libraries.h"

// Stands in for libavutil, mostly with one-line forwarders that look up the real function on their
// first call. Two functions are written out by hand. av_log is variadic, which the macro cannot
// pass on, so it goes through the av_vlog forwarder. av_log_set_level first offers the level to
// lazy::hold_log_level and turns to the library only when that declines, so it can run at start-up
// without loading anything. The other entries, av_log_set_callback among them, load libavutil when
// called.
#define AVUTIL(ret, name, params, args) LAZY_FORWARD(lazy::avutil(), ret, name, params, args)

// Pointers pass through untouched, and both av_malloc and av_free resolve in the same libavutil,
// so a block from one can be released by the other.
AVUTIL(int, av_channel_layout_compare, (const AVChannelLayout* a, const AVChannelLayout* b), (a, b))
AVUTIL(int, av_channel_layout_copy, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))
AVUTIL(void, av_channel_layout_default, (AVChannelLayout* layout, int channels), (layout, channels))
AVUTIL(void, av_channel_layout_uninit, (AVChannelLayout* layout), (layout))
AVUTIL(void, av_dict_free, (AVDictionary** dict), (dict))
AVUTIL(int, av_dict_set, (AVDictionary** dict, const char* key, const char* value, int flags), (dict, key, value, flags))
AVUTIL(double, av_display_rotation_get, (const int32_t matrix[9]), (matrix))
AVUTIL(AVFrame*, av_frame_alloc, (void), ())
AVUTIL(void, av_frame_free, (AVFrame** frame), (frame))
AVUTIL(AVBufferRef*, av_buffer_create,
       (std::uint8_t* data, std::size_t size, void (*free)(void* opaque, std::uint8_t* data), void* opaque,
        int flags),
       (data, size, free, opaque, flags))
AVUTIL(void, av_buffer_unref, (AVBufferRef** buffer), (buffer))
AVUTIL(int, av_frame_get_buffer, (AVFrame* frame, int align), (frame, align))
AVUTIL(AVFrameSideData*, av_frame_get_side_data, (const AVFrame* frame, enum AVFrameSideDataType type), (frame, type))
AVUTIL(int, av_image_get_buffer_size, (enum AVPixelFormat format, int width, int height, int align),
       (format, width, height, align))
AVUTIL(int, av_frame_make_writable, (AVFrame* frame), (frame))
AVUTIL(void, av_frame_unref, (AVFrame* frame), (frame))
AVUTIL(void, av_log_default_callback, (void* context, int level, const char* format, va_list args),
       (context, level, format, args))
AVUTIL(void, av_free, (void* pointer), (pointer))
AVUTIL(void, av_freep, (void* pointer), (pointer))
AVUTIL(int, av_log_get_level, (void), ())
AVUTIL(void, av_log_set_callback, (void (*callback)(void*, int, const char*, va_list)), (callback))
AVUTIL(void, av_vlog, (void* context, int level, const char* format, va_list args), (context, level, format, args))
AVUTIL(void*, av_malloc, (size_t size), (size))
AVUTIL(int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
AVUTIL(int64_t, av_rescale_rnd, (int64_t a, int64_t b, int64_t c, enum AVRounding rounding), (a, b, c, rounding))
AVUTIL(int, av_sample_fmt_is_planar, (enum AVSampleFormat format), (format))
AVUTIL(int, av_strerror, (int code, char* text, size_t size), (code, text, size))

LAZY_FUNCTION void av_log(void* context, int level, const char* format, ...) {
    // A `...` cannot be handed on as it is, so the arguments are gathered in a va_list, the form
    // av_vlog takes.
    va_list args;
    va_start(args, format);
    av_vlog(context, level, format, args);
    va_end(args);
}

// Set at start-up, before anything needs FFmpeg: kept until FFmpeg loads, so that setting it loads nothing.
LAZY_FUNCTION void av_log_set_level(int level) {
    // While the level can still be held, the last call wins: setting 16 and then 8 hands over only
    // 8.
    if (lazy::hold_log_level(level)) return;
    // Must stay below the return above: the initialiser runs when control first reaches it, and it
    // loads libavutil.
    static const auto target = reinterpret_cast<decltype(&::av_log_set_level)>(lazy::avutil().symbol("av_log_set_level"));
    target(level);
}
