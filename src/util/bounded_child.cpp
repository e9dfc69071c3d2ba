/*
 * Forks a child to run the work under a data limit and brings its answer back through a pipe. The
 * child first sends its starting resident size as raw bytes, then the answer text. The parent
 * reads until the pipe closes or the deadline passes, kills a late child, reaps it and judges the
 * outcome from the exit status together with the bytes received.
 */
#include "util/bounded_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "util/numeric.h"

namespace util {
namespace {

constexpr std::uint64_t kKiB = 1024;
// Room for what the work holds beside its data when the system does not tell
// how much data the child starts with (no /proc): the resident set stands in.
constexpr std::uint64_t kUntoldDataMargin = 64ull << 20;

std::uint64_t max_resident_bytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, hence the factor.
    return num::sat_int<std::uint64_t>(usage.ru_maxrss) * kKiB;
}

// The private writable memory the process holds (what the data limit
// counts), from /proc; 0 when it cannot be read.
std::uint64_t data_bytes() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmData: %llu kB", &kib) == 1) break;
    std::fclose(status);
    return kib * kKiB;
}

// Makes the largest resident set read from here on start at the present one.
void reset_peak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)write_all(fd, "5", 1);
    ::close(fd);
}

[[noreturn]] void run_child(int out, const std::function<std::string()>& work, std::uint64_t memory_bytes,
                            pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before the prctl call took effect, its death signal would never arrive;
    // a changed parent id reveals that case.
    if (::getppid() != parent) ::_exit(1);
    // The parent's handlers (removing its files on a signal) are not the child's.
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(s, SIG_DFL);
    reset_peak();
    // Read after reset_peak, so that an earlier peak does not count as the child's starting size.
    const std::uint64_t start = max_resident_bytes();
    // Sent before the work starts, so the parent can work out the growth even when the work is
    // killed or runs out of memory.
    if (!write_all(out, &start, sizeof start)) ::_exit(1);
    std::uint64_t held = data_bytes();
    if (held == 0) held = start + kUntoldDataMargin;
    rlimit limit{};
    if (::getrlimit(RLIMIT_DATA, &limit) == 0) {
        // The limit covers all data the process holds, so what it already has is added: 100 MiB
        // held and 700 MiB granted give a cap of 800 MiB. A lower hard limit already in place is
        // kept.
        const rlim_t cap = held + memory_bytes;
        if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > cap) limit.rlim_max = cap;
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_DATA, &limit);
    }
    std::string answer;
    // An exception must not leave this function, or the child would go on running the caller's
    // code. Ending through _exit also skips the exit handlers and the flushing of stdio buffers
    // copied from the parent.
    try {
        answer = work();
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(write_all(out, answer.data(), answer.size()) ? 0 : 1);
}

}  // namespace

bool write_all(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

util::Result<ChildRun> run_bounded(const std::function<std::string()>& work, std::uint64_t memory_bytes,
                                   std::chrono::milliseconds deadline) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return util::fail(std::string("pipe: ") + std::strerror(errno));
    // Taken before the fork, so the child has the right id to compare with.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, because the close calls may overwrite errno.
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return util::fail(std::string("fork: ") + std::strerror(e));
    }
    if (child == 0) {
        ::close(fds[0]);
        run_child(fds[1], work, memory_bytes, parent);
    }
    ::close(fds[1]);

    std::string got;
    bool out_of_time = false;
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        // The time left is worked out anew on each pass, so interrupted or partial reads do not
        // extend the deadline. Less than one millisecond counts as none.
        if (left <= 0) {
            out_of_time = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, num::sat_int<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;  // the deadline, seen above
        if (ready < 0) break;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file comes once every write end is closed, which is why the parent closed its own
        // copy after the fork.
        if (n <= 0) break;  // the child is done
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // The kill has to come before the wait below, which has no time limit of its own.
    if (out_of_time) ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, while RUSAGE_CHILDREN would mix in others already
    // reaped.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    ChildRun run;
    std::uint64_t start = 0;
    // If the child ended before sending its size, start stays 0 and the growth below is the whole
    // peak.
    if (got.size() >= sizeof start) std::memcpy(&start, got.data(), sizeof start);
    const std::uint64_t peak = num::sat_int<std::uint64_t>(usage.ru_maxrss) * kKiB;
    // A start of 50 MiB and a peak of 180 MiB give 130 MiB; the comparison keeps the unsigned
    // subtraction from wrapping.
    run.peak_growth = peak > start ? peak - start : 0;
    if (out_of_time)
        run.end = ChildEnd::OutOfTime;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && got.size() >= sizeof start) {
        // Exit status 0 means the whole answer was written. An answer "ok" arrives as 8 + 2 bytes
        // and the first 8 are cut off; an empty answer still counts as answered.
        run.end = ChildEnd::Answered;
        run.answer = got.substr(sizeof start);
    }
    return run;
}

}  // namespace util
