// Work on untrusted input run where what it spends is both bounded and read:
// a child process forked for it, whose private writable memory is capped
// (its decoders' own work buffers, which come and go inside one call and
// which no count in this process sees, included) and whose time is limited,
// and whose largest resident set is read back when it ends. The child
// answers with a text; the parent goes on whatever the child did (ran out of
// memory, crashed, hung).
//
// The child is a copy of the caller and runs library code: called from a
// program with other threads, it could inherit a lock one of them held (the
// libraries' log, the allocator's) and wait on it for good. Programs read
// through util::read_apart, whose reader program, single-threaded, calls this.
//
//   const util::ChildRun run = TRY(util::run_bounded([] { return measure(); }, 700 << 20, 60s));
//   if (run.end == util::ChildEnd::Answered) use(run.answer);
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "util/result.h"

namespace util {

enum class ChildEnd {
    Answered,   // the work returned its answer
    OutOfTime,  // stopped at the deadline
    Failed,     // ended without an answer: out of memory (an allocation refused), a crash
};

struct ChildRun {
    ChildEnd end = ChildEnd::Failed;
    std::string answer;
    // How far the child's resident set grew past what it had when it began,
    // at its most (the whole resident set where the system cannot reset the
    // count, which is then more than the work's own).
    std::uint64_t peak_growth = 0;
};

// Runs `work` in a child process whose memory may grow by at most
// `memory_bytes` past what it holds at the fork, for at most `deadline`.
// An exception thrown by the work ends it without an answer. The child
// ends with this process. Error: the system's (no pipe, no fork).
util::Result<ChildRun> run_bounded(const std::function<std::string()>& work, std::uint64_t memory_bytes,
                                   std::chrono::milliseconds deadline);

// Writes all `size` bytes at `data` to `fd`, again where a signal cut a
// write short; false on an error. Async-signal-safe.
bool write_all(int fd, const void* data, std::size_t size);

}  // namespace util
