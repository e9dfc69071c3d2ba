// The reader program: reads one untrusted media file for the program that
// started it (util::read_apart), in a child whose memory is capped and whose
// time is limited, and reports what the child did on its standard output.
//
//   sorvel-reader PARENT_PID MEMORY_BYTES DEADLINE_MS JOB ARGS...
//
// It is a fresh process: none of the caller's threads, locks or memory come
// with it, and being single-threaded it can safely fork its child.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/jobs.h"
#include "util/bounded_child.h"
#include "util/ffmpeg_quiet.h"
#include "util/reader_process.h"

namespace {

template <typename T>
bool parse(const char* text, T& value) {
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

bool write_all(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Ends with its caller, even one killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pid_t parent = 0;
    std::uint64_t memory_bytes = 0;
    std::int64_t deadline_ms = 0;
    if (argc < 5 || !parse(argv[1], parent) || !parse(argv[2], memory_bytes) || !parse(argv[3], deadline_ms))
        return 2;
    if (::getppid() != parent) return 1;
    const reader::Job* job = reader::find_job(argv[4]);
    const std::vector<std::string> args(argv + 5, argv + argc);
    if (job == nullptr || args.size() != job->arguments) return 2;
    ff::keep_library_logs_out();
    const auto run = util::run_bounded([&] { return job->run(args); }, memory_bytes,
                                       std::chrono::milliseconds(deadline_ms));
    if (!run) return 1;
    return write_all(util::reader_report(*run)) ? 0 : 1;
}
