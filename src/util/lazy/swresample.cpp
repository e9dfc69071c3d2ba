// libswresample's functions that the program calls, forwarded to the library loaded on first use.
extern "C" {
#include <libswresample/swresample.h>
}

#include "util/lazy/ffmpeg_libraries.h"

// Forwards the program's libswresample calls through lazy::swresample(), which hands over a held
// log level before the library is first loaded.
#define SWRESAMPLE(ret, name, params, args) LAZY_FORWARD(lazy::swresample(), ret, name, params, args)

// Output settings come before input ones. `out_rate` and `in_rate` are both int, so swapping them
// in the argument list would compile and reverse the conversion of rates.
SWRESAMPLE(int, swr_alloc_set_opts2,
           (SwrContext** context, AVChannelLayout* out_layout, enum AVSampleFormat out_format, int out_rate,
            AVChannelLayout* in_layout, enum AVSampleFormat in_format, int in_rate, int log_offset, void* log_context),
           (context, out_layout, out_format, out_rate, in_layout, in_format, in_rate, log_offset, log_context))
SWRESAMPLE(int, swr_convert, (SwrContext* context, uint8_t** out, int out_count, const uint8_t** in, int in_count),
           (context, out, out_count, in, in_count))
SWRESAMPLE(void, swr_free, (SwrContext** context), (context))
SWRESAMPLE(int64_t, swr_get_delay, (SwrContext* context, int64_t base), (context, base))
SWRESAMPLE(int, swr_init, (SwrContext* context), (context))
