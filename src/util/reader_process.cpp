/*
 * Starts a separate reader process, hands it a job through its arguments and turns what it prints
 * on standard output into a ChildRun. read_apart spawns the process, read_until collects the
 * output under a time limit, and read_reader_report parses it; reader_report writes that same
 * format, so the two must change together. The output is drained before the child is waited for,
 * because a child blocked on a full pipe would never exit.
 */
#include "util/reader_process.h"

#include <poll.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "util/numeric.h"
#include "util/process.h"
#include "util/text.h"

namespace util {
namespace {

// The folder of this program's file, from /proc, or else from the name it was
// started by (made whole against the working folder, which no program of
// this project changes).
std::filesystem::path program_folder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        const auto* started_as = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
        if (started_as == nullptr) return {};
        self = std::filesystem::absolute(started_as, ec);
    }
    return self.parent_path();
}

// The reader has its own deadline; this one only catches a reader that could
// not keep it (stopped, swapped out).
constexpr std::chrono::milliseconds kReaderGrace{10'000};

// Everything the reader writes, until it closes its output or `until` passes.
bool read_until(int fd, std::chrono::steady_clock::time_point until, std::string& got) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        // Less than a whole millisecond left is cut to 0 and counts as passed; `got` then keeps
        // whatever had arrived.
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, num::sat_int<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;  // the deadline, seen above
        if (ready < 0) return true;  // nothing more can be read: what came is all
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both give true, which therefore doesn't mean the report is
        // complete; the size check in read_reader_report finds a short one.
        if (n <= 0) return true;
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::filesystem::path reader_path() {
    static const std::filesystem::path folder = program_folder();
    return folder / kReaderProgram;
}

std::string reader_report(const ChildRun& run) {
    // An end of 0, a growth of 4096 and the answer "ab" give "0 4096 2\nab". The answer may itself
    // hold line feeds, since only the first one ends the header.
    return std::to_string(static_cast<int>(run.end)) + " " + std::to_string(run.peak_growth) + " " +
           std::to_string(run.answer.size()) + "\n" + run.answer;
}

std::optional<ChildRun> read_reader_report(const std::string& text) {
    const std::size_t line_end = text.find('\n');
    if (line_end == std::string::npos) return std::nullopt;
    const std::string_view head(text.data(), line_end);
    // With a single space both searches find the same one, so a header lacking its third field is
    // refused.
    const std::size_t a = head.find(' '), b = head.rfind(' ');
    if (a == std::string_view::npos || b == a) return std::nullopt;
    int end = 0;
    std::uint64_t size = 0;
    ChildRun run;
    // The size must match the rest exactly: "0 4096 2\nab" has 11 bytes and its line feed at 8,
    // leaving 11 - 8 - 1 = 2. The range check on `end` comes before the cast to ChildEnd.
    if (!util::parse_whole_number(head.substr(0, a), end) || !util::parse_whole_number(head.substr(a + 1, b - a - 1), run.peak_growth) ||
        !util::parse_whole_number(head.substr(b + 1), size) || end < 0 || end > static_cast<int>(ChildEnd::Failed) ||
        size != text.size() - line_end - 1)
        return std::nullopt;
    run.end = static_cast<ChildEnd>(end);
    run.answer = text.substr(line_end + 1);
    return run;
}

util::Result<ChildRun> read_apart(std::string_view job, const std::vector<std::string>& args,
                                  std::uint64_t memory_bytes, std::chrono::milliseconds deadline) {
    const std::filesystem::path reader = reader_path();
    // The reader gets these four by position, ahead of the job's own arguments.
    std::vector<std::string> argv{std::to_string(::getpid()), std::to_string(memory_bytes),
                                  std::to_string(deadline.count()), std::string(job)};
    argv.insert(argv.end(), args.begin(), args.end());
    SpawnOptions options;
    options.pipe_stderr = false;
    options.null_stdin = true;
    auto child = ChildProcess::spawn(reader.string(), argv, environment_with({}), options);
    if (!child) return util::fail("cannot start the reader " + reader.string() + ": " + child.error().full());

    std::string report;
    const UniqueFd out = child->take_stdout();
    const bool ended = read_until(out.get(), std::chrono::steady_clock::now() + deadline + kReaderGrace, report);
    // Running late is a successful result with OutOfTime, not an error, and a partial report is
    // dropped.
    if (!ended) {
        child->kill_and_reap();
        ChildRun late;
        late.end = ChildEnd::OutOfTime;
        return late;
    }
    // The status only serves the error text: a well-formed report is accepted however the reader
    // ended.
    const auto status = child->wait();
    auto run = read_reader_report(report);
    if (!run)
        return util::fail("the reader " + reader.string() + " ended without an answer (" +
                          (status ? exit_text(*status) : status.error().full()) + ")");
    return *run;
}

}  // namespace util
