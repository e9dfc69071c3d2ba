#include "util/ffmpeg_quiet.h"

#include <cstdarg>
#include <cstdlib>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace ff {
namespace {

// How many QuietLog objects the thread holds; nested probes stay quiet until the outermost ends.
thread_local int quiet_depth = 0;

// FFmpeg's callback is global: a quiet thread is told apart by its own count,
// never by changing the log level that every thread shares.
void thread_filtered_log(void* context, int level, const char* format, va_list args) {
    if (quiet_depth > 0) return;
    av_log_default_callback(context, level, format, args);
}

}  // namespace

QuietLog::QuietLog() {
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(thread_filtered_log); });
    ++quiet_depth;
}

QuietLog::~QuietLog() { --quiet_depth; }

LogCallback program_log_callback() { return thread_filtered_log; }

void keep_library_logs_out() {
    // Held until a command first needs FFmpeg, so this loads nothing.
    av_log_set_level(AV_LOG_QUIET);
    // 0: fatal errors only.
    ::setenv("SVT_LOG", "0", 0);
}

}  // namespace ff
