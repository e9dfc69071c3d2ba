#include "util/process.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "util/signal_files.h"

extern char** environ;

namespace util {

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
    if (this != &o) reset(std::exchange(o.fd_, -1));
    return *this;
}

void UniqueFd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

namespace {

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The groups of the children not yet reaped, read by the signal handler
// (0 marks a free slot). A child beyond the slots is only left out of it.
std::atomic<pid_t> g_child_groups[64];

void track_group(pid_t group) {
    for (auto& slot : g_child_groups) {
        pid_t free_slot = 0;
        if (slot.compare_exchange_strong(free_slot, group)) return;
    }
}

// Called while the child is dead or dying but not yet reaped, so its id
// cannot meanwhile name another process.
void untrack_group(pid_t group) {
    for (auto& slot : g_child_groups) {
        pid_t mine = group;
        if (slot.compare_exchange_strong(mine, 0)) return;
    }
}

void end_children_then_self(int sig) {
    remove_registered_files();
    for (auto& slot : g_child_groups)
        if (const pid_t group = slot.load(); group > 0) ::kill(-group, SIGKILL);
    // Blocked until this handler returns, then delivered with its default action.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::vector<char*> c_strings(const std::vector<std::string>& items) {
    std::vector<char*> out;
    out.reserve(items.size() + 1);
    for (const auto& s : items) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// Runs `job` on a thread that lives as long as this process. The kernel's
// parent-death signal fires when the thread that forked the child ends, not
// the process: a child forked on a short-lived thread would die with it.
int on_lifelong_thread(std::function<int()> job) {
    struct Worker {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::packaged_task<int()>> jobs;
        Worker() {
            std::thread([this] {
                for (;;) {
                    std::packaged_task<int()> next;
                    {
                        std::unique_lock lock(mutex);
                        ready.wait(lock, [&] { return !jobs.empty(); });
                        next = std::move(jobs.front());
                        jobs.pop_front();
                    }
                    next();
                }
            }).detach();
        }
    };
    static Worker* const worker = new Worker;  // never destroyed: its thread runs until the process ends
    std::packaged_task<int()> task(std::move(job));
    auto done = task.get_future();
    {
        std::lock_guard lock(worker->mutex);
        worker->jobs.push_back(std::move(task));
    }
    worker->ready.notify_one();
    return done.get();
}

// Forks and execs by hand, for what posix_spawn cannot ask: the same set-up
// (own process group, empty signal mask, default SIGPIPE, the standard
// streams), plus the kernel's parent-death signal. Returns 0 with `*pid` set,
// or the error number of the step that failed.
int spawn_ending_with_parent(const char* program, char* const argv[], char* const envp[], int out_fd, int err_fd,
                             bool null_stdin, pid_t* pid) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t parent = ::getpid();
    // No signal handler of this process may run in the child before exec.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        auto fail = [&](int err) {
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        };
        ::setpgid(0, 0);
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail(errno);
        if (::getppid() != parent) ::_exit(127);  // the parent ended before the request took hold
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction current {};
            if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
                current.sa_handler != SIG_DFL)
                ::signal(sig, SIG_DFL);
        }
        ::signal(SIGPIPE, SIG_DFL);
        sigset_t empty;
        sigemptyset(&empty);
        ::sigprocmask(SIG_SETMASK, &empty, nullptr);
        if (null_stdin) {
            const int in = ::open("/dev/null", O_RDONLY);
            if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) fail(errno);
        }
        if (::dup2(out_fd, STDOUT_FILENO) < 0) fail(errno);
        const int err = err_fd >= 0 ? err_fd : ::open("/dev/null", O_WRONLY);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) fail(errno);
        ::execvpe(program, argv, envp);
        fail(errno);
    }
    const int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return fork_errno;
    }
    ::setpgid(child, child);  // also here, so the group exists before any kill of it
    int err = 0;
    ssize_t n;
    while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return err;
    }
    *pid = child;
    return 0;
}

}  // namespace

util::Result<ChildProcess> ChildProcess::spawn(const std::string& program, const std::vector<std::string>& args,
                                               const std::vector<std::string>& env, SpawnOptions options) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return util::fail(std::strerror(errno));
    UniqueFd out_read(out[0]), out_write(out[1]);
    UniqueFd err_read, err_write;
    if (options.pipe_stderr) {
        int err[2];
        if (::pipe2(err, O_CLOEXEC) != 0) return util::fail(std::strerror(errno));
        err_read.reset(err[0]);
        err_write.reset(err[1]);
    }

    SpawnSetup setup;
    if (options.null_stdin) posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, out_write.get(), STDOUT_FILENO);
    if (options.pipe_stderr)
        posix_spawn_file_actions_adddup2(&setup.actions, err_write.get(), STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group, so that killing the group also ends whatever the
    // service starts; default signal handling whatever the parent ignores.
    sigset_t empty, defaults;
    sigemptyset(&empty);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setsigmask(&setup.attr, &empty);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);

    std::vector<std::string> argv_items{program};
    argv_items.insert(argv_items.end(), args.begin(), args.end());
    auto argv = c_strings(argv_items);
    auto envp = c_strings(env);

    pid_t pid = -1;
    const int rc = options.end_with_parent
                       ? on_lifelong_thread([&] {
                             return spawn_ending_with_parent(program.c_str(), argv.data(), envp.data(),
                                                             out_write.get(), options.pipe_stderr ? err_write.get() : -1,
                                                             options.null_stdin, &pid);
                         })
                       : ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    if (rc != 0) return util::fail(std::strerror(rc));

    track_group(pid);
    ChildProcess child;
    child.pid_ = pid;
    child.stdout_ = std::move(out_read);
    child.stderr_ = std::move(err_read);
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : pid_(std::exchange(o.pid_, -1)), stdout_(std::move(o.stdout_)), stderr_(std::move(o.stderr_)) {}

std::optional<bool> ChildProcess::has_exited() const {
    if (pid_ <= 0) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return std::nullopt;
    return info.si_pid != 0;
}

void ChildProcess::kill_and_reap() {
    if (pid_ <= 0) return;
    // The child is not reaped before this point, so its id (also the group's)
    // cannot have been handed to another process.
    ::kill(-pid_, SIGKILL);
    untrack_group(pid_);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    stdout_.reset();
    stderr_.reset();
}

util::Result<int> ChildProcess::wait() {
    siginfo_t ended{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) return util::fail(std::strerror(errno));
    }
    untrack_group(pid_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return util::fail(std::strerror(errno));
    }
    pid_ = -1;
    stdout_.reset();
    stderr_.reset();
    return status;
}

void end_children_with_this_process() {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction ending {};
        ending.sa_handler = end_children_then_self;
        sigemptyset(&ending.sa_mask);
        ::sigaction(sig, &ending, nullptr);
    }
}

std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const auto name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [key, value] : overrides) replaced = replaced || key == name;
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [key, value] : overrides) env.push_back(key + "=" + value);
    return env;
}

}  // namespace util
