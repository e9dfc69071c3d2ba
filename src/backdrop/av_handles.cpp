/*
 * Turns FFmpeg codes into errors; av_strerror writes generic text for unknown ones.
 */
#include "backdrop/av_handles.h"

namespace backdrop::av {

util::Error error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return util::Error(text);
}

}  // namespace backdrop::av
