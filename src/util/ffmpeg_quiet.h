// Holding back FFmpeg's log messages around a step that is expected to fail on
// many machines, such as opening a GPU encoder without its GPU, or probing a
// file that is reported to the user in our own words when it does not read;
// and, for the command line, the media libraries' lines altogether.
#pragma once

#include <cstdarg>

namespace ff {

// While an object of this class lives, FFmpeg's log messages from the calling
// thread are dropped. Other threads' messages, and this thread's before and
// after, pass as before (through FFmpeg's default log callback, at the level
// set: the editor's warnings still reach standard error).
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// The log callback QuietLog installs (FFmpeg's default, silent on a thread
// that holds a QuietLog): whoever sets a callback of its own for a while puts
// this one back, since FFmpeg cannot tell which one was set before.
using LogCallback = void (*)(void*, int, const char*, va_list);
LogCallback program_log_callback();

// Keeps the media libraries' own lines out of what a command prints, which
// says in its own words what failed: FFmpeg's log (its decoders' complaints
// about a damaged picture, its encoders' notes) and the AV1 encoder's, which
// has a logger of its own, read from its environment when it opens (a level
// the user set there is kept). Call once at the start, before any thread.
void keep_library_logs_out();

}  // namespace ff
