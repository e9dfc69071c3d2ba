#include "util/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::vector<char*> c_strings(const std::vector<std::string>& items) {
    std::vector<char*> out;
    out.reserve(items.size() + 1);
    for (const auto& s : items) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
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
    const int rc = ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    if (rc != 0) return util::fail(std::strerror(rc));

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
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    stdout_.reset();
    stderr_.reset();
}

util::Result<int> ChildProcess::wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return util::fail(std::strerror(errno));
    }
    pid_ = -1;
    stdout_.reset();
    stderr_.reset();
    return status;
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
