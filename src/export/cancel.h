// Ending the program ends its exports: a terminating signal or the editor's
// window closing tells every export running in the process to stop. An export
// told to stop stops rendering at its next frame, removes its temporary file
// and leaves the output path as it was, failing with kCancelledText.
#pragma once

#include <cstdint>

namespace exporter {

inline constexpr char kCancelledText[] = "the export was cancelled";

// Tells every export running now to stop; exports started afterwards run as
// usual. Async-signal-safe (one atomic step), so a signal handler may call it.
void cancel_running_exports() noexcept;

// What an export knows of that: made when the export starts, it reads
// whether a cancel came since. Any thread may read it.
class CancelWatch {
public:
    CancelWatch() noexcept;
    bool cancelled() const noexcept;

private:
    std::uint64_t started_;
};

}  // namespace exporter
