// Holding back FFmpeg's log messages around a step that is expected to fail on
// many machines, such as opening a GPU encoder without its GPU, or probing a
// file that is reported to the user in our own words when it does not read;
// and, for the command line, the media libraries' lines altogether.
#pragma once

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

// Keeps the media libraries' own lines out of what a command prints, which
// says in its own words what failed: FFmpeg's log (its decoders' complaints
// about a damaged picture, its encoders' notes) and the AV1 encoder's, which
// has a logger of its own, read from its environment when it opens (a level
// the user set there is kept). Call once at the start, before any thread.
void keep_library_logs_out();

}  // namespace ff
