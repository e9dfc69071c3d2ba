// Holding back FFmpeg's log messages around a step that is expected to fail on
// many machines, such as opening a GPU encoder without its GPU, or probing a
// file that is reported to the user in our own words when it does not read.
#pragma once

namespace ff {

// While an object of this class lives, FFmpeg's log messages from the calling
// thread are dropped. Other threads' messages, and this thread's before and
// after, pass as before (through FFmpeg's default log callback), so the real
// warnings of an export still reach standard error.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace ff
