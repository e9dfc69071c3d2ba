// A child process in a process group of its own, with its standard output (and
// unless asked otherwise its standard error) piped to the parent. Dropping it kills the whole group and
// reaps the child, so neither the child nor anything it started outlives it.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "util/result.h"

namespace util {

// An owned file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    void reset(int fd = -1);
    // Gives up ownership, for a caller that closes it and checks the result.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

struct SpawnOptions {
    // Pipe standard error to the parent; otherwise it goes to the null device,
    // so a chatty child can never fill a pipe that nobody reads.
    bool pipe_stderr = true;
    // Standard input from the null device instead of the parent's.
    bool null_stdin = false;
    // The child and everything it started end when this process ends, even
    // by SIGKILL: for a service that would otherwise live on holding its
    // memory. The child is made the reaper of its orphans, so a worker that
    // detaches (a session or group of its own, a double fork) stays below
    // it; a small guard in its group, whose pipe this process's end closes,
    // then kills every descendant and the group. Dropping the handle ends
    // the same tree. Fails when the guard cannot be started.
    bool end_with_parent = false;
};

class ChildProcess {
public:
    // `program` without a slash is looked up on PATH. `env` is the child's whole
    // environment ("NAME=value"). Fails with the operating system's error text.
    static util::Result<ChildProcess> spawn(const std::string& program, const std::vector<std::string>& args,
                                            const std::vector<std::string>& env, SpawnOptions options = {});

    ChildProcess(ChildProcess&& o) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess() { kill_and_reap(); }

    pid_t pid() const { return pid_; }
    // Whether the child has ended, without waiting and without reaping it (so
    // its id stays reserved until `kill_and_reap`); nothing when unknown.
    std::optional<bool> has_exited() const;
    // SIGKILL to the child's process group (and, with end_with_parent, first
    // to every live descendant that left it), then wait for the child; returns
    // the status as waitpid reports it. Errors of both steps are ignored
    // (nothing then); a second call does nothing.
    std::optional<int> kill_and_reap();
    // Waits for the child to end and reaps it; returns the status as waitpid
    // reports it. Afterwards dropping the handle kills nothing.
    util::Result<int> wait();

    UniqueFd take_stdout() { return std::move(stdout_); }
    UniqueFd take_stderr() { return std::move(stderr_); }

private:
    ChildProcess() = default;
    void end_guard();
    pid_t pid_ = -1;
    UniqueFd stdout_;
    UniqueFd stderr_;
    pid_t guard_ = -1;  // the group's guard (end_with_parent), a child of this process too
    UniqueFd guard_pipe_;
};

// Makes SIGINT, SIGTERM and SIGHUP also end the process group of every child
// still running, and remove the files registered with util::RemovedOnSignal,
// before they end this process the usual way. The children are
// in groups of their own, so a Ctrl-C at the terminal never reaches them: an
// interrupted command would leave them running. A signal the starter left
// ignored stays ignored.
void end_children_with_this_process();

// Makes this process the reaper of its orphaned descendants: a worker that a
// child started and left behind (in a session of its own, out of reach of
// the child's process group) becomes this process's child when its parent
// ends, instead of init's, so that end_adopted_children can end it. For a
// command line, whose only children are the ones it started.
void become_subreaper();

// Once become_subreaper was called: kills and reaps every child of this
// process that no ChildProcess owns (the adopted orphans), and theirs in
// turn. Needs /proc to find them; does nothing without it.
// Async-signal-safe.
void end_adopted_children() noexcept;

// A waitpid status in words: "exit status 3", "killed by signal 9".
std::string exit_text(int status);

// The environment of this process as "NAME=value" entries, with `overrides`
// replacing or adding entries by name.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& overrides);

}  // namespace util
