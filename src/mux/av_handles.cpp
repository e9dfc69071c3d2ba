/*
 * Turns FFmpeg error codes into errors, falling back to the number when FFmpeg has no text, and
 * allocates frames and packets, throwing std::bad_alloc rather than returning null.
 */
#include "mux/av_handles.h"

#include <new>

namespace mux {

util::Error av_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return util::Error("FFmpeg error " + std::to_string(code));
    return util::Error(text);
}

FramePtr alloc_frame() {
    FramePtr f(av_frame_alloc());
    if (!f) throw std::bad_alloc();
    return f;
}

PacketPtr alloc_packet() {
    PacketPtr p(av_packet_alloc());
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace mux
