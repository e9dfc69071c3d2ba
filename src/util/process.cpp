#include "util/process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

bool is_tracked(pid_t pid) {
    for (auto& slot : g_child_groups)
        if (slot.load() == pid) return true;
    return false;
}

std::atomic<bool> g_subreaper{false};

// The parent and the state named in /proc/<pid>/stat (the fields after the
// name, which ends at the last ')'); false when it cannot be read.
// Async-signal-safe.
bool stat_in_proc(int proc, const char* pid_name, pid_t* parent, char* state) {
    char path[64];
    const std::size_t len = std::strlen(pid_name);
    if (len + 6 > sizeof path) return false;
    std::memcpy(path, pid_name, len);
    std::memcpy(path + len, "/stat", 6);
    const int fd = ::openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return false;
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    if (p == nullptr || p[1] != ' ' || p[2] == '\0' || p[3] != ' ') return false;
    *state = p[2];
    pid_t found = 0;
    for (p += 4; *p >= '0' && *p <= '9'; ++p) found = found * 10 + (*p - '0');
    *parent = found;
    return true;
}

// The children of `parent` that no ChildProcess owns, at most `room` of
// them, into `out`; their number. With `live_only`, those that have ended
// (zombies) are left out. Async-signal-safe: plain system calls and buffers
// on the stack.
int children_in_proc(pid_t parent, bool live_only, pid_t* out, int room) {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return 0;
    struct Entry {
        std::uint64_t ino;
        std::int64_t off;
        unsigned short reclen;
        unsigned char type;
        char name[1];
    };
    int found = 0;
    alignas(8) char buf[4096];
    for (long n; found < room && (n = ::syscall(SYS_getdents64, proc, buf, sizeof buf)) > 0;) {
        for (long at = 0; at < n && found < room;) {
            const auto* entry = reinterpret_cast<const Entry*>(buf + at);
            at += entry->reclen;
            pid_t pid = 0;
            const char* c = entry->name;
            for (; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
            if (*c != '\0' || pid <= 0 || is_tracked(pid)) continue;
            pid_t of = 0;
            char state = 0;
            if (!stat_in_proc(proc, entry->name, &of, &state) || of != parent) continue;
            if (live_only && (state == 'Z' || state == 'X')) continue;
            out[found++] = pid;
        }
    }
    ::close(proc);
    return found;
}

// Kills every live child of `reaper`, a process that is the reaper of its
// orphaned descendants, until none is left: the children of a child killed
// come to the reaper as it ends, for the next round. The reaper does not
// reap them, so an id found stays theirs. Async-signal-safe.
void end_children_of(pid_t reaper) noexcept {
    for (int round = 0; round < 400; ++round) {
        pid_t found[256];
        const int n = children_in_proc(reaper, true, found, static_cast<int>(std::size(found)));
        if (n == 0) return;
        for (int i = 0; i < n; ++i) ::kill(found[i], SIGKILL);
        const timespec pause{0, 5'000'000};  // for them to end
        ::nanosleep(&pause, nullptr);
    }
}

void end_children_then_self(int sig) {
    remove_registered_files();
    for (auto& slot : g_child_groups)
        if (const pid_t group = slot.load(); group > 0) ::kill(-group, SIGKILL);
    if (g_subreaper.load()) {
        // The workers that left a child's group come to this process once
        // the child is gone.
        for (auto& slot : g_child_groups)
            if (const pid_t group = slot.load(); group > 0) ::waitpid(group, nullptr, 0);
        end_adopted_children();
    }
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

// The guard's script. It waits for the end of its standard input, then for
// this process's end to be through: the kernel hands the ended process's
// children to another parent and, where that leaves the service's group
// without a parent outside it and a member of it stopped, sends the group
// SIGHUP and SIGCONT, which would end the service (and its guard) before its
// workers are found. Only then does it stop the service ($1), so that it
// starts nothing more while it is looked over, and kill every live child of
// the service until none is left (the service is the reaper of its orphans,
// so a worker that detached is its child by then, and so are the children
// of each one killed), and last the service's group, its own. A scan of a
// running service could miss a worker it detaches meanwhile, which the
// group's end would then leave to init. Only shell built-ins: it runs once
// the program is gone. A process's name may hold ") " or a line break: the
// fields that count follow the last ") " on the file's last line.
constexpr char kGuardScript[] = R"(read -r _
trap '' HUP
s=$1
wait=0
while [ $wait -lt 100000 ]; do
  wait=$((wait + 1))
  line=
  while read -r l; do line=$l; done < /proc/$$/stat
  set -- ${line##*) }
  [ "$2" = "$PPID" ] || break
done
kill -STOP "$s" 2>/dev/null
round=0
while [ $round -lt 50 ]; do
  round=$((round + 1))
  found=
  for f in /proc/[0-9]*/stat; do
    line=
    while read -r l; do line=$l; done < "$f"
    set -- ${line##*) }
    if [ "$2" = "$s" ] && [ "$1" != Z ] && [ "$1" != X ]; then
      p=${f%/stat}
      kill -KILL "${p#/proc/}"
      found=1
    fi
  done
  [ -n "$found" ] || break
done
kill -KILL 0)";

// The guard of a service: a shell that joins the service's group, waits for
// the end of its standard input (the pipe whose other end only this process
// holds, so it closes when this process ends, however it ends) and then ends
// the service's whole tree (kGuardScript). Besides, it holds the read ends of
// the service's output (`held`, -1 for none) as its descriptors 3 and 4, and
// never reads them: once this process is gone, the service's next line would
// otherwise fail on a broken pipe, and a service that ends on it before the
// guard has stopped it leaves the workers it detached to init. It holds no
// write end of the service's pipes, so their readers still see them end. A
// shell, not a copy of this process, so it keeps none of this process's
// memory. Returns its id and sets `*pipe_end`, or -1 with errno set (no guard).
pid_t start_group_guard(pid_t group, const int (&held)[2], int* pipe_end) {
    char group_text[24];
    std::snprintf(group_text, sizeof group_text, "%d", static_cast<int>(group));
    int life[2];
    if (::pipe2(life, O_CLOEXEC) != 0) return -1;
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t guard = ::fork();
    if (guard == 0) {
        // Only async-signal-safe calls from here on. Never kill a group that
        // is not the service's.
        if (::setpgid(0, group) != 0 || ::getpgrp() != group) ::_exit(0);
        // Out of the way first: the ends to keep may stand at 3 or 4 already.
        int kept[2] = {-1, -1};
        for (int i = 0; i < 2; ++i)
            if (held[i] >= 0 && (kept[i] = ::fcntl(held[i], F_DUPFD, 10)) < 0) ::_exit(0);
        if (::dup2(life[0], STDIN_FILENO) < 0) ::_exit(0);
        for (int i = 0; i < 2; ++i)
            if (kept[i] >= 0 && ::dup2(kept[i], 3 + i) < 0) ::_exit(0);  // without close-on-exec
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        for (int i = 0; i < 2; ++i)
            if (kept[i] < 0) ::close(3 + i);
        if (::syscall(SYS_close_range, 5u, ~0u, 0u) != 0)
            for (int fd = 5; fd < 4096; ++fd) ::close(fd);
        sigset_t empty;
        sigemptyset(&empty);
        ::sigprocmask(SIG_SETMASK, &empty, nullptr);
        char sh[] = "/bin/sh", flag[] = "-c", name[] = "sorvel-guard";
        char* const argv[] = {sh, flag, const_cast<char*>(kGuardScript), name, group_text, nullptr};
        char* const envp[] = {nullptr};
        ::execve(sh, argv, envp);
        ::_exit(0);
    }
    const int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(life[0]);
    if (guard < 0) {
        ::close(life[1]);
        errno = fork_errno;
        return -1;
    }
    *pipe_end = life[1];
    return guard;
}

// Forks and execs by hand, for what posix_spawn cannot ask: the same set-up
// (own process group, empty signal mask, default SIGPIPE, the standard
// streams), with the child made the reaper of its orphaned descendants, so
// that a worker that detaches (a session or group of its own, a double fork)
// stays below it, where its guard finds it. The child execs only once its
// guard is in place; a program ended before then takes the child with it.
// `read_ends` are this process's ends of the child's output, for the guard
// to hold. Returns 0 with `*pid`, `*guard` and `*guard_pipe` set, or the error number
// of the step that failed.
int spawn_guarded(const char* program, char* const argv[], char* const envp[], int out_fd, int err_fd,
                  const int (&read_ends)[2], bool null_stdin, pid_t* pid, pid_t* guard, int* guard_pipe) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    // A socket, so that telling a child that died meanwhile raises no SIGPIPE.
    int go[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, go) != 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return err;
    }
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
        ::close(go[0]);
        ::setpgid(0, 0);
        if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) fail(errno);
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction current {};
            if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
                current.sa_handler != SIG_DFL)
                ::signal(sig, SIG_DFL);
        }
        ::signal(SIGPIPE, SIG_DFL);
        if (null_stdin) {
            const int in = ::open("/dev/null", O_RDONLY);
            if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) fail(errno);
        }
        if (::dup2(out_fd, STDOUT_FILENO) < 0) fail(errno);
        const int err = err_fd >= 0 ? err_fd : ::open("/dev/null", O_WRONLY);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) fail(errno);
        char byte = 0;
        ssize_t told;
        while ((told = ::read(go[1], &byte, 1)) < 0 && errno == EINTR) {
        }
        if (told != 1) ::_exit(127);  // no guard: the program failed or ended
        sigset_t empty;
        sigemptyset(&empty);
        ::sigprocmask(SIG_SETMASK, &empty, nullptr);
        ::execvpe(program, argv, envp);
        fail(errno);
    }
    const int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(report[1]);
    ::close(go[1]);
    if (child < 0) {
        ::close(report[0]);
        ::close(go[0]);
        return fork_errno;
    }
    ::setpgid(child, child);  // also here, so the group exists before any kill of it and the guard joins it
    int guard_errno = 0;
    *guard = start_group_guard(child, read_ends, guard_pipe);
    if (*guard < 0) {
        guard_errno = errno;
    } else {
        const char byte = 'g';
        (void)!::send(go[0], &byte, 1, MSG_NOSIGNAL);
    }
    ::close(go[0]);
    int err = 0;
    ssize_t n;
    while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (guard_errno != 0 || n == static_cast<ssize_t>(sizeof err)) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (*guard > 0) {
            ::kill(*guard, SIGKILL);
            while (::waitpid(*guard, nullptr, 0) < 0 && errno == EINTR) {
            }
            ::close(*guard_pipe);
        }
        return guard_errno != 0 ? guard_errno : err;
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

    pid_t pid = -1, guard = -1;
    int guard_pipe = -1;
    const int rc = options.end_with_parent
                       ? spawn_guarded(program.c_str(), argv.data(), envp.data(), out_write.get(),
                                       options.pipe_stderr ? err_write.get() : -1, {out_read.get(), err_read.get()},
                                       options.null_stdin, &pid, &guard, &guard_pipe)
                       : ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    if (rc != 0) return util::fail(std::strerror(rc));

    track_group(pid);
    ChildProcess child;
    child.pid_ = pid;
    child.guard_ = guard;
    child.guard_pipe_.reset(guard_pipe);
    child.stdout_ = std::move(out_read);
    child.stderr_ = std::move(err_read);
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : pid_(std::exchange(o.pid_, -1)), stdout_(std::move(o.stdout_)), stderr_(std::move(o.stderr_)),
      guard_(std::exchange(o.guard_, -1)), guard_pipe_(std::move(o.guard_pipe_)) {}

void ChildProcess::end_guard() {
    if (guard_ <= 0) return;
    // Not reaped yet, so the id is still the guard's.
    ::kill(guard_, SIGKILL);
    while (::waitpid(guard_, nullptr, 0) < 0 && errno == EINTR) {
    }
    guard_ = -1;
    guard_pipe_.reset();
}

std::optional<bool> ChildProcess::has_exited() const {
    if (pid_ <= 0) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return std::nullopt;
    return info.si_pid != 0;
}

std::optional<int> ChildProcess::kill_and_reap() {
    if (pid_ <= 0) return std::nullopt;
    // The child is not reaped before this point, so its id (also the group's)
    // cannot have been handed to another process. A guarded child is the
    // reaper of its orphans: the workers that left its group are ended while
    // they are still its children.
    // Stopped first: a service still running could detach a worker after
    // the last scan, and that worker would outlive it.
    if (guard_ > 0) {
        ::kill(pid_, SIGSTOP);
        end_children_of(pid_);
    }
    ::kill(-pid_, SIGKILL);
    untrack_group(pid_);
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    end_guard();
    pid_ = -1;
    stdout_.reset();
    stderr_.reset();
    if (reaped < 0) return std::nullopt;
    return status;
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
    end_guard();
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

void become_subreaper() {
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) g_subreaper.store(true);
}

void end_adopted_children() noexcept {
    if (!g_subreaper.load()) return;
    // Each round ends the orphans found; what they had started comes to this
    // process as they end, for the next round.
    for (int round = 0; round < 64; ++round) {
        pid_t found[256];
        const int n = children_in_proc(::getpid(), false, found, static_cast<int>(std::size(found)));
        if (n == 0) return;
        for (int i = 0; i < n; ++i) ::kill(found[i], SIGKILL);
        for (int i = 0; i < n; ++i)
            while (::waitpid(found[i], nullptr, 0) < 0 && errno == EINTR) {
            }
    }
}

std::string exit_text(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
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
