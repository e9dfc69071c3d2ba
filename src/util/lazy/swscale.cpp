// libswscale's functions that the program calls, forwarded to the library loaded on first use.
extern "C" {
#include <libswscale/swscale.h>
}

#include "util/lazy/ffmpeg_libraries.h"

// Forwards the program's libswscale calls through lazy::swscale(), so the library is mapped only
// when a first scaling function is called. The address found is kept for each function separately,
// while the loaded library is shared by them all.
#define SWSCALE(ret, name, params, args) LAZY_FORWARD(lazy::swscale(), ret, name, params, args)

// Array parameters such as `inv_table[4]` and `src[]` are plain pointers in C++, so a forwarder
// passes the caller's address and copies no elements.
SWSCALE(void, sws_freeContext, (SwsContext* context), (context))
SWSCALE(int, sws_getColorspaceDetails,
        (SwsContext* context, int** inv_table, int* src_range, int** table, int* dst_range, int* brightness,
         int* contrast, int* saturation),
        (context, inv_table, src_range, table, dst_range, brightness, contrast, saturation))
SWSCALE(SwsContext*, sws_getContext,
        (int src_w, int src_h, enum AVPixelFormat src_format, int dst_w, int dst_h, enum AVPixelFormat dst_format,
         int flags, SwsFilter* src_filter, SwsFilter* dst_filter, const double* param),
        (src_w, src_h, src_format, dst_w, dst_h, dst_format, flags, src_filter, dst_filter, param))
SWSCALE(int, sws_scale,
        (SwsContext* context, const uint8_t* const src[], const int src_stride[], int src_y, int src_h,
         uint8_t* const dst[], const int dst_stride[]),
        (context, src, src_stride, src_y, src_h, dst, dst_stride))
SWSCALE(int, sws_setColorspaceDetails,
        (SwsContext* context, const int inv_table[4], int src_range, const int table[4], int dst_range, int brightness,
         int contrast, int saturation),
        (context, inv_table, src_range, table, dst_range, brightness, contrast, saturation))
