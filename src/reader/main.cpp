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

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/jobs.h"
#include "util/bounded_child.h"
#include "util/ffmpeg_quiet.h"
#include "util/reader_process.h"
#include "util/text.h"

int main(int argc, char** argv) {
    // Ends with its caller, even one killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    pid_t parent = 0;
    std::uint64_t memory_bytes = 0;
    std::int64_t deadline_ms = 0;
    if (argc < 5 || !util::parse_whole_number(argv[1], parent) || !util::parse_whole_number(argv[2], memory_bytes) ||
        !util::parse_whole_number(argv[3], deadline_ms))
        return 2;
    if (::getppid() != parent) return 1;
    const reader::Job* job = reader::find_job(argv[4]);
    const std::vector<std::string> args(argv + 5, argv + argc);
    if (job == nullptr || args.size() != job->arguments) return 2;
    ff::keep_library_logs_out();
    const auto run = util::run_bounded([&] { return job->run(args); }, memory_bytes,
                                       std::chrono::milliseconds(deadline_ms));
    if (!run) return 1;
    const std::string report = util::reader_report(*run);
    return util::write_all(STDOUT_FILENO, report.data(), report.size()) ? 0 : 1;
}
