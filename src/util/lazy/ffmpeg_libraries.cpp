/*
 * Owns the five FFmpeg library objects and sees that a log level set early reaches libavutil
 * before any other function is looked up. Each accessor passes through ready(), whose one-time
 * step closes the holding period and hands over the level. From then on hold_log_level returns
 * false and callers set the level on the library directly.
 */
#include "util/lazy/ffmpeg_libraries.h"

#include <optional>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

// AV_STRINGIFY expands the version macro to its number before quoting it; a plain # would quote
// the macro's name.
#define FFMPEG_SONAME(lib, LIB) "lib" #lib ".so." AV_STRINGIFY(LIB##_VERSION_MAJOR)

namespace lazy {
namespace {

constinit Library avutil_library{FFMPEG_SONAME(avutil, LIBAVUTIL)};
constinit Library avformat_library{FFMPEG_SONAME(avformat, LIBAVFORMAT)};
constinit Library avcodec_library{FFMPEG_SONAME(avcodec, LIBAVCODEC)};
constinit Library swscale_library{FFMPEG_SONAME(swscale, LIBSWSCALE)};
constinit Library swresample_library{FFMPEG_SONAME(swresample, LIBSWRESAMPLE)};

struct HeldLogLevel {
    std::mutex lock;
    std::optional<int> level;
    bool handed_over = false;
};
constinit HeldLogLevel held;

// Runs once, before the first FFmpeg function is looked up; callers from other threads wait for it.
Library& ready(Library& library) {
    static const bool handed_over = [] {
        std::lock_guard hold(held.lock);
        held.handed_over = true;
        if (held.level) {
            using SetLevel = void (*)(int);
            // Looked up directly, not called through the program's own av_log_set_level: that
            // would ask hold_log_level for held.lock, which this thread already holds.
            reinterpret_cast<SetLevel>(avutil_library.symbol("av_log_set_level"))(*held.level);
        }
        return true;
    }();
    (void)handed_over;
    return library;
}

}  // namespace

Library& avutil() { return ready(avutil_library); }
Library& avformat() { return ready(avformat_library); }
Library& avcodec() { return ready(avcodec_library); }
Library& swscale() { return ready(swscale_library); }
Library& swresample() { return ready(swresample_library); }

bool hold_log_level(int level) {
    std::lock_guard hold(held.lock);
    if (held.handed_over) return false;
    held.level = level;
    return true;
}

}  // namespace lazy
