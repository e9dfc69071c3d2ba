#include "audio/pcm_program.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace audio {
namespace {

util::Error system_error(int err) { return util::Error(std::strerror(err)); }

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// A spawned child in its own process group. Unless it was waited for, the
// group is killed and the child reaped when this goes away.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }

    // The exit status as waitpid reports it.
    util::Result<int> wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) return util::fail(system_error(errno));
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

class SpawnSetup {
public:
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

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

// Starts ffmpeg with its standard output on a new pipe, standard input and
// error on the null device (nothing can fill up unread), in a process group
// of its own and with default signal handling.
util::Result<std::pair<pid_t, UniqueFd>> spawn(const std::vector<std::string>& args, const PcmTexts& texts) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return util::fail(system_error(errno).context(texts.spawning));
    UniqueFd read_end(fds[0]);
    UniqueFd write_end(fds[1]);

    SpawnSetup setup;
    int rc = posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&setup.actions, write_end.get(), STDOUT_FILENO);
    if (rc == 0) rc = posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t no_signals;
    sigset_t defaults;
    sigemptyset(&no_signals);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&setup.attr, &no_signals);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    if (rc == 0) rc = posix_spawnattr_setpgroup(&setup.attr, 0);
    if (rc == 0)
        rc = posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                       POSIX_SPAWN_SETSIGDEF);
    if (rc != 0) return util::fail(system_error(rc).context(texts.spawning));

    std::vector<char*> argv;
    static char name[] = "ffmpeg";
    argv.push_back(name);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    rc = posix_spawnp(&pid, name, &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) return util::fail(system_error(rc).context(texts.spawning));
    return std::pair<pid_t, UniqueFd>(pid, std::move(read_end));
}

}  // namespace

std::vector<std::string> pcm_arguments(const std::filesystem::path& path, std::uint32_t rate) {
    return {"-v", "error", "-i", "file:" + path.string(), "-ac", "1", "-ar", std::to_string(rate),
            "-f", "s16le", "-"};
}

util::Result<std::vector<std::uint8_t>> run_pcm_program(const std::filesystem::path& path, std::uint32_t rate,
                                                        const PcmTexts& texts) {
    auto [pid, out] = TRY(spawn(pcm_arguments(path, rate), texts));
    Child child(pid);

    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(out.get(), buffer, sizeof buffer);
        if (got > 0) {
            bytes.insert(bytes.end(), buffer, buffer + got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            return util::fail(system_error(errno).context("reading PCM"));
        }
    }
    out.reset();

    const int status = TRY(child.wait());
    const bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!success && bytes.empty()) return util::fail(texts.failed);
    return bytes;
}

}  // namespace audio
